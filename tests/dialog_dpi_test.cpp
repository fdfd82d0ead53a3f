// The settings dialog on screens of other DPIs, on the memory backend: every control's place and
// size, the font, the frame, the list's extent, the tile, the zoom and the preview's 100 pixels,
// each the 96-dpi layout scaled by dpi / 96 to the nearest pixel with halves to even; and a move
// to a monitor of another DPI laying it all out again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialog/Plinvar_P.h"
#include "platform/memory/Memory_Platform.h"
#include "tests/Dialog_World.h"

namespace plinvar {
namespace {

using dialog_testing::Dark;
using dialog_testing::Dialog_World;
using dialog_testing::Highlight;
using dialog_testing::Light;
using memory::Memory_Control_Look;
using memory::Memory_Element;
using memory::Memory_Label;
using memory::Memory_Line;
using memory::Memory_Surface;

constexpr Rgb Red = Rgb_Of(255, 0, 0), Blue = Rgb_Of(0, 0, 255), Yellow = Rgb_Of(255, 255, 0),
              Off = Rgb_Of(192, 192, 192);

// The rule, worked out here on its own: nearbyint rounds halves to even.
float Scaled(double pixels, int dpi) { return static_cast<float>(std::nearbyint(pixels * dpi / 96)); }

struct Place {
  float left, top, width, height;
  friend bool operator==(const Place&, const Place&) = default;
};
std::ostream& operator<<(std::ostream& out, const Place& p) {
  return out << p.left << "," << p.top << " " << p.width << "x" << p.height;
}

// A control's place and outer size as the backend holds it; a line's from its two ends.
Place Place_Of(const Memory_Element& e) {
  if (const auto* box = dynamic_cast<const Memory_Surface*>(&e))
    return {box->Left(), box->Top(), box->Width(), box->Height()};
  if (const auto* line = dynamic_cast<const Memory_Line*>(&e))
    return {line->x1, line->y1, line->x2 - line->x1, line->y2 - line->y1};
  const auto& look = dynamic_cast<const Memory_Control_Look&>(e);
  return {look.left, look.top, look.width, look.height};
}

// What every control must show on a screen of the DPI: the table's row scaled, except where the
// size follows the content (the tile's box its picture, the fitted labels their text, and after
// a preview of a 640 x 480 picture Pic_F that picture and Pic_K its fit).
void Expect_Laid_Out_For(const Dialog_World& w, int dpi, bool previewed = false) {
  ASSERT_EQ(w.form->children.size(), Dialog_Layout.size());
  const float line = Scaled(13, dpi);
  for (std::size_t i = 0; i < Dialog_Layout.size(); ++i) {
    const Layout_Row& row = Dialog_Layout[i];
    SCOPED_TRACE(Full_Name(row) + " at " + std::to_string(dpi) + " dpi");
    const Memory_Element& e = *w.form->children[i];
    const Place is = Place_Of(e);
    Place want{Scaled(row.left, dpi), Scaled(row.top, dpi), Scaled(row.width, dpi),
               Scaled(row.height, dpi)};
    if (!row.picture.empty()) want.width = 556, want.height = 20;
    if (previewed && row.name == "Pic_F") want.width = 640, want.height = 480;
    if (previewed && row.name == "Pic_K") want.height = Single(480.0 * want.width / 640);
    if (const auto* label = dynamic_cast<const Memory_Label*>(&e)) {
      EXPECT_EQ(label->font.dpi, dpi);
      EXPECT_EQ(memory::Line_Height(label->font), line);
      if (row.look & Look_Fit)
        want.width = memory::Text_Width(label->font, label->text), want.height = line;
    }
    if (const auto* look = dynamic_cast<const Memory_Control_Look*>(&e)) {
      EXPECT_EQ(look->font.points, 9.75f);
      EXPECT_EQ(look->font.dpi, dpi);
    }
    EXPECT_EQ(is, want);
  }
  // The client area is Pic_C; the frame is the classic one scaled.
  EXPECT_EQ(w.form->width, Scaled(549, dpi) + Scaled(8, dpi));
  EXPECT_EQ(w.form->height, Scaled(349, dpi) + Scaled(27, dpi));
  EXPECT_EQ(w.dialog->List_Extent, Scaled(169, dpi) + Scaled(300, dpi));
  EXPECT_EQ(w.Get<memory::Memory_List_Box>("List_1").horizontal_extent, w.dialog->List_Extent);
}

// The tile's copies onto a panel since the log was last cleared: their places and sizes.
std::vector<std::vector<double>> Tile_Copies(const Dialog_World& w, const std::string& target,
                                             const char* call) {
  std::vector<std::vector<double>> copies;
  for (const auto& c : w.memory.log.Named(call))
    if (c.target == target + ".bitmap" && c.text == "Pic_Mbl.bitmap") copies.push_back(c.args);
  return copies;
}

// The copies Back_Tile makes on a panel of the size: every column and row from 0, each a tile's
// size further, until one starts beyond the edge; at 96 dpi BitBlts, else the 556 x 20 tile
// stretched onto its scaled size.
std::vector<std::vector<double>> Tile_Copies_For(float width, float height, int dpi) {
  const double w = Scaled(556, dpi), h = Scaled(20, dpi);
  std::vector<std::vector<double>> copies;
  for (double x = 0;; x += w) {
    for (double y = 0;; y += h) {
      if (dpi == 96)
        copies.push_back({x, y, w, h, 0, 0});
      else
        copies.push_back({x, y, w, h, 0, 0, 556, 20});
      if (y > height) break;
    }
    if (x > width) break;
  }
  return copies;
}

void Expect_Tiled_For(const Dialog_World& w, int dpi) {
  for (const std::string panel : {"Pic_C", "Pic_1(0)", "Pic_1(1)", "Pic_1(2)"}) {
    SCOPED_TRACE(panel + " at " + std::to_string(dpi) + " dpi");
    const Memory_Surface& box = w.Box(panel);
    EXPECT_EQ(Tile_Copies(w, panel, dpi == 96 ? "BitBlt" : "StretchBlt"),
              Tile_Copies_For(box.Width(), box.Height(), dpi));
    // The panel's corner is the tile's; its whole drawing area is texture, none of the grey.
    EXPECT_EQ(box.bitmap.At(0, 0), dialog_testing::Tile_Color(0, 0));
    EXPECT_EQ(std::count(box.bitmap.pixels.begin(), box.bitmap.pixels.end(), Panel_Grey), 0);
  }
}

// Below 96 dpi too (72: a screen at 75 %), where the tile is shrunk onto its smaller size, not
// cut out of the picture at it.
TEST(Dialog_Dpi, Every_Control_Font_Frame_Extent_And_Tile_Scale_By_The_Monitors_Dpi) {
  for (const int dpi : {72, 96, 120, 144, 192}) {
    Dialog_World w(2560, 1600);
    w.memory.toolkit.dpi = dpi;
    w.Open();
    ASSERT_EQ(w.form->Dpi(), dpi);
    Expect_Laid_Out_For(w, dpi);
    Expect_Tiled_For(w, dpi);
    // Centred on the screen in its pixels.
    EXPECT_EQ(w.form->left, (2560 - w.form->width) / 2);
    EXPECT_EQ(w.form->top, (1600 - w.form->height) / 2);
  }
}

TEST(Dialog_Dpi, Zoom_Flies_To_And_From_The_Scaled_Window) {
  Dialog_World w;
  w.memory.toolkit.dpi = 144;
  w.Open();
  Rect place;
  ASSERT_NE(w.memory.toolkit.Get_Window_Rect(w.form->Window_Handle(), place), 0);
  EXPECT_EQ(place.right - place.left, Scaled(549, 144) + Scaled(8, 144));
  EXPECT_EQ(place.bottom - place.top, Scaled(349, 144) + Scaled(27, 144));
  const auto opening = w.memory.log.Named("DrawAnimatedRects");
  ASSERT_EQ(opening.size(), 1u);
  const std::vector<double> anchor = {700, 500, 700, 500};
  const std::vector<double> window = {double(place.left), double(place.top), double(place.right),
                                      double(place.bottom)};
  const auto Animation = [&](const std::vector<double>& from, const std::vector<double>& to) {
    std::vector<double> args = {double(w.form->Window_Handle()), 3};
    args.insert(args.end(), from.begin(), from.end());
    args.insert(args.end(), to.begin(), to.end());
    return args;
  };
  EXPECT_EQ(opening[0].args, Animation(anchor, window));
  EXPECT_TRUE(w.Ends([&] { w.form->User_Click("cmd_Can"); }));
  const auto both = w.memory.log.Named("DrawAnimatedRects");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].args, Animation(window, anchor));
}

// The dialog with the images on and a picture of the folder in its list.
struct Preview_World : Dialog_World {
  Preview_World() {
    module.Image_On = 1;
    memory.files.File_Add("C:\\P\\p.jpg");
    memory.pictures.Picture_Add("C:\\P\\p.jpg", 640, 480,
                                [](std::int32_t x, std::int32_t) { return x < 320 ? Red : Blue; });
  }
  void Preview() {
    Get<Memory_Label>("Folder_Path").Set_Text("C:\\P");
    auto& list = Get<memory::Memory_List_Box>("List_1");
    list.Clear();
    list.Add_Item("p.jpg");
    ASSERT_TRUE(form->User_Select("List_1", 0));
  }
};

TEST(Dialog_Dpi, Preview_Fits_Into_The_Scaled_100_Pixels_At_The_Scaled_Corner) {
  const struct {
    int dpi;
    float box_width, box_height;  // 640 x 480 into the scaled side
  } cases[] = {{96, 100, 75}, {120, 125, 93.75f}, {144, 150, 112.5f}, {192, 200, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    Preview_World w;
    w.memory.toolkit.dpi = c.dpi;
    w.Open();
    w.Preview();
    const Memory_Surface& k = w.Box("Pic_K");
    EXPECT_EQ(w.Get<Memory_Label>("lbl_PreSize").text, "Size ： 640 * 480");
    EXPECT_EQ(k.Left(), Scaled(192, c.dpi));
    EXPECT_EQ(k.Top(), Scaled(28, c.dpi));
    EXPECT_EQ(k.Width(), c.box_width);
    EXPECT_EQ(k.Height(), c.box_height);
    // The whole picture onto the whole box, its halves side by side inside the raised edge.
    EXPECT_EQ(k.bitmap.At(0, 0), Light);
    EXPECT_EQ(k.bitmap.At(k.bitmap.width - 1, k.bitmap.height - 1), Dark);
    EXPECT_EQ(k.bitmap.At(k.bitmap.width / 4, k.bitmap.height / 2), Red);
    EXPECT_EQ(k.bitmap.At(k.bitmap.width * 3 / 4, k.bitmap.height / 2), Blue);
  }
}

// A photo too large to hold whole is decoded for the preview's box as the screen scales it: at
// 144 dpi a 16000 x 12000 photo is held as 150 x 113 pixels, the box's own size, so the preview
// is as sharp as at 96 dpi (held for the unscaled 100 x 75, it would be blown up by half).
TEST(Dialog_Dpi, A_Large_Photo_Is_Held_For_The_Scaled_Preview) {
  const struct {
    int dpi;
    float held_width, held_height;
  } cases[] = {{96, 100, 75}, {144, 150, 113}, {192, 200, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    Preview_World w;
    w.memory.toolkit.dpi = c.dpi;
    w.memory.pictures.Photo_Add(
        "C:\\P\\p.jpg", 16000, 12000,
        [](std::int32_t x, std::int32_t) { return x < 8000 ? Red : Blue; }, 1);
    w.Open();
    w.Preview();
    EXPECT_EQ(w.Get<Memory_Label>("lbl_PreSize").text, "Size ： 16000 * 12000");
    const Memory_Surface& f = w.Box("Pic_F");
    EXPECT_EQ(f.bitmap.width, c.held_width);
    EXPECT_EQ(f.bitmap.height, c.held_height);
    const Memory_Surface& k = w.Box("Pic_K");
    EXPECT_EQ(k.Width(), Scaled(100, c.dpi));
    EXPECT_EQ(k.bitmap.At(k.bitmap.width / 4, k.bitmap.height / 2), Red);
    EXPECT_EQ(k.bitmap.At(k.bitmap.width * 3 / 4, k.bitmap.height / 2), Blue);
  }
}

// ---- A move to a monitor of another DPI ----

TEST(Dialog_Dpi, A_Move_To_Another_Dpi_Lays_Everything_Out_Again_And_Keeps_The_State) {
  Preview_World w;
  w.module.Bgm_Mode = 0;
  w.Open();
  w.Preview();
  ASSERT_TRUE(w.form->User_Click("Pic_kind(1)"));  // gif off
  const std::vector<std::string> rows = w.Get<memory::Memory_List_Box>("List_1").rows;

  const struct {
    int dpi;
    Rect suggested;
  } moves[] = {{144, {1200, 100, 2036, 664}}, {192, {40, 60, 1154, 806}}, {96, {10, 20, 567, 396}}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.dpi);
    w.memory.log.calls.clear();
    w.form->Dpi_Change(move.dpi, move.suggested);
    Expect_Laid_Out_For(w, move.dpi, true);
    Expect_Tiled_For(w, move.dpi);
    // Where the system suggested, at the size of the new layout.
    EXPECT_EQ(w.form->left, move.suggested.left);
    EXPECT_EQ(w.form->top, move.suggested.top);
    // The preview is fitted again into the scaled box and drawn in it.
    const Memory_Surface& k = w.Box("Pic_K");
    EXPECT_EQ(k.Width(), Scaled(100, move.dpi));
    EXPECT_EQ(k.Height(), Single(480.0 * Scaled(100, move.dpi) / 640));
    EXPECT_EQ(k.bitmap.At(k.bitmap.width / 4, k.bitmap.height / 2), Red);
    EXPECT_EQ(k.bitmap.At(k.bitmap.width * 3 / 4, k.bitmap.height / 2), Blue);
    EXPECT_EQ(k.bitmap.At(0, 0), Light);
    // The switches and kind boxes show their settings, drawn again at their new size.
    // A chosen box is sunken (its corner the highlight), the others raised (the dark shadow).
    const struct {
      const char* box;
      Rgb fill, corner;
    } looks[] = {{"Pic_G(1)", Red, Highlight},
                 {"Pic_G(0)", Off, Dark},
                 {"Pic_BGM(0)", Yellow, Highlight},
                 {"Pic_kind(0)", Yellow, Highlight},
                 {"Pic_kind(1)", Off, Dark}};
    for (const auto& look : looks) {
      const Memory_Surface& b = w.Box(look.box);
      EXPECT_EQ(b.bitmap.width, Scaled(13, move.dpi)) << look.box;
      EXPECT_EQ(b.bitmap.At(b.bitmap.width / 2, b.bitmap.height / 2), look.fill) << look.box;
      EXPECT_EQ(b.bitmap.At(b.bitmap.width - 1, b.bitmap.height - 1), look.corner) << look.box;
    }
    // Nothing the user chose is lost; nothing is written.
    EXPECT_EQ(w.Get<memory::Memory_List_Box>("List_1").rows, rows);
    EXPECT_EQ(w.Get<Memory_Label>("lbl_PreSize").text, "Size ： 640 * 480");
    EXPECT_EQ(w.module.Image_On, 1);
    EXPECT_EQ(w.module.Kind_On[1], 0);
    EXPECT_TRUE(w.Get<memory::Memory_List_Box>("List_1").enabled);
    EXPECT_FALSE(w.Ini_Text());
  }
}

}  // namespace
}  // namespace plinvar
