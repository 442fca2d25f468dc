// norvale_check_includes <source root>: fails when a file includes a room its folder's row in
// platform/README.md does not allow.
#include <iostream>

#include "IncludeRules.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <source root>\n";
    return 2;
  }
  return norvale::includes::RunChecker(argv[1], std::cout, std::cerr);
}
