#pragma once
// A bound machine on a fresh disk in the state the presentation expects (the program's records
// as before a first run, the 16-colour mode set, the stage table filled), with a host that
// types scripted keys and records each screen the program waits on, and a trace of the service
// calls.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "support/scripted_host.h"
#include "support/test_support.h"
#include "support/trace_recorder.h"
#include "volumes/directory_volume.h"

namespace qa98::test {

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
  std::vector<std::string> traceLinesStartingWith(const std::string& prefix) const {
    return trace.linesStartingWith(prefix);
  }

  TemporaryDirectory disk;
  pc98::Machine machine{std::make_unique<volumes::DirectoryVolume>(disk.path())};
  MachineBinding binding{machine};
  ScriptedHost host;
  TraceRecorder trace;
};

// Row r (1-based) of a recorded screen.
const std::string& rowOf(const WaitRecord& wait, int oneBasedRow);

}  // namespace qa98::test
