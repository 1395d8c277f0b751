/*
 * Tests the palette dialog ColorFrm: the grid of its swatches, the rule that places it on a
 * screen, and the color RetColor gives back. Positions are in twips and are divided by
 * twipsPerPixel where a real widget is measured. RetColor runs the dialog modally, so each modal
 * test first queues its key or clicks on a ModalDriver and then makes the call. A chosen swatch
 * returns its color and sets SchemeDirty; Esc and Cancel return the color passed in and leave the
 * flag alone.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "app/app_state.h"
#include "coloring/color_picker.h"
#include "tests/coloring/modal_driver.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

// The swatches share one object name, so the dynamic Index property tells them apart; null when no
// label carries the index.
QLabel* swatch(QWidget* palette, int index) {
  for (QLabel* l : palette->findChildren<QLabel*>("lblColor"))
    if (l->property("Index").toInt() == index) return l;
  return nullptr;
}

TEST(ColorFrm, SixteenSwatchesInTheirGrid) {
  // Columns are 480 twips apart and rows 300. The index does not follow the reading order: the
  // second cell of the first row is 14, so looking up by position would pair the wrong colors.
  struct Cell {
    int left, top, index;
    uint32_t color;
  };
  // Row by row, left to right.
  const Cell cells[] = {
      {120, 120, 0, 0x000000},  {600, 120, 14, 0x800080}, {1080, 120, 9, 0xFF00FF},  {1560, 120, 8, 0x800000},
      {120, 420, 13, 0x808080}, {600, 420, 7, 0x008000},  {1080, 420, 6, 0x00FFFF},  {1560, 420, 5, 0xFF0000},
      {120, 720, 3, 0xC0C0C0},  {600, 720, 4, 0x808000},  {1080, 720, 10, 0x00FF00}, {1560, 720, 2, 0xFFFF00},
      {120, 1020, 12, 0x000080}, {600, 1020, 1, 0x008080}, {1080, 1020, 11, 0x0000FF}, {1560, 1020, 15, 0xFFFFFF},
  };
  ColorFrm palette;
  const double tpp = twipsPerPixel();
  for (const auto& c : cells) {
    EXPECT_EQ(ColorFrm::swatchTwips(c.index), QRect(c.left, c.top, 375, 255)) << c.index;
    EXPECT_EQ(ColorFrm::Palette()[size_t(c.index)], c.color) << c.index;
    auto* label = swatch(&palette, c.index);
    ASSERT_NE(label, nullptr) << c.index;
    EXPECT_EQ(label->toolTip(), "Click to choose a color.");
    EXPECT_EQ(label->pos(), QPoint(int(std::lround(c.left / tpp)), int(std::lround(c.top / tpp)))) << c.index;
    // Screen colors are red, green, blue; the stored value is 0x00BBGGRR.
    const QColor shown = label->palette().color(QPalette::Window);
    // Red goes into the lowest byte: index 5, stored as 0xFF0000, must show as pure blue.
    EXPECT_EQ(uint32_t(shown.red() | shown.green() << 8 | shown.blue() << 16), c.color) << c.index;
  }
  auto* cancel = palette.findChild<QPushButton*>("cmdCancel");
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "&Cancel");
  EXPECT_EQ(palette.windowTitle(), "");
}

TEST(ColorFrm, PlacementKeepsThePaletteOnTheScreen) {
  const QRect screen(0, 0, 1024 * 15, 768 * 15);
  const QSize size = ColorFrm::ClientTwips;  // 2052 x 1608
  struct Case {
    const char* name;
    QPoint center, topLeft;
  };
  // The top left is the centre minus half the size, 1026 and 804. A right or bottom edge that
  // reaches the screen's edge is pulled back to 50 twips inside it, and a negative start becomes
  // 0. With y = 11520 - 804 the bottom lands exactly on 11520 and is moved; one twip less and it
  // stays.
  const Case cases[] = {
      {"middle: centred on the point", {7000, 5000}, {7000 - 1026, 5000 - 804}},
      {"lower right corner", {15300, 11500}, {15360 - 2052 - 50, 11520 - 1608 - 50}},
      {"upper left corner", {100, 100}, {0, 0}},
      {"bottom edge reached exactly", {7000, 11520 - 804}, {7000 - 1026, 11520 - 1608 - 50}},
      {"one twip short of the bottom", {7000, 11520 - 805}, {7000 - 1026, 11520 - 1609}},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorFrm::placeOnScreen(screen, size, c.center), c.topLeft) << c.name;
  // A second screen to the right: the edges are those of that screen.
  const QRect right(15360, 0, 800 * 15, 600 * 15);
  // 15460 - 1026 is 14434, left of this screen, so x is held at 15360, not at 0.
  EXPECT_EQ(ColorFrm::placeOnScreen(right, size, {15360 + 100, 100}), QPoint(15360, 0));
  EXPECT_EQ(ColorFrm::placeOnScreen(right, size, {27350, 8990}), QPoint(27360 - 2052 - 50, 9000 - 1608 - 50));
}

TEST(ColorFrm, NearTheLowerRightCornerEscKeepsTheColor) {
  test::TestWorld world(false);
  const QRect g = QGuiApplication::primaryScreen()->geometry();
  const double tpp = twipsPerPixel();
  // Taken inside the driver's step, because the palette is on the screen only while RetColor runs.
  QRect shownAt;
  test::ModalDriver driver;
  driver.then([&](QWidget* w) {
    shownAt = w->frameGeometry();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  ColorFrm palette;
  const uint32_t given = 0x123456;
  EXPECT_EQ(palette.RetColor(given, int((g.right() - 2) * tpp), int((g.bottom() - 2) * tpp)), given);
  EXPECT_FALSE(world.state().SchemeDirty);
  // Fully visible, 50 twips (3 or 4 pixels) from the bottom and right edges.
  EXPECT_TRUE(g.contains(shownAt)) << shownAt.x() << "," << shownAt.y();
  // QRect::right() is the last pixel inside, so 1 is added on both sides to compare true edges.
  // Rounding twips to pixels may cost up to one pixel, hence the tolerance.
  EXPECT_NEAR((g.right() + 1 - (shownAt.right() + 1)) * tpp, 50, tpp);
  EXPECT_NEAR((g.bottom() + 1 - (shownAt.bottom() + 1)) * tpp, 50, tpp);
}

TEST(ColorFrm, SwatchClickChoosesItsColorAndCancelDoesNot) {
  test::TestWorld world(false);
  {
    test::ModalDriver driver;
    driver.then([](QWidget* w) { QTest::mouseClick(swatch(w, 15), Qt::LeftButton); });
    ColorFrm palette;
    EXPECT_EQ(palette.RetColor(0x000000, 3000, 3000), 0xFFFFFFu);
    EXPECT_TRUE(world.state().SchemeDirty);  // a chosen color is a change of the scheme
  }
  world.state().SchemeDirty = false;
  {
    test::ModalDriver driver;
    driver.then([](QWidget* w) {
      // A right button press on a swatch chooses nothing.
      QTest::mouseClick(swatch(w, 11), Qt::RightButton);
      QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    ColorFrm palette;
    // The color given differs from that of swatch 11, so a right click that chose it would show in
    // the result.
    EXPECT_EQ(palette.RetColor(0x00FF00, 3000, 3000), 0x00FF00u);
    EXPECT_FALSE(world.state().SchemeDirty);
  }
}

}  // namespace
}  // namespace qv
