// Files dropped onto the main window from a file manager open as documents.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/main_window/file_drop.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

// The caller owns the data. The drag events hold only a plain pointer to it, so it has to stay
// alive until dragAndDrop has returned.
std::unique_ptr<QMimeData> urls(const QList<QUrl>& list) {
  auto mime = std::make_unique<QMimeData>();
  mime->setUrls(list);
  return mime;
}

QList<QUrl> local(const QStringList& paths) {
  QList<QUrl> out;
  for (const QString& p : paths) out << QUrl::fromLocalFile(p);
  return out;
}

// The start values describe a refused drag.
struct DropResult {
  bool enterAccepted = false;
  bool dropAccepted = false;
  Qt::DropAction action = Qt::IgnoreAction;
};

// What a file manager's drag does to the widget under the mouse: enter, move,
// drop.
DropResult dragAndDrop(QWidget* target, const QMimeData* mime) {
  // All three events are sent whatever the earlier ones answered, so a test can check the drop
  // handler separately even when the enter was refused. Each event offers copy, move and link,
  // which leaves the choice of action to the target.
  DropResult r;
  const QPoint at(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  r.enterAccepted = enter.isAccepted();
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, mime, Qt::LeftButton,
                  Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  r.dropAccepted = drop.isAccepted();
  r.action = drop.dropAction();
  return r;
}

// Gives the file names in the order of the area's window list and passes over subwindows that hold
// something other than an editor.
QStringList openFiles(const MainWindowWorld& w) {
  QStringList out;
  for (QMdiSubWindow* sub : w.subWindows())
    if (auto* e = qobject_cast<frmEditor*>(sub->widget())) out << e->filename();
  return out;
}

TEST(FileDrop, TwoFilesOnTheWorkAreaOpenTwoWindows) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  EXPECT_TRUE(m->acceptDrops());
  const QString a = w.program("progs/O1001.nc");
  const QString b = w.program("progs/with space/O1002.ngc", "N10 T1 M6\r\n");
  const auto mime = urls(local({a, b}));
  // The viewport is the widget that lies under the mouse in an MDI area, so the drag is sent there
  // and not to the main window.
  const DropResult r = dragAndDrop(m->mdiArea()->viewport(), mime.get());
  EXPECT_TRUE(r.enterAccepted);
  EXPECT_TRUE(r.dropAccepted);
  EXPECT_EQ(r.action, Qt::CopyAction);  // the file manager keeps its files
  // Activation of a window runs from queued events, so they have to be processed before the active
  // editor is looked at.
  w.settle();
  EXPECT_EQ(openFiles(w), (QStringList{a, b}));
  ASSERT_TRUE(w.active());
  // The second file was opened last, so its window is the active one and its text is compared.
  EXPECT_EQ(w.active()->rtfTextBox->Text(), QStringLiteral("N10 T1 M6\r\n"));
  // Each went through the open of a document: the recent list has both.
  EXPECT_EQ(ReadSetting(QStringLiteral("RecentFiles"), QStringLiteral("RecentFile1")), b);
  // The newest entry comes first, so the file dropped first has moved down to the second place.
  EXPECT_EQ(ReadSetting(QStringLiteral("RecentFiles"), QStringLiteral("RecentFile2")), a);
}

TEST(FileDrop, FileOnAnOpenDocumentOpensItInsteadOfInsertingIt) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  OpenDocument(w.program("first.nc"));
  w.settle();
  frmEditor* first = w.active();
  ASSERT_TRUE(first);
  // Kept to prove that the drop left this document's text alone.
  const QString before = first->rtfTextBox->Text();
  const QString second = w.program("second.nc", "N10 M30\r\n");
  const auto mime = urls(local({second}));
  // A file manager also offers the path as text, which the document would
  // insert.
  mime->setText(second);
  // The drop goes to the text widget itself, which would otherwise take the text form of the data.
  EXPECT_TRUE(dragAndDrop(first->rtfTextBox->editorWidget(), mime.get()).dropAccepted);
  w.settle();
  EXPECT_EQ(first->rtfTextBox->Text(), before);
  EXPECT_EQ(openFiles(w).size(), 2);
  EXPECT_EQ(w.active()->filename(), second);
  EXPECT_NE(m, nullptr);
}

TEST(FileDrop, OnlyExistingLocalFilesCount) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  const QString file = w.program("part.tap");
  struct Case {
    const char* what;
    QList<QUrl> urls;
    QStringList expected;
  };
  // Folders, missing files and addresses that are not local are filtered out one by one. In the
  // mix two of three entries fall away, and the remaining file is enough for the drop to be
  // accepted.
  const std::vector<Case> cases = {
      {"a folder", local({w.world.programDir()}), {}},
      {"a file that is gone", local({w.world.path("gone.nc")}), {}},
      {"a web address", {QUrl(QStringLiteral("https://example.com/part.nc"))}, {}},
      {"a mix", {QUrl(QStringLiteral("sftp://host/part.nc")), QUrl::fromLocalFile(w.world.programDir()),
                 QUrl::fromLocalFile(file)}, {file}},
  };
  for (const Case& c : cases) {
    const auto mime = urls(c.urls);
    EXPECT_EQ(droppedFiles(mime.get()), c.expected) << c.what;
    const DropResult r = dragAndDrop(m->mdiArea()->viewport(), mime.get());
    // The drop is accepted exactly when at least one file is left after filtering.
    EXPECT_EQ(r.dropAccepted, !c.expected.isEmpty()) << c.what;
  }
  w.settle();
  // Checked once after all the drops: the only window comes from the mix, so none of the refused
  // ones opened anything.
  EXPECT_EQ(openFiles(w), QStringList{file});
  // Plain text dragged onto the main window is not a file either.
  QMimeData text;
  text.setText(QStringLiteral("N10 G00 X0"));
  EXPECT_TRUE(droppedFiles(&text).isEmpty());
  EXPECT_FALSE(dragAndDrop(m->mdiArea()->viewport(), &text).dropAccepted);
}

TEST(FileDrop, EachFileIsOpenedOnItsOwnAndAnEmptyOneIsReported) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  const QString empty = w.program("empty.nc", "");
  const QString good = w.program("good.nc");
  // The empty file comes first, so the test would notice if its failure kept the next file from
  // opening.
  const auto mime = urls(local({empty, good}));
  dragAndDrop(m->mdiArea()->viewport(), mime.get());
  w.settle();
  EXPECT_EQ(openFiles(w), QStringList{good});
  // Exactly one message: the good file opens without a word.
  ASSERT_EQ(w.world.dialogs().prompts().size(), 1u);
  EXPECT_EQ(w.world.dialogs().prompts()[0].text, QStringLiteral("The file [") + empty + QStringLiteral("] is empty."));
}

TEST(FileDrop, NothingOpensWhileACommandRuns) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  OpenDocument(w.program("running.nc"));
  w.settle();
  frmEditor* busy = w.active();
  ASSERT_TRUE(busy);
  // Set by hand in place of a real command, so the window counts as busy for the whole drag.
  busy->m_Busy = true;  // a whole-document command between its steps
  const QString dropped = w.program("dropped.nc");
  const auto mime = urls(local({dropped}));
  const DropResult r = dragAndDrop(m->mdiArea()->viewport(), mime.get());
  EXPECT_FALSE(r.enterAccepted);
  EXPECT_FALSE(r.dropAccepted);
  w.settle();
  // Only the window from before the drop is left, even after the queued events have run.
  EXPECT_EQ(openFiles(w).size(), 1);
  busy->m_Busy = false;
}

}  // namespace
}  // namespace qv::test
