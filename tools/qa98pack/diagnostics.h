#pragma once
// Problems found in a source or a data file, reported as "FILE:LINE: what is wrong".

#include <string>
#include <vector>

namespace qa98::pack {

struct Diagnostic {
  std::string file;
  int line = 0;  // 1-based; 0 when the problem is the file as a whole
  std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

std::string formatDiagnostic(const Diagnostic& diagnostic);
// Writes each diagnostic on a line of standard error.
void printDiagnostics(const Diagnostics& diagnostics);

}  // namespace qa98::pack
