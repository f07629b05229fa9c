#pragma once
// A machine bound for one test, on a fresh empty disk of its own, with the program's records in
// their state before a first run, the headless host typing a key script, and the trace kept
// in memory, so that tests read what the program did.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "flow/program_state.h"
#include "hosts/automation/key_script.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "support/test_support.h"
#include "support/trace_recorder.h"
#include "volumes/directory_volume.h"

namespace qa98::test {

class MachineTest : public testing::Test {
 protected:
  // Attaches a headless host typing `keys` (a --keys list); snapshots go to `snapshots`.
  void useKeys(std::string_view keys, host::SnapshotWriter* snapshots = nullptr) {
    const host::KeyScriptParse parse = host::parseKeyScript(keys);
    ASSERT_EQ(parse.error, "");
    host_ = std::make_unique<host::HeadlessHost>(parse.script, host::Pacing::turbo, snapshots);
    machine_.attachHost(host_.get());
  }

  void SetUp() override {
    resetProgramState();
    machine_.setTraceSink(&trace_);
  }
  void TearDown() override {
    machine_.setTraceSink(nullptr);
    machine_.attachHost(nullptr);
  }

  TemporaryDirectory disk_;
  pc98::Machine machine_{std::make_unique<volumes::DirectoryVolume>(disk_.path())};
  MachineBinding binding_{machine_};
  TraceRecorder trace_;
  std::unique_ptr<host::HeadlessHost> host_;
};

}  // namespace qa98::test
