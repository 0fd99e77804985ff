// Points and rectangles: the three value types that carry all geometry of the
// interface library and of the game's windows. Overlap is decided everywhere by one
// rule: two rectangles overlap when the middle point of their candidate
// intersection lies in both.
#pragma once

#include <cstdint>

struct MPoint {
  int32_t x = 0;
  int32_t y = 0;

  MPoint() = default;
  explicit MPoint(int32_t v) : x(v), y(v) {}
  MPoint(int32_t px, int32_t py) : x(px), y(py) {}
  MPoint(const MPoint&) = default;
  MPoint& operator=(const MPoint&) = default;
  bool operator==(const MPoint&) const = default;

  void vSetBoth(int32_t v);
  MPoint pNegated() const;
};

MPoint pPointPlusValue(const MPoint& p, int32_t v);
MPoint pPointPlusPoint(const MPoint& p, const MPoint& q);
MPoint pPointMinusValue(const MPoint& p, int32_t v);
MPoint pPointMinusPoint(const MPoint& p, const MPoint& q);
// Integer division; a divisor of 0 gives (0, 0).
MPoint pPointDivided(const MPoint& p, int32_t v);

// Position and size; covers columns x .. x + w - 1 and rows y .. y + h - 1.
struct MRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;

  MRect() = default;
  explicit MRect(int32_t v) : x(v), y(v), w(v), h(v) {}
  MRect(const MPoint& pos, const MPoint& size) : x(pos.x), y(pos.y), w(size.x), h(size.y) {}
  MRect(int32_t px, int32_t py, int32_t pw, int32_t ph) : x(px), y(py), w(pw), h(ph) {}

  bool bEmpty() const { return w == 0 || h == 0; }
  MPoint pPos() const { return MPoint(x, y); }
  MPoint pSize() const { return MPoint(w, h); }

  void vAdd(const MRect& r);
  void vIntersect(const MRect& r);
};

MRect pRectPlusRect(const MRect& a, const MRect& b);
MRect pRectMoved(const MRect& r, const MPoint& p);
MRect pRectIntersection(const MRect& a, const MRect& b);
MRect pRectUnion(const MRect& a, const MRect& b);
bool bRectsEqual(const MRect& a, const MRect& b);
bool bPointInRect(const MPoint& p, const MRect& r);
bool bRectHoldsPoint(const MRect& r, const MPoint& p);
bool bPointOutsideRect(const MPoint& p, const MRect& r);
bool bPointInRectInterior(const MPoint& p, const MRect& r);
bool bRectHoldsPointInterior(const MRect& r, const MPoint& p);

// Inclusive corners, kept in order by the constructors.
struct MBounds {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;

  MBounds() = default;
  explicit MBounds(int32_t v) : x1(v), y1(v), x2(v), y2(v) {}
  MBounds(const MPoint& p, const MPoint& q);
  MBounds(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2);
  MBounds(const MBounds&) = default;
  MBounds& operator=(const MBounds&) = default;
  explicit MBounds(const MRect& r);

  void vMove(const MPoint& p);
  bool bZero() const { return x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0; }
};

bool bBoundsHoldPoint(const MBounds& b, const MPoint& p);
bool bPointInBounds(const MPoint& p, const MBounds& b);
bool bPointNotInsideBounds(const MBounds& b, const MPoint& p);
bool bBoundsInside(const MBounds& inner, const MBounds& outer);
MBounds pBoundsIntersection(const MBounds& a, const MBounds& b);
