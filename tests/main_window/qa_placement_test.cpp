// Where new document windows appear in the work area.
#include <gtest/gtest.h>

#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

TEST(WindowPlacement, NewDocumentsCascadeInsideTheWorkArea) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->resize(1000, 700);
  w.settle();
  const QRect area = m->mdiArea()->viewport()->rect();
  QList<QPoint> places;
  // Enough windows that the cascade has to start again at the corner.
  for (int i = 0; i < 12; ++i) {
    NewDocument();
    w.settle();
    QMdiSubWindow* sub = w.active()->subWindow();
    EXPECT_TRUE(area.contains(sub->geometry())) << "window " << i << " at " << sub->geometry().x() << ","
                                                << sub->geometry().y() << " outside the work area";
    places << sub->pos();
  }
  EXPECT_EQ(places[0], QPoint(0, 0));
  EXPECT_GT(places[1].x(), places[0].x());
  EXPECT_GT(places[1].y(), places[0].y());
  EXPECT_TRUE(places.count(QPoint(0, 0)) >= 2);
}

}  // namespace
}  // namespace qv::test
