/*
 * Routes each key and break into the machine, tracing it before it is queued. typed_ marks input
 * for the current wait. breakTyped_ is set and never cleared, so isRunEnding stays true for the
 * rest of the run.
 */
#include "hosts/key_path.h"

#include <string>

#include "machine/machine.h"

namespace qa98::host {

void KeyPath::type(pc98::Machine& machine, const HostKey& key) {
  typeNamed(machine, key.code, key.scanCode, traceToken(key));
}

void KeyPath::typeNamed(pc98::Machine& machine, std::uint8_t code, std::uint8_t scanCode,
                        std::string_view token) {
  machine.traceHostEvent(std::string("key ").append(token));
  machine.typeKey(code, scanCode);
  typed_ = true;
}

void KeyPath::typeBreak(pc98::Machine& machine, BreakCause cause) {
  machine.traceHostEvent(cause == BreakCause::key ? "key ctrl-c" : "break");
  machine.typeBreak();
  typed_ = true;
  breakTyped_ = true;
}

bool KeyPath::typeInterrupt(pc98::Machine& machine) {
  if (interrupts_ == nullptr || !interrupts_->take()) return false;
  typeBreak(machine, BreakCause::outside);
  return true;
}

bool KeyPath::takeInterrupt(pc98::Machine& machine) {
  if (interrupts_ == nullptr || !interrupts_->take()) return false;
  // Unlike typeInterrupt, nothing is queued and typed_ is left alone; the true return lets the
  // machine take the break itself at once.
  machine.traceHostEvent("break");
  breakTyped_ = true;
  return true;
}

}  // namespace qa98::host
