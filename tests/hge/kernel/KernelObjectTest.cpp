// The kernel object: creation and release, states, random numbers, the text
// log and the start and end of a run.
#include <climits>

#include "hge/hgeAnimation.h"
#include "port/services.h"
#include "tests/hge/kernel/KernelFixture.h"

namespace kernel_test {
namespace {

// Each accepted CreateEngine adds a reference to the single pHGE instance. A refused version
// leaves both the pointer and the count unchanged.
TEST(KernelObject, CreateEngineCountsReferencesAndRefusesOtherVersions) {
  ASSERT_EQ(pHGE, nullptr);
  EXPECT_EQ(CreateEngine(0x181), nullptr);
  EXPECT_EQ(pHGE, nullptr);

  HGE* first = CreateEngine(ENGINE_VERSION);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CreateEngine(0x17F), nullptr);  // counts nothing
  HGE* second = CreateEngine(ENGINE_VERSION);
  EXPECT_EQ(first, second);
  EXPECT_EQ(pHGE, first);

  first->Release();
  // Only one of the two references has been dropped, so the instance is still alive.
  EXPECT_EQ(pHGE, second);  // one reference left
  second->Release();
  EXPECT_EQ(pHGE, nullptr);
}

// A plain test without the fixture, so it reads the values the engine holds before anything is
// set.
TEST(KernelObject, StateDefaults) {
  HGE* hge = CreateEngine(ENGINE_VERSION);
  const std::vector<std::pair<BoolState, bool>> bools = {
      {Windowed, false},       {DepthBuffer, false}, {TextureFilter, true},
      {UseSound, true},        {RunInBackground, false}, {HideCursor, true},
      {ScaledFullScreen, false}, {TextureClamp, false}, {AdaptiveFrameDelay, false}};
  for (auto [state, value] : bools) EXPECT_EQ(hge->GetBoolState(state), value) << state;

  const std::vector<std::pair<IntState, int>> ints = {
      {ScreenWidth, 800},    {ScreenHeight, 600},  {ScreenBpp, 32},   {SampleRate, 44100},
      {EffectsVolume, 100},  {TrackVolume, 100},   {StreamVolume, 100}, {FrameRate, 0},
      {PowerStatus, -2},     {DeviceWidth, 800},   {DeviceHeight, 600}};
  for (auto [state, value] : ints) EXPECT_EQ(hge->GetIntState(state), value) << state;

  EXPECT_STREQ(hge->GetStringState(Title), "HGE");
  EXPECT_EQ(hge->GetStringState(IconName), nullptr);
  EXPECT_EQ(hge->GetStringState(IniFile), nullptr);
  EXPECT_EQ(hge->GetStringState(LogFile), nullptr);
  EXPECT_EQ(hge->GetCallbackState(FrameCallback), nullptr);
  EXPECT_EQ(hge->GetWindowState(WindowHandleState), nullptr);
  // An empty string, not null.
  EXPECT_STREQ(hge->GetErrorText(), "");
  hge->Release();
}

bool SomeCallback() { return true; }

TEST_F(KernelTest, StatesRoundTripWithTheirQuirks) {
  // Stored and read back before the device exists.
  for (BoolState s : {Windowed, DepthBuffer, TextureFilter, RunInBackground, HideCursor,
                      ScaledFullScreen, TextureClamp}) {
    // Each state is flipped from whatever it currently reads, so the fixture's own settings do not
    // matter.
    const bool before = kernel->GetBoolState(s);
    kernel->SetBoolState(s, !before);
    EXPECT_EQ(kernel->GetBoolState(s), !before) << s;
  }
  for (IntState s : {ScreenWidth, ScreenHeight, ScreenBpp, SampleRate, EffectsVolume,
                     TrackVolume, StreamVolume, FrameRate, DeviceWidth, DeviceHeight}) {
    // 77 is accepted for every int state, so nothing is range-checked before the device exists.
    kernel->SetIntState(s, 77);
    EXPECT_EQ(kernel->GetIntState(s), 77) << s;
  }
  kernel->SetIntState(PowerStatus, 50);  // read only
  EXPECT_EQ(kernel->GetIntState(PowerStatus), -2);

  // Callbacks: only 8-11 and 13 are read back.
  for (CallbackState s : {FrameCallback, RenderCallback, FocusLostCallback, FocusGainCallback,
                          ExitCallback}) {
    kernel->SetCallbackState(s, SomeCallback);
    EXPECT_EQ(kernel->GetCallbackState(s), &SomeCallback) << s;
  }
  for (CallbackState s : {GraphicsRestoreCallback, AfterToggleCallback, BeforeToggleCallback,
                          WorkstationLockCallback, WorkstationUnlockCallback}) {
    // These states are still stored: the main loop tests set GraphicsRestoreCallback this way and
    // count its calls, but reading it back gives null.
    kernel->SetCallbackState(s, SomeCallback);
    EXPECT_EQ(kernel->GetCallbackState(s), nullptr) << s;
  }
  // Adaptive frame delay is stored but always reads false.
  kernel->SetBoolState(AdaptiveFrameDelay, true);
  EXPECT_FALSE(kernel->GetBoolState(AdaptiveFrameDelay));

  // Titles are cut at 255 characters.
  kernel->SetStringState(Title, std::string(300, 'x').c_str());
  // 300 characters in, 255 back.
  EXPECT_EQ(std::string(kernel->GetStringState(Title)), std::string(255, 'x'));
  static const char kIcon[] = "icon";
  kernel->SetStringState(IconName, kIcon);
  // Because the pointer itself is kept, the string must outlive its use, which is why kIcon is
  // static.
  EXPECT_EQ(kernel->GetStringState(IconName), kIcon);  // the pointer, not a copy

  // Ini and log paths are made absolute; null clears them.
  kernel->SetStringState(IniFile, "app.ini");
  ASSERT_NE(kernel->GetStringState(IniFile), nullptr);
  EXPECT_EQ(std::string(kernel->GetStringState(IniFile)), std::string(kernel->MakeAppPath("app.ini")));
  // Passing null clears the stored path rather than making an empty one.
  kernel->SetStringState(IniFile, nullptr);
  EXPECT_EQ(kernel->GetStringState(IniFile), nullptr);
}

TEST_F(KernelTest, SizesAndDepthAreFixedOnceTheDeviceExists) {
  ASSERT_TRUE(kernel->System_Initiate());
  kernel->SetIntState(ScreenWidth, 640);
  kernel->SetIntState(DeviceHeight, 480);
  kernel->SetBoolState(DepthBuffer, true);
  // Once System_Initiate has run, writes are dropped. ScreenWidth keeps the fixture's 1024,
  // DeviceHeight keeps its default 600, and DepthBuffer stays false.
  EXPECT_EQ(kernel->GetIntState(ScreenWidth), 1024);
  EXPECT_EQ(kernel->GetIntState(DeviceHeight), 600);
  EXPECT_FALSE(kernel->GetBoolState(DepthBuffer));

  // Used only as a non-null value. The window already exists, so the value is never stored.
  static WindowHandle const kParent = reinterpret_cast<WindowHandle>(0x10);
  kernel->SetWindowState(ParentWindow, kParent);  // only before the window exists
  EXPECT_EQ(kernel->GetWindowState(ParentWindow), nullptr);
}

TEST_F(KernelTest, UnknownStateNumbersAreRefusedWithALogRow) {
  // Each unknown number, on a get or a set, writes one warning row naming the method and the
  // number.
  kernel->SetBoolState(static_cast<BoolState>(9), true);
  kernel->SetIntState(static_cast<IntState>(-1), 5);
  kernel->SetCallbackState(static_cast<CallbackState>(99), SomeCallback);
  kernel->SetStringState(static_cast<StringState>(1000), "x");
  kernel->SetWindowState(static_cast<WindowState>(3), nullptr);
  EXPECT_FALSE(kernel->GetBoolState(static_cast<BoolState>(9)));
  EXPECT_EQ(kernel->GetIntState(static_cast<IntState>(-1)), 0);
  EXPECT_EQ(kernel->GetCallbackState(static_cast<CallbackState>(99)), nullptr);
  EXPECT_EQ(kernel->GetStringState(static_cast<StringState>(1000)), nullptr);
  EXPECT_EQ(kernel->GetWindowState(static_cast<WindowState>(3)), nullptr);

  for (const char* row :
       {"-WARNING: SetBoolState: unknown state 9", "-WARNING: SetIntState: unknown state -1",
        "-WARNING: SetCallbackState: unknown state 99",
        "-WARNING: SetStringState: unknown state 1000",
        "-WARNING: SetWindowState: unknown state 3", "-WARNING: GetBoolState: unknown state 9",
        "-WARNING: GetIntState: unknown state -1",
        "-WARNING: GetCallbackState: unknown state 99",
        "-WARNING: GetStringState: unknown state 1000",
        "-WARNING: GetWindowState: unknown state 3"}) {
    EXPECT_TRUE(LogHas(row)) << row;
  }
  // Known numbers that read nothing are no error.
  EXPECT_FALSE(kernel->GetBoolState(UnusedBoolState7));
  // The fixture's LogFile setting started an empty file, so exactly ten rows means the read of
  // UnusedBoolState7 wrote nothing.
  EXPECT_EQ(LogLines().size(), 10u);
}

TEST_F(KernelTest, LogFileStartsEmptyAndAnUnwritableOneIsSwitchedOff) {
  kernel->WriteLogLine("first");
  // Setting the same path again empties the file, so "first" is gone.
  kernel->SetStringState(LogFile, (folder + "app.log").c_str());  // truncated again
  kernel->WriteLogLine("second %d", 2);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"second 2"});

  // A folder that is a regular file cannot hold a log.
  kernel->SetStringState(LogFile, (folder + "app.log/sub.log").c_str());
  EXPECT_EQ(kernel->GetStringState(LogFile), nullptr);
  kernel->WriteLogLine("lost");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"second 2"});
}

TEST_F(KernelTest, StartAndEndLinesOfTheLog) {
  // The expected head puts day and month before the year and pads time fields to two digits, so
  // these values read back as 09.03.2024, 07:05:04.
  clock.localTime = port::os::LocalTime{2024, 3, 9, 7, 5, 4, 0, 6};
  system.version.major = 6;
  system.version.minor = 1;
  system.version.build = 7601;
  // Memory is given in bytes and logged divided by 1024: 4194304 bytes prints as 4096K.
  system.memory.totalPhys = 4096ull * 1024;
  system.memory.availPhys = 1024ull * 1024;
  kernel->SetStringState(Title, "Game");
  ASSERT_TRUE(kernel->System_Initiate());
  // The closing rows, "Finishing.." and "The End.", come from Shutdown.
  kernel->Shutdown();

  const std::vector<std::string> head = {
      "HGE Started..", "", "HGE version: 1.80", "Date: 09.03.2024, 07:05:04", "",
      "Application: Game", "OS: Windows 6.1.7601", "Memory: 4096K total, 1024K free", ""};
  const auto lines = LogLines();
  // Guards the slice below, which would go out of range on a short log.
  ASSERT_GT(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_TRUE(LogHas("Init done."));
  EXPECT_TRUE(LogHas("Finishing.."));
  EXPECT_EQ(lines.back(), "The End.");
}

TEST_F(KernelTest, PlatformDiagnosticsAndPostedErrorsBecomeLogRows) {
  // Each level gets the prefix shown in expected; the overload without a level writes none.
  port::Log(port::LogLevel::Warning, "no cursor image");
  port::Log(port::LogLevel::Error, "no display");
  port::Log("plain line");
  // Texts are never used as formats: a file name with conversions is safe.
  kernel->PostError("Can't load resource: %s", "data/%s%n.png");
  // The formatted message becomes the error text and is written to the log verbatim.
  EXPECT_STREQ(kernel->GetErrorText(), "Can't load resource: data/%s%n.png");
  const std::vector<std::string> expected = {"-WARNING: no cursor image", "ERORR: no display",
                                             "plain line", "Can't load resource: data/%s%n.png"};
  EXPECT_EQ(LogLines(), expected);
}

// A script that sets animations' speeds and frame counts out of range
// 200,000 times in two seconds: each call writes a warning, and the log
// grows by the game log's rule, a burst and then a line a second a kind, the
// lines left out counted in a line of their kind. Every warning is written
// or counted.
TEST_F(KernelTest, TheTextLogGrowsByBoundedLinesUnderAFlood) {
  // Reads no longer move the clock, so only the explicit += below does: 1000 steps of 2 ms give
  // the two seconds.
  clock.autoAdvanceMs = 0;
  hgeAnimation animation(0, 1, 10.0f, 0, 0, 8, 8);
  constexpr int kCalls = 100000;
  for (int i = 1; i <= kCalls; ++i) {
    // Every value differs, so no two warnings of a kind have the same text.
    animation.SetSpeed(-static_cast<float>(i));
    animation.SetFrames(-i);
    if (i % 100 == 0) clock.tick += 2;
  }
  // Clearing the log writes out the counts that were still held back.
  kernel->SetStringState(LogFile, nullptr);  // what it held back is written

  const std::string kinds[] = {"-WARNING: hgeAnimation: speed -", "-WARNING: hgeAnimation: frame count -"};
  const std::string summary = "-WARNING: Too many rows: ";
  const std::string leftOut = " more warnings of this kind were left out in one second, the first of them: ";
  long counted[2] = {0, 0};
  const std::vector<std::string> lines = LogLines();
  // Under 200 rows for 200,000 warnings.
  EXPECT_LT(lines.size(), 200u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    for (int k = 0; k < 2; ++k) {
      if (line.compare(0, kinds[k].size(), kinds[k]) == 0) ++counted[k];
    }
    if (line.compare(0, summary.size(), summary) != 0) continue;
    const size_t number = summary.size();
    const size_t first = line.find(leftOut);
    ASSERT_NE(first, std::string::npos);
    // A summary row holds the count between the summary prefix and leftOut, and ends with the
    // first left-out warning without its prefix. Re-adding "-WARNING: " classifies that warning.
    // For example, "...: 998 more ... first of them: hgeAnimation: speed -101" adds 998 to the
    // speed count.
    const std::string held = "-WARNING: " + line.substr(first + leftOut.size());
    for (int k = 0; k < 2; ++k) {
      if (held.compare(0, kinds[k].size(), kinds[k]) == 0) {
        counted[k] += std::stol(line.substr(number, first - number));
      }
    }
  }
  // Each call is counted exactly once, either as its own row or inside a summary.
  EXPECT_EQ(counted[0], kCalls);
  EXPECT_EQ(counted[1], kCalls);
}

TEST_F(KernelTest, SystemStartRefusesWithoutWindowOrFrameFunction) {
  // The missing window is reported before the missing frame function.
  EXPECT_FALSE(kernel->System_Start());
  EXPECT_STREQ(kernel->GetErrorText(), "System_Start: System_Initiate wasn't called");
  ASSERT_TRUE(kernel->System_Initiate());
  EXPECT_FALSE(kernel->System_Start());
  EXPECT_STREQ(kernel->GetErrorText(), "System_Start: No frame function defined");
  EXPECT_TRUE(LogHas("System_Start: No frame function defined"));
}

TEST_F(KernelTest, InitiateFailsWhenTheWindowCannotBeCreated) {
  // The fake window refuses creation, so initiation fails and a later start fails too.
  window.createResult = false;
  EXPECT_FALSE(kernel->System_Initiate());
  EXPECT_STREQ(kernel->GetErrorText(), "Can't create window");
  EXPECT_FALSE(kernel->System_Start());
}

TEST_F(KernelTest, ReleaseShutsAnOpenWindowDown) {
  ASSERT_TRUE(kernel->System_Initiate());
  EXPECT_TRUE(window.exists);
  // The fixture holds the only reference, so this release shuts the window down and finishes the
  // log.
  kernel->Release();
  EXPECT_EQ(pHGE, nullptr);
  EXPECT_FALSE(window.exists);
  EXPECT_EQ(LogLines().back(), "The End.");
}

TEST_F(KernelTest, RandomNumbersFollowTheSharedSeed) {
  kernel->SeedRandom(1);
  EXPECT_EQ(kernel->RandomInt(0, 99), 79);
  EXPECT_EQ(kernel->RandomInt(0, 99), 32);
  EXPECT_EQ(kernel->RandomInt(0, 99), 87);
  // Reseeding restarts the generator, so these draws do not continue the integer stream.
  kernel->SeedRandom(1);
  EXPECT_NEAR(kernel->RandomFloat(0.0f, 1.0f), 0.000626f, 1e-6f);
  EXPECT_NEAR(kernel->RandomFloat(0.0f, 1.0f), 0.781796f, 1e-6f);
  EXPECT_NEAR(kernel->RandomFloat(0.0f, 1.0f), 0.096651f, 1e-6f);

  // Equal bounds always return that bound.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(kernel->RandomInt(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    const int v = kernel->RandomInt(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
  }
  // The whole int range has no modulus; any value is fine, no fault.
  kernel->RandomInt(INT_MIN, INT_MAX);

  // Seed 0 takes the clock.
  clock.tick = 12345;
  kernel->SeedRandom(0);
  const int a = kernel->RandomInt(0, 1 << 30);
  kernel->SeedRandom(12345);
  // The draws match only if seed 0 used the tick as it was, 12345, before the read advanced the
  // clock.
  EXPECT_EQ(kernel->RandomInt(0, 1 << 30), a);
}

TEST_F(KernelTest, SoundLayerStaysOffWithoutItsLibrary) {
  kernel->SetBoolState(UseSound, true);
  // Initiation fails, and everything created so far, the window included, is shut down again.
  EXPECT_FALSE(kernel->System_Initiate());
  EXPECT_STREQ(kernel->GetErrorText(), "Can't load BASS.DLL");
  EXPECT_FALSE(window.exists);  // everything created was shut down again

  // Switched off, the window opens; switching on later fails the same way.
  kernel->SetBoolState(UseSound, false);
  ASSERT_TRUE(kernel->System_Initiate());
  kernel->SetBoolState(UseSound, true);
  // Turning sound on after initiation retries the load and posts the same error.
  EXPECT_STREQ(kernel->GetErrorText(), "Can't load BASS.DLL");

  // With no sound layer, every call returns its failure value: 0 for handles, -1 for lengths and
  // positions, false for queries.
  EXPECT_EQ(kernel->LoadSoundEffect("a.wav"), 0u);
  EXPECT_EQ(kernel->LoadMusic("a.mod"), 0u);
  EXPECT_EQ(kernel->LoadStream("a.ogg"), 0u);
  EXPECT_EQ(kernel->PlaySoundEffectEx(1, 50, 0, 1.0f, true), 0u);
  EXPECT_EQ(kernel->GetMusicLength(1), -1);
  EXPECT_FALSE(kernel->GetMusicPosition(1, nullptr, nullptr));
  EXPECT_EQ(kernel->GetChannelLength(1), -1.0f);
  EXPECT_EQ(kernel->GetChannelPosition(1), -1.0f);
  EXPECT_FALSE(kernel->IsChannelPlaying(1));
  EXPECT_FALSE(kernel->IsChannelSliding(1));

  kernel->SetIntState(SampleRate, 22050);  // the library is not loaded
  kernel->SetIntState(EffectsVolume, 40);
  // Sound settings are still stored while the layer is off.
  EXPECT_EQ(kernel->GetIntState(SampleRate), 22050);
  EXPECT_EQ(kernel->GetIntState(EffectsVolume), 40);
}

}  // namespace
}  // namespace kernel_test
