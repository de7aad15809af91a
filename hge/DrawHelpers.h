#pragma once
// Small drawing and mouse operations on top of the kernel. Lines are drawn
// at depth 0.5.
#include <cstdint>

#include "hge/CAffineMatrix.h"
#include "hge/SRect.h"
#include "hge/hgeRect.h"
#include "hge/hgeVector.h"

struct TexturedQuad;

// The kernel's stored mouse position in logical coordinates.
hgeVector QueryMousePosition();
void SetMousePos(float x, float y);

// A translucent dark untextured rectangle (the console's background).
void RenderShadeRect(const SRect& rect);
void DrawRectOutline(const SRect& rect, uint32_t color);
void DrawTransformedRectOutline(const CAffineMatrix& matrix, const hgeRect& rect, uint32_t color);
void DrawCrossMarker(float x, float y, uint32_t color);

// Vertex positions top-left, top-right, bottom-right, bottom-left.
void SetQuadRect(const SRect& rect, TexturedQuad& quad);
void SetQuadColor(uint32_t color, TexturedQuad& quad);
void RotatePointAround(hgeVector& point, const hgeVector& centre, float angle);
