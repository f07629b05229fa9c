/*
 * Prints each diagnostic of the list in order, one formatted line apiece, through printErrorLine.
 */
#include "qa98pack/diagnostics.h"

#include "qa98pack/terminal_text.h"

namespace qa98::pack {

void printDiagnostics(const Diagnostics& diagnostics) {
  for (const Diagnostic& diagnostic : diagnostics) printErrorLine(formatDiagnostic(diagnostic));
}

}  // namespace qa98::pack
