/*
 * Turns the command line into HostOptions plus the arguments left for the program.
 * splitCommandLine checks each --name or --name=value against kOptionNames for whether it takes a
 * value, then applyOption validates the value and stores it. The first failure stops the parse
 * with an error line. Arguments not starting with -- pass through in order after the program name.
 */
#include "platform/host/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace qa98::host {

namespace {

enum class Takes { nothing, value };

struct OptionName {
  std::string_view name;
  Takes takes;
};

// Each name listed here needs a branch in applyOption, which otherwise accepts it and changes
// nothing; whether it takes a value is checked before applyOption runs.
constexpr OptionName kOptionNames[] = {
    {"host", Takes::value},         {"scale", Takes::value},   {"fullscreen", Takes::nothing},
    {"aspect", Takes::value},       {"mute", Takes::nothing},  {"volume", Takes::value},
    {"speed", Takes::value},        {"turbo", Takes::nothing}, {"keys", Takes::value},
    {"snapshot-dir", Takes::value}, {"trace", Takes::value},   {"wav", Takes::value},
    {"dir", Takes::value},          {"help", Takes::nothing},  {"version", Takes::nothing},
};

// Shows an argument in an error message without letting control bytes through.
std::string shown(std::string_view text) {
  // At most 60 bytes are shown, with "..." added when cut, and every control byte becomes '?'.
  constexpr std::size_t kShown = 60;
  std::string result;
  for (char byte : text.substr(0, kShown)) {
    result += (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) ? byte : '?';
  }
  if (text.size() > kShown) result += "...";
  return result;
}

std::optional<int> parseWholeNumber(std::string_view text) {
  int value = 0;
  // from_chars takes no leading '+' or space, and an out-of-range number sets an error, so "+3"
  // and "99999999999" both give nullopt; "-2" parses and is left to the caller's range check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "4x" stops at x and is refused.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> parseDecimal(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", which the finiteness check refuses; "1e2" is accepted
  // as 100.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Applies one option with its value; returns an error line, or an empty string.
std::string applyOption(std::string_view name, std::string_view value, HostOptions& options) {
  // Builds, for example, bad value "0" for --scale (1 to 16), quoting the argument through shown.
  const auto badValue = [&](std::string_view expected) {
    return "bad value \"" + shown(value) + "\" for --" + std::string(name) + " (" +
           std::string(expected) + ")";
  };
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
    // Parsed first, then range-checked, so --scale=0 and --scale=abc give the same message.
    if (!scale || *scale < 1 || *scale > kMaxScale) return badValue("1 to 16");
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
    if (!speed || *speed < kMinSpeed || *speed > kMaxSpeed) return badValue("0.01 to 1000");
    options.speed = *speed;
  } else if (name == "turbo") {
    options.turbo = true;
  } else if (name == "keys") {
    KeyScriptParse parse = parseKeyScript(value);
    // The key script's own error is passed on prefixed with --keys:, and options.keys is left as
    // it was.
    if (!parse.error.empty()) return "--keys: " + parse.error;
    options.keys = std::move(parse.script);
  } else if (name == "snapshot-dir" || name == "trace" || name == "wav" || name == "dir") {
    // --dir= with nothing after the sign reaches here with an empty value, which a path option
    // refuses.
    if (value.empty()) return "--" + std::string(name) + " needs a path";
    // Picks which of the four path fields the value goes to; the last fallback, diskDirectory, is
    // reached only for dir.
    std::string& path = name == "snapshot-dir" ? options.snapshotDirectory
                        : name == "trace"      ? options.tracePath
                        : name == "wav"        ? options.wavPath
                                               : options.diskDirectory;
    path = value;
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
  // Slot 0 always holds the program name, "qa98" when argv gives none, so the program's own
  // arguments start at index 1.
  line.programArguments.push_back(argc > 0 && argv[0] != nullptr ? argv[0] : "qa98");
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    // Anything not starting with --, such as /W2 or a single-dash word, goes to the program
    // unchanged.
    if (!argument.starts_with("--")) {
      line.programArguments.emplace_back(argument);
      continue;
    }
    const std::string_view body = argument.substr(2);
    // Only the first '=' splits: in --keys=a=b the name is keys and the value a=b; without '=',
    // substr(0, npos) takes the whole body.
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const OptionName* known = nullptr;
    // A linear scan over the table; "--" alone yields an empty name that matches nothing and is
    // reported unknown.
    for (const OptionName& option : kOptionNames) {
      if (option.name == name) known = &option;
    }
    if (known == nullptr) {
      line.error = "unknown option " + shown(argument) + " (qa98 --help lists them)";
      return line;
    }
    // A value option needs an '=' even for an empty value: --trace= gets past this check, --trace
    // does not.
    if (known->takes == Takes::value && equals == std::string_view::npos) {
      line.error = "--" + std::string(name) + " needs a value: --" + std::string(name) + "=...";
      return line;
    }
    if (known->takes == Takes::nothing && equals != std::string_view::npos) {
      line.error = "--" + std::string(name) + " takes no value";
      return line;
    }
    // A flag's value stays empty; applyOption ignores it for those names.
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
    // Options apply in order into the same HostOptions, so a repeated option keeps its last value.
    line.error = applyOption(name, value, line.options);
    // Parsing stops at the first error, leaving later arguments unread.
    if (!line.error.empty()) return line;
  }
  return line;
}

// The usage text printed for --help; its option list and ranges are plain text, separate from
// kOptionNames and the checks above.
const char* hostHelpText() {
  return R"(Usage: qa98 [HOST OPTIONS] [/Wn]

qa98 reads the Q&A sets (qatxt.*, with qaimg.dat) of the current directory, or of
the directory --dir names. /Wn slows the typing down (n up to 4 characters; /W1 and
below add no delay).

Host options:
  --host=window|terminal|headless
                     where the machine is shown (default: a window where a display
                     can be reached, else the terminal, else headless); the terminal
                     must be at least 80 x 25
  --dir=DIR          the directory of Q&A sets, the machine's disk (default: the
                     current directory); other paths stay relative to where qa98 runs
  --scale=N          window: N times the 640x400 picture (1 to 16; reduced to what
                     fits the screen)
  --fullscreen       window: start in full screen
  --aspect=square|monitor
                     window: square pixels, or the 4:3 shape of the monitor
  --mute             no sound
  --volume=PERCENT   sound level, 0 to 100 (default 100)
  --speed=X          run the machine X times as fast (0.01 to 1000; default 1)
  --turbo            do not wait for real time (the default headless)
  --keys=LIST        type these keys, one comma-separated group each time the
                     program waits for a key; keys of a group joined by "+".
                     Keys: ret up down left right esc esc-code space ctrl-c 0xNN
                     or one printable character (type "," as 0x2c, "+" as 0x2b).
                     When the list is used up, the run ends as with Ctrl-C.
                     Keys typed meanwhile in the window or terminal still count.
  --snapshot-dir=DIR each time the program waits for a key, write DIR/NNNN.txt
                     (the text screen) and DIR/NNNN.png (the picture)
  --trace=FILE       write every call of the program to the machine into FILE
  --wav=FILE         record the buzzer into FILE (WAV)
  --version          the version of qa98
  --help             this text

Keys of the program:
  Up, Down           move in the title menu; page through the answers
  Return             choose the title
  Esc                back to the title menu; in the title menu, end the program
  Ctrl-C             end the program at once

Keys of the host:
  Tab                window: fast-forward while held; terminal: fast-forward until
                     the program next waits for a key
  F9                 window: sound off and on
  F11, Alt+Enter     window: full screen on and off
  F12                window: save the picture as qa98-YYYYMMDD-HHMMSS.png
  mouse              window: left button Return, right button Esc, wheel Up and Down
  Ctrl-Z             terminal: suspend qa98 (fg brings it back)
  Ctrl-\             terminal: end qa98, as Ctrl-C
)";
}

}  // namespace qa98::host
