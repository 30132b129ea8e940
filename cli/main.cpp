#include "PinyinCodeCli.h"

#include <iostream>

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return qorvane::RunCli({argv + 1, argv + argc}, std::cin, std::cout,
                         std::cerr);
}
