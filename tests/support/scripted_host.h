#pragma once
// A host for in-process tests: each time the program waits with an empty queue it records the
// screen and the document's cursors, then types the next group of keys; with none left the run
// ends as a console break (ProgramTerminated when no handler ends it first).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/machine.h"

namespace qa98::test {

struct Key {
  std::uint8_t code;
  std::uint8_t scanCode;
};

inline constexpr Key kDown{0x0A, 0x3D};
inline constexpr Key kUp{0x0B, 0x3A};
inline constexpr Key kReturn{0x0D, 0x1C};
inline constexpr Key kEscape{0x1B, 0x00};
inline constexpr Key kEscapeFromFunctionKey{0x1B, 0x62};
inline constexpr Key kLetterA{'a', 0x1D};

// The screen and the document's cursors at the moment the program waited for a key.
struct WaitRecord {
  std::vector<std::string> rows;  // rows[0] is text row 1, UTF-8, trailing blanks removed
  int questionCursor = 0;
  int answerCursor = 0;
  int bellsSoFar = 0;
  int cursorRow = 0;  // 1-based
};

class ScriptedHost : public pc98::Host {
 public:
  void waitForKey(pc98::Machine& machine) override;
  void onTimeAdvanced(pc98::Machine& machine) override;

  // Starts a new script from its first group.
  void setScript(std::vector<std::vector<Key>> script) {
    groups = std::move(script);
    nextGroup_ = 0;
  }

  std::vector<std::vector<Key>> groups;
  std::vector<WaitRecord> waits;
  // Called at each wait before the next group is typed, e.g. to type keys of its own.
  std::function<void(pc98::Machine&)> onWait;
  // Called as virtual time moves on, e.g. to type keys in the middle of an animation.
  std::function<void(pc98::Machine&)> whileRunning;
  int bells = 0;
  int timeAdvances = 0;

 private:
  std::size_t nextGroup_ = 0;
  std::vector<pc98::BellEvent> bellsTaken_;
};

// The 25 rows of the machine's text screen in UTF-8, trailing blanks removed.
std::vector<std::string> screenRows(const pc98::Machine& machine);

}  // namespace qa98::test
