/*
 * Hands the command line to runPackCommand and exits with its status.
 */
#include "qa98pack/cli.h"

int main(int argc, char** argv) {
  return qa98::pack::runPackCommand(argc, argv);
}
