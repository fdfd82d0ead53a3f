// The shared table of scaled copies on the X11 backend: every destination pixel read back from
// the server, and the copies kept on the server.
#include <gtest/gtest.h>

#include "tests/shared/stretch_cases.h"

#include "support/x_world.h"

namespace plinvar::test {
namespace {

// Ties a server pixmap to a scope: made with the object and freed with it. It frees through the
// world's display, so it must be declared after the X_World it refers to and go before it.
struct Pixmap_Canvas {
  X_World& world;
  x11::Canvas canvas;
  Pixmap_Canvas(X_World& w, int width, int height) : world(w) {
    canvas.drawable = world.platform->session.Create_Pixmap(width, height);
    canvas.width = width;
    canvas.height = height;
  }
  ~Pixmap_Canvas() { XFreePixmap(world.display, canvas.drawable); }
  Dc dc() { return x11::Dc_Of(canvas); }
};

TEST(X11_Stretch_Shared, Color_On_Color_Gives_The_Pixels_Gdi_Gives) {
  X_World world;
  Graphics& graphics = world.platform->graphics;
  for (const auto& c : stretch_cases::Cases) {
    SCOPED_TRACE(c.name);
    Pixmap_Canvas source(world, c.source_width, c.source_height), destination(world, c.width, c.height);
    world.Put(source.canvas.drawable, c.source_width, c.source_height, stretch_cases::Source_Color);
    // A new pixmap's contents are undefined, so the destination gets a known colour first; a pixel
    // the copy leaves out then holds that colour and not chance data.
    world.platform->session.Fill(destination.canvas.drawable, 0, 0, c.width, c.height, Rgb_Of(1, 2, 3));
    // GDI takes the stretch mode from the destination, not the source, so it is set there, before
    // the copy.
    graphics.Set_Stretch_Blt_Mode(destination.dc(), Coloroncolor);
    EXPECT_NE(graphics.Stretch_Blt(destination.dc(), 0, 0, c.width, c.height, source.dc(), 0, 0,
                                   c.source_width, c.source_height),
              0);
    // Rows and columns are dropped or repeated independently and never blended, so two lists are
    // enough: the pixel at x, y must be exactly the source pixel at columns[x], rows[y].
    const auto columns = stretch_cases::Column_Sources(c);
    const auto rows = stretch_cases::Row_Sources(c);
    const auto pixels = world.Pixels(destination.canvas.drawable, 0, 0, c.width, c.height);
    long wrong = 0;
    for (std::int32_t y = 0; y < c.height; ++y)
      for (std::int32_t x = 0; x < c.width; ++x) {
        const Rgb expected = stretch_cases::Source_Color(columns[x], rows[y]);
        // The count goes up only on a mismatch, and only the first one is reported by place; the
        // total is checked after the loops.
        if (pixels[static_cast<std::size_t>(y) * c.width + x] != expected && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// A scaled copy placed part off the destination and reading part off the source: only what
// lies inside both changes, the rest keeps its colour.
TEST(X11_Stretch, Is_Clipped_To_Both_Drawables) {
  X_World world;
  Graphics& graphics = world.platform->graphics;
  const Rgb kept = Rgb_Of(1, 2, 3);
  const struct {
    const char* name;
    int x, y, source_x, source_y;
  } cases[] = {{"off the top left", -3, -2, 0, 0},
               {"off the bottom right", 5, 6, 0, 0},
               {"source off its top left", 0, 0, -2, -1},
               {"source off its bottom right", 0, 0, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pixmap_Canvas source(world, 4, 4), destination(world, 8, 8);
    world.Put(source.canvas.drawable, 4, 4, stretch_cases::Source_Color);
    world.platform->session.Fill(destination.canvas.drawable, 0, 0, 8, 8, kept);
    graphics.Set_Stretch_Blt_Mode(destination.dc(), Coloroncolor);
    // Doubled: each source pixel covers two by two.
    graphics.Stretch_Blt(destination.dc(), c.x, c.y, 8, 8, source.dc(), c.source_x, c.source_y, 4, 4);
    const auto pixels = world.Pixels(destination.canvas.drawable, 0, 0, 8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The copy undone: off the top left, x = 0 gives (0 + 3) / 2 = 1, so source column 0 is
        // never seen, and x = 4 gives column 3, the last.
        const int sx = c.source_x + (x - c.x) / 2, sy = c.source_y + (y - c.y) / 2;
        // The tests against c.x and c.y can't be left to sx and sy, because division rounds
        // towards zero: with c.x = 5, x = 4 gives -1 / 2 = 0, which looks like a valid column.
        const bool inside = x >= c.x && y >= c.y && x < c.x + 8 && y < c.y + 8 && sx >= 0 &&
                            sy >= 0 && sx < 4 && sy < 4;
        EXPECT_EQ(pixels[static_cast<std::size_t>(y) * 8 + x],
                  inside ? stretch_cases::Source_Color(sx, sy) : kept)
            << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace plinvar::test
