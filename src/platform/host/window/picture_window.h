#pragma once
// The SDL window that shows the machine's composed picture: a streaming texture of the
// 640 × 400 picture drawn with nearest-neighbour scaling into the place picture_geometry
// gives, black around it. The title can carry a short message for a few seconds.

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
  // Starts SDL's video and opens the window. Null with a one-line reason in `error` when
  // that fails (no display, say).
  static std::unique_ptr<PictureWindow> open(const HostOptions& options, std::string& error);
  ~PictureWindow();
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  // Shows a new picture: 640 × 400, three bytes (R, G, B) a pixel.
  void show(std::span<const std::uint8_t, pc98::kComposedRgbBytes> rgb);
  // Draws the last picture again: the window was exposed or changed its size.
  void redraw();
  void toggleFullscreen();

  // Puts `message` in the title for a few seconds.
  void showTitleMessage(const std::string& message);
  // Puts the plain title back once the message's time is over.
  void updateTitle();
  // Milliseconds until updateTitle has something to do; -1 when nothing is pending.
  int millisecondsUntilTitleChange() const;

 private:
  using Clock = std::chrono::steady_clock;
  PictureWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture,
                AspectRatio aspect);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  AspectRatio aspect_;
  bool titleMessageShown_ = false;
  Clock::time_point titleMessageEnds_;
};

}  // namespace qa98::host
