/*
 * Walks the source tree, reads each quoted #include and checks it against a table of which layer
 * may include which. A file's layer comes from the first folder prefix in kPlaces that its path
 * starts with. An include is resolved by trying it under each include root, and the first existing
 * file is its target. violation applies the private-folder rule before the layer rule, and
 * findIncludeViolations gathers the failures in sorted file order with their 1-based line numbers.
 */
#include "architecture/include_rules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <set>

namespace qa98::test {

namespace {

namespace fs = std::filesystem;

// The order of these values means nothing to the checks, which use only the rules table and set
// membership.
enum class Layer {
  common,
  formats,
  authoring,
  // The program's four layers, each above the one before it.
  programBase,
  content,
  presentation,
  flow,
  machine,
  hosts,
  volumes,
  app,
  tools,
  fontGenerator,
  checks,  // tests, fuzzers, benchmarks
};

// Which layer a file of the tree belongs to, by its folder.
struct Place {
  const char* prefix;
  Layer layer;
};
// clang-format off
constexpr Place kPlaces[] = {
    {"src/common/", Layer::common},
    {"src/formats/", Layer::formats},
    {"src/authoring/", Layer::authoring},
    {"src/program_base/", Layer::programBase},
    {"src/content/", Layer::content},
    {"src/present/", Layer::presentation},
    {"src/flow/", Layer::flow},
    {"src/hosts/", Layer::hosts},
    {"src/machine/", Layer::machine},
    {"src/volumes/", Layer::volumes},
    {"src/app/", Layer::app},
    {"tools/fontgen/", Layer::fontGenerator},
    {"tools/", Layer::tools},
    {"tests/", Layer::checks},
    {"fuzz/", Layer::checks},
    {"bench/", Layer::checks},
};
// clang-format on

// The only files of another layer that a layer may see besides the layers it may see whole.
constexpr const char* kServices = "src/machine/services.h";
constexpr const char* kRunApi = "src/app/run.h";
constexpr const char* kFontRom = "src/machine/font_rom.h";
// The machine's disk: the interface it owns, which the volumes implement.
constexpr const char* kVolumeInterface = "src/machine/volume.h";

// The table of allowed directions: who may include whom.
struct Rule {
  Layer from;
  // Layers whose every file the from layer may include, its own among them.
  std::set<Layer> sees;
  // Single headers allowed on top of sees, written as root-relative paths like a resolved target.
  std::set<std::string> alsoFiles;
};
// Built once on first use; a layer with no row here is never reported, since violation finds no
// rule for it.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> table = {
      {Layer::common, {Layer::common}, {}},
      {Layer::formats, {Layer::formats, Layer::common}, {}},
      // Pure like the formats, so that the authoring page builds it for the browser.
      {Layer::authoring, {Layer::authoring, Layer::formats, Layer::common}, {}},
      // The program: nothing includes upward, and only the services of the machine.
      {Layer::programBase, {Layer::programBase, Layer::formats, Layer::common}, {kServices}},
      {Layer::content,
       {Layer::content, Layer::programBase, Layer::formats, Layer::common},
       {kServices}},
      {Layer::presentation,
       {Layer::presentation, Layer::content, Layer::programBase, Layer::formats, Layer::common},
       {kServices}},
      {Layer::flow,
       {Layer::flow, Layer::presentation, Layer::content, Layer::programBase, Layer::formats,
        Layer::common},
       {kServices}},
      {Layer::machine, {Layer::machine, Layer::common}, {}},
      {Layer::hosts, {Layer::hosts, Layer::machine, Layer::common}, {}},
      {Layer::volumes, {Layer::volumes, Layer::common}, {kVolumeInterface}},
      {Layer::app,
       {Layer::app, Layer::flow, Layer::presentation, Layer::content, Layer::programBase,
        Layer::hosts, Layer::volumes, Layer::machine, Layer::authoring, Layer::formats,
        Layer::common},
       {}},
      {Layer::tools,
       {Layer::tools, Layer::authoring, Layer::volumes, Layer::formats, Layer::common},
       {kRunApi, kVolumeInterface}},
      // The one exception: the generator writes the ROM that this header describes.
      {Layer::fontGenerator, {Layer::fontGenerator, Layer::common}, {kFontRom}},
      {Layer::checks,
       {Layer::checks, Layer::common, Layer::formats, Layer::authoring, Layer::programBase,
        Layer::content, Layer::presentation, Layer::flow, Layer::machine, Layer::hosts,
        Layer::volumes, Layer::app, Layer::tools, Layer::fontGenerator},
       {}},
  };
  return table;
}

const char* layerName(Layer layer) {
  switch (layer) {
    case Layer::common:
      return "common code";
    case Layer::formats:
      return "the formats";
    case Layer::authoring:
      return "the authoring library";
    case Layer::programBase:
      return "the program's base";
    case Layer::content:
      return "the program's content";
    case Layer::presentation:
      return "the program's presentation";
    case Layer::flow:
      return "the program's flow";
    case Layer::machine:
      return "the machine";
    case Layer::hosts:
      return "a host";
    case Layer::volumes:
      return "the volumes";
    case Layer::app:
      return "the app";
    case Layer::tools:
      return "a tool";
    case Layer::fontGenerator:
      return "the font generator";
    case Layer::checks:
      return "a test, fuzzer or benchmark";
  }
  return "?";
}

std::optional<Layer> layerOf(const std::string& path) {
  // The first matching prefix wins, so tools/fontgen/ must stay before tools/, or a file such as
  // tools/fontgen/main.cpp would count as a tool.
  for (const Place& place : kPlaces) {
    if (path.starts_with(place.prefix)) return place.layer;
  }
  // Paths outside these folders have no layer, and violation lets their includes through.
  return std::nullopt;
}

// Includes are rooted at one of these folders.
constexpr const char* kIncludeRoots[] = {"src/", "tools/", "tests/"};

// Tries src/, tools/ and tests/ in that order and keeps the first that holds a regular file, so
// "common/text.h" becomes "src/common/text.h"; a file system error counts as not found.
std::optional<std::string> resolve(const fs::path& root, const std::string& included) {
  for (const char* base : kIncludeRoots) {
    const std::string candidate = std::string(base) + included;
    std::error_code error;
    if (fs::is_regular_file(root / candidate, error)) return candidate;
  }
  return std::nullopt;
}

// A header in a private/ folder belongs to the folder that holds private/.
std::optional<std::string> privateOwner(const std::string& path) {
  // For "src/flow/private/state.h" the match is at 8 and the owner is "src/flow/", slash kept so
  // that a sibling such as "src/flowx/" does not start with it.
  const std::size_t at = path.find("/private/");
  if (at == std::string::npos) return std::nullopt;
  return path.substr(0, at + 1);
}

std::optional<std::string> violation(const std::string& from, const std::string& target) {
  // The private rule comes first and holds across layers: even a test may not reach into another
  // folder's private/.
  if (const auto owner = privateOwner(target); owner && !from.starts_with(*owner)) {
    return "a private header of " + *owner + " is seen only from inside that folder";
  }
  const std::optional<Layer> fromLayer = layerOf(from);
  const std::optional<Layer> toLayer = layerOf(target);
  // A side without a layer, such as a file of another folder, is not judged.
  if (!fromLayer || !toLayer) return std::nullopt;
  for (const Rule& rule : rules()) {
    if (rule.from != *fromLayer) continue;
    // For walk.cpp including machine/machine.h, the flow rule has neither the machine layer in
    // sees nor that file in alsoFiles, so the layer message is returned.
    if (rule.sees.contains(*toLayer) || rule.alsoFiles.contains(target)) return std::nullopt;
    return std::string(layerName(*fromLayer)) + " may not see " + layerName(*toLayer);
  }
  return std::nullopt;
}

bool isSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".cpp" || extension == ".h";
}

}  // namespace

std::vector<IncludeViolation> findIncludeViolations(const fs::path& root) {
  // Matches only quoted includes at a line's start, allowing spaces around the # as in "  #
  // include"; angle-bracket includes are skipped.
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> files;
  for (const char* folder : {"src", "tools", "tests", "fuzz", "bench"}) {
    std::error_code error;
    // A missing folder is skipped; the error code keeps the iterators from throwing.
    if (!fs::is_directory(root / folder, error)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder, error)) {
      if (entry.is_regular_file() && isSource(entry.path())) {
        // Stored relative to root with forward slashes so the kPlaces prefixes match on any
        // platform.
        files.push_back(entry.path().lexically_relative(root).generic_string());
      }
    }
  }
  // Sorting makes the order of findings independent of directory iteration order.
  std::sort(files.begin(), files.end());

  std::vector<IncludeViolation> found;
  for (const std::string& file : files) {
    std::ifstream in(root / file);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      // Counted before the match test so each line, include or not, advances the 1-based number.
      ++number;
      std::smatch match;
      if (!std::regex_search(text, match, kInclude)) continue;
      const std::string included = match[1];
      const std::optional<std::string> target = resolve(root, included);
      if (!target) {
        // An include that resolves nowhere is reported and not judged further.
        found.push_back({file, number, included, "names no file of src/, tools/ or tests/"});
        continue;
      }
      if (auto reason = violation(file, *target)) {
        found.push_back({file, number, included, *reason});
      }
    }
  }
  return found;
}

std::string describe(const IncludeViolation& violation) {
  return violation.file + ":" + std::to_string(violation.line) + ": includes \"" +
         violation.included + "\": " + violation.reason;
}

}  // namespace qa98::test
