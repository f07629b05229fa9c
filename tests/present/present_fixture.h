#pragma once
// A bound machine in the state the presentation expects, with a host that types scripted
// keys and records each screen the program waits on, and a trace of the service calls.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/machine_binding.h"
#include "platform/pc98/machine.h"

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

// Each time the program waits with an empty queue, the next group of keys is typed; with
// none left the run ends as a console break (ProgramTerminated, no handler installed).
class ScriptedHost : public Host {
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
  // Called as virtual time moves on, e.g. to type keys in the middle of an animation.
  std::function<void(pc98::Machine&)> whileRunning;
  int bells = 0;

 private:
  std::size_t nextGroup_ = 0;
};

// Collects trace lines without their virtual time.
class TraceRecorder : public pc98::TraceSink {
 public:
  void traceLine(std::string_view line) override;
  std::vector<std::string> lines;
};

class PresentTest : public ::testing::Test {
 protected:
  PresentTest();
  ~PresentTest() override;

  // The document's lines (line 0 the title) into the line table, cursors placed by
  // openDocument.
  void openLines(const std::vector<std::string>& lines);
  // Captions and synthetic portraits into the records.
  void loadSyntheticImages();
  // Types the groups as the program waits; runs `action` until it returns or the keys run out.
  void runWithKeys(std::vector<std::vector<Key>> groups, const std::function<void()>& action);
  void typeNow(Key key) { machine.typeKey(key.code, key.scanCode); }

  std::string row(int oneBasedRow) const;
  const WaitRecord& lastWait() const;
  void startTrace() { machine.setTraceSink(&trace); }
  // Trace lines that start with `prefix`.
  std::vector<std::string> traceLinesStartingWith(const std::string& prefix) const;

  pc98::Machine machine;
  MachineBinding binding{machine};
  ScriptedHost host;
  TraceRecorder trace;
};

// Row r (1-based) of a recorded screen.
const std::string& rowOf(const WaitRecord& wait, int oneBasedRow);

}  // namespace qa98::test
