// One set of cases for the window calls by handle that both toolkits must answer alike: the
// memory one with its host windows natively, the win32 one under Wine over real windows that
// the test makes. The host's windows stand for the display settings and their preview pane.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "platform/graphics.h"
#include "platform/window.h"

namespace plinvar {
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << '(' << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ')';
}
}  // namespace plinvar

namespace plinvar::test {

// The other program: a window of its own with a pane inside, at a place on the screen.
class Host {
 public:
  virtual ~Host() = default;
  // The pane, inside a top-level window of the host, at this place on the screen.
  virtual Handle Make_Pane(Rect screen) = 0;
  // The host destroys one of its windows, and with it the windows inside.
  virtual void Destroy(Handle window) = 0;
};

struct Host_World {
  Toolkit& toolkit;
  Graphics& graphics;
  Host& host;
};

// Counts what a form tells.
struct Unload_Count final : Form_Events {
  int query_unload = 0, unload = 0;
  void Query_Unload() override { ++query_unload; }
  void Unload() override { ++unload; }
};

constexpr std::int32_t Popup = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t Visible = 0x10000000;
constexpr Rect Pane_Place = {140, 96, 292, 208};  // 152 x 112
constexpr Form_Spec Hidden_Borderless = {"Host case", Border::None, false, false, 5, 6, 70, 50};

// A form of this process made a child of a new pane, placed over it.
inline std::unique_ptr<Form> Form_In_Pane(Host_World& world, Form_Events& events, Handle& pane) {
  pane = world.host.Make_Pane(Pane_Place);
  auto form = world.toolkit.Create_Form(Hidden_Borderless, events);
  const Handle window = form->Window_Handle();
  const std::int32_t style = world.toolkit.Get_Window_Long(window, Gwl_Style);
  world.toolkit.Set_Window_Long(window, Gwl_Style, (style & ~Popup) | Ws_Child);
  world.toolkit.Set_Parent(window, pane);
  form->Move(0, 0);
  form->Resize(152, 112);
  return form;
}

struct Host_Case {
  const char* name;
  void (*run)(Host_World& world);
};

inline const std::vector<Host_Case> Host_Cases = {
    {"the rectangle of a pane is its place on the screen",
     [](Host_World& world) {
       const Handle pane = world.host.Make_Pane(Pane_Place);
       Rect rect;
       EXPECT_NE(world.toolkit.Get_Window_Rect(pane, rect), 0);
       EXPECT_EQ(rect, Pane_Place);
     }},
    {"no window, no rectangle: handle 0 and a destroyed pane leave it as it was",
     [](Host_World& world) {
       const Handle gone = world.host.Make_Pane(Pane_Place);
       world.host.Destroy(gone);
       for (const Handle window : {Handle{0}, gone}) {
         Rect rect{1, 2, 3, 4};
         EXPECT_EQ(world.toolkit.Get_Window_Rect(window, rect), 0) << window;
         EXPECT_EQ(rect, (Rect{1, 2, 3, 4})) << window;
       }
     }},
    {"a new borderless form is a hidden pop-up; the style written comes back with the old one",
     [](Host_World& world) {
       Unload_Count events;
       const auto form = world.toolkit.Create_Form(Hidden_Borderless, events);
       const Handle window = form->Window_Handle();
       const std::int32_t style = world.toolkit.Get_Window_Long(window, Gwl_Style);
       EXPECT_NE(style & Popup, 0);
       EXPECT_EQ(style & (Ws_Child | Visible), 0);
       const std::int32_t child = (style & ~Popup) | Ws_Child;
       EXPECT_EQ(world.toolkit.Set_Window_Long(window, Gwl_Style, child), style);
       EXPECT_EQ(world.toolkit.Get_Window_Long(window, Gwl_Style), child);
     }},
    {"a top-level form's parent was the desktop; made the pane's child it sits in the pane",
     [](Host_World& world) {
       Unload_Count events;
       const Handle pane = world.host.Make_Pane(Pane_Place);
       const auto form = world.toolkit.Create_Form(Hidden_Borderless, events);
       const Handle window = form->Window_Handle();
       EXPECT_EQ(world.toolkit.Set_Parent(window, pane), world.graphics.Desktop_Window());
       form->Move(0, 0);
       form->Resize(152, 112);
       Rect rect;
       EXPECT_NE(world.toolkit.Get_Window_Rect(window, rect), 0);
       EXPECT_EQ(rect, Pane_Place);
       form->Move(10, 20);
       world.toolkit.Get_Window_Rect(window, rect);
       EXPECT_EQ(rect, (Rect{150, 116, 302, 228}));
       // A window that is not there takes no parent.
       world.host.Destroy(pane);
       EXPECT_EQ(world.toolkit.Set_Parent(window, pane), Handle{0});
     }},
    {"a child has no owner",
     [](Host_World& world) {
       Unload_Count events;
       Handle pane = 0;
       const auto form = Form_In_Pane(world, events, pane);
       EXPECT_EQ(world.toolkit.Get_Window(form->Window_Handle(), Gw_Owner), Handle{0});
     }},
    {"a message is posted to a window that is there, and to no other",
     [](Host_World& world) {
       const Handle pane = world.host.Make_Pane(Pane_Place);
       EXPECT_NE(world.toolkit.Post_Message(pane, 0, 0, 0), 0);  // WM_NULL
       world.host.Destroy(pane);
       EXPECT_EQ(world.toolkit.Post_Message(pane, 0, 0, 0), 0);
     }},
    {"destroying the pane unloads the form inside, with no close request",
     [](Host_World& world) {
       Unload_Count events;
       Handle pane = 0;
       const auto form = Form_In_Pane(world, events, pane);
       form->Show();
       world.host.Destroy(pane);
       EXPECT_EQ(events.unload, 1);
       EXPECT_EQ(events.query_unload, 0);
       Rect rect;
       EXPECT_EQ(world.toolkit.Get_Window_Rect(form->Window_Handle(), rect), 0);
     }},
    {"a close request posted to a form closes it at the next pump",
     [](Host_World& world) {
       Unload_Count events;
       Handle pane = 0;
       const auto form = Form_In_Pane(world, events, pane);
       EXPECT_NE(world.toolkit.Post_Message(form->Window_Handle(), Wm_Close, 0, 0), 0);
       EXPECT_EQ(events.unload, 0);
       world.toolkit.Pump();
       EXPECT_EQ(events.query_unload, 1);
       EXPECT_EQ(events.unload, 1);
     }},
};

}  // namespace plinvar::test
