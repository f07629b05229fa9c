#pragma once
// The pixel format of the window's picture texture: one the renderer holds natively, so that an
// upload is a plain copy, and one the machine's composer can write (32 bits, 8 per channel).

#include <SDL.h>

#include <optional>

#include "machine/machine.h"

namespace qa98::host {

struct TextureFormat {
  Uint32 sdlFormat;
  pc98::PixelFormat pixels;
};

// Where the channels of an SDL pixel format lie; none for a format that is not 32 bits of
// 8-bit channels.
std::optional<pc98::PixelFormat> composerFormatOf(Uint32 sdlFormat);

// The window's own format where the renderer takes it (nothing to convert at all on a
// software renderer), else the first the renderer lists that the composer can write, else
// XRGB8888, which SDL converts.
TextureFormat chooseTextureFormat(SDL_Renderer* renderer, SDL_Window* window);

}  // namespace qa98::host
