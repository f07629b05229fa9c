#pragma once
// Graphics VRAM: two pages of four bit planes, the drawing and shown page, the drawing
// colour and the analog palette, with the graphics library's drawing calls.

#include <array>
#include <cstdint>

namespace qa98::pc98 {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;
inline constexpr int kBytesPerLine = kScreenWidth / 8;
inline constexpr int kPlaneSize = kBytesPerLine * kScreenHeight;  // 32000
inline constexpr int kPlaneCount = 4;
inline constexpr int kPageCount = 2;
inline constexpr int kColourCount = 16;

// Levels 0..15 of each primary; shown as level × 17.
struct PaletteEntry {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};
using Palette = std::array<PaletteEntry, kColourCount>;

enum class RectangleStyle { outline, filled };
enum class GraphicsDisplay { off, on };

using Plane = std::array<std::uint8_t, kPlaneSize>;
using Page = std::array<Plane, kPlaneCount>;

class GraphicsScreen {
 public:
  GraphicsScreen();

  // The sixteen-colour palette of mode 85, and the eight-colour default of text mode.
  static Palette sixteenColourPalette();
  static Palette eightColourPalette();

  int drawPage() const { return drawPage_; }
  int shownPage() const { return shownPage_; }
  // Pages outside 0..1 are ignored, as on a machine with the two pages.
  void setDrawPage(int page);
  void setShownPage(int page);
  void setDrawColour(int colour) { drawColour_ = colour & (kColourCount - 1); }
  const Palette& palette() const { return palette_; }
  void setPalette(const Palette& palette) { palette_ = palette; }
  bool isDisplayOn() const { return display_ == GraphicsDisplay::on; }
  void setDisplay(GraphicsDisplay display) { display_ = display; }

  void setPixel(int x, int y);
  void drawRectangle(RectangleStyle style, int x1, int y1, int x2, int y2);
  void clearPage(int page);

  int pixel(int page, int x, int y) const;
  Page& page(int page) { return pages_[page]; }
  const Page& page(int page) const { return pages_[page]; }

 private:
  void fillSpan(int y, int xFrom, int xTo);  // inclusive, already clipped

  std::array<Page, kPageCount> pages_{};
  Palette palette_;
  int drawPage_ = 0;
  int shownPage_ = 0;
  int drawColour_ = 7;
  GraphicsDisplay display_ = GraphicsDisplay::off;
};

}  // namespace qa98::pc98
