// One table of toolkit and graphics cases that both backends must answer alike: the memory one
// in the native tests, the win32 one under Wine in the test's own process, its pixels read back
// from the real device contexts. A case builds a form with picture boxes and a timer through the
// seam, then runs its steps: block copies, the persistent image, the background picture,
// repaints, input as the user gives it, time passing, and what the form is told.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/window.h"

namespace plinvar::toolkit_cases {

constexpr Rgb Black = Rgb_Of(0, 0, 0);
constexpr Rgb Red = Rgb_Of(255, 0, 0);
constexpr Rgb Green = Rgb_Of(0, 255, 0);
constexpr Rgb Blue = Rgb_Of(0, 0, 255);
constexpr Rgb Yellow = Rgb_Of(255, 255, 0);
constexpr Rgb Grey = Rgb_Of(192, 192, 192);

struct Step {
  enum class Kind {
    Blit,            // BitBlt(box's drawing handle, x, y, width, height, source's, source x, y)
    Persistent,      // the box's persistent image on or off
    Picture,         // the box's background picture from the source's image
    Back_Color,      // the box's background colour
    Refresh,         // the box repaints at once
    Pump,            // one pump
    Pump_For,        // pumps as a message loop does, for `ms`
    Sleep,           // `ms` pass and no message is served
    Shown,           // the box shows `color` at (x, y) of its drawing area
    Drawn,           // the box's drawing handle holds `color` at (x, y)
    Click,           // the user clicks the box at (x, y) of its drawing area (0: the form)
    Key,             // the box (0: the form) holds the focus and the user presses `key`
    Timer_Enable,    // the form's timer on or off
    Timer_Interval,  // the form's timer gets the interval `ms`
    Close,           // the form is closed
    Events,          // what the form was told since the last look, ticks apart
    Ticks,           // how many ticks since the last look: from `low` to `high`
    Window_Found,    // whether a window with the form's caption exists
  } kind;
  int box = 0;
  int x = 0, y = 0, width = 0, height = 0;
  int source = 0, source_x = 0, source_y = 0;
  Rgb color = 0;
  bool on = false;
  int ms = 0, key = 0, low = 0, high = 0;
  std::string events;
};

inline Step Blit(int box, int x, int y, int width, int height, int source, int source_x,
                 int source_y) {
  return {.kind = Step::Kind::Blit,
          .box = box,
          .x = x,
          .y = y,
          .width = width,
          .height = height,
          .source = source,
          .source_x = source_x,
          .source_y = source_y};
}
inline Step Persistent(int box, bool on) {
  return {.kind = Step::Kind::Persistent, .box = box, .on = on};
}
inline Step Picture(int box, int source) {
  return {.kind = Step::Kind::Picture, .box = box, .source = source};
}
inline Step Back_Color(int box, Rgb color) {
  return {.kind = Step::Kind::Back_Color, .box = box, .color = color};
}
inline Step Refresh(int box) { return {.kind = Step::Kind::Refresh, .box = box}; }
inline Step Pump() { return {.kind = Step::Kind::Pump}; }
inline Step Pump_For(int ms) { return {.kind = Step::Kind::Pump_For, .ms = ms}; }
inline Step Sleep(int ms) { return {.kind = Step::Kind::Sleep, .ms = ms}; }
inline Step Shown(int box, int x, int y, Rgb color) {
  return {.kind = Step::Kind::Shown, .box = box, .x = x, .y = y, .color = color};
}
inline Step Drawn(int box, int x, int y, Rgb color) {
  return {.kind = Step::Kind::Drawn, .box = box, .x = x, .y = y, .color = color};
}
inline Step Click(int box, int x, int y) {
  return {.kind = Step::Kind::Click, .box = box, .x = x, .y = y};
}
inline Step Key(int box, int key) { return {.kind = Step::Kind::Key, .box = box, .key = key}; }
inline Step Timer_Enable(bool on) { return {.kind = Step::Kind::Timer_Enable, .on = on}; }
inline Step Timer_Interval(int ms) { return {.kind = Step::Kind::Timer_Interval, .ms = ms}; }
inline Step Close() { return {.kind = Step::Kind::Close}; }
inline Step Events(std::string events) {
  return {.kind = Step::Kind::Events, .events = std::move(events)};
}
inline Step Ticks(int low, int high) {
  return {.kind = Step::Kind::Ticks, .low = low, .high = high};
}
inline Step Window_Found(bool on) { return {.kind = Step::Kind::Window_Found, .on = on}; }

struct Toolkit_Case {
  std::string name;
  bool key_preview = false;
  std::vector<Picture_Box_Spec> boxes;  // numbered from 1
  int timer_interval = 0;               // the form's one timer, added disabled
  std::vector<Step> steps;
};

inline void PrintTo(const Toolkit_Case& c, std::ostream* os) { *os << c.name; }

// The form every case builds: a borderless window at the top left of the screen.
inline Form_Spec Case_Form(bool key_preview) {
  return {.caption = "Plinvar toolkit case",
          .border = Border::None,
          .show_in_taskbar = false,
          .key_preview = key_preview,
          .left = 0,
          .top = 0,
          .width = 160,
          .height = 120};
}

// Boxes: (name, left, top, width, height, colour, border, persistent, visible).
inline Picture_Box_Spec Hidden(std::string_view name, float width, float height, Rgb color) {
  return {name, 100, 80, width, height, color, Border::None, true, false};
}

// A 16 x 16 source in four quarters: red at the top left, green at the top right, blue at the
// bottom left, yellow at the bottom right; drawn with copies from boxes of one colour.
inline const std::vector<Picture_Box_Spec> Quarter_Boxes = {
    Hidden("Source", 16, 16, Red),
    Hidden("Green", 8, 8, Green),
    Hidden("Blue", 8, 8, Blue),
    Hidden("Yellow", 8, 8, Yellow),
    {"Dest", 8, 8, 32, 32, Black, Border::None, true, true},
};
inline std::vector<Step> Quarters_Drawn() {
  return {Blit(1, 8, 0, 8, 8, 2, 0, 0), Blit(1, 0, 8, 8, 8, 3, 0, 0), Blit(1, 8, 8, 8, 8, 4, 0, 0),
          Drawn(1, 0, 0, Red),          Drawn(1, 15, 0, Green),       Drawn(1, 0, 15, Blue),
          Drawn(1, 15, 15, Yellow)};
}

inline std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

inline const std::vector<Toolkit_Case>& Toolkit_Cases() {
  static const std::vector<Toolkit_Case> cases = {
      // The shimmer copies blocks to row and column 0 at negative places every frame, and the
      // blocks of its last row and column reach past the far edges.
      {"Block_Copies_Are_Clipped_At_Every_Edge", false, Quarter_Boxes, 0,
       Then(Quarters_Drawn(),
            {// Four pixels off the top left: the source from (4, 4) on lands at (0, 0).
             Blit(5, -4, -4, 16, 16, 1, 0, 0), Drawn(5, 0, 0, Red), Drawn(5, 4, 4, Yellow),
             Drawn(5, 11, 0, Green), Drawn(5, 3, 11, Blue), Drawn(5, 11, 11, Yellow),
             Drawn(5, 12, 12, Black), Drawn(5, 12, 0, Black),
             // Past the right and bottom edges: only what lies inside is drawn, nothing wraps.
             Blit(5, 24, 20, 16, 16, 1, 0, 0), Drawn(5, 24, 20, Red), Drawn(5, 31, 28, Blue),
             Drawn(5, 31, 31, Blue), Drawn(5, 0, 21, Black), Drawn(5, 0, 31, Black),
             // Wholly outside: nothing changes.
             Blit(5, 32, 0, 16, 16, 1, 0, 0), Blit(5, -16, 0, 16, 16, 1, 0, 0),
             Blit(5, 0, 40, 16, 16, 1, 0, 0), Drawn(5, 0, 5, Blue), Drawn(5, 0, 20, Black),
             // A source rectangle past the source's edges copies only what the source has.
             Blit(5, 16, 0, 16, 16, 1, 8, 8), Drawn(5, 16, 0, Yellow), Drawn(5, 23, 7, Yellow),
             Drawn(5, 24, 0, Black), Drawn(5, 16, 8, Black), Blit(5, 0, 24, 8, 8, 1, -4, -4),
             Drawn(5, 4, 28, Red), Drawn(5, 3, 27, Black), Drawn(5, 3, 31, Black),
             // What the persistent image holds shows at the next repaint.
             Pump(), Shown(5, 0, 0, Black), Refresh(5), Shown(5, 0, 0, Red), Shown(5, 4, 28, Red),
             Shown(5, 31, 31, Blue),
             // Straight onto the screen, clipped to the box the same way.
             Persistent(5, false), Blit(5, -4, 20, 16, 16, 1, 0, 0), Shown(5, 0, 20, Red),
             Shown(5, 3, 31, Blue), Shown(5, 11, 31, Yellow), Shown(5, 12, 20, Black)})},
      {"Persistent_Image_On_And_Off_With_Repaints",
       false,
       {Hidden("Picture", 16, 16, Red),
        Hidden("Green", 8, 8, Green),
        {"Box", 8, 8, 24, 24, Black, Border::None, true, true}},
       0,
       {Pump(), Shown(3, 0, 0, Black),
        // Persistent: the picture goes into the box's image, which every repaint shows; the
        // rest of the image keeps the background colour.
        Picture(3, 1), Pump(), Shown(3, 0, 0, Red), Shown(3, 15, 15, Red), Shown(3, 16, 16, Black),
        Drawn(3, 15, 15, Red),
        // Drawing into the image shows only when the box repaints.
        Blit(3, 0, 0, 8, 8, 2, 0, 0), Pump(), Shown(3, 0, 0, Red), Refresh(3),
        Shown(3, 0, 0, Green), Shown(3, 8, 8, Red),
        // Not persistent: drawing goes straight to the screen ...
        Persistent(3, false), Blit(3, 12, 12, 8, 8, 2, 0, 0), Shown(3, 12, 12, Green),
        Shown(3, 19, 19, Green), Drawn(3, 19, 19, Green),
        // ... and a repaint shows the background picture, not the image nor what was drawn.
        Refresh(3), Shown(3, 0, 0, Red), Shown(3, 12, 12, Red), Shown(3, 19, 19, Black),
        // Persistent again: repaints show the image, which kept what was drawn into it.
        Persistent(3, true), Refresh(3), Shown(3, 0, 0, Green), Shown(3, 12, 12, Red),
        Shown(3, 19, 19, Black),
        // A new background colour clears the image to it.
        Back_Color(3, Blue), Pump(), Shown(3, 0, 0, Blue), Shown(3, 19, 19, Blue),
        Drawn(3, 12, 12, Blue)}},
      {"Background_Picture_Is_A_Copy_Inside_The_Border",
       false,
       {Hidden("Small", 16, 16, Red),
        Hidden("Large", 40, 40, Green),
        {"Plain", 8, 8, 24, 24, Grey, Border::None, false, true},
        {"Framed", 40, 8, 24, 24, Grey, Border::Fixed_Single, false, true}},
       0,
       {Picture(3, 1), Picture(4, 1), Pump(), Shown(3, 15, 15, Red), Shown(3, 16, 16, Grey),
        Shown(3, 23, 0, Grey),
        // A bordered box draws inside its frame: its drawing area starts inside the border.
        Shown(4, 0, 0, Red), Shown(4, 15, 15, Red), Shown(4, 16, 16, Grey),
        // The picture is a copy: a later change of its source does not reach it.
        Back_Color(1, Blue), Refresh(3), Shown(3, 0, 0, Red),
        // A picture larger than the box is cut at the box's edges.
        Picture(3, 2), Pump(), Shown(3, 0, 0, Green), Shown(3, 23, 23, Green),
        // A new background colour keeps the picture and fills around it.
        Picture(4, 1), Back_Color(4, Yellow), Pump(), Shown(4, 15, 15, Blue),
        Shown(4, 19, 19, Yellow)}},
      {"Close_Runs_Query_Unload_Then_Unload_Once",
       false,
       {},
       200,
       {Window_Found(true), Timer_Enable(true), Close(), Events("query_unload unload"),
        Window_Found(false), Close(), Events(""), Pump_For(500), Ticks(0, 0)}},
      // A timer ticks only from a pump, once however long the queue was not served, and then a
      // whole interval later.
      {"Timer_Ticks_From_The_Pump",
       false,
       {},
       200,
       {Pump_For(500), Ticks(0, 0),  // disabled at start
        Timer_Enable(true), Sleep(700), Ticks(0, 0), Pump(), Ticks(1, 1), Pump(), Ticks(0, 0),
        Pump_For(1000), Ticks(3, 6), Timer_Enable(false), Pump_For(500), Ticks(0, 0),
        Timer_Interval(0), Timer_Enable(true), Pump_For(500), Ticks(0, 0)}},
      {"Key_Preview_On_Brings_The_Boxes_Keys_To_The_Form",
       true,
       {{"Box", 8, 8, 24, 24, Black, Border::None, true, true}},
       0,
       {Pump(), Key(0, 'A'), Events("key 65"), Key(1, 'B'), Events("key 66")}},
      {"Key_Preview_Off_Leaves_The_Boxes_Keys_Unseen",
       false,
       {{"Box", 8, 8, 24, 24, Black, Border::None, true, true}},
       0,
       {Pump(), Key(1, 'B'), Events(""), Key(0, 'A'), Events("key 65")}},
      {"A_Click_Reaches_What_Lies_Under_The_Pointer",
       false,
       {{"Shown", 8, 8, 24, 24, Black, Border::None, true, true},
        {"Hidden", 40, 8, 24, 24, Black, Border::None, true, false}},
       0,
       {Pump(), Click(1, 5, 5), Events("down 1"), Click(2, 5, 5), Events("down 0"),
        Click(0, 100, 60), Events("down 0")}},
  };
  return cases;
}

// What a backend's test supplies besides the seam.
class Toolkit_Driver {
 public:
  virtual ~Toolkit_Driver() = default;
  virtual Toolkit& toolkit() = 0;
  virtual Graphics& graphics() = 0;
  virtual void Sleep(int ms) = 0;
  virtual void Pump_For(int ms) = 0;
  // Input as the user gives it, and served by the pump before it returns.
  virtual void Click(Form& form, int box, int x, int y) = 0;
  virtual void Key(Form& form, int box, int key) = 0;
  // The pixel the box shows on screen at (x, y) of its drawing area.
  virtual Rgb Shown(Form& form, int box, int x, int y) = 0;
  virtual Rgb Pixel(Dc dc, int x, int y) = 0;
};

// What the form is told: events as words, ticks counted apart.
struct Event_Record final : Form_Events {
  std::vector<std::string> events;
  int ticks = 0;
  void Mouse_Down(int element) override { events.push_back("down " + std::to_string(element)); }
  void Key_Down(int key_code) override { events.push_back("key " + std::to_string(key_code)); }
  void Query_Unload() override { events.push_back("query_unload"); }
  void Unload() override { events.push_back("unload"); }
  void Timer_Tick(int) override { ++ticks; }
  std::string Take() {
    std::string joined;
    for (const auto& e : events) joined += (joined.empty() ? "" : " ") + e;
    events.clear();
    return joined;
  }
};

inline void Toolkit_Case_Run(const Toolkit_Case& c, Toolkit_Driver& driver) {
  Event_Record record;
  const Form_Spec spec = Case_Form(c.key_preview);
  std::unique_ptr<Form> form = driver.toolkit().Create_Form(spec, record);
  std::vector<Surface*> boxes = {nullptr};
  for (const auto& box : c.boxes) boxes.push_back(&form->Add_Picture_Box(box));
  Timer* timer = c.timer_interval ? &form->Add_Timer(c.timer_interval) : nullptr;
  form->Show();
  form->Set_Topmost();
  driver.toolkit().Pump();
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    switch (s.kind) {
      case Step::Kind::Blit:
        driver.graphics().Bit_Blt(boxes[s.box]->Drawing_Handle(), s.x, s.y, s.width, s.height,
                                  boxes[s.source]->Drawing_Handle(), s.source_x, s.source_y);
        break;
      case Step::Kind::Persistent:
        boxes[s.box]->Set_Persistent(s.on);
        break;
      case Step::Kind::Picture:
        boxes[s.box]->Set_Picture_From(*boxes[s.source]);
        break;
      case Step::Kind::Back_Color:
        boxes[s.box]->Set_Back_Color(s.color);
        break;
      case Step::Kind::Refresh:
        boxes[s.box]->Refresh();
        break;
      case Step::Kind::Pump:
        driver.toolkit().Pump();
        break;
      case Step::Kind::Pump_For:
        driver.Pump_For(s.ms);
        break;
      case Step::Kind::Sleep:
        driver.Sleep(s.ms);
        break;
      case Step::Kind::Shown:
        EXPECT_EQ(driver.Shown(*form, s.box, s.x, s.y), s.color)
            << "shown at " << s.x << "," << s.y;
        break;
      case Step::Kind::Drawn:
        EXPECT_EQ(driver.Pixel(boxes[s.box]->Drawing_Handle(), s.x, s.y), s.color)
            << "drawn at " << s.x << "," << s.y;
        break;
      case Step::Kind::Click:
        driver.Click(*form, s.box, s.x, s.y);
        break;
      case Step::Kind::Key:
        driver.Key(*form, s.box, s.key);
        break;
      case Step::Kind::Timer_Enable:
        timer->Set_Enabled(s.on);
        break;
      case Step::Kind::Timer_Interval:
        timer->Set_Interval(s.ms);
        break;
      case Step::Kind::Close:
        form->Close();
        break;
      case Step::Kind::Events:
        EXPECT_EQ(record.Take(), s.events);
        break;
      case Step::Kind::Ticks:
        EXPECT_GE(record.ticks, s.low);
        EXPECT_LE(record.ticks, s.high);
        record.ticks = 0;
        break;
      case Step::Kind::Window_Found:
        EXPECT_EQ(driver.toolkit().Find_Window(spec.caption) != 0, s.on);
        break;
    }
  }
  form->Close();
}

}  // namespace plinvar::toolkit_cases
