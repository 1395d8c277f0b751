#pragma once
// The viewer's own settings, kept in the settings store under "Viewer":
// colors (by default those of the current scheme's G00 to G03 categories),
// the plane and units a program starts in, the arc tolerance and whether
// block-skip lines are drawn.

#include <QColor>
#include <array>

#include "viewer/toolpath.h"
#include "viewer/toolpath_render.h"

namespace qv {

struct ViewerSettings {
  bool useSchemeColors = true;
  // Rapid, feed, clockwise and counter-clockwise moves, used when the scheme's
  // colors are not.
  std::array<QColor, 4> motionColors{QColor(220, 0, 0), QColor(0, 0, 200), QColor(0, 140, 0), QColor(170, 0, 170)};
  QColor background = Qt::white;  // used with motionColors
  QColor highlight = QColor(255, 140, 0);
  Plane plane = Plane::XY;
  bool metric = true;
  double arcTolerance = 0.01;  // in the units above
  bool skipBlockDelete = false;
  ViewKind view = ViewKind::Top;  // the view a new plot opens in

  static ViewerSettings load();
  void save() const;

  ToolPathOptions parseOptions() const;
  // The colors in force: the scheme's or our own.
  PathStyle style() const;

  friend bool operator==(const ViewerSettings&, const ViewerSettings&) = default;
};

// Arc tolerances outside this range are taken as the nearest end.
constexpr double kMinArcTolerance = 0.0001;
constexpr double kMaxArcTolerance = 10.0;

// The current scheme's colors for G00, G01, G02 and G03, and its background.
std::array<QColor, 4> SchemeMotionColors();
QColor SchemeBackground();

}  // namespace qv
