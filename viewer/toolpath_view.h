#pragma once
// The plot of a tool path: draws the path in one of the four views, zooms
// with the wheel around the mouse, pans by dragging, fits the path to the
// window and picks the move nearest to a click.
//
// Big programs: a full drawing of a million long moves takes a good part of
// a second on a small machine. When the last full drawing took longer than an
// interactive frame, a zoom or pan first shows the previous drawing moved and
// scaled to the new view (a few milliseconds) and draws the path in full once
// the wheel or the mouse has been still for a moment.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "viewer/toolpath.h"
#include "viewer/toolpath_render.h"

namespace qv {

class ToolPathView : public QWidget {
  Q_OBJECT
 public:
  explicit ToolPathView(QWidget* parent = nullptr);

  // fit: show the whole path; otherwise the view (zoom and pan) is kept.
  void setPath(std::shared_ptr<const ToolPath> path, bool fit);
  const ToolPath* path() const { return path_.get(); }
  void setPathStyle(const PathStyle& style, const QColor& highlight);

  ViewKind viewKind() const { return view_.kind; }
  // A new view kind shows the whole path.
  void setViewKind(ViewKind kind);
  void fit();
  void zoomBy(double factor, QPointF at);
  void panBy(QPointF pixels);
  // The view in widget coordinates.
  const ViewTransform& transform() const { return view_; }

  // The moves of this program line (from 0) are drawn highlighted; -1: none.
  void setHighlightLine(int32_t line);
  int32_t highlightLine() const { return highlight_; }

  // The move under a widget point, as a click would pick it.
  std::optional<size_t> moveAt(QPointF at) const;

  // Milliseconds the last full drawing took; whether the shown image is a
  // quick preview waiting for its full drawing.
  double lastRenderMs() const { return lastRenderMs_; }
  bool previewShown() const { return previewShown_; }
  // Full drawings beyond this budget make interaction use previews.
  static constexpr double kInteractiveMs = 40;

 signals:
  void movePicked(qulonglong move);
  void viewChanged();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void interacted();
  void renderFull();
  void clampScale();
  void drawOverlay(QPainter& p);

  std::shared_ptr<const ToolPath> path_;
  PathStyle style_;
  QColor highlightColor_{255, 140, 0};
  ViewTransform view_;
  bool followFit_ = true;  // refit on resize until the user zooms or pans
  int32_t highlight_ = -1;

  QImage cache_;
  ViewTransform cacheView_;
  bool cacheValid_ = false;
  bool previewShown_ = false;
  double lastRenderMs_ = 0;
  QTimer refine_;

  QPoint pressPos_, lastPos_;
  Qt::MouseButton pressButton_ = Qt::NoButton;
  bool dragging_ = false;
};

}  // namespace qv
