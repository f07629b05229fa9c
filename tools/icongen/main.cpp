// Draws qa98's desktop icon from one of our portrait grids: the 48 × 48 portrait scaled by the
// largest whole factor that fits the icon's size and centred on black, so that its pixels stay
// square and sharp at every size a desktop asks for.
//
//   qa98icongen GRID SIZE OUTPUT.png

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/png_file.h"
#include "qa98pack/file_io.h"
#include "qa98pack/portrait_files.h"

namespace {

constexpr int kMinSize = 16;
constexpr int kMaxSize = 1024;

int fail(const std::string& message) {
  std::fprintf(stderr, "qa98icongen: %s\n", message.c_str());
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail("usage: qa98icongen GRID SIZE OUTPUT.png");
  const std::string gridPath = argv[1];
  const int size = std::atoi(argv[2]);
  if (size < kMinSize || size > kMaxSize) return fail("SIZE must be 16 to 1024");

  const auto text = qa98::pack::readFileBytes(gridPath);
  if (!text) return fail(gridPath + ": " + qa98::pack::unreadableReason(gridPath));
  qa98::pack::Diagnostics problems;
  const auto portrait = qa98::pack::parsePortraitGrid(*text, gridPath, problems);
  if (!portrait) return fail(gridPath + ": not a portrait grid");

  // Below 48 pixels (menus) the portrait is sampled down instead.
  const bool shrink = size < qa98::kPortraitSide;
  const int scale = shrink ? 1 : size / qa98::kPortraitSide;
  const int drawn = shrink ? size : qa98::kPortraitSide * scale;
  const int margin = (size - drawn) / 2;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3, 0);
  const auto& palette = qa98::pack::paletteColours();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int px = x - margin;
      const int py = y - margin;
      if (px < 0 || py < 0 || px >= drawn || py >= drawn) continue;
      const int sourceX = shrink ? px * qa98::kPortraitSide / size : px / scale;
      const int sourceY = shrink ? py * qa98::kPortraitSide / size : py / scale;
      const qa98::pack::Rgb colour =
          palette[(*portrait)[static_cast<std::size_t>(sourceY * qa98::kPortraitSide + sourceX)]];
      const std::size_t offset = (static_cast<std::size_t>(y) * size + x) * 3;
      rgb[offset] = colour.red;
      rgb[offset + 1] = colour.green;
      rgb[offset + 2] = colour.blue;
    }
  }
  std::string error;
  if (!qa98::writeRgbPng(argv[3], rgb, size, size, error)) return fail(error);
  return EXIT_SUCCESS;
}
