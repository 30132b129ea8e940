#include "cli/Platform.h"

#include <qorvane/CodePage936.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <streambuf>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace qorvane {
namespace {

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty())
    return {};
  const int size = MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                      wide.data(), size);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty())
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(),
                                       static_cast<int>(wide.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                      utf8.data(), size, nullptr, nullptr);
  return utf8;
}

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Typed lines, read from the console as UTF-16 and handed on as UTF-8, so
// that whatever the console's code page, the command sees what was typed.
// A line that starts with Ctrl+Z ends the input, as it does for cmd's own
// commands.
class ConsoleReader : public std::streambuf {
public:
  explicit ConsoleReader(HANDLE console) : console_(console) {}

protected:
  int_type underflow() override {
    while (!ended_) {
      wchar_t wide[4096];
      DWORD read = 0;
      if (!ReadConsoleW(console_, wide, 4096, &read, nullptr) || read == 0) {
        ended_ = true;
        break;
      }
      std::wstring text = pendingHigh_ + std::wstring(wide, read);
      pendingHigh_.clear();
      // A surrogate pair may come in two reads.
      if (text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        pendingHigh_ = text.back();
        text.pop_back();
      }
      if (atLineStart_ && !text.empty() && text.front() == 0x1A) {
        ended_ = true;
        break;
      }
      if (!text.empty())
        atLineStart_ = text.back() == L'\n';
      buffer_ = Utf8FromWide(text);
      if (!buffer_.empty()) {
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type(buffer_.front());
      }
    }
    return traits_type::eof();
  }

private:
  HANDLE console_;
  std::string buffer_;
  std::wstring pendingHigh_;
  bool atLineStart_ = true;
  bool ended_ = false;
};

// A stream buffer that hands its text to write a line at a time (and the
// rest when flushed), so that a line is converted whole: a character is
// never cut between two writes.
class LineWriter : public std::streambuf {
public:
  explicit LineWriter(std::function<bool(std::string_view)> write)
      : write_(std::move(write)) {}
  ~LineWriter() override { Write(pending_.size()); }

protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof()))
      return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    pending_.append(data, static_cast<std::size_t>(size));
    const std::size_t lf = pending_.rfind('\n');
    if (lf != std::string::npos)
      Write(lf + 1);
    return size;
  }
  int sync() override { return Write(pending_.size()) ? 0 : -1; }

private:
  bool Write(std::size_t size) {
    if (size == 0)
      return true;
    const bool written = write_(std::string_view(pending_.data(), size));
    pending_.erase(0, size);
    return written;
  }

  std::function<bool(std::string_view)> write_;
  std::string pending_;
};

// Output to a console, written as UTF-16 so that it shows as it is whatever
// the console's code page. The command writes the input's encoding; a line
// that is not UTF-8 is taken as GBK, the only other encoding a console is
// likely to be shown.
bool WriteToConsole(HANDLE console, std::string_view text) {
  const std::wstring wide = WideFromUtf8(
      FindInvalidUtf8(text) == std::string_view::npos ? std::string(text)
                                                      : Utf8FromGbk(text));
  DWORD written = 0;
  return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()),
                       &written, nullptr) != 0;
}

} // namespace

std::vector<std::string> CommandArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i)
    args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

namespace {

// Messages written to a file or a pipe: UTF-8 turned into GBK line by line,
// for a Chinese Windows, whose console (code page 936) shows such a file
// by "type" as GBK. Text that is no UTF-8 (a GBK file name) passes as it is.
bool WriteAsGbk(std::FILE* file, std::string_view text) {
  const std::optional<std::string> gbk = GbkFromUtf8(text);
  const std::string bytes = gbk ? *gbk : std::string(text);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
         std::fflush(file) == 0;
}

} // namespace

// The code page that a Chinese user's console shows a file in: the
// console's own where there is one, else the system's.
bool MessagesInGbk() {
  const UINT console = GetConsoleOutputCP();
  return (console != 0 ? console : GetACP()) == 936;
}

StandardStreams OpenStandardStreams() {
  // Every byte as it is: in text mode CR LF would be written for LF and a
  // byte 0x1A would end the input.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  StandardStreams streams{&std::cin, &std::cout, &std::cerr, false};
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  // The streams live as long as the program.
  if (IsConsole(in)) {
    static ConsoleReader reader(in);
    static std::istream console(&reader);
    streams.in = &console;
    streams.inputIsTerminal = true;
  }
  if (IsConsole(out)) {
    static LineWriter writer(
        [out](std::string_view text) { return WriteToConsole(out, text); });
    static std::ostream console(&writer);
    streams.out = &console;
  }
  if (IsConsole(err)) {
    static LineWriter writer(
        [err](std::string_view text) { return WriteToConsole(err, text); });
    static std::ostream console(&writer);
    console.setf(std::ios::unitbuf); // as std::cerr
    streams.err = &console;
  } else if (MessagesInGbk()) {
    static LineWriter writer(
        [](std::string_view text) { return WriteAsGbk(stderr, text); });
    static std::ostream file(&writer);
    file.setf(std::ios::unitbuf);
    streams.err = &file;
  }
  return streams;
}

const char* FindLastByte(const char* begin, const char* end, char byte) {
  const std::size_t found = std::string_view(begin, end - begin).rfind(byte);
  return found == std::string_view::npos ? nullptr : begin + found;
}

bool IsDevicePath(const std::string& utf8Path) {
  if (utf8Path.starts_with("\\\\.\\") || utf8Path.starts_with("//./"))
    return true;
  // The reserved names stand for devices in any folder and with any
  // extension: NUL, NUL.txt, C:\x\con.
  std::string stem = Utf8FromPath(PathFromUtf8(utf8Path).stem());
  std::transform(stem.begin(), stem.end(), stem.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  if (stem == "NUL" || stem == "CON" || stem == "PRN" || stem == "AUX" ||
      stem == "CONIN$" || stem == "CONOUT$")
    return true;
  return stem.size() == 4 &&
         (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

std::string ConvertCommandLine(std::string_view, int codePage,
                               const std::string& utf8Path) {
  // PowerShell reads the code page through .NET and writes UTF-8 with a
  // byte-order mark, which the command and Excel both read.
  const std::string converted = ConvertedPath(utf8Path, "/\\");
  std::string quoted, convertedQuoted;
  for (const char c : utf8Path)
    quoted += c == '\'' ? std::string("''") : std::string(1, c);
  for (const char c : converted)
    convertedQuoted += c == '\'' ? std::string("''") : std::string(1, c);
  return "powershell -Command \"[IO.File]::WriteAllText('" + convertedQuoted +
         "', [IO.File]::ReadAllText('" + quoted +
         "', [Text.Encoding]::GetEncoding(" + std::to_string(codePage) +
         ")), [Text.Encoding]::UTF8)\"";
}

std::string TextForOutput(std::string_view utf8) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (IsConsole(out) || !MessagesInGbk())
    return std::string(utf8);
  return GbkFromUtf8(utf8).value_or(std::string(utf8));
}

bool MayWriteFile(const std::string& utf8Path) {
  // The read-only attribute, which the rename would ignore.
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(utf8Path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_READONLY);
}

std::string CreateUniqueFile(const std::string& utf8Prefix) {
  std::random_device random;
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = utf8Prefix;
    for (int i = 0; i < 6; ++i)
      name += kDigits[random() % 36];
    const int fd = _wopen(WideFromUtf8(name).c_str(),
                          _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      _close(fd);
      return name;
    }
    if (errno != EEXIST)
      return {};
  }
  return {};
}

std::filesystem::perms NewFilePermissions() {
  // Windows keeps only whether a file is read-only.
  return std::filesystem::perms::owner_read |
         std::filesystem::perms::owner_write;
}

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
  return _wfopen(WideFromUtf8(utf8Path).c_str(), WideFromUtf8(mode).c_str());
}

} // namespace qorvane
