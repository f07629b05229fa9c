/*
 * Splits a command's argument list into positional words, flags and option values, then picks the
 * output path from its two spellings. Callers run parseArguments first and pass its result to
 * outputOption; both report failure as an empty optional with a one-line message in `problem`.
 */
#include "qa98pack/argument_parser.h"

namespace qa98::pack {

std::optional<ParsedArguments> parseArguments(const std::vector<std::string>& arguments,
                                              const std::set<std::string>& valueOptions,
                                              const std::set<std::string>& flagOptions,
                                              std::string& problem) {
  ParsedArguments parsed;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // A lone "-" or any word not starting with a dash is positional, kept in the order given.
    if (argument.size() < 2 || argument[0] != '-') {
      parsed.positional.push_back(argument);
      continue;
    }
    if (flagOptions.contains(argument)) {
      parsed.flags.insert(argument);
      continue;
    }
    if (!valueOptions.contains(argument)) {
      problem = "unknown option " + argument;
      return std::nullopt;
    }
    if (index + 1 == arguments.size()) {
      problem = argument + " needs a value";
      return std::nullopt;
    }
    // The value is taken by advancing `index`; emplace refuses a second value for the same option,
    // so "-o a -o b" fails.
    if (!parsed.values.emplace(argument, arguments[++index]).second) {
      problem = argument + " is given twice";
      return std::nullopt;
    }
  }
  return parsed;
}

}  // namespace qa98::pack

namespace qa98::pack {

std::optional<std::string> outputOption(const ParsedArguments& parsed, const std::string& what,
                                        std::string& problem) {
  const bool hasShort = parsed.values.contains("-o");
  // Both absent and both present are errors alike; only exactly one of "-o" and "--output" passes.
  if (hasShort == parsed.values.contains("--output")) {
    problem = "give the output " + what + " once, with -o " + what;
    return std::nullopt;
  }
  return parsed.values.at(hasShort ? "-o" : "--output");
}

}  // namespace qa98::pack
