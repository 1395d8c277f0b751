// What the editor window does on typing, caret moves, keys and the mouse:
// the caption's case, the selection items and history, scrolling every
// document together with Alt, and the right-click menus.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>

#include "editor/caret_display.h"
#include "editor/saving.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

QByteArray lines(int n) {
  QByteArray t;
  for (int i = 1; i <= n; ++i) t += "N" + QByteArray::number(i * 10) + " G01 X" + QByteArray::number(i) + "\r\n";
  return t;
}

TEST(CaretDisplay, OneKeystrokeShowsTheCaptionInProperCase) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  const QString path = w.program(QStringLiteral("shop/mill part.nc"), lines(120));
  frmEditor* e = OpenDocument(path);
  w.settle();
  ASSERT_TRUE(SaveCommand(*e));  // a saved document shows its name in upper case
  const QString upper = ShortenPath(path, 25).toUpper();
  ASSERT_EQ(e->Caption(), upper);
  w.activate(e);
  QAction* undoButton = m->Toolbar1->button(QStringLiteral("Undo"));
  undoButton->setEnabled(false);
  e->mnuUndo->setEnabled(false);

  e->rtfTextBox->setSelStart(e->rtfTextBox->LineIndex(4));
  QTest::keyClick(e->rtfTextBox->editorWidget(), Qt::Key_Percent);
  EXPECT_EQ(e->Caption(), ProperCase(upper));
  EXPECT_NE(e->Caption(), upper);
  EXPECT_TRUE(w.world.state().DocSlots.at(size_t(e->slot())).Modified);
  EXPECT_TRUE(e->mnuUndo->isEnabled());
  EXPECT_TRUE(undoButton->isEnabled());
  // The key's release shows the caret's line.
  EXPECT_EQ(m->SBar->panel(QStringLiteral("Range"))->text(), QStringLiteral("Line 5 of 121 "));
  // And closing now asks.
  w.world.dialogs().answerMessage(MsgResult::Cancel);
  e->mnuClose_Click();
  w.settle();
  EXPECT_EQ(w.world.dialogs().last().text, QStringLiteral("The text in [") + ProperCase(upper) +
                                               QStringLiteral("] has changed.\r\nDo you want to save the changes?"));
  EXPECT_EQ(w.subWindows().size(), 1);
}

TEST(CaretDisplay, SelectionsAreRecordedAndSwitchTheEightItems) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  selectionHistory() = SelectionHistory{};
  e->rtfTextBox->setText(QStringLiteral("N10 G01 X5 Y7"));
  QWidget* view = e->rtfTextBox->editorWidget();
  const QList<QAction*> items = {e->mnuLcase, e->mnuUcase, e->mnuTitlecase, e->mnuCut, e->mnuCopy, e->mnuAppend,
                                 m->Toolbar1->button(QStringLiteral("Cut")), m->Toolbar1->button(QStringLiteral("Copy"))};
  const auto enabled = [&] {
    int on = 0;
    for (QAction* a : items) on += a->isEnabled();
    return on;
  };
  const SelectionHistory& h = selectionHistory();

  e->rtfTextBox->setSelStart(4);
  QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(h.SelHistStart[0], 4);
  EXPECT_EQ(h.SelHistLength[0], 1);
  EXPECT_EQ(enabled(), 8);

  // A caret move without a selection records nothing and disables all eight.
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(h.SelHistStart[0], 4);
  EXPECT_EQ(h.SelHistStart[1], 0);
  EXPECT_EQ(h.SelHistLength[1], 0);
  EXPECT_EQ(enabled(), 0);

  // The same selection again is recorded again.
  e->rtfTextBox->setSelStart(5);
  QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(h.SelHistStart[0], 4);
  EXPECT_EQ(h.SelHistLength[0], 1);
  EXPECT_EQ(h.SelHistStart[1], 4);
  EXPECT_EQ(h.SelHistLength[1], 1);

  // A selection made by Get Last Selection is not.
  e->rtfTextBox->SetSel(8, 10);
  e->mnuGetLast_Click();
  EXPECT_EQ(e->rtfTextBox->SelStart(), 8);
  EXPECT_EQ(e->rtfTextBox->SelLength(), 2);
  EXPECT_EQ(h.SelHistStart[1], 4);
  EXPECT_EQ(h.SelHistStart[2], 4);
  EXPECT_EQ(enabled(), 8);
}

TEST(CaretDisplay, AltKeysScrollThreeDocumentsTogether) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->resize(900, 900);
  frmEditor* a = OpenDocument(w.program(QStringLiteral("a.nc"), lines(400)));
  frmEditor* b = OpenDocument(w.program(QStringLiteral("b.nc"), lines(400)));
  frmEditor* c = OpenDocument(w.program(QStringLiteral("c.nc"), lines(400)));
  w.settle();
  a->mnuTilrHoriz_Click();
  a->rtfTextBox->LineScroll(50);
  b->rtfTextBox->LineScroll(20);
  c->rtfTextBox->LineScroll(90);
  w.activate(b);
  const auto firsts = [&] {
    return std::array<int, 3>{a->rtfTextBox->GetFirstVisibleLine(), b->rtfTextBox->GetFirstVisibleLine(),
                              c->rtfTextBox->GetFirstVisibleLine()};
  };
  ASSERT_EQ(firsts(), (std::array<int, 3>{50, 20, 90}));

  QWidget* view = b->rtfTextBox->editorWidget();
  const int caret = b->rtfTextBox->SelStart();
  QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(firsts(), (std::array<int, 3>{49, 19, 89}));
  QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
  QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(firsts(), (std::array<int, 3>{51, 21, 91}));
  // Alt+Page Down and Up line every window up with this one, which does not
  // page and keeps its caret.
  QTest::keyClick(view, Qt::Key_PageDown, Qt::AltModifier);
  EXPECT_EQ(firsts(), (std::array<int, 3>{21, 21, 21}));
  c->rtfTextBox->LineScroll(7);
  QTest::keyClick(view, Qt::Key_PageUp, Qt::AltModifier);
  EXPECT_EQ(firsts(), (std::array<int, 3>{21, 21, 21}));
  EXPECT_EQ(b->rtfTextBox->SelStart(), caret);
  // Without Alt the keys are the control's own.
  QTest::keyClick(view, Qt::Key_PageDown);
  EXPECT_EQ(a->rtfTextBox->GetFirstVisibleLine(), 21);
  EXPECT_NE(b->rtfTextBox->SelStart(), caret);
}

TEST(CaretDisplay, RightClickMenus) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  QApplication::setActiveWindow(m);
  e->rtfTextBox->setText(QStringLiteral("N10 G01 X5"));
  QWidget* vp = e->rtfTextBox->editorWidget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
  ASSERT_NE(vp, nullptr);
  struct Case {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    QMenu* menu;
  } cases[] = {
      {"right", Qt::RightButton, Qt::NoModifier, e->mnuEdit},
      {"Ctrl+right", Qt::RightButton, Qt::ControlModifier, e->mnuSend},
      {"left", Qt::LeftButton, Qt::NoModifier, nullptr},
      {"Ctrl+left", Qt::LeftButton, Qt::ControlModifier, nullptr},
  };
  for (const Case& c : cases) {
    // The menu opens on the press, before any release.
    QTest::mousePress(vp, c.button, c.mods, QPoint(40, 8));
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_EQ(popup, c.menu) << c.name;
    QTest::mouseRelease(vp, c.button, c.mods, QPoint(40, 8));
    if (popup) {
      // The release picks no item: the menu stays open and the text as it was.
      EXPECT_EQ(QApplication::activePopupWidget(), popup) << c.name;
      popup->close();
    }
    EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("N10 G01 X5")) << c.name;
  }
}

TEST(CaretDisplay, MarginPointerIsAnArrowPointingUpAndRight) {
  const QCursor c = marginCursor();
  EXPECT_EQ(c.hotSpot(), QPoint(12, 0));
  const QImage img = c.pixmap().toImage();
  ASSERT_EQ(img.size(), QSize(32, 32));
  // The tip at the hot spot; the body spreads down and to the left of it.
  EXPECT_GT(img.pixelColor(12, 1).alpha(), 0);
  EXPECT_GT(img.pixelColor(4, 11).alpha(), 0);
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(img.pixelColor(20, 11).alpha(), 0);
}

}  // namespace
}  // namespace qv::test
