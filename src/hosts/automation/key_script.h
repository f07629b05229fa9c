#pragma once
// The --keys script: the keys a run types, in groups. A group is typed when the program next
// waits in waitKey with an empty type-ahead queue; the keys of a group go in together, in order.
//
//   LIST  := GROUP ("," GROUP)*      GROUP := TOKEN ("+" TOKEN)*
//   TOKEN := ret | up | down | left | right | esc | esc-code | space | ctrl-c
//          | 0xNN | one printable ASCII character other than "," and "+"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qa98::host {

enum class ScriptedKeyKind { character, consoleBreak };

struct ScriptedKey {
  ScriptedKeyKind kind = ScriptedKeyKind::character;
  std::uint8_t code = 0;
  std::uint8_t scanCode = 0;
  std::string token;  // as the trace names it
};

using KeyGroup = std::vector<ScriptedKey>;

struct KeyScript {
  std::vector<KeyGroup> groups;
};

// The longest script accepted, in bytes: far more than any run needs, small enough that a
// runaway argument cannot exhaust memory.
inline constexpr std::size_t kMaxKeyScriptBytes = 1 << 20;

struct KeyScriptParse {
  KeyScript script;
  std::string error;  // empty when the whole list was understood
};

// An empty list is a script with no groups.
KeyScriptParse parseKeyScript(std::string_view list);

}  // namespace qa98::host
