#pragma once
// qa98pack's --help and each command's --help, made at build time from its man page
// (docs/man/qa98pack.1.scd), so that they never disagree with it.

#include <string_view>

namespace qa98::pack {

// The synopsis, the commands and the exit statuses.
const char* helpText();
// One command's entry of the page ("usage: qa98pack text ..." and its text), or null for a
// name that is no command.
const char* commandHelp(std::string_view command);

}  // namespace qa98::pack
