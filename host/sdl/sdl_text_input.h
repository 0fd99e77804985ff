// The input method's side of the SDL window: whether it is open, its modes, the
// text being composed (SDL's editing events, kept in code page 932) and where its
// window stands, and the text caret. The composition and the caret are drawn over
// the game's picture at present time, never into the game's 8-bit surface.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "host/sdl/picture_fit.h"

namespace host {

class GlyphRenderer;

class SdlTextInput {
 public:
  SdlTextInput();

  // SDL offers no switch for the system's input method: text input stays started
  // (typed characters need it), and a closed editor simply shows no composition.
  void setOpen(bool open);
  bool open() const { return open_; }
  // SDL has no conversion or sentence modes; they are kept for whoever asks.
  void modes(int& conversion, int& sentence) const;
  void setModes(int conversion, int sentence);
  const std::string& composition() const { return composition_; }
  // (-1, -1): the input method's own place. Client coordinates in game pixels;
  // `picture` is where the picture stands in the window.
  void setCompositionPosition(int x, int y, const PictureFit& picture);
  // Tells the system where its candidate list belongs after the picture moved.
  void placeSystemWindow(const PictureFit& picture) const;
  void setCaret(bool visible, int x, int y, int w, int h);

  // Takes SDL's editing events (and clears the composition when text is
  // committed); true when what is drawn over the picture changed.
  bool onEvent(const SDL_Event& e);
  // Draws the composition and the caret over the picture; `argb` is the window's
  // picture, clientW x clientH, for the caret's inverted pixels.
  void draw(SDL_Renderer* renderer, const uint32_t* argb, int clientW, int clientH,
            GlyphRenderer& glyphs) const;

 private:
  void drawComposition(SDL_Renderer* renderer, GlyphRenderer& glyphs) const;
  void drawCaret(SDL_Renderer* renderer, const uint32_t* argb, int clientW, int clientH) const;
  int compositionWidth() const;

  bool open_ = false;
  int conversion_ = 0;
  int sentence_ = 0;
  std::string composition_;
  int compositionX_ = -1;
  int compositionY_ = -1;
  bool caretVisible_ = false;
  int caretX_ = 0, caretY_ = 0, caretW_ = 0, caretH_ = 0;
};

}  // namespace host
