#include "cli/Platform.h"

#include <qorvane/CodePage936.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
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

// Output to a console, written as UTF-16 so that it shows as it is whatever
// the console's code page. The command writes the input's encoding; a line
// that is not UTF-8 is taken as GBK, the only other encoding a console is
// likely to be shown. Lines are written whole.
class ConsoleWriter : public std::streambuf {
public:
  explicit ConsoleWriter(HANDLE console) : console_(console) {}
  ~ConsoleWriter() override { Write(pending_.size()); }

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
    const std::string_view text(pending_.data(), size);
    const std::wstring wide = WideFromUtf8(
        FindInvalidUtf8(text) == std::string_view::npos ? std::string(text)
                                                        : Utf8FromGbk(text));
    pending_.erase(0, size);
    DWORD written = 0;
    return WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()),
                         &written, nullptr) != 0;
  }

  HANDLE console_;
  std::string pending_;
};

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
    static ConsoleWriter writer(out);
    static std::ostream console(&writer);
    streams.out = &console;
  }
  if (IsConsole(err)) {
    static ConsoleWriter writer(err);
    static std::ostream console(&writer);
    console.setf(std::ios::unitbuf); // as std::cerr
    streams.err = &console;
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
