#pragma once
// Drawing a tool path into an image, and finding the move under a point. No
// widget: the view window and the benchmark call the same code.
//
// The path is drawn with our own line rasterizer rather than QPainter: a CAM
// program of a million moves across the whole part is a few hundred million
// pixels, which QPainter's general stroker draws in seconds. The image is cut
// into bands of rows drawn on all cores; every band walks the moves in program
// order, so later moves lie on top exactly as in a one-thread drawing, and a
// line's pixels do not depend on where the bands are cut.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <functional>
#include <optional>

#include "viewer/toolpath.h"

namespace qv {

enum class ViewKind { Top = 0, Front = 1, Side = 2, Iso = 3 };

// How model space maps onto the screen: the screen's right and up directions
// in model space, then a scale (pixels per unit) and the model point (in view
// coordinates) shown at the centre of the image.
struct ViewTransform {
  ViewKind kind = ViewKind::Top;
  double rx = 1, ry = 0, rz = 0;  // screen right
  double ux = 0, uy = 1, uz = 0;  // screen up
  double scale = 1;
  double centerA = 0, centerB = 0;
  int width = 1, height = 1;

  static ViewTransform of(ViewKind kind, QSize size);
  double viewA(const Vec3& p) const { return p.x * rx + p.y * ry + p.z * rz; }
  double viewB(const Vec3& p) const { return p.x * ux + p.y * uy + p.z * uz; }
  QPointF toScreen(const Vec3& p) const {
    return {width / 2.0 + (viewA(p) - centerA) * scale, height / 2.0 - (viewB(p) - centerB) * scale};
  }
  // The view coordinates under a screen point.
  double aAt(double sx) const { return centerA + (sx - width / 2.0) / scale; }
  double bAt(double sy) const { return centerB - (sy - height / 2.0) / scale; }

  // Zoom by factor keeping the model point under the screen point in place.
  void zoomAt(QPointF screen, double factor);
  void panBy(QPointF pixels);
  friend bool operator==(const ViewTransform&, const ViewTransform&) = default;
};

// The whole path in view, with a margin of pixels on each side. An empty path
// shows the area around the origin.
ViewTransform FitView(const ToolPath& path, ViewKind kind, QSize size, int margin = 16);

struct PathStyle {
  QRgb motion[4] = {qRgb(220, 0, 0), qRgb(0, 0, 200), qRgb(0, 140, 0), qRgb(170, 0, 170)};
  QRgb background = qRgb(255, 255, 255);
  int dashOn = 5, dashOff = 4;  // rapid moves, in pixels
  // Largest gap between an arc and the chords drawn for it, in path units;
  // never finer than half a pixel, so zoomed out arcs cost what shows.
  double arcTolerance = 0.01;
  friend bool operator==(const PathStyle&, const PathStyle&) = default;
};

// Fills the image with the background and draws every move. threads 0: as
// many as the machine has.
void RenderToolPath(QImage& image, const ToolPath& path, const ViewTransform& view, const PathStyle& style,
                    int threads = 0);

// The points of one move on screen, start first (arcs as chords).
void TraceMove(const ToolPath& path, const Move& move, const ViewTransform& view, double arcTolerance,
               const std::function<void(QPointF)>& point);

// The move nearest to a screen point, when one passes within maxDistance
// pixels. Among moves equally near, the later one (drawn on top) wins.
std::optional<size_t> PickMove(const ToolPath& path, const ViewTransform& view, QPointF at,
                               double maxDistance = 8.0, double arcTolerance = 0.01);

}  // namespace qv
