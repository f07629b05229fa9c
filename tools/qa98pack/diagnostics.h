#pragma once
// Problems found in a source or a data file, reported as "FILE:LINE: what is wrong". Warnings
// ("FILE:LINE: warning: ...") and notes say what an author should know without stopping
// anything. Every line reaches the terminal with its control bytes escaped.

#include <string>
#include <vector>

namespace qa98::pack {

enum class Severity { error, warning, note };

struct Diagnostic {
  std::string file;
  int line = 0;  // 1-based; 0 when the problem is the file as a whole
  std::string message;
  Severity severity = Severity::error;
};

using Diagnostics = std::vector<Diagnostic>;

// As printed, before escaping.
std::string formatDiagnostic(const Diagnostic& diagnostic);
// Writes each diagnostic on a line of standard error.
void printDiagnostics(const Diagnostics& diagnostics);
bool hasErrors(const Diagnostics& diagnostics);

}  // namespace qa98::pack
