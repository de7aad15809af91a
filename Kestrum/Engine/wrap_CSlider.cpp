/*
 * Exposes the slider control to scripts under the class name "Slider", as a subclass of the GUI
 * control binding so the control methods bound there also apply to it, together with a global
 * CreateSlider function. Every slider method keeps its C++ name.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CSlider.h"

bool BindSlider() {
  using Kestrum::CSlider;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CSlider, Kestrum::CGUIControl>("Slider")
                         .def("GetValue", &CSlider::GetValue)
                         .def("SetValue", &CSlider::SetValue)
                         .def("GetKnobSize", &CSlider::GetKnobSize)
                         .def("SetKnobSize", &CSlider::SetKnobSize)
                         .def("IsContinuous", &CSlider::IsContinuous)
                         .def("SetContinuous", &CSlider::SetContinuous)
                         .def("IsDragging", &CSlider::IsDragging)
                         .def("SetBackgroundTexture", &CSlider::SetBackgroundTexture)
                         .def("SetFillTexture", &CSlider::SetFillTexture)
                         .def("SetKnobTexture", &CSlider::SetKnobTexture)
                         .def("SetNumbersTexture", &CSlider::SetNumbersTexture)
                         .def("GetNumbersAnimation", &CSlider::GetNumbersAnimation),
                     luabind::def("CreateSlider", &Kestrum::CreateSlider)];
  // The result is always true; nothing in this registration reports a failure.
  return true;
}
