/*
 * Turns SDL's editing events into a code page 932 string and draws that string, with the caret,
 * through an SDL renderer. Events replace or clear the composition; its byte count then gives the
 * width of the white box, the length of the underline and how far the caret moves right. Drawing
 * uses unscaled game pixels, while the rectangle handed to SDL for the candidate list is converted
 * to window pixels. That rectangle is not kept up to date by itself: placeSystemWindow must run
 * again whenever the picture moves or changes scale.
 */
#include "host/sdl/sdl_text_input.h"

#include <algorithm>

#include "host/common/glyph_renderer.h"
#include "host/host.h"
#include "host/text.h"

namespace host {
namespace {

constexpr int kCellHeight = 16;
constexpr int kByteWidth = 8;

// Bytes 0xA1 to 0xDF between the two ranges are single-byte katakana, so they must not take the
// next byte with them.
bool leadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

SdlTextInput::SdlTextInput() {
  // Long compositions arrive whole instead of cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
}

void SdlTextInput::setOpen(bool open) {
  open_ = open;
  if (!open_) composition_.clear();
}

void SdlTextInput::modes(int& conversion, int& sentence) const {
  conversion = conversion_;
  sentence = sentence_;
}

void SdlTextInput::setModes(int conversion, int sentence) {
  conversion_ = conversion;
  sentence_ = sentence;
}

void SdlTextInput::setCompositionPosition(int x, int y, const PictureFit& picture) {
  compositionX_ = x;
  compositionY_ = y;
  placeSystemWindow(picture);
}

void SdlTextInput::placeSystemWindow(const PictureFit& picture) const {
  // A negative position leaves SDL's last rectangle as it was.
  if (compositionX_ < 0 || compositionY_ < 0) return;
  // The system's candidate list opens beside this rectangle, in window pixels.
  const int scale = std::max(picture.scale, 1);
  // With the picture at x = 10 and scale 2, composition x = 100 gives window x = 210 and an area
  // of 16 x 32.
  SDL_Rect area{picture.x + compositionX_ * scale, picture.y + compositionY_ * scale, kByteWidth * scale,
                kCellHeight * scale};
  SDL_SetTextInputRect(&area);
}

void SdlTextInput::setCaret(bool visible, int x, int y, int w, int h) {
  caretVisible_ = visible;
  caretX_ = x;
  caretY_ = y;
  caretW_ = w;
  caretH_ = h;
}

bool SdlTextInput::onEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_TEXTEDITING:
      composition_ = open_ ? utf8ToSjis(e.edit.text) : std::string();
      return true;
    case SDL_TEXTEDITING_EXT:
      composition_ = open_ && e.editExt.text != nullptr ? utf8ToSjis(e.editExt.text) : std::string();
      // SDL hands over ownership of the extended text, so it is freed even when the editor is
      // closed and the text was ignored.
      SDL_free(e.editExt.text);
      return true;
    case SDL_TEXTINPUT:
      // Without a composition, committed text changes nothing drawn here.
      if (composition_.empty()) return false;
      composition_.clear();
      return true;
    default:
      return false;
  }
}

// A two-byte character is 16 pixels wide and a single-byte one 8, so bytes times 8 gives the width
// without splitting characters.
int SdlTextInput::compositionWidth() const { return static_cast<int>(composition_.size()) * kByteWidth; }

void SdlTextInput::draw(SDL_Renderer* renderer, const uint32_t* argb, int clientW, int clientH,
                        GlyphRenderer& glyphs) const {
  if (renderer == nullptr) return;
  drawComposition(renderer, glyphs);
  drawCaret(renderer, argb, clientW, clientH);
}

void SdlTextInput::drawComposition(SDL_Renderer* renderer, GlyphRenderer& glyphs) const {
  if (!open_ || composition_.empty() || compositionX_ < 0 || compositionY_ < 0) return;
  // A white box with the text in black and a dotted underline, as the system's
  // composition window shows it.
  const SDL_Rect box{compositionX_, compositionY_, compositionWidth(), kCellHeight};
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderFillRect(renderer, &box);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  int x = compositionX_;
  const auto* bytes = reinterpret_cast<const uint8_t*>(composition_.data());
  const size_t n = composition_.size();
  for (size_t i = 0; i < n;) {
    // A lead byte at the very end counts as a single byte, which keeps the read inside the string.
    const int length = leadByte(bytes[i]) && i + 1 < n ? 2 : 1;
    GlyphCell cell;
    glyphs.render(Face::Gothic, bytes + i, length, cell);
    const int width = length * kByteWidth;
    for (int row = 0; row < kCellHeight; ++row) {
      for (int col = 0; col < width; ++col) {
        // The leftmost pixel is the highest bit: column 9 is bit 0x40 of the row's second byte.
        if (cell.rows[row][col / 8] & (0x80 >> (col % 8))) {
          SDL_RenderDrawPoint(renderer, x + col, compositionY_ + row);
        }
      }
    }
    x += width;
    i += static_cast<size_t>(length);
  }
  for (int col = 0; col < compositionWidth(); col += 2) {
    SDL_RenderDrawPoint(renderer, compositionX_ + col, compositionY_ + kCellHeight - 1);
  }
}

void SdlTextInput::drawCaret(SDL_Renderer* renderer, const uint32_t* argb, int clientW,
                             int clientH) const {
  if (!caretVisible_ || argb == nullptr || caretW_ <= 0 || caretH_ <= 0) return;
  // The caret inverts what lies under it; while composing it follows the
  // composition.
  const int shift = open_ && !composition_.empty() ? compositionWidth() : 0;
  // Clipping to the client area keeps the reads of argb inside the picture; a caret wholly outside
  // gives an empty loop.
  const int left = std::max(caretX_ + shift, 0);
  const int top = std::max(caretY_, 0);
  const int right = std::min(caretX_ + shift + caretW_, clientW);
  const int bottom = std::min(caretY_ + caretH_, clientH);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const uint32_t c = argb[static_cast<size_t>(y) * clientW + x];
      // Each channel is inverted by itself: 0x204060 becomes 223, 191, 159.
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(255 - ((c >> 16) & 0xFF)),
                             static_cast<Uint8>(255 - ((c >> 8) & 0xFF)),
                             static_cast<Uint8>(255 - (c & 0xFF)), 255);
      SDL_RenderDrawPoint(renderer, x, y);
    }
  }
}

}  // namespace host
