#pragma once
// Chooses the machine that the services of platform/services.h act on.

namespace qa98::pc98 {
class Machine;
}

namespace qa98 {

// Binds a machine for its lifetime; unbinding restores the machine bound before. With none
// bound, the services act on a quiet machine of their own with no host, where waitKey ends
// the program as a console break does.
class MachineBinding {
 public:
  explicit MachineBinding(pc98::Machine& machine);
  ~MachineBinding();
  MachineBinding(const MachineBinding&) = delete;
  MachineBinding& operator=(const MachineBinding&) = delete;

 private:
  pc98::Machine* previous_;
};

// The machine the services act on now.
pc98::Machine& boundMachine();

}  // namespace qa98
