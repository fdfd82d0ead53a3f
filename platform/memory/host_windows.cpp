// Windows by handle in the memory backend: the host's windows that a test makes, this
// process's forms placed inside them, styles, parents, posted messages and the resources.
// Owners are not modelled: no window here has one.
#include <algorithm>

#include "base/Numeric.h"
#include "platform/memory/Memory_Graphics.h"
#include "platform/memory/Memory_Toolkit.h"

namespace plinvar::memory {
namespace {
constexpr std::int32_t Gwl_Ex_Style = -20;

// Visibility is kept in its own flag, apart from the style word, and is merged in only when the
// style is read. An index other than these two reads as 0.
std::uint32_t Long_Of(const Memory_Form& form, std::int32_t index) {
  if (index == Gwl_Style) return form.style | (form.visible ? window_style::Visible : 0);
  if (index == Gwl_Ex_Style) return form.ex_style;
  return 0;
}
}  // namespace

// Forms that are closing but not yet closed still match, so a handle keeps working inside the
// form's own unload handlers and stops resolving once Gone has run.
Memory_Form* Memory_Toolkit::Form_Of(Handle window) const {
  for (auto* form : forms)
    if (!form->closed && form->Window_Handle() == window) return form;
  return nullptr;
}

// Destroyed windows stay in the list with alive cleared, so lookups have to skip them here.
Memory_Toolkit::Host_Window* Memory_Toolkit::Host_Of(Handle window) {
  for (auto& host : host_windows)
    if (host.alive && host.handle == window) return &host;
  return nullptr;
}

// A parent of 0 makes a top-level window with a caption and system menu; any other value makes a
// child. The parent handle is stored as given, without a check that it exists.
Handle Memory_Toolkit::Add_Host_Window(Rect screen_rect, Handle parent) {
  using namespace window_style;
  const Handle handle = next_host_handle_++;
  host_windows.push_back(
      {handle, parent, screen_rect, Visible | (parent ? Child : Caption | System_Menu)});
  return handle;
}

// An unknown or already destroyed handle is ignored and not logged. The log shows the parent
// before its children, although the children are marked gone first.
void Memory_Toolkit::Destroy_Host_Window(Handle window) {
  Host_Window* host = Host_Of(window);
  if (!host) return;
  log_.Add("DestroyWindow", {}, {static_cast<double>(window)});
  // Children go first, while the parent still stands, as the system tears a tree down.
  for (std::size_t i = 0; i < host_windows.size(); ++i)
    if (host_windows[i].alive && host_windows[i].parent == window)
      Destroy_Host_Window(host_windows[i].handle);
  const std::vector<Memory_Form*> children(forms.begin(), forms.end());
  for (auto* form : children)
    if (!form->closed && form->parent == window) form->Destroy();
  // Looked up again instead of reusing host: the unload handlers run above may have added windows
  // to the list, or already destroyed this one.
  if (Host_Window* gone = Host_Of(window)) gone->alive = false;
}

// Unlike Close, this raises Unload without Query_Unload. Setting closing first makes a Close or
// Destroy called from the handler return at once, and Gone runs even when the handler throws,
// before the exception travels on.
void Memory_Form::Destroy() {
  if (closed || closing) return;
  closing = true;
  toolkit_.log().Add("Destroy", caption);
  try {
    events.Unload();
  } catch (...) {
    Gone();
    throw;
  }
  Gone();
}

// Host rectangles are already in screen coordinates, while a form's place is relative to its
// parent, so the origins are summed up the chain: a form at left 10 inside a host at left 100
// gives 110. It fails when a parent no longer resolves, and x and y are then left unwritten.
bool Memory_Toolkit::Origin_Of(Handle window, std::int32_t& x, std::int32_t& y) {
  if (Host_Window* host = Host_Of(window)) {
    x = host->rect.left;
    y = host->rect.top;
    return true;
  }
  const Memory_Form* form = Form_Of(window);
  if (!form) return false;
  std::int32_t parent_x = 0, parent_y = 0;
  if (form->parent && !Origin_Of(form->parent, parent_x, parent_y)) return false;
  x = parent_x + Int32_Nearest(form->left);
  y = parent_y + Int32_Nearest(form->top);
  return true;
}

// The right and bottom edges are origin plus size, so a form at x 110 with width 300 ends at 410.
// A negative size counts as 0. On failure rect is left as it was.
std::int32_t Memory_Toolkit::Get_Window_Rect(Handle window, Rect& rect) {
  log_.Add("GetWindowRect", {}, {static_cast<double>(window)});
  if (Host_Window* host = Host_Of(window)) {
    rect = host->rect;
    return 1;
  }
  const Memory_Form* form = Form_Of(window);
  std::int32_t x = 0, y = 0;
  if (!form || !Origin_Of(window, x, y)) return 0;
  rect = {x, y, x + std::max(Int32_Nearest(form->width), 0),
          y + std::max(Int32_Nearest(form->height), 0)};
  return 1;
}

// An unknown window and an unsupported index both give 0, so a caller cannot tell them from a true
// value of 0. For host windows only the style is held.
std::int32_t Memory_Toolkit::Get_Window_Long(Handle window, std::int32_t index) {
  log_.Add("GetWindowLongA", {}, {static_cast<double>(window), static_cast<double>(index)});
  std::uint32_t value = 0;
  if (const Memory_Form* form = Form_Of(window)) {
    value = Long_Of(*form, index);
  } else if (Host_Window* host = Host_Of(window)) {
    if (index == Gwl_Style) value = host->style;
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t Memory_Toolkit::Set_Window_Long(Handle window, std::int32_t index,
                                             std::int32_t value) {
  log_.Add("SetWindowLongA", {},
           {static_cast<double>(window), static_cast<double>(index), static_cast<double>(value)});
  const auto word = static_cast<std::uint32_t>(value);
  if (Memory_Form* form = Form_Of(window)) {
    const auto previous = static_cast<std::int32_t>(Long_Of(*form, index));
    if (index == Gwl_Style) {
      // The visible bit is split off into its own flag, the reverse of Long_Of, so that writing a
      // style can also show or hide the form.
      form->style = word & ~window_style::Visible;
      form->visible = (word & window_style::Visible) != 0;
    }
    if (index == Gwl_Ex_Style) form->ex_style = word;
    return previous;
  }
  if (Host_Window* host = Host_Of(window); host && index == Gwl_Style) {
    const auto previous = static_cast<std::int32_t>(host->style);
    host->style = word;
    return previous;
  }
  return 0;
}

// Only this process's forms can be moved; a host window as child gives 0. A form without a parent
// reports the desktop handle as its previous one, which keeps success apart from the 0 that means
// failure.
Handle Memory_Toolkit::Set_Parent(Handle child, Handle parent) {
  log_.Add("SetParent", {}, {static_cast<double>(child), static_cast<double>(parent)});
  Memory_Form* form = Form_Of(child);
  if (!form || (parent != 0 && !Host_Of(parent) && !Form_Of(parent))) return 0;
  const Handle previous = form->parent ? form->parent : Memory_Graphics::Desktop_Handle;
  form->parent = parent;
  // A host can be scripted to take another rectangle once it is given a child; Origin_Of then
  // places the form from the new one.
  if (Host_Window* host = Host_Of(parent); host && host->rect_as_parent)
    host->rect = *host->rect_as_parent;
  return previous;
}

Handle Memory_Toolkit::Get_Window(Handle window, std::uint32_t relation) {
  log_.Add("GetWindow", {}, {static_cast<double>(window), static_cast<double>(relation)});
  return 0;
}

// Every accepted message is recorded in posted, but only a close sent to a form has an effect, and
// that one waits in the script queue instead of running inside this call.
std::int32_t Memory_Toolkit::Post_Message(Handle window, std::uint32_t message,
                                          std::uintptr_t wparam, std::intptr_t lparam) {
  log_.Add("PostMessageA", {},
           {static_cast<double>(window), static_cast<double>(message), static_cast<double>(wparam),
            static_cast<double>(lparam)});
  // A null window is the thread's own queue, which nothing here reads.
  if (window != 0 && !Form_Of(window) && !Host_Of(window)) return 0;
  posted.push_back({window, message, wparam, lparam});
  if (message == Wm_Close && Form_Of(window)) {
    // Delivered by the next pump, to the window if it is still there.
    Queue({.kind = Scripted_Event::Call, .call = [this, window] {
             if (Memory_Form* form = Form_Of(window)) form->Close();
           }});
  }
  return 1;
}

// An unknown name gives an empty view, the same as a resource with no content.
std::string_view Memory_Toolkit::Resource(std::string_view name) {
  log_.Add("Resource", {}, {}, std::string(name));
  const auto found = resources.find(name);
  if (found == resources.end()) return {};
  return found->second;
}

}  // namespace plinvar::memory
