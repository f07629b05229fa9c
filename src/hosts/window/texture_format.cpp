/*
 * Matches SDL pixel formats to the composer's pixel layout. composerFormatOf accepts only 32-bit,
 * 4-byte formats whose red, green and blue masks are each one whole, byte-aligned byte, and passes
 * the alpha mask through. chooseTextureFormat prefers the window's own format among the renderer's
 * texture formats, then the first usable format the renderer lists, then RGB888.
 */
#include "hosts/window/texture_format.h"

#include <bit>

namespace qa98::host {

namespace {

std::optional<int> byteShift(Uint32 mask) {
  if (mask == 0) return std::nullopt;
  const int shift = std::countr_zero(mask);
  // For example, 0x00ff0000 gives 16. 0x0000ffff has shift 0 but leaves 0xffff after the shift, so
  // it is rejected.
  if (shift % 8 != 0 || (mask >> shift) != 0xff) return std::nullopt;
  return shift;
}

}  // namespace

std::optional<pc98::PixelFormat> composerFormatOf(Uint32 sdlFormat) {
  int bitsPerPixel = 0;
  Uint32 red = 0;
  Uint32 green = 0;
  Uint32 blue = 0;
  Uint32 alpha = 0;
  if (SDL_PixelFormatEnumToMasks(sdlFormat, &bitsPerPixel, &red, &green, &blue, &alpha) !=
          SDL_TRUE ||
      bitsPerPixel != 32 || SDL_BYTESPERPIXEL(sdlFormat) != 4) {
    return std::nullopt;
  }
  const std::optional<int> redShift = byteShift(red);
  const std::optional<int> greenShift = byteShift(green);
  const std::optional<int> blueShift = byteShift(blue);
  if (!redShift || !greenShift || !blueShift) return std::nullopt;
  return pc98::PixelFormat{*redShift, *greenShift, *blueShift, alpha};
}

TextureFormat chooseTextureFormat(SDL_Renderer* renderer, SDL_Window* window) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    // The window's format is looked for first among the renderer's texture formats.
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    for (Uint32 index = 0; index < info.num_texture_formats; ++index) {
      if (info.texture_formats[index] != windowFormat) continue;
      if (const auto pixels = composerFormatOf(windowFormat)) return {windowFormat, *pixels};
    }
    for (Uint32 index = 0; index < info.num_texture_formats; ++index) {
      if (const auto pixels = composerFormatOf(info.texture_formats[index])) {
        return {info.texture_formats[index], *pixels};
      }
    }
  }
  // This is the fallback when the renderer cannot be queried or lists nothing usable. RGB888 is 32
  // bits with one byte-aligned byte for each colour, so composerFormatOf accepts it.
  return {SDL_PIXELFORMAT_RGB888, *composerFormatOf(SDL_PIXELFORMAT_RGB888)};
}

}  // namespace qa98::host
