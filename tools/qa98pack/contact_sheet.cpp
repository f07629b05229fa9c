/*
 * Draws a contact sheet as PNG bytes: screen thumbnails in three columns under a title, a caption
 * and a rule, each with a two-digit number and a label. sheetThumbnail halves a screen by
 * averaging 2 × 2 blocks. drawContactSheet sizes the page from the entry count and paints onto a
 * Page, an RGB buffer whose pixel writes are clipped to its edges. It then encodes the page with
 * encodeRgbPng.
 */
#include "qa98pack/contact_sheet.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "app/run.h"
#include "common/png_file.h"

namespace qa98::pack {

namespace {

using Colour = std::array<std::uint8_t, 3>;

// A quiet dark page, so that the screens' own black and colours stand out.
constexpr Colour kPage = {0x1E, 0x21, 0x27};
// Used both for the one-pixel border round each thumbnail and for the rule under the header.
constexpr Colour kFrame = {0x4A, 0x50, 0x5A};
// Drawn 4 pixels down and right before the frame and picture, which then cover all of it except
// the offset edges.
constexpr Colour kShadow = {0x14, 0x16, 0x1A};
constexpr Colour kTitle = {0xF2, 0xF2, 0xEE};
constexpr Colour kCaption = {0x9A, 0xA2, 0xAE};
constexpr Colour kLabel = {0xDC, 0xDF, 0xE4};
constexpr Colour kNumber = {0xE8, 0xC0, 0x6A};

constexpr int kColumns = 3;
constexpr int kThumbWidth = app::kPictureWidth / 2;
constexpr int kThumbHeight = app::kPictureHeight / 2;
constexpr int kMargin = 40;
constexpr int kGap = 32;
constexpr int kLabelGap = 10;
constexpr int kLabelHeight = 16;
constexpr int kTitleScale = 2;

// Row-major RGB, three bytes per pixel; every pixel write goes through set, which drops pixels off
// the page.
class Page {
 public:
  Page(int width, int height)
      : width_(width), height_(height), rgb_(static_cast<std::size_t>(width * height) * 3) {
    fill(0, 0, width, height, kPage);
  }

  void fill(int x, int y, int width, int height, Colour colour) {
    // The loop ranges are clamped to the page, so a fill reaching past an edge only paints the
    // part inside.
    for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
      for (int column = std::max(x, 0); column < std::min(x + width, width_); ++column) {
        set(column, row, colour);
      }
    }
  }

  // Text in the machine's font, each pixel drawn as a square of `scale`; returns its width.
  int text(int x, int y, std::string_view shiftJis, Colour colour, int scale = 1) {
    // Nonzero bitmap pixels become scale × scale squares; the returned width × scale lets callers
    // place more text after this text.
    const app::TextBitmap bitmap = app::drawInMachineFont(shiftJis);
    for (int row = 0; row < bitmap.height; ++row) {
      for (int column = 0; column < bitmap.width; ++column) {
        if (bitmap.pixels[static_cast<std::size_t>(row * bitmap.width + column)] != 0) {
          fill(x + column * scale, y + row * scale, scale, scale, colour);
        }
      }
    }
    return bitmap.width * scale;
  }

  // Reads kThumbWidth × kThumbHeight RGB triples, the size that sheetThumbnail returns.
  void picture(int x, int y, const std::vector<std::uint8_t>& rgb) {
    for (int row = 0; row < kThumbHeight; ++row) {
      for (int column = 0; column < kThumbWidth; ++column) {
        const std::size_t at = (static_cast<std::size_t>(row) * kThumbWidth + column) * 3;
        set(x + column, y + row, {rgb[at], rgb[at + 1], rgb[at + 2]});
      }
    }
  }

  std::string png() const { return encodeRgbPng(rgb_, width_, height_); }

 private:
  void set(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::copy(colour.begin(), colour.end(),
              rgb_.begin() + (static_cast<std::ptrdiff_t>(y) * width_ + x) * 3);
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> rgb_;
};

}  // namespace

// The input is read as kPictureWidth pixels per row. Each output channel is the rounded mean of
// its 2 × 2 block: for example, 10 + 11 + 11 + 12 = 44, and (44 + 2) / 4 = 11.
std::vector<std::uint8_t> sheetThumbnail(std::span<const std::uint8_t> picture) {
  std::vector<std::uint8_t> thumbnail(static_cast<std::size_t>(kThumbWidth * kThumbHeight) * 3);
  for (int row = 0; row < kThumbHeight; ++row) {
    for (int column = 0; column < kThumbWidth; ++column) {
      for (int channel = 0; channel < 3; ++channel) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            sum += picture[(static_cast<std::size_t>(row * 2 + dy) * app::kPictureWidth +
                            static_cast<std::size_t>(column * 2 + dx)) *
                               3 +
                           static_cast<std::size_t>(channel)];
          }
        }
        thumbnail[(static_cast<std::size_t>(row) * kThumbWidth + column) * 3 +
                  static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return thumbnail;
}

std::string drawContactSheet(const std::vector<SheetEntry>& entries, const std::string& title,
                             const std::string& caption) {
  const int count = static_cast<int>(entries.size());
  // At least one row even with no entries keeps the page height positive; 7 entries give (7 + 2) /
  // 3 = 3 rows.
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  const int cellHeight = kThumbHeight + kLabelGap + kLabelHeight;
  // Below the title, drawn 16 × kTitleScale pixels high, comes a 12-pixel gap. Then come the
  // caption, 16 high, and 16 pixels of space before the rule. After the rule's 1 pixel, 28 more
  // pixels lead to the first row.
  const int captionY = kMargin + 16 * kTitleScale + 12;
  const int ruleY = captionY + 16 + 16;
  const int headerHeight = ruleY + 1 + 28;
  const int width = kMargin * 2 + kColumns * kThumbWidth + (kColumns - 1) * kGap;
  const int height = headerHeight + rows * cellHeight + (rows - 1) * kGap + kMargin;
  Page page(width, height);

  page.text(kMargin, kMargin, title, kTitle, kTitleScale);
  page.text(kMargin, captionY, caption, kCaption);
  page.fill(kMargin, ruleY, width - 2 * kMargin, 1, kFrame);

  for (int index = 0; index < count; ++index) {
    // The index fills rows left to right: index 4 lands in column 1 of row 1.
    const int x = kMargin + (index % kColumns) * (kThumbWidth + kGap);
    const int y = headerHeight + (index / kColumns) * (cellHeight + kGap);
    page.fill(x + 4, y + 4, kThumbWidth, kThumbHeight, kShadow);
    page.fill(x - 1, y - 1, kThumbWidth + 2, kThumbHeight + 2, kFrame);
    page.picture(x, y, entries[static_cast<std::size_t>(index)].thumbnail);
    // Appended rather than `"0" + digits`: GCC's -Wrestrict misreads that in optimised builds.
    std::string number(index < 9 ? "0" : "");
    number += std::to_string(index + 1);
    const int labelY = y + kThumbHeight + kLabelGap;
    const int numberWidth = page.text(x, labelY, number, kNumber);
    // The label starts 8 pixels after the number's drawn width.
    page.text(x + numberWidth + 8, labelY, entries[static_cast<std::size_t>(index)].label, kLabel);
  }
  return page.png();
}

}  // namespace qa98::pack
