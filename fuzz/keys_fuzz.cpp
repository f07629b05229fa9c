// The --keys parser takes any bytes from the command line: it must never crash, and what it
// accepts must hold only keys it can type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hosts/automation/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  const qa98::host::KeyScriptParse parse = qa98::host::parseKeyScript(list);
  if (!parse.error.empty()) {
    if (!parse.script.groups.empty()) std::abort();
    return 0;
  }
  std::size_t tokens = 0;
  for (const qa98::host::KeyGroup& group : parse.script.groups) {
    if (group.empty()) std::abort();
    for (const qa98::host::ScriptedKey& key : group) {
      ++tokens;
      if (key.token.empty()) std::abort();
      // Only the ESC key reads 0 on the keyboard port.
      const bool escapeKey = key.token == "esc";
      if (key.kind == qa98::host::ScriptedKeyKind::character && (key.scanCode == 0) != escapeKey) {
        std::abort();
      }
    }
  }
  // Every comma and plus separates two tokens.
  std::size_t separators = 0;
  for (char byte : list) separators += byte == ',' || byte == '+';
  if (!list.empty() && tokens != separators + 1) std::abort();
  return 0;
}
