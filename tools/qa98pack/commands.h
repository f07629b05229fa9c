#pragma once
// The commands of qa98pack. Each takes the arguments after its name and returns the exit
// status: 0 done, 1 problems found (reported as FILE:LINE: lines on standard error), 2 bad
// arguments.

#include <string>
#include <vector>

namespace qa98::pack {

using Arguments = std::vector<std::string>;

inline constexpr int kDone = 0;
inline constexpr int kProblemsFound = 1;
inline constexpr int kBadArguments = 2;

int runTextCommand(const Arguments& arguments);
int runImageCommand(const Arguments& arguments);
int runUnpackCommand(const Arguments& arguments);
int runCheckCommand(const Arguments& arguments);
int runRekeyCommand(const Arguments& arguments);
int runPreviewCommand(const Arguments& arguments);
int runListCommand(const Arguments& arguments);
int runExtractCommand(const Arguments& arguments);
int runDiskCommand(const Arguments& arguments);

// One line on standard error for a command line that cannot be used; returns kBadArguments.
int reportBadArguments(const std::string& command, const std::string& problem);
bool isHelpRequest(const Arguments& arguments);
void printHelp(const std::string& command);

}  // namespace qa98::pack
