/*
 * Drives an SDL window, renderer and streaming texture for the machine's picture. open picks the
 * scale and texture format and hands the SDL objects to the object, whose destructor destroys them
 * and quits the video subsystem. update takes the changed text rows from shown_; upload composes
 * them into pixels_ and copies them into texture_. drawRows then either draws just those bands
 * over the last drawing or falls back to redraw, which clears, draws everything and records the
 * size it drew at. toggleFullscreen, sizeChanging and doTimedWork share deadline fields so that
 * redraws repeat while a size change settles, and millisecondsUntilTimedWork tells the caller how
 * long it may wait.
 */
#include "hosts/window/picture_window.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "hosts/window/picture_geometry.h"
#include "hosts/window/window_factory.h"
#include "hosts/window/x11_placement.h"

namespace qa98::host {

namespace {

constexpr const char* kTitle = "qa98";
constexpr std::chrono::seconds kTitleMessageTime{3};
// How long after a change of size the picture is drawn again, and how often.
constexpr std::chrono::milliseconds kSettlingTime{1500};
constexpr std::chrono::milliseconds kSettlingRedrawInterval{100};

std::string sdlFailure(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

// Calls `action(first, count)` for each run of consecutive rows in the set.
template <typename Action>
void forEachRun(pc98::TextRowSet rows, Action action) {
  int row = 0;
  while (row < pc98::kTextRows) {
    if (!rows.test(static_cast<std::size_t>(row))) {
      ++row;
      continue;
    }
    const int first = row;
    while (row < pc98::kTextRows && rows.test(static_cast<std::size_t>(row))) ++row;
    // For example, with rows 2, 3, 4 and 7 set, the action runs as (2, 3) and then (7, 1).
    action(first, row - first);
  }
}

int displayOf(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  // A negative index means SDL could not tell, and display 0 is used then.
  return display < 0 ? 0 : display;
}

}  // namespace

std::unique_ptr<PictureWindow> PictureWindow::open(const HostOptions& options, std::string& error) {
  if (startSdlVideo() != 0) {
    error = sdlFailure("cannot open a window");
    return nullptr;
  }
  // The click that gives the window its focus only brings it forward; it types no key.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
  // SDL's software renderer unless SDL_RENDER_DRIVER names another (the environment outranks a
  // hint of default priority): it draws only the rows that changed, and it spares the process
  // the OpenGL stack that SDL's first choice loads even where no GPU is (docs/performance.md).
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  // The software renderer draws into the window's own surface; unless told not to, SDL backs
  // that surface with a texture of an accelerated renderer, which loads OpenGL after all.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Rect usable{};
  // A failed query leaves 0 × 0, which initialScale reads as unknown and does not reduce by.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
  const int scale = initialScale(options.scale, usable.w, usable.h, options.aspect);
  // Only a scale that was asked for and then reduced is reported; a default request (0) is never
  // greater than the result.
  if (options.scale > scale) {
    std::fprintf(stderr, "qa98: --scale=%d does not fit the screen (%d x %d); using %d\n",
                 options.scale, usable.w, usable.h, scale);
  }
  const PictureSize size = unscaledPictureSize(options.aspect);
  SDL_Window* window =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width * scale,
                       size.height * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    error = sdlFailure("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, size.width, size.height);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  // The texture takes a format the composer can write in directly. Without a renderer the format
  // goes unused, because the texture then stays null.
  const TextureFormat format =
      renderer == nullptr ? TextureFormat{} : chooseTextureFormat(renderer, window);
  SDL_Texture* texture =
      renderer == nullptr
          ? nullptr
          : SDL_CreateTexture(renderer, format.sdlFormat, SDL_TEXTUREACCESS_STREAMING,
                              pc98::kScreenWidth, pc98::kScreenHeight);
  // A failure after the window exists unwinds in the reverse order of creation, ending with the
  // video subsystem that startSdlVideo started.
  if (texture == nullptr) {
    error = sdlFailure("cannot draw into the window");
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Every machine pixel becomes the same block of screen pixels.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  // Text input started here is stopped in the destructor.
  SDL_StartTextInput();
  auto result = std::unique_ptr<PictureWindow>(
      new PictureWindow(window, renderer, texture, format, options.aspect));
  // Nothing is drawn yet: the machine's first picture follows at once, and a black frame
  // before it would only hold the first real one back by a frame.
  if (options.fullscreen) result->toggleFullscreen();
  return result;
}

PictureWindow::PictureWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture,
                             const TextureFormat& format, AspectRatio aspect)
    : window_(window),
      renderer_(renderer),
      texture_(texture),
      pixelFormat_(format.pixels),
      pixels_(pc98::kScreenPixels, format.pixels.opaque),
      aspect_(aspect) {
  SDL_RendererInfo info{};
  // Drawing only the changed bands is allowed only when the renderer reports itself as software; a
  // failed query counts as not software.
  keepsDrawing_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The texture starts black, like the picture before the first update.
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), pc98::kScreenWidth * 4);
}

// Destruction runs in the reverse order of creation. enlarged_ exists only after a redraw at the
// monitor aspect.
PictureWindow::~PictureWindow() {
  SDL_StopTextInput();
  if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string PictureWindow::rendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}

bool PictureWindow::update(const pc98::Machine& machine) {
  // With no changed rows, upload returns false and nothing is drawn or presented.
  const pc98::TextRowSet rows = shown_.takeChangedRows(machine);
  if (!upload(machine, rows)) return false;
  drawRows(rows);
  return true;
}

bool PictureWindow::upload(const pc98::Machine& machine, pc98::TextRowSet rows) {
  if (rows.none()) return false;
  // Only the changed rows are composed, written in the texture's own pixel format.
  machine.composePixelRows(std::span<std::uint32_t, pc98::kScreenPixels>(pixels_), pixelFormat_,
                           rows);
  forEachRun(rows, [&](int first, int count) {
    const int top = first * pc98::kTextRowPixelLines;
    // Each run becomes one full-width band of kTextRowPixelLines per row. The source pointer
    // starts at the band's first pixel line, and the pitch is 4 bytes per pixel.
    const SDL_Rect band{0, top, pc98::kScreenWidth, count * pc98::kTextRowPixelLines};
    SDL_UpdateTexture(
        texture_, &band,
        pixels_.data() + std::size_t{static_cast<std::size_t>(top)} * pc98::kScreenWidth,
        pc98::kScreenWidth * 4);
  });
  return true;
}

void PictureWindow::drawRows(pc98::TextRowSet rows) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureRect place = placePicture(width, height, aspect_);
  // This holds only when the place is an exact whole multiple of 640 × 400, such as 1280 × 800 at
  // scale 2. A picture shrunk for a small output fails it.
  const bool wholeMultiple = place.width % pc98::kScreenWidth == 0 &&
                             place.height == place.width / pc98::kScreenWidth * pc98::kScreenHeight;
  // A full redraw is forced whenever the last drawing cannot simply be drawn over: the renderer
  // may not keep drawings, there is no whole drawing yet, the monitor aspect needs its smooth
  // stretch, the place is not a whole multiple, or the output size differs from the last full
  // redraw.
  if (!keepsDrawing_ || !drawingIsWhole_ || aspect_ != AspectRatio::square || !wholeMultiple ||
      width != drawnWidth_ || height != drawnHeight_) {
    redraw();
    return;
  }
  const int scale = place.width / pc98::kScreenWidth;
  forEachRun(rows, [&](int first, int count) {
    const int top = first * pc98::kTextRowPixelLines;
    const int lines = count * pc98::kTextRowPixelLines;
    const SDL_Rect source{0, top, pc98::kScreenWidth, lines};
    const SDL_Rect target{place.x, place.y + top * scale, place.width, lines * scale};
    SDL_RenderCopy(renderer_, texture_, &source, &target);
  });
  SDL_RenderPresent(renderer_);
}

SDL_Texture* PictureWindow::enlargedPicture(int width, int height) {
  // The target texture is made again only when it is absent or of another size.
  if (enlarged_ == nullptr || enlargedWidth_ != width || enlargedHeight_ != height) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  width, height);
    enlargedWidth_ = width;
    enlargedHeight_ = height;
    if (enlarged_ == nullptr) return nullptr;
    // Linear filtering applies when this texture is stretched to the final place. texture_ stays
    // nearest, so the copy into this texture enlarges it by whole multiples.
    SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
  }
  if (SDL_SetRenderTarget(renderer_, enlarged_) != 0) return nullptr;
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  // Drawing goes back to the window before the caller renders.
  SDL_SetRenderTarget(renderer_, nullptr);
  return enlarged_;
}

void PictureWindow::redraw() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureRect place = placePicture(width, height, aspect_);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_Texture* source = texture_;
  // At the monitor aspect the picture is first enlarged nearest neighbour to a whole multiple,
  // then stretched linearly. Where that intermediate texture cannot be made, texture_ is stretched
  // directly with its nearest filter.
  if (aspect_ == AspectRatio::monitor) {
    const PictureSize enlarged = wholeMultipleWithin({place.width, place.height});
    if (SDL_Texture* stretched = enlargedPicture(enlarged.width, enlarged.height)) {
      source = stretched;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The clear paints the border around the picture black.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, source, nullptr, &target);
  SDL_RenderPresent(renderer_);
  // These record that the window holds a whole drawing at this output size, which drawRows checks
  // before it draws bands alone.
  drawingIsWhole_ = true;
  drawnWidth_ = width;
  drawnHeight_ = height;
}

void PictureWindow::toggleFullscreen() {
  // Where no window manager is found, the window is also placed directly: over the display's
  // bounds on the way in, and back at the saved rectangle on the way out.
  const bool managed = hasWindowManager(window_);
  if (!fullscreen_) {
    // The windowed position and size are saved before going fullscreen so the way back can restore
    // them.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Rect screen{};
    if (!managed && SDL_GetDisplayBounds(displayOf(window_), &screen) == 0) {
      placeWindowDirectly(window_, screen);
    }
    fullscreen_ = true;
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    if (!managed) placeWindowDirectly(window_, windowed_);
    fullscreen_ = false;
  }
  sizeChanging();
}

void PictureWindow::sizeChanging() {
  redraw();
  const Clock::time_point now = Clock::now();
  // For example, a change at time t redraws at once, then at t + 100 ms, and again every 100 ms
  // through doTimedWork until t + 1500 ms.
  settlingEnds_ = now + kSettlingTime;
  nextSettlingRedraw_ = now + kSettlingRedrawInterval;
}

void PictureWindow::keepMinimumSize() {
  // A fullscreen window takes the display's size and is left alone.
  if (fullscreen_) return;
  const PictureSize size = unscaledPictureSize(aspect_);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width < size.width || height < size.height) {
    // Each direction only grows to its scale-1 minimum. For example, a 500 × 600 window at the
    // square aspect becomes 640 × 600.
    SDL_SetWindowSize(window_, std::max(width, size.width), std::max(height, size.height));
  }
}

void PictureWindow::showTitleMessage(const std::string& message) {
  SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + message).c_str());
  titleMessageShown_ = true;
  // A new message restarts the three seconds.
  titleMessageEnds_ = Clock::now() + kTitleMessageTime;
}

void PictureWindow::doTimedWork() {
  const Clock::time_point now = Clock::now();
  if (titleMessageShown_ && now >= titleMessageEnds_) {
    SDL_SetWindowTitle(window_, kTitle);
    titleMessageShown_ = false;
  }
  // Settling redraws run only before settlingEnds_ and no more often than kSettlingRedrawInterval.
  if (now < settlingEnds_ && now >= nextSettlingRedraw_) {
    redraw();
    nextSettlingRedraw_ = now + kSettlingRedrawInterval;
  }
}

int PictureWindow::millisecondsUntilTimedWork() const {
  const Clock::time_point now = Clock::now();
  std::optional<Clock::time_point> next;
  if (titleMessageShown_) next = titleMessageEnds_;
  // The earlier of the two deadlines is taken; the settling one counts only while settling lasts.
  if (now < settlingEnds_ && (!next || nextSettlingRedraw_ < *next)) next = nextSettlingRedraw_;
  if (!next) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now);
  // Rounding up keeps the wait from ending before the deadline, so 2.3 ms left gives 3. An overdue
  // deadline gives 0.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace qa98::host
