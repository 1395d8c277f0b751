#pragma once
// A test's program with its main window: the temporary program folder and
// settings of TestWorld, and a real MDIForm1 on the offscreen platform. The
// window's load runs at start(), so a test can write settings first.

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/main_window/mdi_form1.h"
#include "app/settings_store.h"
#include "editor/frm_editor.h"
#include "tests/support/test_world.h"

namespace qv::test {

class MainWindowWorld {
 public:
  explicit MainWindowWorld(bool withData = true) : world(withData) {
    world.state().AppTitle = QStringLiteral("Quenvar  Version 1.54");
    MDIForm1::setEndProgram([this] { ++ended; });
  }
  ~MainWindowWorld() {
    if (main) {
      // Nothing left to ask about: the test is over.
      for (frmEditor* w : editorWindows()) w->m_Busy = false;
      for (DocSlot& s : world.state().DocSlots) s.Modified = false;
      main->close();
      delete main.data();
    }
    MDIForm1::setEndProgram(nullptr);
  }

  // Ends the running main window (as the user would) and starts the next run
  // on the same program folder and settings.
  MDIForm1* restart() {
    if (main) {
      main->close();
      delete main.data();
    }
    return start();
  }

  MDIForm1* start() {
    main = MDIForm1::create();
    settle();
    return main;
  }

  // Lets queued window events run (activation runs after the event that
  // activated a window).
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  QList<QMdiSubWindow*> subWindows() const { return main->mdiArea()->subWindowList(); }
  frmEditor* active() const { return main->ActiveEditor(); }
  void activate(frmEditor* w) {
    main->mdiArea()->setActiveSubWindow(w->subWindow());
    settle();
  }

  // Writes a program file below the program folder and returns its path.
  QString program(const QString& name, const QByteArray& bytes = "N10 G00 X0 Y0\r\nN20 G01 X10\r\nN30 M30\r\n") {
    return world.write(name, bytes);
  }

  TestWorld world;
  QPointer<MDIForm1> main;
  int ended = 0;
};

}  // namespace qv::test
