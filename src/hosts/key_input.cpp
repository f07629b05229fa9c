/*
 * Applies a HostKey to the machine the same way on every host: typed keys and Ctrl-C are traced
 * and queued, and Tab's start and end switch fastForward_. A false return leaves the remaining
 * actions to the host. typed_ records that the current wait received input.
 */
#include "hosts/key_input.h"

#include "machine/machine.h"

namespace qa98::host {

bool KeyInput::apply(const HostKey& key, pc98::Machine& machine, RealTimePacer& pacer) {
  switch (key.action) {
    case KeyAction::typeKey:
      type(key, machine);
      return true;
    case KeyAction::consoleBreak:
      typeBreak(machine, "key ctrl-c");
      return true;
    case KeyAction::fastForwardStart:
      fastForward_ = true;
      return true;
    case KeyAction::fastForwardEnd:
      fastForward_ = false;
      // The free-running stretch has no real-time counterpart: pace again from here.
      pacer.restartAt(machine.virtualNanoseconds());
      return true;
    case KeyAction::none:
    case KeyAction::saveScreenshot:
    case KeyAction::toggleFullscreen:
    case KeyAction::toggleSound:
      return false;
  }
  // Reached only for a value outside the enum.
  return false;
}

void KeyInput::type(const HostKey& key, pc98::Machine& machine) {
  machine.traceHostEvent("key " + traceToken(key));
  machine.typeKey(key.code, key.scanCode);
  typed_ = true;
}

void KeyInput::typeBreak(pc98::Machine& machine, std::string_view traceEvent) {
  machine.traceHostEvent(traceEvent);
  machine.typeBreak();
  typed_ = true;
}

}  // namespace qa98::host
