/*
 * Checks the host terminal layer. TerminalInput turns raw terminal bytes into the machine's keys,
 * each a character code and a scan code. TerminalFrame renders a TextScreen as ANSI output. The
 * input cases feed all bytes at once and then call flushPending, because a trailing ESC is held
 * until a pause shows it starts no sequence. The frame test writes escape sequences through a
 * Console into the screen, then searches the rendered string for the expected colour, cursor and
 * character pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/terminal/terminal_frame.h"
#include "platform/host/terminal/terminal_input.h"
#include "platform/pc98/console.h"
#include "platform/pc98/text_screen.h"

namespace {

using qa98::TerminalKey;

// Builds a character key; every expected key in the cases below is made this way except the
// console break.
TerminalKey key(std::uint8_t code, std::uint8_t scanCode) {
  return {TerminalKey::Kind::character, code, scanCode};
}
// A break carries neither code nor scan code; ctrl-c becomes this key instead of a character.
const TerminalKey kBreak{TerminalKey::Kind::consoleBreak, 0, 0};
const TerminalKey kEscKey = key(0x1B, 0x00);

struct InputCase {
  const char* name;
  std::string bytes;
  std::vector<TerminalKey> keys;  // after the bytes and a pause
};

TEST(TerminalInput, DecodesRawBytesIntoMachineKeys) {
  const std::vector<InputCase> cases = {
      {"cursor keys",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {key(0x0B, 0x3A), key(0x0A, 0x3D), key(0x0C, 0x3C), key(0x08, 0x3B)}},
      {"application cursor keys", "\x1bOA\x1bOB", {key(0x0B, 0x3A), key(0x0A, 0x3D)}},
      {"return and enter", "\r\n", {key(0x0D, 0x1C), key(0x0D, 0x1C)}},
      {"lone esc", "\x1b", {kEscKey}},
      {"esc then a letter", "\x1bq", {kEscKey, key('q', 0x10)}},
      {"two escs", "\x1b\x1b", {kEscKey, kEscKey}},
      {"ctrl-c", "a\x03", {key('a', 0x1D), kBreak}},
      {"delete is backspace", "\x7f", {key(0x08, 0x0E)}},
      {"other sequences dropped", "\x1b[5~\x1b[1;5Hx\x1b[200~", {key('x', 0x2A)}},
      {"utf-8 dropped", "\xe3\x81\x82z", {key('z', 0x29)}},
      {"cut-off sequence dropped", "\x1b[1;", {}},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh decoder for each case, so a held ESC from one case cannot reach the next.
    qa98::TerminalInput input;
    std::vector<TerminalKey> keys = input.feed(c.bytes);
    // flushPending stands for the pause: it releases what feed held back, such as a lone ESC, and
    // a cut-off sequence yields nothing, as the last case shows.
    for (const TerminalKey& pending : input.flushPending()) keys.push_back(pending);
    EXPECT_EQ(keys, c.keys);
  }
}

// A sequence split over three reads gives no key until its last byte; in between, hasPending shows
// the partial bytes are held.
TEST(TerminalInput, CursorKeySplitAcrossReadsIsOneKey) {
  qa98::TerminalInput input;
  EXPECT_TRUE(input.feed("\x1b").empty());
  EXPECT_TRUE(input.hasPending());
  EXPECT_TRUE(input.feed("[").empty());
  EXPECT_EQ(input.feed("B"), std::vector<TerminalKey>{key(0x0A, 0x3D)});
  EXPECT_FALSE(input.hasPending());
}

TEST(TerminalFrame, MapsMachineColoursToAnsi) {
  // Machine: 0 black, 1 blue, 2 red, 3 magenta, 4 green, 5 cyan, 6 yellow, 7 white.
  const int ansi[8] = {0, 4, 1, 5, 2, 6, 3, 7};
  for (int colour = 0; colour < 8; ++colour) {
    // Streaming the colour names the failing index in the message.
    EXPECT_EQ(qa98::TerminalFrame::ansiColour(colour), ansi[colour]) << colour;
  }
}

TEST(TerminalFrame, DrawsCellsWithTheirLookAndPlacesTheCursor) {
  qa98::pc98::TextScreen screen;
  qa98::pc98::Console console(screen);
  // Yellow reverse "A", then "\" (the yen sign on the machine), then あ in Shift-JIS.
  for (char byte : std::string("\x1b[3;5H\x1b[7;33mA\x1b[m\\\x82\xa0")) {
    console.put(static_cast<std::uint8_t>(byte));
  }
  const std::string frame = qa98::TerminalFrame().render(screen);
  // The console's row 3 is placed from column 1, and the cells before "A" are drawn as part of the
  // line.
  EXPECT_NE(frame.find("\x1b[3;1H"), std::string::npos);
  // Each change of look starts with a reset (0), and both the machine's "\" and the double-byte
  // character come out in UTF-8.
  EXPECT_NE(frame.find("\x1b[0;33;7mA\x1b[0;37m\xc2\xa5\xe3\x81\x82"), std::string::npos);
  // After the double-width character the next cell is placed explicitly.
  EXPECT_NE(frame.find("\xe3\x81\x82\x1b[3;9H"), std::string::npos);
  // The cursor ends at column 9: the text starts at 5, "A" and the yen sign take one cell each,
  // and the double-width character takes two; "\x1b[?25h" then shows the cursor.
  EXPECT_TRUE(frame.ends_with("\x1b[0m\x1b[3;9H\x1b[?25h"));
}

}  // namespace
