#include "info/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qv {

namespace {

QPixmap drawIcon(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size / 32.0;
  p.scale(s, s);
  // The sheet.
  p.setPen(QPen(QColor(0x20, 0x30, 0x40), 1.0));
  p.setBrush(QColor(0x24, 0x3b, 0x55));
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
  // A rapid move, a feed and an arc: the colors a machinist sees in the
  // editor's view by modes.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xff, 0xd0, 0x40), 2.0, Qt::DashLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 26), QPointF(6, 8));
  p.setPen(QPen(QColor(0x60, 0xe0, 0x70), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(6, 8), QPointF(18, 8));
  QPainterPath arc(QPointF(18, 8));
  arc.arcTo(QRectF(12, 8, 14, 14), 90, -180);
  p.setPen(QPen(QColor(0xff, 0x70, 0x60), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(arc);
  // The tool.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(19, 22), 2.2, 2.2);
  return pm;
}

}  // namespace

QIcon programIcon() {
  // Built on each call: a static QIcon would outlive the application object.
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(drawIcon(size));
  return icon;
}

}  // namespace qv
