/*
 * Formats diagnostics and caps how many of one kind are kept per file. CappedDiagnostics keeps one
 * tally per kind's plural and file. add keeps the first kShownOfAKind diagnostics and only counts
 * the rest. addCountLines then appends one summary for each tally that counted anything, so it
 * belongs after the last add.
 */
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

CappedDiagnostics::Tally& CappedDiagnostics::tallyOf(const DiagnosticKind& kind,
                                                     const std::string& file) {
  for (Tally& tally : tallies_) {
    // Tallies match on plural and file only, so two kinds with equal plurals share one cap.
    if (tally.plural == kind.plural && tally.file == file) return tally;
  }
  tallies_.push_back({kind.plural, kind.hint, file});
  return tallies_.back();
}

bool CappedDiagnostics::wouldKeep(const DiagnosticKind& kind, const std::string& file) const {
  for (const Tally& tally : tallies_) {
    // Unlike tallyOf, this creates no tally; a kind not yet seen would be kept.
    if (tally.plural == kind.plural && tally.file == file) return tally.kept < kShownOfAKind;
  }
  return true;
}

void CappedDiagnostics::add(const DiagnosticKind& kind, Diagnostic diagnostic) {
  Tally& tally = tallyOf(kind, diagnostic.file);
  if (tally.kept < kShownOfAKind) {
    ++tally.kept;
    kept_.push_back(std::move(diagnostic));
    return;
  }
  countMore(kind, 1, diagnostic);
}

void CappedDiagnostics::countMore(const DiagnosticKind& kind, std::size_t count,
                                  const Diagnostic& like) {
  if (count == 0) return;
  Tally& tally = tallyOf(kind, like.file);
  // The first counted diagnostic supplies the summary's line and severity.
  if (tally.counted == 0) {
    tally.firstCountedLine = like.line;
    tally.severity = like.severity;
  }
  tally.counted += count;
}

void CappedDiagnostics::addCountLines() {
  for (Tally& tally : tallies_) {
    if (tally.counted == 0) continue;
    std::string message =
        "and " + countWithCommas(tally.counted) + " more " + std::string(tally.plural);
    if (!tally.hint.empty()) message += "; " + std::string(tally.hint);
    // Resetting counted stops a repeat call from repeating the summary. kept stays as it is, so
    // later adds are still counted.
    kept_.push_back({tally.file, tally.firstCountedLine, std::move(message), tally.severity});
    tally.counted = 0;
  }
}

std::string countWithCommas(std::size_t count) {
  std::string digits = std::to_string(count);
  // 1234567 becomes "1234,567" at 4, then "1,234,567" at 1, then stops.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace qa98::authoring
