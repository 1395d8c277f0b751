// The progress window frmProg and the window Progress of passes: the bar,
// the placement over the main window, Esc, and what a pass sees through it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/main_window/mdi_form1.h"
#include "app/main_window/status_bar.h"
#include "tests/main_window/main_window_world.h"
#include "transforms/frm_prog.h"
#include "transforms/window_progress.h"

namespace qv::test {
namespace {

// The share of picProg's columns painted in the highlight color (sampled on
// the middle row).
double highlightedShare(ProgPicture* pic) {
  const QImage img = pic->grab().toImage();
  const QRgb hl = pic->palette().color(QPalette::Highlight).rgb();
  int n = 0;
  for (int x = 0; x < img.width(); ++x) n += img.pixel(x, img.height() / 2) == hl;
  return img.width() ? double(n) / img.width() : 0;
}

TEST(ProgressWindow, BarFollowsTheScaleAndNeverShrinks) {
  MainWindowWorld w;
  w.start();
  auto* p = new frmProg(w.main);
  const QPointer<frmProg> guard(p);
  ASSERT_FALSE(p->picProg->size().isEmpty());
  EXPECT_EQ(p->picProg->geometry(), p->rect());  // the picture box fills the window

  p->MaxVal(400);
  p->ProgVal(0);
  EXPECT_EQ(highlightedShare(p->picProg), 0.0);
  p->ProgVal(100);
  EXPECT_NEAR(highlightedShare(p->picProg), 0.25, 0.02);
  p->ProgVal(50);  // earlier bars stay
  EXPECT_NEAR(highlightedShare(p->picProg), 0.25, 0.02);
  p->ProgVal(400);
  EXPECT_EQ(highlightedShare(p->picProg), 1.0);
  p->ProgVal(5000);  // past the maximum: still the whole box
  EXPECT_EQ(highlightedShare(p->picProg), 1.0);
  delete guard.data();

  // A scale that cannot be drawn on shows no bar, and nothing fails.
  for (double max : {0.0, -10.0}) {
    frmProg q(w.main);
    q.setAttribute(Qt::WA_DeleteOnClose, false);
    q.MaxVal(max);
    q.ProgVal(100);
    EXPECT_EQ(highlightedShare(q.picProg), 0.0) << max;
  }
}

TEST(ProgressWindow, SitsOverTheLowerLeftCornerAboveTheStatusBar) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->setGeometry(200, 150, 900, 700);
  w.settle();
  const double tpp = m->twipsPerPixel();
  const int margin = int(std::lround(100 / tpp));
  for (bool statusBar : {true, false}) {
    m->SBar->setVisible(statusBar);
    w.settle();
    frmProg p(m);
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    const QRect main = m->frameGeometry();
    const int bar = statusBar ? m->SBar->height() : 0;
    ASSERT_TRUE(!statusBar || bar > 0);
    EXPECT_EQ(p.frameGeometry().left(), main.left() + margin) << statusBar;
    // Its bottom edge 100 twips above the status bar (or the main window's
    // bottom edge without one).
    EXPECT_EQ(p.frameGeometry().top() + p.frameGeometry().height(), main.top() + main.height() - bar - margin)
        << statusBar;
  }
}

TEST(ProgressWindow, EscCancelsAndClosesOtherKeysDoNothing) {
  MainWindowWorld w;
  w.start();
  auto* p = new frmProg(w.main);
  const QPointer<frmProg> guard(p);
  p->show();
  QTest::keyClick(p, Qt::Key_A);
  QTest::keyClick(p, Qt::Key_Return);
  EXPECT_FALSE(w.world.state().CancelRequested);
  EXPECT_TRUE(p->isVisible());
  QTest::keyClick(p, Qt::Key_Escape);
  EXPECT_TRUE(w.world.state().CancelRequested);
  w.settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());  // closed and gone
}

// A pass as the colorizer runs one: start, then a report and a cancel poll
// at each progress point.
struct PassRun {
  int64_t reports = 0;
  bool stopped = false;
};
PassRun runPass(Progress& progress, int64_t lines, const std::function<void(int64_t)>& atPoint = {}) {
  PassRun r;
  const int64_t step = std::max<int64_t>(1, lines / 100);
  if (lines > 200) progress.start(lines);
  for (int64_t done = 1; done <= lines; ++done) {
    if (lines > 200 && done % step == 0) {
      if (atPoint) atPoint(done);
      progress.report(done);
      ++r.reports;
      if (progress.cancelled()) {
        r.stopped = true;
        break;
      }
    }
  }
  return r;
}

TEST(WindowProgress, ShownOnlyAboveTwoHundredLinesWithTheCallersText) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  m->SBar->panel(1)->setText(QStringLiteral("Press F1 for help."));
  {
    WindowProgress small(QStringLiteral("Replacing... [Esc] to cancel"));
    small.start(200);
    EXPECT_EQ(small.window(), nullptr);
    EXPECT_FALSE(small.cancelled());
    EXPECT_EQ(m->SBar->panel(1)->text(), QStringLiteral("Press F1 for help."));
  }
  WindowProgress big(QStringLiteral("Replacing... [Esc] to cancel"));
  big.start(5000);
  ASSERT_NE(big.window(), nullptr);
  const QPointer<frmProg> prog = big.window();
  EXPECT_TRUE(prog->isVisible());
  EXPECT_EQ(prog->maximum(), 5000.0);
  EXPECT_EQ(m->SBar->panel(1)->text(), QStringLiteral("Replacing... [Esc] to cancel"));
  big.report(2500);
  EXPECT_NEAR(highlightedShare(prog->picProg), 0.5, 0.02);
  EXPECT_FALSE(big.cancelled());
  big.close();
  EXPECT_TRUE(prog.isNull());
}

TEST(WindowProgress, EscOrAStatusBarClickStopsThePassAndTheFlagIsCleared) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  frmEditor* e = NewDocument();
  w.settle();
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"Esc in the progress window", [] {
         for (QWidget* t : QApplication::topLevelWidgets())
           if (t->objectName() == QLatin1String("frmProg") && t->isVisible()) QTest::keyClick(t, Qt::Key_Escape);
       }},
      {"Esc in the document", [e] { QTest::keyClick(e->rtfTextBox->editorWidget(), Qt::Key_Escape); }},
      {"a click on a status-bar panel", [m] { QTest::mouseClick(m->SBar->panel(3), Qt::LeftButton); }},
  };
  for (const Case& c : cases) {
    WindowProgress progress(QStringLiteral("Processing... [Esc] to cancel"));
    // The user acts while the pass is at its 20th progress point; the events
    // run at that point.
    const PassRun r = runPass(progress, 5000, [&](int64_t done) {
      if (done == 20 * 50) QTimer::singleShot(0, c.act);
    });
    EXPECT_TRUE(r.stopped) << c.what;
    EXPECT_EQ(r.reports, 20) << c.what;
    EXPECT_FALSE(w.world.state().CancelRequested) << c.what;
  }
}

TEST(WindowProgress, InputToOtherWindowsWaitsWhileTheWindowIsUp) {
  MainWindowWorld w;
  w.start();
  frmEditor* e = NewDocument();
  w.settle();
  QWidget* doc = e->rtfTextBox->editorWidget();
  {
    WindowProgress progress(QStringLiteral("Processing... [Esc] to cancel"));
    progress.start(1000);
    QTest::keyClicks(doc, QStringLiteral("G1X5"));
    EXPECT_FALSE(progress.cancelled());
    EXPECT_EQ(e->rtfTextBox->Text(), QString());
  }
  QTest::keyClicks(doc, QStringLiteral("G1"));
  EXPECT_EQ(e->rtfTextBox->Text(), QStringLiteral("G1"));
}

}  // namespace
}  // namespace qv::test
