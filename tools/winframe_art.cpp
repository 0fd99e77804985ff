// The window-frame pack: the border pieces and title plates every window is built
// from, the framed-button pieces, the labels that icon buttons centre on their face,
// image buttons, scroll parts, gauges, name plates, digits and markers.

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "tools/canvas.h"
#include "tools/sample_art.h"

namespace zmtools {

namespace {

using namespace colour;

// Colours of the frame and of raised buttons.
constexpr uint8_t kFrameDark = iShade(RAMP_BROWN, 2);
constexpr uint8_t kFrameMid = iShade(RAMP_BROWN, 7);
constexpr uint8_t kFrameLight = iShade(RAMP_GOLD, 11);
constexpr uint8_t kFace = iShade(RAMP_PARCHMENT, 11);
constexpr uint8_t kFacePressed = iShade(RAMP_PARCHMENT, 7);
constexpr uint8_t kHighlight = iShade(RAMP_PARCHMENT, 15);
constexpr uint8_t kShadow = iShade(RAMP_PARCHMENT, 3);
// Framed buttons (text and icon buttons) are dark wood on the light window: the
// game writes their captions in light colours (23, and the window colour 185 on the
// set-up screen's options) and keeps black for a caption that is to look unusable,
// such as an empty save slot.
constexpr uint8_t kButtonFace = iShade(RAMP_EARTH, 4);
constexpr uint8_t kButtonFacePressed = iShade(RAMP_EARTH, 2);
constexpr uint8_t kButtonLight = iShade(RAMP_EARTH, 7);
constexpr uint8_t kButtonShadow = iShade(RAMP_EARTH, 1);
// The ink of the pictures that label icon buttons.
constexpr uint8_t kLabelInk = iShade(RAMP_PARCHMENT, 13);

enum EArrow { UP, DOWN, LEFT, RIGHT };

// A picture that only says which entry it is: for entries no screen draws.
MPicture pPlaceholder(int32_t n, int32_t w = 16, int32_t h = 16) {
  MPicture p(w, h);
  MCanvas c(p);
  c.vBox(0, 0, w, h, iShade(RAMP_SLATE, 5));
  c.vFrame(0, 0, w, h, kBlack);
  c.vTinyNumber(2, (h - 5) / 2, n, kLightGrey);
  return p;
}

// The label an icon button centres on its face: light ink with a black outline, the
// rest transparent, so that it reads on the dark button faces and on whatever else a
// window draws it over (the army's formation grid, the skill badges).
MPicture pLabelIcon(std::string_view text, int32_t maxWidth = 40) {
  const int32_t w = std::min(std::max(iTextWidth(text), 16), maxWidth - 2);
  MPicture p(w + 2, 18);
  MCanvas c(p);
  for (int32_t dy = 0; dy <= 2; ++dy) {
    for (int32_t dx = 0; dx <= 2; ++dx) {
      if (dx != 1 || dy != 1) c.vText(dx, dy, text, kBlack, w);
    }
  }
  c.vText(1, 1, text, kLabelInk, w);
  return p;
}

// One of the three 8 x 24 pieces of a framed button: 0 left, 1 middle, 2 right.
MPicture pButtonPiece(int32_t part, bool pressed) {
  MPicture p(8, 24);
  MCanvas c(p);
  const uint8_t light = pressed ? kButtonShadow : kButtonLight;
  const uint8_t dark = pressed ? kButtonLight : kButtonShadow;
  c.vBox(0, 0, 8, 24, pressed ? kButtonFacePressed : kButtonFace);
  c.vBox(0, 0, 8, 1, kBlack);
  c.vBox(0, 23, 8, 1, kBlack);
  c.vBox(0, 1, 8, 1, light);
  c.vBox(0, 22, 8, 1, dark);
  if (part == 0) {
    c.vBox(0, 0, 1, 24, kBlack);
    c.vBox(1, 1, 1, 22, light);
  } else if (part == 2) {
    c.vBox(7, 0, 1, 24, kBlack);
    c.vBox(6, 1, 1, 22, dark);
  }
  return p;
}

// The window border, 8 x 8 pieces: 0 top-left, 1 top, 2 top-right, 3 left, 4 right,
// 5 bottom-left, 6 bottom, 7 bottom-right. Outer dark line, a gold and wood band, an
// inner dark line.
MPicture pFramePiece(int32_t which) {
  MPicture p(8, 8);
  MCanvas c(p);
  // Band colours by depth from the outer edge (0 outermost).
  const uint8_t band[8] = {kBlack, kFrameLight, kFrameMid, kFrameMid, kFrameMid, kFrameDark, kBlack, 0};
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      int32_t depth = 7;
      switch (which) {
        case 1:
          depth = y;
          break;
        case 6:
          depth = 7 - y;
          break;
        case 3:
          depth = x;
          break;
        case 4:
          depth = 7 - x;
          break;
        case 0:
          depth = std::min(x, y);
          break;
        case 2:
          depth = std::min(7 - x, y);
          break;
        case 5:
          depth = std::min(x, 7 - y);
          break;
        case 7:
          depth = std::min(7 - x, 7 - y);
          break;
        default:
          break;
      }
      c.vSet(x, y, band[depth]);
    }
  }
  // The innermost row stays the window colour, so the client fill meets the band.
  if (which == 1 || which == 6 || which == 3 || which == 4) c.vRecolour(0, 0, 8, 8, 0, kWindow);
  if (which == 0 || which == 2 || which == 5 || which == 7) {
    c.vRecolour(0, 0, 8, 8, 0, kWindow);
    // A gold rivet in the corner.
    const int32_t cx = (which == 0 || which == 5) ? 3 : 4;
    const int32_t cy = (which == 0 || which == 2) ? 3 : 4;
    c.vBox(cx - 1, cy - 1, 2, 2, kBrightGold);
  }
  return p;
}

// Title plate pieces, 8 x 24: 0 left, 1 middle, 2 right.
MPicture pTitlePiece(int32_t part, bool active) {
  MPicture p(8, 24);
  MCanvas c(p);
  const ERamp ramp = active ? RAMP_SEA : RAMP_SLATE;
  c.vVerticalRamp(0, 0, 8, 24, ramp, 5, 2);
  c.vBox(0, 0, 8, 1, kBlack);
  c.vBox(0, 1, 8, 1, active ? kFrameLight : iShade(RAMP_SLATE, 8));
  c.vBox(0, 22, 8, 1, active ? kFrameMid : iShade(RAMP_SLATE, 3));
  c.vBox(0, 23, 8, 1, kBlack);
  if (part == 0) c.vBox(0, 0, 1, 24, kBlack);
  if (part == 2) c.vBox(7, 0, 1, 24, kBlack);
  return p;
}

void vDrawArrow(MCanvas& c, int32_t cx, int32_t cy, int32_t r, EArrow dir, uint8_t ink) {
  switch (dir) {
    case UP:
      c.vTriangle(cx, cy - r, cx - r, cy + r / 2, cx + r, cy + r / 2, ink);
      break;
    case DOWN:
      c.vTriangle(cx, cy + r, cx - r, cy - r / 2, cx + r, cy - r / 2, ink);
      break;
    case LEFT:
      c.vTriangle(cx - r, cy, cx + r / 2, cy - r, cx + r / 2, cy + r, ink);
      break;
    case RIGHT:
      c.vTriangle(cx + r, cy, cx - r / 2, cy - r, cx - r / 2, cy + r, ink);
      break;
  }
}

// A square raised button with an arrow (or two for a page step).
MPicture pArrowButton(int32_t size, EArrow dir, bool pressed, bool twice) {
  MPicture p(size, size);
  MCanvas c(p);
  c.vBox(0, 0, size, size, pressed ? kFacePressed : kFace);
  c.vFrame(0, 0, size, size, kBlack);
  c.vBevel(1, 1, size - 2, size - 2, pressed ? kShadow : kHighlight, pressed ? kHighlight : kShadow);
  const int32_t o = pressed ? 1 : 0;
  const int32_t r = size / 4;
  if (!twice) {
    vDrawArrow(c, size / 2 + o, size / 2 + o, r, dir, kBlack);
  } else {
    const bool vertical = dir == UP || dir == DOWN;
    const int32_t d = r / 2 + 1;
    vDrawArrow(c, size / 2 + o - (vertical ? 0 : d), size / 2 + o - (vertical ? d : 0), r - 1, dir, kBlack);
    vDrawArrow(c, size / 2 + o + (vertical ? 0 : d), size / 2 + o + (vertical ? d : 0), r - 1, dir, kBlack);
  }
  return p;
}

// A 24 x 24 image button with a one-character caption (the map window's top bar).
MPicture pImageButton(std::string_view caption, bool pressed, ERamp ramp) {
  MPicture p(24, 24);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 24, 24, ramp, pressed ? 5 : 10, pressed ? 3 : 7);
  c.vFrame(0, 0, 24, 24, kBlack);
  c.vBevel(1, 1, 22, 22, pressed ? iShade(ramp, 2) : iShade(ramp, 14), pressed ? iShade(ramp, 12) : iShade(ramp, 2));
  const int32_t o = pressed ? 1 : 0;
  c.vTextCentred(o, o, 24, 24, caption, kWhite, kBlack);
  return p;
}

// A gauge face: `ramp` from left to right, 400 x 24, so any bar width is covered.
MPicture pGauge(ERamp ramp, int32_t from, int32_t to) {
  MPicture p(400, 24);
  MCanvas c(p);
  for (int32_t row = 0; row < 24; ++row) {
    // A rounded look: lighter in the middle rows.
    const int32_t lift = 3 - std::abs(row - 8) / 3;
    for (int32_t x = 0; x < 400; x += 1) {
      const int32_t s = from + (to - from) * x / 399 + lift;
      c.vSet(x, row, iShade(ramp, s));
    }
  }
  return p;
}

// A name plate of the map window's top bar.
MPicture pNamePlate(std::string_view name, ERamp ramp) {
  MPicture p(72, 16);
  MCanvas c(p);
  c.vBox(0, 0, 72, 16, iShade(ramp, 3));
  c.vFrame(0, 0, 72, 16, kBlack);
  c.vTextCentred(0, 0, 72, 16, name, kWhite, -1);
  return p;
}

MPicture pDigit(int32_t d) {
  MPicture p(8, 16);
  MCanvas c(p);
  const char text[2] = {static_cast<char>('0' + d), 0};
  c.vText(1, 1, text, iShade(RAMP_BROWN, 1));
  c.vText(0, 0, text, kBrightGold);
  return p;
}

// The map window's top bar: 768 x 32 with recessed slots where the date, the crest,
// the place label and the three market rates are drawn.
MPicture pTopBar() {
  MPicture p(768, 32);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 768, 32, RAMP_BROWN, 8, 3);
  c.vBox(0, 0, 768, 1, kFrameLight);
  c.vBox(0, 31, 768, 1, kBlack);
  auto slot = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
    c.vBox(x, y, w, h, kBlack);
    c.vBevel(x - 1, y - 1, w + 2, h + 2, kFrameDark, kFrameLight);
  };
  slot(8, 8, 32, 16);
  c.vText(41, 8, "年", kWhite);
  slot(64, 8, 16, 16);
  c.vText(81, 8, "月", kWhite);
  slot(103, 3, 25, 18);   // crest
  slot(136, 4, 240, 24);  // place label
  c.vText(500, 8, "米", kWhite);
  slot(536, 8, 24, 16);
  c.vText(578, 8, "馬", kWhite);
  slot(616, 8, 40, 16);
  c.vText(666, 8, "砲", kWhite);
  slot(704, 8, 40, 16);
  // Decimal points between the whole parts and the tenths.
  c.vBox(545, 21, 2, 2, kBrightGold);
  c.vBox(633, 21, 2, 2, kBrightGold);
  c.vBox(721, 21, 2, 2, kBrightGold);
  return p;
}

MPicture pTopBarPiece(bool end) {
  MPicture p(32, 32);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 32, 32, RAMP_BROWN, 8, 3);
  c.vBox(0, 0, 32, 1, kFrameLight);
  c.vBox(0, 31, 32, 1, kBlack);
  if (end) {
    c.vBox(31, 0, 1, 32, kBlack);
    c.vBox(30, 1, 1, 30, kFrameDark);
  }
  return p;
}

// Speech balloon pieces, 8 x 8: corners 0 TL, 2 TR, 5 BL, 7 BR; edges 1 top, 3 left,
// 4 right, 6 bottom. The body is light grey with a black outline.
MPicture pBalloonPiece(int32_t which) {
  MPicture p(8, 8);
  MCanvas c(p);
  auto corner = [&](int32_t cx, int32_t cy) {
    // A quarter circle of radius 7 centred at (cx, cy).
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        const int32_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d <= 36)
          c.vSet(x, y, kLightGrey);
        else if (d <= 56)
          c.vSet(x, y, kBlack);
      }
    }
  };
  switch (which) {
    case 0:
      corner(7, 7);
      break;
    case 2:
      corner(0, 7);
      break;
    case 5:
      corner(7, 0);
      break;
    case 7:
      corner(0, 0);
      break;
    case 1:
      c.vBox(0, 1, 8, 7, kLightGrey);
      c.vBox(0, 0, 8, 1, kBlack);
      break;
    case 6:
      c.vBox(0, 0, 8, 7, kLightGrey);
      c.vBox(0, 7, 8, 1, kBlack);
      break;
    case 3:
      c.vBox(1, 0, 7, 8, kLightGrey);
      c.vBox(0, 0, 1, 8, kBlack);
      break;
    case 4:
      c.vBox(0, 0, 7, 8, kLightGrey);
      c.vBox(7, 0, 1, 8, kBlack);
      break;
    default:
      break;
  }
  return p;
}

// The balloon's tail, 8 x 8, pointing away from the body: kind 0 left, 1 right,
// 2 up, 3 down. It covers the body's edge line where it joins.
MPicture pBalloonTail(int32_t kind) {
  MPicture p(8, 8);
  MCanvas c(p);
  switch (kind) {
    case 0:
      c.vTriangle(0, 4, 7, 0, 7, 7, kBlack);
      c.vTriangle(2, 4, 7, 1, 7, 6, kLightGrey);
      break;
    case 1:
      c.vTriangle(7, 4, 0, 0, 0, 7, kBlack);
      c.vTriangle(5, 4, 0, 1, 0, 6, kLightGrey);
      break;
    case 2:
      c.vTriangle(4, 0, 0, 7, 7, 7, kBlack);
      c.vTriangle(4, 2, 1, 7, 6, 7, kLightGrey);
      break;
    default:
      c.vTriangle(4, 7, 0, 0, 7, 0, kBlack);
      c.vTriangle(4, 5, 1, 0, 6, 0, kLightGrey);
      break;
  }
  return p;
}

MPicture pCloseBox(bool pressed) {
  MPicture p(16, 16);
  MCanvas c(p);
  c.vBox(0, 0, 16, 16, pressed ? iShade(RAMP_RED, 5) : iShade(RAMP_RED, 8));
  c.vFrame(0, 0, 16, 16, kBlack);
  c.vBevel(1, 1, 14, 14, pressed ? iShade(RAMP_RED, 3) : iShade(RAMP_RED, 13),
           pressed ? iShade(RAMP_RED, 12) : iShade(RAMP_RED, 3));
  const int32_t o = pressed ? 1 : 0;
  c.vThickLine(4 + o, 4 + o, 11 + o, 11 + o, 2, kWhite);
  c.vThickLine(11 + o, 4 + o, 4 + o, 11 + o, 2, kWhite);
  return p;
}

MPicture pSizeGrip(bool pressed) {
  MPicture p(16, 16);
  MCanvas c(p);
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t at = 5 + 4 * k + (pressed ? 1 : 0);
    c.vLine(at, 15, 15, at, kShadow);
    c.vLine(at + 1, 15, 15, at + 1, kHighlight);
  }
  return p;
}

MPicture pScrollThumb() {
  MPicture p(16, 16);
  MCanvas c(p);
  c.vBox(0, 0, 16, 16, kFace);
  c.vFrame(0, 0, 16, 16, kBlack);
  c.vBevel(1, 1, 14, 14, kHighlight, kShadow);
  c.vBox(5, 5, 6, 6, kFrameMid);
  return p;
}

MPicture pScrollTrack(bool vertical) {
  MPicture p(vertical ? 16 : 8, vertical ? 8 : 16);
  MCanvas c(p);
  c.vBox(0, 0, p.width, p.height, iShade(RAMP_SLATE, 4));
  c.vChecker(0, 0, p.width, p.height, iShade(RAMP_SLATE, 6));
  if (vertical) {
    c.vBox(0, 0, 1, 8, kBlack);
    c.vBox(15, 0, 1, 8, kBlack);
  } else {
    c.vBox(0, 0, 8, 1, kBlack);
    c.vBox(0, 15, 8, 1, kBlack);
  }
  return p;
}

// A round 16 x 16 badge with one character.
MPicture pBadge(std::string_view character, uint8_t fill, uint8_t ink = kWhite) {
  MPicture p(16, 16);
  MCanvas c(p);
  c.vDisc(7, 7, 7, kBlack);
  c.vDisc(7, 7, 6, fill);
  c.vText(0, 0, character, ink, 16);
  return p;
}

// A 32 x 32 tile of the castle window's deployment parts.
MPicture pDeployPart(std::string_view caption, bool highlighted) {
  MPicture p(32, 32);
  MCanvas c(p);
  const ERamp ramp = highlighted ? RAMP_GOLD : RAMP_EARTH;
  c.vVerticalRamp(0, 0, 32, 32, ramp, highlighted ? 12 : 9, highlighted ? 8 : 5);
  c.vFrame(0, 0, 32, 32, kBlack);
  c.vBevel(1, 1, 30, 30, iShade(ramp, 14), iShade(ramp, 2));
  c.vTextCentred(0, 0, 32, 32, caption, highlighted ? kDarkRed : kBlack, highlighted ? kWhite : -1);
  return p;
}

// A 64 x 16 mark drawn under a cell of the command diagram.
MPicture pCellMark(EArrow dir, bool isArrow, uint8_t ink, std::string_view caption = {}) {
  MPicture p(64, 16);
  MCanvas c(p);
  if (isArrow) {
    c.vBox(16, 6, 32, 4, ink);
    vDrawArrow(c, dir == LEFT ? 12 : 52, 8, 7, dir, ink);
    c.vOutline(kBlack);
  } else {
    c.vBox(14, 0, 36, 16, ink);
    c.vFrame(14, 0, 36, 16, kBlack);
    c.vTextCentred(14, 0, 36, 16, caption, kWhite, kBlack);
  }
  return p;
}

// A troop section of the formation grid, 32 x 32.
MPicture pSectionPicture(std::string_view troop, int32_t section, bool dragged, ERamp ramp) {
  MPicture p(32, 32);
  MCanvas c(p);
  c.vVerticalRamp(1, 1, 30, 30, ramp, dragged ? 12 : 9, dragged ? 9 : 6);
  c.vFrame(0, 0, 32, 32, dragged ? kBrightGold : kBlack);
  c.vText(0, 1, troop, kWhite, 32);
  c.vBox(10, 18, 12, 12, kBlack);
  const char number[2] = {static_cast<char>('1' + section), 0};
  c.vText(12, 16, number, kBrightGold);
  return p;
}

MPicture pClashFrame(int32_t frame) {
  MPicture p(64, 48);
  MCanvas c(p);
  const int32_t r = 8 + 5 * frame;
  for (int32_t k = 0; k < 12; ++k) {
    const double a = k * 3.14159265 / 6 + frame * 0.3;
    const int32_t len = (k % 2 ? r : r + 6);
    c.vThickLine(32, 24, 32 + static_cast<int32_t>(len * std::cos(a)),
                 24 + static_cast<int32_t>(len * std::sin(a) * 0.7), 2, k % 2 ? kBrightRed : kBrightGold);
  }
  c.vDisc(32, 24, 4 + frame, kWhite);
  return p;
}

const std::map<int32_t, std::string_view>& pLabels() {
  static const std::map<int32_t, std::string_view> table = {
      {151, "閉じる"}, {152, "決定"}, {153, "なし"}, {154, "中止"},   {155, "足軽"}, {156, "騎馬"}, {157, "鉄砲"},
      {158, "騎鉄"},   {159, "大砲"}, {160, "表示"}, {161, "切替"},   {162, "武将"}, {163, "姫"},   {164, "城"},
      {165, "家宝"},   {166, "目的"}, {167, "目標"}, {168, "列伝"},   {169, "軍勢"}, {170, "選択"}, {171, "詳細"},
      {172, "登用"},   {173, "解放"}, {174, "処断"}, {175, "鉄甲"},   {176, "農政"}, {177, "商業"}, {178, "抜穴"},
      {179, "登用"},   {180, "外交"}, {181, "築城"}, {182, "斉射"},   {183, "焙烙"}, {184, "突撃"}, {185, "騎鉄"},
      {186, "攻撃"},   {187, "城"},   {188, "領地"}, {189, "部隊"},   {190, "情報"}, {191, "確認"}, {192, "一覧"},
      {193, "委任"},   {194, "地図"}, {195, "水攻"}, {196, "乗船"},   {197, "上陸"}, {198, "占拠"}, {199, "補給"},
      {200, "内応"},   {201, "謀叛"}, {202, "流言"}, {203, "誘発"},   {204, "暗殺"}, {205, "撹乱"}, {206, "開墾"},
      {207, "治水"},   {208, "町造"}, {209, "関所"}, {210, "廃止"},   {211, "築港"}, {212, "改修"}, {213, "築城"},
      {214, "村落"},   {215, "鍛冶"}, {216, "教会"}, {217, "同盟"},   {218, "婚姻"}, {219, "手切"}, {220, "脅迫"},
      {221, "貢物"},   {222, "援軍"}, {223, "推挙"}, {224, "献上"},   {225, "官位"}, {226, "調停"}, {227, "討伐"},
      {228, "朝敵"},   {229, "解除"}, {230, "取込"}, {231, "説得"},   {263, "作業"}, {266, "大名"}, {269, "縁組"},
      {270, "追放"},   {272, "終了"}, {273, "はい"}, {274, "いいえ"}, {277, "移動"}, {281, "関廃"}, {282, "工作"},
      {284, "拒否"},   {285, "金銭"}, {286, "無し"}, {288, "賞罰"},   {289, "受諾"}, {290, "拠点"}, {291, "全部"},
      {250, "退却"},   {253, "委任"}, {275, "降伏"}, {276, "終了"},   {287, "開城"}, {260, "攻撃"}, {251, "火攻"},
      {271, "開門"},   {256, "計略"},
  };
  return table;
}

}  // namespace

std::vector<MPicture> pBuildWinFramePictures() {
  std::vector<MPicture> out(kWinFrameEntries);
  for (int32_t n = 0; n < kWinFrameEntries; ++n) out[static_cast<size_t>(n)] = pPlaceholder(n);
  auto put = [&](int32_t n, MPicture p) { out[static_cast<size_t>(n)] = std::move(p); };

  // Gauges: filled parts of kind 0-2 (2 also the empty range) and the rest.
  put(0, pGauge(RAMP_SEA, 6, 10));
  put(1, pGauge(RAMP_GRASS, 6, 10));
  put(2, pGauge(RAMP_GREY, 6, 9));
  put(3, pGauge(RAMP_SLATE, 2, 3));
  // Framed button pieces, released and pressed.
  for (int32_t i = 0; i < 3; ++i) {
    put(10 + i, pButtonPiece(i, false));
    put(13 + i, pButtonPiece(i, true));
  }
  // Facing marks of the command diagram: up-right, up-left, down-left, down-right.
  put(19, pCellMark(RIGHT, true, kBrightGold));
  put(20, pCellMark(LEFT, true, kBrightGold));
  put(21, pCellMark(LEFT, true, kBrightGold));
  put(22, pCellMark(RIGHT, true, kBrightGold));
  {  // The imperial palace on a cell.
    MPicture p(64, 32);
    MCanvas c(p);
    c.vBox(20, 14, 24, 12, iShade(RAMP_RED, 8));
    c.vTriangle(16, 14, 48, 14, 32, 4, iShade(RAMP_SLATE, 4));
    c.vBox(22, 26, 20, 2, kBlack);
    c.vOutline(kBlack);
    put(24, std::move(p));
  }
  // Minus and plus (previous and next) image buttons.
  put(31, pArrowButton(24, LEFT, false, false));
  put(32, pArrowButton(24, LEFT, true, false));
  put(33, pArrowButton(24, RIGHT, false, false));
  put(34, pArrowButton(24, RIGHT, true, false));
  put(35, pCloseBox(false));
  put(36, pCloseBox(true));
  for (int32_t f = 0; f < 4; ++f) put(38 + f, pClashFrame(f));
  // The map window's four image buttons: mini-map, unit information, own and other
  // territory tints.
  put(42, pImageButton("地", false, RAMP_SEA));
  put(43, pImageButton("地", true, RAMP_SEA));
  put(44, pImageButton("部", false, RAMP_FOREST));
  put(45, pImageButton("部", true, RAMP_FOREST));
  put(46, pImageButton("自", false, RAMP_SKY));
  put(47, pImageButton("自", true, RAMP_SKY));
  put(48, pImageButton("他", false, RAMP_RED));
  put(49, pImageButton("他", true, RAMP_RED));
  put(50, pTopBar());
  put(51, pTopBarPiece(false));
  put(52, pTopBarPiece(true));
  // Status badges of units on the command diagram.
  put(53, pBadge("済", iShade(RAMP_GREY, 6)));
  put(54, pBadge("任", iShade(RAMP_SEA, 8)));
  put(55, pBadge("済", iShade(RAMP_SEA, 5)));
  put(56, pBadge("委", iShade(RAMP_PURPLE, 8)));
  put(57, pBadge("済", iShade(RAMP_PURPLE, 5)));
  put(58, pBadge("×", iShade(RAMP_RED, 8)));

  // Name plates: terrain classes, the three big towns, features, regions.
  static constexpr std::string_view kTerrain[] = {"海", "湖",     "山岳",     "丘陵", "平地", "湿地", "砂浜",
                                                  "湾", "馬産地", "京都御所", "河口", "街道", "橋",   "本城"};
  for (int32_t i = 0; i < 14; ++i) put(61 + i, pNamePlate(kTerrain[i], RAMP_EARTH));
  put(75, pNamePlate("京都", RAMP_EARTH));
  put(76, pNamePlate("堺", RAMP_EARTH));
  put(77, pNamePlate("博多", RAMP_EARTH));
  static constexpr std::string_view kFeature[] = {
      "畑",      "水田LV1", "水田LV2", "水田LV3",  "町LV1",    "町LV2", "町LV3", "港",   "鍛冶村", "金山LV1",
      "金山LV2", "金山LV3", "村落",    "治水河川", "治水浅瀬", "河川",  "浅瀬",  "支城", "関所"};
  for (int32_t i = 0; i < 19; ++i) put(78 + i, pNamePlate(kFeature[i], RAMP_FOREST));
  static constexpr std::string_view kRegion[] = {"蝦夷", "陸奥", "出羽", "関東", "東海", "甲信",
                                                 "北陸", "近畿", "山陰", "山陽", "四国", "九州"};
  for (int32_t i = 0; i < 12; ++i) put(97 + i, pNamePlate(kRegion[i], RAMP_SEA));
  for (int32_t d = 0; d < 10; ++d) put(111 + d, pDigit(d));

  // The window border and the title plates.
  for (int32_t i = 0; i < 8; ++i) put(121 + i, pFramePiece(i));
  for (int32_t i = 0; i < 3; ++i) {
    put(129 + i, pTitlePiece(i, true));
    put(132 + i, pTitlePiece(i, false));
  }
  // Speech balloon corners and edges, then the tails.
  static constexpr int32_t kBalloonOrder[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t i = 0; i < 8; ++i) put(139 + i, pBalloonPiece(kBalloonOrder[i]));
  for (int32_t k = 0; k < 4; ++k) put(147 + k, pBalloonTail(k));

  for (const auto& [n, text] : pLabels()) put(n, pLabelIcon(text));
  // The siege window's wide buttons: the end of the deployment and of the cannon fire.
  put(109, pLabelIcon("配置終了", 80));
  put(110, pLabelIcon("砲撃終了", 80));

  // List window option buttons (24 x 24 faces): rows, columns, order; mark buttons.
  static constexpr std::string_view kListOptions[] = {"前", "次", "狭", "広", "昇", "降"};
  for (int32_t i = 0; i < 6; ++i) put(237 + i, pLabelIcon(kListOptions[i], 18));
  put(243, pLabelIcon("全", 18));
  put(244, pLabelIcon("消", 18));
  // Target marks: attack, supply, plot, diplomacy.
  put(245, pCellMark(RIGHT, false, iShade(RAMP_RED, 9), "攻"));
  put(246, pCellMark(RIGHT, false, iShade(RAMP_GRASS, 8), "補"));
  put(247, pCellMark(RIGHT, false, iShade(RAMP_PURPLE, 9), "謀"));
  put(248, pCellMark(RIGHT, false, iShade(RAMP_SEA, 9), "使"));
  {  // Plates in front of the court rank and the post of a person.
    for (int32_t i = 0; i < 2; ++i) {
      MPicture p(24, 16);
      MCanvas c(p);
      c.vBox(0, 0, 22, 16, iShade(RAMP_SLATE, 4));
      c.vFrame(0, 0, 22, 16, kBlack);
      c.vText(3, 0, i == 0 ? "官" : "役", kWhite);
      put(264 + i, std::move(p));
    }
  }
  // Skill badge strips: held (gold) and not held (grey).
  for (int32_t i = 0; i < 3; ++i) {
    MPicture held = pButtonPiece(i, false);
    MCanvas(held).vRecolour(0, 0, 8, 24, kButtonFace, iShade(RAMP_GOLD, 7));
    put(292 + i, std::move(held));
    MPicture not_held = pButtonPiece(i, true);
    MCanvas(not_held).vRecolour(0, 0, 8, 24, kButtonFacePressed, iShade(RAMP_GREY, 5));
    put(295 + i, std::move(not_held));
  }
  // Scroll bar parts: line and page steps, normal and pressed, both directions.
  struct MScrollPart {
    int32_t n;
    EArrow dir;
    bool twice;
  };
  static constexpr MScrollPart kScroll[] = {{316, DOWN, false}, {317, LEFT, false}, {318, RIGHT, false},
                                            {319, UP, false},   {320, DOWN, true},  {321, LEFT, true},
                                            {322, RIGHT, true}, {323, UP, true}};
  for (const MScrollPart& s : kScroll) {
    put(s.n, pArrowButton(16, s.dir, false, s.twice));
    put(s.n + 8, pArrowButton(16, s.dir, true, s.twice));
  }
  put(332, pScrollThumb());
  put(333, pScrollTrack(true));
  put(334, pScrollTrack(false));
  put(335, pSizeGrip(false));
  put(336, pSizeGrip(true));
  // Siege piece markers: negotiator, ninja, guns, tunnel.
  put(340, pBadge("交", iShade(RAMP_SEA, 8)));
  put(341, pBadge("忍", iShade(RAMP_PURPLE, 7)));
  put(342, pBadge("砲", iShade(RAMP_BROWN, 7)));
  put(343, pBadge("穴", iShade(RAMP_EARTH, 6)));
  // The castle window's deployment parts, normal and highlighted.
  static constexpr std::string_view kParts[] = {"農", "商", "建", "使", "他", "軍", "忍", "輸", "移", "買", "売", "雇"};
  for (int32_t i = 0; i < 12; ++i) {
    put(345 + i, pDeployPart(kParts[i], false));
    put(357 + i, pDeployPart(kParts[i], true));
  }
  {  // Merchant and ronin markers.
    MPicture merchant(40, 16);
    MCanvas(merchant).vBox(0, 0, 40, 16, iShade(RAMP_GOLD, 7));
    MCanvas(merchant).vFrame(0, 0, 40, 16, kBlack);
    MCanvas(merchant).vTextCentred(0, 0, 40, 16, "商人", kBlack);
    put(369, std::move(merchant));
    MPicture ronin(40, 16);
    MCanvas(ronin).vBox(0, 0, 40, 16, iShade(RAMP_SLATE, 7));
    MCanvas(ronin).vFrame(0, 0, 40, 16, kBlack);
    MCanvas(ronin).vTextCentred(0, 0, 40, 16, "浪人", kWhite);
    put(371, std::move(ronin));
  }
  {  // The 3 x 3 formation grid.
    MPicture grid(96, 96);
    MCanvas c(grid);
    c.vBox(0, 0, 96, 96, iShade(RAMP_GRASS, 6));
    for (int32_t k = 0; k <= 3; ++k) {
      c.vBox(k * 32 - (k == 3 ? 1 : 0), 0, 1, 96, kBlack);
      c.vBox(0, k * 32 - (k == 3 ? 1 : 0), 96, 1, kBlack);
    }
    c.vText(40, 0, "前", iShade(RAMP_GRASS, 13));
    put(370, std::move(grid));
  }
  // Troop sections: foot 372, cavalry 382, mounted guns 392, guns 402; each section
  // 0-4 normal and dragged.
  struct MTroop {
    int32_t base;
    std::string_view name;
    ERamp ramp;
  };
  static constexpr MTroop kTroops[] = {
      {372, "足軽", RAMP_BROWN}, {382, "騎馬", RAMP_RED}, {392, "騎鉄", RAMP_PURPLE}, {402, "鉄砲", RAMP_SLATE}};
  for (const MTroop& t : kTroops) {
    for (int32_t s = 0; s < 5; ++s) {
      put(t.base + 2 * s, pSectionPicture(t.name, s, false, t.ramp));
      put(t.base + 2 * s + 1, pSectionPicture(t.name, s, true, t.ramp));
    }
  }
  return out;
}

}  // namespace zmtools
