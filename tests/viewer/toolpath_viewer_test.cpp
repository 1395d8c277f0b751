// The viewer window behind the GraphicsViewer link: showing the data file,
// picking a line back, the highlighted caret line, clearing, the setup.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/settings_store.h"
#include "app/vb_error.h"
#include "tests/support/test_world.h"
#include "viewer/toolpath_view.h"
#include "viewer/toolpath_viewer.h"
#include "viewer/viewer_setup_dialog.h"

using namespace qv;

namespace {

// A small milling program: lines 0-1 set up, 2 plunges, 3-5 cut two sides
// with an arc corner, 6 retracts.
const char* kProgram =
    "%\r\n"
    "G90 G17 G21 G0 X0 Y0 Z5\r\n"
    "G1 Z-1 F100\r\n"
    "X40\r\n"
    "G3 X50 Y10 I0 J10\r\n"
    "G1 Y40\r\n"
    "G0 Z5\r\n";

// Puts a program through the same steps for the tests that start from a plot on show: write it to
// a file, listen for picked lines, set the start line and file, show, then fit. The start line and
// file must be set before ShowGraphics, which reads the file. The world is declared before the
// viewer, so it is built first and destroyed last. Picked document lines collect in picked, where
// the tests also check that nothing was reported.
struct Shown {
  test::TestWorld world;
  ToolPathViewer viewer;
  QList<int> picked;
  Shown(const char* program = kProgram, int startLine = 0) {
    world.write("Grafx.TXT", program);
    QObject::connect(&viewer, &GraphicsViewer::CurrentLine, [this](qint32& line) { picked << line; });
    viewer.setStartLine(startLine);
    viewer.setDataFile(world.path("Grafx.TXT"));
    viewer.ShowGraphics();
    // Fitting after the window is shown makes the transform suit the size the view has by then,
    // and screenOf depends on it.
    view()->fit();
    QCoreApplication::processEvents();
  }
  ToolPathView* view() { return viewer.window()->view(); }
  // Rounds to a whole pixel, so a click may miss the exact line by a fraction and relies on the
  // pick's reach.
  QPoint screenOf(Vec3 p) { return view()->transform().toScreen(p).toPoint(); }
};

TEST(ToolPathViewer, ClickOnAMoveReportsItsDocumentLine) {
  for (int startLine : {0, 5}) {
    Shown s(kProgram, startLine);
    ASSERT_TRUE(s.viewer.window()->isVisible());
    ASSERT_NE(s.viewer.path(), nullptr);
    // Halfway along the cut from X0 to X40 at Z-1, well away from the plunge at one end and the
    // arc at the other.
    QTest::mouseClick(s.view(), Qt::LeftButton, {}, s.screenOf({20, 0, -1}));
    ASSERT_EQ(s.picked.size(), 1);
    // Line 3 of the data file; the document counts from 1 and the text
    // started at the start line.
    EXPECT_EQ(s.picked[0], startLine + 3 + 1);
    EXPECT_EQ(s.view()->highlightLine(), 3) << "the picked line is highlighted";
    // The label shows the document line, as the signal does, while highlightLine counts from 0
    // within the data file: 4 and 9 here against 3. Widgets are looked up by object name, so
    // renaming one makes findChild return null.
    EXPECT_EQ(s.viewer.window()->findChild<QLabel*>("lblLine")->text(), QString("Line %1").arg(startLine + 4));

    // A click in the empty middle of the square picks nothing.
    QTest::mouseClick(s.view(), Qt::LeftButton, {}, s.screenOf({25, 20, 0}));
    EXPECT_EQ(s.picked.size(), 1);
  }
}

TEST(ToolPathViewer, TheCaretLineIsHighlighted) {
  Shown s(kProgram, 10);
  s.viewer.HighlightLine(10 + 4 + 1);  // the arc's document line
  EXPECT_EQ(s.view()->highlightLine(), 4);
  s.viewer.HighlightLine(3);  // before the plotted text
  EXPECT_EQ(s.view()->highlightLine(), -1);
  s.viewer.HighlightLine(0);
  EXPECT_EQ(s.view()->highlightLine(), -1);
  s.viewer.HighlightLine(11 + 1000);
  EXPECT_EQ(s.view()->highlightLine(), -1);
  // Remembered across a new show.
  s.viewer.HighlightLine(10 + 2 + 1);
  s.viewer.ShowGraphics();
  EXPECT_EQ(s.view()->highlightLine(), 2);
}

TEST(ToolPathViewer, ExtentsTitleAndProgramName) {
  Shown s;
  const QString extents = s.viewer.window()->findChild<QLabel*>("lblExtents")->text();
  // Z runs from the plunge at -1 to the retract at 5. The arc has its centre at X40 Y10 and radius
  // 10, so its quarter turn reaches X50 but not beyond.
  EXPECT_EQ(extents, "X 0.000 to 50.000    Y 0.000 to 40.000    Z -1.000 to 5.000    mm");
  s.viewer.setTitle("PART7.NC");
  EXPECT_EQ(s.viewer.window()->windowTitle(), "Tool Path - PART7.NC");
  QString name = "/home/cnc/PART7.NC";
  EXPECT_TRUE(s.viewer.ProgramName(name));
  EXPECT_EQ(s.viewer.programName(), name);
}

TEST(ToolPathViewer, ShowKeepsTheViewUntilCleared) {
  Shown s;
  s.view()->zoomBy(4, {100, 100});
  const ViewTransform zoomed = s.view()->transform();
  s.viewer.ShowGraphics();
  EXPECT_EQ(s.view()->transform(), zoomed) << "showing again keeps the user's zoom";

  s.viewer.ClearGraphics();
  EXPECT_EQ(s.viewer.path(), nullptr);
  EXPECT_EQ(s.view()->path(), nullptr);
  s.viewer.ShowGraphics();
  // The old scale was four times the fitted one, so a scale left over from before the clear would
  // show up here.
  EXPECT_NE(s.view()->transform().scale, zoomed.scale) << "after a clear the new plot is fitted";
}

TEST(ToolPathViewer, WheelZoomsDragPansAndFitShowsAll) {
  Shown s;
  const ViewTransform before = s.view()->transform();
  QWheelEvent wheel(QPointF(200, 150), s.view()->mapToGlobal(QPointF(200, 150)), {}, {0, 240}, Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(s.view(), &wheel);
  // An angle delta of 240 is two wheel notches of 120, and each notch multiplies the scale by
  // 1.25, giving 1.5625.
  EXPECT_NEAR(s.view()->transform().scale, before.scale * 1.25 * 1.25, 1e-9);

  const double a = s.view()->transform().aAt(200);
  QTest::mousePress(s.view(), Qt::LeftButton, {}, {200, 150});
  // A move event has no button that changed, so that argument is NoButton; the held left button
  // goes in the next one, which marks it as a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(230, 150), s.view()->mapToGlobal(QPointF(230, 150)), Qt::NoButton,
                   Qt::LeftButton, {});
  QCoreApplication::sendEvent(s.view(), &move);
  QTest::mouseRelease(s.view(), Qt::LeftButton, {}, {230, 150});
  // The coordinate that was under x = 200 at the press must be under x = 230 after a drag of 30
  // pixels.
  EXPECT_NEAR(s.view()->transform().aAt(230), a, 1e-9) << "the drawing follows the mouse";
  EXPECT_TRUE(s.picked.isEmpty()) << "a drag is not a pick";

  s.viewer.window()->findChild<QAction*>("actFit")->trigger();
  // The fixture ended with fit() at the same window size, so fitting again must give exactly the
  // transform saved at the start.
  EXPECT_EQ(s.view()->transform(), before);
  s.viewer.window()->findChild<QAction*>("actIso")->trigger();
  EXPECT_EQ(s.view()->viewKind(), ViewKind::Iso);
  EXPECT_FALSE(s.view()->grab().isNull());
}

TEST(ToolPathViewer, MissingDataFileIsAnErrorAndJunkIsNot) {
  test::TestWorld w;
  ToolPathViewer v;
  v.setDataFile(w.path("nothing.txt"));
  try {
    v.ShowGraphics();
    // Reached only when ShowGraphics returns normally; without it a missing exception would pass
    // unnoticed.
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number, 53);
    EXPECT_EQ(e.description, "File not found");
  }

  QByteArray junk("G1 X10 Y\x01\x02 Q#7 [\r\n\xff\xfe\r\nG2 X5 R1\r\n", 28);
  junk.append('\0').append("M30\r\n");
  w.write("junk.txt", junk);
  v.setDataFile(w.path("junk.txt"));
  EXPECT_NO_THROW(v.ShowGraphics());
  ASSERT_NE(v.path(), nullptr);
  // The G1 and G2 blocks give one move each, and the line of high bytes between them gives none.
  EXPECT_EQ(v.path()->moves.size(), 2u);
  EXPECT_EQ(v.window()->findChild<QLabel*>("lblIssues")->text(), "1 block not drawn as written");
  EXPECT_FALSE(v.window()->view()->grab().isNull());
}

TEST(ToolPathViewer, SetupIsKeptInTheSettingsAndApplied) {
  Shown s("G3 X10 Z10 I10 K0\r\n");  // no plane word: the setup's plane decides
  EXPECT_EQ(s.viewer.path()->moves[0].plane, Plane::XY);

  s.viewer.ShowSetup();
  ViewerSetupDialog* dlg = s.viewer.setupDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  dlg->findChild<QComboBox*>("cboPlane")->setCurrentIndex(1);  // G18
  dlg->findChild<QComboBox*>("cboUnits")->setCurrentIndex(1);  // inch
  dlg->findChild<QCheckBox*>("chkSchemeColors")->setChecked(false);
  // The answer has to be ready before the click, because the click is what asks for the colour.
  s.world.dialogs().answerColor(QColor(1, 2, 3));
  dlg->findChild<QPushButton*>("cmdFeedColor")->click();
  auto* tol = dlg->findChild<QLineEdit*>("txtTolerance");

  tol->setText("a lot");
  dlg->findChild<QPushButton*>("cmdOK")->click();
  EXPECT_EQ(s.world.dialogs().last().text, "The arc tolerance must be a number from 0.0001 to 10.");
  EXPECT_TRUE(dlg->isVisible()) << "a bad tolerance keeps the dialog open";
  // Still empty, so a refused OK must check the tolerance before it writes the setting.
  EXPECT_EQ(ReadSetting("Viewer", "ArcTolerance"), "");

  tol->setText("0.05");
  dlg->findChild<QPushButton*>("cmdOK")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(ReadSetting("Viewer", "ArcTolerance"), "0.05");
  // The plane is stored as its G-code number, 18, and not as the combo box index, 1.
  EXPECT_EQ(ReadSetting("Viewer", "Plane"), "18");
  EXPECT_EQ(ReadSetting("Viewer", "Units"), "inch");
  EXPECT_EQ(ReadSetting("Viewer", "FeedColor"), "#010203");
  bool scheme = true;
  // Starting from true means the false expected below can only come from the stored text.
  ASSERT_TRUE(settingToBool(ReadSetting("Viewer", "UseSchemeColors"), scheme));
  EXPECT_FALSE(scheme);

  // Applied to the plot on show: the arc is now in the ZX plane.
  EXPECT_EQ(s.viewer.path()->moves[0].plane, Plane::ZX);
  // The dialog turned the scheme colours off, so the style must now take the feed colour picked
  // there.
  EXPECT_EQ(s.viewer.settings().style().motion[1] & 0xffffff, 0x010203u);
  EXPECT_TRUE(s.viewer.window()->findChild<QLabel*>("lblExtents")->text().endsWith("inch"));

  const ViewerSettings loaded = ViewerSettings::load();
  EXPECT_EQ(loaded, s.viewer.settings()) << "the settings read back as saved";
}

TEST(ViewerSettings, BadStoredValuesFallBack) {
  test::TestWorld w;
  // (QString values: a bare literal would pick the bool overload.)
  WriteSetting("Viewer", "ArcTolerance", QString("99"));
  WriteSetting("Viewer", "Plane", QString("20"));
  WriteSetting("Viewer", "RapidColor", QString("not a color"));
  WriteSetting("Viewer", "View", QString("9"));
  WriteSetting("Viewer", "Units", QString("furlongs"));
  const ViewerSettings s = ViewerSettings::load();
  // A number out of range is pulled to the nearest limit, while the unreadable or unknown values
  // below give way to the defaults.
  EXPECT_EQ(s.arcTolerance, kMaxArcTolerance);
  EXPECT_EQ(s.plane, Plane::XY);
  EXPECT_EQ(s.motionColors[0], ViewerSettings{}.motionColors[0]);
  EXPECT_EQ(s.view, ViewKind::Top);
  EXPECT_TRUE(s.metric);
}

TEST(ViewerSettings, SchemeColorsAreTheG00ToG03Categories) {
  test::TestWorld w;
  // A reference, so the colours go into the application state that style() reads. They must be set
  // before style() is called.
  SchemeSet& set = w.state().SchemeBuffer.Sets[0];
  set.Color[CatG00] = 0x0000FF;  // red, as 0x00BBGGRR
  set.Color[CatG01] = 0x00FF00;
  set.Color[CatG02] = 0xFF0000;
  set.Color[CatG03] = 0x808080;
  w.state().SchemeBuffer.BackColor = 0x202020;
  ViewerSettings s;
  const PathStyle st = s.style();
  // Scheme colours keep red in the low byte and QRgb keeps it in the third, so 0x0000FF becomes
  // 0xff0000 and the G02 blue 0xFF0000 becomes 0x0000ff. Green and the greys read the same in both
  // orders.
  EXPECT_EQ(st.motion[0] & 0xffffff, 0xff0000u);
  EXPECT_EQ(st.motion[1] & 0xffffff, 0x00ff00u);
  EXPECT_EQ(st.motion[2] & 0xffffff, 0x0000ffu);
  EXPECT_EQ(st.motion[3] & 0xffffff, 0x808080u);
  EXPECT_EQ(st.background & 0xffffff, 0x202020u);
}

}  // namespace
