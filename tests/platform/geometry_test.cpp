/*
 * Checks the arithmetic on points, on rectangles kept as position and size, and on rectangles kept
 * as two corners. Many tests are tables: a row holds operands and the expected result, a loop runs
 * it through the functions, and the stream operators print the operands of a row that fails. The
 * two rectangle forms count their edges differently: MRect ends at x + w - 1, while the second
 * corner of MBounds is itself part of the area. A 10 by 10 MRect at the origin is thus the MBounds
 * 0, 0 .. 9, 9.
 */
#include "platform/geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// Printing for readable failures.
static std::ostream& operator<<(std::ostream& os, const MRect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
static std::ostream& operator<<(std::ostream& os, const MBounds& b) {
  return os << "[" << b.x1 << ", " << b.y1 << " .. " << b.x2 << ", " << b.y2 << "]";
}
static std::ostream& operator<<(std::ostream& os, const MPoint& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}

// Stands in the global namespace beside MBounds because EXPECT_EQ compares inside gtest's
// templates, which find it through the argument's namespace. Moved into the unnamed namespace
// below, it would not be found.
static bool operator==(const MBounds& a, const MBounds& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

namespace {

// --- Points -----------------------------------------------------------------------------

TEST(PointTest, ArithmeticMakesNewPoints) {
  const MPoint p(7, -3);
  EXPECT_EQ(pPointPlusValue(p, 2), MPoint(9, -1));
  EXPECT_EQ(pPointPlusPoint(p, MPoint(1, 10)), MPoint(8, 7));
  EXPECT_EQ(pPointMinusValue(p, 2), MPoint(5, -5));
  EXPECT_EQ(pPointMinusPoint(p, MPoint(1, 10)), MPoint(6, -13));
  EXPECT_EQ(p.pNegated(), MPoint(-7, 3));
  // Comes after all the operations on p, so a change made by one of them shows here.
  EXPECT_EQ(p, MPoint(7, -3)) << "operands stay as they were";
  MPoint both(4, 5);
  both.vSetBoth(-2);
  EXPECT_EQ(both, MPoint(-2));
}

TEST(PointTest, DivisionTruncatesAndDivisorZeroGivesOrigin) {
  struct Case {
    MPoint p;
    int32_t v;
    MPoint expected;
  };
  // -7 / 2 gives -3, not the -4 of rounding down. INT32_MIN / -1 would be 2147483648, one more
  // than int32_t holds, so x stays INT32_MIN while y is still divided as usual. A zero divisor
  // sets both coordinates to 0.
  const Case cases[] = {
      {{7, 9}, 2, {3, 4}},
      {{-7, 9}, 2, {-3, 4}},       // integer division truncates towards zero
      {{7, 9}, 0, {0, 0}},         // no crash, no garbage
      {{INT32_MIN, 6}, -1, {INT32_MIN, -6}},  // wraps like the machine instead of trapping
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pPointDivided(c.p, c.v), c.expected) << c.p << " / " << c.v;
  }
}

// --- Rectangles ---------------------------------------------------------------------

TEST(RectTest, IntersectionFollowsTheMiddlePointRule) {
  struct Case {
    MRect a, b, expected;
  };
  // Without a shared pixel the result is all zeros, whatever the operands' positions. In the row
  // with -10, x runs over -10..-6 and -7..2, which share -7 and -6, hence width 2.
  const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}},   // touching edges do not overlap
      {{0, 0, 10, 10}, {9, 9, 5, 5}, {9, 9, 1, 1}},    // one shared pixel
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},    // inside
      {{2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},
      {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
      {{-10, -10, 5, 5}, {-7, -8, 10, 1}, {-7, -8, 2, 1}},
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},  // far apart
      {{0, 0, 10, 10}, {3, 3, 0, 5}, {0, 0, 0, 0}},    // empty operand
      {{0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(bRectsEqual(pRectIntersection(c.a, c.b), c.expected))
        << c.a << " and " << c.b << " gave " << pRectIntersection(c.a, c.b);
    // The in-place form changes its object, so it works on a copy of the row and must agree with
    // the function that returns a new rectangle.
    MRect inPlace = c.a;
    inPlace.vIntersect(c.b);
    EXPECT_TRUE(bRectsEqual(inPlace, c.expected)) << c.a << " in place with " << c.b;
  }
}

TEST(RectTest, IntersectionNearTheEndsOfTheRangeDoesNotOverflow) {
  // The right edge, INT32_MAX - 10 + 100, lies 90 beyond the range. Added up in 32 bits it would
  // wrap to a negative number and the overlap would be lost.
  const MRect big(INT32_MAX - 10, INT32_MAX - 10, 100, 100);
  const MRect r = pRectIntersection(big, MRect(INT32_MAX - 5, INT32_MAX - 5, 3, 3));
  EXPECT_TRUE(bRectsEqual(r, MRect(INT32_MAX - 5, INT32_MAX - 5, 3, 3))) << r;
  EXPECT_TRUE(bPointInRect(MPoint(INT32_MAX, INT32_MAX), big));
}

TEST(RectTest, UnionIgnoresEmptyOperands) {
  struct Case {
    MRect a, b, expected;
  };
  // One zero side makes an operand empty, so its position must not stretch the result: the 9, 9 of
  // the second row leaves no trace. In the fourth row the far edges are 5 + 3 = 8 and 6 + 4 = 10.
  const Case cases[] = {
      {{0, 0, 0, 0}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{2, 3, 4, 5}, {9, 9, 0, 7}, {2, 3, 4, 5}},
      {{0, 0, 0, 0}, {5, 5, 0, 0}, {0, 0, 0, 0}},
      {{0, 0, 2, 2}, {5, 6, 3, 4}, {0, 0, 8, 10}},
      {{-4, 2, 2, 2}, {0, 0, 1, 1}, {-4, 0, 5, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(bRectsEqual(pRectUnion(c.a, c.b), c.expected))
        << c.a << " u " << c.b << " gave " << pRectUnion(c.a, c.b);
  }
}

TEST(RectTest, PointTestsOnBorderAndInterior) {
  struct Case {
    MPoint p;
    MRect r;
    bool in, interior;
  };
  // The interior leaves out the outermost pixels on all four sides: 3 by 3 has just the pixel 1,
  // 1, and 2 by 2 has none.
  const Case cases[] = {
      {{9, 9}, {0, 0, 10, 10}, true, false},   // last pixel: in, but on the border
      {{0, 0}, {0, 0, 10, 10}, true, false},
      {{1, 1}, {0, 0, 10, 10}, true, true},
      {{8, 5}, {0, 0, 10, 10}, true, true},
      {{10, 5}, {0, 0, 10, 10}, false, false},
      {{-1, 5}, {0, 0, 10, 10}, false, false},
      {{0, 0}, {0, 0, 0, 10}, false, false},   // an empty rectangle holds nothing
      {{1, 1}, {0, 0, 3, 3}, true, true},
      {{1, 1}, {0, 0, 2, 2}, true, false},     // no interior at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bPointInRect(c.p, c.r), c.in) << c.p << " in " << c.r;
    // The same question with the arguments swapped. Both orders must agree, and "outside" must be
    // the exact opposite, also for an empty rectangle.
    EXPECT_EQ(bRectHoldsPoint(c.r, c.p), c.in) << c.p << " in " << c.r;
    EXPECT_EQ(bPointOutsideRect(c.p, c.r), !c.in) << c.p << " outside " << c.r;
    EXPECT_EQ(bPointInRectInterior(c.p, c.r), c.interior) << c.p << " interior " << c.r;
    EXPECT_EQ(bRectHoldsPointInterior(c.r, c.p), c.interior) << c.p << " interior " << c.r;
  }
}

TEST(RectTest, AddAndMove) {
  MRect r(1, 2, 3, 4);
  // Adds all four fields, so the size grows as well. pRectMoved below shifts only x and y.
  r.vAdd(MRect(10, 20, 30, 40));
  EXPECT_TRUE(bRectsEqual(r, MRect(11, 22, 33, 44)));
  EXPECT_TRUE(bRectsEqual(pRectPlusRect(MRect(1), MRect(2)), MRect(3)));
  EXPECT_TRUE(bRectsEqual(pRectMoved(MRect(1, 2, 3, 4), MPoint(-1, 5)), MRect(0, 7, 3, 4)));
  EXPECT_TRUE(bRectsEqual(MRect(MPoint(1, 2), MPoint(3, 4)), MRect(1, 2, 3, 4)));
  EXPECT_FALSE(bRectsEqual(MRect(1, 2, 3, 4), MRect(1, 2, 3, 5)));
}

// --- Corner rectangles -------------------------------------------------------------------

TEST(BoundsTest, ConstructorsKeepTheCornersInOrder) {
  EXPECT_EQ(MBounds(MPoint(9, 2), MPoint(3, 7)), MBounds(3, 2, 9, 7));
  EXPECT_EQ(MBounds(9, 8, 1, 2), MBounds(1, 2, 9, 8));
  struct Case {
    MRect r;
    MBounds expected;
  };
  // The second corner is x + w - 1. For width 0 that would be 4, left of x = 5, so x itself is
  // kept. For x = 4 and width -3 it is 0, and the two are swapped to give 0..4.
  const Case cases[] = {
      {{5, 5, 0, 3}, {5, 5, 5, 7}},    // a zero width keeps x
      {{5, 5, 3, 0}, {5, 5, 7, 5}},
      {{0, 0, 10, 10}, {0, 0, 9, 9}},
      {{4, 4, -3, 2}, {0, 4, 4, 5}},   // a negative width is put in order
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MBounds(c.r), c.expected) << c.r;
  }
}

TEST(BoundsTest, PointTestsAndInside) {
  const MBounds b(0, 0, 9, 9);
  EXPECT_TRUE(bBoundsHoldPoint(b, MPoint(9, 9)));
  EXPECT_TRUE(bPointInBounds(MPoint(0, 0), b));
  EXPECT_FALSE(bPointInBounds(MPoint(10, 0), b));
  // Holding a point counts the border and being inside does not, so 9, 5 is held by b and yet not
  // inside it. bBoundsInside does accept shared edges, as the equal rectangle below shows.
  EXPECT_TRUE(bPointNotInsideBounds(b, MPoint(9, 5))) << "the border is not inside";
  EXPECT_TRUE(bPointNotInsideBounds(b, MPoint(20, 5)));
  EXPECT_FALSE(bPointNotInsideBounds(b, MPoint(5, 5)));
  EXPECT_TRUE(bBoundsInside(MBounds(0, 0, 9, 9), b));
  EXPECT_TRUE(bBoundsInside(MBounds(2, 3, 4, 5), b));
  EXPECT_FALSE(bBoundsInside(MBounds(2, 3, 10, 5), b));

  MBounds moved(1, 2, 3, 4);
  moved.vMove(MPoint(10, -2));
  EXPECT_EQ(moved, MBounds(11, 0, 13, 2));
}

TEST(BoundsTest, IntersectionFollowsTheMiddlePointRule) {
  struct Case {
    MBounds a, b, expected;
  };
  // The result takes the larger of the first corners and the smaller of the second: in the fourth
  // row x is -4..-1 and y is -9..-6. No overlap gives all zeros, as with MRect.
  const Case cases[] = {
      {{0, 0, 9, 9}, {9, 9, 13, 13}, {9, 9, 9, 9}},      // corners touch: one pixel
      {{0, 0, 9, 9}, {10, 0, 14, 4}, {0, 0, 0, 0}},      // one pixel apart
      {{0, 0, 9, 9}, {3, -5, 5, 20}, {3, 0, 5, 9}},
      {{-9, -9, -1, -1}, {-4, -20, 30, -6}, {-4, -9, -1, -6}},
      {{0, 0, 9, 9}, {2, 2, 3, 3}, {2, 2, 3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pBoundsIntersection(c.a, c.b), c.expected) << c.a << " and " << c.b;
    // Swapped operands must give the same result, so each row covers both orders.
    EXPECT_EQ(pBoundsIntersection(c.b, c.a), c.expected) << c.b << " and " << c.a;
  }
}

}  // namespace
