/*
 * Opens the about box and the splash window as real widgets and checks what they show and when
 * they go away. ShowAboutBox does not return until the box is closed, so each reaction is queued
 * on a ModalDriver beforehand, runs while the box is open and has to close it. The expectations
 * after the call then see the state that is left behind. Labels and buttons are found by object
 * name, so a renamed widget breaks these tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "info/about_box.h"
#include "info/splash.h"
#include "tests/coloring/modal_driver.h"

namespace qv {
namespace {

// A label that is not found gives a marker text with its name, so a comparison fails with a
// readable message and no null pointer is followed.
QString labelText(QWidget* w, const char* name) {
  auto* l = w->findChild<QLabel*>(QLatin1String(name));
  return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

TEST(AboutBox, BuiltAfreshForEachOpeningAndReleasedAfterwards) {
  QWidget mainWindow;
  mainWindow.setObjectName(QStringLiteral("MDIForm1"));
  mainWindow.show();

  int destroyed = 0;
  std::vector<QString> captions;
  test::ModalDriver driver;
  auto inspectAndClose = [&](QWidget* w) {
    auto* box = qobject_cast<AboutBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(currentAboutBox(), box);
    // The counter belongs to the test and outlives both boxes. It is read right after ShowAboutBox
    // returns, so the box must be gone by then and not merely scheduled for deletion.
    QObject::connect(box, &QObject::destroyed, [&] { ++destroyed; });
    captions.push_back(box->windowTitle());
    EXPECT_EQ(labelText(box, "lbProgram"), "Quenvar");
    EXPECT_EQ(labelText(box, "lbVersion"), "Version: 1.54.0019");
    EXPECT_EQ(labelText(box, "lbComments"), "CNC program editor. Scripting in VBScript.");
    EXPECT_FALSE(labelText(box, "lbCopyright").isEmpty());
    const QString info = labelText(box, "lbInfo");
    EXPECT_TRUE(info.startsWith(box->SystemName() + " Version: " + box->SystemVersion())) << info.toStdString();
    EXPECT_TRUE(info.contains("Total Physical Memory:  ")) << info.toStdString();
    EXPECT_TRUE(info.contains("Available Physical Memory:  ")) << info.toStdString();
    EXPECT_FALSE(box->findChild<QLabel*>("ImgIcon")->pixmap().isNull());
    auto* ok = box->findChild<QPushButton*>("cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());  // the Help menu asks for the button
    QTest::mouseClick(ok, Qt::LeftButton);
  };
  // One reaction is used up by each opening, so the two calls below need two of them.
  driver.then(inspectAndClose).then(inspectAndClose);

  ShowAboutBox(&mainWindow);
  EXPECT_EQ(currentAboutBox(), nullptr);
  EXPECT_EQ(destroyed, 1);
  ShowAboutBox(&mainWindow);
  EXPECT_EQ(currentAboutBox(), nullptr);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(driver.handled(), 2);
  EXPECT_EQ(captions, (std::vector<QString>{"About Quenvar", "About Quenvar"}));
}

TEST(AboutBox, GivesTheFocusBackToTheEditorText) {
  QWidget editorWindow;
  auto* layout = new QVBoxLayout(&editorWindow);
  auto* other = new QLineEdit(&editorWindow);
  auto* rtfTextBox = new QLineEdit(&editorWindow);
  layout->addWidget(other);
  layout->addWidget(rtfTextBox);
  editorWindow.show();
  QApplication::setActiveWindow(&editorWindow);
  other->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editorWindow));

  test::ModalDriver driver;
  driver.then([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });  // closed by Esc this time
  // The callback names the widget that gets the focus afterwards. The other line edit was given
  // the focus before, so merely restoring the earlier focus would fail here.
  ShowAboutBox(&editorWindow, [&] { return rtfTextBox; });
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), rtfTextBox);
}

TEST(AboutBox, OkButtonFollowsShowOK) {
  AboutBox box;
  // Set before Form_Load, which applies it to the button.
  box.ShowOK = false;
  box.Form_Load();
  // The box itself is never shown, so isVisible() would be false for any button; isHidden() tells
  // whether this one was hidden explicitly.
  EXPECT_TRUE(box.findChild<QPushButton*>("cmdOK")->isHidden());
  EXPECT_EQ(box.windowTitle(), "About Quenvar");
}

// Records where a window is at the moment it is shown.
struct ShowPosition : QObject {
  // A start value that no case uses, so a window that never gets a show event cannot pass.
  QPoint pos{-1, -1};
  bool eventFilter(QObject* o, QEvent* e) override {
    // The filter sees the event before the window does, and returning false lets it go on to the
    // window.
    if (e->type() == QEvent::Show) pos = static_cast<QWidget*>(o)->pos();
    return false;
  }
};

TEST(Splash, CentredOnTheScreenUnlessMinimizedOrMaximized) {
  showSplash();
  splash* s = currentSplash();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(labelText(s, "Label1"), "Quenvar");
  EXPECT_EQ(labelText(s, "Label2"), "For a clear view of the code.");
  // The whole screen counts, not only the area left free by panels. The halves are integer
  // divisions: a width of 301 on a screen of 800 gives an offset of 249.
  const QRect screen = s->screen()->geometry();
  EXPECT_EQ(s->x(), screen.left() + (screen.width() - s->width()) / 2);
  EXPECT_EQ(s->y(), screen.top() + (screen.height() - s->height()) / 2);
  closeSplash();
  EXPECT_EQ(currentSplash(), nullptr);
  closeSplash();  // a second close does nothing

  // A minimized or maximized window is left where it is: the place it has
  // when it is shown is the one it had before.
  for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
    splash w;
    // The window lives on the stack, so closing it must not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.move(3, 4);
    w.setWindowState(state);
    ShowPosition seen;
    w.installEventFilter(&seen);
    w.Form_Load();
    EXPECT_EQ(seen.pos, QPoint(3, 4)) << int(state);
  }
}

}  // namespace
}  // namespace qv
