// The terminal host's two readers of outside bytes. Any bytes written to the machine's console,
// with graphics under them, give frames that are valid UTF-8 and hold no control byte and no
// control sequence but the host's own (cursor placement, colours, cursor shown or hidden), so a
// data file can never reach the user's terminal with a sequence of its own. Any bytes from the
// terminal give keys, and nothing stays pending once the input is flushed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/terminal/terminal_frame.h"
#include "hosts/terminal/terminal_input.h"
#include "machine/machine.h"

namespace {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "terminal invariant broken: %s\n", what);
  std::abort();
}

// One code point of well-formed UTF-8 at `position`; false for a malformed one.
bool takeCodePoint(std::string_view text, std::size_t& position, char32_t& codePoint) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(position);
  int length = 0;
  char32_t value = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    ++position;
    return true;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2, value = lead & 0x1f, lowest = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, value = lead & 0x0f, lowest = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, value = lead & 0x07, lowest = 0x10000;
  } else {
    return false;
  }
  if (position + length > text.size()) return false;
  for (int index = 1; index < length; ++index) {
    if ((byte(position + index) & 0xc0) != 0x80) return false;
    value = (value << 6) | (byte(position + index) & 0x3f);
  }
  if (value < lowest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return false;
  codePoint = value;
  position += static_cast<std::size_t>(length);
  return true;
}

// ESC [ then an optional '?', digits and ';', and one of the final bytes the host sends.
bool takeHostSequence(std::string_view text, std::size_t& position) {
  if (position + 1 >= text.size() || text[position + 1] != '[') return false;
  std::size_t at = position + 2;
  if (at < text.size() && text[at] == '?') ++at;
  while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == ';')) ++at;
  if (at >= text.size() || std::string_view("HmhlJK").find(text[at]) == std::string_view::npos) {
    return false;
  }
  position = at + 1;
  return true;
}

void checkFrame(std::string_view frame) {
  std::size_t position = 0;
  while (position < frame.size()) {
    if (frame[position] == '\x1b') {
      check(takeHostSequence(frame, position), "a control sequence that is not the host's");
      continue;
    }
    char32_t codePoint = 0;
    check(takeCodePoint(frame, position, codePoint), "malformed UTF-8");
    check(codePoint >= 0x20 && codePoint != 0x7f && (codePoint < 0x80 || codePoint > 0x9f),
          "a control character");
  }
}

void drawSomeGraphics(FuzzedDataProvider& provider, qa98::pc98::Machine& machine) {
  const int shapes = provider.ConsumeIntegralInRange(0, 4);
  for (int shape = 0; shape < shapes; ++shape) {
    machine.setDrawColour(provider.ConsumeIntegralInRange(0, 15));
    machine.drawRectangle(provider.ConsumeBool() ? 3 : 2, provider.ConsumeIntegralInRange(0, 639),
                          provider.ConsumeIntegralInRange(0, 399),
                          provider.ConsumeIntegralInRange(0, 639),
                          provider.ConsumeIntegralInRange(0, 399));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string typed = provider.ConsumeRandomLengthString(256);
  qa98::host::TerminalInput input;
  for (std::size_t start = 0; start < typed.size();) {
    const std::size_t piece = 1 + (static_cast<unsigned char>(typed[start]) % 7);
    input.feed(std::string_view(typed).substr(start, piece));
    start += piece;
  }
  input.flushPending();
  check(!input.hasPending(), "input left pending after a flush");

  qa98::pc98::Machine machine;
  if (provider.ConsumeBool()) machine.setVideoMode(85);
  drawSomeGraphics(provider, machine);
  qa98::host::TerminalFrame frame;
  // Any terminal size, too small ones (the notice instead of the picture) included.
  const qa98::host::TerminalSize terminalSize{provider.ConsumeIntegralInRange(1, 200),
                                              provider.ConsumeIntegralInRange(1, 80)};
  const std::string first = provider.ConsumeRandomLengthString(4096);
  machine.consoleWriteBytes(qa98::ConsoleHandle::standardError, first);
  checkFrame(frame.render(machine));
  // The next frame sends only the rows that changed since.
  machine.consoleWriteBytes(qa98::ConsoleHandle::standardOutput,
                            provider.ConsumeRemainingBytesAsString());
  checkFrame(frame.render(machine));
  frame.redrawAll();
  checkFrame(frame.render(machine, terminalSize));
  checkFrame(frame.render(machine));
  return 0;
}
