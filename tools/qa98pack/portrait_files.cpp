#include "qa98pack/portrait_files.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "common/png_file.h"

namespace qa98::pack {

namespace {

constexpr std::uint8_t kLevels[kColourCount][3] = {
    {0, 0, 0},   {0, 0, 15},   {0, 15, 0}, {0, 15, 15}, {15, 0, 0}, {15, 0, 15},
    {15, 15, 0}, {15, 15, 15}, {8, 8, 8},  {0, 0, 8},   {0, 8, 0},  {0, 8, 8},
    {8, 0, 0},   {8, 0, 8},    {8, 8, 0},  {12, 12, 12}};

std::string hexColour(const std::uint8_t* rgba) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgba[0], rgba[1], rgba[2]);
  std::string colour = text;
  if (rgba[3] != 0xFF) colour += " with alpha " + std::to_string(rgba[3]);
  return colour;
}

int nearestColour(const std::uint8_t* rgba) {
  int best = 0;
  long bestDistance = -1;
  for (int index = 0; index < kColourCount; ++index) {
    const Rgb& colour = paletteColours()[index];
    const long red = rgba[0] - colour.red;
    const long green = rgba[1] - colour.green;
    const long blue = rgba[2] - colour.blue;
    const long distance = red * red + green * green + blue * blue;
    if (bestDistance < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

const std::array<Rgb, kColourCount>& paletteColours() {
  static const std::array<Rgb, kColourCount> colours = [] {
    std::array<Rgb, kColourCount> table{};
    for (int index = 0; index < kColourCount; ++index) {
      table[index] = {static_cast<std::uint8_t>(kLevels[index][0] * 17),
                      static_cast<std::uint8_t>(kLevels[index][1] * 17),
                      static_cast<std::uint8_t>(kLevels[index][2] * 17)};
    }
    return table;
  }();
  return colours;
}

namespace {

// The rest of a read whose header libpng has taken, from a file or from memory.
std::optional<PortraitPixels> finishPortraitRead(png_image& image, const std::string& name,
                                                 ColourMatching matching, Diagnostics& problems) {
  if (image.width != kPortraitSide || image.height != kPortraitSide) {
    problems.push_back({name, 0,
                        "the picture is " + std::to_string(image.width) + " x " +
                            std::to_string(image.height) + " pixels; a portrait is 48 x 48"});
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    problems.push_back({name, 0, std::string("cannot read the PNG: ") + image.message});
    return std::nullopt;
  }
  PortraitPixels pixels{};
  bool exact = true;
  for (int pixel = 0; pixel < kPortraitPixels; ++pixel) {
    const std::uint8_t* colour = &rgba[static_cast<std::size_t>(pixel) * 4];
    int found = -1;
    for (int index = 0; index < kColourCount && colour[3] == 0xFF; ++index) {
      const Rgb& palette = paletteColours()[index];
      if (colour[0] == palette.red && colour[1] == palette.green && colour[2] == palette.blue) {
        found = index;
      }
    }
    if (found < 0 && matching == ColourMatching::exact) {
      problems.push_back({name, 0,
                          "pixel (" + std::to_string(pixel % kPortraitSide) + ", " +
                              std::to_string(pixel / kPortraitSide) + ") is " + hexColour(colour) +
                              ", not a palette colour (--nearest maps it)"});
      exact = false;
      continue;
    }
    pixels[static_cast<std::size_t>(pixel)] =
        static_cast<std::uint8_t>(found >= 0 ? found : nearestColour(colour));
  }
  if (!exact) return std::nullopt;
  return pixels;
}

}  // namespace

std::optional<PortraitPixels> readPortraitPng(const std::filesystem::path& path,
                                              ColourMatching matching, Diagnostics& problems) {
  const std::string name = path.string();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, name.c_str())) {
    problems.push_back({name, 0, std::string("cannot read the PNG: ") + image.message});
    return std::nullopt;
  }
  return finishPortraitRead(image, name, matching, problems);
}

std::optional<PortraitPixels> readPortraitPngBytes(std::span<const std::uint8_t> bytes,
                                                   const std::string& name, ColourMatching matching,
                                                   Diagnostics& problems) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    problems.push_back({name, 0, std::string("cannot read the PNG: ") + image.message});
    return std::nullopt;
  }
  return finishPortraitRead(image, name, matching, problems);
}

bool writePortraitPng(const std::filesystem::path& path, const PortraitPixels& pixels) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(kPortraitPixels * 3);
  for (const std::uint8_t index : pixels) {
    const Rgb& colour = paletteColours()[index % kColourCount];
    rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
  }
  std::string error;
  return writeRgbPng(path, rgb, kPortraitSide, kPortraitSide, error);
}

std::optional<PortraitPixels> parsePortraitGrid(std::string_view text, const std::string& fileName,
                                                Diagnostics& problems) {
  PortraitPixels pixels{};
  const std::size_t problemsBefore = problems.size();
  int row = 0;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (row == kPortraitSide) {
      problems.push_back({fileName, lineNumber, "a portrait has 48 rows; this is one more"});
      break;
    }
    if (line.size() != kPortraitSide) {
      problems.push_back({fileName, lineNumber,
                          "the row has " + std::to_string(line.size()) + " characters, not 48"});
    }
    for (std::size_t column = 0; column < std::min<std::size_t>(line.size(), kPortraitSide);
         ++column) {
      const auto index = kGridCharacters.find(line[column]);
      if (index == std::string_view::npos) {
        // The first stray character of a row is enough to find the row.
        problems.push_back({fileName, lineNumber,
                            "column " + std::to_string(column + 1) + ": '" +
                                std::string(1, line[column]) + "' is not one of \"" +
                                std::string(kGridCharacters) + "\""});
        break;
      }
      pixels[static_cast<std::size_t>(row * kPortraitSide) + column] =
          static_cast<std::uint8_t>(index);
    }
    ++row;
  }
  if (row < kPortraitSide && problems.size() == problemsBefore) {
    problems.push_back(
        {fileName, lineNumber, "the grid has " + std::to_string(row) + " rows; a portrait has 48"});
  }
  if (problems.size() != problemsBefore) return std::nullopt;
  return pixels;
}

std::string writePortraitGrid(const PortraitPixels& pixels) {
  std::string text;
  for (int row = 0; row < kPortraitSide; ++row) {
    for (int column = 0; column < kPortraitSide; ++column) {
      text += kGridCharacters[pixels[static_cast<std::size_t>(row * kPortraitSide + column)] %
                              kColourCount];
    }
    text += '\n';
  }
  return text;
}

}  // namespace qa98::pack
