#pragma once
// The SDL window that shows the machine's composed picture: a streaming texture of the
// 640 × 400 picture drawn into the place picture_geometry gives, black around it. Square pixels
// are drawn nearest neighbour at whole multiples; the monitor aspect is enlarged by whole
// multiples first and then stretched smoothly, so that every stroke keeps one width. The
// picture's place is worked out anew from the window's size at every drawing. The title can
// carry a short message for a few seconds.
//
// Only what changed costs anything: the text rows whose generations moved are composed, in the
// texture's own pixel format, and uploaded; the software renderer, whose drawing stays in the
// window between presents, draws only those rows again. Nothing is drawn or presented when no
// row changed. The renderer is SDL's software one unless SDL_RENDER_DRIVER names another
// (docs/performance.md says why).

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/options.h"
#include "hosts/window/texture_format.h"
#include "machine/machine.h"
#include "machine/shown_generations.h"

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

  // Brings the picture up to date with the machine; false when nothing had changed, and then
  // nothing was drawn or presented.
  bool update(const pc98::Machine& machine);
  // Draws the last picture again, whole: the window was exposed or changed its size.
  void redraw();
  // The SDL renderer in use ("software", "opengl", ...).
  std::string rendererName() const;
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
                const TextureFormat& format, AspectRatio aspect);
  // Composes and uploads the rows; true when there were any.
  bool upload(const pc98::Machine& machine, pc98::TextRowSet rows);
  // Draws the rows alone where the last drawing is still in the window, else everything.
  void drawRows(pc98::TextRowSet rows);
  // The picture enlarged by whole multiples, nearest neighbour, for the smooth stretch; null
  // where the renderer cannot draw into a texture.
  SDL_Texture* enlargedPicture(int width, int height);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  pc98::PixelFormat pixelFormat_;
  // Drawing stays in the window between presents (the software renderer), so a change can be
  // drawn alone over the last drawing.
  bool keepsDrawing_ = false;
  // The last drawing is whole and at the window's present size.
  bool drawingIsWhole_ = false;
  int drawnWidth_ = 0;
  int drawnHeight_ = 0;
  pc98::ShownGenerations shown_;
  std::vector<std::uint32_t> pixels_;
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
