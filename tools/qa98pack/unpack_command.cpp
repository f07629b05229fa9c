#include <cstdio>
#include <filesystem>

#include "common/png_file.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/byte_text.h"
#include "qa98pack/commands.h"
#include "qa98pack/data_file_inputs.h"
#include "qa98pack/output_plan.h"
#include "qa98pack/portrait_files.h"
#include "qa98pack/unpacking.h"

namespace qa98::pack {

namespace {

// The files of one input, or nothing (reported) when it cannot be unpacked.
bool planUnpacking(const DataFileInput& input, OutputPlan& plan, Diagnostics& diagnostics) {
  const std::string fileName = std::filesystem::path(input.name).filename().string();
  if (!input.isImageFile) {
    const auto source = unpackTextFile(bytesOf(input.stored), input.name, diagnostics);
    if (!source) return false;
    plan.add(fileName + ".qa", *source, input.name);
    return true;
  }
  const auto image = unpackImageFile(bytesOf(input.stored), input.name, diagnostics);
  if (!image) return false;
  plan.add("captions.txt", image->captions, input.name);
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    char name[32];
    std::snprintf(name, sizeof name, "portraits/%02d.png", pattern);
    plan.add(name, encodePortraitPng(image->portraits[pattern]), input.name);
  }
  return true;
}

}  // namespace

int runUnpackCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"-o", "--output", "--text-key", "--pattern-key"},
                                     {"--force"}, problem);
  if (!parsed) return reportBadArguments("unpack", problem);
  if (parsed->positional.empty()) return reportBadArguments("unpack", "give the files to unpack");
  const auto directory = outputOption(*parsed, "DIR", problem);
  if (!directory) return reportBadArguments("unpack", problem);
  const auto keys = keyOptions(*parsed, problem);
  if (!keys) return reportBadArguments("unpack", problem);

  Diagnostics diagnostics;
  const auto inputs = readDataFiles(parsed->positional, *keys, diagnostics);
  if (!inputs) {
    printDiagnostics(diagnostics);
    return kProblemsFound;
  }
  OutputPlan plan(*directory);
  bool allUnpacked = inputs->size() == parsed->positional.size();
  for (const DataFileInput& input : *inputs) {
    allUnpacked = planUnpacking(input, plan, diagnostics) && allUnpacked;
  }
  const Overwrite overwrite =
      parsed->flags.contains("--force") ? Overwrite::replace : Overwrite::refuse;
  Diagnostics refusals = plan.refusals(pathsOf(parsed->positional), overwrite);
  if (refusals.empty()) refusals = plan.write();
  diagnostics.insert(diagnostics.end(), refusals.begin(), refusals.end());
  printDiagnostics(diagnostics);
  return allUnpacked && refusals.empty() ? kDone : kProblemsFound;
}

}  // namespace qa98::pack
