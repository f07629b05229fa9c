// Portrait PNGs as other programs write them, made here with libpng: 16-bit samples, a gAMA
// chunk, interlacing, a palette of the PNG's own; and files made to do harm.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "qa98pack/portrait_files.h"
#include "support/test_support.h"

namespace qa98::pack {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kLevels[16][3] = {{0, 0, 0},  {0, 0, 15},  {0, 15, 0},  {0, 15, 15},
                                         {15, 0, 0}, {15, 0, 15}, {15, 15, 0}, {15, 15, 15},
                                         {8, 8, 8},  {0, 0, 8},   {0, 8, 0},   {0, 8, 8},
                                         {8, 0, 0},  {8, 0, 8},   {8, 8, 0},   {12, 12, 12}};

// The palette index each test picture holds at a pixel.
int indexAt(int x, int y) {
  return (x / 3 + y / 5) % 16;
}

// How to make a test PNG of 48 x 48 pixels: its depth, interlacing, gamma chunk and pixels.
struct PngRecipe {
  int bitDepth = 8;
  bool interlaced = false;
  std::optional<double> gamma;
  // RGB samples of a pixel at the bit depth; nothing for a picture with a palette.
  std::function<std::array<int, 3>(int x, int y)> rgb;
  int paletteSize = 0;         // for a palette picture: its colours are the first ones of ours
  int outOfPaletteIndex = -1;  // put at pixel (5, 7) when not -1
  // The alpha sample of a pixel at the bit depth, for an RGBA picture; nothing for RGB.
  std::function<int(int x, int y)> alpha = {};
};

void appendToString(png_structp png, png_bytep bytes, png_size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(bytes), count);
}

std::string writePng(const PngRecipe& recipe) {
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &file, appendToString, nullptr);
  const bool palette = recipe.paletteSize > 0;
  png_set_IHDR(png, info, 48, 48, recipe.bitDepth,
               palette        ? PNG_COLOR_TYPE_PALETTE
               : recipe.alpha ? PNG_COLOR_TYPE_RGB_ALPHA
                              : PNG_COLOR_TYPE_RGB,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  colours.reserve(static_cast<std::size_t>(recipe.paletteSize));
  for (int index = 0; index < recipe.paletteSize; ++index) {
    colours.push_back({static_cast<png_byte>(kLevels[index][0] * 17),
                       static_cast<png_byte>(kLevels[index][1] * 17),
                       static_cast<png_byte>(kLevels[index][2] * 17)});
  }
  if (palette) png_set_PLTE(png, info, colours.data(), recipe.paletteSize);
  // Other programs write such files; libpng's own writer refuses them unless told.
  if (recipe.outOfPaletteIndex >= 0) png_set_check_for_invalid_index(png, 0);
  if (recipe.gamma) png_set_gAMA(png, info, *recipe.gamma);
  png_write_info(png, info);
  if (recipe.bitDepth < 8) png_set_packing(png);
  const int bytesPerSample = recipe.bitDepth / 8;
  std::vector<std::vector<png_byte>> rows(48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      if (palette) {
        const bool stray = recipe.outOfPaletteIndex >= 0 && x == 5 && y == 7;
        rows[y].push_back(static_cast<png_byte>(stray ? recipe.outOfPaletteIndex
                                                      : indexAt(x, y) % recipe.paletteSize));
        continue;
      }
      std::vector<int> samples;
      for (const int sample : recipe.rgb(x, y)) samples.push_back(sample);
      if (recipe.alpha) samples.push_back(recipe.alpha(x, y));
      for (const int sample : samples) {
        if (bytesPerSample == 2) rows[y].push_back(static_cast<png_byte>(sample >> 8));
        rows[y].push_back(static_cast<png_byte>(sample & 0xFF));
      }
    }
  }
  std::vector<png_bytep> pointers;
  pointers.reserve(rows.size());
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

std::array<int, 3> levelsAt(int x, int y, int scale) {
  const auto& levels = kLevels[indexAt(x, y)];
  return {levels[0] * scale, levels[1] * scale, levels[2] * scale};
}

std::optional<PortraitPixels> decode(const std::string& file, ColourMatching matching,
                                     Diagnostics& problems) {
  return decodePortraitPng({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()},
                           "00.png", matching, problems);
}

struct StoredForm {
  const char* name;
  PngRecipe recipe;
};

std::ostream& operator<<(std::ostream& out, const StoredForm& form) {
  return out << form.name;
}

class PaletteColoursStoredAs : public testing::TestWithParam<StoredForm> {};

// Whatever form the file takes, the palette's colours read as themselves, with no conversion.
TEST_P(PaletteColoursStoredAs, ReadExactly) {
  Diagnostics problems;
  const auto pixels = decode(writePng(GetParam().recipe), ColourMatching::exact, problems);
  ASSERT_TRUE(pixels.has_value()) << formatDiagnostic(problems[0]) << " (" << problems.size()
                                  << " problems)";
  for (int pixel = 0; pixel < 48 * 48; ++pixel) {
    ASSERT_EQ((*pixels)[pixel], indexAt(pixel % 48, pixel / 48)) << pixel;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PaletteColoursStoredAs,
    testing::Values(
        StoredForm{"SixteenBit",
                   {16, false, {}, [](int x, int y) { return levelsAt(x, y, 17 * 257); }}},
        StoredForm{"GammaChunk", {8, false, 1.0, [](int x, int y) { return levelsAt(x, y, 17); }}},
        StoredForm{"SixteenBitGammaChunk",
                   {16, false, 0.45455, [](int x, int y) { return levelsAt(x, y, 17 * 257); }}},
        StoredForm{"Interlaced", {8, true, {}, [](int x, int y) { return levelsAt(x, y, 17); }}},
        StoredForm{"OwnPalette", {8, false, {}, {}, 16}},
        StoredForm{"OwnPaletteOfFourBits", {4, true, {}, {}, 16}}),
    testing::PrintToStringParamName());

TEST(PortraitPng, ASixteenBitSampleOffTheLevelIsRefusedOrTakenByItsTopByte) {
  const PngRecipe recipe{16, false, {}, [](int x, int y) {
                           auto samples = levelsAt(x, y, 17 * 257);
                           if (x == 5 && y == 7) samples[0] += 1;
                           return samples;
                         }};
  Diagnostics problems;
  EXPECT_FALSE(decode(writePng(recipe), ColourMatching::exact, problems).has_value());
  ASSERT_EQ(problems.size(), 1u);
  const auto [red, green, blue] = levelsAt(5, 7, 17 * 257);
  char colour[40];
  std::snprintf(colour, sizeof colour, "#%04X%04X%04X (16-bit)", red + 1, green, blue);
  EXPECT_EQ(formatDiagnostic(problems[0]), "00.png: pixel (5, 7) is " + std::string(colour) +
                                               ", not a palette colour (--nearest maps it)");
  problems.clear();
  const auto nearest = decode(writePng(recipe), ColourMatching::nearest, problems);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ((*nearest)[7 * 48 + 5], indexAt(5, 7));
}

TEST(PortraitPng, AnIndexBeyondThePngsPaletteIsAnError) {
  Diagnostics problems;
  EXPECT_FALSE(decode(writePng({8, false, {}, {}, 4, 9}), ColourMatching::nearest, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(formatDiagnostic(problems[0]),
            "00.png: pixel (5, 7) is index 9, beyond the PNG's palette of 4 colours");
}

// A text chunk that says it holds about 2 GB: refused by libpng's limits, nothing allocated.
TEST(PortraitPng, AChunkDeclaringGigabytesIsRefused) {
  std::string file = writePng({8, false, {}, [](int x, int y) { return levelsAt(x, y, 17); }});
  const std::string chunk =
      std::string("\x7F\xFF\xFF\x00", 4) + "tEXt" + "Comment" + std::string(20, 'x');
  file.insert(33, chunk);  // after the signature and IHDR
  Diagnostics problems;
  EXPECT_FALSE(decode(file, ColourMatching::exact, problems).has_value());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(formatDiagnostic(problems[0]), "00.png: cannot read the PNG: the file ends early");
}

// A flood of faults costs a count: the first twenty pixels, then one line for the rest.
TEST(PortraitPng, PixelsOffThePaletteAreNamedTwentyAtMostThenCounted) {
  Diagnostics problems;
  const PngRecipe everywhere{8, false, {}, [](int, int) { return std::array<int, 3>{1, 1, 1}; }};
  EXPECT_FALSE(decode(writePng(everywhere), ColourMatching::exact, problems).has_value());
  ASSERT_EQ(problems.size(), 21U);
  EXPECT_EQ(formatDiagnostic(problems[0]),
            "00.png: pixel (0, 0) is #010101, not a palette colour (--nearest maps it)");
  EXPECT_EQ(formatDiagnostic(problems[19]),
            "00.png: pixel (19, 0) is #010101, not a palette colour (--nearest maps it)");
  EXPECT_EQ(formatDiagnostic(problems[20]),
            "00.png: and 2,284 more pixels not in the palette; --nearest maps them");
}

// Transparency is one fault of the picture, named once, however many pixels have it.
TEST(PortraitPng, TransparencyIsNamedOncePerPortrait) {
  PngRecipe halfSeeThrough{8, false, {}, [](int x, int y) { return levelsAt(x, y, 17); }};
  halfSeeThrough.alpha = [](int x, int y) { return (x + y) % 2 == 0 ? 255 : 128; };
  Diagnostics problems;
  EXPECT_FALSE(decode(writePng(halfSeeThrough), ColourMatching::exact, problems).has_value());
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_EQ(formatDiagnostic(problems[0]),
            "00.png: has transparency: qa98's portraits are opaque; flatten it on black (1152 "
            "pixels not opaque, the first pixel (1, 0))");
}

// Image data that inflates far past what any picture needs: refused before libpng inflates a
// byte of it, and a header that rules the picture out is enough on its own.
TEST(PortraitPng, ImageDataThatInflatesPastAScreenIsRefusedUnread) {
  const auto bomb = [](std::uint32_t side) {
    const auto bigEndian = [](std::uint32_t value) {
      return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    const auto chunk = [&](const char* type, const std::string& data) {
      const std::string typed = type + data;
      const auto crc = static_cast<std::uint32_t>(
          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
      return bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(crc);
    };
    // 64 MiB of zeros, a few tens of kilobytes stored.
    const std::string zeros(64 * 1024 * 1024, '\0');
    std::string deflated(compressBound(zeros.size()), '\0');
    uLongf size = deflated.size();
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
              reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(), 1);
    deflated.resize(size);
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           chunk("IHDR", bigEndian(side) + bigEndian(side) + std::string("\x08\x02\0\0\0", 5)) +
           chunk("IDAT", deflated) + chunk("IEND", "");
  };
  Diagnostics problems;
  EXPECT_FALSE(decode(bomb(48), ColourMatching::exact, problems).has_value());
  EXPECT_FALSE(decode(bomb(4096), ColourMatching::exact, problems).has_value());
  ASSERT_EQ(problems.size(), 2U);
  EXPECT_EQ(formatDiagnostic(problems[0]),
            "00.png: cannot read the PNG: its image data inflates to more than 2,048,400 bytes, "
            "more than a 640 x 400 picture needs");
  EXPECT_EQ(formatDiagnostic(problems[1]),
            "00.png: the picture is 4096 x 4096 pixels; a portrait is 48 x 48");
}

TEST(PortraitPng, FilesThatAreNoPortraitAreRefusedBeforeReading) {
  test::TemporaryDirectory directory;
  const fs::path fifo = directory.path() / "00.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = directory.path() / "01.png";
  test::writeWholeFile(large, "");
  fs::resize_file(large, kMaxPortraitPngBytes + 1);
  Diagnostics problems;
  EXPECT_FALSE(readPortraitPng(fifo, ColourMatching::exact, problems).has_value());
  EXPECT_FALSE(readPortraitPng(large, ColourMatching::exact, problems).has_value());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(formatDiagnostic(problems[0]), fifo.string() + ": not a regular file");
  EXPECT_EQ(formatDiagnostic(problems[1]),
            large.string() + ": the file is 1048577 bytes; a portrait's PNG is at most 1048576");
}

}  // namespace
}  // namespace qa98::pack
