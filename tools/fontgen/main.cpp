// Builds the font ROM source from unifont's .hex files: 8 × 16 glyphs for the single-byte
// codes, 16 × 16 glyphs for every JIS position whose Shift-JIS code CP932 reads as a
// character that unifont draws. Usage: qa98fontgen PRIMARY.hex FALLBACK.hex OUTPUT.cpp

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/cp932.h"
#include "common/shift_jis.h"
#include "machine/font_rom.h"

namespace {

using Bitmap = std::vector<std::uint8_t>;  // 16 bytes (8 wide) or 32 bytes (16 wide)
using GlyphMap = std::unordered_map<char32_t, Bitmap>;

// The shape of the ROM that font_rom.h describes and the machine reads.
using qa98::pc98::kGlyphHeight;
using qa98::pc98::kJisColumns;
using qa98::pc98::kJisRows;

// Reads "CODEPOINT:HEX" lines; a line that does not parse is skipped.
void readHexFont(const std::string& path, GlyphMap& glyphs) {
  std::ifstream input(path);
  std::string line;
  while (std::getline(input, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 8) continue;
    const std::string hex = line.substr(colon + 1);
    if (hex.size() != 32 && hex.size() != 64) continue;
    char32_t codepoint = 0;
    try {
      codepoint = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
    } catch (...) {
      continue;
    }
    Bitmap bitmap;
    bool valid = true;
    for (std::size_t index = 0; index + 1 < hex.size() && valid; index += 2) {
      try {
        bitmap.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(index, 2), nullptr, 16)));
      } catch (...) {
        valid = false;
      }
    }
    if (valid) glyphs.emplace(codepoint, std::move(bitmap));
  }
}

// The one character CP932 reads in the bytes, or nothing.
std::optional<char32_t> readCharacter(const qa98::Cp932Converter& toUtf32, std::string_view bytes) {
  const std::optional<std::string> output = toUtf32.convert(bytes);
  if (!output || output->size() != 4) return std::nullopt;
  char32_t codepoint = 0;
  for (int index = 3; index >= 0; --index) {
    codepoint = (codepoint << 8) | static_cast<unsigned char>((*output)[index]);
  }
  return codepoint;
}

const Bitmap* findGlyph(const GlyphMap& primary, const GlyphMap& fallback, char32_t codepoint) {
  if (auto found = primary.find(codepoint); found != primary.end()) return &found->second;
  if (auto found = fallback.find(codepoint); found != fallback.end()) return &found->second;
  return nullptr;
}

Bitmap halfWidthBox() {
  Bitmap box(kGlyphHeight, 0x42);
  box[0] = box[kGlyphHeight - 1] = 0x00;
  box[1] = box[kGlyphHeight - 2] = 0x7e;
  return box;
}

// A full-width cell from a glyph: a 16-wide one as it is, an 8-wide one centred.
Bitmap fullWidthFrom(const Bitmap& glyph) {
  if (glyph.size() == 2 * kGlyphHeight) return glyph;
  Bitmap cell(2 * kGlyphHeight, 0);
  for (int line = 0; line < kGlyphHeight; ++line) {
    const unsigned shifted = static_cast<unsigned>(glyph[line]) << 4;
    cell[2 * line] = static_cast<std::uint8_t>(shifted >> 8);
    cell[2 * line + 1] = static_cast<std::uint8_t>(shifted);
  }
  return cell;
}

// The character the machine shows for a single-byte code: ASCII with ¥ and ‾ in place of
// backslash and tilde, and half-width katakana.
std::optional<char32_t> singleByteCharacter(int code) {
  if (code == 0x5c) return U'\u00a5';
  if (code == 0x7e) return U'\u203e';
  if (code >= 0x20 && code <= 0x7d) return static_cast<char32_t>(code);
  if (code >= 0xa1 && code <= 0xdf) return static_cast<char32_t>(0xff61 + code - 0xa1);
  return std::nullopt;
}

void writeBytes(std::ostream& output, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    output << static_cast<int>(bytes[index]) << (index % 32 == 31 ? ",\n" : ",");
  }
  output << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: qa98fontgen PRIMARY.hex FALLBACK.hex OUTPUT.cpp\n";
    return 2;
  }
  GlyphMap primary;
  GlyphMap fallback;
  readHexFont(argv[1], primary);
  readHexFont(argv[2], fallback);
  if (primary.empty() && fallback.empty()) {
    std::cerr << "qa98fontgen: no glyphs in " << argv[1] << " or " << argv[2]
              << " (install Debian's unifont package)\n";
    return 1;
  }
  const qa98::Cp932Converter toUtf32(qa98::Cp932Conversion::toUtf32LittleEndian);

  std::vector<std::uint8_t> halfWidth;
  std::vector<std::uint8_t> halfWidthPresent;
  for (int code = 0; code < 256; ++code) {
    const std::optional<char32_t> character = singleByteCharacter(code);
    const Bitmap* glyph = character ? findGlyph(primary, fallback, *character) : nullptr;
    const bool usable = glyph != nullptr && glyph->size() == kGlyphHeight;
    const Bitmap bitmap = usable ? *glyph : halfWidthBox();
    halfWidth.insert(halfWidth.end(), bitmap.begin(), bitmap.end());
    halfWidthPresent.push_back(usable ? 1 : 0);
  }

  std::vector<std::uint8_t> fullWidth;
  std::vector<int> index(kJisRows * kJisColumns, 0);
  int glyphCount = 0;
  for (int row = 1; row <= kJisRows; ++row) {
    for (int column = 1; column <= kJisColumns; ++column) {
      const auto pair = qa98::shiftJisFromJis({row, column});
      const std::optional<char32_t> character = readCharacter(
          toUtf32, std::string{static_cast<char>(pair.lead), static_cast<char>(pair.trail)});
      if (!character) continue;
      const Bitmap* glyph = findGlyph(primary, fallback, *character);
      if (glyph == nullptr) continue;
      const Bitmap cell = fullWidthFrom(*glyph);
      fullWidth.insert(fullWidth.end(), cell.begin(), cell.end());
      index[(row - 1) * kJisColumns + (column - 1)] = ++glyphCount;
    }
  }

  std::ostringstream output;
  output << "// Generated by qa98fontgen from unifont; do not edit.\n"
         << "#include \"machine/font_rom.h\"\n\n"
         << "namespace qa98::pc98::font_rom_data {\n\n"
         << "const std::uint8_t kHalfWidthGlyphs[256 * 16] = {\n";
  writeBytes(output, halfWidth);
  output << "};\n\nconst std::uint8_t kHalfWidthPresent[256] = {\n";
  writeBytes(output, halfWidthPresent);
  output << "};\n\nconst std::uint16_t kFullWidthIndex[kJisRows * kJisColumns] = {\n";
  for (std::size_t position = 0; position < index.size(); ++position) {
    output << index[position] << (position % 32 == 31 ? ",\n" : ",");
  }
  output << "\n};\n\nconst std::uint8_t kFullWidthGlyphs[" << fullWidth.size() + 1 << "] = {\n";
  writeBytes(output, fullWidth);
  output << "0};\n\n}  // namespace qa98::pc98::font_rom_data\n";

  std::ofstream file(argv[3], std::ios::binary);
  file << output.str();
  if (!file) {
    std::cerr << "qa98fontgen: cannot write " << argv[3] << "\n";
    return 1;
  }
  std::cout << "qa98fontgen: " << glyphCount << " full-width glyphs\n";
  return 0;
}
