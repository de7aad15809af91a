#pragma once

// Fast approximate 1/sqrt(v): one Newton step from the classic bit trick.
float InvSqrt(float v);

// A 2D vector or point in logical screen units (y grows downwards).
struct hgeVector {
  float x;
  float y;

  hgeVector() : x(0.0f), y(0.0f) {}
  hgeVector(float x_, float y_) : x(x_), y(y_) {}

  hgeVector operator-() const { return hgeVector(-x, -y); }
  hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
  hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
  hgeVector operator*(float s) const { return hgeVector(x * s, y * s); }
  hgeVector operator/(float s) const { return hgeVector(x / s, y / s); }
  hgeVector& operator+=(const hgeVector& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  hgeVector& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  bool operator==(const hgeVector& v) const { return x == v.x && y == v.y; }
  bool operator!=(const hgeVector& v) const { return !(*this == v); }

  float Dot(const hgeVector& v) const { return x * v.x + y * v.y; }
  float Length() const;
  hgeVector& Normalize();
  // Without an argument the direction of this vector; with one, the signed
  // angle from this vector to v, in (-pi, pi].
  float Angle(const hgeVector* v = nullptr) const;
  hgeVector& Rotate(float angle);
};
