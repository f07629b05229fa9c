/*
 * Turns argv into HostOptions and the program's own arguments. Each argument starting with "--"
 * must be named in kOptionNames, with =value exactly when the table says so, and applyOption then
 * checks and stores the value. Every other argument, argv[0] first, passes to the program in
 * order. The first error stops the scan, leaving the options applied so far in place.
 */
#include "hosts/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "common/escaped_text.h"

namespace qa98::host {

namespace {

enum class Takes { nothing, value };

struct OptionName {
  std::string_view name;
  Takes takes;
};

// splitCommandLine checks this table first, so applyOption sees only listed names, with a value
// present exactly when one is required.
constexpr OptionName kOptionNames[] = {
    {"host", Takes::value},         {"scale", Takes::value},   {"fullscreen", Takes::nothing},
    {"aspect", Takes::value},       {"mute", Takes::nothing},  {"volume", Takes::value},
    {"speed", Takes::value},        {"turbo", Takes::nothing}, {"keys", Takes::value},
    {"snapshot-dir", Takes::value}, {"trace", Takes::value},   {"wav", Takes::value},
    {"dir", Takes::value},          {"help", Takes::nothing},  {"version", Takes::nothing},
    {"folder", Takes::value},       {"disk", Takes::value},
};

// Shows an argument in an error message as qa98pack shows names: control bytes and bytes that
// are not UTF-8 as \xHH.
std::string shown(std::string_view text) {
  // Cut to 60 bytes before escaping, with "..." marking the cut, so one huge argument cannot flood
  // the error line.
  constexpr std::size_t kShown = 60;
  std::string result = escapedForTerminal(text.substr(0, kShown));
  if (text.size() > kShown) result += "...";
  return result;
}

std::optional<int> parseWholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes a leading minus but no plus sign or spaces, and reports an out-of-range value
  // as an error. The whole text must be used, so "3x" fails and "03" gives 3.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// A limit as the user writes it: the shortest decimal that reads back as the value.
std::string writtenNumber(double value) {
  char text[32];
  // With no format given, to_chars writes the shortest text that reads back as the same value, as
  // 0.25 gives "0.25".
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::optional<double> parseDecimal(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Exponents such as 1e-2 are taken; isfinite rejects "inf" and "nan", which from_chars parses.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Applies one option with its value; returns an error line, or an empty string.
std::string applyOption(std::string_view name, std::string_view value, HostOptions& options) {
  // For example: bad value "150" for --volume (a percentage, 0 to 100).
  const auto badValue = [&](std::string_view expected) {
    return "bad value \"" + shown(value) + "\" for --" + std::string(name) + " (" +
           std::string(expected) + ")";
  };
  // Each branch assigns, so for an option given twice the last one wins, and a flag just stays
  // true.
  if (name == "host") {
    if (value == "window") {
      options.host = HostKind::window;
    } else if (value == "terminal") {
      options.host = HostKind::terminal;
    } else if (value == "headless") {
      options.host = HostKind::headless;
    } else {
      return badValue("window, terminal or headless");
    }
  } else if (name == "scale") {
    const std::optional<int> scale = parseWholeNumber(value);
    if (!scale || *scale < 1 || *scale > kMaxScale) {
      return badValue("1 to " + std::to_string(kMaxScale));
    }
    options.scale = *scale;
  } else if (name == "fullscreen") {
    options.fullscreen = true;
  } else if (name == "aspect") {
    if (value == "square") {
      options.aspect = AspectRatio::square;
    } else if (value == "monitor") {
      options.aspect = AspectRatio::monitor;
    } else {
      return badValue("square or monitor");
    }
  } else if (name == "mute") {
    options.mute = true;
  } else if (name == "volume") {
    const std::optional<int> volume = parseWholeNumber(value);
    if (!volume || *volume < 0 || *volume > 100) return badValue("a percentage, 0 to 100");
    options.volumePercent = *volume;
  } else if (name == "speed") {
    const std::optional<double> speed = parseDecimal(value);
    if (!speed || *speed < kMinSpeed || *speed > kMaxSpeed) {
      return badValue(writtenNumber(kMinSpeed) + " to " + writtenNumber(kMaxSpeed));
    }
    options.speed = *speed;
  } else if (name == "turbo") {
    options.turbo = true;
  } else if (name == "keys") {
    KeyScriptParse parse = parseKeyScript(value);
    // On an error the script's message is prefixed and options.keys is left as it was.
    if (!parse.error.empty()) return "--keys: " + parse.error;
    options.keys = std::move(parse.script);
  } else if (name == "snapshot-dir" || name == "trace" || name == "wav" || name == "dir") {
    if (value.empty()) return "--" + std::string(name) + " needs a path";
    // One branch serves all four path options; only emptiness is checked, and the path is not
    // opened here.
    std::string& path = name == "snapshot-dir" ? options.snapshotDirectory
                        : name == "trace"      ? options.tracePath
                        : name == "wav"        ? options.wavPath
                                               : options.diskDirectory;
    path = value;
  } else if (name == "folder") {
    if (value.empty()) return "--folder needs a folder: --folder=/QA/SETS";
    options.diskFolder = value;
  } else if (name == "disk") {
    const std::optional<int> disk = parseWholeNumber(value);
    if (!disk || *disk < 1 || *disk > 255) return badValue("a disk or partition, 1 to 255");
    options.diskNumber = *disk;
  } else if (name == "help") {
    options.help = true;
  } else if (name == "version") {
    options.version = true;
  }
  return {};
}

}  // namespace

CommandLine splitCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  line.programArguments.push_back(argc > 0 && argv[0] != nullptr ? argv[0] : "qa98");
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    // "-x", a lone "-" and plain words go to the program untouched. A bare "--" is looked up as an
    // option with an empty name and rejected as unknown.
    if (!argument.starts_with("--")) {
      line.programArguments.emplace_back(argument);
      continue;
    }
    const std::string_view body = argument.substr(2);
    // Only the first "=" splits, so --trace=a=b.txt gives the name trace and the value a=b.txt.
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const OptionName* known = nullptr;
    for (const OptionName& option : kOptionNames) {
      if (option.name == name) known = &option;
    }
    if (known == nullptr) {
      line.error = "unknown option " + shown(argument) + " (qa98 --help lists them)";
      return line;
    }
    // "--keys=" passes this check with an empty value, which parseKeyScript takes as a script with
    // no groups; the path options and --folder reject it in applyOption.
    if (known->takes == Takes::value && equals == std::string_view::npos) {
      line.error = "--" + std::string(name) + " needs a value: --" + std::string(name) + "=...";
      return line;
    }
    if (known->takes == Takes::nothing && equals != std::string_view::npos) {
      line.error = "--" + std::string(name) + " takes no value";
      return line;
    }
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
    line.error = applyOption(name, value, line.options);
    if (!line.error.empty()) return line;
  }
  return line;
}

}  // namespace qa98::host
