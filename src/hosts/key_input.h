#pragma once
// What the keys of the outside world do to the machine, the same in every host with a real
// keyboard (the window, the web page; hosts/host_keys.h says which key is which): a key
// or the console break goes into the machine's type-ahead queue, traced as the --keys script
// names it, and Tab held runs virtual time free of real time. The actions that belong to one
// host alone (a screenshot, fullscreen, the sound) are left to it.

#include <string_view>

#include "hosts/host_keys.h"
#include "hosts/real_time_pacer.h"

namespace qa98::pc98 {
class Machine;
}

namespace qa98::host {

class KeyInput {
 public:
  // Does what `key` does to the machine or to the pace. Returns false, doing nothing, when its
  // action is none or the host's own.
  bool apply(const HostKey& key, pc98::Machine& machine, RealTimePacer& pacer);
  // Types the key (KeyAction::typeKey) into the machine.
  void type(const HostKey& key, pc98::Machine& machine);
  // The console break, traced as `traceEvent` ("key ctrl-c" for the keys, "break" for a
  // closed window or a signal).
  void typeBreak(pc98::Machine& machine, std::string_view traceEvent);

  // A wait for a key begins: nothing has been typed for it yet.
  void startWait() { typed_ = false; }
  // Something went into the machine by the host's own way (a scripted group, a restart).
  void noteTyped() { typed_ = true; }
  // Whether a key or a break has gone into the machine since the wait began.
  bool typedSomething() const { return typed_; }
  // Tab is held.
  bool isFastForwarding() const { return fastForward_; }

 private:
  bool typed_ = false;
  bool fastForward_ = false;
};

}  // namespace qa98::host
