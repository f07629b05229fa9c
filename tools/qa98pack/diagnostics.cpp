#include "qa98pack/diagnostics.h"

#include <cstdio>

namespace qa98::pack {

std::string formatDiagnostic(const Diagnostic& diagnostic) {
  if (diagnostic.line <= 0) return diagnostic.file + ": " + diagnostic.message;
  return diagnostic.file + ":" + std::to_string(diagnostic.line) + ": " + diagnostic.message;
}

void printDiagnostics(const Diagnostics& diagnostics) {
  for (const Diagnostic& diagnostic : diagnostics) {
    std::fprintf(stderr, "%s\n", formatDiagnostic(diagnostic).c_str());
  }
}

}  // namespace qa98::pack
