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
constexpr uint8_t kFrameDark = shade(RAMP_BROWN, 2);
constexpr uint8_t kFrameMid = shade(RAMP_BROWN, 7);
constexpr uint8_t kFrameLight = shade(RAMP_GOLD, 11);
constexpr uint8_t kFace = shade(RAMP_PARCHMENT, 11);
constexpr uint8_t kFacePressed = shade(RAMP_PARCHMENT, 7);
constexpr uint8_t kHighlight = shade(RAMP_PARCHMENT, 15);
constexpr uint8_t kShadow = shade(RAMP_PARCHMENT, 3);

enum EArrow { UP, DOWN, LEFT, RIGHT };

// A picture that only says which entry it is: for entries no screen draws.
MPicture placeholder(int32_t n, int32_t w = 16, int32_t h = 16) {
  MPicture p(w, h);
  MCanvas c(p);
  c.box(0, 0, w, h, shade(RAMP_SLATE, 5));
  c.frame(0, 0, w, h, kBlack);
  c.tinyNumber(2, (h - 5) / 2, n, kLightGrey);
  return p;
}

// The label an icon button centres on its face; ink only, the rest transparent.
MPicture labelIcon(std::string_view text, int32_t maxWidth = 40, uint8_t ink = kBlack) {
  const int32_t w = std::min(std::max(textWidth(text), 16), maxWidth);
  MPicture p(w, 16);
  MCanvas c(p);
  c.text(0, 0, text, ink, w);
  return p;
}

// One of the three 8 x 24 pieces of a framed button: 0 left, 1 middle, 2 right.
MPicture buttonPiece(int32_t part, bool pressed) {
  MPicture p(8, 24);
  MCanvas c(p);
  const uint8_t light = pressed ? kShadow : kHighlight;
  const uint8_t dark = pressed ? kHighlight : kShadow;
  c.box(0, 0, 8, 24, pressed ? kFacePressed : kFace);
  c.box(0, 0, 8, 1, kBlack);
  c.box(0, 23, 8, 1, kBlack);
  c.box(0, 1, 8, 1, light);
  c.box(0, 22, 8, 1, dark);
  if (part == 0) {
    c.box(0, 0, 1, 24, kBlack);
    c.box(1, 1, 1, 22, light);
  } else if (part == 2) {
    c.box(7, 0, 1, 24, kBlack);
    c.box(6, 1, 1, 22, dark);
  }
  return p;
}

// The window border, 8 x 8 pieces: 0 top-left, 1 top, 2 top-right, 3 left, 4 right,
// 5 bottom-left, 6 bottom, 7 bottom-right. Outer dark line, a gold and wood band, an
// inner dark line.
MPicture framePiece(int32_t which) {
  MPicture p(8, 8);
  MCanvas c(p);
  // Band colours by depth from the outer edge (0 outermost).
  const uint8_t band[8] = {kBlack, kFrameLight, kFrameMid, kFrameMid, kFrameMid, kFrameDark, kBlack, 0};
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      int32_t depth = 7;
      switch (which) {
        case 1: depth = y; break;
        case 6: depth = 7 - y; break;
        case 3: depth = x; break;
        case 4: depth = 7 - x; break;
        case 0: depth = std::min(x, y); break;
        case 2: depth = std::min(7 - x, y); break;
        case 5: depth = std::min(x, 7 - y); break;
        case 7: depth = std::min(7 - x, 7 - y); break;
        default: break;
      }
      c.set(x, y, band[depth]);
    }
  }
  // The innermost row stays the window colour, so the client fill meets the band.
  if (which == 1 || which == 6 || which == 3 || which == 4) c.recolour(0, 0, 8, 8, 0, kWindow);
  if (which == 0 || which == 2 || which == 5 || which == 7) {
    c.recolour(0, 0, 8, 8, 0, kWindow);
    // A gold rivet in the corner.
    const int32_t cx = (which == 0 || which == 5) ? 3 : 4;
    const int32_t cy = (which == 0 || which == 2) ? 3 : 4;
    c.box(cx - 1, cy - 1, 2, 2, kBrightGold);
  }
  return p;
}

// Title plate pieces, 8 x 24: 0 left, 1 middle, 2 right.
MPicture titlePiece(int32_t part, bool active) {
  MPicture p(8, 24);
  MCanvas c(p);
  const ERamp ramp = active ? RAMP_SEA : RAMP_SLATE;
  c.verticalRamp(0, 0, 8, 24, ramp, 5, 2);
  c.box(0, 0, 8, 1, kBlack);
  c.box(0, 1, 8, 1, active ? kFrameLight : shade(RAMP_SLATE, 8));
  c.box(0, 22, 8, 1, active ? kFrameMid : shade(RAMP_SLATE, 3));
  c.box(0, 23, 8, 1, kBlack);
  if (part == 0) c.box(0, 0, 1, 24, kBlack);
  if (part == 2) c.box(7, 0, 1, 24, kBlack);
  return p;
}

void drawArrow(MCanvas& c, int32_t cx, int32_t cy, int32_t r, EArrow dir, uint8_t ink) {
  switch (dir) {
    case UP: c.triangle(cx, cy - r, cx - r, cy + r / 2, cx + r, cy + r / 2, ink); break;
    case DOWN: c.triangle(cx, cy + r, cx - r, cy - r / 2, cx + r, cy - r / 2, ink); break;
    case LEFT: c.triangle(cx - r, cy, cx + r / 2, cy - r, cx + r / 2, cy + r, ink); break;
    case RIGHT: c.triangle(cx + r, cy, cx - r / 2, cy - r, cx - r / 2, cy + r, ink); break;
  }
}

// A square raised button with an arrow (or two for a page step).
MPicture arrowButton(int32_t size, EArrow dir, bool pressed, bool twice) {
  MPicture p(size, size);
  MCanvas c(p);
  c.box(0, 0, size, size, pressed ? kFacePressed : kFace);
  c.frame(0, 0, size, size, kBlack);
  c.bevel(1, 1, size - 2, size - 2, pressed ? kShadow : kHighlight, pressed ? kHighlight : kShadow);
  const int32_t o = pressed ? 1 : 0;
  const int32_t r = size / 4;
  if (!twice) {
    drawArrow(c, size / 2 + o, size / 2 + o, r, dir, kBlack);
  } else {
    const bool vertical = dir == UP || dir == DOWN;
    const int32_t d = r / 2 + 1;
    drawArrow(c, size / 2 + o - (vertical ? 0 : d), size / 2 + o - (vertical ? d : 0), r - 1, dir, kBlack);
    drawArrow(c, size / 2 + o + (vertical ? 0 : d), size / 2 + o + (vertical ? d : 0), r - 1, dir, kBlack);
  }
  return p;
}

// A 24 x 24 image button with a one-character caption (the map window's top bar).
MPicture imageButton(std::string_view caption, bool pressed, ERamp ramp) {
  MPicture p(24, 24);
  MCanvas c(p);
  c.verticalRamp(0, 0, 24, 24, ramp, pressed ? 5 : 10, pressed ? 3 : 7);
  c.frame(0, 0, 24, 24, kBlack);
  c.bevel(1, 1, 22, 22, pressed ? shade(ramp, 2) : shade(ramp, 14), pressed ? shade(ramp, 12) : shade(ramp, 2));
  const int32_t o = pressed ? 1 : 0;
  c.textCentred(o, o, 24, 24, caption, kWhite, kBlack);
  return p;
}

// A gauge face: `ramp` from left to right, 400 x 24, so any bar width is covered.
MPicture gauge(ERamp ramp, int32_t from, int32_t to) {
  MPicture p(400, 24);
  MCanvas c(p);
  for (int32_t row = 0; row < 24; ++row) {
    // A rounded look: lighter in the middle rows.
    const int32_t lift = 3 - std::abs(row - 8) / 3;
    for (int32_t x = 0; x < 400; x += 1) {
      const int32_t s = from + (to - from) * x / 399 + lift;
      c.set(x, row, shade(ramp, s));
    }
  }
  return p;
}

// A name plate of the map window's top bar.
MPicture namePlate(std::string_view name, ERamp ramp) {
  MPicture p(72, 16);
  MCanvas c(p);
  c.box(0, 0, 72, 16, shade(ramp, 3));
  c.frame(0, 0, 72, 16, kBlack);
  c.textCentred(0, 0, 72, 16, name, kWhite, -1);
  return p;
}

MPicture digit(int32_t d) {
  MPicture p(8, 16);
  MCanvas c(p);
  const char text[2] = {static_cast<char>('0' + d), 0};
  c.text(1, 1, text, shade(RAMP_BROWN, 1));
  c.text(0, 0, text, kBrightGold);
  return p;
}

// The map window's top bar: 768 x 32 with recessed slots where the date, the crest,
// the place label and the three market rates are drawn.
MPicture topBar() {
  MPicture p(768, 32);
  MCanvas c(p);
  c.verticalRamp(0, 0, 768, 32, RAMP_BROWN, 8, 3);
  c.box(0, 0, 768, 1, kFrameLight);
  c.box(0, 31, 768, 1, kBlack);
  auto slot = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
    c.box(x, y, w, h, kBlack);
    c.bevel(x - 1, y - 1, w + 2, h + 2, kFrameDark, kFrameLight);
  };
  slot(8, 8, 32, 16);
  c.text(41, 8, "年", kWhite);
  slot(64, 8, 16, 16);
  c.text(81, 8, "月", kWhite);
  slot(103, 3, 25, 18);   // crest
  slot(136, 4, 240, 24);  // place label
  c.text(500, 8, "米", kWhite);
  slot(536, 8, 24, 16);
  c.text(578, 8, "馬", kWhite);
  slot(616, 8, 40, 16);
  c.text(666, 8, "砲", kWhite);
  slot(704, 8, 40, 16);
  // Decimal points between the whole parts and the tenths.
  c.box(545, 21, 2, 2, kBrightGold);
  c.box(633, 21, 2, 2, kBrightGold);
  c.box(721, 21, 2, 2, kBrightGold);
  return p;
}

MPicture topBarPiece(bool end) {
  MPicture p(32, 32);
  MCanvas c(p);
  c.verticalRamp(0, 0, 32, 32, RAMP_BROWN, 8, 3);
  c.box(0, 0, 32, 1, kFrameLight);
  c.box(0, 31, 32, 1, kBlack);
  if (end) {
    c.box(31, 0, 1, 32, kBlack);
    c.box(30, 1, 1, 30, kFrameDark);
  }
  return p;
}

// Speech balloon pieces, 8 x 8: corners 0 TL, 2 TR, 5 BL, 7 BR; edges 1 top, 3 left,
// 4 right, 6 bottom. The body is light grey with a black outline.
MPicture balloonPiece(int32_t which) {
  MPicture p(8, 8);
  MCanvas c(p);
  auto corner = [&](int32_t cx, int32_t cy) {
    // A quarter circle of radius 7 centred at (cx, cy).
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        const int32_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d <= 36) c.set(x, y, kLightGrey);
        else if (d <= 56) c.set(x, y, kBlack);
      }
    }
  };
  switch (which) {
    case 0: corner(7, 7); break;
    case 2: corner(0, 7); break;
    case 5: corner(7, 0); break;
    case 7: corner(0, 0); break;
    case 1: c.box(0, 1, 8, 7, kLightGrey); c.box(0, 0, 8, 1, kBlack); break;
    case 6: c.box(0, 0, 8, 7, kLightGrey); c.box(0, 7, 8, 1, kBlack); break;
    case 3: c.box(1, 0, 7, 8, kLightGrey); c.box(0, 0, 1, 8, kBlack); break;
    case 4: c.box(0, 0, 7, 8, kLightGrey); c.box(7, 0, 1, 8, kBlack); break;
    default: break;
  }
  return p;
}

// The balloon's tail, 8 x 8, pointing away from the body: kind 0 left, 1 right,
// 2 up, 3 down. It covers the body's edge line where it joins.
MPicture balloonTail(int32_t kind) {
  MPicture p(8, 8);
  MCanvas c(p);
  switch (kind) {
    case 0:
      c.triangle(0, 4, 7, 0, 7, 7, kBlack);
      c.triangle(2, 4, 7, 1, 7, 6, kLightGrey);
      break;
    case 1:
      c.triangle(7, 4, 0, 0, 0, 7, kBlack);
      c.triangle(5, 4, 0, 1, 0, 6, kLightGrey);
      break;
    case 2:
      c.triangle(4, 0, 0, 7, 7, 7, kBlack);
      c.triangle(4, 2, 1, 7, 6, 7, kLightGrey);
      break;
    default:
      c.triangle(4, 7, 0, 0, 7, 0, kBlack);
      c.triangle(4, 5, 1, 0, 6, 0, kLightGrey);
      break;
  }
  return p;
}

MPicture closeBox(bool pressed) {
  MPicture p(16, 16);
  MCanvas c(p);
  c.box(0, 0, 16, 16, pressed ? shade(RAMP_RED, 5) : shade(RAMP_RED, 8));
  c.frame(0, 0, 16, 16, kBlack);
  c.bevel(1, 1, 14, 14, pressed ? shade(RAMP_RED, 3) : shade(RAMP_RED, 13), pressed ? shade(RAMP_RED, 12) : shade(RAMP_RED, 3));
  const int32_t o = pressed ? 1 : 0;
  c.thickLine(4 + o, 4 + o, 11 + o, 11 + o, 2, kWhite);
  c.thickLine(11 + o, 4 + o, 4 + o, 11 + o, 2, kWhite);
  return p;
}

MPicture sizeGrip(bool pressed) {
  MPicture p(16, 16);
  MCanvas c(p);
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t at = 5 + 4 * k + (pressed ? 1 : 0);
    c.line(at, 15, 15, at, kShadow);
    c.line(at + 1, 15, 15, at + 1, kHighlight);
  }
  return p;
}

MPicture scrollThumb() {
  MPicture p(16, 16);
  MCanvas c(p);
  c.box(0, 0, 16, 16, kFace);
  c.frame(0, 0, 16, 16, kBlack);
  c.bevel(1, 1, 14, 14, kHighlight, kShadow);
  c.box(5, 5, 6, 6, kFrameMid);
  return p;
}

MPicture scrollTrack(bool vertical) {
  MPicture p(vertical ? 16 : 8, vertical ? 8 : 16);
  MCanvas c(p);
  c.box(0, 0, p.width, p.height, shade(RAMP_SLATE, 4));
  c.checker(0, 0, p.width, p.height, shade(RAMP_SLATE, 6));
  if (vertical) {
    c.box(0, 0, 1, 8, kBlack);
    c.box(15, 0, 1, 8, kBlack);
  } else {
    c.box(0, 0, 8, 1, kBlack);
    c.box(0, 15, 8, 1, kBlack);
  }
  return p;
}

// A round 16 x 16 badge with one character.
MPicture badge(std::string_view character, uint8_t fill, uint8_t ink = kWhite) {
  MPicture p(16, 16);
  MCanvas c(p);
  c.disc(7, 7, 7, kBlack);
  c.disc(7, 7, 6, fill);
  c.text(0, 0, character, ink, 16);
  return p;
}

// A 32 x 32 tile of the castle window's deployment parts.
MPicture deployPart(std::string_view caption, bool highlighted) {
  MPicture p(32, 32);
  MCanvas c(p);
  const ERamp ramp = highlighted ? RAMP_GOLD : RAMP_EARTH;
  c.verticalRamp(0, 0, 32, 32, ramp, highlighted ? 12 : 9, highlighted ? 8 : 5);
  c.frame(0, 0, 32, 32, kBlack);
  c.bevel(1, 1, 30, 30, shade(ramp, 14), shade(ramp, 2));
  c.textCentred(0, 0, 32, 32, caption, highlighted ? kDarkRed : kBlack, highlighted ? kWhite : -1);
  return p;
}

// A 64 x 16 mark drawn under a cell of the command diagram.
MPicture cellMark(EArrow dir, bool isArrow, uint8_t ink, std::string_view caption = {}) {
  MPicture p(64, 16);
  MCanvas c(p);
  if (isArrow) {
    c.box(16, 6, 32, 4, ink);
    drawArrow(c, dir == LEFT ? 12 : 52, 8, 7, dir, ink);
    c.outline(kBlack);
  } else {
    c.box(14, 0, 36, 16, ink);
    c.frame(14, 0, 36, 16, kBlack);
    c.textCentred(14, 0, 36, 16, caption, kWhite, kBlack);
  }
  return p;
}

// A troop section of the formation grid, 32 x 32.
MPicture sectionPicture(std::string_view troop, int32_t section, bool dragged, ERamp ramp) {
  MPicture p(32, 32);
  MCanvas c(p);
  c.verticalRamp(1, 1, 30, 30, ramp, dragged ? 12 : 9, dragged ? 9 : 6);
  c.frame(0, 0, 32, 32, dragged ? kBrightGold : kBlack);
  c.text(0, 1, troop, kWhite, 32);
  c.box(10, 18, 12, 12, kBlack);
  const char number[2] = {static_cast<char>('1' + section), 0};
  c.text(12, 16, number, kBrightGold);
  return p;
}

MPicture clashFrame(int32_t frame) {
  MPicture p(64, 48);
  MCanvas c(p);
  const int32_t r = 8 + 5 * frame;
  for (int32_t k = 0; k < 12; ++k) {
    const double a = k * 3.14159265 / 6 + frame * 0.3;
    const int32_t len = (k % 2 ? r : r + 6);
    c.thickLine(32, 24, 32 + static_cast<int32_t>(len * std::cos(a)),
                24 + static_cast<int32_t>(len * std::sin(a) * 0.7), 2, k % 2 ? kBrightRed : kBrightGold);
  }
  c.disc(32, 24, 4 + frame, kWhite);
  return p;
}

const std::map<int32_t, std::string_view>& labels() {
  static const std::map<int32_t, std::string_view> table = {
      {151, "閉じる"}, {152, "決定"}, {153, "なし"}, {154, "中止"}, {155, "足軽"},
      {156, "騎馬"}, {157, "鉄砲"}, {158, "騎鉄"}, {159, "大砲"}, {160, "表示"},
      {161, "切替"}, {162, "武将"}, {163, "姫"}, {164, "城"}, {165, "家宝"},
      {166, "目的"}, {167, "目標"}, {168, "列伝"}, {169, "軍勢"}, {170, "選択"},
      {171, "詳細"}, {172, "登用"}, {173, "解放"}, {174, "処断"}, {175, "鉄甲"},
      {176, "農政"}, {177, "商業"}, {178, "抜穴"}, {179, "登用"}, {180, "外交"},
      {181, "築城"}, {182, "斉射"}, {183, "焙烙"}, {184, "突撃"}, {185, "騎鉄"},
      {186, "攻撃"}, {187, "城"}, {188, "領地"}, {189, "部隊"}, {190, "情報"},
      {191, "確認"}, {192, "一覧"}, {193, "委任"}, {194, "地図"}, {195, "水攻"},
      {196, "乗船"}, {197, "上陸"}, {198, "占拠"}, {199, "補給"}, {200, "内応"},
      {201, "謀叛"}, {202, "流言"}, {203, "誘発"}, {204, "暗殺"}, {205, "撹乱"},
      {206, "開墾"}, {207, "治水"}, {208, "町造"}, {209, "関所"}, {210, "廃止"},
      {211, "築港"}, {212, "改修"}, {213, "築城"}, {214, "村落"}, {215, "鍛冶"},
      {216, "教会"}, {217, "同盟"}, {218, "婚姻"}, {219, "手切"}, {220, "脅迫"},
      {221, "貢物"}, {222, "援軍"}, {223, "推挙"}, {224, "献上"}, {225, "官位"},
      {226, "調停"}, {227, "討伐"}, {228, "朝敵"}, {229, "解除"}, {230, "取込"},
      {231, "説得"}, {263, "作業"}, {266, "大名"}, {269, "縁組"}, {270, "追放"},
      {272, "終了"}, {273, "はい"}, {274, "いいえ"}, {277, "移動"}, {281, "関廃"},
      {282, "工作"}, {284, "拒否"}, {285, "金銭"}, {286, "官位"}, {288, "賞罰"},
      {289, "受諾"}, {290, "拠点"}, {291, "全部"},
  };
  return table;
}

}  // namespace

std::vector<MPicture> buildWinFramePictures() {
  std::vector<MPicture> out(kWinFrameEntries);
  for (int32_t n = 0; n < kWinFrameEntries; ++n) out[static_cast<size_t>(n)] = placeholder(n);
  auto put = [&](int32_t n, MPicture p) { out[static_cast<size_t>(n)] = std::move(p); };

  // Gauges: filled parts of kind 0-2 (2 also the empty range) and the rest.
  put(0, gauge(RAMP_SEA, 6, 10));
  put(1, gauge(RAMP_GRASS, 6, 10));
  put(2, gauge(RAMP_GREY, 6, 9));
  put(3, gauge(RAMP_SLATE, 2, 3));
  // Framed button pieces, released and pressed.
  for (int32_t i = 0; i < 3; ++i) {
    put(10 + i, buttonPiece(i, false));
    put(13 + i, buttonPiece(i, true));
  }
  // Facing marks of the command diagram: up-right, up-left, down-left, down-right.
  put(19, cellMark(RIGHT, true, kBrightGold));
  put(20, cellMark(LEFT, true, kBrightGold));
  put(21, cellMark(LEFT, true, kBrightGold));
  put(22, cellMark(RIGHT, true, kBrightGold));
  {  // The imperial palace on a cell.
    MPicture p(64, 32);
    MCanvas c(p);
    c.box(20, 14, 24, 12, shade(RAMP_RED, 8));
    c.triangle(16, 14, 48, 14, 32, 4, shade(RAMP_SLATE, 4));
    c.box(22, 26, 20, 2, kBlack);
    c.outline(kBlack);
    put(24, std::move(p));
  }
  // Minus and plus (previous and next) image buttons.
  put(31, arrowButton(24, LEFT, false, false));
  put(32, arrowButton(24, LEFT, true, false));
  put(33, arrowButton(24, RIGHT, false, false));
  put(34, arrowButton(24, RIGHT, true, false));
  put(35, closeBox(false));
  put(36, closeBox(true));
  for (int32_t f = 0; f < 4; ++f) put(38 + f, clashFrame(f));
  // The map window's four image buttons: mini-map, unit information, own and other
  // territory tints.
  put(42, imageButton("地", false, RAMP_SEA));
  put(43, imageButton("地", true, RAMP_SEA));
  put(44, imageButton("部", false, RAMP_FOREST));
  put(45, imageButton("部", true, RAMP_FOREST));
  put(46, imageButton("自", false, RAMP_SKY));
  put(47, imageButton("自", true, RAMP_SKY));
  put(48, imageButton("他", false, RAMP_RED));
  put(49, imageButton("他", true, RAMP_RED));
  put(50, topBar());
  put(51, topBarPiece(false));
  put(52, topBarPiece(true));
  // Status badges of units on the command diagram.
  put(53, badge("済", shade(RAMP_GREY, 6)));
  put(54, badge("任", shade(RAMP_SEA, 8)));
  put(55, badge("済", shade(RAMP_SEA, 5)));
  put(56, badge("委", shade(RAMP_PURPLE, 8)));
  put(57, badge("済", shade(RAMP_PURPLE, 5)));
  put(58, badge("×", shade(RAMP_RED, 8)));

  // Name plates: terrain classes, the three big towns, features, regions.
  static constexpr std::string_view kTerrain[] = {"海", "湖", "山岳", "丘陵", "平地", "湿地", "砂浜",
                                                  "湾", "馬産地", "京都御所", "河口", "街道", "橋", "本城"};
  for (int32_t i = 0; i < 14; ++i) put(61 + i, namePlate(kTerrain[i], RAMP_EARTH));
  put(75, namePlate("京都", RAMP_EARTH));
  put(76, namePlate("堺", RAMP_EARTH));
  put(77, namePlate("博多", RAMP_EARTH));
  static constexpr std::string_view kFeature[] = {
      "畑", "水田LV1", "水田LV2", "水田LV3", "町LV1", "町LV2", "町LV3", "港", "鍛冶村", "金山LV1",
      "金山LV2", "金山LV3", "村落", "治水河川", "治水浅瀬", "河川", "浅瀬", "支城", "関所"};
  for (int32_t i = 0; i < 19; ++i) put(78 + i, namePlate(kFeature[i], RAMP_FOREST));
  static constexpr std::string_view kRegion[] = {"蝦夷", "陸奥", "出羽", "関東", "東海", "甲信",
                                                 "北陸", "近畿", "山陰", "山陽", "四国", "九州"};
  for (int32_t i = 0; i < 12; ++i) put(97 + i, namePlate(kRegion[i], RAMP_SEA));
  for (int32_t d = 0; d < 10; ++d) put(111 + d, digit(d));

  // The window border and the title plates.
  for (int32_t i = 0; i < 8; ++i) put(121 + i, framePiece(i));
  for (int32_t i = 0; i < 3; ++i) {
    put(129 + i, titlePiece(i, true));
    put(132 + i, titlePiece(i, false));
  }
  // Speech balloon corners and edges, then the tails.
  static constexpr int32_t kBalloonOrder[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int32_t i = 0; i < 8; ++i) put(139 + i, balloonPiece(kBalloonOrder[i]));
  for (int32_t k = 0; k < 4; ++k) put(147 + k, balloonTail(k));

  for (const auto& [n, text] : labels()) put(n, labelIcon(text));

  // List window option buttons (24 x 24 faces): rows, columns, order; mark buttons.
  static constexpr std::string_view kListOptions[] = {"前", "次", "狭", "広", "昇", "降"};
  for (int32_t i = 0; i < 6; ++i) put(237 + i, labelIcon(kListOptions[i], 16));
  put(243, labelIcon("全", 16));
  put(244, labelIcon("消", 16));
  // Target marks: attack, supply, plot, diplomacy.
  put(245, cellMark(RIGHT, false, shade(RAMP_RED, 9), "攻"));
  put(246, cellMark(RIGHT, false, shade(RAMP_GRASS, 8), "補"));
  put(247, cellMark(RIGHT, false, shade(RAMP_PURPLE, 9), "謀"));
  put(248, cellMark(RIGHT, false, shade(RAMP_SEA, 9), "使"));
  {  // Plates in front of the court rank and the post of a person.
    for (int32_t i = 0; i < 2; ++i) {
      MPicture p(24, 16);
      MCanvas c(p);
      c.box(0, 0, 22, 16, shade(RAMP_SLATE, 4));
      c.frame(0, 0, 22, 16, kBlack);
      c.text(3, 0, i == 0 ? "官" : "役", kWhite);
      put(264 + i, std::move(p));
    }
  }
  // Skill badge strips: held (gold) and not held (grey).
  for (int32_t i = 0; i < 3; ++i) {
    MPicture held = buttonPiece(i, false);
    MCanvas(held).recolour(0, 0, 8, 24, kFace, shade(RAMP_GOLD, 11));
    put(292 + i, std::move(held));
    MPicture not_held = buttonPiece(i, true);
    MCanvas(not_held).recolour(0, 0, 8, 24, kFacePressed, shade(RAMP_GREY, 8));
    put(295 + i, std::move(not_held));
  }
  // Scroll bar parts: line and page steps, normal and pressed, both directions.
  struct MScrollPart {
    int32_t n;
    EArrow dir;
    bool twice;
  };
  static constexpr MScrollPart kScroll[] = {{316, DOWN, false}, {317, LEFT, false}, {318, RIGHT, false},
                                            {319, UP, false},   {320, DOWN, true},   {321, LEFT, true},
                                            {322, RIGHT, true}, {323, UP, true}};
  for (const MScrollPart& s : kScroll) {
    put(s.n, arrowButton(16, s.dir, false, s.twice));
    put(s.n + 8, arrowButton(16, s.dir, true, s.twice));
  }
  put(332, scrollThumb());
  put(333, scrollTrack(true));
  put(334, scrollTrack(false));
  put(335, sizeGrip(false));
  put(336, sizeGrip(true));
  // Siege piece markers: negotiator, ninja, guns, tunnel.
  put(340, badge("交", shade(RAMP_SEA, 8)));
  put(341, badge("忍", shade(RAMP_PURPLE, 7)));
  put(342, badge("砲", shade(RAMP_BROWN, 7)));
  put(343, badge("穴", shade(RAMP_EARTH, 6)));
  // The castle window's deployment parts, normal and highlighted.
  static constexpr std::string_view kParts[] = {"農", "商", "建", "使", "他", "軍",
                                                "忍", "輸", "移", "買", "売", "雇"};
  for (int32_t i = 0; i < 12; ++i) {
    put(345 + i, deployPart(kParts[i], false));
    put(357 + i, deployPart(kParts[i], true));
  }
  {  // Merchant and ronin markers.
    MPicture merchant(40, 16);
    MCanvas(merchant).box(0, 0, 40, 16, shade(RAMP_GOLD, 7));
    MCanvas(merchant).frame(0, 0, 40, 16, kBlack);
    MCanvas(merchant).textCentred(0, 0, 40, 16, "商人", kBlack);
    put(369, std::move(merchant));
    MPicture ronin(40, 16);
    MCanvas(ronin).box(0, 0, 40, 16, shade(RAMP_SLATE, 7));
    MCanvas(ronin).frame(0, 0, 40, 16, kBlack);
    MCanvas(ronin).textCentred(0, 0, 40, 16, "浪人", kWhite);
    put(371, std::move(ronin));
  }
  {  // The 3 x 3 formation grid.
    MPicture grid(96, 96);
    MCanvas c(grid);
    c.box(0, 0, 96, 96, shade(RAMP_GRASS, 6));
    for (int32_t k = 0; k <= 3; ++k) {
      c.box(k * 32 - (k == 3 ? 1 : 0), 0, 1, 96, kBlack);
      c.box(0, k * 32 - (k == 3 ? 1 : 0), 96, 1, kBlack);
    }
    c.text(40, 0, "前", shade(RAMP_GRASS, 13));
    put(370, std::move(grid));
  }
  // Troop sections: foot 372, cavalry 382, mounted guns 392, guns 402; each section
  // 0-4 normal and dragged.
  struct MTroop {
    int32_t base;
    std::string_view name;
    ERamp ramp;
  };
  static constexpr MTroop kTroops[] = {{372, "足軽", RAMP_BROWN}, {382, "騎馬", RAMP_RED},
                                       {392, "騎鉄", RAMP_PURPLE}, {402, "鉄砲", RAMP_SLATE}};
  for (const MTroop& t : kTroops) {
    for (int32_t s = 0; s < 5; ++s) {
      put(t.base + 2 * s, sectionPicture(t.name, s, false, t.ramp));
      put(t.base + 2 * s + 1, sectionPicture(t.name, s, true, t.ramp));
    }
  }
  return out;
}

}  // namespace zmtools
