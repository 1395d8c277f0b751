#include "app/main_window/mdi_form1.h"

#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QPointer>

#include "app/app_state.h"
#include "app/vb_error.h"
#include "info/splash.h"

namespace qv {

namespace {
QPointer<MDIForm1> g_main;
}

MDIForm1* MDIForm1::create() {
  auto* w = new MDIForm1();
  w->setAttribute(Qt::WA_DeleteOnClose);
  g_main = w;
  w->MDIForm_Load();
  return w;
}

MDIForm1* MDIForm1::instance() { return g_main; }

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MDIForm1"));
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(mdi_);
}

MDIForm1::~MDIForm1() = default;

void MDIForm1::MDIForm_Load() {
  setWindowTitle(app().AppTitle);
  resize(900, 650);
  closeSplash();
  show();
}

void MDIForm1::closeEvent(QCloseEvent* event) {
  MDIForm_Unload();
  event->accept();
}

void MDIForm1::MDIForm_Unload() {
  const App& a = app();
  for (const QString& f : {a.Temp1File, a.Temp2File, a.Temp3File, a.GrafxFile, a.PrintRtfFile, a.UndoFile,
                           a.AppPath + QStringLiteral("sampletext.rtf")})
    if (!f.isEmpty() && QFile::exists(f)) QFile::remove(f);
}

}  // namespace qv
