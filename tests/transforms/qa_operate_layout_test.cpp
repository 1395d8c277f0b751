// The operate dialog as the user first sees it: every entry readable.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "tests/main_window/main_window_world.h"
#include "transforms/frm_operate.h"

namespace qv::test {
namespace {

TEST(OperateLayout, DefaultEntriesFitTheirBoxes) {
  MainWindowWorld w;
  w.start();
  frmOperate d(w.main);
  d.show();
  w.settle();
  // The default output format and a longer value from the history must show
  // whole, not scrolled inside a box sized for one letter.
  d.cboValue->setEditText(QStringLiteral("25.4"));
  for (QComboBox* box : {d.cboAddress, d.cboValue, d.cboFormat}) {
    QLineEdit* edit = box->lineEdit();
    const int need = edit->fontMetrics().horizontalAdvance(QStringLiteral("##0.0###"));
    EXPECT_GE(edit->width(), need) << box->objectName().toStdString();
  }
}

}  // namespace
}  // namespace qv::test
