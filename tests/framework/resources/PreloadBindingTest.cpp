/*
 * Checks through the script host that the preload manager's registered bindings report the manager
 * as disabled and expose its class as userdata that a script cannot construct.
 */
#include "tests/framework/script/ScriptTestSupport.h"

bool RegisterPreloadManagerBindings();

namespace {

using script_test::ScriptHostTest;

TEST_F(ScriptHostTest, PreloaderIsSwitchedOffForScripts) {
  ScriptRegistrars::Instance().Add(&RegisterPreloadManagerBindings);
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  host.DoString("enabled = tostring(IsPreloadManagerEnabled())");
  host.DoString("kind = type(CResourcePreloadManager)");
  // pcall catches the refused construction, so the and/or picks 'refused' instead of the error
  // escaping DoString.
  host.DoString("made = pcall(CResourcePreloadManager) and 'made' or 'refused'");
  EXPECT_EQ(GlobalText("enabled"), "false");
  EXPECT_EQ(GlobalText("kind"), "userdata");
  EXPECT_EQ(GlobalText("made"), "refused") << "scripts cannot make one";
}

}  // namespace
