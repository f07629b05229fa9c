#include "platform/host/run.h"

int main(int argc, char** argv) { return qa98::runFromCommandLine(argc, argv); }
