// Adds files to a package with the engine's own writer, in a process of its
// own: a process checks every entry of a package before it first writes it,
// and trusts a package it wrote itself. Run: add_to_package PACKAGE FILE...
// Exits with 0 when the package was written, else with 1 and the refusal on
// standard error.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/FileUtility.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: add_to_package PACKAGE FILE..." << std::endl;
    return 2;
  }
  try {
    FileUtility().AddFilesToPackage(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& refusal) {
    std::cerr << refusal.what() << std::endl;
    return 1;
  }
  return 0;
}
