#pragma once
// What unpack and rekey share: FILE... -o DIR [--force] [--text-key K] [--pattern-key K]. Each
// file is read and brought into our keys, its outputs planned, the plan checked against the
// inputs and what it would overwrite, and only then written.

#include <functional>
#include <string>

#include "qa98pack/commands.h"
#include "qa98pack/data_file_inputs.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/output_plan.h"

namespace qa98::pack {

// Adds one input's outputs to the plan; false (reported) when the input gives none.
using PlanOutputs = std::function<bool(const DataFileInput&, OutputPlan&, Diagnostics&)>;

enum class UnreadableInput {
  stopsAll,   // nothing is written when one file cannot be read
  isLeftOut,  // the others are written; the command still reports a problem
};

int runDataFileCommand(const Arguments& arguments, const std::string& command,
                       UnreadableInput unreadable, const PlanOutputs& planOutputs);

}  // namespace qa98::pack
