/*
 * Runs the "unpack" command through runDataFileCommand, with unreadable inputs treated as
 * UnreadableInput::isLeftOut. For each input, planUnpacking decides the output files: a text data
 * file becomes one source, while an image file becomes captions.txt plus one PNG for each pattern
 * under portraits/.
 */
#include <cstdio>
#include <filesystem>

#include "authoring/byte_text.h"
#include "authoring/unpacking.h"
#include "common/png_file.h"
#include "qa98pack/commands.h"
#include "qa98pack/data_file_command.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/portrait_files.h"

namespace qa98::pack {

using authoring::bytesOf;
using authoring::unpackImageFile;
using authoring::unpackTextFile;

namespace {

// The files of one input, or nothing (reported) when it cannot be unpacked.
bool planUnpacking(const DataFileInput& input, OutputPlan& plan, Diagnostics& diagnostics) {
  const std::string fileName = std::filesystem::path(input.name).filename().string();
  if (!input.isImageFile) {
    const auto source = unpackTextFile(bytesOf(input.stored), input.name, diagnostics);
    if (!source) return false;
    // The source keeps the whole data file name and adds ".qa", so NAME.EXT gives NAME.EXT.qa.
    plan.add(fileName + ".qa", *source, input.name);
    return true;
  }
  const auto image = unpackImageFile(bytesOf(input.stored), input.name, diagnostics);
  if (!image) return false;
  // These names are fixed and do not depend on the input's name.
  plan.add("captions.txt", image->captions, input.name);
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    char name[32];
    // Each pattern gets a two-digit number starting at 00, so pattern 3 gives portraits/03.png; 32
    // bytes hold this for any int.
    std::snprintf(name, sizeof name, "portraits/%02d.png", pattern);
    plan.add(name, encodePortraitPng(image->portraits[pattern]), input.name);
  }
  return true;
}

}  // namespace

int runUnpackCommand(const Arguments& arguments) {
  return runDataFileCommand(arguments, "unpack", UnreadableInput::isLeftOut, planUnpacking);
}

}  // namespace qa98::pack
