#include "app/main_window/file_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "app/documents.h"
#include "app/main_window/mdi_form1.h"
#include "editor/frm_editor.h"

namespace qv {

namespace {

// While a whole-document command runs (it lets window events run at its
// progress points) or a dialog is up, no document may open: opening one
// rewrites the working file that the command is reading.
bool mayOpenNow(const MDIForm1* main) {
  if (QApplication::activeModalWidget()) return false;
  for (const QMdiSubWindow* sub : main->mdiArea()->subWindowList())
    if (const auto* w = qobject_cast<const frmEditor*>(sub->widget()); w && w->m_Busy) return false;
  return true;
}

// Opens the files once the drop is over (the file manager waits for the drop
// to finish, and an open may ask questions), and later still while the
// program is busy.
void openWhenFree(QPointer<MDIForm1> main, QStringList files) {
  QTimer::singleShot(mayOpenNow(main) ? 0 : 100, main, [main, files] {
    if (!main) return;
    if (!mayOpenNow(main)) return openWhenFree(main, files);
    for (const QString& f : files) OpenDocument(f);
  });
}

class FileDropFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* main = widget ? qobject_cast<MDIForm1*>(widget->window()) : nullptr;
    if (!main) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList files = droppedFiles(drop->mimeData());
    if (files.isEmpty()) return false;  // text between documents and the like
    if (!mayOpenNow(main)) {
      drop->ignore();
      return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (t == QEvent::Drop) openWhenFree(main, files);
    return true;
  }
};

}  // namespace

QStringList droppedFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime || !mime->hasUrls()) return files;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isFile()) files << path;
  }
  return files;
}

void acceptFileDrops(QMainWindow* mainWindow) {
  mainWindow->setAcceptDrops(true);
  // One filter for the whole program sees the drag before the widget under
  // the mouse does, the documents' text included.
  static QPointer<FileDropFilter> filter;
  if (!filter) {
    filter = new FileDropFilter(qApp);
    qApp->installEventFilter(filter);
  }
}

}  // namespace qv
