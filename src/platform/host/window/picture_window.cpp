/*
 * Owns an SDL window, its renderer and a streaming RGB24 texture the size of the machine screen.
 * open initialises video and sizes the window with initialScale and unscaledPictureSize. On
 * failure it returns null with an error, after releasing what it had already made. The destructor
 * releases all of it and quits the subsystem. show uploads a composed frame, and redraw places it
 * with placePicture. A title message lasts three seconds; the caller polls updateTitle, and
 * millisecondsUntilTitleChange says how long it may wait.
 */
#include "platform/host/window/picture_window.h"

#include "platform/host/window/picture_geometry.h"

namespace qa98::host {

namespace {

constexpr const char* kTitle = "qa98";
constexpr std::chrono::seconds kTitleMessageTime{3};

std::string sdlFailure(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<PictureWindow> PictureWindow::open(const HostOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = sdlFailure("cannot open a window");
    return nullptr;
  }
  // Every machine pixel becomes the same block of screen pixels.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

  SDL_Rect usable{};
  // When the usable bounds cannot be read, a zero rectangle goes on to initialScale.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
  const int scale = initialScale(options.scale, usable.w, usable.h, options.aspect);
  const PictureSize size = unscaledPictureSize(options.aspect);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.width * scale, size.height * scale, flags);
  if (window == nullptr) {
    error = sdlFailure("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  // The texture is made only when the renderer was, so the single check below covers both
  // failures.
  SDL_Texture* texture =
      renderer == nullptr
          ? nullptr
          : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                              pc98::kScreenWidth, pc98::kScreenHeight);
  if (texture == nullptr) {
    error = sdlFailure("cannot draw into the window");
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_StartTextInput();
  auto result =
      std::unique_ptr<PictureWindow>(new PictureWindow(window, renderer, texture, options.aspect));
  result->redraw();
  return result;
}

PictureWindow::PictureWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture,
                             AspectRatio aspect)
    : window_(window), renderer_(renderer), texture_(texture), aspect_(aspect) {}

PictureWindow::~PictureWindow() {
  SDL_StopTextInput();
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PictureWindow::show(std::span<const std::uint8_t, pc98::kComposedRgbBytes> rgb) {
  // The pitch is one row's byte length: three bytes per RGB24 pixel.
  SDL_UpdateTexture(texture_, nullptr, rgb.data(), pc98::kScreenWidth * 3);
  redraw();
}

void PictureWindow::redraw() {
  int width = 0;
  int height = 0;
  // Measured in the renderer's output pixels, so placement follows resizes and fullscreen
  // switches.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureRect place = placePicture(width, height, aspect_);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  // Clearing to black first makes the area around the placed picture black.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void PictureWindow::toggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

void PictureWindow::showTitleMessage(const std::string& message) {
  SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + message).c_str());
  titleMessageShown_ = true;
  titleMessageEnds_ = Clock::now() + kTitleMessageTime;
}

void PictureWindow::updateTitle() {
  // Restores the plain title only after the message time has passed.
  if (titleMessageShown_ && Clock::now() >= titleMessageEnds_) {
    SDL_SetWindowTitle(window_, kTitle);
    titleMessageShown_ = false;
  }
}

int PictureWindow::millisecondsUntilTitleChange() const {
  if (!titleMessageShown_) return -1;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(titleMessageEnds_ - Clock::now());
  // Adds one millisecond to the truncated count, so a wait of that length ends past the deadline
  // and the next updateTitle restores the title. For example, 1499.7 ms left becomes 1499, then
  // 1500. A deadline already reached gives 0.
  return left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
}

}  // namespace qa98::host
