#pragma once
// Turns the bytes a terminal sends in raw mode into PC-98 keys: cursor keys from their escape
// sequences, Return, Backspace, printable characters, Ctrl-C as the console break, and a lone
// ESC byte as the ESC key. A few keys belong to the host instead: Tab (fast-forward), Ctrl-Z
// (suspend) and Ctrl-\ (quit).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qa98::host {

struct TerminalKey {
  enum class Kind { character, consoleBreak, fastForward, suspend, quit } kind = Kind::character;
  std::uint8_t code = 0;
  std::uint8_t scanCode = 0;
  friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

class TerminalInput {
 public:
  // Adds bytes as they arrive and returns the keys they complete. An ESC at the end stays
  // pending: it may start a cursor key's sequence.
  std::vector<TerminalKey> feed(std::string_view bytes);
  // Nothing more came in time: a pending ESC is the ESC key, a cut-off sequence is dropped.
  std::vector<TerminalKey> flushPending();
  bool hasPending() const { return !pending_.empty(); }

 private:
  // Longest escape sequence kept while waiting for its end; longer ones are dropped.
  static constexpr std::size_t kMaxSequenceBytes = 16;

  std::string pending_;
};

}  // namespace qa98::host
