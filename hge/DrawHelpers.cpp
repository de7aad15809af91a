/*
 * Free drawing and mouse helpers. Each call takes its own kernel reference through KernelRef and
 * does nothing when CreateEngine yields null. SetQuadRect and SetQuadColor fill in only positions
 * or colours and leave the remaining quad fields to the caller.
 */
#include "hge/DrawHelpers.h"

#include "hge/HGE.h"

namespace {

// Holds one kernel reference for the length of a call.
class KernelRef {
 public:
  // Takes one CreateEngine reference per object and releases it in the destructor; copying is
  // deleted so a reference is never released twice.
  KernelRef() : mHge(CreateEngine(ENGINE_VERSION)) {}
  ~KernelRef() {
    if (mHge) mHge->Release();
  }
  KernelRef(const KernelRef&) = delete;
  KernelRef& operator=(const KernelRef&) = delete;
  HGE* operator->() const { return mHge; }
  explicit operator bool() const { return mHge != nullptr; }

 private:
  HGE* mHge;
};

void Line(KernelRef& hge, const hgeVector& a, const hgeVector& b, uint32_t color) {
  hge->DrawLine(a.x, a.y, b.x, b.y, color, 0.5f);
}

}  // namespace

hgeVector QueryMousePosition() {
  KernelRef hge;
  hgeVector p;
  // Without a kernel, the vector is returned as hgeVector's default constructor left it.
  if (hge) hge->GetMousePos(&p.x, &p.y);
  return p;
}

void SetMousePos(float x, float y) {
  KernelRef hge;
  if (hge) hge->SetMousePos(x, y);
}

void RenderShadeRect(const SRect& rect) {
  KernelRef hge;
  if (!hge) return;
  TexturedQuad quad;
  SetQuadRect(rect, quad);
  SetQuadColor(0xAA00000F, quad);
  // Depth 0 and no texture; the other vertex fields keep the TexturedQuad defaults.
  for (QuadVertex& v : quad.v) v.z = 0.0f;
  quad.texture = 0;
  quad.blend = BlendColorAdd | BlendAlphaBlend;
  hge->DrawQuad(&quad);
}

void DrawRectOutline(const SRect& r, uint32_t color) {
  KernelRef hge;
  if (!hge) return;
  hgeVector tl(r.x, r.y), tr(r.x + r.w, r.y), br(r.x + r.w, r.y + r.h), bl(r.x, r.y + r.h);
  Line(hge, tl, tr, color);
  Line(hge, bl, br, color);
  Line(hge, tl, bl, color);
  Line(hge, tr, br, color);
}

void DrawTransformedRectOutline(const CAffineMatrix& m, const hgeRect& r, uint32_t color) {
  KernelRef hge;
  if (!hge) return;
  hgeVector corners[4] = {r.TopLeft(), r.TopRight(), r.BottomRight(), r.BottomLeft()};
  for (hgeVector& c : corners) c = m.TransformPoint(c.x, c.y);
  // (i + 1) % 4 joins the last corner back to the first, closing the outline after the matrix has
  // moved the corners.
  for (int i = 0; i < 4; ++i) Line(hge, corners[i], corners[(i + 1) % 4], color);
}

void DrawCrossMarker(float x, float y, uint32_t color) {
  KernelRef hge;
  if (!hge) return;
  hge->DrawLine(x - 10, y - 10, x + 10, y + 10, color, 0.5f);
  hge->DrawLine(x - 10, y + 10, x + 10, y - 10, color, 0.5f);
}

void SetQuadRect(const SRect& r, TexturedQuad& quad) {
  quad.v[0].x = r.x;
  quad.v[0].y = r.y;
  quad.v[1].x = r.x + r.w;
  quad.v[1].y = r.y;
  quad.v[2].x = r.x + r.w;
  quad.v[2].y = r.y + r.h;
  quad.v[3].x = r.x;
  quad.v[3].y = r.y + r.h;
}

void SetQuadColor(uint32_t color, TexturedQuad& quad) {
  for (QuadVertex& v : quad.v) v.color = color;
}

// Rotates only the offset from the centre, so the point keeps its distance to the centre.
void RotatePointAround(hgeVector& point, const hgeVector& centre, float angle) {
  hgeVector d = point - centre;
  d.Rotate(angle);
  point = centre + d;
}
