#pragma once
// The authoring library's diagnostics (authoring/diagnostics.h) on standard error, each line
// escaped for the terminal.

#include "authoring/diagnostics.h"

namespace qa98::pack {

using authoring::Diagnostic;
using authoring::Diagnostics;
using authoring::formatDiagnostic;
using authoring::hasErrors;
using authoring::Severity;

// Writes each diagnostic on a line of standard error.
void printDiagnostics(const Diagnostics& diagnostics);

}  // namespace qa98::pack
