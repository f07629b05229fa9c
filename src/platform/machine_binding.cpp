/*
 * Keeps a process-wide pointer to the machine that the services act on. Each binding saves the
 * pointer it replaces and puts it back when destroyed, so bindings must end in the reverse order
 * they were made.
 */
#include "platform/machine_binding.h"

#include "platform/pc98/machine.h"

namespace qa98 {

namespace {
pc98::Machine* gBoundMachine = nullptr;
}  // namespace

MachineBinding::MachineBinding(pc98::Machine& machine) : previous_(gBoundMachine) {
  gBoundMachine = &machine;
}

MachineBinding::~MachineBinding() {
  gBoundMachine = previous_;
}

pc98::Machine& boundMachine() {
  if (gBoundMachine != nullptr) return *gBoundMachine;
  // Built on first use only, when no binding exists.
  static pc98::Machine quietMachine;
  return quietMachine;
}

}  // namespace qa98
