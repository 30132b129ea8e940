/*
 * Reads a user dictionary file whole and parses it, writing each parse warning to err, and then
 * either the system's reason for a failed read or the parse error. It also maps the names accepted
 * by --encoding onto dictionary encodings, refusing those a dictionary is not read in.
 */
#include "cli/DictionaryFile.h"

#include "cli/Encoding.h"
#include "cli/MessageForms.h"
#include "cli/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

namespace qorvane {
namespace {

// The whole file, or nullopt with errno telling why.
std::optional<std::string> ReadFile(const std::string& path) {
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr)
    return std::nullopt;
  std::string content;
  // The file is read in 64 KiB blocks until fread returns 0, at its end or on an error, which
  // ferror then tells apart.
  char block[1 << 16];
  std::size_t read;
  // A directory opens on Linux and fails on the first read, with EISDIR.
  while ((read = std::fread(block, 1, sizeof block, file)) > 0)
    content.append(block, read);
  const bool failed = std::ferror(file) != 0;
  // errno is taken before fclose, which may change it, and put back so that the caller reports the
  // read's reason.
  const int readError = errno;
  std::fclose(file);
  if (failed) {
    errno = readError;
    return std::nullopt;
  }
  return content;
}

} // namespace

std::optional<DictionaryEncoding>
DictionaryEncodingFromName(std::string_view name) {
  // The names of --encoding, less those a dictionary is not read in.
  bool bigEndian;
  // An unknown name becomes kUtf16 and so reaches the default case with the UTF-16 and GB18030
  // names, giving nullopt; the byte order found is not used.
  switch (EncodingFromName(name, bigEndian).value_or(Encoding::kUtf16)) {
  case Encoding::kAuto:
    return DictionaryEncoding::kAuto;
  case Encoding::kUtf8:
    return DictionaryEncoding::kUtf8;
  case Encoding::kGbk:
    return DictionaryEncoding::kGbk;
  default:
    return std::nullopt;
  }
}

std::optional<UserDictionary> LoadDictionaryFile(const std::string& path,
                                                 DictionaryEncoding encoding,
                                                 std::ostream& err) {
  // Cleared so that a failure which sets no errno gives the localized message rather than a reason
  // left over from an earlier call.
  errno = 0;
  const std::optional<std::string> content = ReadFile(path);
  if (!content) {
    err << "pinyincode: " << path << ": "
        << (errno != 0 ? std::string(std::strerror(errno))
                       : Localized("cannot read the dictionary"))
        << '\n';
    return std::nullopt;
  }
  DictionaryError error;
  std::vector<std::string> warnings;
  std::optional<UserDictionary> dictionary =
      ParseUserDictionary(*content, encoding, error, warnings);
  // Warnings are written even when parsing fails, before its error.
  for (const std::string& warning : warnings)
    err << "pinyincode: " << path << ": " << Localized(warning) << '\n';
  if (!dictionary)
    err << "pinyincode: " << path << ": " << Localized(error.message) << '\n';
  return dictionary;
}

} // namespace qorvane
