#include "cli/Messages.h"
#include "cli/PinyinCodeCli.h"
#include "cli/Platform.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // The output is written in blocks and flushed where it must be; reading
  // need not flush it.
  std::cin.tie(nullptr);
  const qorvane::StandardStreams streams = qorvane::OpenStandardStreams();
  qorvane::StartMessages();
  try {
    return qorvane::RunCli(qorvane::CommandArguments(argc, argv), *streams.in,
                           *streams.out, *streams.err, streams.inputIsTerminal);
  } catch (const std::exception& e) {
    // RunCli reports what befalls a line or a row; this is the last guard,
    // for the arguments themselves.
    streams.out->flush();
    *streams.err << "pinyincode: " << e.what() << '\n';
  } catch (...) {
    streams.out->flush();
    *streams.err << "pinyincode: " << qorvane::Tr("unexpected error") << '\n';
  }
  return 1;
}
