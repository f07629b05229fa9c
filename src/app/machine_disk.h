#pragma once
// The machine's disk as the options name it: a directory (as always), or a folder of a disk
// image or an archive (--dir=IMAGE, --folder=/QA/SETS, --disk=N). Without --folder, the one
// folder that holds a set is taken; several are named for the user to choose from.

#include <memory>
#include <string>

#include "machine/volume.h"

namespace qa98::app {

struct MachineDisk {
  std::unique_ptr<pc98::Volume> volume;
  bool isImage = false;
  // For an image or archive: what a message names ("set.d88, folder /QA") and whether the
  // folder holds qaimg.dat.
  std::string place;
  bool hasImageFile = false;
};

// Nothing in `volume`, with one line for stderr in `error`, when the options name no disk that
// can be read. `directory` is --dir's value ("" for the current directory).
MachineDisk openMachineDisk(const std::string& directory, const std::string& folder, int disk,
                            std::string& error);

}  // namespace qa98::app
