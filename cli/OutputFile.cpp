#include "cli/OutputFile.h"

#include "cli/Messages.h"
#include "cli/Platform.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qorvane {
namespace fs = std::filesystem;
namespace {

// The file that path names once its symbolic links are followed, also when
// the last of them leads to a file that is not there yet: the output is
// written there, and the links stay links. Relative links are read from the
// folder of the link.
fs::path FollowLinks(fs::path path, std::error_code& ec) {
  for (int hops = 0; hops < 40; ++hops) { // as many as Linux follows
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) // a new file, or one a link leads to
      ec.clear();
    if (ec || !fs::is_symlink(status))
      return path;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec)
      return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return path;
}

std::string Reason(int error) {
  return error ? std::string(": ") + std::strerror(error) : std::string();
}

// Copies the finished temporary file into the user's file in place, for a
// file with more than one name (hard links), which a rename would part
// from its other names.
bool CopyInto(const std::string& from, const std::string& to,
              std::string& error) {
  std::ifstream in(PathFromUtf8(from), std::ios::binary);
  std::ofstream out(PathFromUtf8(to), std::ios::binary | std::ios::trunc);
  errno = 0;
  if (in && out)
    out << in.rdbuf();
  out.close();
  if (in && out)
    return true;
  error = to + ": cannot write it" + Reason(errno) + "; the output is kept in " +
          from;
  return false;
}

} // namespace

bool OpenOutputFile(const std::string& path, OutputFile& file,
                    std::string& error) {
  file.path = path;
  std::error_code ec;
  const fs::path target = FollowLinks(PathFromUtf8(path), ec);
  if (ec) {
    error = path + ": cannot write to it: " + ec.message();
    return false;
  }
  const fs::file_status status = fs::status(target, ec);
  // A device or a pipe is written as it is: nothing could be renamed over
  // it, nor should be; /dev/stdout may lead to a regular file, but means
  // the stream.
  if (IsDevicePath(path) ||
      (fs::exists(status) && !fs::is_regular_file(status))) {
    file.stream.open(PathFromUtf8(path), std::ios::binary);
    if (!file.stream)
      error = path + ": cannot write to it: " + std::strerror(errno);
    return static_cast<bool>(file.stream);
  }
  file.path = Utf8FromPath(target);
  // A file its user may not write is not replaced either: the rename would
  // need only the folder's permission.
  if (fs::exists(status) && !MayWriteFile(file.path)) {
    error = Format(Tr("%s: cannot write to it: it is read-only"), {path});
    return false;
  }
  file.existed = fs::exists(status);
  file.links = file.existed ? fs::hard_link_count(target, ec) : 1;
  // In the same folder, so that the rename stays on one file system, and
  // under a short name of its own, so that a name near the system's limit
  // still has room for it.
  const fs::path folder = target.parent_path();
  file.tempPath = CreateUniqueFile(
      Utf8FromPath(folder.empty() ? fs::path(".") : folder) + "/.pinyincode-");
  if (file.tempPath.empty()) {
    error = path + ": cannot create the output beside it: " +
            std::strerror(errno);
    return false;
  }
  file.stream.open(PathFromUtf8(file.tempPath),
                   std::ios::binary | std::ios::trunc);
  if (!file.stream) {
    error = path + ": cannot create the output beside it: " +
            std::strerror(errno);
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
      error = file.path + ": cannot write the output" + Reason(closeError);
    return error.empty();
  }
  if (keep && !file.stream) {
    error = file.path + ": cannot write the output" + Reason(closeError);
    keep = false;
  } else if (keep && file.links > 1) {
    if (!CopyInto(file.tempPath, file.path, error))
      return false; // the output stays where the message says
  } else if (keep) {
    const fs::path target = PathFromUtf8(file.path);
    const fs::file_status old = fs::status(target, ec);
    // Checked again: the file may have become read-only while the input
    // was read.
    if (fs::exists(old) && !MayWriteFile(file.path)) {
      error = Format(Tr("%s: cannot write to it: it is read-only"),
                     {file.path});
    } else {
      fs::permissions(PathFromUtf8(file.tempPath),
                      fs::exists(old) ? old.permissions()
                                      : NewFilePermissions(),
                      ec);
      fs::rename(PathFromUtf8(file.tempPath), target, ec);
      if (!ec)
        return true;
      error = file.path + ": cannot replace it: " + ec.message();
    }
  }
  fs::remove(PathFromUtf8(file.tempPath), ec);
  return error.empty();
}

} // namespace qorvane
