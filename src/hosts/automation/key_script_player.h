#pragma once
// Plays a --keys script into the machine, one group each time the program waits for a key with
// an empty type-ahead queue; once the script is used up, the next such wait ends the run as a
// console break. Every host that takes --keys plays it the same way, through its key path; the
// web page, where the user's keys follow the script, stops asking once it is used up.

#include <cstddef>

#include "hosts/automation/key_script.h"

namespace qa98::pc98 {
class Machine;
}

namespace qa98::host {

class KeyPath;

class KeyScriptPlayer {
 public:
  explicit KeyScriptPlayer(KeyScript script) : script_(std::move(script)) {}

  // Types the next group, each key traced as "key TOKEN"; when none is left, the console
  // break, traced as "break".
  void typeNextGroup(pc98::Machine& machine, KeyPath& keys);

  // How many groups have been typed.
  std::size_t typedGroups() const { return nextGroup_; }
  // Whether a group is left to type; when none is, typeNextGroup types the break.
  bool hasGroupsLeft() const { return nextGroup_ < script_.groups.size(); }

 private:
  KeyScript script_;
  std::size_t nextGroup_ = 0;
};

}  // namespace qa98::host
