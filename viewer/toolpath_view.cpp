/*
 * Keeps one rendered image of the tool path and paints the widget from it, calling the renderer
 * again when that image no longer serves. view_ is the wanted view and cacheView_ the one cache_
 * was drawn with; paintEvent() compares them to choose between copying the image, moving it as a
 * preview and a full drawing. Zooming and panning end in interacted(), which decides whether the
 * old image may stand in for a while. Origin, highlight and axes are painted on top at each paint,
 * so changing the highlight leaves the cache valid.
 */
#include "viewer/toolpath_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// A press that moves less than this is a click (a pick), not a drag.
constexpr int kDragThreshold = 4;
// The full drawing follows a zoom or pan after this pause.
constexpr int kRefineDelayMs = 150;
// Room around a fitted path, clear of the axes in the corner.
constexpr int kFitMargin = 44;

// Longest side of the path's box, at least 1e-3 because clampScale() divides by it: a path that
// stays on one point gives a largest scale of 1e9.
double spanOf(const ToolPath& path) {
  if (path.extents.empty()) return 1.0;
  const Box3& e = path.extents;
  return std::max({e.max.x - e.min.x, e.max.y - e.min.y, e.max.z - e.min.z, 1e-3});
}

}  // namespace

ToolPathView::ToolPathView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ToolPathView"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  // Qt then skips erasing the widget, so paintEvent() has to cover every pixel itself; the preview
  // branch needs its fillRect for this.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(160, 120);
  view_ = ViewTransform::of(ViewKind::Top, size());
  refine_.setSingleShot(true);
  refine_.setInterval(kRefineDelayMs);
  // Once input has paused, the next paint finds neither a valid cache nor a preview and falls
  // through to renderFull().
  connect(&refine_, &QTimer::timeout, this, [this] {
    cacheValid_ = false;
    previewShown_ = false;
    update();
  });
}

void ToolPathView::setPath(std::shared_ptr<const ToolPath> path, bool fitIt) {
  path_ = std::move(path);
  cacheValid_ = false;
  if (fitIt || !path_) fit();
  update();
}

void ToolPathView::setPathStyle(const PathStyle& style, const QColor& highlight) {
  style_ = style;
  highlightColor_ = highlight;
  cacheValid_ = false;
  update();
}

void ToolPathView::setViewKind(ViewKind kind) {
  view_.kind = kind;
  fit();
}

// Replaces the whole view and turns followFit_ on, so resizes fit again until interacted() turns
// it off. The kind is taken from view_, so setViewKind() must store it before calling.
void ToolPathView::fit() {
  static const ToolPath empty;
  view_ = FitView(path_ ? *path_ : empty, view_.kind, size(), kFitMargin);
  followFit_ = true;
  cacheValid_ = false;
  update();
  emit viewChanged();
}

void ToolPathView::clampScale() {
  // Far enough in that a part of a metre shows its hundredths; never so far
  // that screen coordinates lose their precision in the rasterizer.
  const double span = path_ ? spanOf(*path_) : 1.0;
  // With a span of 1000 units the limit is 1000 pixels per unit, so a hundredth of a unit covers
  // 10 pixels.
  const double maxScale = 1e6 / span;
  static const ToolPath empty;
  const double fitScale = FitView(path_ ? *path_ : empty, view_.kind, size(), kFitMargin).scale;
  const double minScale = fitScale / 1000;
  // std::clamp needs a lower bound not above the upper one, hence the inner max; minScale wins if
  // the limits cross.
  view_.scale = std::clamp(view_.scale, minScale, std::max(minScale, maxScale));
}

void ToolPathView::zoomBy(double factor, QPointF at) {
  if (!(factor > 0)) return;
  const double before = view_.scale;
  view_.zoomAt(at, factor);
  clampScale();
  if (view_.scale != before * factor) {
    // Clamped: keep the point under the mouse in place with the scale reached.
    ViewTransform v = view_;
    v.scale = before;
    v.zoomAt(at, view_.scale / before);
    view_ = v;
  }
  interacted();
}

void ToolPathView::panBy(QPointF pixels) {
  view_.panBy(pixels);
  interacted();
}

// A preview needs a valid image to move and is used only when the last full drawing took longer
// than kInteractiveMs. cacheValid_ then stays true although the image belongs to an older view,
// and each further call restarts the single-shot timer. Otherwise the cache is dropped and the
// next paint draws in full.
void ToolPathView::interacted() {
  followFit_ = false;
  if (lastRenderMs_ > kInteractiveMs && cacheValid_) {
    previewShown_ = true;
    refine_.start();
  } else {
    cacheValid_ = false;
  }
  update();
  emit viewChanged();
}

void ToolPathView::setHighlightLine(int32_t line) {
  if (line == highlight_) return;
  highlight_ = line;
  update();
}

std::optional<size_t> ToolPathView::moveAt(QPointF at) const {
  if (!path_) return std::nullopt;
  return PickMove(*path_, view_, at, 8.0, style_.arcTolerance);
}

// Draws in device pixels: at a ratio of 1.5 an 800 pixel wide widget gets a 1200 pixel image and
// 1.5 times the scale, so it covers the same model area.
void ToolPathView::renderFull() {
  const qreal dpr = devicePixelRatioF();
  ViewTransform rv = view_;
  rv.width = std::max(1, int(std::lround(width() * dpr)));
  rv.height = std::max(1, int(std::lround(height() * dpr)));
  rv.scale *= dpr;
  if (cache_.size() != QSize(rv.width, rv.height)) cache_ = QImage(rv.width, rv.height, QImage::Format_RGB32);
  QElapsedTimer t;
  t.start();
  static const ToolPath empty;
  RenderToolPath(cache_, path_ ? *path_ : empty, rv, style_);
  lastRenderMs_ = double(t.nsecsElapsed()) / 1e6;
  cache_.setDevicePixelRatio(dpr);
  // The unscaled view is stored, because paintEvent() compares it with view_ and not with the
  // device-pixel copy.
  cacheView_ = view_;
  cacheValid_ = true;
  previewShown_ = false;
}

void ToolPathView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A preview can only shift and stretch the image, so widget size and projection must be
  // unchanged.
  const bool sameFrame = cacheValid_ && cacheView_.width == view_.width && cacheView_.height == view_.height &&
                         cacheView_.kind == view_.kind;
  if (cacheValid_ && cacheView_ == view_) {
    p.drawImage(0, 0, cache_);
  } else if (previewShown_ && sameFrame) {
    // The last drawing, moved and scaled into the new view until the full
    // drawing follows.
    p.fillRect(rect(), QColor::fromRgb(style_.background));
    const double k = view_.scale / cacheView_.scale;
    const double w2 = width() / 2.0, h2 = height() / 2.0;
    QTransform tr;
    // QTransform applies the last call first: centre to zero, scale, then move to the new place.
    // With the centre unchanged, a width of 800 and the scale going from 2 to 2.5, k is 1.25 and
    // the old left edge lands at -100.
    tr.translate(w2 + (cacheView_.centerA - view_.centerA) * view_.scale,
                 h2 - (cacheView_.centerB - view_.centerB) * view_.scale);
    tr.scale(k, k);
    tr.translate(-w2, -h2);
    p.setTransform(tr);
    p.drawImage(0, 0, cache_);
    p.resetTransform();
  } else {
    renderFull();
    p.drawImage(0, 0, cache_);
  }
  drawOverlay(p);
}

void ToolPathView::drawOverlay(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor bg = QColor::fromRgb(style_.background);
  const QColor ink = bg.lightness() < 128 ? QColor(230, 230, 230) : QColor(60, 60, 60);

  // The program origin.
  const QPointF o = view_.toScreen(Vec3{});
  if (rect().adjusted(-10, -10, 10, 10).contains(o.toPoint())) {
    p.setPen(QPen(ink, 1));
    p.drawLine(o + QPointF(-6, 0), o + QPointF(6, 0));
    p.drawLine(o + QPointF(0, -6), o + QPointF(0, 6));
    p.drawEllipse(o, 3, 3);
  }

  // The moves of the highlighted line, or where the tool stands after it.
  if (path_ && highlight_ >= 0) {
    const auto [from, to] = path_->movesOfLine(highlight_);
    p.setPen(QPen(highlightColor_, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (size_t i = from; i < to; ++i) {
      QPolygonF poly;
      TraceMove(*path_, path_->moves[i], view_, style_.arcTolerance, [&](QPointF q) { poly << q; });
      p.drawPolyline(poly);
    }
    const Move* at = to > 0 && to <= path_->moves.size() ? &path_->moves[to - 1] : nullptr;
    if (at) {
      const QPointF tip = view_.toScreen(at->end);
      p.setPen(QPen(highlightColor_.darker(140), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(tip, 5, 5);
    }
  }

  // The axes of the view in the lower left corner.
  const QPointF base(20, height() - 20);
  struct Axis {
    const char* name;
    Vec3 dir;
    QColor color;
  } axes[] = {{"X", {1, 0, 0}, QColor(200, 0, 0)}, {"Y", {0, 1, 0}, QColor(0, 150, 0)}, {"Z", {0, 0, 1}, QColor(0, 0, 220)}};
  for (const Axis& a : axes) {
    // The axis vectors have length 1, so one lying in the screen plane is drawn 16 pixels long;
    // the minus is needed because screen y grows downwards. In the top view Z gives (0, 0) and
    // takes the dot branch.
    const QPointF d(view_.viewA(a.dir) * 16, -view_.viewB(a.dir) * 16);
    if (std::hypot(d.x(), d.y()) < 2) {
      // Pointing at the viewer: a dot with its name.
      p.setPen(QPen(a.color, 1));
      p.setBrush(a.color);
      p.drawEllipse(base, 2, 2);
      p.setBrush(Qt::NoBrush);
      p.drawText(base + QPointF(4, 12), QLatin1String(a.name));
      continue;
    }
    p.setPen(QPen(a.color, 1.5));
    p.drawLine(base, base + d);
    p.drawText(base + d * 1.25 + QPointF(-3, 4), QLatin1String(a.name));
  }

  if (!path_) {
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter, tr("No program shown."));
  } else if (path_->moves.empty()) {
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter, tr("The program moves nothing."));
  }
}

void ToolPathView::resizeEvent(QResizeEvent*) {
  const ViewTransform old = view_;
  view_.width = std::max(1, width());
  view_.height = std::max(1, height());
  if (followFit_) {
    static const ToolPath empty;
    view_ = FitView(path_ ? *path_ : empty, old.kind, size(), kFitMargin);
  }
  cacheValid_ = false;
  previewShown_ = false;
}

void ToolPathView::wheelEvent(QWheelEvent* e) {
  const double notches = e->angleDelta().y() / 120.0;
  if (notches == 0) return;
  zoomBy(std::pow(1.25, notches), e->position());
  e->accept();
}

void ToolPathView::mousePressEvent(QMouseEvent* e) {
  pressPos_ = lastPos_ = e->position().toPoint();
  pressButton_ = e->button();
  dragging_ = false;
  e->accept();
}

void ToolPathView::mouseMoveEvent(QMouseEvent* e) {
  if (pressButton_ == Qt::NoButton) return;
  const QPoint pos = e->position().toPoint();
  if (!dragging_ && (pos - pressPos_).manhattanLength() >= kDragThreshold) {
    dragging_ = true;
    setCursor(Qt::ClosedHandCursor);
  }
  if (dragging_) {
    // On the first step lastPos_ is still the press point, so the drawing catches up with the
    // distance spent reaching the threshold.
    panBy(pos - lastPos_);
    lastPos_ = pos;
  }
}

void ToolPathView::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = !dragging_ && e->button() == Qt::LeftButton && pressButton_ == Qt::LeftButton;
  if (dragging_) unsetCursor();
  dragging_ = false;
  pressButton_ = Qt::NoButton;
  if (click) {
    if (const auto m = moveAt(e->position())) emit movePicked(qulonglong(*m));
  }
}

// The second press of a double click arrives here and not in mousePressEvent(), so pressButton_
// stays NoButton and its release does not pick again.
void ToolPathView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) fit();
}

void ToolPathView::keyPressEvent(QKeyEvent* e) {
  const QPointF centre(width() / 2.0, height() / 2.0);
  const double step = std::max(width(), height()) / 10.0;
  switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(1.25, centre); break;
    case Qt::Key_Minus: zoomBy(1 / 1.25, centre); break;
    case Qt::Key_Left: panBy({step, 0}); break;
    case Qt::Key_Right: panBy({-step, 0}); break;
    case Qt::Key_Up: panBy({0, step}); break;
    case Qt::Key_Down: panBy({0, -step}); break;
    case Qt::Key_Home:
    case Qt::Key_F: fit(); break;
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

}  // namespace qv
