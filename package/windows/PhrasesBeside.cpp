// qorvane.dll loads qorvane_phrases.dll from its own folder. Windows looks
// for a DLL's imports beside the program, in the system folders and on the
// PATH, never beside the DLL that imports them: a program elsewhere, such
// as Excel loading qorvane.dll by its full path from a VBA Declare, would
// fail to load it with error 126. So the phrase DLL is delay-loaded (its
// import library made by dlltool --output-delaylib), and this hook of the
// delay-load helper names its full path beside qorvane.dll.

#include <windows.h>

#include <delayimp.h>

#include <string>

namespace {

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// The folder of this DLL with a closing backslash, or "" when Windows
// cannot say (the helper then searches as it would without the hook).
std::wstring ThisFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(ThisModule(), path.data(),
                                            static_cast<DWORD>(path.size()));
    if (length == 0)
      return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2); // a long path, cut: try a larger buffer
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

FARPROC WINAPI LoadBeside(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary || !info || !info->szDll)
    return nullptr;
  const std::wstring folder = ThisFolder();
  if (folder.empty())
    return nullptr;
  // The DLL's name is ASCII (qorvane_phrases.dll).
  std::wstring path = folder;
  for (const char* c = info->szDll; *c; ++c)
    path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  // Its own imports are Windows' alone; the altered search path finds any
  // of them from its folder first, as a DLL loaded by full path would.
  return reinterpret_cast<FARPROC>(
      LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

} // namespace

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = LoadBeside;
}
