// Windows by handle on Win32: the calls that place the preview inside the host's pane, which
// belongs to another process, and the program file's resources.
#include <windows.h>

#include "platform/win32/Win32_Toolkit.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {
HWND Hwnd_Of(Handle window) { return reinterpret_cast<HWND>(window); }
}  // namespace

std::int32_t Win32_Toolkit::Get_Window_Rect(Handle window, Rect& rect) {
  RECT place;
  if (!GetWindowRect(Hwnd_Of(window), &place)) return 0;
  rect = {place.left, place.top, place.right, place.bottom};
  return 1;
}

std::int32_t Win32_Toolkit::Get_Window_Long(Handle window, std::int32_t index) {
  return GetWindowLongW(Hwnd_Of(window), index);
}

std::int32_t Win32_Toolkit::Set_Window_Long(Handle window, std::int32_t index, std::int32_t value) {
  return SetWindowLongW(Hwnd_Of(window), index, value);
}

Handle Win32_Toolkit::Set_Parent(Handle child, Handle parent) {
  return reinterpret_cast<Handle>(SetParent(Hwnd_Of(child), Hwnd_Of(parent)));
}

Handle Win32_Toolkit::Get_Window(Handle window, std::uint32_t relation) {
  return reinterpret_cast<Handle>(GetWindow(Hwnd_Of(window), relation));
}

std::int32_t Win32_Toolkit::Post_Message(Handle window, std::uint32_t message,
                                         std::uintptr_t wparam, std::intptr_t lparam) {
  return PostMessageW(Hwnd_Of(window), message, wparam, lparam);
}

std::string_view Win32_Toolkit::Resource(std::string_view name) {
  const auto module =
      static_cast<HMODULE>(resource_module ? resource_module : GetModuleHandleW(nullptr));
  HRSRC found = FindResourceW(module, Wide_Of(name).c_str(), RT_RCDATA);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  // A resource stays mapped as long as its module is loaded, which for the program file is
  // the whole run.
  return {static_cast<const char*>(bytes), SizeofResource(module, found)};
}

}  // namespace plinvar::win32
