#include "cli/OutputFile.h"

#include "cli/Platform.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qorvane {
namespace fs = std::filesystem;

bool OpenOutputFile(const std::string& path, OutputFile& file,
                    std::string& error) {
  file.path = path;
  std::error_code ec;
  // Through symbolic links.
  const fs::path real = fs::canonical(PathFromUtf8(path), ec);
  // A device or a pipe is written as it is: nothing could be renamed over
  // it, nor should be; /dev/stdout may lead to a regular file, but means
  // the stream.
  if (IsDevicePath(path) || (!ec && !fs::is_regular_file(real, ec))) {
    file.stream.open(PathFromUtf8(path), std::ios::binary);
    if (!file.stream)
      error = path + ": cannot write to it: " + std::strerror(errno);
    return static_cast<bool>(file.stream);
  }
  if (!ec)
    file.path = Utf8FromPath(real);
  // In the same folder, so that the rename stays on one file system.
  file.tempPath = CreateUniqueFile(file.path + ".pinyincode-");
  if (file.tempPath.empty()) {
    error = path + ": cannot create the output: " + std::strerror(errno);
    return false;
  }
  file.stream.open(PathFromUtf8(file.tempPath),
                   std::ios::binary | std::ios::trunc);
  if (!file.stream) {
    error = path + ": cannot create the output: " + std::strerror(errno);
    fs::remove(PathFromUtf8(file.tempPath), ec);
    return false;
  }
  return true;
}

bool CloseOutputFile(OutputFile& file, bool keep, std::string& error) {
  errno = 0;
  file.stream.close();
  const int closeError = file.stream ? 0 : errno;
  std::error_code ec;
  if (file.tempPath.empty()) { // written in place
    if (keep && !file.stream)
      error = file.path + ": cannot write the output" +
              (closeError ? std::string(": ") + std::strerror(closeError) : "");
    return error.empty();
  }
  if (keep && !file.stream) {
    error = file.path + ": cannot write the output" +
            (closeError ? std::string(": ") + std::strerror(closeError) : "");
    keep = false;
  } else if (keep) {
    const fs::path target = PathFromUtf8(file.path);
    const fs::file_status old = fs::status(target, ec);
    fs::permissions(PathFromUtf8(file.tempPath),
                    fs::exists(old) ? old.permissions() : NewFilePermissions(),
                    ec);
    fs::rename(PathFromUtf8(file.tempPath), target, ec);
    if (!ec)
      return true;
    error = file.path + ": cannot replace it: " + ec.message();
    keep = false;
  }
  fs::remove(PathFromUtf8(file.tempPath), ec);
  return error.empty();
}

} // namespace qorvane
