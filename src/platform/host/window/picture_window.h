#pragma once
// The SDL window that shows the machine's composed picture: a streaming texture of the
// 640 × 400 picture drawn into the place picture_geometry gives, black around it. Square pixels
// are drawn nearest neighbour at whole multiples; the monitor aspect is enlarged by whole
// multiples first and then stretched smoothly, so that every stroke keeps one width. The
// picture's place is worked out anew from the window's size at every drawing. The title can
// carry a short message for a few seconds.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/host/options.h"
#include "platform/pc98/machine.h"

namespace qa98::host {

class PictureWindow {
 public:
  // Starts SDL's video and opens the window: at the scale asked for, reduced (with one line on
  // stderr) to the largest that fits the screen; never smaller than the picture at scale 1.
  // Null with a one-line reason in `error` when that fails.
  static std::unique_ptr<PictureWindow> open(const HostOptions& options, std::string& error);
  ~PictureWindow();
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  // Shows a new picture: 640 × 400, three bytes (R, G, B) a pixel.
  void show(std::span<const std::uint8_t, pc98::kComposedRgbBytes> rgb);
  // Draws the last picture again: the window was exposed or changed its size.
  void redraw();
  // The window's size changes: the picture is drawn again now and for a moment after.
  void sizeChanging();
  // Fullscreen on the desktop's size, and back to the window as it was.
  void toggleFullscreen();
  // A window made smaller than the picture at scale 1 (where no window manager holds the
  // minimum size) is brought back to it.
  void keepMinimumSize();

  // Puts `message` in the title for a few seconds.
  void showTitleMessage(const std::string& message);
  // Work that waits for its time: the plain title put back once a message's time is over, and
  // the picture drawn again a few times while a change of size settles (a window manager may
  // resize the window after SDL believes it done, and leave it showing the drawing made for
  // the size before).
  void doTimedWork();
  // Milliseconds until doTimedWork has something to do; -1 when nothing is pending.
  int millisecondsUntilTimedWork() const;

 private:
  using Clock = std::chrono::steady_clock;
  PictureWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture,
                AspectRatio aspect);
  // The picture enlarged by whole multiples, nearest neighbour, for the smooth stretch; null
  // where the renderer cannot draw into a texture.
  SDL_Texture* enlargedPicture(int width, int height);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  SDL_Texture* enlarged_ = nullptr;
  int enlargedWidth_ = 0;
  int enlargedHeight_ = 0;
  AspectRatio aspect_;
  bool fullscreen_ = false;
  SDL_Rect windowed_{};  // where the window was before fullscreen
  bool titleMessageShown_ = false;
  Clock::time_point titleMessageEnds_;
  Clock::time_point settlingEnds_;
  Clock::time_point nextSettlingRedraw_;
};

}  // namespace qa98::host
