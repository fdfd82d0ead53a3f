// Inside the win32 toolkit: what the forms and picture boxes of window.cpp share with the
// controls of controls.cpp. Every child window carries a property that leads back to its object,
// so a parent's window procedure can hand a child's notifications, colour requests and cursor
// to it.
#pragma once
#include <windows.h>

#include <memory>

#include "platform/win32/Win32_Toolkit.h"
#include "platform/window.h"

namespace plinvar::win32 {

// What a child needs of the form that holds it.
class Control_Host {
 public:
  virtual ~Control_Host() = default;
  virtual Form_Events& Events() = 0;
  virtual Win32_Toolkit& Toolkit() = 0;
  // The DPI the form's children are laid out for.
  virtual std::int32_t Dpi() const = 0;
  // A child window of the form took the keyboard focus.
  virtual void Focus_Taken(HWND /*child*/) {}
};

class Win32_Child {
 public:
  virtual ~Win32_Child() = default;
  // A WM_COMMAND notification this child sent its parent.
  virtual void Notified(WORD /*code*/) {}
  // The brush for a WM_CTLCOLOR* request of this child, null for the default.
  virtual HBRUSH Background(HDC /*dc*/) { return nullptr; }
  // The kept image a transparent child shows through, null when there is none.
  virtual HDC Image_Dc() const { return nullptr; }
  // Its click is a press of the left button and its release over it, watched by this object
  // (the class's own notification comes on the press).
  virtual bool Clicks_On_Release() const { return false; }
  // A push button: Enter presses it while it has the focus.
  virtual bool Is_Push_Button() const { return false; }
  // Space, pressed while this child has the focus, is a click of it: true when it was.
  bool Space_Click(UINT message, WPARAM wparam, LPARAM lparam);
  // The child a window belongs to, or null.
  static Win32_Child* Of(HWND window);

  Control_Host* host = nullptr;
  int element = 0;
  Resource_Id pointer = 0;
  // One of the controls a dialog's Tab moves the focus through.
  bool takes_focus = false;

 protected:
  // Marks the window as this child's. Standard controls are also subclassed, so that their
  // mouse presses and cursor requests reach this object before the class's own procedure.
  void Attach(HWND window, bool subclass);
  // A click is a press and a release over the window: from the press the release is watched
  // wherever it happens. Press_Released is true when the press ends over the window.
  void Press_Begin(HWND window);
  bool Press_Released(HWND window, LPARAM at);
  void Press_Lost() { pressed_ = false; }
  WNDPROC class_procedure_ = nullptr;

 private:
  // The left button went down here and has not come up yet.
  bool pressed_ = false;
  friend LRESULT CALLBACK Control_Procedure(HWND, UINT, WPARAM, LPARAM);
};

// A parent's part in its children's messages: WM_COMMAND and the WM_CTLCOLOR* requests go to the
// child they name. False when the message is none of these or the child wants the default.
bool Parent_Message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
// WM_SETCURSOR: the application-wide wait cursor, else the child's own at the DPI; false lets
// the default run.
bool Pointer_Message(Win32_Toolkit& toolkit, Resource_Id own, std::int32_t dpi);
// The focus mark: a dotted frame over the area, drawn while the window has the focus.
void Focus_Mark(HWND window, HDC dc, RECT area);
// A built-in cursor of the program at its size for the DPI, null when there is none.
HCURSOR Cursor_Of(Resource_Id id, std::int32_t dpi);
// The window a child is made in: its picture box, or the form.
HWND Parent_Window(Surface* parent, HWND form);

std::unique_ptr<Label> Make_Label(Control_Host& host, HWND parent, int element,
                                  const Control_Spec& spec);
std::unique_ptr<Button> Make_Button(Control_Host& host, HWND parent, int element,
                                    const Control_Spec& spec);
std::unique_ptr<List_Box> Make_List_Box(Control_Host& host, HWND parent, int element,
                                        const Control_Spec& spec);
std::unique_ptr<Combo_Box> Make_Combo_Box(Control_Host& host, HWND parent, int element,
                                          const Control_Spec& spec);
std::unique_ptr<Control> Make_Line(Control_Host& host, HWND parent, int element,
                                   const Line_Spec& spec);

}  // namespace plinvar::win32
