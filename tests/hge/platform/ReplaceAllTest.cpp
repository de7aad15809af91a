// Replacing every occurrence of a text: left to right, without overlaps,
// the replacements never searched again.
#include <gtest/gtest.h>

#include <string>

#include "platform/ReplaceAll.h"

namespace {

TEST(ReplaceAll, ReplacesLeftToRightWithoutOverlapsNorSearchingReplacements) {
  struct Case {
    std::string text, what, with, replaced;
  };
  const Case cases[] = {
      {"", "a", "b", ""},
      {"xyz", "a", "b", "xyz"},
      {"a", "a", "", ""},
      {"aaa", "aa", "b", "ba"},
      {"aaaa", "aa", "b", "bb"},
      {"abab", "ab", "abab", "abababab"},
      {"a", "a", "aa", "aa"},
      {"&amp;lt;", "&lt;", "<", "&amp;lt;"},
      {"&lt;&lt;x&lt;", "&lt;", "<", "<<x<"},
      {"\\\\n\\n", "\\n", "\n", "\\\n\n"},
      {"end&gt;", "&gt;", ">", "end>"},
  };
  // Worked cases: "aaa" gives "ba" because the first match uses characters 0 and 1 and the last
  // 'a' is left alone. "abab" becomes "abababab" because the inserted text is skipped and not
  // searched again.
  for (const Case& c : cases) {
    std::string text = c.text;
    // ReplaceAll changes text in place, so each case works on its own copy.
    ReplaceAll(text, c.what, c.with);
    EXPECT_EQ(text, c.replaced) << "'" << c.text << "' '" << c.what << "' -> '" << c.with << "'";
  }
}

}  // namespace
