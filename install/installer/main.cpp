// The installer stub `vlninst10`: the first 51200 bytes of every setup file.
#include "install/installer/installer_main.h"

int main(int argc, char** argv) { return velna::install::InstallerMain(argc, argv); }
