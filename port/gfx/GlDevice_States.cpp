// GlDevice: carrying the device state into GL (lazily, before each draw and
// clear), clearing and drawing.
#include "port/gfx/GlApi.h"
#include "port/gfx/GlDevice.h"

namespace port::gfx {

namespace {

// Any value not listed, including an unknown one, compares as GL_ALWAYS, so the test passes for
// every fragment.
GLenum CompareFunc(uint32_t f) {
  switch (f) {
    case cmp::Never: return GL_NEVER;
    case cmp::Less: return GL_LESS;
    case cmp::Equal: return GL_EQUAL;
    case cmp::LessEqual: return GL_LEQUAL;
    case cmp::Greater: return GL_GREATER;
    case cmp::NotEqual: return GL_NOTEQUAL;
    case cmp::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// Factors not listed map to GL_ONE. This includes BothSrcAlpha and BothInvSrcAlpha, which
// ApplyBlend rewrites into a source and destination pair before calling this.
GLenum BlendFactor(uint32_t b) {
  switch (b) {
    case blend::Zero: return GL_ZERO;
    case blend::One: return GL_ONE;
    case blend::SrcColor: return GL_SRC_COLOR;
    case blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case blend::SrcAlpha: return GL_SRC_ALPHA;
    case blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case blend::DestAlpha: return GL_DST_ALPHA;
    case blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case blend::DestColor: return GL_DST_COLOR;
    case blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

// Add and any unknown operation give GL_FUNC_ADD.
GLenum BlendEquation(uint32_t op) {
  switch (op) {
    case blendop::Subtract: return GL_FUNC_SUBTRACT;
    case blendop::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case blendop::Min: return GL_MIN;
    case blendop::Max: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// Anisotropic samples as plain linear; None, Point and any other value sample as nearest.
GLenum Filter(uint32_t f) { return f == tfilter::Linear || f == tfilter::Anisotropic ? GL_LINEAR : GL_NEAREST; }

// The minification filter with the mip filter: a texture of one level
// samples as if there were none.
GLenum MinFilter(uint32_t min, uint32_t mip, int levels) {
  // Example: min Linear, mip Point, 5 levels gives GL_LINEAR_MIPMAP_NEAREST. The same states on a
  // 1-level texture give GL_LINEAR, so GL never asks for levels that do not exist.
  const bool linear = Filter(min) == GL_LINEAR;
  if (levels < 2 || mip == tfilter::None) return linear ? GL_LINEAR : GL_NEAREST;
  if (mip == tfilter::Point) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// MirrorOnce has no GL equivalent here and mirrors on every repeat. Wrap and unknown values
// repeat.
GLenum Address(uint32_t a) {
  switch (a) {
    case taddr::Mirror:
    case taddr::MirrorOnce: return GL_MIRRORED_REPEAT;
    case taddr::Clamp: return GL_CLAMP_TO_EDGE;
    case taddr::Border: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

// TriangleList and any unknown type draw as separate triangles.
GLenum PrimitiveMode(uint32_t type) {
  switch (type) {
    case prim::PointList: return GL_POINTS;
    case prim::LineList: return GL_LINES;
    case prim::LineStrip: return GL_LINE_STRIP;
    case prim::TriangleStrip: return GL_TRIANGLE_STRIP;
    case prim::TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// Turns packed ARGB into GL's RGBA order in [0, 1]. Example: 0x80FF0000 gives (1, 0, 0, 128/255 ≈
// 0.502).
void ArgbToFloats(uint32_t argb, GLfloat out[4]) {
  out[0] = ((argb >> 16) & 0xFF) / 255.0f;
  out[1] = ((argb >> 8) & 0xFF) / 255.0f;
  out[2] = (argb & 0xFF) / 255.0f;
  out[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

// Only the select bits choose the source; the Complement and AlphaReplicate modifiers are read by
// ArgOperand.
GLenum ArgSource(uint32_t arg) {
  switch (arg & ta::SelectMask) {
    case ta::Texture: return GL_TEXTURE;
    case ta::Current: return GL_PREVIOUS;  // on unit 0 GL_PREVIOUS is the vertex colour
    case ta::TFactor: return GL_CONSTANT;
    default: return GL_PRIMARY_COLOR;       // diffuse (specular is not drawn)
  }
}

// The alpha half always reads alpha. AlphaReplicate makes a colour argument read its alpha too,
// and Complement picks the one-minus form of either.
GLenum ArgOperand(uint32_t arg, bool alpha) {
  const bool complement = (arg & ta::Complement) != 0;
  if (alpha || (arg & ta::AlphaReplicate) != 0) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One half (colour or alpha) of a stage as a GL_COMBINE setting.
void SetCombine(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2) {
  const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
  const GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
  const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
  const GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
  const GLenum scaleName = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  GLenum mode = GL_MODULATE;
  GLfloat scale = 1.0f;
  switch (op) {
    // With the current value copied through, a disabled half leaves the result of the earlier
    // stages unchanged.
    case top::Disable:  // alpha off while colour runs: keep the alpha so far
      mode = GL_REPLACE;
      arg1 = ta::Current;
      break;
    case top::SelectArg1: mode = GL_REPLACE; break;
    // Arg2 is moved into the arg1 slot because GL_REPLACE reads only source 0.
    case top::SelectArg2: mode = GL_REPLACE; arg1 = arg2; break;
    case top::Modulate2x: scale = 2.0f; break;
    case top::Modulate4x: scale = 4.0f; break;
    case top::Add: mode = GL_ADD; break;
    case top::AddSigned: mode = GL_ADD_SIGNED; break;
    case top::AddSigned2x: mode = GL_ADD_SIGNED; scale = 2.0f; break;
    case top::Subtract: mode = GL_SUBTRACT; break;
    // Unlisted operations fall back to GL_MODULATE with scale 1, i.e. arg1 times arg2.
    default: break;  // Modulate, and what this device does not draw
  }
  // glTexEnv writes to the active texture unit, so the caller must select the unit first, as
  // ApplyStages does with glActiveTexture.
  glTexEnvi(GL_TEXTURE_ENV, combine, mode);
  glTexEnvi(GL_TEXTURE_ENV, src0, ArgSource(arg1));
  glTexEnvi(GL_TEXTURE_ENV, operand0, ArgOperand(arg1, alpha));
  glTexEnvi(GL_TEXTURE_ENV, src1, ArgSource(arg2));
  glTexEnvi(GL_TEXTURE_ENV, operand1, ArgOperand(arg2, alpha));
  glTexEnvf(GL_TEXTURE_ENV, scaleName, scale);
}

// The GL texture matrix for a stage transform over 2D coordinates. The device
// treats (u, v) as (u, v, 1) (offset in the third row); GL hands (s, t, 0, 1)
// (offset in the fourth row).
Matrix TextureMatrix(const Matrix& m, uint32_t flags) {
  // Only the low byte holds the coordinate count. Example: a device offset of 0.5 in u sits in
  // m[2][0] and lands in g.m[3][0], where GL's q = 1 picks it up; row 2 is left as identity
  // because GL's r is 0.
  if ((flags & 0xFF) == ttff::Disable) return Matrix::Identity();
  Matrix g = Matrix::Identity();
  g.m[0][0] = m.m[0][0];
  g.m[0][1] = m.m[0][1];
  g.m[1][0] = m.m[1][0];
  g.m[1][1] = m.m[1][1];
  g.m[3][0] = m.m[2][0];
  g.m[3][1] = m.m[2][1];
  return g;
}

}  // namespace

// The value is ignored: the Apply functions read RenderState later, so only the group that needs
// reapplying is recorded.
void GlDevice::OnRenderState(uint32_t state, uint32_t) {
  switch (state) {
    case rs::FillMode:
    case rs::ShadeMode:
    case rs::CullMode:
    case rs::Lighting:
    case rs::DitherEnable:
      mDirty |= kRaster;
      break;
    case rs::AlphaBlendEnable:
    case rs::SrcBlend:
    case rs::DestBlend:
    case rs::BlendOp:
      mDirty |= kBlend;
      break;
    case rs::ZEnable:
    case rs::ZWriteEnable:
    case rs::ZFunc:
      mDirty |= kDepth;
      break;
    case rs::AlphaTestEnable:
    case rs::AlphaRef:
    case rs::AlphaFunc:
      mDirty |= kAlpha;
      break;
    case rs::TextureFactor:
      mDirty |= kStages;
      break;
    default:
      break;  // fog, specular and the rest stay at their (off) defaults
  }
}

// Every stage state dirties the stages. TextureTransformFlags also feeds the texture matrices that
// ApplyMatrices builds, so that group is dirtied as well.
void GlDevice::OnStageState(uint32_t, uint32_t state, uint32_t) {
  mDirty |= kStages;
  if (state == tss::TextureTransformFlags) mDirty |= kMatrices;
}

// ApplyTarget runs first because it can switch off mDirect and add kViewport and kMatrices. Those
// bits are tested after it, so they are applied in the same Sync before mDirty is cleared.
void GlDevice::Sync() {
  MakeCurrent();
  if (mDirty & kTarget) ApplyTarget();
  if (mDirty & kViewport) ApplyViewport();
  if (mDirty & kMatrices) ApplyMatrices();
  if (mDirty & kRaster) ApplyRaster();
  if (mDirty & kBlend) ApplyBlend();
  if (mDirty & kDepth) ApplyDepth();
  if (mDirty & kAlpha) ApplyAlpha();
  if (mDirty & kStages) ApplyStages();
  mDirty = 0;
}

void GlDevice::ApplyTarget() {
  Surface* colour = ColourTarget();
  const bool backBuffer = colour->kind() == Surface::Kind::BackBuffer;
  Surface* depth = DepthTarget();
  // This happens only while the back buffer is the window's framebuffer and a depth surface is
  // set.
  if (backBuffer && mDirect && depth) {
    // The window's framebuffer takes no depth surface of ours: the FBO
    // becomes the back buffer, holding what was drawn so far.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mBackFramebuffer);
    // The scissor would clip the blit, so it is switched off here; OnClear leaves it off as well.
    glDisable(GL_SCISSOR_TEST);
    const int w = colour->width(), h = colour->height();
    // The destination rows run from h to 0, which turns the window's bottom-up picture into the
    // top-down rows of the FBO.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // From here on the back buffer is the FBO. Rows are no longer bottom-up, so the viewport and
    // projection must be rebuilt.
    mDirect = false;
    mDirty |= kViewport | kMatrices;
  }
  const bool window = backBuffer && mDirect;
  // Three cases: the window's framebuffer, the device's back-buffer FBO, or the FBO of the texture
  // that owns the colour surface.
  glBindFramebuffer(GL_FRAMEBUFFER, window ? 0 : backBuffer ? mBackFramebuffer : colour->owner()->glFramebuffer);
  // The window's framebuffer is stored bottom-up: GL turns the picture over
  // itself, so that it is rasterised exactly as in our FBOs.
  if (mWindowColour8) glClipControl(window ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  // The window's framebuffer takes no attachments of ours.
  if (window) return;
  // Each bind of an FBO re-attaches the current depth target. Zero detaches it when there is none,
  // so a depth surface from an earlier target never lingers.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            depth ? depth->glRenderbuffer : 0);
}

void GlDevice::ApplyViewport() {
  const Viewport& vp = CurrentViewport();
  // GlRow turns the top-down row of the viewport into the row GL expects for the bound
  // framebuffer.
  glViewport(static_cast<GLint>(vp.x), GlRow(static_cast<int>(vp.y), static_cast<int>(vp.height)),
             static_cast<GLsizei>(vp.width), static_cast<GLsizei>(vp.height));
  // NDC z in [-1, 1] is mapped into the viewport's [minZ, maxZ].
  glDepthRange(vp.minZ, vp.maxZ);
}

void GlDevice::ApplyMatrices() {
  const Viewport& vp = CurrentViewport();
  // A zero width or height is treated as 1 so the half-pixel offsets below never divide by zero.
  const float vw = vp.width ? static_cast<float>(vp.width) : 1.0f;
  const float vh = vp.height ? static_cast<float>(vp.height) : 1.0f;
  // Projection . A: y flipped (row 0 = top), z from [0, 1] to [-1, 1], and
  // half a pixel right and down, since GL's pixel centres lie on half integers.
  Matrix a = Matrix::Identity();
  a.m[1][1] = -1.0f;
  a.m[2][2] = 2.0f;
  // NDC spans 2 units over vw pixels, so 1/vw is half a pixel. Example: vw = 640 shifts by 1/640 ≈
  // 0.0016.
  a.m[3][0] = 1.0f / vw;
  a.m[3][1] = 1.0f / vh;
  // Together with m[2][2] = 2, this gives z' = 2z - w, which after the divide maps 0 to -1 and 1
  // to 1.
  a.m[3][2] = -1.0f;
  // Row vectors: the device projection is applied first, then the adjustment A.
  const Matrix projection = Transform(ts::Projection) * a;
  const Matrix modelView = Transform(ts::World) * Transform(ts::View);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&projection.m[0][0]);
  // Every unit gets its texture matrix, enabled or not. Unit 0 and GL_MODELVIEW are left active
  // afterwards.
  for (int u = 0; u < mUnits; ++u) {
    const Matrix t = TextureMatrix(Transform(ts::Texture0 + u), StageState(u, tss::TextureTransformFlags));
    glActiveTexture(GL_TEXTURE0 + u);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(&t.m[0][0]);
  }
  glActiveTexture(GL_TEXTURE0);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&modelView.m[0][0]);
}

void GlDevice::ApplyRaster() {
  const uint32_t cullMode = RenderState(rs::CullMode);
  if (cullMode == cull::Cw || cullMode == cull::Ccw) {
    // Window y runs down the image here, so a face clockwise on screen is
    // counter-clockwise to GL.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(cullMode == cull::Cw ? GL_CW : GL_CCW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  const uint32_t fillMode = RenderState(rs::FillMode);
  // Point and Wireframe map to GL's point and line modes; any other value fills.
  glPolygonMode(GL_FRONT_AND_BACK, fillMode == fill::Point ? GL_POINT : fillMode == fill::Wireframe ? GL_LINE
                                                                                                      : GL_FILL);
  glShadeModel(RenderState(rs::ShadeMode) == shade::Flat ? GL_FLAT : GL_SMOOTH);
  if (RenderState(rs::Lighting)) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  if (RenderState(rs::DitherEnable)) {
    glEnable(GL_DITHER);
  } else {
    glDisable(GL_DITHER);
  }
}

void GlDevice::ApplyBlend() {
  if (RenderState(rs::AlphaBlendEnable)) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  uint32_t src = RenderState(rs::SrcBlend), dst = RenderState(rs::DestBlend);
  // BothSrcAlpha and BothInvSrcAlpha set both factors from the source state alone, ignoring
  // DestBlend.
  if (src == blend::BothSrcAlpha) {
    src = blend::SrcAlpha;
    dst = blend::InvSrcAlpha;
  } else if (src == blend::BothInvSrcAlpha) {
    src = blend::InvSrcAlpha;
    dst = blend::SrcAlpha;
  }
  glBlendFunc(BlendFactor(src), BlendFactor(dst));
  glBlendEquation(BlendEquation(RenderState(rs::BlendOp)));
}

void GlDevice::ApplyDepth() {
  // Any value other than False turns the depth test on.
  if (RenderState(rs::ZEnable) != zb::False) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthFunc(CompareFunc(RenderState(rs::ZFunc)));
  glDepthMask(RenderState(rs::ZWriteEnable) ? GL_TRUE : GL_FALSE);
}

void GlDevice::ApplyAlpha() {
  if (RenderState(rs::AlphaTestEnable)) {
    glEnable(GL_ALPHA_TEST);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  // Only the low byte of AlphaRef counts. Example: 0x80 gives a reference of 128/255 ≈ 0.502.
  glAlphaFunc(CompareFunc(RenderState(rs::AlphaFunc)), (RenderState(rs::AlphaRef) & 0xFF) / 255.0f);
}

int GlDevice::EnabledStages() const {
  int n = 0;
  while (n < mUnits && StageState(n, tss::ColorOp) != top::Disable) ++n;
  return n;
}

void GlDevice::ApplyStages() {
  const int enabled = EnabledStages();
  GLfloat factor[4];
  // The factor is GL_CONSTANT for the combiners. The environment colour is per unit, so it is set
  // inside the loop.
  ArgbToFloats(RenderState(rs::TextureFactor), factor);
  for (int u = 0; u < mUnits; ++u) {
    glActiveTexture(GL_TEXTURE0 + u);
    Texture* texture = BoundTexture(u);
    // A stage without a texture passes on the colour it was given.
    if (u >= enabled || !texture) {
      glDisable(GL_TEXTURE_2D);
      continue;
    }
    glBindTexture(GL_TEXTURE_2D, texture->glTexture);
    glEnable(GL_TEXTURE_2D);
    // Colour and alpha are set as two separate halves; ArgOperand forces alpha operands for the
    // second call.
    SetCombine(false, StageState(u, tss::ColorOp), StageState(u, tss::ColorArg1), StageState(u, tss::ColorArg2));
    SetCombine(true, StageState(u, tss::AlphaOp), StageState(u, tss::AlphaArg1), StageState(u, tss::AlphaArg2));
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    // The stage's sampling states live in the unit's sampler, not the texture.
    const GLuint sampler = mSamplers[u];
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, Filter(StageState(u, tss::MagFilter)));
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        MinFilter(StageState(u, tss::MinFilter), StageState(u, tss::MipFilter), texture->levels()));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, Address(StageState(u, tss::AddressU)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, Address(StageState(u, tss::AddressV)));
    GLfloat border[4];
    ArgbToFloats(StageState(u, tss::BorderColor), border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
  }
  glActiveTexture(GL_TEXTURE0);
}

Result GlDevice::OnClear(const std::vector<Rect>& rects, uint32_t flags, uint32_t colour, float z) {
  // Sync binds the current target and viewport before clearing, and leaves the write masks that
  // are forced open below.
  Sync();
  GLbitfield bits = 0;
  if (flags & clear::Target) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & clear::ZBuffer) bits |= GL_DEPTH_BUFFER_BIT;
  GLfloat c[4];
  ArgbToFloats(colour, c);
  glClearColor(c[0], c[1], c[2], c[3]);
  glClearDepth(z);
  // glClear ignores the viewport but obeys the scissor and the write masks;
  // the device's Clear fills the viewport whatever the write states.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  for (const Rect& r : rects) {
    // Rects are top-down. Example: left 10, top 20, right 110, bottom 70 gives a 100 by 50 scissor
    // whose row GlRow derives from top 20 and height 50.
    glScissor(r.left, GlRow(r.top, r.bottom - r.top), r.right - r.left, r.bottom - r.top);
    glClear(bits);
  }
  glDisable(GL_SCISSOR_TEST);
  // The depth mask is restored from the render state so later draws keep honouring ZWriteEnable.
  glDepthMask(RenderState(rs::ZWriteEnable) ? GL_TRUE : GL_FALSE);
  return result::Ok;
}

Result GlDevice::OnDraw(const DrawCall& call) {
  Sync();
  const uint8_t* v = call.vertices;
  // Each vertex holds a float position at byte 0, a BGRA byte colour at 12, and two float
  // coordinate pairs at 16 and 24.
  glVertexPointer(3, GL_FLOAT, kQuadVertexStride, v);
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kQuadVertexStride, v + 12);
  const int enabled = EnabledStages();
  for (int u = 0; u < mUnits; ++u) {
    glClientActiveTexture(GL_TEXTURE0 + u);
    // This condition matches ApplyStages, so coordinates are fed only to units whose texturing is
    // enabled.
    if (u < enabled && BoundTexture(u)) {
      // Only the low 16 bits count. An index of 1 picks the second pair (offset 24); any other
      // value picks the first (offset 16).
      const uint32_t set = (StageState(u, tss::TexCoordIndex) & 0xFFFF) == 1 ? 1 : 0;
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, kQuadVertexStride, v + 16 + 8 * set);
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
  }
  glClientActiveTexture(GL_TEXTURE0);
  const GLenum mode = PrimitiveMode(call.type);
  if (call.indices) {
    // Indices are 16-bit, and elementCount counts indices here and vertices in the array path.
    glDrawElements(mode, static_cast<GLsizei>(call.elementCount), GL_UNSIGNED_SHORT, call.indices);
  } else {
    glDrawArrays(mode, 0, static_cast<GLsizei>(call.elementCount));
  }
  return result::Ok;
}

}  // namespace port::gfx
