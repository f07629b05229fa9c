/*
 * Describes what the console would do with the bytes of a line, for check's warnings.
 * consoleEffects walks the bytes once. A Shift-JIS double-byte character passes as one unit, and
 * an ESC goes to readEscape, which measures the sequence and names its effect. Any other byte
 * below 0x20 is named by controlByteEffect. Every sequence or control byte is counted, but only
 * the first few are written out through shown.
 */
#include "authoring/console_effects.h"

#include <cstdint>
#include <cstdio>

#include "common/shift_jis.h"

namespace qa98::authoring {

namespace {

constexpr char kEscape = 0x1B;

// Bytes as a source writes them: printable ASCII as is, every other byte as \xHH.
std::string shown(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    // A backslash is escaped like a control byte, so the text never holds a bare backslash.
    if (value >= 0x20 && value < 0x7F && value != '\\') {
      text += byte;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", value);
      text += escape;
    }
  }
  return text;
}

const char* controlByteEffect(char byte) {
  switch (byte) {
    case 0x07:
      return "sounds the buzzer";
    case 0x08:
      return "moves the cursor back";
    case 0x09:
      return "moves the cursor to the next tab stop";
    case 0x0A:
      return "moves the cursor down a row";
    case 0x0D:
      return "moves the cursor to the start of the row";
    case 0x1A:
      return "clears the screen";
    case 0x1E:
      return "moves the cursor home";
    default:
      // Any other byte below 0x20 apart from ESC, which readEscape handles.
      return "shows nothing";
  }
}

const char* controlSequenceEffect(char finalByte, bool privateMode) {
  // privateMode means a '>' came right after ESC [.
  if (privateMode) {
    return finalByte == 'h' || finalByte == 'l' ? "switches the function-key row, the line mode "
                                                  "or the cursor"
                                                : "is dropped";
  }
  switch (finalByte) {
    case 'H':
    case 'f':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'u':
      return "moves the cursor";
    case 'J':
      return "erases the screen";
    case 'K':
      return "erases the line";
    case 'm':
      return "changes the colour of the text after it";
    case 's':
      return "saves the cursor position";
    default:
      return "is dropped";
  }
}

// The length of the escape sequence at the start of `bytes` (which begins with ESC) and its
// effect, the way the console reads it.
std::size_t readEscape(std::string_view bytes, const char*& effect) {
  // A lone ESC at the end takes the rest, which is its one byte.
  if (bytes.size() < 2) {
    effect = "starts an escape sequence that the next text ends";
    return bytes.size();
  }
  switch (bytes[1]) {
    case '*':
      effect = "clears the screen";
      return 2;
    case '=':
      effect = "moves the cursor";
      // ESC = takes two more bytes, cut short at the end of the bytes.
      return std::min<std::size_t>(bytes.size(), 4);
    case '[': {
      bool privateMode = false;
      for (std::size_t index = 2; index < bytes.size(); ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        // A control byte breaks the sequence off; the console then acts on it as itself.
        if (byte < 0x20 || byte > 0x7E) {
          effect = "is broken off";
          // The control byte is left out of the length, so consoleEffects reaches it next and
          // describes it as itself.
          return index;
        }
        if (byte == '>' && index == 2) privateMode = true;
        // The first byte at 0x40 or above ends the sequence. In ESC [ 2 J the '2' is a parameter
        // and 'J' ends it at length 4.
        if (byte >= 0x40) {
          effect = controlSequenceEffect(static_cast<char>(byte), privateMode);
          return index + 1;
        }
      }
      effect = "starts an escape sequence that the next text ends";
      return bytes.size();
    }
    default:
      effect = "is dropped with the byte after it";
      return 2;
  }
}

}  // namespace

ConsoleEffects consoleEffects(std::string_view bytes, std::size_t shownAtMost) {
  ConsoleEffects effects;
  const auto add = [&](std::string_view sequence, const char* effect) {
    // count always grows, but text is built only while fewer than shownAtMost have been shown, so
    // with 0 the effects are counted alone.
    if (effects.count++ < shownAtMost) effects.shown.push_back(shown(sequence) + " " + effect);
  };
  while (!bytes.empty()) {
    const auto byte = static_cast<std::uint8_t>(bytes[0]);
    if (bytes.size() >= 2 && isShiftJisLeadByte(byte) &&
        isShiftJisTrailByte(static_cast<std::uint8_t>(bytes[1]))) {
      bytes.remove_prefix(2);
      continue;
    }
    if (byte == kEscape) {
      const char* effect = nullptr;
      const std::size_t length = readEscape(bytes, effect);
      add(bytes.substr(0, length), effect);
      bytes.remove_prefix(length);
      continue;
    }
    // Bytes from 0x20 up outside a sequence are plain text and are passed over.
    if (byte < 0x20) add(bytes.substr(0, 1), controlByteEffect(bytes[0]));
    bytes.remove_prefix(1);
  }
  return effects;
}

}  // namespace qa98::authoring
