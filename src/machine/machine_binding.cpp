/*
 * Keeps the one process-wide pointer to the machine that the services act on. Bindings nest: each
 * one restores, on destruction, the pointer it replaced, so they must end in reverse order.
 */
#include "machine/machine_binding.h"

#include <cstdio>
#include <cstdlib>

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

pc98::Machine& boundMachine(const char* service) {
  if (gBoundMachine == nullptr) {
    std::fprintf(stderr, "qa98: %s was called with no machine bound\n", service);
    std::abort();
  }
  return *gBoundMachine;
}

}  // namespace qa98
