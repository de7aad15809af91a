#pragma once

// A rectangle given by its top-left corner and size. The all-zero rectangle
// is "empty" and, in Intersect and Union, stands for no restriction at all.
struct SRect {
  float x;
  float y;
  float w;
  float h;

  static const SRect Empty;

  SRect() : x(0), y(0), w(0), h(0) {}
  SRect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

  float GetX() const { return x; }
  float GetY() const { return y; }
  float GetWidth() const { return w; }
  float GetHeight() const { return h; }
  float GetRight() const { return x + w; }
  float GetBottom() const { return y + h; }

  bool IsEmpty() const;
  bool IsNotEmpty() const { return !IsEmpty(); }
  // All four edges inclusive.
  bool TestPoint(float px, float py) const;
  SRect Intersect(const SRect& other) const;
  SRect Union(const SRect& other) const;

  SRect& operator+=(const SRect& d) {
    x += d.x;
    y += d.y;
    w += d.w;
    h += d.h;
    return *this;
  }
};
