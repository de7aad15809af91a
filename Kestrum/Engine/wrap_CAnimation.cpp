/*
 * Registers the hge sprite and animation classes and CAnimation with Lua, plus the animation
 * factories. Small free functions adapt hge calls to script use: colours as strings, hot-spot
 * coordinates one at a time, and a texture setter that also records the image width. Animations
 * made through the factories are passed to script_made::Keep before scripts get them.
 */
#include "Kestrum/Core/ScriptMadeObjects.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimation.h"
#include "resources/KernelRef.h"

namespace {

using Kestrum::CAnimation;

// The colour text goes through ParseColorString; this overload colours the whole sprite, leaving
// out the vertex argument.
void SetColor(hgeSprite& sprite, const std::string& color) { sprite.SetColor(Kestrum::ParseColorString(color)); }
// The same parse, applied to the one vertex given.
void SetVertexColor(hgeSprite& sprite, const std::string& color, int vertex) {
  sprite.SetColor(Kestrum::ParseColorString(color), vertex);
}
// Passes the sprite's address because GetSpriteColorStr takes a pointer.
std::string GetColorStr(const hgeSprite& sprite) { return Kestrum::GetSpriteColorStr(&sprite); }
// Returns the raw 32-bit colour of the vertex asked for.
uint32_t GetColor(const hgeSprite& sprite, int vertex) { return sprite.GetColor(vertex); }
// GetHotSpot writes both coordinates, so each getter returns one of them as its single Lua value.
float GetHotX(const hgeSprite& sprite) {
  float x, y;
  sprite.GetHotSpot(&x, &y);
  return x;
}
float GetHotY(const hgeSprite& sprite) {
  float x, y;
  sprite.GetHotSpot(&x, &y);
  return y;
}
// The texture's own image width is where the frame grid wraps.
void SetTexture(hgeAnimation& animation, TextureHandle texture) {
  // The texture is set before the width is read. With no kernel or no texture, the original width
  // is set to 0.
  animation.SetTexture(texture);
  KernelRef hge;
  animation.SetOrigWidth(hge && texture ? hge->GetTextureWidth(texture, true) : 0);
}
// Depth for one vertex, forwarded to hgeSprite::SetZ.
void SetZ(hgeSprite& sprite, float z, int vertex) { sprite.SetZ(z, vertex); }
// What the factories make for a script is kept until an owner takes it.
CAnimation* CreateEmptyAnimation(int width, int height) {
  // Each factory result is handed to script_made::Keep before the script sees it.
  return Kestrum::script_made::Keep(Kestrum::CreateEmptyAnimation(width, height));
}
CAnimation* CreateAnimationByTextureName(const std::string& name) {
  return Kestrum::script_made::Keep(Kestrum::CreateAnimationByTextureName(name));
}
// The source is passed as given to Kestrum::CloneAnimation, and the copy is kept the same way.
CAnimation* CloneAnimation(const CAnimation* source) {
  return Kestrum::script_made::Keep(Kestrum::CloneAnimation(source));
}
// Lua passes all three flags; the third decides whether the hot spot flips too.
void SetFlip(hgeSprite& sprite, bool flipX, bool flipY, bool flipHotSpot) { sprite.SetFlip(flipX, flipY, flipHotSpot); }

}  // namespace

// "spr", "Animation" and "CAnimation" (base classes first) with the
// animation factories and the colour texts.
bool BindAnimation() {
  using luabind::class_;
  using luabind::def;
  // The classes go into the state from the script manager's Instance().
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // Animation binds its own SetColor and GetColor with the same helpers as spr. Animation also
  // binds GetWidth and GetHeight through hgeAnimation, next to the versions spr has.
  luabind::module(L)[class_<hgeSprite>("spr")
                         .def("SetFlip", &SetFlip)
                         .def("SetColor", &SetColor)
                         .def("GetColor", &GetColor)
                         .def("GetWidth", &hgeSprite::GetWidth)
                         .def("GetHeight", &hgeSprite::GetHeight),
                     class_<hgeAnimation, hgeSprite>("Animation")
                         .def("Play", &hgeAnimation::Play)
                         .def("Stop", &hgeAnimation::Stop)
                         .def("Resume", &hgeAnimation::Resume)
                         .def("IsPlaying", &hgeAnimation::IsPlaying)
                         .def("GetFrame", &hgeAnimation::GetFrame)
                         .def("SetFrame", &hgeAnimation::SetFrame)
                         .def("GetFrames", &hgeAnimation::GetFrames)
                         .def("SetFrames", &hgeAnimation::SetFrames)
                         .def("Rewind", &hgeAnimation::Rewind)
                         .def("SetOrigWidth", &hgeAnimation::SetOrigWidth)
                         .def("SetMode", &hgeAnimation::SetMode)
                         .def("GetMode", &hgeAnimation::GetMode)
                         .def("SetHotSpot", &hgeAnimation::SetHotSpot)
                         .def("SetBlendMode", &hgeAnimation::SetBlendMode)
                         .def("GetWidth", &hgeAnimation::GetWidth)
                         .def("GetHeight", &hgeAnimation::GetHeight)
                         .def("GetSpeed", &hgeAnimation::GetSpeed)
                         .def("SetSpeed", &hgeAnimation::SetSpeed)
                         .def("GetHotX", &GetHotX)
                         .def("GetHotY", &GetHotY)
                         .def("GetBlendMode", &hgeAnimation::GetBlendMode)
                         .def("SetColor", &SetColor)
                         .def("SetVertexColor", &SetVertexColor)
                         .def("GetColorStr", &GetColorStr)
                         .def("GetColor", &GetColor)
                         .def("ChangeTextureRect", &Kestrum::ChangeTextureRect)
                         .def("SetTextureRect", &hgeAnimation::SetTextureRect)
                         .def("SetTexture", &SetTexture)
                         .def("SetZ", &SetZ),
                     class_<CAnimation, hgeAnimation>("CAnimation"),
                     def("CreateEmptyAnimation", &CreateEmptyAnimation),
                     def("CreateAnimationByTextureName", &CreateAnimationByTextureName),
                     def("SetSpriteColor", &Kestrum::SetSpriteColor),
                     def("GetSpriteColorStr", &Kestrum::GetSpriteColorStr),
                     def("CloneAnimation", &CloneAnimation)];
  // Always true.
  return true;
}
