#pragma once

// What the command does differently on Windows and on POSIX systems:
// arguments, the standard streams, file names and the few system calls
// around files. PlatformPosix.cpp and PlatformWindows.cpp hold one each;
// CMake builds the one for the target.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qorvane {

/// The arguments after the program's name, in UTF-8. On Windows they come
/// from the wide command line: argv holds them in the ANSI code page, where
/// most of Unicode turns into "?".
std::vector<std::string> CommandArguments(int argc, char** argv);

/// The standard streams as the command reads and writes them, and whether
/// the input is typed at a terminal (so that each line is answered at
/// once). On Windows they are binary (CR LF and a byte 0x1A pass as they
/// are), and a console is read and written in Unicode.
struct StandardStreams {
  std::istream* in;
  std::ostream* out;
  std::ostream* err;
  bool inputIsTerminal;
};
StandardStreams OpenStandardStreams();

/// The last byte equal to byte in [begin, end), or nullptr.
const char* FindLastByte(const char* begin, const char* end, char byte);

/// Whether the path names a device (/dev/..., NUL, CON, \\.\...), which is
/// written in place rather than through a temporary file.
bool IsDevicePath(const std::string& utf8Path);

/// Creates a new, empty file whose name is prefix and a unique ending, and
/// returns its name; an empty string with errno set when it cannot.
std::string CreateUniqueFile(const std::string& utf8Prefix);

/// Whether the command's user may write the existing file: by the system's
/// own check, and for the administrator (whom it lets write anything) by
/// the file's mode, which someone set read-only on purpose.
bool MayWriteFile(const std::string& utf8Path);

/// The converted copy that the line of ConvertCommandLine writes: the path
/// with "-utf8" before its extension (a.csv gives a-utf8.csv), or after a
/// name without one; separators are the platform's folder separators.
inline std::string ConvertedPath(const std::string& path,
                                 const char* separators) {
  const std::size_t slash = path.find_last_of(separators);
  const std::size_t dot = path.rfind('.');
  const bool extension = dot != std::string::npos && dot > 0 &&
                         (slash == std::string::npos || dot > slash + 1);
  return extension ? path.substr(0, dot) + "-utf8" + path.substr(dot)
                   : path + "-utf8";
}

/// The command line that turns the file (in the encoding that iconv calls
/// iconvName and Windows codePage) into UTF-8 beside it: iconv's on POSIX
/// systems, PowerShell's on Windows, which has no iconv.
std::string ConvertCommandLine(std::string_view iconvName, int codePage,
                               const std::string& utf8Path);

/// The help or version text, UTF-8, as standard output takes it: on a
/// Chinese Windows (code page 936) in GBK where standard output is a file
/// or a pipe, so that "type" shows it right; else as it is.
std::string TextForOutput(std::string_view utf8);

/// The permissions that a file created now gets.
std::filesystem::perms NewFilePermissions();

/// std::fopen of a file named in UTF-8.
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);

/// File names as the command takes them, in UTF-8, and as the system does;
/// on Windows a path holds UTF-16.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

} // namespace qorvane
