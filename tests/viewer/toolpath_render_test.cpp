// Drawing, fitting and picking on the image the viewer shows.
#include <gtest/gtest.h>

#include <QImage>
#include <random>

#include "viewer/toolpath_render.h"

using namespace qv;

namespace {

// Turns short G-code texts into paths, draws them into a QImage through a ViewTransform and reads
// single pixels back to see which move coloured them. Screen positions come from toScreen on the
// same transform the drawing used, so the tests need no fixed pixel coordinates. FitView is
// checked by projecting move ends, and zoom and pan by mapping a screen point back to view
// coordinates. Picking goes the other way, from a screen point to a move and from there to its
// program line.
ToolPath parse(const char* text) { return ParseToolPath(QByteArray(text)); }

// pixel() returns 0xAARRGGBB; the mask drops alpha, so expected colours must be masked the same
// way before comparing.
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xffffff; }

TEST(RenderToolPath, FeedsSolidRapidsDashedInTheirColors) {
  const ToolPath p = parse("G1 X10\r\nG0 Y2\r\nG0 X0\r\n");
  PathStyle style;
  QImage img(200, 120, QImage::Format_RGB32);
  const ViewTransform v = FitView(p, ViewKind::Top, img.size());
  RenderToolPath(img, p, v, style, 1);

  const QPointF a = v.toScreen({0, 0, 0}), b = v.toScreen({10, 0, 0});
  const int feedRow = int(a.y());
  int feed = 0, other = 0;
  // The row is scanned strictly between the two ends, leaving out the corners where the feed meets
  // its neighbours.
  for (int x = int(a.x()) + 1; x < int(b.x()); ++x) (at(img, x, feedRow) == (style.motion[1] & 0xffffff) ? feed : other)++;
  EXPECT_EQ(other, 0) << "a feed move is solid";
  EXPECT_GT(feed, 100);

  const int rapidRow = int(v.toScreen({0, 2, 0}).y());
  // Y0 and Y2 must land on different pixel rows, or the dash count below would read the solid
  // feed.
  ASSERT_NE(rapidRow, feedRow);
  int on = 0, off = 0;
  for (int x = int(a.x()) + 1; x < int(b.x()); ++x) (at(img, x, rapidRow) == (style.motion[0] & 0xffffff) ? on : off)++;
  EXPECT_GT(on, 0);
  EXPECT_GT(off, 0) << "a rapid move is dashed";
  // The share of coloured pixels should match dashOn / (dashOn + dashOff). The tolerance of 0.1
  // allows for the row ending partway through a dash or gap.
  EXPECT_NEAR(double(on) / (on + off), double(style.dashOn) / (style.dashOn + style.dashOff), 0.1);

  EXPECT_EQ(at(img, 2, 2), style.background & 0xffffff);
}

TEST(RenderToolPath, LaterMovesLieOnTop) {
  // A feed, then an arc and a rapid back over it, then a feed across them.
  const ToolPath p = parse("G1 X40\r\nG3 X0 Y0 R20\r\nG1 X40\r\nG0 X0\r\nG1 X20 Y-10\r\nY10\r\n");
  PathStyle style;
  style.dashOff = 0;  // solid rapids, so every pixel of the rapid is set
  QImage img(160, 120, QImage::Format_RGB32);
  const ViewTransform v = FitView(p, ViewKind::Top, img.size());
  RenderToolPath(img, p, v, style, 1);
  // X10 Y0 lies under two feeds and the rapid that follows them, so the rapid's colour proves
  // program order.
  const QPointF onLine = v.toScreen({10, 0, 0});
  EXPECT_EQ(at(img, int(onLine.x()), int(onLine.y())), style.motion[0] & 0xffffff) << "the rapid drawn last";
  const QPointF cross = v.toScreen({20, 0, 0});
  EXPECT_EQ(at(img, int(cross.x()), int(cross.y())), style.motion[1] & 0xffffff) << "the last feed crosses it";
  const Move& arc = p.moves[1];
  // Half of the G3 from X40 to X0 with R20 is its top at X20 Y20, which no other move touches.
  const QPointF top = v.toScreen(PointOnArc(arc, p.arcs[0], 0.5));
  EXPECT_EQ(at(img, int(top.x()), int(top.y())), style.motion[3] & 0xffffff);
}

TEST(RenderToolPath, BandsOnManyThreadsDrawTheSameImageAsOne) {
  // Long and short moves and arcs crossing every band boundary.
  std::mt19937 rnd(7);
  std::uniform_real_distribution<double> c(-100, 100);
  QByteArray text;
  for (int i = 0; i < 25000; ++i) {
    const int kind = i % 5;
    if (kind == 0) text += QByteArray("G0 X") + QByteArray::number(c(rnd), 'f', 3) + " Y" + QByteArray::number(c(rnd), 'f', 3);
    else if (kind == 3) text += "G2 X" + QByteArray::number(c(rnd), 'f', 3) + " Y" + QByteArray::number(c(rnd), 'f', 3) + " R-80";
    else text += "G1 X" + QByteArray::number(c(rnd) / 10, 'f', 3) + " Y" + QByteArray::number(c(rnd), 'f', 3);
    text += "\r\n";
  }
  const ToolPath p = ParseToolPath(text);
  ASSERT_GE(p.moves.size(), 20000u) << "enough moves for the threaded drawing";
  for (ViewKind kind : {ViewKind::Top, ViewKind::Iso}) {
    ViewTransform v = FitView(p, kind, QSize(317, 211));
    v.zoomAt({100, 100}, 3.7);  // off-screen ends as well
    // A QImage made from a size alone starts with undefined pixels, so the images can only match
    // if the drawing also fills the background everywhere. Neither side divides by 7 (211 = 7 * 30
    // + 1), so an equal split leaves a remainder.
    QImage one(317, 211, QImage::Format_RGB32), many(317, 211, QImage::Format_RGB32);
    RenderToolPath(one, p, v, PathStyle{}, 1);
    RenderToolPath(many, p, v, PathStyle{}, 7);
    EXPECT_TRUE(one == many) << "view " << int(kind);
  }
}

TEST(RenderToolPath, FarOffScreenAndDegenerateMovesAreHarmless) {
  const ToolPath p = parse("G0 X1e9\r\nG1 X-99999999 Y99999999\r\nG1 X0 Y0\r\nG1 X0 Y0\r\n");
  QImage img(64, 64, QImage::Format_RGB32);
  ViewTransform v = ViewTransform::of(ViewKind::Top, img.size());
  // At 1e6 pixels per unit, X-99999999 lies about 1e14 pixels away, far outside the range of a
  // 32-bit int.
  v.scale = 1e6;
  RenderToolPath(img, p, v, PathStyle{}, 1);
  // An empty path must still paint the background over what the call before left in the image.
  RenderToolPath(img, ToolPath{}, v, PathStyle{}, 1);
  EXPECT_EQ(at(img, 10, 10), PathStyle{}.background & 0xffffff);
}

TEST(FitView, EveryViewShowsTheWholePath) {
  const ToolPath p = parse("G0 X-20 Y5 Z30\r\nG1 X80 Y-40 Z-12\r\nG3 X80 Y10 R30\r\n");
  const QSize size(400, 300);
  for (ViewKind kind : {ViewKind::Top, ViewKind::Front, ViewKind::Side, ViewKind::Iso}) {
    const ViewTransform v = FitView(p, kind, size, 16);
    for (const Move& m : p.moves) {
      for (const Vec3& q : {m.start, m.end}) {
        const QPointF s = v.toScreen(q);
        // The margin of 16 leaves 16 to 384 across and 16 to 284 down; the extra 0.01 absorbs
        // rounding.
        EXPECT_GE(s.x(), 15.99) << int(kind);
        EXPECT_LE(s.x(), 384.01) << int(kind);
        EXPECT_GE(s.y(), 15.99) << int(kind);
        EXPECT_LE(s.y(), 284.01) << int(kind);
      }
    }
  }
  // The front view shows Z upwards, the side view Y to the right.
  const ViewTransform front = FitView(p, ViewKind::Front, size);
  EXPECT_LT(front.toScreen({0, 0, 10}).y(), front.toScreen({0, 0, 0}).y());
  const ViewTransform side = FitView(p, ViewKind::Side, size);
  EXPECT_GT(side.toScreen({0, 10, 0}).x(), side.toScreen({0, 0, 0}).x());
  // The side view looks along X, so points that differ only in X fall on the same screen point.
  EXPECT_EQ(side.toScreen({10, 0, 0}), side.toScreen({0, 0, 0}));
}

TEST(ViewTransform, ZoomKeepsThePointUnderTheMouse) {
  ViewTransform v = ViewTransform::of(ViewKind::Iso, QSize(300, 200));
  v.scale = 3;
  const QPointF mouse(40, 170);
  // The view coordinates under the mouse are taken before the zoom, since they are what the zoom
  // must hold still.
  const double a = v.aAt(mouse.x()), b = v.bAt(mouse.y());
  v.zoomAt(mouse, 2.5);
  EXPECT_DOUBLE_EQ(v.scale, 7.5);
  EXPECT_NEAR(v.aAt(mouse.x()), a, 1e-12);
  EXPECT_NEAR(v.bAt(mouse.y()), b, 1e-12);
  v.panBy({10, -5});
  // After panning 10 pixels to the right, the coordinate that was under x = 40 is found at x = 50.
  EXPECT_NEAR(v.aAt(mouse.x() + 10), a, 1e-12);
}

TEST(PickMove, NearestMoveOfTheClickedPoint) {
  const ToolPath p = parse(
      "G0 X0 Y0\r\n"      // line 0: no move (already there)
      "G1 X50\r\n"        // line 1
      "(COMMENT)\r\n"
      "G1 Y50\r\n"        // line 3
      "G2 X0 Y0 R-40\r\n" // line 4: the long way round
      "G0 X50 Y0\r\n");   // line 5: back over line 1
  const ViewTransform v = FitView(p, ViewKind::Top, QSize(400, 400));
  // Gives the program line of the move picked at a point, or -1 for none. The offset is in pixels,
  // added after projection, so it compares directly with the reach of 8.
  auto lineAt = [&](Vec3 q, QPointF off = {}) -> int {
    const auto m = PickMove(p, v, v.toScreen(q) + off, 8.0);
    return m ? p.moves[*m].line : -1;
  };
  EXPECT_EQ(lineAt({50, 25, 0}, {3, 0}), 3);
  const Move& arc = p.moves[size_t(p.movesOfLine(4).first)];
  EXPECT_EQ(lineAt(PointOnArc(arc, p.arcs[size_t(arc.arc)], 0.5)), 4);
  EXPECT_EQ(lineAt({25, 0, 0}), 5) << "of moves on top of each other the one drawn last";
  // This is the middle of the chord between the arc's ends, 25 units from both straight sides. At
  // the fitted scale that is far more than 8 pixels.
  EXPECT_EQ(lineAt({25, 25, 0}, {0, 0}), -1) << "nothing within reach";
  EXPECT_FALSE(PickMove(ToolPath{}, v, {10, 10}).has_value());
}

}  // namespace
