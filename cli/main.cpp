#include "PinyinCodeCli.h"

#include <unistd.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // The output is written in blocks and flushed where it must be; reading
  // need not flush it.
  std::cin.tie(nullptr);
  try {
    return qorvane::RunCli({argv + 1, argv + argc}, std::cin, std::cout,
                           std::cerr, isatty(STDIN_FILENO) == 1);
  } catch (const std::exception& e) {
    // RunCli reports what befalls a line or a row; this is the last guard,
    // for the arguments themselves.
    std::cout.flush();
    std::cerr << "pinyincode: " << e.what() << '\n';
  } catch (...) {
    std::cout.flush();
    std::cerr << "pinyincode: unexpected error\n";
  }
  return 1;
}
