// Forms, picture boxes and timers on X, the pump that drains the pending events, and the
// process-level facts of a hack. A box is no window of its own: the saver draws thousands of
// blocks a frame onto the one window it was given, and the daemon's window is not ours to fill
// with children.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/Numeric.h"
#include "platform/frame.h"
#include "platform/x11/X11_Form.h"
#include "platform/x11/X11_Toolkit.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace plinvar::x11 {

// The monotonic clock does not jump when the system's time is set, so no timer fires early or
// hangs. Only differences between two readings mean anything.
double Seconds_Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

namespace {

int Pixels_Of(float size) { return std::max(Int32_Nearest(size), 0); }

// The key codes of the platform the core was written for, from the symbols of X.
int Key_Code_Of(KeySym symbol) {
  // Both cases of a letter give the capital's code: q and Q are both 81.
  if (symbol >= XK_a && symbol <= XK_z) return static_cast<int>('A' + (symbol - XK_a));
  if (symbol >= XK_A && symbol <= XK_Z) return static_cast<int>('A' + (symbol - XK_A));
  if (symbol >= XK_0 && symbol <= XK_9) return static_cast<int>('0' + (symbol - XK_0));
  // The symbols of the function keys are consecutive: F5 gives 0x70 + 4 = 116.
  if (symbol >= XK_F1 && symbol <= XK_F24) return static_cast<int>(0x70 + (symbol - XK_F1));
  static constexpr struct {
    KeySym symbol;
    int code;
  } table[] = {
      {XK_BackSpace, 8}, {XK_Tab, 9},      {XK_Return, 13},   {XK_Shift_L, 16},
      {XK_Shift_R, 16},  {XK_Control_L, 17}, {XK_Control_R, 17}, {XK_Alt_L, 18},
      {XK_Alt_R, 18},    {XK_Pause, 19},   {XK_Caps_Lock, 20}, {XK_Escape, 27},
      {XK_space, 32},    {XK_Prior, 33},   {XK_Next, 34},     {XK_End, 35},
      {XK_Home, 36},     {XK_Left, 37},    {XK_Up, 38},       {XK_Right, 39},
      {XK_Down, 40},     {XK_Insert, 45},  {XK_Delete, 46},
  };
  for (const auto& entry : table)
    if (entry.symbol == symbol) return entry.code;
  // A key without an entry still reaches Key_Down, with code 0.
  return 0;
}

}  // namespace

// ---- Picture boxes ----

X11_Surface::X11_Surface(X11_Form& form, int element, const Picture_Box_Spec& spec)
    : session_(form.Session()),
      form_(form),
      element_(element),
      left_(spec.left),
      top_(spec.top),
      width_(spec.width),
      height_(spec.height),
      back_(spec.back_color),
      border_(spec.border),
      persistent_(spec.persistent),
      visible_(spec.visible) {
  // Refused before Fit makes a pixmap: a constructor that throws never gets to the destructor that
  // would free it.
  if (spec.parent) throw Not_On_Linux("a picture box inside a picture box");
  // With no drawable yet, Fit makes one whatever the size, so the methods that fill or copy the
  // image find a pixmap even in an empty box.
  Fit();
}

X11_Surface::~X11_Surface() {
  for (Canvas* canvas : {&image_, &picture_})
    if (canvas->drawable) XFreePixmap(session_.display, canvas->drawable);
}

Handle X11_Surface::Window_Handle() const { return form_.Window_Handle(); }

void X11_Surface::Set_Pointer(Resource_Id) { throw Not_On_Linux("a pointer of a picture box"); }

int X11_Surface::Pixel_Left() const { return Int32_Nearest(left_); }
int X11_Surface::Pixel_Top() const { return Int32_Nearest(top_); }
int X11_Surface::Pixel_Width() const { return Pixels_Of(width_); }
int X11_Surface::Pixel_Height() const { return Pixels_Of(height_); }
int X11_Surface::Inset() const { return border_ == Border::Fixed_Single ? Border_Pixels : 0; }

// The right and bottom edges lie outside: a box at 10 with width 5 holds 10 to 14, so two boxes
// side by side never share a pixel.
bool X11_Surface::Contains(int x, int y) const {
  return visible_ && x >= Pixel_Left() && y >= Pixel_Top() && x < Pixel_Left() + Pixel_Width() &&
         y < Pixel_Top() + Pixel_Height();
}

// The image measures the drawing area; a new size keeps the old content at the top left and
// gives the new area the background colour.
void X11_Surface::Fit() {
  // The border is taken from both sides of the box's own size; a box narrower than its two borders
  // gets an empty image, not a negative one.
  const int w = std::max(Pixel_Width() - 2 * Inset(), 0);
  const int h = std::max(Pixel_Height() - 2 * Inset(), 0);
  if (!image_.drawable || w != image_.width || h != image_.height) {
    const Pixmap fresh = session_.Create_Pixmap(w, h);
    // The content of a new pixmap is undefined, so all of it is filled before the old image is
    // laid over. An empty image still has a pixmap of one pixel, hence the minimum of 1.
    session_.Fill(fresh, 0, 0, std::max(w, 1), std::max(h, 1), back_);
    if (image_.drawable) {
      const int keep_w = std::min(w, image_.width), keep_h = std::min(h, image_.height);
      if (keep_w > 0 && keep_h > 0)
        XCopyArea(session_.display, image_.drawable, fresh, session_.draw_gc, 0, 0,
                  static_cast<unsigned>(keep_w), static_cast<unsigned>(keep_h), 0, 0);
      XFreePixmap(session_.display, image_.drawable);
    }
    image_.drawable = fresh;
    image_.width = w;
    image_.height = h;
    // A new drawable is a new handle: it starts in the platform's default stretch mode.
    image_.stretch_mode = Blackonwhite;
  }
  Place_Screen();
}

// The screen canvas has no pixels of its own: it is the form's window seen from the inner corner
// of the box. It must be set again after each change of place, size, border or visibility, so
// Move, Set_Visible and Fit all call this, Fit even when it keeps the image.
void X11_Surface::Place_Screen() {
  screen_.drawable = form_.Window_Handle();
  screen_.on_screen = true;
  screen_.x = Pixel_Left() + Inset();
  screen_.y = Pixel_Top() + Inset();
  // A hidden box draws nowhere.
  screen_.width = visible_ ? image_.width : 0;
  screen_.height = visible_ ? image_.height : 0;
}

void X11_Surface::Move(float left, float top) {
  left_ = left;
  top_ = top;
  Place_Screen();
  // A hidden box leaves nothing to repaint at the old place or the new.
  if (visible_) form_.Invalidate();
}

void X11_Surface::Resize(float width, float height) {
  width_ = width;
  height_ = height;
  Fit();
  if (visible_) form_.Invalidate();
}

void X11_Surface::Set_Visible(bool on) {
  visible_ = on;
  Place_Screen();
  // Not only when visible: a box that has just been hidden must be painted over too.
  form_.Invalidate();
}

void X11_Surface::Set_Back_Color(Rgb color) {
  back_ = color;
  // This wipes what was drawn on the image. The picture is left alone, so where it was transparent
  // it keeps the colour it was laid on.
  session_.Fill(image_.drawable, 0, 0, image_.width, image_.height, color);
  if (visible_) form_.Invalidate();
}

void X11_Surface::Set_Border(Border border) {
  if (border == border_) return;
  border_ = border;
  // The outer size stays and the drawing area changes, so the image has to be fitted again.
  Fit();
  if (visible_) form_.Invalidate();
}

void X11_Surface::Set_Picture_From(Surface& source) {
  // The source may be this box itself: its image is read into the new picture before anything
  // below fills it, and the pixmap freed next is the old picture's.
  const Canvas& from = static_cast<X11_Surface&>(source).image_;
  if (picture_.drawable) XFreePixmap(session_.display, picture_.drawable);
  picture_ = Canvas{};
  picture_.drawable = session_.Create_Pixmap(from.width, from.height);
  picture_.width = from.width;
  picture_.height = from.height;
  if (from.width > 0 && from.height > 0)
    XCopyArea(session_.display, from.drawable, picture_.drawable, session_.draw_gc, 0, 0,
              static_cast<unsigned>(from.width), static_cast<unsigned>(from.height), 0, 0);
  // A persistent box shows its image, so the picture must go there as well, replacing earlier
  // drawing. A picture of 50 x 40 on an image of 80 x 30 copies 50 x 30, and the rest keeps the
  // background colour.
  if (persistent_) {
    session_.Fill(image_.drawable, 0, 0, image_.width, image_.height, back_);
    const int w = std::min(picture_.width, image_.width), h = std::min(picture_.height, image_.height);
    if (w > 0 && h > 0)
      XCopyArea(session_.display, picture_.drawable, image_.drawable, session_.draw_gc, 0, 0,
                static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0);
  }
  if (visible_) form_.Invalidate();
}

bool X11_Surface::Set_Picture_Sized(std::shared_ptr<const Picture> source) {
  if (!source) return false;
  const auto& loaded = static_cast<const X11_Picture&>(*source);
  // No pixmap of X is larger on a side: the box keeps what it had, as for too little memory.
  if (loaded.Width() + 2 * Inset() > X_Pixmap_Side || loaded.Height() + 2 * Inset() > X_Pixmap_Side)
    return false;
  width_ = static_cast<float>(loaded.Width() + 2 * Inset());
  height_ = static_cast<float>(loaded.Height() + 2 * Inset());
  Fit();
  // The background picture holds the picture over the background colour; the box needs no
  // more of the loader's picture after this.
  if (!picture_.drawable || picture_.width != loaded.Width() || picture_.height != loaded.Height()) {
    if (picture_.drawable) XFreePixmap(session_.display, picture_.drawable);
    picture_ = Canvas{};
    picture_.drawable = session_.Create_Pixmap(loaded.Width(), loaded.Height());
    picture_.width = loaded.Width();
    picture_.height = loaded.Height();
  }
  loaded.Put(session_, picture_.drawable, 0, 0, back_);
  if (persistent_)
    XCopyArea(session_.display, picture_.drawable, image_.drawable, session_.draw_gc, 0, 0,
              static_cast<unsigned>(picture_.width), static_cast<unsigned>(picture_.height), 0, 0);
  if (visible_) form_.Invalidate();
  return true;
}

void X11_Surface::Refresh() {
  // Paints at once, without waiting for the next pump.
  if (visible_ && form_.Open()) Paint();
}

void X11_Surface::Paint() {
  if (!visible_ || session_.target_gone) return;
  ::Display* display = session_.display;
  const Window window = form_.Window_Handle();
  const int left = Pixel_Left(), top = Pixel_Top(), w = Pixel_Width(), h = Pixel_Height();
  const int inset = Inset();
  // One ring per pixel of border, from the outside in: for a box at 10 with width 20, ring 1 runs
  // from x 11 to 28. The lower and right lines start one pixel in, so the top right and bottom
  // left corners keep the upper colour.
  for (int line = 0; line < inset; ++line) {
    const int x0 = left + line, y0 = top + line, x1 = left + w - 1 - line, y1 = top + h - 1 - line;
    session_.Fill(window, x0, y0, x1 - x0 + 1, 1, Sunken_Top_Left[line]);
    session_.Fill(window, x0, y0, 1, y1 - y0 + 1, Sunken_Top_Left[line]);
    session_.Fill(window, x0 + 1, y1, x1 - x0, 1, Sunken_Bottom_Right[line]);
    session_.Fill(window, x1, y0 + 1, 1, y1 - y0, Sunken_Bottom_Right[line]);
  }
  // A persistent box brings back all that was drawn on its image. The other kind has only its
  // picture to show, so what was drawn straight onto the window is lost with a repaint.
  const Canvas& shown = persistent_ ? image_ : picture_;
  const int area_w = image_.width, area_h = image_.height;
  const int cw = std::min(shown.width, area_w), ch = std::min(shown.height, area_h);
  if (cw > 0 && ch > 0)
    XCopyArea(display, shown.drawable, window, session_.draw_gc, 0, 0, static_cast<unsigned>(cw),
              static_cast<unsigned>(ch), screen_.x, screen_.y);
  // Only what the picture leaves uncovered gets the background colour: a repaint never flashes.
  session_.Fill(window, screen_.x + std::max(cw, 0), screen_.y, area_w - std::max(cw, 0), area_h,
                back_);
  // The strip on the right took the full height, so this one is only as wide as the picture. For
  // an area of 100 x 80 and a picture of 60 x 50 the strips are 40 x 80 and 60 x 30. Without a
  // picture the first covers everything and this one is empty.
  session_.Fill(window, screen_.x, screen_.y + std::max(ch, 0), std::max(cw, 0),
                area_h - std::max(ch, 0), back_);
}

// ---- Timers ----

void X11_Timer::Set_Interval(int milliseconds) {
  interval_ = milliseconds;
  // A new interval starts the count again.
  if (enabled_) due_ = Seconds_Now() + interval_ / 1000.0;
}

void X11_Timer::Set_Enabled(bool on) {
  // Enabling a timer that already runs leaves its count alone; only the change from off to on
  // starts a full interval.
  if (on && !enabled_) due_ = Seconds_Now() + interval_ / 1000.0;
  enabled_ = on;
}

bool X11_Timer::Due(double now) {
  // An interval of 0 or less never fires, even when enabled.
  if (!enabled_ || interval_ <= 0 || now < due_) return false;
  // Counted from now and not from the missed moment, so late ticks are dropped, not made up: a 50
  // ms timer due at 1.000 s and asked at 1.180 s fires once and is next due at 1.230 s.
  due_ = now + interval_ / 1000.0;
  return true;
}

// ---- Forms ----

X11_Form::X11_Form(const Form_Spec& spec, Form_Events& events, X11_Toolkit& toolkit)
    : session_(toolkit.Session()),
      toolkit_(toolkit),
      events_(events),
      caption_(spec.caption),
      key_preview_(spec.key_preview),
      left_(spec.left),
      top_(spec.top),
      width_(spec.width),
      height_(spec.height) {
  ::Display* display = session_.display;
  // The first form takes the window the hack was given; any other is a window of its own.
  own_ = !session_.target || toolkit_.Target_Taken();
  if (!own_) {
    window_ = session_.target;
    toolkit_.Take_Target();
    // Exposure and its end only: the input on the daemon's window is the daemon's (and
    // selecting buttons on a window another client already watches would fail).
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window_, &attributes);
    XSelectInput(display, window_, attributes.your_event_mask | ExposureMask | StructureNotifyMask);
  } else {
    XSetWindowAttributes attributes;
    attributes.background_pixmap = None;
    attributes.colormap = session_.colormap;
    attributes.border_pixel = 0;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask;
    window_ = XCreateWindow(display, session_.root, Int32_Nearest(left_), Int32_Nearest(top_),
                            static_cast<unsigned>(std::max(Pixels_Of(width_), 1)),
                            static_cast<unsigned>(std::max(Pixels_Of(height_), 1)), 0,
                            session_.depth, InputOutput, session_.visual,
                            CWBackPixmap | CWEventMask |
                                (session_.colormap ? CWColormap | CWBorderPixel : 0ul),
                            &attributes);
    XStoreName(display, window_, caption_.c_str());
    Atom close_request = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window_, &close_request, 1);
    XClassHint hint{const_cast<char*>("plinvar"), const_cast<char*>("Plinvar")};
    XSetClassHint(display, window_, &hint);
    toolkit_.Cursor_Apply(window_, true);
  }
  toolkit_.Form_Opened(this);
}

X11_Form::~X11_Form() {
  // The boxes refer to this form and its session, so they go first, while both are whole.
  boxes_.clear();
  // After Close or a DestroyNotify the window no longer exists, and destroying it again would be
  // an X error.
  if (own_ && !gone_) XDestroyWindow(session_.display, window_);
  XFlush(session_.display);
  toolkit_.Form_Gone(this);
}

int X11_Form::Pixel_Width() const { return Pixels_Of(width_); }
int X11_Form::Pixel_Height() const { return Pixels_Of(height_); }

void X11_Form::Move(float left, float top) {
  left_ = left;
  top_ = top;
  // A given window stays where it is; only the form's record of its place changes.
  if (own_ && Open()) XMoveWindow(session_.display, window_, Int32_Nearest(left), Int32_Nearest(top));
}

void X11_Form::Resize(float width, float height) {
  width_ = width;
  height_ = height;
  if (own_ && Open())
    XResizeWindow(session_.display, window_, static_cast<unsigned>(std::max(Pixels_Of(width), 1)),
                  static_cast<unsigned>(std::max(Pixels_Of(height), 1)));
  Invalidate();
}

void X11_Form::Set_Back_Color(Rgb color) {
  back_ = color;
  Invalidate();
}

void X11_Form::Show() {
  shown_ = true;
  if (own_ && Open()) {
    XMapRaised(session_.display, window_);
    // The first paint waits for the window to be on the screen, so that the next draws land.
    XEvent event;
    for (;;) {
      // This takes only the window's own structure events and leaves the others queued for the
      // pump. If the window is destroyed meanwhile, Handle_Event unloads the form and the check
      // after it ends a wait that no MapNotify would end.
      XWindowEvent(session_.display, window_, StructureNotifyMask, &event);
      if (event.type == MapNotify) break;
      Handle_Event(event);
      if (!Open()) return;
    }
  }
  Paint();
}

std::int32_t X11_Form::Set_Topmost() {
  if (own_ && Open()) XRaiseWindow(session_.display, window_);
  // Reports success for a given window too, though nothing was raised.
  return 1;
}

Surface& X11_Form::Add_Picture_Box(const Picture_Box_Spec& spec) {
  // Element numbers start at 1 in the order of adding: the third box is element 3 at index 2. The
  // vector holds pointers, so references handed out stay valid as it grows.
  boxes_.push_back(std::make_unique<X11_Surface>(*this, static_cast<int>(boxes_.size()) + 1, spec));
  return *boxes_.back();
}

Timer& X11_Form::Add_Timer(int interval_ms) {
  // Numbered like the boxes: Timer_Tick gets the index plus 1.
  timers_.push_back(std::make_unique<X11_Timer>(interval_ms));
  return *timers_.back();
}

void X11_Form::Close() {
  if (closing_ || gone_) return;
  // Set before the handlers run, so that a Close called from one of them returns at once and
  // nothing unloads twice.
  closing_ = true;
  events_.Query_Unload();
  events_.Unload();
  // Asked again because the window may have gone while the handlers ran. They come first so that
  // they still find it there.
  if (own_ && !gone_) XDestroyWindow(session_.display, window_);
  gone_ = true;
  XFlush(session_.display);
}

void X11_Form::Window_Gone() {
  if (gone_) return;
  gone_ = true;
  // Stops all drawing on the given window, also by boxes and copies that never ask the form.
  if (!own_) session_.target_gone = true;
  // A window taken away from outside (the daemon's, or ours by the window manager) still
  // unloads.
  if (!closing_) {
    // During a Close the handlers are already being called, so then only gone_ is set.
    closing_ = true;
    events_.Unload();
  }
}

void X11_Form::Paint() {
  if (!Open() || !shown_ || session_.target_gone) return;
  // Cleared only past the check above, so a form that cannot be painted yet keeps its mark.
  stale_ = false;
  session_.Fill(window_, 0, 0, std::max(Pixel_Width(), 1), std::max(Pixel_Height(), 1), back_);
  for (const auto& box : boxes_) box->Paint();
}

void X11_Form::Paint_If_Stale() {
  if (stale_) Paint();
}

// Counts down and gives the index plus 1 of the first box that holds the point; hidden boxes hold
// none. The test comes before the decrement, so the unsigned index ends the loop at 0.
int X11_Form::Element_At(int x, int y) const {
  // Later boxes lie over the earlier ones.
  for (std::size_t i = boxes_.size(); i-- > 0;)
    if (boxes_[i]->Contains(x, y)) return static_cast<int>(i) + 1;
  return Form_Element;
}

// Measures from the box's drawing area, inside the border: for a borderless box at 100 an x of 130
// becomes 30. Over the top or left border the result is negative.
void X11_Form::Pointer_Place(int element, int& x, int& y) const {
  if (element == Form_Element) return;
  const X11_Surface& box = *boxes_[static_cast<std::size_t>(element - 1)];
  x -= box.Pixel_Left() + box.Inset();
  y -= box.Pixel_Top() + box.Inset();
}

void X11_Form::Handle_Event(const XEvent& event) {
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) Paint();
      break;
    case ButtonPress: {
      const int element = Element_At(event.xbutton.x, event.xbutton.y);
      if (event.xbutton.button == Button1) pressed_ = element;
      events_.Mouse_Down(element);
      break;
    }
    case ButtonRelease:
      if (event.xbutton.button == Button1 && pressed_ >= 0) {
        const int element = std::exchange(pressed_, -1);
        if (Element_At(event.xbutton.x, event.xbutton.y) == element) events_.Click(element);
      }
      break;
    case MotionNotify: {
      const int element = Element_At(event.xmotion.x, event.xmotion.y);
      int x = event.xmotion.x, y = event.xmotion.y;
      Pointer_Place(element, x, y);
      events_.Mouse_Move(element, static_cast<float>(x), static_cast<float>(y));
      break;
    }
    case KeyPress: {
      // A key meant for a box reaches the form only with key preview on.
      if (focus_ != Form_Element && !key_preview_) break;
      XKeyEvent key = event.xkey;
      events_.Key_Down(Key_Code_Of(XLookupKeysym(&key, 0)));
      break;
    }
    case ClientMessage:
      if (static_cast<Atom>(event.xclient.data.l[0]) ==
          XInternAtom(session_.display, "WM_DELETE_WINDOW", False))
        Close();
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) Window_Gone();
      break;
    case ConfigureNotify:
      // Its own resizes come back as they were asked; another size is the host's doing.
      if (event.xconfigure.window == window_ &&
          (event.xconfigure.width != Pixel_Width() || event.xconfigure.height != Pixel_Height())) {
        if (own_) toolkit_.Own_Resized(event.xconfigure.width, event.xconfigure.height);
        toolkit_.Corner_Stale();
        events_.Resized();
      }
      break;
    default:
      break;
  }
}

void X11_Form::Timers_Due(double now) {
  // Walked by index because a tick may add a timer and move the vector's storage. A tick that
  // closes the form ends the round.
  for (std::size_t i = 0; i < timers_.size() && Open(); ++i)
    if (timers_[i]->Due(now)) events_.Timer_Tick(static_cast<int>(i) + 1);
}

void X11_Form::Show_Modal() { throw Not_On_Linux("a modal window"); }
// What the server tells of its screen's size in pixels and in millimetres; the hack lays out
// nothing by it, but a form tells it as every form does.
std::int32_t X11_Form::Dpi() const {
  const int millimetres = DisplayWidthMM(session_.display, session_.screen);
  // Some servers know no physical size; 96 stands in and the division by zero is avoided.
  if (millimetres <= 0) return 96;
  // For 1920 pixels on 508 mm this gives 1920 * 25.4 / 508 = 96.
  return Int32_Nearest(DisplayWidth(session_.display, session_.screen) * 25.4 / millimetres);
}
float X11_Form::Frame_Width() const { return 0; }
float X11_Form::Frame_Height() const { return 0; }
Label& X11_Form::Add_Label(const Control_Spec&) { throw Not_On_Linux("a label"); }
Button& X11_Form::Add_Button(const Control_Spec&) { throw Not_On_Linux("a button"); }
List_Box& X11_Form::Add_List_Box(const Control_Spec&) { throw Not_On_Linux("a list box"); }
Combo_Box& X11_Form::Add_Combo_Box(const Control_Spec&) { throw Not_On_Linux("a combo box"); }
Control& X11_Form::Add_Line(const Line_Spec&) { throw Not_On_Linux("a line"); }
Picture_Element& X11_Form::Add_Picture_Element(const Picture_Element_Spec&) {
  throw Not_On_Linux("a picture element");
}
void X11_Form::Set_Dialog_Keys(std::span<Control* const>, Button*, Button*) {
  throw Not_On_Linux("a dialog's keyboard");
}

// ---- The toolkit ----

std::unique_ptr<Form> X11_Toolkit::Create_Form(const Form_Spec& spec, Form_Events& events) {
  return std::make_unique<X11_Form>(spec, events, *this);
}

void X11_Toolkit::Form_Gone(X11_Form* form) {
  // Called from the form's destructor, so the form may still be asked here; afterwards its pointer
  // must not stay in the list.
  if (!form->Own_Window()) target_taken_ = false;
  std::erase(forms_, form);
}

void X11_Toolkit::Dispatch(XEvent& event) {
  for (X11_Form* form : forms_)
    if (form->Window_Handle() == event.xany.window) {
      form->Handle_Event(event);
      // Must leave the loop here: the handler may have destroyed the form and changed forms_ under
      // it. Events for windows of no form are dropped.
      return;
    }
}

void X11_Toolkit::Timers_Due() {
  const double now = Seconds_Now();
  // A handler may close a form, and the form's owner may then destroy it: walk a copy.
  const std::vector<X11_Form*> forms = forms_;
  // Compares addresses only, so a form destroyed by an earlier tick is skipped without being
  // touched.
  for (X11_Form* form : forms)
    if (std::find(forms_.begin(), forms_.end(), form) != forms_.end()) form->Timers_Due(now);
}

void X11_Toolkit::Serve() {
  ::Display* display = session_.display;
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    Dispatch(event);
  }
  if (session_.target_gone) {
    const std::vector<X11_Form*> forms = forms_;
    for (X11_Form* form : forms)
      if (!form->Own_Window() && std::find(forms_.begin(), forms_.end(), form) != forms_.end())
        form->Window_Gone();
  }
  Timers_Due();
  for (X11_Form* form : forms_) form->Paint_If_Stale();
}

void X11_Toolkit::Pump() {
  Serve();
  if (show_fps) Fps_Frame();
  if (frame_delay_us <= 0) {
    XFlush(session_.display);
    return;
  }
  // The frame is done when the server has drawn it: no frames pile up in its queue ahead of
  // other clients' requests, and the wait below is the time the machine is left alone.
  XSync(session_.display, False);
  Pace();
}

void X11_Toolkit::Pace() {
  ::Display* display = session_.display;
  const double due = frame_start_ + frame_delay_us * 1e-6;
  const double began = Seconds_Now();
  for (double now = began; now < due; now = Seconds_Now()) {
    const double left = due - now;
    timespec wait{static_cast<time_t>(left), static_cast<long>((left - std::floor(left)) * 1e9)};
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // The events are served at once, so a new size is seen before the next frame is drawn.
    if (ppoll(&connection, 1, &wait, nullptr) != 0 || XPending(display)) {
      Serve();
      XFlush(display);
    }
  }
  frame_start_ = Seconds_Now();
  fps_waited_ += frame_start_ - began;
}

void X11_Toolkit::Run() {
  ::Display* display = session_.display;
  while (std::any_of(forms_.begin(), forms_.end(), [](X11_Form* f) { return f->Open(); })) {
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    // Wakes for the timers at least every 50 ms.
    if (!XPending(display)) poll(&wait, 1, 50);
    Serve();
    XFlush(display);
  }
}

void X11_Toolkit::Fps_Frame() {
  const double now = Seconds_Now();
  if (fps_since_ < 0) fps_since_ = now;
  ++fps_frames_;
  if (now - fps_since_ >= 1.0) {
    fps_shown_ = fps_frames_ / (now - fps_since_);
    // As other hacks tell it: the share of the time spent on frames rather than waiting.
    fps_load_ = std::clamp(1.0 - fps_waited_ / (now - fps_since_), 0.0, 1.0) * 100;
    fps_frames_ = 0;
    fps_waited_ = 0;
    fps_since_ = now;
  }
  ::Display* display = session_.display;
  if (!fps_font_) fps_font_ = XLoadQueryFont(display, "fixed");
  if (!fps_font_ || session_.target_gone) return;
  char rate[32], load[32];
  const int rate_length = std::snprintf(rate, sizeof rate, "FPS:  %.1f", fps_shown_);
  const int load_length = std::snprintf(load, sizeof load, "Load: %.1f%%", fps_load_);
  XSetFont(display, session_.draw_gc, fps_font_->fid);
  const int line = fps_font_->ascent + fps_font_->descent;
  // The corner is kept for the text: the frames' copies onto the window leave it out.
  const int corner_w = XTextWidth(fps_font_, "FPS:  00000.0", 13) + 12;
  const int corner_h = 2 * line + 12;
  for (X11_Form* form : forms_) {
    if (!form->Open()) continue;
    const int w = form->Pixel_Width(), h = form->Pixel_Height();
    if (!fps_clipped_) {
      XRectangle kept[2] = {
          {0, 0, static_cast<unsigned short>(w), static_cast<unsigned short>(std::max(h - corner_h, 0))},
          {static_cast<short>(corner_w), static_cast<short>(h - corner_h),
           static_cast<unsigned short>(std::max(w - corner_w, 0)), static_cast<unsigned short>(corner_h)}};
      XSetClipRectangles(display, session_.screen_gc, 0, 0, kept, 2, YXBanded);
      fps_clipped_ = true;
    }
    const int bottom = h - 8;
    session_.Fill(form->Window_Handle(), 0, h - corner_h, corner_w, corner_h, Rgb_Of(0, 0, 0));
    XSetForeground(display, session_.draw_gc, session_.Pixel_Of(Rgb_Of(255, 255, 0)));
    XDrawString(display, form->Window_Handle(), session_.draw_gc, 8,
                bottom - line - fps_font_->descent, rate, rate_length);
    XDrawString(display, form->Window_Handle(), session_.draw_gc, 8, bottom - fps_font_->descent,
                load, load_length);
  }
}

std::string X11_Toolkit::Program_Folder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no terminating zero, so the length it returns bounds the path; on failure the
  // folder is empty.
  if (n <= 0) return {};
  const std::string_view whole(path, static_cast<std::size_t>(n));
  // Gives the folder without its last slash: /opt/saver/plinvar becomes /opt/saver.
  return std::string(whole.substr(0, whole.find_last_of('/')));
}

// The window the hack was given, at its present size: it may have been resized since.
std::int32_t X11_Toolkit::Screen_Width() {
  if (!session_.target) return own_area.right - own_area.left;
  XWindowAttributes attributes;
  XGetWindowAttributes(session_.display, session_.target, &attributes);
  return attributes.width;
}

std::int32_t X11_Toolkit::Screen_Height() {
  if (!session_.target) return own_area.bottom - own_area.top;
  XWindowAttributes attributes;
  XGetWindowAttributes(session_.display, session_.target, &attributes);
  return attributes.height;
}

// One monitor: the window the hack was given, or where its own window lies.
Screen_Layout X11_Toolkit::Monitors() {
  const Rect area = session_.target ? Rect{0, 0, Screen_Width(), Screen_Height()} : own_area;
  return {area, {{area, true}}};
}

Handle X11_Toolkit::Find_Window(std::string_view caption) {
  ::Display* display = session_.display;
  // Top-level windows, and those one level down where a window manager frames them.
  std::vector<Window> level = {session_.root};
  for (int depth = 0; depth < 2; ++depth) {
    std::vector<Window> next;
    for (const Window parent : level) {
      Window root, up, *children = nullptr;
      unsigned count = 0;
      // A window may vanish between being listed and being asked; it is passed over.
      if (!XQueryTree(display, parent, &root, &up, &children, &count)) continue;
      for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
          // Compared before the name is freed, and only an exact match counts.
          const bool same = caption == name;
          XFree(name);
          if (same) {
            const Window found = children[i];
            XFree(children);
            return found;
          }
        }
        next.push_back(children[i]);
      }
      if (children) XFree(children);
    }
    level = std::move(next);
  }
  return 0;
}

std::int32_t X11_Toolkit::Show_Cursor(bool show) {
  // The calls nest: two hides need two shows, and the pointer is hidden while the count is below
  // 0.
  cursor_count_ += show ? 1 : -1;
  for (X11_Form* form : forms_)
    if (form->Open()) Cursor_Apply(form->Window_Handle(), form->Own_Window());
  return cursor_count_;
}

// Only on the program's own windows: the daemon hides the pointer over its own.
void X11_Toolkit::Cursor_Apply(Window window, bool own) {
  if (!own) return;
  ::Display* display = session_.display;
  if (cursor_count_ >= 0) {
    XUndefineCursor(display, window);
    return;
  }
  // Made at the first hiding and then shared by all windows.
  if (!blank_cursor_) {
    const Pixmap empty = XCreatePixmap(display, session_.root, 1, 1, 1);
    XColor black{};
    blank_cursor_ = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    // The server keeps what it needs in the cursor, so the pixmap can go at once.
    XFreePixmap(display, empty);
  }
  XDefineCursor(display, window, blank_cursor_);
}

void X11_Toolkit::End_Process() {
  // _Exit runs no destructors and leaves Xlib's buffer unsent, so the last requests are pushed out
  // first.
  XFlush(session_.display);
  std::_Exit(0);
}

// Measured from the root window's corner; returns 0 when the pointer is on another screen of the
// display.
std::int32_t X11_Toolkit::Cursor_Position(std::int32_t& x, std::int32_t& y) {
  Window root, child;
  int window_x, window_y;
  unsigned mask;
  if (!XQueryPointer(session_.display, session_.root, &root, &child, &x, &y, &window_x, &window_y,
                     &mask))
    return 0;
  return 1;
}

void X11_Toolkit::Set_Screen_Pointer(Screen_Pointer) { throw Not_On_Linux("the wait cursor"); }
void X11_Toolkit::Message_Box(Handle, std::string_view, std::string_view) {
  throw Not_On_Linux("a message box");
}
std::int32_t X11_Toolkit::Draw_Animated_Rects(Handle, std::int32_t, const Rect&, const Rect&) {
  throw Not_On_Linux("DrawAnimatedRects");
}
std::int32_t X11_Toolkit::Get_Window_Rect(Handle, Rect&) { throw Not_On_Linux("GetWindowRect"); }
std::int32_t X11_Toolkit::Get_Window_Long(Handle, std::int32_t) {
  throw Not_On_Linux("GetWindowLong");
}
std::int32_t X11_Toolkit::Set_Window_Long(Handle, std::int32_t, std::int32_t) {
  throw Not_On_Linux("SetWindowLong");
}
Handle X11_Toolkit::Set_Parent(Handle, Handle) { throw Not_On_Linux("SetParent"); }
Handle X11_Toolkit::Get_Window(Handle, std::uint32_t) { throw Not_On_Linux("GetWindow"); }
std::int32_t X11_Toolkit::Post_Message(Handle, std::uint32_t, std::uintptr_t, std::intptr_t) {
  throw Not_On_Linux("PostMessage");
}
extern const unsigned char Img_Prev_Jpg[];
extern const std::size_t Img_Prev_Jpg_Size;

std::string_view Builtin_Resource(std::string_view name) {
  if (name != "IMG_PREV") return {};
  return {reinterpret_cast<const char*>(Img_Prev_Jpg), Img_Prev_Jpg_Size};
}

// The dialog's pictures and pointers are not in the Linux build: it has no dialog.
std::string_view X11_Toolkit::Resource(std::string_view name) { return Builtin_Resource(name); }

}  // namespace plinvar::x11
