/*
 * Adds each input's stored form to the output plan under the input's bare file name.
 * runDataFileCommand does the reading and checking, with UnreadableInput::stopsAll.
 */
#include <filesystem>

#include "qa98pack/commands.h"
#include "qa98pack/data_file_command.h"
#include "qa98pack/diagnostics.h"

namespace qa98::pack {

int runRekeyCommand(const Arguments& arguments) {
  return runDataFileCommand(arguments, "rekey", UnreadableInput::stopsAll,
                            [](const DataFileInput& input, OutputPlan& plan, Diagnostics&) {
                              // filename() drops the input's directories, so only the last
                              // component names the output.
                              plan.add(std::filesystem::path(input.name).filename(), input.stored,
                                       input.name);
                              return true;
                            });
}

}  // namespace qa98::pack
