// The forms and picture boxes of the X11 toolkit, seen by the toolkit's pump and by the tests
// that read back what a box shows.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/x11/X11_Picture.h"
#include "platform/x11/X11_Session.h"

namespace plinvar::x11 {

class X11_Form;
class X11_Toolkit;

// A picture box: a place on its form's window. Its persistent image and its background picture
// are pixmaps of the drawing area's size; drawing while not persistent goes onto the window,
// clipped to the drawing area.
class X11_Surface final : public Surface {
 public:
  X11_Surface(X11_Form& form, int element, const Picture_Box_Spec& spec);
  ~X11_Surface() override;
  X11_Surface(const X11_Surface&) = delete;
  X11_Surface& operator=(const X11_Surface&) = delete;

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
  Dc Drawing_Handle() override { return Dc_Of(persistent_ ? image_ : screen_); }
  float Scale_Width() const override { return static_cast<float>(image_.width); }
  float Scale_Height() const override { return static_cast<float>(image_.height); }
  bool Set_Picture_Sized(std::shared_ptr<const Picture> picture) override;

  Handle Window_Handle() const override;
  void Set_Enabled(bool on) override { enabled_ = on; }
  bool Enabled() const override { return enabled_; }
  void Set_Visible(bool on) override;
  bool Visible() const override { return visible_; }
  void Set_Pointer(Resource_Id cursor) override;
  // A box is placed like any surface; it shows no text, so it has no font.
  void Set_Place(float left, float top, float width, float height) override {
    Move(left, top);
    Resize(width, height);
  }
  void Set_Font(const Font_Spec&) override {}

  // Its whole-pixel place on the form, frame included, and the inset of its drawing area.
  int Pixel_Left() const;
  int Pixel_Top() const;
  int Pixel_Width() const;
  int Pixel_Height() const;
  int Inset() const;
  bool Contains(int x, int y) const;
  // Draws the box onto its form's window: its frame, and inside it the image while it is
  // persistent, else the background picture over the background colour.
  void Paint();

 private:
  void Fit();
  void Place_Screen();
  X11_Session& session_;
  X11_Form& form_;
  const int element_;
  float left_, top_, width_, height_;
  Rgb back_;
  Border border_;
  bool persistent_, visible_, enabled_ = true;
  Canvas image_, picture_, screen_;
};

class X11_Timer final : public Timer {
 public:
  explicit X11_Timer(int interval) : interval_(interval) {}
  void Set_Interval(int milliseconds) override;
  void Set_Enabled(bool on) override;
  bool Enabled() const override { return enabled_; }
  // Once however long the pump was not served, then a whole interval later.
  bool Due(double now);

 private:
  int interval_;
  bool enabled_ = false;
  double due_ = 0;
};

class X11_Form final : public Form {
 public:
  X11_Form(const Form_Spec& spec, Form_Events& events, X11_Toolkit& toolkit);
  ~X11_Form() override;
  Handle Window_Handle() const override { return window_; }
  void Move(float left, float top) override;
  void Resize(float width, float height) override;
  void Set_Back_Color(Rgb color) override;
  void Show() override;
  std::int32_t Set_Topmost() override;
  Surface& Add_Picture_Box(const Picture_Box_Spec& spec) override;
  Timer& Add_Timer(int interval_ms) override;
  void Close() override;
  void Show_Modal() override;
  std::int32_t Dpi() const override;
  float Frame_Width() const override;
  float Frame_Height() const override;
  Label& Add_Label(const Control_Spec& spec) override;
  Button& Add_Button(const Control_Spec& spec) override;
  List_Box& Add_List_Box(const Control_Spec& spec) override;
  Combo_Box& Add_Combo_Box(const Control_Spec& spec) override;
  Control& Add_Line(const Line_Spec& spec) override;
  Picture_Element& Add_Picture_Element(const Picture_Element_Spec& spec) override;
  void Set_Dialog_Keys(std::span<Control* const> order, Button* enter, Button* escape) override;

  // What the pump hands over.
  void Handle_Event(const XEvent& event);
  void Timers_Due(double now);
  // The window must be painted again at the next pump.
  void Invalidate() { stale_ = true; }
  void Paint_If_Stale();
  // The box that keys go to (0: the form itself), as a click on a real control would set it.
  void Focus(int element) { focus_ = element; }
  // The window is this program's own (not the root, the daemon's or one given by id).
  bool Own_Window() const { return own_; }
  bool Open() const { return !closing_ && !gone_; }
  X11_Session& Session() { return session_; }
  X11_Surface& Box(int element) { return *boxes_.at(static_cast<std::size_t>(element - 1)); }
  int Pixel_Width() const;
  int Pixel_Height() const;
  // Its window went from outside (destroyed, or found gone by a request): the form unloads.
  void Window_Gone();

 private:
  void Paint();
  int Element_At(int x, int y) const;
  void Pointer_Place(int element, int& x, int& y) const;

  X11_Session& session_;
  X11_Toolkit& toolkit_;
  Form_Events& events_;
  const std::string caption_;
  const bool key_preview_;
  bool own_;
  Window window_ = 0;
  float left_, top_, width_, height_;
  Rgb back_ = Rgb_Of(255, 255, 255);
  bool shown_ = false, stale_ = false, closing_ = false, gone_ = false;
  int focus_ = Form_Element;
  int pressed_ = -1;  // the element the left button went down on, until it comes up
  std::vector<std::unique_ptr<X11_Surface>> boxes_;
  std::vector<std::unique_ptr<X11_Timer>> timers_;
};

}  // namespace plinvar::x11
