// Portraits (64 x 80), house crests (23 x 16) and treasures (64 x 64): pictures the
// player must tell apart, so each one's features come from its own number.

#include <cmath>
#include <string_view>

#include "tools/canvas.h"
#include "tools/picture_art.h"

namespace zmtools {

using namespace colour;

// The second rule picks 11, 23, 35 and so on up to 707; negative numbers are never female.
bool bPortraitIsFemale(int32_t portrait) {
  if (portrait >= 716 && portrait <= 731) return true;
  // Some portraits of the scenario range are women too, for the princesses of the
  // houses' starting families.
  return portrait >= 0 && portrait < 716 && portrait % 12 == 11;
}

namespace {

enum EHeadgear { HEAD_TOPKNOT, HEAD_HELMET, HEAD_EBOSHI, HEAD_SHAVED, HEAD_HOOD };

}  // namespace

// Paints from back to front: background, robes, hair, face, headgear, features, frame. The number
// seeds the generator, so a portrait comes out the same each time. Every draw from r shifts the
// ones after it, so adding, removing or reordering one changes the later features of existing
// portraits.
MPicture pPortraitPicture(int32_t n) {
  MPicture p(64, 80);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(n) * 7919u + 17u);
  const bool female = bPortraitIsFemale(n);
  const bool noble = n >= 745 && n <= 747;
  const bool monk = n == 741;

  static constexpr ERamp kBack[] = {RAMP_SLATE, RAMP_EARTH, RAMP_SKY, RAMP_FOREST, RAMP_PURPLE, RAMP_BROWN};
  const ERamp back = kBack[r.iBelow(6)];
  c.vVerticalRamp(0, 0, 64, 80, back, 7, 3);

  // Robes, with a collar.
  static constexpr ERamp kCloth[] = {RAMP_RED,  RAMP_SEA,   RAMP_FOREST, RAMP_PURPLE, RAMP_BROWN,
                                     RAMP_GOLD, RAMP_SLATE, RAMP_GRASS,  RAMP_SKY};
  // The conditional makes no draw for the monk, so his later features come from an earlier place
  // in the sequence.
  const ERamp cloth = monk ? RAMP_GREY : kCloth[r.iBelow(9)];
  // Both centres lie below the last row, 79, so only the upper parts of the ellipses show, as
  // shoulders.
  c.vEllipse(32, 82, 30, 22, iShade(cloth, 7));
  c.vEllipse(32, 84, 24, 16, iShade(cloth, 5));
  c.vTriangle(22, 62, 42, 62, 32, 78, kWhite);
  c.vTriangle(25, 62, 39, 62, 32, 74, iShade(cloth, 6));
  // The draw comes last in the condition and so happens only for ordinary men, of whom about one
  // in three gets armour.
  if (!female && !noble && !monk && r.iBelow(3) == 0) {
    // Armour: lacquered plates across the chest.
    for (int32_t k = 0; k < 3; ++k) c.vBox(8, 66 + 5 * k, 48, 3, iShade(RAMP_RED, 4 + k));
  }

  // Women get only 0 or 1, so the grey hair and the lines of age never apply to them.
  const int32_t age = female ? r.iBelow(2) : r.iBelow(3);  // 0 young, 1 grown, 2 old
  // Half-widths and half-heights: 12 to 15 wide for men, 11 to 14 for women, and 16 to 18 high.
  // Headgear and beard are placed from these, so they follow the size of the face.
  const int32_t faceW = 12 + r.iBelow(4) - (female ? 1 : 0);
  const int32_t faceH = 16 + r.iBelow(3);
  const int32_t cy = 40;
  const uint8_t skin = iShade(RAMP_SKIN, noble ? 13 : 8 + r.iBelow(3));
  // Old men turn grey without a draw; for the others about one in five has brown hair.
  const uint8_t hair = age == 2 ? iShade(RAMP_GREY, 11) : (r.iBelow(5) == 0 ? iShade(RAMP_BROWN, 2) : kBlack);

  // Must come before the neck and face, which cover the middle and leave the hair showing around
  // them.
  if (female) {
    // Long hair falling behind the shoulders.
    c.vEllipse(32, cy + 6, faceW + 7, faceH + 14, hair);
    c.vBox(32 - faceW - 7, cy + 6, 2 * faceW + 14, 30, hair);
  }
  // Begins 4 rows above the chin so that the face, painted next, overlaps it without a gap. With
  // faceH 16 it fills rows 52 to 61 and meets the collar at row 62.
  c.vBox(28, cy + faceH - 4, 8, 10, skin);  // neck
  c.vEllipse(32, cy, faceW, faceH, skin);
  c.vDisc(32 - faceW, cy + 2, 3, skin);  // ears
  c.vDisc(32 + faceW, cy + 2, 3, skin);

  EHeadgear head = HEAD_TOPKNOT;
  if (female)
    head = HEAD_TOPKNOT;
  else if (noble)
    head = HEAD_EBOSHI;
  else if (monk)
    head = HEAD_SHAVED;
  else {
    // Out of ten: 0 to 4 topknot, 5 to 7 helmet, 8 hood, 9 shaved. Women, nobles and the monk make
    // no draw here.
    const int32_t pick = r.iBelow(10);
    head = pick < 5 ? HEAD_TOPKNOT : pick < 8 ? HEAD_HELMET : pick < 9 ? HEAD_HOOD : HEAD_SHAVED;
  }
  // Headgear goes over the finished face but under the brows and eyes, which would otherwise be
  // hidden by the hood.
  switch (head) {
    case HEAD_TOPKNOT:
      if (female) {
        c.vEllipse(32, cy - faceH + 4, faceW + 3, 9, hair);
        c.vDisc(32, cy - faceH - 4, 5, hair);
        c.vBox(24, cy - faceH - 5, 16, 2, iShade(RAMP_GOLD, 11));  // comb
      } else {
        // Shaved crown with hair at the sides and a knot on top.
        c.vEllipse(32, cy - faceH + 6, faceW + 1, 7, iShade(RAMP_SKIN, 11));
        // The two side strips mirror each other about column 32: with faceW 12 they cover columns
        // 19 to 22 and 42 to 45.
        c.vBox(32 - faceW - 1, cy - faceH + 6, 4, 12, hair);
        c.vBox(32 + faceW - 2, cy - faceH + 6, 4, 12, hair);
        c.vBox(29, cy - faceH - 4, 6, 10, hair);
        c.vBox(27, cy - faceH - 6, 10, 3, hair);
      }
      break;
    case HEAD_HELMET: {
      const uint8_t metal = iShade(r.iBelow(2) ? RAMP_SLATE : RAMP_RED, 4);
      c.vEllipse(32, cy - faceH + 5, faceW + 6, 10, metal);
      c.vBox(32 - faceW - 8, cy - faceH + 8, 2 * faceW + 16, 4, metal);
      // The crest ornament: horns, a crescent or a plate.
      const int32_t crest = r.iBelow(3);
      if (crest == 0) {
        c.vThickLine(32, cy - faceH - 2, 18, cy - faceH - 16, 2, kBrightGold);
        c.vThickLine(32, cy - faceH - 2, 46, cy - faceH - 16, 2, kBrightGold);
      } else if (crest == 1) {
        c.vRing(32, cy - faceH - 6, 9, 3, kBrightGold);
        // Drawn after the ring to cover its lower part, so that only the upper arc stands above
        // the helmet.
        c.vBox(20, cy - faceH - 4, 24, 8, metal);
      } else {
        c.vBox(28, cy - faceH - 14, 8, 12, kBrightGold);
      }
      break;
    }
    case HEAD_EBOSHI:
      c.vBox(26, cy - faceH - 14, 12, 18, kBlack);
      // The tip reaches cy - faceH - 20, which is row 2 for the tallest face, so the cap still
      // fits below the frame.
      c.vTriangle(26, cy - faceH - 14, 38, cy - faceH - 14, 40, cy - faceH - 20, kBlack);
      break;
    case HEAD_SHAVED:
      c.vEllipse(32, cy - faceH + 6, faceW, 8, iShade(RAMP_SKIN, 11));
      break;
    case HEAD_HOOD:
      // This ellipse hides the face and ears completely; the smaller one after it paints the face
      // back as an opening in the hood.
      c.vEllipse(32, cy - 4, faceW + 6, faceH + 6, iShade(RAMP_SLATE, 3));
      c.vEllipse(32, cy + 2, faceW - 1, faceH - 3, skin);
      break;
  }

  // Brows, eyes, nose and mouth.
  const int32_t eyeY = cy - 2 + r.iBelow(3);
  const int32_t eyeDx = 5 + r.iBelow(2);
  // The tilt is applied with opposite signs at the two ends and mirrored between the brows. At 1
  // the inner ends sit two rows above the outer ones, at -1 two rows below, and at 0 the brows are
  // level.
  const int32_t browTilt = female ? 0 : r.iBelow(3) - 1;
  const uint8_t browColour = age == 2 ? iShade(RAMP_GREY, 12) : kBlack;
  const int32_t browW = female ? 3 : 4 + r.iBelow(2);
  c.vLine(32 - eyeDx - browW / 2, eyeY - 5 + browTilt, 32 - eyeDx + browW / 2, eyeY - 5 - browTilt, browColour);
  c.vLine(32 + eyeDx - browW / 2, eyeY - 5 - browTilt, 32 + eyeDx + browW / 2, eyeY - 5 + browTilt, browColour);
  if (!female) {
    // The same strokes one row lower make men's brows two pixels thick.
    c.vLine(32 - eyeDx - browW / 2, eyeY - 4 + browTilt, 32 - eyeDx + browW / 2, eyeY - 4 - browTilt, browColour);
    c.vLine(32 + eyeDx - browW / 2, eyeY - 4 - browTilt, 32 + eyeDx + browW / 2, eyeY - 4 + browTilt, browColour);
  }
  // 0 is a closed slit, 1 an open eye with the pupil in the middle, 2 an open eye with the pupil
  // moved one pixel away from the nose.
  const int32_t eyeStyle = r.iBelow(3);
  for (int32_t side = -1; side <= 1; side += 2) {
    // side is -1 and then 1. With eyeDx 5 the left eye is centred on column 27, its white on 25 to
    // 28 and a centred pupil on 26 and 27.
    const int32_t ex = 32 + side * eyeDx;
    if (eyeStyle == 0) {
      c.vBox(ex - 2, eyeY, 4, 1, kBlack);
    } else {
      c.vBox(ex - 2, eyeY - 1, 4, 2, kWhite);
      c.vBox(ex - 1 + (eyeStyle == 2 ? side : 0), eyeY - 1, 2, 2, kBlack);
    }
  }
  c.vLine(32, eyeY + 2, 31, eyeY + 6, iShade(RAMP_SKIN, 5));
  // Half the width of the mouth: 4 pixels across for women, 6 to 10 for men. The moustache below
  // is measured from it too.
  const int32_t mouthW = female ? 2 : 3 + r.iBelow(3);
  c.vBox(32 - mouthW, eyeY + 10, 2 * mouthW, 1, female ? iShade(RAMP_RED, 9) : iShade(RAMP_SKIN, 4));
  if (female) c.vBox(32 - mouthW, eyeY + 11, 2 * mouthW, 1, iShade(RAMP_RED, 7));

  if (!female && !noble && !monk) {
    // The values build on each other: 0 is clean-shaven, 1 a moustache, 2 adds a chin beard, 3
    // adds whiskers along the cheeks.
    const int32_t beard = r.iBelow(4);
    const uint8_t whisker = hair;
    if (beard >= 1) {  // moustache
      c.vLine(32 - mouthW - 2, eyeY + 9, 31, eyeY + 8, whisker);
      c.vLine(33, eyeY + 8, 32 + mouthW + 2, eyeY + 9, whisker);
    }
    // The tip hangs lower for the fuller beard: eyeY + 23 for 2 and eyeY + 26 for 3.
    if (beard >= 2) c.vTriangle(28, eyeY + 13, 36, eyeY + 13, 32, eyeY + 13 + 4 + 3 * beard, whisker);
    if (beard == 3) {
      c.vBox(32 - faceW + 1, eyeY + 2, 2, 10, whisker);
      c.vBox(32 + faceW - 2, eyeY + 2, 2, 10, whisker);
    }
  }
  if (age == 2) {  // lines of age
    c.vLine(32 - eyeDx - 3, eyeY + 3, 32 - eyeDx - 1, eyeY + 4, iShade(RAMP_SKIN, 6));
    c.vLine(32 + eyeDx + 1, eyeY + 4, 32 + eyeDx + 3, eyeY + 3, iShade(RAMP_SKIN, 6));
    c.vLine(28, cy - faceH + 10, 36, cy - faceH + 10, iShade(RAMP_SKIN, 6));
  }
  // Last, so that hair and robes running to the edge do not break the border.
  c.vFrame(0, 0, 64, 80, kBlack);
  return p;
}

// Reads the number as mixed digits: 8 motifs, 3 variants, 3 surrounds and 3 inks give 216
// combinations before any repeats. Crest 100 has motif 4, variant 0, surround 1 and ink 1: three
// drops in a ring, in red. The number must not be negative, because the remainders serve as
// indices.
MPicture pCrestPicture(int32_t n) {
  MPicture p(23, 16);
  MCanvas c(p);
  c.vBox(0, 0, 23, 16, iShade(RAMP_PARCHMENT, 14));
  c.vFrame(0, 0, 23, 16, kBlack);
  // Motif, its variant, the surround and the ink come from the number in turn, so
  // that no two of the 147 crests are alike.
  static constexpr uint8_t kInks[3] = {kBlack, iShade(RAMP_RED, 5), iShade(RAMP_SEA, 4)};
  const int32_t variant = (n / 8) % 3;
  const int32_t surround = (n / 24) % 3;
  const uint8_t ink = kInks[(n / 72) % 3];
  // Column 11 is the exact middle of 23; 16 rows have no middle one, so the upper of the two
  // central rows is taken.
  const int32_t cx = 11, cy = 7;
  const bool ringed = surround != 0;
  if (surround == 1) c.vRing(cx, cy, 7, 1, ink);
  if (surround == 2) c.vDiamondOutline(cx - 8, cy - 8, 17, 17, ink);
  // Half the room for the motif, reduced when a surround is drawn so that the two stay apart.
  const int32_t inner = ringed ? 5 : 7;
  // Each motif has three distinct variants.
  auto polar = [&](int32_t count, double radius, double turn, int32_t dot) {
    for (int32_t k = 0; k < count; ++k) {
      const double a = k * 2 * 3.14159265 / count + turn;
      c.vDisc(cx + static_cast<int32_t>(std::lround(radius * std::cos(a))),
              cy + static_cast<int32_t>(std::lround(radius * std::sin(a))), dot, ink);
    }
  };
  // Draws to both sides of the centre, so one call makes two opposite spokes; the wheel needs only
  // 2 + variant calls for its 4, 6 or 8.
  auto spoke = [&](double a, int32_t r) {
    const int32_t dx = static_cast<int32_t>(std::lround(r * std::cos(a)));
    const int32_t dy = static_cast<int32_t>(std::lround(r * std::sin(a)));
    c.vLine(cx - dx, cy - dy, cx + dx, cy + dy, ink);
  };
  switch (n % 8) {
    case 0:  // one, two or three bars
      // The bars are 2 rows high and 3 apart, starting at rows 4, 7 and 10, which leaves one clear
      // row between them.
      for (int32_t k = 0; k <= variant; ++k) c.vBox(cx - inner + 1, cy - 3 + 3 * k, 2 * inner - 1, 2, ink);
      break;
    case 1: {  // diamonds: one, four, or three
      static constexpr int32_t kAt[3][4][2] = {
          {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{0, -3}, {-3, 0}, {3, 0}, {0, 3}}, {{0, -3}, {-3, 2}, {3, 2}, {3, 2}}};
      const int32_t size = variant == 0 ? 9 : 5;
      // All four places are drawn for each variant; the repeated ones in the table land on the
      // same diamond and change nothing, which is how one or three appear.
      for (const auto& at : kAt[variant]) c.vDiamond(cx + at[0] - size / 2, cy + at[1] - size / 2, size, size, ink);
      break;
    }
    case 2:  // a flower of five, six or four petals
      polar(variant == 0 ? 5 : variant == 1 ? 6 : 4, 3.5, -1.5708, 2);
      c.vSet(cx, cy, iShade(RAMP_PARCHMENT, 14));
      break;
    case 3:  // an upright cross, a diagonal cross, a double cross
      if (variant == 1) {
        spoke(0.785, inner);
        spoke(-0.785, inner);
      } else {
        // With inner 7 the bar covers columns 5 to 17, the same distance on both sides of column
        // 11.
        c.vBox(cx - inner + 1, cy - 1, 2 * inner - 1, 2, ink);
        c.vBox(cx - 1, cy - inner + 1, 2, 2 * inner - 1, ink);
        if (variant == 2) c.vBox(cx - inner + 3, cy - 4, 2 * inner - 5, 1, ink);
      }
      break;
    case 4:  // three, two or four drops
      polar(variant == 0 ? 3 : variant == 1 ? 2 : 4, 3.0, 0.3, 2);
      break;
    case 5:  // a wheel of four, six or eight spokes
      c.vRing(cx, cy, inner, 1, ink);
      for (int32_t k = 0; k < 2 + variant; ++k) spoke(k * 3.14159265 / (2 + variant), inner);
      break;
    case 6:  // scales: one, one hollow, three
      if (variant == 2) {
        c.vTriangle(cx, cy - 5, cx - 3, cy, cx + 3, cy, ink);
        c.vTriangle(cx - 3, cy, cx - 6, cy + 5, cx, cy + 5, ink);
        c.vTriangle(cx + 3, cy, cx, cy + 5, cx + 6, cy + 5, ink);
      } else {
        c.vTriangle(cx, cy - 5, cx - 5, cy + 4, cx + 5, cy + 4, ink);
        // Paints a small inverted triangle in the background shade over the filled one, so it has
        // to follow it.
        if (variant == 1) c.vTriangle(cx, cy + 4, cx - 2, cy, cx + 2, cy, iShade(RAMP_PARCHMENT, 14));
      }
      break;
    default:  // two, three or four upright bars
      for (int32_t k = 0; k < 2 + variant; ++k) c.vBox(cx - 5 + 3 * k, cy - inner + 1, 2, 2 * inner - 1, ink);
      break;
  }
  return p;
}

// The shape repeats every nine kinds, so kinds 1 and 10 are both tea bowls and the number in the
// corner tells them apart. Only the tea bowl draws from r, for its glaze.
MPicture pTreasurePicture(int32_t kind) {
  MPicture p(64, 64);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(kind) + 900u);
  c.vVerticalRamp(0, 0, 64, 64, RAMP_PARCHMENT, 12, 9);
  c.vFrame(0, 0, 64, 64, kBlack);
  switch (kind % 9) {
    case 0:  // sword
      c.vThickLine(14, 50, 50, 14, 3, iShade(RAMP_GREY, 13));
      c.vThickLine(10, 54, 18, 46, 4, iShade(RAMP_BROWN, 3));
      // The guard goes on last to cover the join of blade and grip.
      c.vBox(16, 44, 6, 6, kBrightGold);
      break;
    case 1:  // tea bowl
      c.vEllipse(32, 38, 20, 14, iShade(r.iBelow(2) ? RAMP_EARTH : RAMP_SLATE, 5));
      // Rubs out the upper half of the ellipse in a background shade, leaving the rounded lower
      // half as the bowl.
      c.vBox(10, 24, 45, 14, iShade(RAMP_PARCHMENT, 12));
      c.vEllipse(32, 26, 20, 5, iShade(RAMP_FOREST, 4));
      break;
    case 2:  // tea caddy
      c.vEllipse(32, 38, 14, 16, iShade(RAMP_BROWN, 5));
      c.vBox(26, 14, 12, 8, kWhite);
      c.vBox(24, 20, 16, 3, iShade(RAMP_BROWN, 3));
      break;
    case 3:  // scroll
      c.vBox(12, 20, 40, 24, kWhite);
      // The rollers overlap the ends of the paper by two columns on each side, so they are drawn
      // after it.
      c.vBox(8, 18, 6, 28, iShade(RAMP_BROWN, 4));
      c.vBox(50, 18, 6, 28, iShade(RAMP_BROWN, 4));
      c.vText(16, 24, "書", kBlack, 0, EFace::MINCHO);
      c.vText(32, 24, "画", kBlack, 0, EFace::MINCHO);
      break;
    case 4:  // spear
      c.vThickLine(10, 56, 54, 12, 2, iShade(RAMP_BROWN, 5));
      c.vTriangle(50, 10, 58, 6, 54, 16, iShade(RAMP_GREY, 13));
      break;
    case 5:  // helmet
      c.vEllipse(32, 40, 18, 14, iShade(RAMP_SLATE, 4));
      c.vBox(12, 40, 40, 6, iShade(RAMP_SLATE, 3));
      c.vThickLine(32, 28, 18, 12, 2, kBrightGold);
      c.vThickLine(32, 28, 46, 12, 2, kBrightGold);
      break;
    case 6:  // gun
      c.vThickLine(8, 40, 56, 28, 3, iShade(RAMP_GREY, 4));
      c.vThickLine(8, 42, 22, 46, 5, iShade(RAMP_BROWN, 5));
      break;
    case 7:  // book
      c.vBox(16, 12, 32, 42, iShade(RAMP_SEA, 5));
      c.vBox(20, 16, 10, 20, kWhite);
      c.vText(20, 18, "兵", kBlack, 10, EFace::MINCHO);
      break;
    default:  // bell or mirror
      c.vDisc(32, 34, 18, iShade(RAMP_GOLD, 8));
      c.vRing(32, 34, 18, 2, iShade(RAMP_GOLD, 4));
      c.vDisc(26, 28, 4, kWhite);
      break;
  }
  c.vTinyNumber(52, 56, kind, kBlack);
  return p;
}

}  // namespace zmtools
