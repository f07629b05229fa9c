/*
 * Interprets bytes written to the console as a state machine over the text screen. It handles
 * plain text, Shift JIS pairs, control bytes, ESC sequences, ESC = row and column positioning, and
 * CSI sequences with numeric parameters. put dispatches on state_; putText holds a lead byte until
 * the next byte shows whether it is a trail; CSI bytes gather parameters until a final byte runs
 * the command. Only the bell comes back to the caller as an effect, and everything else acts on
 * screen_ directly.
 */
#include "machine/console.h"

#include <algorithm>

#include "machine/private/cell_codes.h"

namespace qa98::pc98 {

namespace {

constexpr std::uint8_t kEscape = 0x1b;

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) to the machine's
// G·4 + R·2 + B colour numbers.
constexpr std::array<int, 8> kAnsiToColour = {0, 2, 4, 6, 1, 3, 5, 7};

// 0 and any unknown value erase to the end, 1 from the start, and 2 the whole range.
EraseRange eraseRangeFor(int value) {
  switch (value) {
    case 1:
      return EraseRange::fromStart;
    case 2:
      return EraseRange::whole;
    default:
      return EraseRange::toEnd;
  }
}

std::uint8_t withColour(std::uint8_t attribute, int colour) {
  // The low five bits of the attribute are kept, and the colour number replaces the bits from
  // kAttributeColourShift up.
  return static_cast<std::uint8_t>((attribute & 0x1f) | (colour << kAttributeColourShift));
}

}  // namespace

void Console::reset() {
  state_ = State::text;
  // The CSI parameters are not cleared here; they are cleared whenever a new sequence starts.
  leadByte_ = 0;
}

void Console::flushLeadByte() {
  // A lead byte without a valid trail: it stands alone, a code the font has no glyph for.
  if (leadByte_ == 0) return;
  screen_.putSingle(leadByte_);
  leadByte_ = 0;
}

ConsoleEffect Console::put(std::uint8_t byte) {
  switch (state_) {
    case State::text:
      return putText(byte);
    case State::escape:
      state_ = State::text;
      if (byte == '[') {
        state_ = State::controlSequence;
        parameters_.fill(0);
        parameterCount_ = 0;
        parameterStarted_ = false;
        privateMarker_ = false;
        sequenceBroken_ = false;
      } else if (byte == '*') {
        screen_.eraseInScreen(EraseRange::whole);
      } else if (byte == '=') {
        state_ = State::positionRow;
      } else if (byte == kEscape) {
        state_ = State::escape;
      }
      // Any other byte after ESC ends an unknown sequence and is dropped with it.
      return ConsoleEffect::none;
    case State::controlSequence:
      if (byte < 0x20 || byte > 0x7e) {
        // A control byte breaks the sequence off and is handled as itself.
        state_ = State::text;
        return putText(byte);
      }
      putControlSequenceByte(byte);
      return ConsoleEffect::none;
    case State::positionRow:
      // Row and column each arrive as a byte offset by 0x20: ESC = '!' '%' moves to row 1, column
      // 5.
      positionRow_ = byte - 0x20;
      state_ = State::positionColumn;
      return ConsoleEffect::none;
    case State::positionColumn:
      screen_.moveCursor(positionRow_, byte - 0x20);
      state_ = State::text;
      return ConsoleEffect::none;
  }
  return ConsoleEffect::none;
}

ConsoleEffect Console::putText(std::uint8_t byte) {
  if (leadByte_ != 0) {
    // A lead byte followed by something that is not a trail is flushed as a single cell, and that
    // byte is then handled as usual.
    if (isShiftJisTrailByte(byte)) {
      screen_.putDouble(leftCellCode(jisFromShiftJis(leadByte_, byte)));
      leadByte_ = 0;
      return ConsoleEffect::none;
    }
    flushLeadByte();
  }
  switch (byte) {
    case 0x07:
      return ConsoleEffect::bell;
    case 0x08:
      screen_.backspace();
      return ConsoleEffect::none;
    case 0x09:
      // DOS expands a tab into blanks up to the next multiple of eight.
      do {
        screen_.putSingle(' ');
      } while (screen_.cursorColumn() % 8 != 0 && !screen_.isWrapPending());
      return ConsoleEffect::none;
    case 0x0a:
      screen_.lineFeed();
      return ConsoleEffect::none;
    case 0x0d:
      screen_.carriageReturn();
      return ConsoleEffect::none;
    case 0x1a:
      screen_.eraseInScreen(EraseRange::whole);
      return ConsoleEffect::none;
    case 0x1b:
      state_ = State::escape;
      return ConsoleEffect::none;
    case 0x1e:
      screen_.moveCursor(0, 0);
      return ConsoleEffect::none;
    default:
      break;
  }
  if (byte < 0x20) return ConsoleEffect::none;  // other control bytes show nothing
  if (isShiftJisLeadByte(byte)) {
    leadByte_ = byte;
    return ConsoleEffect::none;
  }
  screen_.putSingle(byte);
  return ConsoleEffect::none;
}

void Console::putControlSequenceByte(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    // The first digit of a parameter opens a slot; once kMaxParameters slots are used, no new slot
    // opens.
    if (!parameterStarted_) {
      parameterStarted_ = true;
      if (parameterCount_ < kMaxParameters) ++parameterCount_;
    }
    int& value = parameters_[parameterCount_ - 1];
    // Values stop at kMaxParameterValue, so a long run of digits cannot overflow.
    value = std::min(value * 10 + (byte - '0'), kMaxParameterValue);
    return;
  }
  if (byte == ';') {
    // A ';' with no digits before it counts an empty parameter, which reads as 0 because the slots
    // were zeroed: ESC[;5H moves to row 0, column 4.
    if (!parameterStarted_ && parameterCount_ < kMaxParameters) ++parameterCount_;  // empty
    parameterStarted_ = false;
    return;
  }
  // '>' marks a private mode only as the very first byte of the sequence.
  if (byte == '>' && parameterCount_ == 0 && !parameterStarted_) {
    privateMarker_ = true;
    return;
  }
  if (byte >= 0x40) {
    state_ = State::text;
    // A broken sequence is still consumed up to its final byte and then dropped whole.
    if (sequenceBroken_) return;
    if (privateMarker_) {
      runPrivateMode(byte);
    } else {
      runControlSequence(byte);
    }
    return;
  }
  // This covers bytes 0x20 to 0x3F other than digits, ';' and a leading '>'.
  sequenceBroken_ = true;  // any other intermediate byte: the sequence is unknown
}

int Console::parameter(int index, int fallback) const {
  // The fallback applies only past the counted parameters; an empty parameter reads as 0, which is
  // why callers clamp with max.
  if (index >= parameterCount_) return fallback;
  return parameters_[index];
}

void Console::runControlSequence(std::uint8_t finalByte) {
  const int row = screen_.cursorRow();
  const int column = screen_.cursorColumn();
  // Movement counts are at least 1, so ESC[A and ESC[0A both move by one.
  const int count = std::max(1, parameter(0, 1));
  switch (finalByte) {
    case 'H':
    case 'f':
      // Parameters are 1-based and the screen is 0-based; a missing or zero parameter gives row or
      // column 0.
      screen_.moveCursor(std::max(1, parameter(0, 1)) - 1, std::max(1, parameter(1, 1)) - 1);
      break;
    case 'A':
      screen_.moveCursor(row - count, column);
      break;
    case 'B':
      screen_.moveCursor(row + count, column);
      break;
    case 'C':
      screen_.moveCursor(row, column + count);
      break;
    case 'D':
      screen_.moveCursor(row, column - count);
      break;
    case 'J':
      screen_.eraseInScreen(eraseRangeFor(parameter(0, 0)));
      break;
    case 'K':
      screen_.eraseInLine(eraseRangeFor(parameter(0, 0)));
      break;
    case 'm':
      selectGraphicRendition();
      break;
    case 's':
      screen_.saveCursor();
      break;
    case 'u':
      screen_.restoreCursor();
      break;
    default:
      break;  // unknown: dropped
  }
}

void Console::runPrivateMode(std::uint8_t finalByte) {
  if (finalByte != 'h' && finalByte != 'l') return;
  const bool set = finalByte == 'h';
  // ESC[>1h hides the function row, ESC[>3h selects 20 lines and ESC[>5h hides the cursor; the 'l'
  // forms undo each.
  switch (parameter(0, 0)) {
    case 1:
      screen_.setFunctionRowVisibility(set ? Visibility::hidden : Visibility::shown);
      break;
    case 3:
      screen_.setLineMode(set ? LineMode::twentyLines : LineMode::twentyFiveLines);
      break;
    case 5:
      screen_.setCursorVisibility(set ? Visibility::hidden : Visibility::shown);
      break;
    default:
      break;
  }
}

// The attribute starts from white at every sequence; there is no background colour, so a
// background parameter is its colour in reverse.
void Console::selectGraphicRendition() {
  std::uint8_t attribute = kAttributeWhite;
  // With no parameters the loop still runs once with value 0, so ESC[m resets to white.
  const int count = std::max(1, parameterCount_);
  for (int index = 0; index < count; ++index) {
    const int value = parameter(index, 0);
    if (value == 0) {
      attribute = kAttributeWhite;
    } else if (value == 4) {
      attribute |= kAttributeUnderline;
    } else if (value == 5) {
      attribute |= kAttributeBlink;
    } else if (value == 7) {
      attribute |= kAttributeReverse;
    } else if (value == 8 || value == 16) {
      attribute &= static_cast<std::uint8_t>(~kAttributeShown);
    } else if (value >= 17 && value <= 23) {
      constexpr std::array<int, 7> kAliasedAnsi = {1, 4, 5, 2, 3, 6, 7};
      // 17 to 23 are colour aliases: 17 gives ANSI 1, red, which is colour number 2.
      attribute = withColour(attribute, kAnsiToColour[kAliasedAnsi[value - 17]]);
    } else if (value >= 30 && value <= 37) {
      attribute = withColour(attribute, kAnsiToColour[value - 30]);
    } else if (value >= 40 && value <= 47) {
      // A background parameter sets that colour with reverse: 44 gives blue, colour 1, reversed.
      attribute = withColour(attribute, kAnsiToColour[value - 40]) | kAttributeReverse;
    }
  }
  screen_.setAttribute(attribute);
}

}  // namespace qa98::pc98
