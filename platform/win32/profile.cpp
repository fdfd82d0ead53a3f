// The profile calls of Win32 in their wide form, the file named in UTF-16 so that a program in
// any folder finds it. Before a write this side picks the file's form: the system's profile
// calls keep a file in the form they find it in and make a new one ANSI.
#include <windows.h>

#include <cwchar>

#include "base/Text.h"
#include "platform/win32/Win32_Profile.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {

// The file's form by its first bytes; a missing file reads as ANSI.
Profile_Form Form_Of(const std::wstring& path, bool& exists) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  exists = file != INVALID_HANDLE_VALUE;
  if (!exists) return Profile_Form::Ansi;
  unsigned char mark[2] = {};
  DWORD got = 0;
  ReadFile(file, mark, sizeof mark, &got, nullptr);
  CloseHandle(file);
  return got == 2 && mark[0] == 0xFF && mark[1] == 0xFE ? Profile_Form::Unicode
                                                        : Profile_Form::Ansi;
}

// Whether the ANSI code page holds the text exactly: no best-fit look-alike, no default
// character. A system whose ANSI code page is UTF-8 holds every text.
bool Ansi_Holds(const std::wstring& text) {
  if (text.empty() || GetACP() == CP_UTF8) return true;
  BOOL defaulted = FALSE;
  const int bytes =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                          nullptr, 0, nullptr, &defaulted);
  return bytes > 0 && !defaulted;
}

std::size_t Ansi_Bytes(std::u16string_view character) {
  const int bytes =
      WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(character.data()),
                          static_cast<int>(character.size()), nullptr, 0, nullptr, nullptr);
  return static_cast<std::size_t>(bytes > 0 ? bytes : 1);
}

bool Bytes_Write(HANDLE file, const void* bytes, std::size_t size) {
  DWORD written = 0;
  return WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

// The file rewritten whole in the Unicode form: its ANSI text, read in the ANSI code page,
// after the byte-order mark; a missing file becomes the mark alone. The system's copy of the
// file is let go first, so that the next call reads what is on disk.
bool Unicode_Rewrite(const std::wstring& path, bool exists) {
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
  std::wstring text;
  if (exists) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    std::string bytes;
    bool read = GetFileSizeEx(file, &size) && size.QuadPart < 0x40000000;
    if (read) {
      bytes.resize(static_cast<std::size_t>(size.QuadPart));
      DWORD got = 0;
      read = bytes.empty() ||
             (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
              got == bytes.size());
    }
    CloseHandle(file);
    if (!read) return false;
    if (!bytes.empty()) {
      const int n =
          MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
      text.resize(static_cast<std::size_t>(n));
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    }
  }
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, exists ? TRUNCATE_EXISTING : CREATE_NEW,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  constexpr unsigned char mark[2] = {0xFF, 0xFE};
  const bool written = Bytes_Write(file, mark, sizeof mark) &&
                       Bytes_Write(file, text.data(), text.size() * sizeof(wchar_t));
  CloseHandle(file);
  return written;
}

}  // namespace

std::string Win32_Profile::Get_String(std::string_view section, std::string_view key,
                                      std::string_view default_text, int buffer_size,
                                      std::string_view file) {
  if (buffer_size <= 0) return {};
  const std::wstring path = Wide_Of(file);
  std::wstring buffer(static_cast<std::size_t>(buffer_size), L'\0');
  GetPrivateProfileStringW(Wide_Of(section).c_str(), Wide_Of(key).c_str(),
                           Wide_Of(default_text).c_str(), buffer.data(),
                           static_cast<DWORD>(buffer_size), path.c_str());
  const std::u16string copied(buffer.c_str(), buffer.c_str() + std::wcslen(buffer.c_str()));
  bool exists = false;
  const std::u16string_view value =
      Profile_Value_Cut(copied, buffer_size, Form_Of(path, exists), Ansi_Bytes);
  return plinvar::Utf8_Of(value);
}

std::int32_t Win32_Profile::Write_String(std::string_view section, std::string_view key,
                                         std::string_view value, std::string_view file) {
  const std::wstring path = Wide_Of(file), section_wide = Wide_Of(section), key_wide = Wide_Of(key),
                     value_wide = Wide_Of(value);
  bool exists = false;
  if (Form_Of(path, exists) == Profile_Form::Ansi &&
      !(Ansi_Holds(section_wide) && Ansi_Holds(key_wide) && Ansi_Holds(value_wide)) &&
      !Unicode_Rewrite(path, exists))
    return 0;
  return WritePrivateProfileStringW(section_wide.c_str(), key_wide.c_str(), value_wide.c_str(),
                                    path.c_str());
}

}  // namespace plinvar::win32
