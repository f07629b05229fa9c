#pragma once
// Problems found in a source or a data file, reported as "FILE:LINE: what is wrong". Warnings
// ("FILE:LINE: warning: ...") and notes say what an author should know without stopping
// anything. The command line prints them escaped (qa98pack), a page shows them its own way.

#include <string>
#include <vector>

namespace qa98::authoring {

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
bool hasErrors(const Diagnostics& diagnostics);

}  // namespace qa98::authoring
