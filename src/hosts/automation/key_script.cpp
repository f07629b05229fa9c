/*
 * Parses a key list into groups of scripted keys. Commas separate groups and plus signs separate
 * keys within a group. Each token becomes one ScriptedKey through parseToken: "ctrl-c" as a
 * console break, a name from kNamedKeys, "0x" and two hex digits, or one printable ASCII
 * character. An empty list gives no groups and no error; a list longer than kMaxKeyScriptBytes, or
 * any bad token, gives an error and no groups.
 */
#include "hosts/automation/key_script.h"

#include <array>

#include "machine/key_codes.h"

namespace qa98::host {

namespace {

// A token name with the character code and scan code it sends.
struct NamedKey {
  std::string_view name;
  std::uint8_t code;
  std::uint8_t scanCode;
};

constexpr std::array kNamedKeys = {
    NamedKey{"ret", pc98::kCodeReturn, pc98::kScanReturn},
    NamedKey{"up", pc98::kCodeUp, pc98::kScanUp},
    NamedKey{"down", pc98::kCodeDown, pc98::kScanDown},
    NamedKey{"left", pc98::kCodeLeft, pc98::kScanLeft},
    NamedKey{"right", pc98::kCodeRight, pc98::kScanRight},
    NamedKey{"esc", pc98::kCodeEscape, pc98::kScanEscape},
    NamedKey{"esc-code", pc98::kCodeEscape, pc98::kScanFunction1},
    NamedKey{"space", pc98::kCodeSpace, pc98::kScanSpace},
};

int hexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  // -1 marks a non-hex character; callers check for it.
  return -1;
}

std::string hexToken(std::uint8_t code) {
  constexpr char kDigits[] = "0123456789abcdef";
  // The label is always lower case, so "0x2C" is shown as "0x2c".
  return std::string("0x") + kDigits[code >> 4] + kDigits[code & 0x0F];
}

// Shows a token in an error message without letting control bytes through.
std::string printable(std::string_view token) {
  constexpr std::size_t kShown = 40;
  std::string shown;
  for (char byte : token.substr(0, kShown)) {
    // Bytes outside 0x20 to 0x7E become '?', whether char is signed or not.
    shown += (byte >= 0x20 && byte < 0x7F) ? byte : '?';
  }
  if (token.size() > kShown) shown += "...";
  return shown;
}

bool parseToken(std::string_view token, ScriptedKey& key) {
  // Checked first, since it is the one token that is not a character key.
  if (token == "ctrl-c") {
    key = {ScriptedKeyKind::consoleBreak, 0, 0, "ctrl-c"};
    return true;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (token == named.name) {
      key = {ScriptedKeyKind::character, named.code, named.scanCode, std::string(named.name)};
      return true;
    }
  }
  // Exactly four characters: "0x2" and "0x123" fall through to the error.
  if (token.size() == 4 && token.starts_with("0x") && hexDigitValue(token[2]) >= 0 &&
      hexDigitValue(token[3]) >= 0) {
    const auto code =
        static_cast<std::uint8_t>(hexDigitValue(token[2]) * 16 + hexDigitValue(token[3]));
    // A code typed this way never comes from the ESC key, so its number is never 0.
    key = {ScriptedKeyKind::character, code, pc98::scanCodeForCharacter(code), hexToken(code)};
    return true;
  }
  // A single ',' or '+' never arrives here, since those are separators; the error message points
  // to their hex forms.
  if (token.size() == 1 && token[0] >= 0x20 && token[0] < 0x7F) {
    const auto code = static_cast<std::uint8_t>(token[0]);
    key = {ScriptedKeyKind::character, code, pc98::scanCodeForCharacter(code),
           code == pc98::kCodeSpace ? std::string("space") : std::string(token)};
    return true;
  }
  return false;
}

}  // namespace

KeyScriptParse parseKeyScript(std::string_view list) {
  KeyScriptParse result;
  if (list.empty()) return result;
  if (list.size() > kMaxKeyScriptBytes) {
    result.error = "the key list is longer than " + std::to_string(kMaxKeyScriptBytes) + " bytes";
    return result;
  }
  std::size_t groupStart = 0;
  for (;;) {
    // find gives npos when no comma is left, and min turns that into the list's end; "a+b,ret"
    // gives the groups "a+b" and "ret".
    const std::size_t groupEnd = std::min(list.find(',', groupStart), list.size());
    const std::string_view group = list.substr(groupStart, groupEnd - groupStart);
    KeyGroup keys;
    std::size_t tokenStart = 0;
    for (;;) {
      const std::size_t tokenEnd = std::min(group.find('+', tokenStart), group.size());
      const std::string_view token = group.substr(tokenStart, tokenEnd - tokenStart);
      ScriptedKey key;
      // Empty tokens come from a leading, trailing or doubled separator, as in "a,," or "a++b".
      if (!parseToken(token, key)) {
        // Cleared so that a failed parse returns no partial script.
        result.script.groups.clear();
        result.error = token.empty()
                           ? "empty key in the key list (type \",\" as 0x2c, \"+\" as 0x2b)"
                           : "unknown key \"" + printable(token) + "\"";
        return result;
      }
      keys.push_back(std::move(key));
      if (tokenEnd == group.size()) break;
      tokenStart = tokenEnd + 1;
    }
    result.script.groups.push_back(std::move(keys));
    if (groupEnd == list.size()) break;
    groupStart = groupEnd + 1;
  }
  return result;
}

}  // namespace qa98::host
