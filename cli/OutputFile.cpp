#include "OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace qorvane {
namespace fs = std::filesystem;

namespace {

// The permissions a file created now gets: read and write for whom the
// umask allows.
fs::perms NewFilePermissions() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<fs::perms>(0666 & ~mask);
}

} // namespace

bool OpenOutputFile(const std::string& path, OutputFile& file,
                    std::string& error) {
  file.path = path;
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec); // through symbolic links
  // A device or a pipe is written as it is: nothing could be renamed over
  // it, nor should be; /dev/stdout may lead to a regular file, but means
  // the stream.
  if (path.starts_with("/dev/") || (!ec && !fs::is_regular_file(real, ec))) {
    file.stream.open(path, std::ios::binary);
    if (!file.stream)
      error = path + ": cannot write to it: " + std::strerror(errno);
    return static_cast<bool>(file.stream);
  }
  if (!ec)
    file.path = real.string();
  // In the same folder, so that the rename stays on one file system.
  std::string name = file.path + ".pinyincode-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  if (fd < 0) {
    error = path + ": cannot create the output: " + std::strerror(errno);
    return false;
  }
  close(fd);
  file.tempPath = buffer.data();
  file.stream.open(file.tempPath, std::ios::binary | std::ios::trunc);
  if (!file.stream) {
    error = path + ": cannot create the output: " + std::strerror(errno);
    std::remove(file.tempPath.c_str());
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
    const fs::file_status old = fs::status(file.path, ec);
    fs::permissions(file.tempPath,
                    fs::exists(old) ? old.permissions() : NewFilePermissions(),
                    ec);
    fs::rename(file.tempPath, file.path, ec);
    if (!ec)
      return true;
    error = file.path + ": cannot replace it: " + ec.message();
    keep = false;
  }
  fs::remove(file.tempPath, ec);
  return error.empty();
}

} // namespace qorvane
