// The controls of the win32 forms as real child windows of the standard classes: labels are
// STATIC windows (a transparent one paints the part of its picture box's image behind it),
// buttons BUTTON, lists LISTBOX, combo boxes COMBOBOX with an edit field, lines coloured STATIC
// bars (horizontal and vertical ones only). Also the fonts with their fallback, the program's
// cursors, the application-wide wait cursor, the message box and the caption animation.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "base/Numeric.h"
#include "platform/win32/Win32_Controls.h"
#include "platform/win32/dpi.h"
#include "platform/win32/text.h"

namespace plinvar::win32 {
namespace {

constexpr wchar_t Child_Property[] = L"Plinvar.Child";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }
COLORREF Colorref_Of(Rgb color) { return static_cast<COLORREF>(color & 0x00FFFFFF); }
int Pixels_Of(float size) { return std::max(Int32_Nearest(size), 0); }

// ---- Fonts ----

int CALLBACK Face_Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Face_Present(const std::wstring& face, BYTE charset) {
  LOGFONTW want{};
  want.lfCharSet = charset;
  face.copy(want.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &want, Face_Found, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

struct Face_Choice {
  std::wstring face;
  bool stand_in;  // another font takes the place of the one asked for
};

// The face asked for when the system has it; otherwise the same face under its other name, or a
// proportional sans-serif font of the same script that is there.
Face_Choice Face_Of(const Font_Spec& spec) {
  const std::wstring asked = Wide_Of(spec.face);
  if (Face_Present(asked, static_cast<BYTE>(spec.charset))) return {asked, false};
  if (spec.charset != SHIFTJIS_CHARSET) return {asked, true};
  if (asked == L"ＭＳ Ｐゴシック" && Face_Present(L"MS PGothic", SHIFTJIS_CHARSET))
    return {L"MS PGothic", false};
  for (const wchar_t* other : {L"IPAPGothic", L"IPA Pゴシック", L"VL PGothic"})
    if (Face_Present(other, SHIFTJIS_CHARSET)) return {other, true};
  return {asked, true};
}

// Fonts live as long as the process: every control of a kind shares one.
HFONT Font_Of(const Font_Spec& spec) {
  using Key = std::tuple<std::string, int, int, bool, int>;
  static std::map<Key, HFONT> made;
  const Key key{std::string(spec.face), Int32_Nearest(spec.points * 100), spec.charset,
                spec.underline, spec.dpi};
  if (const auto found = made.find(key); found != made.end()) return found->second;
  // The DPI of the screen the control lies on, not the system's.
  const int dots_per_inch = spec.dpi;
  const Face_Choice face = Face_Of(spec);
  LOGFONTW font{};
  // The size asked for is the characters' height. The fonts asked for here have no leading, so
  // that is also their line's height; a stand-in is given the same line height (its cell
  // height), so its text and underline fit the controls made for the other font.
  const int pixels = Int32_Nearest(spec.points * dots_per_inch / 72.0);
  font.lfHeight = face.stand_in ? pixels : -pixels;
  font.lfWeight = FW_NORMAL;
  font.lfUnderline = spec.underline ? TRUE : FALSE;
  font.lfCharSet = static_cast<BYTE>(spec.charset);
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  face.face.copy(font.lfFaceName, LF_FACESIZE - 1);
  return made[key] = CreateFontIndirectW(&font);
}

std::wstring Window_Text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// ---- The part every control shares ----

template <class Seam>
class Win32_Control : public Seam, public Win32_Child {
 public:
  ~Win32_Control() override {
    if (brush_) DeleteObject(brush_);
  }
  Handle Window_Handle() const override { return reinterpret_cast<Handle>(hwnd_); }
  void Set_Enabled(bool on) override { EnableWindow(hwnd_, on ? TRUE : FALSE); }
  bool Enabled() const override { return IsWindowEnabled(hwnd_) != FALSE; }
  void Set_Visible(bool on) override { ShowWindow(hwnd_, on ? SW_SHOWNA : SW_HIDE); }
  bool Visible() const override { return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }
  void Set_Pointer(Resource_Id id) override { pointer = id; }
  void Set_Place(float left, float top, float width, float height) override {
    SetWindowPos(hwnd_, nullptr, Int32_Nearest(left), Int32_Nearest(top), Pixels_Of(width),
                 Pixels_Of(height), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void Set_Font(const Font_Spec& spec) override {
    font_ = Font_Of(spec);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }

 protected:
  // A child window of a standard class, above its earlier siblings as later controls lie.
  void Create(Control_Host& owner, const wchar_t* window_class, DWORD style, DWORD ex_style,
              std::string_view text, float left, float top, float width, float height, HWND parent,
              int number, bool visible) {
    host = &owner;
    element = number;
    hwnd_ = CreateWindowExW(
        ex_style, window_class, Wide_Of(text).c_str(),
        WS_CHILD | WS_CLIPSIBLINGS | style | (visible ? WS_VISIBLE : 0), Int32_Nearest(left),
        Int32_Nearest(top), Pixels_Of(width), Pixels_Of(height), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(Child_Id(number))), Instance(), nullptr);
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Attach(hwnd_, true);
  }
  void Use_Font(const Font_Spec& spec) {
    font_ = Font_Of(spec);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  // One solid brush of the control's own colour, made on first use.
  HBRUSH Solid(HDC dc, Rgb color) {
    SetBkColor(dc, Colorref_Of(color));
    if (!brush_) brush_ = CreateSolidBrush(Colorref_Of(color));
    return brush_;
  }
  void Click() { host->Events().Click(element); }

  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH brush_ = nullptr;
};

DWORD Border_Style(Border border) { return border == Border::Fixed_Single ? WS_EX_CLIENTEDGE : 0; }

// ---- Labels ----

class Win32_Label final : public Win32_Control<Label> {
 public:
  Win32_Label(Control_Host& owner, HWND parent, int number, const Control_Spec& spec)
      : transparent_(spec.transparent), back_(spec.back_color), auto_size_(spec.auto_size) {
    // Clicks need SS_NOTIFY; a caption is one line, clipped rather than wrapped, as it reads.
    const DWORD align = spec.align == Align::Right ? SS_RIGHT : SS_LEFTNOWORDWRAP;
    const DWORD ellipsis = spec.path_ellipsis ? SS_PATHELLIPSIS : 0;
    Create(owner, L"STATIC", SS_NOTIFY | SS_NOPREFIX | align | ellipsis, Border_Style(spec.border),
           spec.text, spec.left, spec.top, spec.width, spec.height, parent, number, spec.visible);
    Use_Font(spec.font);
    pointer = spec.pointer;
    Fit();
  }
  ~Win32_Label() override { Release_Image(); }

  void Set_Text(std::string_view text) override {
    SetWindowTextW(hwnd_, Wide_Of(text).c_str());
    Fit();
  }
  void Set_Place(float left, float top, float width, float height) override {
    Win32_Control::Set_Place(left, top, width, height);
    Fit();
  }
  void Set_Font(const Font_Spec& spec) override {
    Win32_Control::Set_Font(spec);
    Fit();
  }
  std::string Text() const override { return Utf8_Of(Window_Text(hwnd_)); }
  float Width() const override {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return static_cast<float>(r.right - r.left);
  }
  float Height() const override {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return static_cast<float>(r.bottom - r.top);
  }

  bool Clicks_On_Release() const override { return true; }

  HBRUSH Background(HDC dc) override {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (!transparent_) return Solid(dc, back_);
    SetBkMode(dc, TRANSPARENT);
    return Image_Brush();
  }

 private:
  // The part of the parent's kept image that lies behind the label, as its background brush:
  // the texture shows through however often the text changes.
  HBRUSH Image_Brush() {
    Release_Image();
    HWND parent = GetParent(hwnd_);
    const Win32_Child* under = Win32_Child::Of(parent);
    HDC image = under ? under->Image_Dc() : nullptr;
    RECT client;
    GetClientRect(hwnd_, &client);
    if (!image || client.right <= 0 || client.bottom <= 0)
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    POINT origin{0, 0};
    MapWindowPoints(hwnd_, parent, &origin, 1);
    image_ = CreateCompatibleBitmap(image, client.right, client.bottom);
    HDC copy = CreateCompatibleDC(image);
    HGDIOBJ old = SelectObject(copy, image_);
    BitBlt(copy, 0, 0, client.right, client.bottom, image, origin.x, origin.y, SRCCOPY);
    SelectObject(copy, old);
    DeleteDC(copy);
    image_brush_ = CreatePatternBrush(image_);
    return image_brush_;
  }
  void Release_Image() {
    if (image_brush_) DeleteObject(image_brush_);
    if (image_) DeleteObject(image_);
    image_brush_ = nullptr;
    image_ = nullptr;
  }
  // An auto-sized label takes the size of its text in its font, border included.
  void Fit() {
    if (!auto_size_) return;
    const std::wstring text = Window_Text(hwnd_);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (text.empty()) {
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      size.cy = metrics.tmHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    RECT outer{0, 0, size.cx, size.cy};
    Rect_Adjust_For_Dpi(outer, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)),
                        static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)), host->Dpi());
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  const bool transparent_;
  const Rgb back_;
  const bool auto_size_;
  HBITMAP image_ = nullptr;
  HBRUSH image_brush_ = nullptr;
};

// ---- Buttons ----

class Win32_Button final : public Win32_Control<Button> {
 public:
  Win32_Button(Control_Host& owner, HWND parent, int number, const Control_Spec& spec) {
    Create(owner, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, spec.text, spec.left, spec.top,
           spec.width, spec.height, parent, number, spec.visible);
    Use_Font(spec.font);
    pointer = spec.pointer;
  }
  std::string Text() const override { return Utf8_Of(Window_Text(hwnd_)); }
  void Notified(WORD code) override {
    if (code == BN_CLICKED) Click();
  }
  bool Is_Push_Button() const override { return true; }
};

// ---- List boxes ----

class Win32_List_Box final : public Win32_Control<List_Box> {
 public:
  Win32_List_Box(Control_Host& owner, HWND parent, int number, const Control_Spec& spec)
      : back_(spec.back_color) {
    // The list keeps the height it was given, not a whole number of rows.
    const DWORD style = WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                        (spec.sorted ? LBS_SORT : 0);
    Create(owner, L"LISTBOX", style, Border_Style(spec.border), "", spec.left, spec.top, spec.width,
           spec.height, parent, number, spec.visible);
    Use_Font(spec.font);
    pointer = spec.pointer;
  }
  void Clear() override { SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0); }
  void Add_Item(std::string_view text) override {
    SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide_Of(text).c_str()));
  }
  int Count() const override { return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)); }
  std::string Item(int row) const override {
    const LRESULT n = SendMessageW(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (n == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    SendMessageW(hwnd_, LB_GETTEXT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return Utf8_Of(text);
  }
  int Selected() const override {
    const LRESULT row = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
  }
  std::int32_t Set_Horizontal_Extent(std::int32_t pixels) override {
    return static_cast<std::int32_t>(
        SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels), 0));
  }
  void Notified(WORD code) override {
    if (code == LBN_SELCHANGE) Click();
  }
  HBRUSH Background(HDC dc) override { return Solid(dc, back_); }

 private:
  const Rgb back_;
};

// ---- Combo boxes ----

class Win32_Combo_Box final : public Win32_Control<Combo_Box> {
 public:
  Win32_Combo_Box(Control_Host& owner, HWND parent, int number, const Control_Spec& spec)
      : height_(spec.height) {
    host = &owner;
    Create(owner, L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, "",
           spec.left, spec.top, spec.width, spec.height + List_Room(), parent, number,
           spec.visible);
    Use_Font(spec.font);
    pointer = spec.pointer;
    Fit_Height();
    Set_Text(spec.text);
  }
  void Set_Place(float left, float top, float width, float height) override {
    height_ = height;
    Win32_Control::Set_Place(left, top, width, height + List_Room());
    Fit_Height();
  }
  void Set_Font(const Font_Spec& spec) override {
    Win32_Control::Set_Font(spec);
    Fit_Height();
  }
  void Clear() override { SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0); }
  void Add_Item(std::string_view text) override {
    SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide_Of(text).c_str()));
  }
  int Count() const override { return static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0)); }
  std::string Item(int row) const override {
    const LRESULT n = SendMessageW(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    if (n == CB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    SendMessageW(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return Utf8_Of(text);
  }
  void Set_Text(std::string_view text) override { SetWindowTextW(hwnd_, Wide_Of(text).c_str()); }
  std::string Text() const override { return Utf8_Of(Window_Text(hwnd_)); }
  void Notified(WORD code) override {
    if (code == CBN_SELCHANGE) Click();
  }

 private:
  // The height given to a drop-down combo box includes its dropped list: room for 8 rows of the
  // 96-dpi font, scaled.
  float List_Room() const { return static_cast<float>(Dpi_Scaled(8 * 16 + 2, host->Dpi())); }
  // The closed box's height follows its font; the field is made to give the height asked. What
  // the field's height reads back is not what it was set to, and a height set is not exactly
  // what the box adds to it, so the height set last is corrected by what the box then measures.
  void Fit_Height() {
    for (int tries = 0; tries < 3; ++tries) {
      RECT closed;
      GetWindowRect(hwnd_, &closed);
      const int off = Pixels_Of(height_) - (closed.bottom - closed.top);
      if (off == 0) return;
      if (field_ == 0) {
        const LRESULT read = SendMessageW(hwnd_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        if (read == CB_ERR) return;
        field_ = static_cast<int>(read);
      }
      field_ += off;
      SendMessageW(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field_);
    }
  }
  int field_ = 0;  // the field's height as last set, 0 before
  float height_;
};

// ---- Lines ----

class Win32_Line final : public Win32_Control<Control> {
 public:
  Win32_Line(Control_Host& owner, HWND parent, int number, const Line_Spec& spec)
      : color_(spec.color) {
    const float left = std::min(spec.x1, spec.x2), top = std::min(spec.y1, spec.y2);
    const float width = std::max(std::abs(spec.x2 - spec.x1), 1.0f);
    const float height = std::max(std::abs(spec.y2 - spec.y1), 1.0f);
    // No SS_NOTIFY: the mouse goes through a line to what lies beneath.
    Create(owner, L"STATIC", SS_LEFT, 0, "", left, top, width, height, parent, number, true);
  }
  void Set_Place(float left, float top, float width, float height) override {
    Win32_Control::Set_Place(left, top, std::max(width, 1.0f), std::max(height, 1.0f));
  }
  void Set_Font(const Font_Spec&) override {}
  HBRUSH Background(HDC dc) override { return Solid(dc, color_); }

 private:
  const Rgb color_;
};

}  // namespace

// ---- What the parents share ----

Win32_Child* Win32_Child::Of(HWND window) {
  return window ? static_cast<Win32_Child*>(GetPropW(window, Child_Property)) : nullptr;
}

LRESULT CALLBACK Control_Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32_Child* child = Win32_Child::Of(hwnd);
  if (!child) return DefWindowProcW(hwnd, message, wparam, lparam);
  const WNDPROC procedure = child->class_procedure_;
  switch (message) {
    case WM_SETCURSOR:
      if (child->host &&
          Pointer_Message(child->host->Toolkit(), child->pointer, child->host->Dpi()))
        return TRUE;
      break;
    case WM_LBUTTONDOWN:
      if (child->Clicks_On_Release()) child->Press_Begin(hwnd);
      [[fallthrough]];
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (child->host) child->host->Events().Mouse_Down(child->element);
      break;
    case WM_LBUTTONUP:
      if (child->Press_Released(hwnd, lparam) && child->host)
        child->host->Events().Click(child->element);
      break;
    case WM_CAPTURECHANGED:
      child->Press_Lost();
      break;
    // A label that takes the focus clicks on Space (a button does by itself) and marks the focus
    // over the text it paints.
    case WM_KEYDOWN:
      if (child->Clicks_On_Release() && child->Space_Click(message, wparam, lparam)) return 0;
      break;
    case WM_SETFOCUS:
      if (child->host) child->host->Focus_Taken(hwnd);
      [[fallthrough]];
    case WM_KILLFOCUS:
      if (child->takes_focus) InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_PAINT:
      if (child->takes_focus && GetFocus() == hwnd) {
        // The mark is drawn over the whole label, so the whole label is painted first.
        InvalidateRect(hwnd, nullptr, TRUE);
        const LRESULT painted = CallWindowProcW(procedure, hwnd, message, wparam, lparam);
        RECT client;
        GetClientRect(hwnd, &client);
        HDC dc = GetDC(hwnd);
        Focus_Mark(hwnd, dc, client);
        ReleaseDC(hwnd, dc);
        return painted;
      }
      break;
    case WM_NCDESTROY:
      RemovePropW(hwnd, Child_Property);
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
      break;
    default:
      break;
  }
  return CallWindowProcW(procedure, hwnd, message, wparam, lparam);
}

void Win32_Child::Attach(HWND window, bool subclass) {
  if (!window) return;
  SetPropW(window, Child_Property, this);
  if (subclass)
    class_procedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Control_Procedure)));
}

void Win32_Child::Press_Begin(HWND window) {
  pressed_ = true;
  SetCapture(window);
}

bool Win32_Child::Space_Click(UINT message, WPARAM wparam, LPARAM lparam) {
  // The key's first press only: held down, it repeats.
  if (!takes_focus || message != WM_KEYDOWN || wparam != VK_SPACE || (lparam & (1 << 30)) ||
      !host)
    return false;
  host->Events().Mouse_Down(element);
  host->Events().Click(element);
  return true;
}

void Focus_Mark(HWND window, HDC dc, RECT area) {
  if (GetFocus() == window) DrawFocusRect(dc, &area);
}

bool Win32_Child::Press_Released(HWND window, LPARAM at) {
  if (!pressed_) return false;
  pressed_ = false;
  ReleaseCapture();
  RECT client;
  GetClientRect(window, &client);
  const POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  return PtInRect(&client, point) != FALSE;
}

bool Parent_Message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  Win32_Child* child = Win32_Child::Of(reinterpret_cast<HWND>(lparam));
  if (!child) return false;
  switch (message) {
    case WM_COMMAND:
      child->Notified(HIWORD(wparam));
      result = 0;
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      if (HBRUSH brush = child->Background(reinterpret_cast<HDC>(wparam))) {
        result = reinterpret_cast<LRESULT>(brush);
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool Pointer_Message(Win32_Toolkit& toolkit, Resource_Id own, std::int32_t dpi) {
  if (toolkit.Waiting()) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
  }
  HCURSOR cursor = Cursor_Of(own, dpi);
  if (!cursor) return false;
  SetCursor(cursor);
  return true;
}

HCURSOR Cursor_Of(Resource_Id id, std::int32_t dpi) {
  if (!id) return nullptr;
  // Loaded once per size. Drawn 32 x 32 for 96 dpi; on another screen stretched, with its hot
  // spot, to the size the layout's rule gives.
  static std::map<std::pair<Resource_Id, int>, HCURSOR> made;
  const int size = Dpi_Scaled(32, dpi);
  HCURSOR& cursor = made[{id, size}];
  if (!cursor)
    cursor = dpi == Layout_Dpi ? LoadCursorW(Instance(), MAKEINTRESOURCEW(id))
                               : static_cast<HCURSOR>(LoadImageW(Instance(), MAKEINTRESOURCEW(id),
                                                                 IMAGE_CURSOR, size, size, 0));
  return cursor;
}

HWND Parent_Window(Surface* parent, HWND form) {
  return parent ? reinterpret_cast<HWND>(parent->Window_Handle()) : form;
}

std::unique_ptr<Label> Make_Label(Control_Host& host, HWND parent, int element,
                                  const Control_Spec& spec) {
  return std::make_unique<Win32_Label>(host, parent, element, spec);
}
std::unique_ptr<Button> Make_Button(Control_Host& host, HWND parent, int element,
                                    const Control_Spec& spec) {
  return std::make_unique<Win32_Button>(host, parent, element, spec);
}
std::unique_ptr<List_Box> Make_List_Box(Control_Host& host, HWND parent, int element,
                                        const Control_Spec& spec) {
  return std::make_unique<Win32_List_Box>(host, parent, element, spec);
}
std::unique_ptr<Combo_Box> Make_Combo_Box(Control_Host& host, HWND parent, int element,
                                          const Control_Spec& spec) {
  return std::make_unique<Win32_Combo_Box>(host, parent, element, spec);
}
std::unique_ptr<Control> Make_Line(Control_Host& host, HWND parent, int element,
                                   const Line_Spec& spec) {
  return std::make_unique<Win32_Line>(host, parent, element, spec);
}

// ---- The toolkit's cursor, message box and window calls ----

void Win32_Toolkit::Set_Screen_Pointer(Screen_Pointer pointer) {
  waiting_ = pointer == Screen_Pointer::Wait;
  if (waiting_) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return;
  }
  // Back to what the window under the pointer shows, at once rather than at the next move.
  POINT at;
  if (!GetCursorPos(&at)) return;
  HWND under = WindowFromPoint(at);
  DWORD owner = 0;
  if (!under || GetWindowThreadProcessId(under, &owner) != GetCurrentThreadId()) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return;
  }
  const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

void Win32_Toolkit::Message_Box(Handle owner, std::string_view text, std::string_view caption) {
  MessageBoxW(reinterpret_cast<HWND>(owner), Wide_Of(text).c_str(), Wide_Of(caption).c_str(),
              MB_OK);
}

std::int32_t Win32_Toolkit::Cursor_Position(std::int32_t& x, std::int32_t& y) {
  POINT at{};
  const BOOL ok = GetCursorPos(&at);
  if (ok) {
    x = at.x;
    y = at.y;
  }
  return ok;
}

std::int32_t Win32_Toolkit::Draw_Animated_Rects(Handle window, std::int32_t animation,
                                                const Rect& from, const Rect& to) {
  const RECT a{from.left, from.top, from.right, from.bottom};
  const RECT b{to.left, to.top, to.right, to.bottom};
  return DrawAnimatedRects(reinterpret_cast<HWND>(window), animation, &a, &b);
}

}  // namespace plinvar::win32
