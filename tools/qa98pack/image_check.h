#pragma once
// check on a disk image or an archive, in place: the folder qa98 would read (or the one given)
// checked as check checks a directory, the names as DOS matches them.

#include "qa98pack/commands.h"
#include "qa98pack/image_input.h"

namespace qa98::pack {

int checkImage(const ImageArgument& image);

}  // namespace qa98::pack
