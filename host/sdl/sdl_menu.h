// The main window's menu bar as the SDL host draws it: a bar above the game's
// picture with drop-down popups (and their nested popups) drawn over it, chosen by
// the mouse or from the keyboard (Alt with an entry's letter, then the arrows,
// Enter, Escape or an item's letter).
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class GlyphRenderer;

class SdlMenuBar {
 public:
  static constexpr int kHeight = 20;

  SdlMenuBar() = default;
  ~SdlMenuBar();
  SdlMenuBar(const SdlMenuBar&) = delete;
  SdlMenuBar& operator=(const SdlMenuBar&) = delete;

  void setBar(const MenuBar* bar);
  bool isOpen() const { return !path_.empty(); }

  // Positions in the bar's pixels, its top-left corner at (0, 0).
  // True when the menu took the event; `chosen` is then an item's id or 0.
  bool onMouseDown(int x, int y, int& chosen);
  bool onMouseUp(int x, int y);
  bool onMouseMove(int x, int y);
  // An SDL key code with the Alt state.
  bool onKey(int key, bool alt, int& chosen);

  // Draws the bar and the open popups over a window of the given width and height
  // in the bar's pixels, each of them `scale` window pixels square.
  void draw(SDL_Renderer* renderer, GlyphRenderer& glyphs, int width, int height, int scale);
  // Forgets the texture before its renderer goes.
  void dropTexture();

 private:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  const std::vector<MenuItem>* itemsAt(size_t level) const;
  Box entryBox(int index) const;
  Box popupBox(size_t level) const;
  Box itemBox(size_t level, int index) const;
  bool hit(int x, int y, size_t& level, int& index) const;
  void open(int entry);
  void close();
  bool activate(size_t level, int index, int& chosen);
  void moveHighlight(int step);
  int findMnemonic(const std::vector<MenuItem>& items, int key) const;
  void render(GlyphRenderer& glyphs, int width, int height);
  void drawText(GlyphRenderer& glyphs, const std::string& sjis, int x, int y, uint32_t colour, int width,
                int height);
  void fill(const Box& box, uint32_t colour, int width, int height);

  MenuBar bar_;
  bool has_ = false;
  // Open popups: the bar entry, then the item of each popup whose nested popup is open.
  std::vector<int> path_;
  int highlight_ = -1;  // in the deepest open popup
  int hotEntry_ = -1;   // the bar entry under the pointer
  bool dirty_ = true;
  std::vector<uint32_t> pixels_;
  int texW_ = 0, texH_ = 0;
  SDL_Texture* texture_ = nullptr;
};

// Width in pixels of a menu text (the "&" not counted): 8 a byte.
int menuTextWidth(const std::string& sjis);

}  // namespace host
