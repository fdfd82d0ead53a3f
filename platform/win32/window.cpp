// Forms, picture boxes and timers on Win32, the message pump and the process-level facts.
// A picture box is a CS_OWNDC child window with a memory DC for its persistent image; the
// other controls (labels, buttons, lists) are in controls.cpp, and the forms hand them their
// notifications.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/Numeric.h"
#include "platform/win32/Win32_Controls.h"
#include "platform/win32/Win32_Toolkit.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/picture.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {

constexpr wchar_t Form_Class[] = L"Plinvar_Form";
constexpr wchar_t Box_Class[] = L"Plinvar_Box";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

COLORREF Colorref_Of(Rgb color) { return static_cast<COLORREF>(color & 0x00FFFFFF); }

void Fill(HDC dc, const RECT& area, Rgb color) { Fill_Solid(dc, area, Colorref_Of(color)); }

// A bitmap selected into its own memory DC, compatible with the screen.
class Memory_Bitmap {
 public:
  Memory_Bitmap() = default;
  Memory_Bitmap(const Memory_Bitmap&) = delete;
  Memory_Bitmap& operator=(const Memory_Bitmap&) = delete;
  ~Memory_Bitmap() { Release(); }

  // A bitmap of the size in the colour (none when every pixel is drawn next); nothing of the
  // old content is kept. A bitmap of the same size is used again: the memory of a fresh one is
  // slow to touch the first time, and a folder's pictures are often all of one size. False,
  // with the old bitmap kept as it was, when the system cannot make the new one.
  bool Reset(HDC like, int width, int height, std::optional<Rgb> color) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!dc_ || width != width_ || height != height_) {
      Memory_Bitmap made;
      made.dc_ = Gdi().Create_Dc(like);
      // A zero-sized compatible bitmap would be the stock monochrome one; one pixel keeps the
      // screen's format and nothing is ever read from beyond the recorded size.
      if (made.dc_)
        made.bitmap_ = Gdi().Create_Bitmap(like, std::max(width, 1), std::max(height, 1));
      if (!made.bitmap_) return false;
      made.old_ = SelectObject(made.dc_, made.bitmap_);
      made.width_ = width;
      made.height_ = height;
      Swap(made);
    }
    if (color) Fill(dc_, RECT{0, 0, width_, height_}, *color);
    return true;
  }

  // Resized, keeping the old content at the top left and the new area in the colour.
  void Resize_Keep(HDC like, int width, int height, Rgb color) {
    Memory_Bitmap made;
    if (!made.Reset(like, width, height, color)) return;
    if (dc_) BitBlt(made.dc_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    Swap(made);
  }

  void Copy_From(const Memory_Bitmap& source, HDC like) {
    Reset(like, source.width_, source.height_, std::nullopt);
    if (source.dc_) BitBlt(dc_, 0, 0, width_, height_, source.dc_, 0, 0, SRCCOPY);
  }

  void Release() {
    if (dc_) {
      SelectObject(dc_, old_);
      Gdi().Delete_Dc(dc_);
      Gdi().Delete_Bitmap(bitmap_);
    }
    dc_ = nullptr;
    bitmap_ = nullptr;
    old_ = nullptr;
    width_ = height_ = 0;
  }

  void Swap(Memory_Bitmap& other) {
    std::swap(dc_, other.dc_);
    std::swap(bitmap_, other.bitmap_);
    std::swap(old_, other.old_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
  }

  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return dc_ == nullptr; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int width_ = 0, height_ = 0;
};

class Win32_Form;

// A plain picture element: its own copy of its picture, drawn by its form, stretched.
class Win32_Picture_Element final : public Picture_Element {
 public:
  Win32_Picture_Element(Win32_Form& form, const Picture_Element_Spec& spec)
      : form_(form), left_(spec.left), top_(spec.top), width_(spec.width), height_(spec.height) {}
  void Move(float left, float top) override;
  void Resize(float width, float height) override;
  float Left() const override { return left_; }
  float Top() const override { return top_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void Set_Picture(const Picture& picture) override;
  // Stretches the picture over the element's whole-pixel place, dropping or repeating whole
  // rows and columns.
  void Draw(HDC dc) const;

 private:
  Win32_Form& form_;
  Memory_Bitmap picture_;
  float left_, top_, width_, height_;
};

class Win32_Surface final : public Surface, public Win32_Child {
 public:
  Win32_Surface(Win32_Form& form, HWND parent, int element, const Picture_Box_Spec& spec);
  ~Win32_Surface() override;
  void Move(float left, float top) override;
  void Resize(float width, float height) override;
  float Left() const override { return left_; }
  float Top() const override { return top_; }
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  void Set_Back_Color(Rgb color) override;
  void Set_Border(Border border) override;
  void Set_Persistent(bool on) override { persistent_ = on; }
  bool Persistent() const override { return persistent_; }
  void Set_Picture_From(Surface& source) override;
  void Refresh() override;
  Dc Drawing_Handle() override {
    return Dc{reinterpret_cast<std::uintptr_t>(persistent_ ? image_.Dc() : screen_dc_)};
  }
  bool Set_Picture_Sized(std::shared_ptr<const Picture> picture) override;

  LRESULT Message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  Handle Window_Handle() const override { return reinterpret_cast<Handle>(hwnd_); }
  void Set_Enabled(bool on) override { EnableWindow(hwnd_, on ? TRUE : FALSE); }
  bool Enabled() const override { return IsWindowEnabled(hwnd_) != FALSE; }
  void Set_Visible(bool on) override { ShowWindow(hwnd_, on ? SW_SHOWNA : SW_HIDE); }
  bool Visible() const override { return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }
  void Set_Pointer(Resource_Id id) override { pointer = id; }
  void Set_Place(float left, float top, float width, float height) override {
    Move(left, top);
    Resize(width, height);
  }
  void Set_Font(const Font_Spec&) override {}
  float Scale_Width() const override { return static_cast<float>(image_.Width()); }
  float Scale_Height() const override { return static_cast<float>(image_.Height()); }
  HDC Image_Dc() const override { return persistent_ ? image_.Dc() : nullptr; }

 private:
  void Fit_Image();
  void Paint(HDC dc);

  Win32_Form& form_;
  const int element_;
  HWND hwnd_ = nullptr;
  // The class DC of a CS_OWNDC window: fetched once and valid for the window's life.
  HDC screen_dc_ = nullptr;
  Memory_Bitmap image_, picture_;
  // A background picture from the loader, shown as it is instead of a copy in picture_.
  std::shared_ptr<const Win32_Picture> loaded_;
  float left_, top_, width_, height_;
  Rgb back_;
  Border border_;
  bool persistent_;
};

class Win32_Timer final : public Timer {
 public:
  Win32_Timer(HWND window, UINT id, int interval) : window_(window), id_(id), interval_(interval) {}
  void Set_Interval(int milliseconds) override {
    interval_ = milliseconds;
    Apply();
  }
  void Set_Enabled(bool on) override {
    enabled_ = on;
    Apply();
  }
  bool Enabled() const override { return enabled_; }
  void Window_Gone() { window_ = nullptr; }

 private:
  // An interval of 0 keeps the timer from ticking, enabled or not.
  void Apply() {
    if (!window_) return;
    if (enabled_ && interval_ > 0)
      SetTimer(window_, id_, static_cast<UINT>(interval_), nullptr);
    else
      KillTimer(window_, id_);
  }
  HWND window_;
  const UINT id_;
  int interval_;
  bool enabled_ = false;
};

class Win32_Form final : public Form, public Control_Host {
 public:
  Win32_Form(const Form_Spec& spec, Form_Events& events, Win32_Toolkit& toolkit);
  ~Win32_Form() override;
  Handle Window_Handle() const override { return reinterpret_cast<Handle>(hwnd_); }
  void Move(float left, float top) override {
    SetWindowPos(hwnd_, nullptr, Int32_Nearest(left), Int32_Nearest(top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void Resize(float width, float height) override {
    SetWindowPos(hwnd_, nullptr, 0, 0, std::max(Int32_Nearest(width), 0),
                 std::max(Int32_Nearest(height), 0), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void Set_Back_Color(Rgb color) override {
    back_ = color;
    kept_stale_ = true;
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void Show() override {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
  }
  std::int32_t Set_Topmost() override {
    return SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  Surface& Add_Picture_Box(const Picture_Box_Spec& spec) override {
    const int element = ++children_;
    boxes_.push_back(
        std::make_unique<Win32_Surface>(*this, Parent_Window(spec.parent, hwnd_), element, spec));
    return *boxes_.back();
  }
  Timer& Add_Timer(int interval_ms) override {
    const UINT id = static_cast<UINT>(timers_.size()) + 1;
    timers_.push_back(std::make_unique<Win32_Timer>(hwnd_, id, interval_ms));
    return *timers_.back();
  }
  void Close() override;

  LRESULT Message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  Form_Events& Events() override { return events_; }
  bool Key_Preview() const { return key_preview_; }

  void Show_Modal() override;
  float Frame_Width() const override {
    const RECT frame = Frame();
    return static_cast<float>(frame.right - frame.left);
  }
  float Frame_Height() const override {
    const RECT frame = Frame();
    return static_cast<float>(frame.bottom - frame.top);
  }
  Label& Add_Label(const Control_Spec& spec) override {
    return Adopt(Make_Label(*this, Parent_Window(spec.parent, hwnd_), ++children_, spec));
  }
  Button& Add_Button(const Control_Spec& spec) override {
    return Adopt(Make_Button(*this, Parent_Window(spec.parent, hwnd_), ++children_, spec));
  }
  List_Box& Add_List_Box(const Control_Spec& spec) override {
    return Adopt(Make_List_Box(*this, Parent_Window(spec.parent, hwnd_), ++children_, spec));
  }
  Combo_Box& Add_Combo_Box(const Control_Spec& spec) override {
    return Adopt(Make_Combo_Box(*this, Parent_Window(spec.parent, hwnd_), ++children_, spec));
  }
  Control& Add_Line(const Line_Spec& spec) override {
    return Adopt(Make_Line(*this, Parent_Window(spec.parent, hwnd_), ++children_, spec));
  }
  Win32_Toolkit& Toolkit() override { return toolkit_; }
  std::int32_t Dpi() const override { return dpi_; }
  void Set_Dialog_Keys(std::span<Control* const> order, Button* enter, Button* escape) override;
  void Focus_Taken(HWND child) override { focus_kept_ = child; }
  // Tab, Enter and Esc of a form with the dialog keys, for a message of one of its windows,
  // wherever it is pumped: true when the message was that and has been handled.
  static bool Dialog_Message(MSG& message);

 private:
  // The control that had the focus last: a form that gets the focus back (the folder browser
  // closed, the user back from another window) hands it on to it, as a dialog does.
  HWND focus_kept_ = nullptr;
  bool Focus_Restore();
  std::int32_t dpi_ = Layout_Dpi;
  // The dialog keys, handled by the modal loop: Enter's button when no button has the focus,
  // Esc's button.
  bool dialog_keys_ = false;
  Button* enter_ = nullptr;
  Button* escape_ = nullptr;
  LRESULT Default_Button() const;
  bool Escape_Command(WPARAM wparam, LPARAM lparam);
  Form_Events& events_;
  Win32_Toolkit& toolkit_;
  HWND hwnd_ = nullptr;
  Rgb back_ = Rgb_Of(255, 255, 255);
  const bool key_preview_;
  bool closing_ = false;
  // Set while the owner destroys the form: its window goes without telling anyone.
  bool quiet_ = false;
  // What the end of its window leaves to do, once, however the window went.
  void Window_Gone();
  bool gone_ = false;
  std::vector<std::unique_ptr<Win32_Surface>> boxes_;
  std::vector<std::unique_ptr<Win32_Timer>> timers_;
  // Picture boxes and the other controls share one count of element numbers.
  int children_ = 0;
  std::vector<std::unique_ptr<Control>> controls_;
  template <class Kind>
  Kind& Adopt(std::unique_ptr<Kind> made) {
    Kind& kept = *made;
    controls_.push_back(std::move(made));
    return kept;
  }
  // What the frame of this window's style adds around the client area.
  RECT Frame() const {
    RECT frame{0, 0, 0, 0};
    Rect_Adjust_For_Dpi(frame, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)),
                        static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)), dpi_);
    return frame;
  }

 public:
  Picture_Element& Add_Picture_Element(const Picture_Element_Spec& spec) override {
    elements_.push_back(std::make_unique<Win32_Picture_Element>(*this, spec));
    Elements_Changed();
    return *elements_.back();
  }
  void Elements_Changed() {
    kept_stale_ = true;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
  }

 private:
  // Its colour with the picture elements over it.
  void Compose(HDC dc, const RECT& client) const;
  void Paint();
  bool Draws_Itself() const { return kept_copy_ || !elements_.empty(); }
  std::vector<std::unique_ptr<Win32_Picture_Element>> elements_;
  const bool kept_copy_;
  Memory_Bitmap kept_;
  bool kept_stale_ = true;
};

// Both window procedures find their object through the pointer handed to CreateWindowEx.
template <typename Owner>
LRESULT CALLBACK Window_Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  if (!owner) return DefWindowProcW(hwnd, message, wparam, lparam);
  return owner->Message(hwnd, message, wparam, lparam);
}

void Register_Classes() {
  static const bool registered = [] {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = Window_Procedure<Win32_Form>;
    form.hInstance = Instance();
    form.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = Form_Class;
    RegisterClassExW(&form);

    WNDCLASSEXW box{};
    box.cbSize = sizeof box;
    // Its own DC: the shimmer draws thousands of blocks a frame straight onto it, and a cached
    // DC would have to be fetched and given back around every frame.
    box.style = CS_OWNDC;
    box.lpfnWndProc = Window_Procedure<Win32_Surface>;
    box.hInstance = Instance();
    box.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    box.lpszClassName = Box_Class;
    RegisterClassExW(&box);
    return true;
  }();
  (void)registered;
}

std::int32_t Pixels_Of(float size) { return std::max(Int32_Nearest(size), 0); }

// ---- Picture boxes ----

Win32_Surface::Win32_Surface(Win32_Form& form, HWND parent, int element,
                             const Picture_Box_Spec& spec)
    : form_(form),
      element_(element),
      left_(spec.left),
      top_(spec.top),
      width_(spec.width),
      height_(spec.height),
      back_(spec.back_color),
      border_(spec.border),
      persistent_(spec.persistent) {
  const DWORD ex_style = border_ == Border::Fixed_Single ? WS_EX_CLIENTEDGE : 0;
  // Its children paint themselves: a box that repaints its image must not cover them.
  const DWORD style =
      WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (spec.visible ? WS_VISIBLE : 0);
  hwnd_ = CreateWindowExW(ex_style, Box_Class, L"", style, Int32_Nearest(left_),
                          Int32_Nearest(top_), Pixels_Of(width_), Pixels_Of(height_), parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(Child_Id(element))),
                          Instance(), this);
  // Later children lie above the earlier ones.
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  host = &form_;
  Win32_Child::element = element;
  Attach(hwnd_, false);
  if (hwnd_) screen_dc_ = Gdi().Get_Dc(hwnd_);
  Fit_Image();
}

Win32_Surface::~Win32_Surface() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    Gdi().Release_Dc(hwnd_, screen_dc_);
    DestroyWindow(hwnd_);
  }
}

// The image measures the drawing area: the client area, inside the border when there is one.
void Win32_Surface::Fit_Image() {
  RECT client{};
  if (hwnd_) GetClientRect(hwnd_, &client);
  if (!image_.Empty() && client.right == image_.Width() && client.bottom == image_.Height())
    return;
  image_.Resize_Keep(screen_dc_, client.right, client.bottom, back_);
}

void Win32_Surface::Move(float left, float top) {
  left_ = left;
  top_ = top;
  SetWindowPos(hwnd_, nullptr, Int32_Nearest(left), Int32_Nearest(top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32_Surface::Resize(float width, float height) {
  width_ = width;
  height_ = height;
  SetWindowPos(hwnd_, nullptr, 0, 0, Pixels_Of(width), Pixels_Of(height),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Fit_Image();
}

void Win32_Surface::Set_Back_Color(Rgb color) {
  back_ = color;
  Fill(image_.Dc(), RECT{0, 0, image_.Width(), image_.Height()}, color);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void Win32_Surface::Set_Border(Border border) {
  if (border == border_) return;
  border_ = border;
  LONG_PTR ex_style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
  if (border == Border::Fixed_Single)
    ex_style |= WS_EX_CLIENTEDGE;
  else
    ex_style &= ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE);
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex_style);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Fit_Image();
}

void Win32_Surface::Set_Picture_From(Surface& source) {
  const auto& from = static_cast<Win32_Surface&>(source);
  loaded_.reset();
  picture_.Copy_From(from.image_, screen_dc_);
  if (persistent_) {
    // The background colour where the picture leaves the image uncovered.
    const int w = picture_.Width(), h = picture_.Height();
    Fill(image_.Dc(), RECT{w, 0, image_.Width(), image_.Height()}, back_);
    Fill(image_.Dc(), RECT{0, h, std::min(w, image_.Width()), image_.Height()}, back_);
    BitBlt(image_.Dc(), 0, 0, w, h, picture_.Dc(), 0, 0, SRCCOPY);
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
}

bool Win32_Surface::Set_Picture_Sized(std::shared_ptr<const Picture> source) {
  if (!source) return false;
  auto picture = std::static_pointer_cast<const Win32_Picture>(std::move(source));
  const int w = picture->Width(), h = picture->Height();
  // Out of GDI memory the box keeps the picture it had, as when a picture cannot be loaded,
  // rather than a new size over an empty image.
  if (persistent_ &&
      !image_.Reset(screen_dc_, w, h, picture->Opaque() ? std::nullopt : std::optional(back_)))
    return false;
  loaded_ = std::move(picture);
  picture_.Release();
  // The window takes the outer size whose client area is the picture.
  RECT outer{0, 0, w, h};
  Rect_Adjust_For_Dpi(outer, WS_CHILD, border_ == Border::Fixed_Single ? WS_EX_CLIENTEDGE : 0,
                      form_.Dpi());
  width_ = static_cast<float>(outer.right - outer.left);
  height_ = static_cast<float>(outer.bottom - outer.top);
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (persistent_) {
    // A photograph's bitmap is tens of megabytes: the picture is drawn once, into the image
    // made above, and over the background colour only where it does not cover every pixel.
    loaded_->Render(image_.Dc(), 0, 0, w, h);
  } else {
    Fit_Image();
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
  return true;
}

void Win32_Surface::Refresh() { RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

void Win32_Surface::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  int w, h;
  if (!persistent_ && loaded_) {
    w = std::min<int>(loaded_->Width(), client.right);
    h = std::min<int>(loaded_->Height(), client.bottom);
    if (!loaded_->Opaque()) Fill(dc, RECT{0, 0, w, h}, back_);
    loaded_->Render(dc, 0, 0, loaded_->Width(), loaded_->Height());
  } else {
    const Memory_Bitmap& shown = persistent_ ? image_ : picture_;
    w = std::min<int>(shown.Width(), client.right);
    h = std::min<int>(shown.Height(), client.bottom);
    if (w > 0 && h > 0) BitBlt(dc, 0, 0, w, h, shown.Dc(), 0, 0, SRCCOPY);
  }
  // Only what the image leaves uncovered gets the background colour, so a repaint never flashes.
  Fill(dc, RECT{std::max(w, 0), 0, client.right, client.bottom}, back_);
  Fill(dc, RECT{0, std::max(h, 0), std::max(w, 0), client.bottom}, back_);
  // A switch box with the focus: the mark inside its edge, on the screen only.
  Focus_Mark(hwnd_, dc, RECT{2, 2, client.right - 2, client.bottom - 2});
}

LRESULT Win32_Surface::Message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      Paint(dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      Press_Begin(hwnd);
      form_.Events().Mouse_Down(element_);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: form_.Events().Mouse_Down(element_); return 0;
    case WM_LBUTTONUP:
      if (Press_Released(hwnd, lparam)) form_.Events().Click(element_);
      return 0;
    case WM_CAPTURECHANGED:
      Press_Lost();
      break;
    case WM_SETCURSOR:
      if (Pointer_Message(form_.Toolkit(), pointer, form_.Dpi())) return TRUE;
      break;
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
      LRESULT result = 0;
      if (Parent_Message(message, wparam, lparam, result)) return result;
      break;
    }
    case WM_MOUSEMOVE:
      form_.Events().Mouse_Move(element_, static_cast<float>(GET_X_LPARAM(lparam)),
                                static_cast<float>(GET_Y_LPARAM(lparam)));
      return 0;
    case WM_KEYDOWN:
      if (Space_Click(message, wparam, lparam)) return 0;
      [[fallthrough]];
    case WM_SYSKEYDOWN:
      if (form_.Key_Preview()) form_.Events().Key_Down(static_cast<int>(wparam));
      break;
    case WM_SETFOCUS:
      form_.Focus_Taken(hwnd);
      [[fallthrough]];
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      Gdi().Release_Dc(hwnd, screen_dc_);
      hwnd_ = nullptr;
      screen_dc_ = nullptr;
      break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// ---- Forms ----

// The owner that keeps framed windows off the taskbar: hidden, captionless, never destroyed.
HWND Hidden_Owner() {
  static const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                            nullptr, Instance(), nullptr);
  return owner;
}

DWORD Frame_Style(Border border) {
  switch (border) {
    case Border::None:
      return WS_POPUP;
    case Border::Sizable:
      return WS_OVERLAPPEDWINDOW;
    case Border::Fixed_Single:
      break;
  }
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
}

Win32_Form::Win32_Form(const Form_Spec& spec, Form_Events& events, Win32_Toolkit& toolkit)
    : events_(events),
      toolkit_(toolkit),
      key_preview_(spec.key_preview),
      kept_copy_(spec.kept_copy) {
  Register_Classes();
  const DWORD style = WS_CLIPCHILDREN | Frame_Style(spec.border);
  // A tool window would keep a framed one off the taskbar too, but with a smaller caption bar:
  // a hidden owner does it instead.
  const bool framed = spec.border != Border::None;
  const DWORD ex_style = spec.show_in_taskbar ? WS_EX_APPWINDOW : framed ? 0 : WS_EX_TOOLWINDOW;
  HWND owner = !spec.show_in_taskbar && framed ? Hidden_Owner() : nullptr;
  hwnd_ = CreateWindowExW(ex_style, Form_Class, Wide_Of(spec.caption).c_str(), style,
                          Int32_Nearest(spec.left), Int32_Nearest(spec.top), Pixels_Of(spec.width),
                          Pixels_Of(spec.height), owner, nullptr, Instance(), this);
  if (!hwnd_) return;
  dpi_ = Dpi_Of_Window(hwnd_);
  toolkit_.Form_Created();
  // A framed window shows the program's icon at the sizes the caption and Alt+Tab ask for.
  if (framed)
    for (const auto& [which, size] : {std::pair{ICON_BIG, 32}, std::pair{ICON_SMALL, 16}})
      SendMessageW(hwnd_, WM_SETICON, static_cast<WPARAM>(which),
                   reinterpret_cast<LPARAM>(LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                       size, size, LR_SHARED)));
}

void Win32_Form::Show_Modal() {
  Show();
  MSG message;
  while (hwnd_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The quit message is the idle loop's: leave it for it.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (Dialog_Message(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool Win32_Form::Dialog_Message(MSG& message) {
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  wchar_t name[32] = L"";
  if (!root || !GetClassNameW(root, name, 32) || std::wstring_view(name) != Form_Class)
    return false;
  const auto* form = reinterpret_cast<const Win32_Form*>(GetWindowLongPtrW(root, GWLP_USERDATA));
  // The system's own dialog keyboard: Tab, Enter and Esc as in any dialog.
  return form && form->dialog_keys_ && IsDialogMessageW(root, &message);
}

bool Win32_Form::Focus_Restore() {
  HWND kept = focus_kept_;
  if (!kept || !IsChild(hwnd_, kept) || !IsWindowVisible(kept) || !IsWindowEnabled(kept))
    return false;
  SetFocus(kept);
  return true;
}

void Win32_Form::Set_Dialog_Keys(std::span<Control* const> order, Button* enter,
                                 Button* escape) {
  dialog_keys_ = true;
  enter_ = enter;
  escape_ = escape;
  // Enter's button looks it: the thick frame that says Enter presses it.
  if (enter)
    SendMessageW(reinterpret_cast<HWND>(enter->Window_Handle()), BM_SETSTYLE, BS_DEFPUSHBUTTON,
                 TRUE);
  const auto style_of = [](HWND window, int index, LONG bits, bool on) {
    const LONG style = GetWindowLongW(window, index);
    SetWindowLongW(window, index, on ? style | bits : style & ~bits);
  };
  // Only the listed controls take the focus.
  for (const auto& box : boxes_)
    style_of(reinterpret_cast<HWND>(box->Window_Handle()), GWL_STYLE, WS_TABSTOP, false);
  for (const auto& control : controls_)
    style_of(reinterpret_cast<HWND>(control->Window_Handle()), GWL_STYLE, WS_TABSTOP, false);
  // The system moves the focus through each box's children from the top of their stacking
  // down, into the boxes that hold tab stops: the listed controls and their boxes are stacked
  // in the order given, last first, each above its siblings.
  for (auto listed = order.rbegin(); listed != order.rend(); ++listed) {
    const HWND window = reinterpret_cast<HWND>((*listed)->Window_Handle());
    if (auto* child = dynamic_cast<Win32_Child*>(*listed)) child->takes_focus = true;
    style_of(window, GWL_STYLE, WS_TABSTOP, true);
    for (HWND w = window; w && w != hwnd_; w = GetParent(w)) {
      if (w != window) style_of(w, GWL_EXSTYLE, WS_EX_CONTROLPARENT, true);
      SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

// DM_GETDEFID: the button Enter presses, the focused one or else Enter's own.
LRESULT Win32_Form::Default_Button() const {
  const Win32_Child* focused = Win32_Child::Of(GetFocus());
  const Win32_Child* pressed =
      focused && focused->host == this && focused->Is_Push_Button()
          ? focused
          : dynamic_cast<const Win32_Child*>(enter_);
  return pressed ? MAKELRESULT(Child_Id(pressed->element), DC_HASDEFID) : 0;
}

// Esc comes as the command IDCANCEL from no child (no child has that id).
bool Win32_Form::Escape_Command(WPARAM wparam, LPARAM lparam) {
  if (lparam != 0 || LOWORD(wparam) != IDCANCEL || !escape_) return false;
  if (escape_->Enabled())
    if (const auto* child = dynamic_cast<const Win32_Child*>(escape_))
      events_.Click(child->element);
  return true;
}

Win32_Form::~Win32_Form() {
  if (hwnd_) {
    quiet_ = true;
    DestroyWindow(hwnd_);
  }
}

void Win32_Form::Close() {
  if (closing_ || !hwnd_) return;
  closing_ = true;
  events_.Query_Unload();
  events_.Unload();
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT Win32_Form::Message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      if (Draws_Itself()) return 1;  // its paint covers every pixel
      RECT client;
      GetClientRect(hwnd, &client);
      Fill(reinterpret_cast<HDC>(wparam), client, back_);
      return 1;
    }
    case WM_PAINT:
      if (!Draws_Itself()) break;
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: events_.Mouse_Down(Form_Element); return 0;
    case WM_MOUSEMOVE:
      events_.Mouse_Move(Form_Element, static_cast<float>(GET_X_LPARAM(lparam)),
                         static_cast<float>(GET_Y_LPARAM(lparam)));
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: events_.Key_Down(static_cast<int>(wparam)); break;
    case WM_TIMER: {
      const auto id = static_cast<std::size_t>(wparam);
      if (id >= 1 && id <= timers_.size() && timers_[id - 1]->Enabled())
        events_.Timer_Tick(static_cast<int>(id));
      return 0;
    }
    case WM_CLOSE: Close(); return 0;
    case WM_DISPLAYCHANGE: events_.Display_Changed(); break;
    case WM_SETFOCUS:
      if (dialog_keys_ && Focus_Restore()) return 0;
      break;
    // Log-off and shut-down close the window like any other close, so its close step runs.
    case WM_ENDSESSION:
      if (wparam) Close();
      return 0;
    case WM_SETCURSOR:
      if (Pointer_Message(toolkit_, 0, dpi_)) return TRUE;
      break;
    case WM_DPICHANGED: {
      dpi_ = LOWORD(wparam);
      const auto& suggested = *reinterpret_cast<const RECT*>(lparam);
      events_.Dpi_Changed(dpi_, Rect{suggested.left, suggested.top, suggested.right,
                                     suggested.bottom});
      // Everything was laid out and drawn again into the boxes' images: show it all.
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      return 0;
    }
    case DM_GETDEFID:
      if (!dialog_keys_) break;
      return Default_Button();
    case WM_COMMAND:
      if (Escape_Command(wparam, lparam)) return 0;
      [[fallthrough]];
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
      LRESULT result = 0;
      if (Parent_Message(message, wparam, lparam, result)) return result;
      break;
    }
    case WM_DESTROY: Window_Gone(); break;
    case WM_NCDESTROY:
      // When the process of the pane it sits in ends, the system takes the window down with
      // this message alone.
      Window_Gone();
      hwnd_ = nullptr;
      break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void Win32_Form::Window_Gone() {
  if (gone_) return;
  gone_ = true;
  // A window that goes without Close (its parent pane was destroyed) still unloads.
  if (!closing_ && !quiet_) {
    closing_ = true;
    events_.Unload();
  }
  for (auto& timer : timers_) timer->Window_Gone();
  toolkit_.Form_Destroyed();
}

// ---- Picture elements and what a form draws itself ----

void Win32_Picture_Element::Move(float left, float top) {
  left_ = left;
  top_ = top;
  form_.Elements_Changed();
}

void Win32_Picture_Element::Resize(float width, float height) {
  width_ = width;
  height_ = height;
  form_.Elements_Changed();
}

void Win32_Picture_Element::Set_Picture(const Picture& source) {
  const auto& loaded = static_cast<const Win32_Picture&>(source);
  HDC screen = Gdi().Get_Dc(nullptr);
  picture_.Reset(screen, loaded.Width(), loaded.Height(), Rgb_Of(255, 255, 255));
  Gdi().Release_Dc(nullptr, screen);
  loaded.Render(picture_.Dc(), 0, 0, loaded.Width(), loaded.Height());
  form_.Elements_Changed();
}

void Win32_Picture_Element::Draw(HDC dc) const {
  if (picture_.Empty() || picture_.Width() == 0 || picture_.Height() == 0) return;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, Int32_Nearest(left_), Int32_Nearest(top_), Pixels_Of(width_), Pixels_Of(height_),
             picture_.Dc(), 0, 0, picture_.Width(), picture_.Height(), SRCCOPY);
}

void Win32_Form::Compose(HDC dc, const RECT& client) const {
  Fill(dc, client, back_);
  for (const auto& element : elements_) element->Draw(dc);
}

void Win32_Form::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client;
  GetClientRect(hwnd_, &client);
  if (kept_copy_) {
    if (kept_stale_ || kept_.Width() != client.right || kept_.Height() != client.bottom) {
      kept_.Reset(dc, client.right, client.bottom, back_);
      Compose(kept_.Dc(), client);
      kept_stale_ = false;
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, kept_.Dc(), 0, 0, SRCCOPY);
  } else {
    Compose(dc, client);
  }
  EndPaint(hwnd_, &paint);
}

}  // namespace

// ---- The toolkit ----

std::unique_ptr<Form> Win32_Toolkit::Create_Form(const Form_Spec& spec, Form_Events& events) {
  return std::make_unique<Win32_Form>(spec, events, *this);
}

void Win32_Toolkit::Form_Destroyed() {
  if (--live_forms_ == 0) PostQuitMessage(0);
}

void Win32_Toolkit::Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit_seen_ = true;
      continue;
    }
    // A dialog's keys pumped from inside one of its handlers (the folder search) work as in
    // its own loop.
    if (Win32_Form::Dialog_Message(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32_Toolkit::Run() {
  if (quit_seen_ || live_forms_ <= 0) return;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  quit_seen_ = true;
}

std::wstring_view Arguments_Of(std::wstring_view line) {
  std::size_t i = 0;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    if (line[i] == L'"')
      quoted = !quoted;
    else if (!quoted && (line[i] == L' ' || line[i] == L'\t'))
      break;
  }
  while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
  return line.substr(i);
}

std::string Win32_Toolkit::Command_Line() { return Utf8_Of(Arguments_Of(GetCommandLineW())); }

std::string Win32_Toolkit::Program_Folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t sep = path.find_last_of(L'\\');
  return Utf8_Of(std::wstring_view(path).substr(0, sep == std::wstring::npos ? 0 : sep));
}

std::int32_t Win32_Toolkit::Screen_Width() { return GetSystemMetrics(SM_CXSCREEN); }
std::int32_t Win32_Toolkit::Screen_Height() { return GetSystemMetrics(SM_CYSCREEN); }

namespace {
BOOL CALLBACK Monitor_Found(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
        {{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}
}  // namespace

Screen_Layout Win32_Toolkit::Monitors() {
  Screen_Layout layout;
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  layout.virtual_screen = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  EnumDisplayMonitors(nullptr, nullptr, Monitor_Found, reinterpret_cast<LPARAM>(&layout.monitors));
  // Without an answer, the one screen the system metrics know.
  if (std::none_of(layout.monitors.begin(), layout.monitors.end(),
                   [](const Monitor& m) { return m.primary; })) {
    const Rect screen{0, 0, Screen_Width(), Screen_Height()};
    layout = {screen, {{screen, true}}};
  }
  return layout;
}

namespace {
// A program aware of the monitors' DPI is told the screen's real one, the primary monitor's;
// its pixels are square, so one DPI holds across and down.
double Twips_Per_Pixel() { return 1440.0 / Dpi_Of_Primary(); }
}  // namespace

double Win32_Toolkit::Twips_Per_Pixel_X() { return Twips_Per_Pixel(); }
double Win32_Toolkit::Twips_Per_Pixel_Y() { return Twips_Per_Pixel(); }

Handle Win32_Toolkit::Find_Window(std::string_view caption) {
  return reinterpret_cast<Handle>(FindWindowW(nullptr, Wide_Of(caption).c_str()));
}

std::uint16_t Win32_Toolkit::User_Ui_Language() { return GetUserDefaultUILanguage(); }

std::int32_t Win32_Toolkit::Show_Cursor(bool show) { return ShowCursor(show ? TRUE : FALSE); }

void Win32_Toolkit::End_Process() { ExitProcess(0); }

}  // namespace plinvar::win32
