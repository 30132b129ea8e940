/*
 * POSIX versions of the functions declared in Platform.h. Arguments and standard streams pass
 * through as the C++ runtime gives them, and UTF-8 file names go to the system calls unchanged.
 * The conversion command is an iconv redirect whose paths are quoted for the shell.
 */
#include "cli/Platform.h"

#include <cstring>
#include <iostream>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace qorvane {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  // argv[0] is the program's name and is skipped; argc 3 gives two strings.
  return {argv + 1, argv + argc};
}

StandardStreams OpenStandardStreams() {
  return {&std::cin, &std::cout, &std::cerr, isatty(STDIN_FILENO) == 1};
}

const char* FindLastByte(const char* begin, const char* end, char byte) {
#if defined(__GLIBC__)
  // memrchr returns nullptr when the byte is absent, as the fallback does.
  return static_cast<const char*>(memrchr(begin, byte, end - begin));
#else
  const std::size_t found = std::string_view(begin, end - begin).rfind(byte);
  return found == std::string_view::npos ? nullptr : begin + found;
#endif
}

bool IsDevicePath(const std::string& utf8Path) {
  return utf8Path.starts_with("/dev/");
}

std::string CreateUniqueFile(const std::string& utf8Prefix) {
  std::string name = utf8Prefix + "XXXXXX";
  // mkstemp replaces the six trailing X characters in place and creates the file only if that name
  // is new; on failure errno is set.
  const int fd = mkstemp(name.data());
  if (fd < 0)
    return {};
  close(fd);
  return name;
}

namespace {

// A word for the shell, in single quotes where it needs them.
std::string ShellWord(const std::string& word) {
  // An empty word or one with other characters is quoted: "my file" becomes 'my file'.
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789._-/+") ==
                           std::string::npos)
    return word;
  std::string quoted = "'";
  for (const char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

} // namespace

std::string ConvertCommandLine(std::string_view iconvName, int,
                               const std::string& utf8Path) {
  const std::string converted = ConvertedPath(utf8Path, "/");
  return "iconv -f " + std::string(iconvName) + " -t UTF-8 " +
         ShellWord(utf8Path) + " > " + ShellWord(converted);
}

std::string TextForOutput(std::string_view utf8) { return std::string(utf8); }

bool MayWriteFile(const std::string& utf8Path) {
  struct stat info;
  if (access(utf8Path.c_str(), W_OK) != 0 || stat(utf8Path.c_str(), &info) != 0)
    return false;
  // access grants root any file, so for euid 0 a mode of 0444 gives false.
  return geteuid() != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

std::filesystem::perms NewFilePermissions() {
  // Read and write for whom the umask allows; umask can only be read by
  // setting it.
  const mode_t mask = umask(0);
  umask(mask);
  // With umask 022 this gives 0644.
  return static_cast<std::filesystem::perms>(0666 & ~mask);
}

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  return std::fopen(utf8Path.c_str(), mode);
}

} // namespace qorvane
