#pragma once
// Problems found in a source or a data file, reported as "FILE:LINE: what is wrong". Warnings
// ("FILE:LINE: warning: ...") and notes say what an author should know without stopping
// anything. The command line prints them escaped (qa98pack), a page shows them its own way.

#include <cstddef>
#include <string>
#include <string_view>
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

// What a diagnostic is about, for the cap on repeats: the line that counts those past the cap
// names them by `plural` and says `hint` ("pixels not in the palette", "--nearest maps them").
struct DiagnosticKind {
  std::string_view plural;
  std::string_view hint = {};
};

// At most this many diagnostics of one kind are kept for one file; the rest are counted.
inline constexpr std::size_t kShownOfAKind = 20;

// Diagnostics kept as they are found, the first kShownOfAKind of each kind and file, the rest
// counted, so that a million faults cost a count and the file's other problems stay in sight.
// A counted error still counts as an error: at least the first of its kind is kept.
class CappedDiagnostics {
 public:
  explicit CappedDiagnostics(Diagnostics& kept) : kept_(kept) {}

  void add(const DiagnosticKind& kind, Diagnostic diagnostic);
  // Counts problems of a kind found without a diagnostic of their own (past a cap of their
  // own, within one line), as if each were `like`.
  void countMore(const DiagnosticKind& kind, std::size_t count, const Diagnostic& like);
  // One line for each kind past the cap, at the first line whose problem was not kept:
  // "FILE:LINE: and 2,165 more pixels not in the palette; --nearest maps them".
  void addCountLines();

  // Whether a diagnostic of this kind would be kept, so that its message is made only then.
  bool wouldKeep(const DiagnosticKind& kind, const std::string& file) const;

 private:
  struct Tally {
    std::string_view plural;
    std::string_view hint;
    std::string file;
    std::size_t kept = 0;
    std::size_t counted = 0;
    int firstCountedLine = 0;
    Severity severity = Severity::error;
  };
  Tally& tallyOf(const DiagnosticKind& kind, const std::string& file);

  Diagnostics& kept_;
  std::vector<Tally> tallies_;  // a handful: looked through in order
};

// "2,165": a count as the count lines show it.
std::string countWithCommas(std::size_t count);

}  // namespace qa98::authoring
