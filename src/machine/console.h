#pragma once
// The console's output side: turns the bytes written to it into text-screen cells, with its
// escape sequences, control bytes and Shift-JIS pairs. Any byte sequence is safe: parameters
// are clamped, unknown sequences are dropped and the parameter buffer is bounded.

#include <array>
#include <cstdint>

#include "machine/text_screen.h"

namespace qa98::pc98 {

// What a byte did besides changing cells, for the machine to act on.
enum class ConsoleEffect { none, bell };

class Console {
 public:
  explicit Console(TextScreen& screen) : screen_(screen) {}

  ConsoleEffect put(std::uint8_t byte);
  // Forgets a half-received sequence or lead byte.
  void reset();

 private:
  enum class State { text, escape, controlSequence, positionRow, positionColumn };
  static constexpr int kMaxParameters = 8;
  static constexpr int kMaxParameterValue = 9999;

  ConsoleEffect putText(std::uint8_t byte);
  void putControlSequenceByte(std::uint8_t byte);
  void runControlSequence(std::uint8_t finalByte);
  void runPrivateMode(std::uint8_t finalByte);
  void selectGraphicRendition();
  int parameter(int index, int fallback) const;
  void flushLeadByte();

  TextScreen& screen_;
  State state_ = State::text;
  std::uint8_t leadByte_ = 0;  // a Shift-JIS lead byte waiting for its trail, or 0
  std::array<int, kMaxParameters> parameters_{};
  int parameterCount_ = 0;
  bool parameterStarted_ = false;
  bool privateMarker_ = false;  // ESC [ > ...
  bool sequenceBroken_ = false;
  int positionRow_ = 0;
};

}  // namespace qa98::pc98
