// The shell's folder browser, steered from outside as a user would steer it.
#pragma once
#include <windows.h>

#include <string>

namespace plinvar::testing {

// Selects the folder in the browser's tree and gives whether the tree's selected item is that
// folder. The browser may belong to this process or to another.
bool Browser_Select(HWND browser, const std::wstring& folder);

}  // namespace plinvar::testing
