/*
 * Runs a set on a directory disk with keys from a parsed script instead of a user. A parse error
 * returns nothing, with the message in error. Otherwise, at every key wait, KeyWaitHost composes
 * the screen's RGB picture, hands it with the text rows to the caller's callback, and then types
 * the script's next group of keys.
 */
#include <vector>

#include "app/run.h"
#include "hosts/automation/key_script.h"
#include "hosts/automation/key_script_player.h"
#include "hosts/key_path.h"
#include "machine/machine.h"
#include "machine/text_snapshot.h"
#include "volumes/directory_volume.h"

namespace qa98::app {

namespace {

// The picture handed to the caller is the machine's composed screen, so both sizes must agree.
static_assert(kPictureWidth == pc98::kScreenWidth && kPictureHeight == pc98::kScreenHeight);

// Shows each key wait to the caller and types the script; sounds and real time are nobody's.
class KeyWaitHost final : public pc98::Host {
 public:
  KeyWaitHost(host::KeyScript script, const std::function<void(const KeyWaitScreen&)>& onKeyWait)
      : script_(std::move(script)), onKeyWait_(onKeyWait), picture_(pc98::kComposedRgbBytes) {}

  void waitForKey(pc98::Machine& machine) override {
    machine.composeRgb(
        std::span<std::uint8_t, pc98::kComposedRgbBytes>(picture_.data(), picture_.size()));
    onKeyWait_({picture_, pc98::textSnapshotRows(machine.textScreen())});
    script_.typeNextGroup(machine, keys_);
  }

  void onTimeAdvanced(pc98::Machine& machine) override { machine.dropBuzzerEvents(); }

 private:
  host::KeyScriptPlayer script_;
  host::KeyPath keys_;
  // Held by reference: the callback must outlive the host, as runWithKeyScript's parameter does.
  const std::function<void(const KeyWaitScreen&)>& onKeyWait_;
  std::vector<std::uint8_t> picture_;
};

}  // namespace

std::optional<RunOutcome> runWithKeyScript(
    const std::filesystem::path& disk, std::string_view keys,
    const std::function<void(const KeyWaitScreen&)>& onKeyWait, std::string& error) {
  host::KeyScriptParse parsed = host::parseKeyScript(keys);
  if (!parsed.error.empty()) {
    error = parsed.error;
    return std::nullopt;
  }
  pc98::Machine machine(std::make_unique<volumes::DirectoryVolume>(disk));
  KeyWaitHost host(std::move(parsed.script), onKeyWait);
  const std::string arguments[] = {"qa98"};
  return runOnMachine(machine, host, arguments);
}

}  // namespace qa98::app
