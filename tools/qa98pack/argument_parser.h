#pragma once
// The options of one command: "--name VALUE" (or "-o VALUE"), "--flag", and the rest in order.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qa98::pack {

struct ParsedArguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
};

// Nothing, with the one-line problem in `problem`, for an unknown option, a missing value or
// an option given twice.
std::optional<ParsedArguments> parseArguments(const std::vector<std::string>& arguments,
                                              const std::set<std::string>& valueOptions,
                                              const std::set<std::string>& flagOptions,
                                              std::string& problem);

}  // namespace qa98::pack

namespace qa98::pack {

// The value of -o or --output, given once; nothing with the problem ("give the output `what`
// once, with -o `what`").
std::optional<std::string> outputOption(const ParsedArguments& parsed, const std::string& what,
                                        std::string& problem);

}  // namespace qa98::pack
