/*
 * Does integer arithmetic and hit tests on points, on rectangles held as a corner plus a size, and
 * on bounds held as two corners that both belong to the area. Sums are worked out in 64 bits and
 * then brought back to 32, by wrapping for coordinates and by saturating for sizes taken from
 * edges. The point tests on rectangles rest on the same inclusive edges, and the MBounds
 * constructor from a rectangle uses them to turn one form into the other. The free functions leave
 * their inputs alone and return new values, so no order of calls matters.
 */
#include "platform/geometry.h"

#include <algorithm>

namespace {

// Every edge is computed in 64 bits: a rectangle near the ends of the 32-bit range
// must not overflow while its right or bottom edge is worked out.
int64_t iRightEdge(const MRect& r) { return int64_t{r.x} + r.w - 1; }
// The edge is the last row still inside: y 10 with h 5 gives 14. A height of 0 gives an edge one
// above the top.
int64_t iBottomEdge(const MRect& r) { return int64_t{r.y} + r.h - 1; }

// Sizes derived from two edges saturate; sums and differences of coordinates wrap
// as 32-bit machine arithmetic does, without the undefined behaviour of a signed
// overflow.
int32_t iClamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
// Keeps the low 32 bits, so 2147483647 + 1 comes out as -2147483648.
int32_t iWrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace

// --- MPoint ------------------------------------------------------------------------

void MPoint::vSetBoth(int32_t v) {
  x = v;
  y = v;
}

MPoint MPoint::pNegated() const { return MPoint(iWrap32(-int64_t{x}), iWrap32(-int64_t{y})); }

MPoint pPointPlusValue(const MPoint& p, int32_t v) {
  return MPoint(iWrap32(int64_t{p.x} + v), iWrap32(int64_t{p.y} + v));
}

MPoint pPointPlusPoint(const MPoint& p, const MPoint& q) {
  return MPoint(iWrap32(int64_t{p.x} + q.x), iWrap32(int64_t{p.y} + q.y));
}

MPoint pPointMinusValue(const MPoint& p, int32_t v) {
  return MPoint(iWrap32(int64_t{p.x} - v), iWrap32(int64_t{p.y} - v));
}

MPoint pPointMinusPoint(const MPoint& p, const MPoint& q) {
  return MPoint(iWrap32(int64_t{p.x} - q.x), iWrap32(int64_t{p.y} - q.y));
}

// A zero divisor gives the point (0, 0) instead of trapping. Division drops the fraction towards
// zero, so -7 / 2 is -3. The 64-bit dividend matters for INT32_MIN / -1, which overflows in 32
// bits.
MPoint pPointDivided(const MPoint& p, int32_t v) {
  if (v == 0) return MPoint(0, 0);
  return MPoint(iWrap32(int64_t{p.x} / v), iWrap32(int64_t{p.y} / v));
}

// --- MRect -------------------------------------------------------------------------

void MRect::vAdd(const MRect& r) { *this = pRectPlusRect(*this, r); }

void MRect::vIntersect(const MRect& r) { *this = pRectIntersection(*this, r); }

// Adds field by field, sizes included; this is not the area covering both, which pRectUnion gives.
MRect pRectPlusRect(const MRect& a, const MRect& b) {
  return MRect(iWrap32(int64_t{a.x} + b.x), iWrap32(int64_t{a.y} + b.y),
               iWrap32(int64_t{a.w} + b.w), iWrap32(int64_t{a.h} + b.h));
}

MRect pRectMoved(const MRect& r, const MPoint& p) {
  return MRect(iWrap32(int64_t{r.x} + p.x), iWrap32(int64_t{r.y} + p.y), r.w, r.h);
}

namespace {

bool bHolds(const MRect& r, int64_t px, int64_t py) {
  return !r.bEmpty() && r.x <= px && px <= iRightEdge(r) && r.y <= py && py <= iBottomEdge(r);
}

}  // namespace

MRect pRectIntersection(const MRect& a, const MRect& b) {
  if (a.bEmpty() || b.bEmpty()) return MRect(0);
  const int64_t left = std::max(a.x, b.x);
  const int64_t top = std::max(a.y, b.y);
  const int64_t right = std::min(iRightEdge(a), iRightEdge(b));
  const int64_t bottom = std::min(iBottomEdge(a), iBottomEdge(b));
  // The middle point of the candidate decides; when the edges cross it lies
  // outside one of the two.
  const int64_t midX = (left + right) / 2;
  const int64_t midY = (top + bottom) / 2;
  // Rectangles that only touch do not meet: columns 0..9 and 10..19 give left 10, right 9 and
  // middle 9, which the second one does not hold.
  if (!bHolds(a, midX, midY) || !bHolds(b, midX, midY)) return MRect(0);
  // Both edges are inclusive, hence the + 1: columns 0..9 and 5..14 share 5..9, a width of 5.
  return MRect(static_cast<int32_t>(left), static_cast<int32_t>(top),
               iClamp32(right - left + 1), iClamp32(bottom - top + 1));
}

MRect pRectUnion(const MRect& a, const MRect& b) {
  if (a.bEmpty() && b.bEmpty()) return MRect(0);
  // An empty rectangle is left out altogether, so its position cannot stretch the result.
  if (a.bEmpty()) return b;
  if (b.bEmpty()) return a;
  const int32_t x = std::min(a.x, b.x);
  const int32_t y = std::min(a.y, b.y);
  // These edges lie one past the last pixel, so the sizes below need no + 1.
  const int64_t right = std::max(int64_t{a.x} + a.w, int64_t{b.x} + b.w);
  const int64_t bottom = std::max(int64_t{a.y} + a.h, int64_t{b.y} + b.h);
  return MRect(x, y, iClamp32(right - x), iClamp32(bottom - y));
}

bool bRectsEqual(const MRect& a, const MRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool bPointInRect(const MPoint& p, const MRect& r) { return bHolds(r, p.x, p.y); }

bool bRectHoldsPoint(const MRect& r, const MPoint& p) { return bHolds(r, p.x, p.y); }

bool bPointOutsideRect(const MPoint& p, const MRect& r) { return !bPointInRect(p, r); }

// The border does not count: x 10 with w 5 covers 10..14, and only 11..13 pass. A rectangle one or
// two pixels wide or high has no interior.
bool bPointInRectInterior(const MPoint& p, const MRect& r) {
  return !r.bEmpty() && r.x < p.x && p.x < iRightEdge(r) && r.y < p.y && p.y < iBottomEdge(r);
}

bool bRectHoldsPointInterior(const MRect& r, const MPoint& p) {
  return bPointInRectInterior(p, r);
}

// --- MBounds -----------------------------------------------------------------------

MBounds::MBounds(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2)
    : x1(std::min(ax1, ax2)), y1(std::min(ay1, ay2)), x2(std::max(ax1, ax2)),
      y2(std::max(ay1, ay2)) {}

MBounds::MBounds(const MPoint& p, const MPoint& q) : MBounds(p.x, p.y, q.x, q.y) {}

// A size of 0 is caught first, because its edge lies before the corner: x 10 with w 0 would give
// 9, and sorting would turn that into 9..10.
MBounds::MBounds(const MRect& r)
    : MBounds(r.x, r.y, r.w == 0 ? r.x : iClamp32(iRightEdge(r)),
              r.h == 0 ? r.y : iClamp32(iBottomEdge(r))) {}

void MBounds::vMove(const MPoint& p) {
  x1 = iWrap32(int64_t{x1} + p.x);
  y1 = iWrap32(int64_t{y1} + p.y);
  x2 = iWrap32(int64_t{x2} + p.x);
  y2 = iWrap32(int64_t{y2} + p.y);
}

bool bBoundsHoldPoint(const MBounds& b, const MPoint& p) {
  return b.x1 <= p.x && p.x <= b.x2 && b.y1 <= p.y && p.y <= b.y2;
}

bool bPointInBounds(const MPoint& p, const MBounds& b) { return bBoundsHoldPoint(b, p); }

// A point on the border counts as not inside here, though bBoundsHoldPoint accepts it, so the two
// are not opposites.
bool bPointNotInsideBounds(const MBounds& b, const MPoint& p) {
  return !(b.x1 < p.x && p.x < b.x2 && b.y1 < p.y && p.y < b.y2);
}

// Two opposite corners are enough, since the area is a box along the axes. Equal bounds count as
// inside each other.
bool bBoundsInside(const MBounds& inner, const MBounds& outer) {
  return bPointInBounds(MPoint(inner.x1, inner.y1), outer) &&
         bPointInBounds(MPoint(inner.x2, inner.y2), outer);
}

MBounds pBoundsIntersection(const MBounds& a, const MBounds& b) {
  const int32_t left = std::max(a.x1, b.x1);
  const int32_t top = std::max(a.y1, b.y1);
  const int32_t right = std::min(a.x2, b.x2);
  const int32_t bottom = std::min(a.y2, b.y2);
  const MPoint middle(static_cast<int32_t>((int64_t{left} + right) / 2),
                      static_cast<int32_t>((int64_t{top} + bottom) / 2));
  // Must come before the result is built, since the constructor sorts its corners: 0..4 and 8..12
  // give left 8 and right 4, which would pass for a real 4..8. Bounds sharing just an edge do
  // meet, as the edges are inclusive.
  if (!bPointInBounds(middle, a) || !bPointInBounds(middle, b)) return MBounds(0);
  return MBounds(left, top, right, bottom);
}
