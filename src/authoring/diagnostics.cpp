#include "authoring/diagnostics.h"

#include <algorithm>

namespace qa98::authoring {

std::string formatDiagnostic(const Diagnostic& diagnostic) {
  std::string text = diagnostic.file + ": ";
  if (diagnostic.line > 0) text = diagnostic.file + ":" + std::to_string(diagnostic.line) + ": ";
  if (diagnostic.severity == Severity::warning) text += "warning: ";
  if (diagnostic.severity == Severity::note) text += "note: ";
  return text + diagnostic.message;
}

bool hasErrors(const Diagnostics& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& diagnostic) {
    return diagnostic.severity == Severity::error;
  });
}

}  // namespace qa98::authoring
