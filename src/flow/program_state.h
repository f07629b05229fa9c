#pragma once

namespace qa98 {

// Puts every record the program keeps in static storage back to its state before the first
// run: the line table, the catalogue, the captions, the pattern bank, the stage table, the
// menu's place and WaitFactor. Each run of the program starts here, so that a process can run
// it many times (the tests and qa98pack's previews do).
void resetProgramState();

}  // namespace qa98
