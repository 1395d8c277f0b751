// The editor's side of the viewer link against a recording viewer: what goes
// into "Grafx.TXT", the start line, when the viewer is cleared, the order of
// the calls, and the line the viewer reports back.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/vb_error.h"
#include "editor/viewer_link.h"
#include "platform/rich_text_box.h"
#include "tests/main_window/main_window_world.h"
#include "tests/support/test_world.h"
#include "viewer/toolpath_view.h"
#include "viewer/toolpath_viewer.h"

using namespace qv;

namespace {

class RecordingViewer : public GraphicsViewer {
 public:
  QStringList calls;
  int32_t startLine = 0;
  int32_t StartLine() const override {
    const_cast<RecordingViewer*>(this)->calls << "StartLine?";
    return startLine;
  }
  void setStartLine(int32_t line) override {
    calls << QString("StartLine=%1").arg(line);
    startLine = line;
  }
  void setTitle(const QString& t) override { calls << "Title=" + t; }
  bool ProgramName(QString& name) override {
    calls << "ProgramName(" + name + ")";
    return true;
  }
  void ShowSetup() override { calls << "ShowSetup"; }
  void ShowGraphics() override { calls << "ShowGraphics"; }
  void setDataFile(const QString& p) override { calls << "DataFile=" + p; }
  void ClearGraphics() override { calls << "ClearGraphics"; }
  void HighlightLine(int32_t line) override { calls << QString("Highlight=%1").arg(line); }
  void pick(qint32 line) { emit CurrentLine(line); }
};

// Ten lines "N10 G01 X1" ... "N100 G01 X10", CR LF after each but the last.
QString tenLines() {
  QStringList l;
  for (int i = 1; i <= 10; ++i) l << QString("N%1 G01 X%2").arg(i * 10).arg(i);
  return l.join("\r\n");
}

struct Editor {
  test::TestWorld world;
  QMdiArea area;
  QWidget* window = new QWidget;
  RichTextBox* box = new RichTextBox(window);
  RecordingViewer* viewer = nullptr;
  ViewerLink link{window, box, [] { return QString("/cnc/PART1.NC"); }};
  QMdiSubWindow* sub = nullptr;
  QMdiSubWindow* other = nullptr;

  Editor() {
    setGraphicsViewerFactory([this](QWidget*) {
      auto v = std::make_unique<RecordingViewer>();
      viewer = v.get();
      return v;
    });
    link.create();
    setGraphicsViewerFactory(nullptr);
    window->setWindowTitle("PART1.NC");
    sub = area.addSubWindow(window);
    other = area.addSubWindow(new QWidget);
    area.show();
    box->setText(tenLines());
  }
  ~Editor() { link.release(); }
  void select(int start, int length) { box->SetSel(start, start + length); }
  QByteArray grafx() { return test::TestWorld::read(world.state().GrafxFile); }
};

TEST(ViewerLink, TenCharactersSendTheDocumentElevenTheSelection) {
  Editor e;
  e.select(e.box->LineIndex(2), 10);
  e.link.mnuShow_Click();
  EXPECT_EQ(e.grafx(), tenLines().toLatin1()) << "the whole document as plain text";

  e.select(e.box->LineIndex(2), 11);
  e.link.mnuShow_Click();
  EXPECT_EQ(e.grafx(), "N30 G01 X3\r\r\n") << "the selected text and CR LF";
  EXPECT_TRUE(e.world.dialogs().prompts().empty());
}

TEST(ViewerLink, StartLineIsWhereThePlottedTextBegins) {
  Editor e;
  struct Row {
    const char* name;
    int first, lastLine;  // selection from the start of `first` to the start of `lastLine`, -1: nothing
    int expected;
  } rows[] = {
      {"nothing selected", -1, -1, 0},
      {"lines 5 to 9", 5, 10, 5},
      // One whole line with its line end: the plot is that line alone, so a
      // pick in it must come back as that line.
      {"one whole line", 3, 4, 3},
      {"the first line", 0, 1, 0},
  };
  for (const Row& r : rows) {
    if (r.first < 0) {
      e.box->setSelStart(e.box->LineIndex(7));
    } else {
      const int from = e.box->LineIndex(r.first);
      const int to = r.lastLine >= e.box->GetLineCount() ? int(e.box->Text().size()) : e.box->LineIndex(r.lastLine);
      e.select(from, to - from);
    }
    e.viewer->calls.clear();
    e.link.mnuShow_Click();
    EXPECT_EQ(e.viewer->startLine, r.expected) << r.name;
  }
  // A short selection sends the whole document, which starts at line 0.
  e.select(e.box->LineIndex(7), 5);
  e.link.mnuShow_Click();
  EXPECT_EQ(e.viewer->startLine, 0);

  // The pick of the plot's second line of a selection from line 5.
  e.select(e.box->LineIndex(5), e.box->LineIndex(10) - e.box->LineIndex(5));
  e.link.mnuShow_Click();
  e.viewer->pick(5 + 2);
  EXPECT_EQ(e.box->SelText(), "N70 G01 X7");
}

TEST(ViewerLink, ShowCallsTheViewerInOrderAndClearsOnlyAfterAChange) {
  Editor e;
  e.box->setSelStart(0);
  e.link.mnuShow_Click();
  const QString data = e.world.state().GrafxFile;
  const QStringList first = {"StartLine?",   "ClearGraphics", "Title=PART1.NC", "StartLine=0",
                             "DataFile=" + data, "ProgramName(/cnc/PART1.NC)", "ShowGraphics"};
  EXPECT_EQ(e.viewer->calls, first) << "the line count changed from 0 before the first Show";
  EXPECT_EQ(e.link.lastLineCount(), 10);
  EXPECT_EQ(e.link.lastSelLength(), 0);

  e.viewer->calls.clear();
  e.link.mnuShow_Click();
  EXPECT_FALSE(e.viewer->calls.contains("ClearGraphics")) << "F11 twice without a change";
  EXPECT_EQ(e.viewer->calls.size(), first.size() - 1);

  e.box->setSelStart(int(e.box->Text().size()));
  e.box->setSelText("\r\nN110 M30");  // a new line typed
  e.viewer->calls.clear();
  e.link.mnuShow_Click();
  EXPECT_TRUE(e.viewer->calls.contains("ClearGraphics"));

  e.select(0, 12);  // another selection length
  e.viewer->calls.clear();
  e.link.mnuShow_Click();
  EXPECT_TRUE(e.viewer->calls.contains("ClearGraphics"));
  e.viewer->calls.clear();
  e.link.mnuShow_Click();
  EXPECT_FALSE(e.viewer->calls.contains("ClearGraphics"));

  e.viewer->startLine = 4;  // the viewer holds another start line
  e.viewer->calls.clear();
  e.link.mnuShow_Click();
  EXPECT_TRUE(e.viewer->calls.contains("ClearGraphics"));
}

TEST(ViewerLink, SetupNamesTheProgramFirst) {
  Editor e;
  e.link.mnuGraphicsSetup_Click();
  EXPECT_EQ(e.viewer->calls, QStringList({"ProgramName(/cnc/PART1.NC)", "ShowSetup"}));
}

TEST(ViewerLink, ReportedLineIsSelectedAndItsWindowComesToTheFront) {
  Editor e;
  e.area.setActiveSubWindow(e.other);
  ASSERT_NE(e.area.activeSubWindow(), e.sub);
  e.viewer->pick(3);
  EXPECT_EQ(e.area.activeSubWindow(), e.sub);
  EXPECT_EQ(e.box->SelStart(), e.box->LineIndex(2));
  EXPECT_EQ(e.box->SelText(), "N30 G01 X3") << "the line without its line end";

  e.viewer->pick(10);
  EXPECT_EQ(e.box->SelText(), "N100 G01 X10") << "the last line, which has no line end";

  for (int n : {0, -4, 99}) {
    e.box->setSelStart(5);
    e.area.setActiveSubWindow(e.other);
    e.viewer->pick(n);
    EXPECT_EQ(e.area.activeSubWindow(), e.sub) << n;
    EXPECT_EQ(e.box->SelLength(), 0) << n;
    EXPECT_EQ(e.box->SelStart(), 5) << n;
  }
}

TEST(ViewerLink, CaretLineIsHighlightedInThePlot) {
  Editor e;
  e.box->setSelStart(e.box->LineIndex(6) + 2);
  e.link.caretMoved();
  EXPECT_EQ(e.viewer->calls.last(), "Highlight=7");
}

TEST(ViewerLink, WithoutAViewerTheDataFileIsWrittenAndTheErrorShown) {
  test::TestWorld world;
  QWidget window;
  RichTextBox* box = new RichTextBox(&window);
  box->setText("G0 X1\r\nG1 Y2");
  setGraphicsViewerFactory([](QWidget*) -> std::unique_ptr<GraphicsViewer> {
    throw VbError(429, "ActiveX component can't create object");
  });
  ViewerLink link(&window, box, [] { return QString("Untitled 1"); });
  EXPECT_THROW(link.create(), VbError);
  setGraphicsViewerFactory(nullptr);

  link.mnuShow_Click();
  EXPECT_EQ(test::TestWorld::read(world.state().GrafxFile), "G0 X1\r\nG1 Y2");
  ASSERT_EQ(world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(world.dialogs().last().title, "Error");
  EXPECT_EQ(world.dialogs().last().text, "Object variable or With block variable not set");
  EXPECT_EQ(world.dialogs().last().buttons, MsgButtons::OK);

  link.mnuGraphicsSetup_Click();
  EXPECT_EQ(world.dialogs().prompts().size(), 2u);
  link.cView_CurrentLine(1);  // nothing to fail: the line is selected all the same
  EXPECT_EQ(box->SelText(), "G0 X1");
}

// The whole road in a running program: F11 in an editor window shows our
// viewer with the document's path, a click on a move selects its line, and
// the caret's line is highlighted in the plot.
TEST(ViewerLinkWindow, ShowPickAndCaretInTheRunningProgram) {
  test::MainWindowWorld w;
  w.start();
  frmEditor* e = NewDocument();
  w.settle();
  ASSERT_NE(e->viewerLink, nullptr);
  auto* viewer = dynamic_cast<ToolPathViewer*>(e->viewerLink->cView());
  ASSERT_NE(viewer, nullptr) << "the program's own viewer by default";
  e->rtfTextBox->setText("G0 X0 Y0 Z5\r\nG1 Z-1 F100\r\nX50\r\nY30\r\nG0 Z5");
  e->mnuShow->trigger();
  w.settle();
  ASSERT_TRUE(viewer->window()->isVisible());
  ASSERT_NE(viewer->path(), nullptr);
  EXPECT_EQ(viewer->path()->moves.size(), 5u);
  EXPECT_EQ(viewer->title(), e->windowTitle());

  ToolPathView* view = viewer->window()->view();
  QTest::mouseClick(view, Qt::LeftButton, {}, view->transform().toScreen({50, 15, -1}).toPoint());
  EXPECT_EQ(e->rtfTextBox->SelText(), "Y30");
  // The status bar names the picked line, not the one the caret left.
  EXPECT_EQ(w.main->SBar->panel(QStringLiteral("Range"))->text(), QStringLiteral("Line 4 of 5 "));

  e->rtfTextBox->setSelStart(e->rtfTextBox->LineIndex(2) + 1);
  e->ShowLineNum();
  EXPECT_EQ(view->highlightLine(), 2);
}

}  // namespace
