// The slider's drag and values and the check box's toggling, driven by mouse
// events through the kernel's input queue; actions are script functions.
#include <cmath>

#include "Kestrum/Engine/CCheckBox.h"
#include "Kestrum/Engine/CSlider.h"
#include "tests/framework/controls/ControlTestSupport.h"

namespace control_test {
namespace {

using Kestrum::CCheckBox;
using Kestrum::CSlider;

class SliderTest : public ControlTest {
 protected:
  // A slider over x 100..300, y 90..110 with a knob 20 wide, whose action
  // writes down its value.
  CSlider* MakeSlider(bool continuous) {
    Run("values = '' function Moved() values = values .. string.format('%g ', s:GetValue()) end "
        "s = CreateSlider() s:SetRect(0, 0, 200, 20) s:SetXY(200, 100) s:SetKnobSize(20) s:SetAction('Moved')"
        "s:SetContinuous(" + std::string(continuous ? "true" : "false") + ")");
    Frame();  // it joins
    return Global<CSlider*>("s");
  }
};

TEST_F(SliderTest, TheKnobStandsHalfAKnobInsideEitherEnd) {
  CSlider* slider = MakeSlider(true);
  const std::pair<float, float> cases[] = {{0, 110}, {1, 290}, {0.5f, 200}, {-1, -70}, {2, 470}};
  for (const auto& c : cases) {
    slider->SetValue(c.first);
    EXPECT_FLOAT_EQ(slider->GetKnobPosition().x, c.second) << c.first;
    EXPECT_FLOAT_EQ(slider->GetKnobPosition().y, 100);
  }
  const std::pair<float, int> frames[] = {{0, 0}, {0.01f, 1}, {0.5f, 5}, {0.99f, 9}, {1, 9}, {-3, 0}, {7, 9}, {NAN, 0}};
  for (const auto& f : frames) {
    slider->SetValue(f.first);
    EXPECT_EQ(slider->GetNumberFrame(10), f.second) << f.first;
  }
  Run("s:SetValue(0.25) seen = s:GetValue() .. ' ' .. s:GetKnobSize() .. ' ' .. tostring(s:IsContinuous())"
      "  .. ' ' .. tostring(s:IsDragging()) .. ' ' .. tostring(s:GetNumbersAnimation())");
  EXPECT_EQ(Text("seen"), "0.25 20 true false nil");
}

// A continuous slider reports every frame of the drag, moving or not, and
// once more on the release, also outside its rect.
TEST_F(SliderTest, AContinuousDragRunsTheActionEveryFrame) {
  CSlider* slider = MakeSlider(true);
  MoveTo(200, 100);
  Frame();
  Press();
  Frame();  // the drag starts; the knob moves from the next frame on
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_EQ(Text("values"), "");
  Frame(2);
  MoveTo(50, 100);
  Frame();
  MoveTo(400, 300);
  Frame();
  Release();
  Frame();
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_EQ(Text("values"), "0.5 0.5 0 1 1 1 ");
  EXPECT_EQ(slider->GetValue(), 1);
}

TEST_F(SliderTest, AnotherSliderReportsOnceOnTheReleaseWithTheFinalValue) {
  CSlider* slider = MakeSlider(false);
  slider->SetValue(0.25f);
  MoveTo(200, 100);
  Frame();
  Press();
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  EXPECT_FLOAT_EQ(slider->GetDisplayValue(), 0.5f);
  EXPECT_FLOAT_EQ(slider->GetKnobPosition().x, 200);
  MoveTo(245, 95);
  Frame();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  Release();
  Frame();
  EXPECT_EQ(Text("values"), "0.75 ");
  EXPECT_FLOAT_EQ(slider->GetDisplayValue(), 0.75f);
}

// A click whose press and release come in one frame moves the knob there,
// as a click over two frames does.
TEST_F(SliderTest, AClickWithinOneFrameMovesTheKnob) {
  for (bool continuous : {true, false}) {
    SCOPED_TRACE(continuous);
    CSlider* slider = MakeSlider(continuous);
    slider->SetValue(0.25f);
    MoveTo(245, 95);
    Frame();
    Press();
    Release();
    Frame();
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    EXPECT_EQ(Text("values"), "0.75 ");
    slider->Destroy();
  }
}

// A knob as wide as the slider has no track: the value stays 0, never NaN.
// A slider of no width is never pressed.
TEST_F(SliderTest, SlidersWithoutATrack) {
  CSlider* slider = MakeSlider(true);
  slider->SetKnobSize(200);
  MoveTo(200, 100);  // exactly where the division would be 0 / 0
  Frame();
  Press();
  Frame(2);  // the press, then one frame of dragging
  Release();
  Frame();
  EXPECT_EQ(Text("values"), "0 0 0 ");
  EXPECT_EQ(slider->GetValue(), 0);
  // Anywhere else the knob has no room to move either.
  for (int x : {260, 140}) {
    MoveTo(x, 100);
    Press();
    Frame(2);
    Release();
    Frame();
    EXPECT_EQ(slider->GetValue(), 0) << x;
  }
  Run("values = ''");

  // A rect a script breaks while the knob is dragged gives 0, never NaN.
  slider->SetKnobSize(20);
  MoveTo(200, 100);
  Press();
  Frame(2);
  Run("s:SetRect(0 / 0, 0, 200, 20)");
  Frame();
  Release();
  Frame();
  EXPECT_EQ(Text("values"), "0.5 0 0 0 ");
  EXPECT_EQ(slider->GetValue(), 0);
  Run("values = ''");

  Run("s:SetRect(100, 90, 0, 20) s:SetKnobSize(5)");
  Press();
  Frame(2);
  EXPECT_FALSE(slider->IsDragging());
  Release();
  Frame();
  EXPECT_EQ(Text("values"), "");
}


// A numbers strip of 2,147,483,647 frames, whose last frame as a float lies
// past an int's end: whatever value a script gives, the frame drawn is one
// of the strip's.
TEST_F(SliderTest, TheNumbersOfTheLongestStripStayInsideIt) {
  MakeSlider(true);
  Run("s:SetNumbersTexture('numbers.png', 4, 4) s:GetNumbersAnimation():SetFrames(2147483647)");
  const std::pair<const char*, double> cases[] = {
      {"0/0", 0},          {"math.huge", 2147483646}, {"-math.huge", 0}, {"2^31", 2147483646}, {"-2^31", 0},
      {"2^63", 2147483646}, {"-2^63", 0},              {"1e30", 2147483646}, {"1", 2147483646},
      // Below the end the strip still counts in floats.
      {"0.5", 1073741824}};
  for (const auto& [value, frame] : cases) {
    Run("s:SetValue(" + std::string(value) + ")");
    ZOLTFramework::CEngine::RenderFunc();  // the application's drawing of a frame
    Run("frame = s:GetNumbersAnimation():GetFrame()");
    EXPECT_EQ(Global<double>("frame"), frame) << value;
  }
}
TEST_F(ControlTest, ACheckBoxTogglesOnAClickInside) {
  Run("clicks = 0 function Clicked() clicks = clicks + 1 end "
      "box = CreateCheckBox() box:SetRect(0, 0, 20, 20) box:SetXY(50, 50) box:SetAction('Clicked')");
  Frame();
  auto* box = Global<CCheckBox*>("box");
  MoveTo(50, 50);
  Frame();
  Press();
  Frame();
  EXPECT_EQ(box->GetState(), 0);  // a press does nothing
  Release();
  Frame();
  Run("seen = box:GetState() .. ' ' .. clicks");
  EXPECT_EQ(Text("seen"), "1 1");

  // Released outside: neither toggled nor run.
  Press();
  Frame();
  MoveTo(90, 90);
  Frame();
  Release();
  Frame();
  Run("seen = box:GetState() .. ' ' .. clicks");
  EXPECT_EQ(Text("seen"), "1 1");

  // Any state but 0 counts as checked; a click stores 0 or 1.
  Run("box:SetState(5) seen = box:GetState() .. ' ' .. clicks");
  EXPECT_EQ(Text("seen"), "5 1");
  MoveTo(50, 50);
  Press();
  Frame();
  Release();
  Frame();
  Press();
  Frame();
  Release();
  Frame();
  Run("seen = box:GetState() .. ' ' .. clicks");
  EXPECT_EQ(Text("seen"), "1 3");

  // Disabled: it still toggles, the action does not run.
  Run("box:SetEnabled(false)");
  Press();
  Frame();
  Release();
  Frame();
  Run("seen = box:GetState() .. ' ' .. clicks");
  EXPECT_EQ(Text("seen"), "0 3");
}

}  // namespace
}  // namespace control_test
