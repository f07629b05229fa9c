#pragma once
// Chooses the machine that the services of machine/services.h act on.

namespace qa98::pc98 {
class Machine;
}

namespace qa98 {

// Binds a machine for its lifetime; unbinding restores the machine bound before.
class MachineBinding {
 public:
  explicit MachineBinding(pc98::Machine& machine);
  ~MachineBinding();
  MachineBinding(const MachineBinding&) = delete;
  MachineBinding& operator=(const MachineBinding&) = delete;

 private:
  pc98::Machine* previous_;
};

// The machine the services act on now. A service called with none bound is a fault of the
// caller (a test that forgot its binding, say): the process stops with a message that names
// `service`, instead of running the program on a machine nobody watches.
pc98::Machine& boundMachine(const char* service);

}  // namespace qa98
