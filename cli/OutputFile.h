#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace qorvane {

/// An output file written under a temporary name beside it and renamed
/// over it only at the end, so that a run that fails leaves the file that
/// was there as it was.
struct OutputFile {
  std::string path;     // the file the user named
  std::string tempPath; // where it is written until then
  bool existed = false; // the file was there before
  std::uintmax_t links = 1; // the names the file has: past one, it is
                            // written in place at the end, keeping them
  std::ofstream stream;
};

/// Creates the temporary file beside path (beside the file it links to,
/// for a symbolic link, also one not there yet); on failure returns false
/// and says why in error, with the system's reason. A file its user may not
/// write is refused before anything is written. A path that is no regular
/// file (a device, a pipe) is opened and written as it is.
bool OpenOutputFile(const std::string& path, OutputFile& file,
                    std::string& error);

/// Closes the file and, when keep is true and everything was written,
/// renames it over the user's file, with the permissions that file had
/// (or a new file's), or for a file with other names (hard links) copies
/// it into the file; otherwise removes it. Returns false, saying why in
/// error, when keep was asked for and could not be done.
bool CloseOutputFile(OutputFile& file, bool keep, std::string& error);

} // namespace qorvane
