// The names of the benchmarks, bench::ShortNames, in UTF-8, a line each:
// the first 100,000 are the names file of c_interface_bench, and more go on
// from the same generator, for the search in the databases
// (bench/SearchBench.sh).
//
//   names_file COUNT OUT
#include "bench/Corpus.h"

#include <qorvane/CodePage936.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: names_file COUNT OUT\n");
    return 2;
  }
  const long count = std::atol(argv[1]);
  std::ofstream out(argv[2], std::ios::binary);
  for (const std::string& name : qorvane::bench::ShortNames(count))
    out << qorvane::Utf8FromGbk(name) << '\n';
  if (!out.flush()) {
    std::fprintf(stderr, "names_file: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
