/*
 * Converts 48 × 48 portraits, held as one palette index a pixel, to and from PNG files and text
 * grids. Reading goes through readPortraitPng, decodePortraitPng and decodePng. decodePng screens
 * the header size and the inflated size before readPngRows lets libpng decode into 48 fixed-stride
 * rows. Each pixel is then matched to the fixed palette exactly or, with nearest matching, to the
 * closest colour, and failures are added to a Diagnostics list rather than thrown. Writing maps
 * indexes back to RGB through paletteColours for encodeRgbPng. The grid form maps each index to
 * its character in kGridCharacters and back.
 */
#include "qa98pack/portrait_files.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "authoring/byte_text.h"
#include "common/atomic_file.h"
#include "common/png_file.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"
#include "qa98pack/png_image_data.h"

namespace qa98::pack {

using authoring::bytesOf;
using authoring::countOf;

namespace {

// Levels of 0 to 15 for red, green and blue. paletteColours multiplies each by 17, so 15 becomes
// 255, 12 becomes 204 and 8 becomes 136.
constexpr std::uint8_t kLevels[kColourCount][3] = {
    {0, 0, 0},   {0, 0, 15},   {0, 15, 0}, {0, 15, 15}, {15, 0, 0}, {15, 0, 15},
    {15, 15, 0}, {15, 15, 15}, {8, 8, 8},  {0, 0, 8},   {0, 8, 0},  {0, 8, 8},
    {8, 0, 0},   {8, 0, 8},    {8, 8, 0},  {12, 12, 12}};

// Uses the squared RGB distance to each palette colour and ignores alpha. A tie keeps the lower
// index, since only a strictly smaller distance replaces the best. Example: grey (128, 128, 128)
// is 3 × 8² = 192 from index 8 at 136, and much further from every other colour, so it maps to 8.
int nearestColour(const std::uint8_t* rgba) {
  int best = 0;
  // -1 marks that no distance has been seen yet, so index 0 is always taken first.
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
  // Built on the first call and kept; a function-local static is initialised once, even with
  // several threads.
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

// One pixel as stored: 8-bit samples (0..255) or 16-bit ones (0..65535).
struct StoredPixel {
  // Palette pixels fill these with 8-bit values, so sixteenBit decides how every sample is read.
  std::array<std::uint16_t, 4> samples;  // red, green, blue, alpha
};

// What libpng made of a file: the picture's size, and for a 48 × 48 one its pixels.
struct DecodedPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool sixteenBit = false;
  // Left empty unless the picture is 48 × 48 and was read whole.
  std::vector<StoredPixel> pixels;
  // The first pixel whose palette index lies beyond the PNG's palette, or -1.
  int outOfPalettePixel = -1;
  // Kept with paletteSize only for the message naming the first out-of-palette pixel.
  int outOfPaletteIndex = 0;
  int paletteSize = 0;
};

// Reading a PNG from memory. libpng reports errors by longjmp, so the reading function holds
// no object with a destructor between its setjmp and the calls that may jump.
struct MemoryReader {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t offset;
  // Filled by onPngError. It starts zeroed where the reader is made, so an empty message means
  // libpng gave none.
  char message[160];
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // offset never exceeds size, so size - offset cannot wrap. png_error does not return: it reaches
  // onPngError, which jumps out.
  if (count > reader->size - reader->offset) png_error(png, "the file ends early");
  std::memcpy(out, reader->bytes + reader->offset, count);
  reader->offset += count;
}

void onPngError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<MemoryReader*>(png_get_error_ptr(png));
  // snprintf with "%s" cuts a long message to 159 characters and always ends it with a NUL.
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  // Jumps back to the setjmp in readPngRows, which destroys the read structures and returns false.
  png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop reading.
void onPngWarning(png_structp, png_const_charp) {}

// Known chunks that a portrait does without, five bytes each (the name and a NUL).
constexpr png_byte kSkippedChunks[] =
    "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0gAMA\0cHRM\0sRGB\0bKGD\0hIST\0pHYs\0sBIT\0tIME\0oFFs\0"
    "pCAL\0sCAL";

// libpng rejects a wider or taller picture in png_read_info. Anything up to 4096 is read far
// enough to report its size.
constexpr png_uint_32 kMaxSide = 4096;  // enough to name a wrong size, far below any danger
// The widest row the transforms below can give: 48 pixels of 4 samples at 2 bytes, 384 bytes.
constexpr std::size_t kMaxRowBytes = kPortraitSide * 8;  // RGBA, 16 bits a sample

// Fills `rows` (48 rows of kMaxRowBytes) and `decoded`'s header fields; false with the message
// in `reader`.
bool readPngRows(MemoryReader& reader, std::uint8_t* rows, DecodedPng& decoded, png_colorp palette,
                 int& paletteSize, png_bytep alphas, int& alphaCount, bool& isPalette) {
  // Every exit destroys the read structures made here. A size other than 48 × 48 returns true with
  // only width and height set.
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onPngError, onPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero when onPngError jumps back, so every later libpng failure lands here.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, readFromMemory);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  // These two lines cap how many ancillary chunks libpng keeps and how much it allocates for one,
  // against lengths a file merely claims.
  png_set_chunk_cache_max(png, 64);
  png_set_chunk_malloc_max(png, 64 * 1024);
  // A portrait needs its header, palette, transparency and pixels. Every other chunk is
  // skipped unread: libpng would allocate what a text chunk's length says before reading it.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  // sizeof kSkippedChunks is 17 names of 5 bytes, 85 in all, the last NUL being the literal's own,
  // so 17 is passed.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                              static_cast<int>(sizeof kSkippedChunks / 5));
  // Reads up to the image data, applying the size limits and chunk rules set above.
  png_read_info(png, info);
  decoded.width = png_get_image_width(png, info);
  decoded.height = png_get_image_height(png, info);
  // Any other size stops here, before a transform is set or a row is read; decodePng reports it.
  if (decoded.width != kPortraitSide || decoded.height != kPortraitSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  const int colourType = png_get_color_type(png, info);
  isPalette = colourType == PNG_COLOR_TYPE_PALETTE;
  if (isPalette) {
    // The indexes as they are, one a byte; the colours come from the PNG's own palette.
    png_set_packing(png);
    // png_set_packing, set just before, spreads 1-, 2- and 4-bit indexes to a byte each, so a row
    // holds 48 index bytes.
    png_colorp colours = nullptr;
    png_get_PLTE(png, info, &colours, &paletteSize);
    std::memcpy(palette, colours, sizeof(png_color) * static_cast<std::size_t>(paletteSize));
    png_bytep transparency = nullptr;
    // Without a tRNS chunk alphaCount stays 0, and every index then reads as opaque.
    if (png_get_tRNS(png, info, &transparency, &alphaCount, nullptr) != 0 &&
        transparency != nullptr) {
      std::memcpy(alphas, transparency, static_cast<std::size_t>(alphaCount));
    }
  } else {
    // No png_set_gamma: the samples stay as stored.
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
  }
  // Interlaced files are deinterlaced by png_read_image into the same rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Read after png_read_update_info, so it reflects the transforms.
  decoded.sixteenBit = png_get_bit_depth(png, info) == 16;
  // Rows are laid kMaxRowBytes apart, so a longer row is turned into an error before any row is
  // read.
  if (png_get_rowbytes(png, info) > kMaxRowBytes) png_error(png, "unexpected row size");
  png_bytep rowPointers[kPortraitSide];
  // Rows sit kMaxRowBytes apart whatever their real length, and decodePng relies on that when it
  // indexes them.
  for (int row = 0; row < kPortraitSide; ++row) rowPointers[row] = rows + row * kMaxRowBytes;
  png_read_image(png, rowPointers);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::optional<DecodedPng> decodePng(std::span<const std::uint8_t> bytes, std::string& message) {
  DecodedPng decoded;
  // A size that rules the picture out is named without decoding anything.
  if (const auto size = pngHeaderSize(bytes);
      size && (size->width != kPortraitSide || size->height != kPortraitSide)) {
    // The size alone is returned, with no pixels and no message. A missing header, or a 48 × 48
    // one, goes on to the checks below.
    decoded.width = size->width;
    decoded.height = size->height;
    return decoded;
  }
  // Counting stops just past the limit, so a file whose data would inflate to gigabytes costs
  // little to reject.
  if (inflatedImageBytes(bytes, kMaxInflatedImageBytes) > kMaxInflatedImageBytes) {
    message = "its image data inflates to more than " +
              authoring::countWithCommas(kMaxInflatedImageBytes) +
              " bytes, more than a 640 x 400 picture needs";
    return std::nullopt;
  }
  MemoryReader reader{bytes.data(), bytes.size(), 0, {}};
  // 48 rows of kMaxRowBytes, 18,432 bytes, enough for any row width that readPngRows accepts.
  std::vector<std::uint8_t> rows(kPortraitSide * kMaxRowBytes);
  png_color palette[PNG_MAX_PALETTE_LENGTH];
  std::uint8_t alphas[PNG_MAX_PALETTE_LENGTH];
  int paletteSize = 0;
  int alphaCount = 0;
  bool isPalette = false;
  if (!readPngRows(reader, rows.data(), decoded, palette, paletteSize, alphas, alphaCount,
                   isPalette)) {
    // The fallback covers a failure with no libpng message, such as the read structure not being
    // created.
    message = reader.message[0] != '\0' ? reader.message : "libpng cannot read it";
    return std::nullopt;
  }
  // This is libpng's own size check, for a file whose header pngHeaderSize could not read.
  if (decoded.width != kPortraitSide || decoded.height != kPortraitSide) return decoded;
  decoded.paletteSize = paletteSize;
  decoded.pixels.resize(kPortraitPixels);
  for (int pixel = 0; pixel < kPortraitPixels; ++pixel) {
    // Each row begins kMaxRowBytes after the one before; e.g. pixel 100 is row 2, column 4.
    const std::uint8_t* row = rows.data() + (pixel / kPortraitSide) * kMaxRowBytes;
    const int column = pixel % kPortraitSide;
    auto& samples = decoded.pixels[static_cast<std::size_t>(pixel)].samples;
    if (isPalette) {
      const int index = row[column];
      // Only the first such pixel is kept for the message. Its samples stay zero, and
      // decodePortraitPng rejects the picture before using them.
      if (index >= paletteSize) {
        if (decoded.outOfPalettePixel < 0) {
          decoded.outOfPalettePixel = pixel;
          decoded.outOfPaletteIndex = index;
        }
        continue;
      }
      // Palette entries are 8-bit, so sixteenBit stays false. An index past the tRNS entries is
      // opaque, 0xFF.
      samples = {palette[index].red, palette[index].green, palette[index].blue,
                 static_cast<std::uint16_t>(index < alphaCount ? alphas[index] : 0xFF)};
    } else if (decoded.sixteenBit) {
      for (int sample = 0; sample < 4; ++sample) {
        // 16-bit samples are big-endian, 8 bytes a pixel: red, green, blue, alpha.
        const std::uint8_t* at = row + column * 8 + sample * 2;
        samples[static_cast<std::size_t>(sample)] = static_cast<std::uint16_t>(at[0] << 8 | at[1]);
      }
    } else {
      for (int sample = 0; sample < 4; ++sample) {
        // 8-bit rows hold 4 bytes a pixel in the same order.
        samples[static_cast<std::size_t>(sample)] = row[column * 4 + sample];
      }
    }
  }
  return decoded;
}

// Gives six or twelve hex digits by depth, e.g. "#888888" or "#888888888888 (16-bit)". Alpha is
// added in decimal only when the pixel is not fully opaque.
std::string hexColour(const StoredPixel& pixel, bool sixteenBit) {
  char text[32];
  if (sixteenBit) {
    std::snprintf(text, sizeof text, "#%04X%04X%04X (16-bit)", pixel.samples[0], pixel.samples[1],
                  pixel.samples[2]);
  } else {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", pixel.samples[0], pixel.samples[1],
                  pixel.samples[2]);
  }
  std::string colour = text;
  const int opaque = sixteenBit ? 0xFFFF : 0xFF;
  if (pixel.samples[3] != opaque) colour += " with alpha " + std::to_string(pixel.samples[3]);
  return colour;
}

// The palette index whose colour the pixel holds exactly, or -1.
int exactColour(const StoredPixel& pixel, bool sixteenBit) {
  // A level L is L × 17 in 8 bits and L × 17 × 257 in 16.
  const int scale = sixteenBit ? 17 * 257 : 17;
  // A pixel that is not fully opaque never matches, so transparency is reported on its own.
  // Example of the scale: level 8 is 136 (0x88) in 8 bits and 34952 (0x8888) in 16. Equality is
  // exact, so 0x8889 matches nothing.
  const int opaque = sixteenBit ? 0xFFFF : 0xFF;
  if (pixel.samples[3] != opaque) return -1;
  for (int index = 0; index < kColourCount; ++index) {
    bool same = true;
    for (int channel = 0; channel < 3; ++channel) {
      same = same &&
             pixel.samples[static_cast<std::size_t>(channel)] == kLevels[index][channel] * scale;
    }
    if (same) return index;
  }
  return -1;
}

int nearestColour(const StoredPixel& pixel, bool sixteenBit) {
  std::uint8_t rgba[4];
  for (int sample = 0; sample < 4; ++sample) {
    const std::uint16_t value = pixel.samples[static_cast<std::size_t>(sample)];
    // 16-bit samples keep their high byte, e.g. 0x8899 becomes 0x88, before the 8-bit search.
    rgba[sample] = static_cast<std::uint8_t>(sixteenBit ? value >> 8 : value);
  }
  return nearestColour(rgba);
}

std::string pixelName(int pixel) {
  // Column first, then row, counted from 0: pixel 100 is "pixel (4, 2)".
  return "pixel (" + std::to_string(pixel % kPortraitSide) + ", " +
         std::to_string(pixel / kPortraitSide) + ")";
}

}  // namespace

std::optional<PortraitPixels> decodePortraitPng(std::span<const std::uint8_t> bytes,
                                                const std::string& fileName,
                                                ColourMatching matching, Diagnostics& problems) {
  std::string message;
  // Three checks come first: a read failure, a wrong size and an out-of-palette index each end
  // with one problem. Only a 48 × 48 picture with valid indexes reaches the colour matching.
  const auto decoded = decodePng(bytes, message);
  if (!decoded) {
    problems.push_back({fileName, 0, "cannot read the PNG: " + message});
    return std::nullopt;
  }
  if (decoded->width != kPortraitSide || decoded->height != kPortraitSide) {
    problems.push_back({fileName, 0,
                        "the picture is " + std::to_string(decoded->width) + " x " +
                            std::to_string(decoded->height) + " pixels; a portrait is 48 x 48"});
    return std::nullopt;
  }
  if (decoded->outOfPalettePixel >= 0) {
    problems.push_back({fileName, 0,
                        pixelName(decoded->outOfPalettePixel) + " is index " +
                            std::to_string(decoded->outOfPaletteIndex) +
                            ", beyond the PNG's palette of " +
                            std::to_string(decoded->paletteSize) + " colours"});
    return std::nullopt;
  }
  // One line for transparency however many pixels have it; each other pixel off the palette
  // on a line of its own, the first of them.
  constexpr authoring::DiagnosticKind kOffPalette{"pixels not in the palette",
                                                  "--nearest maps them"};
  // Taken before any line is added for this picture, so the transparency line can go ahead of the
  // off-palette ones.
  const auto firstProblem = static_cast<std::ptrdiff_t>(problems.size());
  authoring::CappedDiagnostics capped(problems);
  PortraitPixels pixels{};
  bool exact = true;
  int firstTransparent = -1;
  int transparentCount = 0;
  const int opaque = decoded->sixteenBit ? 0xFFFF : 0xFF;
  for (int pixel = 0; pixel < kPortraitPixels; ++pixel) {
    const StoredPixel& stored = decoded->pixels[static_cast<std::size_t>(pixel)];
    // Under exact matching every pixel is still visited, so one run reports all the off-palette
    // pixels.
    int found = exactColour(stored, decoded->sixteenBit);
    if (found < 0 && matching == ColourMatching::exact) {
      exact = false;
      // A pixel that is not opaque is counted rather than reported on its own, whatever its
      // colour.
      if (stored.samples[3] != opaque) {
        if (firstTransparent < 0) firstTransparent = pixel;
        ++transparentCount;
      } else if (capped.wouldKeep(kOffPalette, fileName)) {
        capped.add(kOffPalette,
                   {fileName, 0,
                    pixelName(pixel) + " is " + hexColour(stored, decoded->sixteenBit) +
                        ", not a palette colour (--nearest maps it)"});
      } else {
        capped.countMore(kOffPalette, 1, {fileName, 0, ""});
      }
      continue;
    }
    // With nearest matching, alpha is ignored and the RGB is mapped; e.g. a 16-bit grey of 0x8899
    // reads as 0x88 and maps to index 8.
    if (found < 0) found = nearestColour(stored, decoded->sixteenBit);
    pixels[static_cast<std::size_t>(pixel)] = static_cast<std::uint8_t>(found);
  }
  if (firstTransparent >= 0) {
    // Inserted at firstProblem, the line comes before this picture's off-palette lines, while
    // problems added before this call stay ahead of it.
    problems.insert(problems.begin() + firstProblem,
                    {fileName, 0,
                     "has transparency: qa98's portraits are opaque; flatten it on black (" +
                         countOf(static_cast<std::size_t>(transparentCount), "pixel") +
                         " not opaque, the first " + pixelName(firstTransparent) + ")"});
  }
  capped.addCountLines();
  // Under exact matching, any unmatched pixel means nothing is returned; the partly filled pixels
  // are discarded.
  if (!exact) return std::nullopt;
  return pixels;
}

std::optional<PortraitPixels> readPortraitPng(const std::filesystem::path& path,
                                              ColourMatching matching, Diagnostics& problems) {
  const std::string name = path.string();
  // Reading is capped at kMaxPortraitPngBytes.
  const auto bytes = readFileBytes(path, kMaxPortraitPngBytes);
  if (!bytes) {
    std::error_code error;
    // file_size tells an oversize file apart from one that could not be read. When it fails too,
    // unreadableReason explains instead.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    problems.push_back({name, 0,
                        !error && size > kMaxPortraitPngBytes
                            ? "the file is " + std::to_string(size) +
                                  " bytes; a portrait's PNG is at most " +
                                  std::to_string(kMaxPortraitPngBytes)
                            : unreadableReason(path)});
    return std::nullopt;
  }
  return decodePortraitPng(bytesOf(*bytes), name, matching, problems);
}

namespace {

// Three bytes a pixel in row order. index % kColourCount keeps any stored byte inside the palette
// table.
std::vector<std::uint8_t> portraitRgb(const PortraitPixels& pixels) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(kPortraitPixels * 3);
  for (const std::uint8_t index : pixels) {
    const Rgb& colour = paletteColours()[index % kColourCount];
    rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
  }
  return rgb;
}

}  // namespace

bool writePortraitPng(const std::filesystem::path& path, const PortraitPixels& pixels) {
  // Only the success of writeFileAtomically is passed on.
  return writeFileAtomically(path, encodePortraitPng(pixels)).succeeded();
}

std::string encodePortraitPng(const PortraitPixels& pixels) {
  return encodeRgbPng(portraitRgb(pixels), kPortraitSide, kPortraitSide);
}

std::optional<PortraitPixels> parsePortraitGrid(std::string_view text, const std::string& fileName,
                                                Diagnostics& problems) {
  PortraitPixels pixels{};
  const std::size_t problemsBefore = problems.size();
  int row = 0;
  int lineNumber = 0;
  // Lines are split on '\n', and a trailing '\r' is dropped so CRLF files read alike. The last
  // line needs no newline.
  while (!text.empty()) {
    ++lineNumber;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines and lines starting with '#' are skipped: they advance lineNumber but not row.
    if (line.empty() || line[0] == '#') continue;
    // A 49th row is reported once, and parsing stops.
    if (row == kPortraitSide) {
      problems.push_back({fileName, lineNumber, "a portrait has 48 rows; this is one more"});
      break;
    }
    // A row of the wrong length is reported, but up to its first 48 characters are still read, so
    // a stray character in it is reported too.
    if (line.size() != kPortraitSide) {
      problems.push_back({fileName, lineNumber,
                          "the row has " + std::to_string(line.size()) + " characters, not 48"});
    }
    for (std::size_t column = 0; column < std::min<std::size_t>(line.size(), kPortraitSide);
         ++column) {
      // A character's position in kGridCharacters is its palette index.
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
    // row advances even for a row with problems, so it counts every grid line read.
    ++row;
  }
  // A short grid is reported only when nothing else was, since a bad row already explains the
  // file. lineNumber is then the last line read.
  if (row < kPortraitSide && problems.size() == problemsBefore) {
    problems.push_back(
        {fileName, lineNumber, "the grid has " + std::to_string(row) + " rows; a portrait has 48"});
  }
  // Only problems added by this call count, not earlier ones in the list; any of them means no
  // pixels are returned.
  if (problems.size() != problemsBefore) return std::nullopt;
  return pixels;
}

// Writes 48 characters a row, each row ending in '\n', with no comment lines; index % kColourCount
// picks each character.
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
