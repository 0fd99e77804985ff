/*
 * Keeps a menu bar with nested popups, turns mouse and key input into chosen item ids, and draws
 * the whole as one scaled overlay texture. The open state is a path of indices plus a highlight in
 * the deepest popup; the box functions derive their geometry from that path on demand, so hit
 * testing and drawing agree. Input handlers return whether the menu consumed the event and report
 * a command through `chosen`, 0 meaning none. Changes of state set a dirty flag, and the next draw
 * repaints the pixel buffer and uploads it only when that flag is set or the size changed.
 */
#include "host/sdl/sdl_menu.h"

#include <SDL.h>

#include <algorithm>

#include "host/common/glyph_renderer.h"

namespace host {
namespace {

// Colours are ARGB with full alpha, so what is painted covers the picture, while pixels left at 0
// stay transparent.
constexpr uint32_t kFace = 0xFFD4D0C8u;
constexpr uint32_t kInk = 0xFF000000u;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kLight = 0xFFFFFFFFu;
constexpr uint32_t kSelection = 0xFF0A246Au;
// An item row holds one blank line, 16 glyph rows and the underline row: 1 + 16 + 1 = 18.
constexpr int kItemH = 18;
constexpr int kSeparatorH = 8;
constexpr int kEntryPad = 8;
constexpr int kCheckRoom = 18;
constexpr int kArrowRoom = 20;

// Shift-JIS lead bytes. The gap from 0xA0 to 0xDF holds the single-byte half-width katakana, which
// must not swallow the byte after them.
bool isLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The letter after "&" as an upper-case ASCII letter or digit (a full-width one
// counts as its narrow form); 0 when there is none.
int mnemonicOf(const std::string& sjis) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    // Skipping the trail byte keeps the scan on character boundaries; a trail byte may itself look
    // like a lead byte.
    if (isLeadByte(b)) {
      ++i;
      continue;
    }
    if (b != '&' || i + 1 >= sjis.size()) continue;
    const auto c = static_cast<uint8_t>(sjis[i + 1]);
    // Shift-JIS puts the full-width letters and digits under lead byte 0x82. For example 0x82 0x65
    // gives 'A' + 5, which is 'F', the same as a narrow "&f".
    if (c == 0x82 && i + 2 < sjis.size()) {
      const auto t = static_cast<uint8_t>(sjis[i + 2]);
      if (t >= 0x60 && t <= 0x79) return 'A' + (t - 0x60);
      if (t >= 0x81 && t <= 0x9A) return 'A' + (t - 0x81);
      if (t >= 0x4F && t <= 0x58) return '0' + (t - 0x4F);
    }
    if (c < 0x80) return std::toupper(c);
  }
  return 0;
}

// An enabled popup item counts as selectable too; activating it opens its submenu instead of
// choosing a command.
bool selectable(const MenuItem& item) { return item.kind != MenuItem::Kind::Separator && item.enabled; }

}  // namespace

// Eight pixels per byte suits both widths, since a two-byte character is drawn 16 pixels wide.
// "&File" measures 32: the marker takes no room.
int menuTextWidth(const std::string& sjis) {
  int w = 0;
  for (char c : sjis) {
    if (c != '&') w += 8;
  }
  return w;
}

SdlMenuBar::~SdlMenuBar() { dropTexture(); }

// A texture belongs to the renderer that made it, and SDL frees it along with that renderer, so
// this has to run before the renderer is destroyed. Marking the menu dirty makes the next texture
// get a full upload.
void SdlMenuBar::dropTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  dirty_ = true;
}

void SdlMenuBar::setBar(const MenuBar* bar) {
  has_ = bar != nullptr;
  // The bar is copied, so the caller's object need not outlive the call, but pointers obtained
  // from itemsAt() before this are no longer valid.
  bar_ = bar != nullptr ? *bar : MenuBar{};
  // A popup that changed under the player closes rather than pointing at other items.
  if (!path_.empty() && (!has_ || path_[0] >= static_cast<int>(bar_.entries.size()))) close();
  // Each remaining level must still lead to a popup; a single broken step closes the whole menu.
  if (!path_.empty()) {
    for (size_t level = 0; level < path_.size(); ++level) {
      if (itemsAt(level) == nullptr) {
        close();
        break;
      }
    }
  }
  dirty_ = true;
}

// path_[0] is a bar entry and each later element an item in the popup before it. With path_ {1,
// 3}, level 0 gives the items of entry 1 and level 1 those of that entry's item 3. Null means the
// level is not open, an index is out of range or the item is no popup.
const std::vector<MenuItem>* SdlMenuBar::itemsAt(size_t level) const {
  if (level >= path_.size() || path_[0] < 0 || path_[0] >= static_cast<int>(bar_.entries.size())) return nullptr;
  const MenuItem* item = &bar_.entries[static_cast<size_t>(path_[0])];
  for (size_t i = 1; i <= level; ++i) {
    if (path_[i] < 0 || path_[i] >= static_cast<int>(item->items.size())) return nullptr;
    item = &item->items[static_cast<size_t>(path_[i])];
  }
  return item->kind == MenuItem::Kind::Popup ? &item->items : nullptr;
}

// Entries sit side by side from x = 2, so any text change shifts those to its right. If the first
// is "&File", it is 32 + 16 = 48 wide and the second starts at 50.
SdlMenuBar::Box SdlMenuBar::entryBox(int index) const {
  int x = 2;
  for (int i = 0; i < index; ++i) x += menuTextWidth(bar_.entries[static_cast<size_t>(i)].textSjis) + 2 * kEntryPad;
  return Box{x, 0, menuTextWidth(bar_.entries[static_cast<size_t>(index)].textSjis) + 2 * kEntryPad, kHeight};
}

SdlMenuBar::Box SdlMenuBar::popupBox(size_t level) const {
  const std::vector<MenuItem>* items = itemsAt(level);
  Box box;
  if (items == nullptr) return box;
  int textW = 0;
  // Two pixels of frame above and two below. Three items and a separator give 4 + 3 * 18 + 8 = 66.
  int h = 4;
  for (const MenuItem& item : *items) {
    textW = std::max(textW, menuTextWidth(item.textSjis));
    h += item.kind == MenuItem::Kind::Separator ? kSeparatorH : kItemH;
  }
  box.w = textW + kCheckRoom + kArrowRoom + 4;
  box.h = h;
  if (level == 0) {
    const Box entry = entryBox(path_[0]);
    box.x = entry.x;
    box.y = kHeight;
  } else {
    // The position builds on the parent popup recursively down to level 0. A submenu overlaps its
    // parent's right edge by 2 pixels, and starts 2 higher than the item that opened it so that
    // its first row lines up with that item.
    const Box parent = popupBox(level - 1);
    const Box item = itemBox(level - 1, path_[level]);
    box.x = parent.x + parent.w - 2;
    box.y = item.y - 2;
  }
  return box;
}

// The level must be open and the index valid: the item list is used without a null check. Heights
// are summed from the top because separators are shorter than items.
SdlMenuBar::Box SdlMenuBar::itemBox(size_t level, int index) const {
  const std::vector<MenuItem>* items = itemsAt(level);
  const Box popup = popupBox(level);
  int y = popup.y + 2;
  for (int i = 0; i < index; ++i) {
    y += (*items)[static_cast<size_t>(i)].kind == MenuItem::Kind::Separator ? kSeparatorH : kItemH;
  }
  const bool separator = (*items)[static_cast<size_t>(index)].kind == MenuItem::Kind::Separator;
  return Box{popup.x + 2, y, popup.w - 4, separator ? kSeparatorH : kItemH};
}

bool SdlMenuBar::hit(int x, int y, size_t& level, int& index) const {
  // Deepest popup first, because a submenu lies over the edge of its parent. An index of -1 with a
  // true result means the frame was hit, not an item; on false the outputs are left untouched.
  for (size_t l = path_.size(); l-- > 0;) {
    const std::vector<MenuItem>* items = itemsAt(l);
    if (items == nullptr || !popupBox(l).contains(x, y)) continue;
    level = l;
    index = -1;
    for (int i = 0; i < static_cast<int>(items->size()); ++i) {
      if (itemBox(l, i).contains(x, y)) index = i;
    }
    return true;
  }
  return false;
}

void SdlMenuBar::open(int entry) {
  // The path must be set before moveHighlight(), which works on the deepest open popup. Starting
  // from -1, it lands on the first selectable item.
  path_ = {entry};
  highlight_ = -1;
  moveHighlight(1);
  dirty_ = true;
}

void SdlMenuBar::close() {
  path_.clear();
  highlight_ = -1;
  dirty_ = true;
}

void SdlMenuBar::moveHighlight(int step) {
  // With nothing open, size() - 1 wraps to the largest size_t, which itemsAt() rejects as out of
  // range.
  const std::vector<MenuItem>* items = itemsAt(path_.size() - 1);
  if (items == nullptr || items->empty()) return;
  const int n = static_cast<int>(items->size());
  int i = highlight_;
  for (int tries = 0; tries < n; ++tries) {
    // Wraps at both ends, and treats "no highlight" as just outside the list. With n = 4, going up
    // from -1 gives (4 - 1 + 4) % 4 = 3, and going down gives 0. After n tries without a
    // selectable item the highlight stays as it was.
    i = ((i < 0 && step < 0 ? n : i) + step + n) % n;
    if (selectable((*items)[static_cast<size_t>(i)])) {
      highlight_ = i;
      dirty_ = true;
      return;
    }
  }
}

// Returns true only when a command was chosen; opening a submenu returns false, as does a
// separator, a disabled item or a bad index, which leave the menu as it is.
bool SdlMenuBar::activate(size_t level, int index, int& chosen) {
  const std::vector<MenuItem>* items = itemsAt(level);
  if (items == nullptr || index < 0 || index >= static_cast<int>(items->size())) return false;
  const MenuItem& item = (*items)[static_cast<size_t>(index)];
  if (!selectable(item)) return false;
  if (item.kind == MenuItem::Kind::Popup) {
    // Cuts off any deeper popups before adding the new one, so only one submenu per level is open.
    path_.resize(level + 1);
    path_.push_back(index);
    highlight_ = -1;
    moveHighlight(1);
    dirty_ = true;
    return false;
  }
  chosen = item.id;
  close();
  return true;
}

// The first match wins, disabled items included. The key must be upper case and not 0, since 0
// would match the items without a mnemonic.
int SdlMenuBar::findMnemonic(const std::vector<MenuItem>& items, int key) const {
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (mnemonicOf(items[static_cast<size_t>(i)].textSjis) == key) return i;
  }
  return -1;
}

bool SdlMenuBar::onMouseDown(int x, int y, int& chosen) {
  chosen = 0;
  if (!has_) return false;
  if (y >= 0 && y < kHeight) {
    for (int i = 0; i < static_cast<int>(bar_.entries.size()); ++i) {
      if (!entryBox(i).contains(x, y)) continue;
      const MenuItem& entry = bar_.entries[static_cast<size_t>(i)];
      if (!entry.enabled) {
        close();
      } else if (entry.kind == MenuItem::Kind::Popup) {
        // A second click on the open entry closes it again.
        if (!path_.empty() && path_[0] == i) {
          close();
        } else {
          open(i);
        }
      } else {
        close();
        chosen = entry.id;
      }
      return true;
    }
    // The strip beside the entries belongs to the bar as well, so the click is consumed and does
    // not reach the game.
    close();
    return true;
  }
  if (!isOpen()) return false;
  size_t level = 0;
  int index = -1;
  if (hit(x, y, level, index)) {
    // The result is not needed: `chosen` carries the id, and a click on a frame, separator or
    // disabled item keeps the menu open.
    activate(level, index, chosen);
  } else {
    // A click beside the open menu only closes it.
    close();
  }
  return true;
}

bool SdlMenuBar::onMouseUp(int, int y) { return has_ && (isOpen() || (y >= 0 && y < kHeight)); }

bool SdlMenuBar::onMouseMove(int x, int y) {
  if (!has_) return false;
  int hot = -1;
  if (y >= 0 && y < kHeight) {
    for (int i = 0; i < static_cast<int>(bar_.entries.size()); ++i) {
      if (entryBox(i).contains(x, y)) hot = i;
    }
  }
  if (hot != hotEntry_) {
    hotEntry_ = hot;
    dirty_ = true;
  }
  if (!isOpen()) return y >= 0 && y < kHeight;
  // Once a menu is open, sliding along the bar switches to another enabled popup entry without a
  // click.
  if (hot >= 0 && hot != path_[0] && bar_.entries[static_cast<size_t>(hot)].enabled &&
      bar_.entries[static_cast<size_t>(hot)].kind == MenuItem::Kind::Popup) {
    open(hot);
    return true;
  }
  size_t level = 0;
  int index = -1;
  if (hit(x, y, level, index) && index >= 0) {
    const MenuItem& item = (*itemsAt(level))[static_cast<size_t>(index)];
    // Moving to a different item of a parent popup closes the submenus beyond it. Over the very
    // item that opened the submenu nothing changes, so the path stays longer than level + 1 and
    // the highlight below is left alone.
    if (level + 1 < path_.size() && path_[level + 1] != index) path_.resize(level + 1);
    if (path_.size() == level + 1) {
      if (highlight_ != index) dirty_ = true;
      highlight_ = selectable(item) ? index : -1;
      int ignored = 0;
      if (item.kind == MenuItem::Kind::Popup && item.enabled) {
        activate(level, index, ignored);
        // Activating highlighted the submenu's first selectable item, as suits the keyboard; under
        // the mouse nothing is highlighted until the pointer gets there.
        highlight_ = -1;
      }
    }
  }
  return true;
}

bool SdlMenuBar::onKey(int key, bool alt, int& chosen) {
  chosen = 0;
  if (!has_) return false;
  // SDL gives arrows and function keys codes far above 127; they become 0 here, meaning "no
  // mnemonic", and stay out of toupper().
  const int upper = key < 128 ? std::toupper(key) : 0;
  if (!isOpen()) {
    if (!alt || upper == 0) return false;
    const int i = findMnemonic(bar_.entries, upper);
    // A disabled entry's mnemonic is consumed without effect; an unmatched key is left to the
    // caller.
    if (i < 0 || !bar_.entries[static_cast<size_t>(i)].enabled) return i >= 0;
    if (bar_.entries[static_cast<size_t>(i)].kind == MenuItem::Kind::Popup) {
      open(i);
    } else {
      chosen = bar_.entries[static_cast<size_t>(i)].id;
    }
    return true;
  }
  const size_t level = path_.size() - 1;
  const int entries = static_cast<int>(bar_.entries.size());
  // Skips disabled entries and plain commands, wrapping round: with 3 entries, left from 0 tries 2
  // next. The last try is the current entry itself, so a lone popup is simply reopened.
  auto openNeighbour = [&](int step) {
    int i = path_[0];
    for (int tries = 0; tries < entries; ++tries) {
      i = (i + step + entries) % entries;
      const MenuItem& e = bar_.entries[static_cast<size_t>(i)];
      if (e.enabled && e.kind == MenuItem::Kind::Popup) {
        open(i);
        return;
      }
    }
  };
  switch (key) {
    case SDLK_ESCAPE:
      if (level == 0) {
        close();
      } else {
        // The last path element is the parent's item that opened this submenu; it must be read
        // before the pop so the highlight returns to it.
        highlight_ = path_.back();
        path_.pop_back();
        dirty_ = true;
      }
      return true;
    case SDLK_UP: moveHighlight(-1); return true;
    case SDLK_DOWN: moveHighlight(1); return true;
    case SDLK_LEFT:
      if (level > 0) {
        highlight_ = path_.back();
        path_.pop_back();
        dirty_ = true;
      } else {
        openNeighbour(-1);
      }
      return true;
    case SDLK_RIGHT: {
      const MenuItem* item =
          highlight_ >= 0 ? &(*itemsAt(level))[static_cast<size_t>(highlight_)] : nullptr;
      if (item != nullptr && item->kind == MenuItem::Kind::Popup) {
        activate(level, highlight_, chosen);
      } else {
        openNeighbour(1);
      }
      return true;
    }
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      activate(level, highlight_, chosen);
      return true;
    default: {
      // While a menu is open every key is consumed, even one that matches nothing.
      if (upper == 0) return true;
      const int i = findMnemonic(*itemsAt(level), upper);
      if (i >= 0) {
        highlight_ = i;
        activate(level, i, chosen);
      }
      return true;
    }
  }
}

// Clips to the picture, so popups may reach past its edges. `width` is also the row length of
// pixels_, and must be the one render() sized it with.
void SdlMenuBar::fill(const Box& box, uint32_t colour, int width, int height) {
  for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, height); ++y) {
    for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, width); ++x) {
      pixels_[static_cast<size_t>(y) * width + x] = colour;
    }
  }
}

void SdlMenuBar::drawText(GlyphRenderer& glyphs, const std::string& sjis, int x, int y, uint32_t colour,
                          int width, int height) {
  bool underline = false;
  for (size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    // The marker is not drawn but underlines the next character. A second "&" directly after it is
    // drawn as a character.
    if (b == '&' && !underline) {
      underline = true;
      ++i;
      continue;
    }
    // A lead byte at the very end of the text is treated as a single byte, so the renderer is
    // never told to read past the string.
    const int length = isLeadByte(b) && i + 1 < sjis.size() ? 2 : 1;
    GlyphCell cell;
    glyphs.render(Face::Gothic, reinterpret_cast<const uint8_t*>(sjis.data() + i), length, cell);
    const int cellW = 8 * length;
    for (int row = 0; row < 16; ++row) {
      for (int col = 0; col < cellW; ++col) {
        // Glyph rows are bit-packed with the leftmost pixel in the highest bit: column 10 is bit
        // 0x20 of the row's second byte.
        if ((cell.rows[row][col / 8] & (0x80 >> (col % 8))) == 0) continue;
        const int px = x + col;
        const int py = y + row;
        if (px >= 0 && px < width && py >= 0 && py < height) pixels_[static_cast<size_t>(py) * width + px] = colour;
      }
    }
    if (underline) {
      fill(Box{x, y + 16, cellW, 1}, colour, width, height);
      underline = false;
    }
    x += cellW;
    i += static_cast<size_t>(length);
  }
}

void SdlMenuBar::render(GlyphRenderer& glyphs, int width, int height) {
  // Clearing to 0 makes everything transparent, so closed popups vanish and the game's picture
  // shows through wherever nothing is painted.
  pixels_.assign(static_cast<size_t>(width) * height, 0);
  if (!has_) return;
  fill(Box{0, 0, width, kHeight}, kFace, width, height);
  fill(Box{0, kHeight - 1, width, 1}, kGrey, width, height);
  for (int i = 0; i < static_cast<int>(bar_.entries.size()); ++i) {
    const MenuItem& entry = bar_.entries[static_cast<size_t>(i)];
    const Box box = entryBox(i);
    const bool selected = !path_.empty() && path_[0] == i;
    if (selected) fill(Box{box.x, box.y + 1, box.w, box.h - 2}, kSelection, width, height);
    const uint32_t ink = !entry.enabled ? kGrey : selected ? kLight : kInk;
    drawText(glyphs, entry.textSjis, box.x + kEntryPad, 1, ink, width, height);
  }
  // Parents are painted first, so that each submenu covers the edge it overlaps.
  for (size_t level = 0; level < path_.size(); ++level) {
    const std::vector<MenuItem>* items = itemsAt(level);
    if (items == nullptr) break;
    const Box popup = popupBox(level);
    fill(popup, kInk, width, height);
    fill(Box{popup.x + 1, popup.y + 1, popup.w - 2, popup.h - 2}, kFace, width, height);
    for (int i = 0; i < static_cast<int>(items->size()); ++i) {
      const MenuItem& item = (*items)[static_cast<size_t>(i)];
      const Box box = itemBox(level, i);
      if (item.kind == MenuItem::Kind::Separator) {
        fill(Box{box.x + 2, box.y + box.h / 2 - 1, box.w - 4, 1}, kGrey, width, height);
        fill(Box{box.x + 2, box.y + box.h / 2, box.w - 4, 1}, kLight, width, height);
        continue;
      }
      // In the deepest popup the highlight marks the selected item; in the ones before it, the
      // item whose submenu is open.
      const bool selected = (level + 1 == path_.size() && i == highlight_) ||
                            (level + 1 < path_.size() && path_[level + 1] == i);
      if (selected) fill(box, kSelection, width, height);
      const uint32_t ink = !item.enabled ? kGrey : selected ? kLight : kInk;
      if (item.checked) {
        // A check mark: two strokes.
        for (int k = 0; k < 3; ++k) fill(Box{box.x + 4 + k, box.y + 8 + k, 1, 2}, ink, width, height);
        for (int k = 0; k < 5; ++k) fill(Box{box.x + 7 + k, box.y + 9 - k, 1, 2}, ink, width, height);
      }
      drawText(glyphs, item.textSjis, box.x + kCheckRoom, box.y + 1, ink, width, height);
      if (item.kind == MenuItem::Kind::Popup) {
        // Four columns of heights 8, 6, 4 and 2, each starting one pixel lower, form an arrow
        // pointing right.
        for (int k = 0; k < 4; ++k) {
          fill(Box{box.x + box.w - 12 + k, box.y + 5 + k, 1, 8 - 2 * k}, ink, width, height);
        }
      }
    }
  }
}

// Width and height are in unscaled menu pixels, the same units the mouse handlers compare with
// their boxes. At scale 2 a 640 by 480 overlay covers 1280 by 960. The same renderer must be
// passed while the texture lives, as only a change of size recreates it.
void SdlMenuBar::draw(SDL_Renderer* renderer, GlyphRenderer& glyphs, int width, int height, int scale) {
  if (renderer == nullptr || width <= 0 || height <= 0) return;
  if (texture_ == nullptr || texW_ != width || texH_ != height) {
    dropTexture();
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // The texture stays null and the menu dirty, so the next draw tries again.
    if (texture_ == nullptr) return;
    // Blending is what makes the zero pixels transparent; nearest scaling keeps the enlarged
    // pixels sharp.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    texW_ = width;
    texH_ = height;
    dirty_ = true;
  }
  if (dirty_) {
    render(glyphs, width, height);
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width * 4);
    dirty_ = false;
  }
  const SDL_Rect place = {0, 0, width * scale, height * scale};
  SDL_RenderCopy(renderer, texture_, nullptr, &place);
}

}  // namespace host
