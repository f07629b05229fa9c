/*
 * Checks how TerminalInput turns raw terminal bytes into machine keys, each with a kind, a
 * character code and a scan code. Bytes go in through feed, which returns the keys it can already
 * decide. Bytes that may still begin a sequence are held until flushPending releases them. The
 * table test feeds each case whole and then flushes. The split test feeds one sequence a byte at a
 * time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/terminal_input.h"

namespace {

using qa98::host::TerminalKey;

// Builds an expected character key from the machine's code and scan code.
TerminalKey key(std::uint8_t code, std::uint8_t scanCode) {
  return {TerminalKey::Kind::character, code, scanCode};
}
// Host keys carry zero for both code and scan code, so only the kind tells them apart.
TerminalKey hostKey(TerminalKey::Kind kind) {
  return {kind, 0, 0};
}
const TerminalKey kBreak = hostKey(TerminalKey::Kind::consoleBreak);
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
      // Keys of the host: they never reach the machine as characters.
      {"tab is fast-forward", "\t", {hostKey(TerminalKey::Kind::fastForward)}},
      {"ctrl-z suspends", "\x1a", {hostKey(TerminalKey::Kind::suspend)}},
      {"ctrl-backslash quits", "\x1c", {hostKey(TerminalKey::Kind::quit)}},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh decoder for each case, so bytes held from one case cannot join the next.
    qa98::host::TerminalInput input;
    std::vector<TerminalKey> keys = input.feed(c.bytes);
    // Flushing stands for the pause: a held lone "\x1b" comes out here as kEscKey.
    for (const TerminalKey& pending : input.flushPending()) keys.push_back(pending);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(TerminalInput, CursorKeySplitAcrossReadsIsOneKey) {
  qa98::host::TerminalInput input;
  // ESC and then "[" each return nothing and stay held, so "B" completes ESC [ B as one down key
  // (0x0A, scan 0x3D).
  EXPECT_TRUE(input.feed("\x1b").empty());
  EXPECT_TRUE(input.hasPending());
  EXPECT_TRUE(input.feed("[").empty());
  EXPECT_EQ(input.feed("B"), std::vector<TerminalKey>{key(0x0A, 0x3D)});
  EXPECT_FALSE(input.hasPending());
}

}  // namespace
