#pragma once
// The one way keys and console breaks go into the machine, for every host: the keys of a real
// keyboard, mouse or terminal, the --keys script's, and the breaks from outside (an interrupt
// signal, a closed window or terminal, the script used up). A key is traced as the --keys
// script names it ("key ret", "key ctrl-c"), a break from outside as "break", so that a trace
// reads the same whichever host made it.

#include <cstdint>
#include <string_view>

#include "hosts/host_keys.h"
#include "hosts/pending_signals.h"

namespace qa98::pc98 {
class Machine;
}

namespace qa98::host {

enum class BreakCause {
  key,     // Ctrl-C typed or scripted: traced "key ctrl-c"
  outside  // a signal, the window or terminal gone, the script used up: traced "break"
};

class KeyPath {
 public:
  // `interrupts`: the signals that end the run (SIGINT, SIGTERM, ...), or null where there are
  // none (the web page).
  explicit KeyPath(PendingSignals* interrupts = nullptr) : interrupts_(interrupts) {}

  // A key of KeyAction::typeKey, traced by its name (host_keys.h's traceToken).
  void type(pc98::Machine& machine, const HostKey& key);
  // A key traced as `token` (the script's own name for it, "esc-code" say).
  void typeNamed(pc98::Machine& machine, std::uint8_t code, std::uint8_t scanCode,
                 std::string_view token);
  // The console break into the type-ahead queue; the program takes it when it gets there.
  void typeBreak(pc98::Machine& machine, BreakCause cause);
  // An interrupt signal came in: its break goes into the queue. True when one did.
  bool typeInterrupt(pc98::Machine& machine);
  // For Host::takePendingBreak, inside a long read: an interrupt signal came in. It is traced
  // as "break" and taken by the machine at once, keys queued before it or not.
  bool takeInterrupt(pc98::Machine& machine);

  // A wait for a key begins: nothing has been typed for it yet.
  void startWait() { typed_ = false; }
  // Whether a key or a break has gone into the machine since the wait began.
  bool typedSomething() const { return typed_; }
  // A break has gone into the machine: the run ends as soon as the program gets to it, and
  // nothing is worth waiting for any more.
  bool isRunEnding() const { return breakTyped_; }

 private:
  PendingSignals* interrupts_;
  bool typed_ = false;
  bool breakTyped_ = false;
};

}  // namespace qa98::host
