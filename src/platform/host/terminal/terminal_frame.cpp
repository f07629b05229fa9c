#include "platform/host/terminal/terminal_frame.h"

#include "platform/host/fatal_message.h"
#include "platform/pc98/shift_jis.h"

namespace qa98 {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

void placeCursor(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The SGR that sets a cell's look from scratch.
std::string graphicRendition(std::uint8_t attribute) {
  std::string sgr =
      "\x1b[0;" + std::to_string(30 + TerminalFrame::ansiColour(pc98::attributeColour(attribute)));
  if ((attribute & pc98::kAttributeReverse) != 0) sgr += ";7";
  if ((attribute & pc98::kAttributeUnderline) != 0) sgr += ";4";
  return sgr + "m";
}

bool isReplacedWhole(const std::string& text) {
  return text.empty() || text.find(kReplacement) != std::string::npos;
}

}  // namespace

int TerminalFrame::ansiColour(int machineColour) {
  const int blue = machineColour & 1;
  const int red = (machineColour >> 1) & 1;
  const int green = (machineColour >> 2) & 1;
  return red | (green << 1) | (blue << 2);
}

const std::string& TerminalFrame::singleByteText(std::uint16_t code) {
  auto [entry, inserted] = singleCache_.try_emplace(code);
  if (!inserted) return entry->second;
  std::string& text = entry->second;
  if (code == 0x5c) {
    text = "\xc2\xa5";  // ¥
  } else if (code == 0x7e) {
    text = "\xe2\x80\xbe";  // ‾
  } else if (code >= 0x20 && code <= 0x7d) {
    text = std::string(1, static_cast<char>(code));
  } else if (code >= 0xa1 && code <= 0xdf) {
    text = shiftJisToUtf8(std::string(1, static_cast<char>(code)));
  }
  if (isReplacedWhole(text)) text = kReplacement;
  return text;
}

const std::string& TerminalFrame::doubleByteText(std::uint16_t leftCode) {
  auto [entry, inserted] = doubleCache_.try_emplace(leftCode);
  if (!inserted) return entry->second;
  std::string& text = entry->second;
  const pc98::JisPosition position = pc98::jisFromCellCode(leftCode);
  if (position.row >= 1 && position.column >= 1 && position.column <= 94) {
    const pc98::ShiftJisPair pair = pc98::shiftJisFromJis(position);
    text = shiftJisToUtf8(std::string{static_cast<char>(pair.lead), static_cast<char>(pair.trail)});
  }
  if (isReplacedWhole(text)) text = kReplacement;
  return text;
}

std::string TerminalFrame::render(const pc98::TextScreen& screen) {
  std::string out = "\x1b[?25l";
  for (int row = 0; row < pc98::kTextRows; ++row) {
    placeCursor(out, row, 0);
    int lastAttribute = -1;
    bool placed = true;  // the terminal's cursor stands where the next cell goes
    for (int column = 0; column < pc98::kTextColumns; ++column) {
      const pc98::TextCell& cell = screen.cell(row, column);
      if (cell.attribute != lastAttribute) {
        out += graphicRendition(cell.attribute);
        lastAttribute = cell.attribute;
      }
      if (!placed) placeCursor(out, row, column);
      placed = true;
      const bool secret = (cell.attribute & pc98::kAttributeShown) == 0;
      if (!pc98::isDoubleByteCell(cell.code)) {
        out += secret ? std::string_view(" ") : std::string_view(singleByteText(cell.code));
        continue;
      }
      const bool pairedRight =
          column + 1 < pc98::kTextColumns && !pc98::isRightHalfCell(cell.code) &&
          screen.cell(row, column + 1).code == (cell.code | pc98::kRightHalfBit);
      if (!pairedRight) {
        out += secret ? std::string_view(" ") : kReplacement;
        continue;
      }
      out += secret ? std::string_view("  ") : std::string_view(doubleByteText(cell.code));
      ++column;
      placed = false;  // a terminal may draw it one or two columns wide
    }
  }
  out += "\x1b[0m";
  placeCursor(out, screen.cursorRow(), screen.cursorColumn());
  if (screen.isCursorVisible()) out += "\x1b[?25h";
  return out;
}

}  // namespace qa98
