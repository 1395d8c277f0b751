#include "app/documents.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "app/safe_file.h"
#include "app/script_hooks.h"
#include "app/settings_store.h"
#include "app/vb_error.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

const QString kRecent = QStringLiteral("RecentFiles");

QString recentKey(int k) { return QStringLiteral("RecentFile") + QString::number(k); }

bool endsInRtf(const QString& name) { return name.toUpper().endsWith(QStringLiteral(".RTF")); }

// Opens the file for reading and closes it again: the read test of an open.
// Returns the file's length.
qint64 readTest(const QString& name) {
  const QByteArray path = QFile::encodeName(name);
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwFileError(errno, name);
  struct stat st {};
  const int r = ::fstat(fd, &st);
  const int err = errno;
  ::close(fd);
  if (r != 0) throwFileError(err, name);
  if (S_ISDIR(st.st_mode)) throwFileError(EISDIR, name);
  return qint64(st.st_size);
}

// Copies a file byte for byte (the copy the editor loads instead of the
// document's own file, which is never held open).
void copyFile(const QString& from, const QString& to) {
  struct Fd {
    int fd = -1;
    ~Fd() {
      if (fd >= 0) ::close(fd);
    }
  } in, out;
  in.fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) throwFileError(errno, from);
  out.fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out.fd < 0) throwFileError(errno, to);
  std::vector<char> buf(1 << 20);
  for (;;) {
    const ssize_t got = ::read(in.fd, buf.data(), buf.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throwFileError(errno, from);
    }
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out.fd, buf.data() + done, size_t(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        throwFileError(errno, to);
      }
      done += put;
    }
  }
  const int fd = out.fd;
  out.fd = -1;
  if (::close(fd) != 0) throwFileError(errno, to);
}

// A step of an open: a failure goes to the file error messages, and Retry
// runs the step again. False when the user gave up.
template <typename F>
bool fileStep(F&& f) {
  for (;;) {
    try {
      f();
      return true;
    } catch (const VbError& e) {
      if (FileErrors(e.number, e.description) != 4) return false;
    } catch (const std::exception& e) {
      if (FileErrors(51, QString::fromLocal8Bit(e.what())) != 4) return false;
    }
  }
}

// A new editor window for slot n: registered in the table, loaded, shown in
// the main window's work area, tagged with its slot.
frmEditor* createWindow(int16_t n) {
  App& a = app();
  auto* w = new frmEditor();
  a.DocWindows[size_t(n)] = w;
  w->Form_Load();
  if (MDIForm1* main = MDIForm1::instance()) main->addDocumentWindow(w);
  else w->show();
  w->Tag = QString::number(n);
  return w;
}

// Closes and releases a window that was made for an open that failed.
void discardWindow(frmEditor* w, int16_t n) {
  App& a = app();
  if (size_t(n) < a.DocSlots.size()) {
    // Nothing of the failed open is worth asking about.
    a.DocSlots[size_t(n)].Modified = false;
  }
  if (w) {
    w->m_Busy = false;
    if (QMdiSubWindow* sub = w->subWindow()) sub->close();
    else w->close();
  }
  if (size_t(n) < a.DocSlots.size()) a.DocSlots[size_t(n)].Free = true;
}

QAction* recentItem(MenuArray* array, int index) { return array ? array->item(index) : nullptr; }

// True when the file that a save writes (a link's target) lies in the
// program's folder or below it: a data file of the program's own.
bool inProgramFolder(const QString& fileName) {
  const QString folder = QFileInfo(app().AppPath).canonicalFilePath();
  if (folder.isEmpty()) return false;
  const QFileInfo fi(fileName);
  QString target = fi.canonicalFilePath();
  if (target.isEmpty()) target = QFileInfo(fi.absolutePath()).canonicalFilePath() + QLatin1Char('/') + fi.fileName();
  return target.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

void CreateDocumentSlots() {
  App& a = app();
  a.DocWindows.assign(1, QPointer<QWidget>());
  a.DocSlots.assign(1, DocSlot{});
  // Slot 0 is the main window's and never free for a document.
  a.DocSlots[0].Free = false;
  if (MDIForm1* main = MDIForm1::instance()) a.DocWindows[0] = main;
}

int SlotOfTag(const QString& tag) {
  bool ok = false;
  const int n = tag.trimmed().toInt(&ok);
  return ok && n >= 0 && size_t(n) < app().DocSlots.size() ? n : -1;
}

int16_t FindFreeSlot() {
  App& a = app();
  if (a.DocSlots.empty()) CreateDocumentSlots();
  for (size_t i = 1; i < a.DocSlots.size(); ++i) {
    if (a.DocSlots[i].Free) {
      a.DocSlots[i].Free = false;
      return int16_t(i);
    }
  }
  if (a.DocSlots.size() >= size_t(INT16_MAX)) throw VbError(6, vbErrorDescription(6));
  a.DocSlots.push_back(DocSlot{false, false, 0, QString()});
  a.DocWindows.emplace_back();
  return int16_t(a.DocSlots.size() - 1);
}

frmEditor* NewDocument() {
  App& a = app();
  StepRunner steps;
  int16_t n = -1;
  QPointer<frmEditor> w;
  if (!steps.step([&] { n = FindFreeSlot(); })) return nullptr;
  steps.step([&] { w = createWindow(n); });
  const QString name = QStringLiteral("Untitled ") + QString::number(n);
  steps.step([&] {
    if (w) w->setCaption(name);
  });
  steps.step([&] {
    DocSlot& s = a.DocSlots.at(size_t(n));
    s.SchemeNumber = a.CurrentRecord;
    s.FileName = name;
  });
  steps.step([&] {
    AddRecentFile(name);
    RefreshRecentMenus();
  });
  steps.step([&] {
    if (w) w->SetDefaultColor();
  });
  steps.step([&] { a.DocSlots.at(size_t(n)).Modified = false; });
  steps.step([&] { scriptHooks().RunLoadDoc(a.DocSlots.at(size_t(n)).FileName); });
  return w;
}

frmEditor* OpenDocument(const QString& fileName) {
  QString name = fileName;
  return OpenDocument(name);
}

frmEditor* OpenDocument(QString& fileName) {
  App& a = app();
  fileName = fileName.trimmed();
  const QString name = fileName;
  if (name.isEmpty()) return nullptr;

  int16_t n = -1;
  QPointer<frmEditor> w;
  const auto giveUp = [&]() -> frmEditor* {
    discardWindow(w, n);
    PruneRecentFiles();
    RefreshRecentMenus();
    return nullptr;
  };

  qint64 length = 0;
  if (!fileStep([&] { length = readTest(name); })) return giveUp();
  if (length == 0) {
    dialogs().messageBox(QStringLiteral("The file [") + name + QStringLiteral("] is empty."), MsgButtons::OK,
                         MsgIcon::None, QStringLiteral("File Error !"));
    return nullptr;
  }
  if (!fileStep([&] {
        if (n < 0) n = FindFreeSlot();
        if (!w) w = createWindow(n);
        a.DocSlots.at(size_t(n)).SchemeNumber = a.CurrentRecord;
      }))
    return giveUp();
  if (!fileStep([&] { copyFile(name, a.Temp2File); })) return giveUp();
  if (!fileStep([&] {
        const QString folder = FolderOf(name);
        a.CMDialog1.initDir = folder;
        WriteSetting(QStringLiteral("Startup"), QStringLiteral("LastPath"), folder);
      }))
    return giveUp();
  if (!fileStep([&] {
        if (w) w->SetDefaultColor();
      }))
    return giveUp();
  if (!fileStep([&] {
        if (w) w->rtfTextBox->LoadFile(a.Temp2File, endsInRtf(name) ? 0 : 1);
      }))
    return giveUp();
  if (!fileStep([&] {
        a.DocSlots.at(size_t(n)).FileName = name;
        if (w) w->setCaption(ShortenPath(name, 25));
      }))
    return giveUp();
  if (!fileStep([&] {
        AddRecentFile(name);
        RefreshRecentMenus();
      }))
    return giveUp();
  if (!fileStep([&] { a.DocSlots.at(size_t(n)).Modified = false; })) return giveUp();

  // The macro hook never stops an open; an error it leaves behind only
  // switches off this window's Macro menu.
  StepRunner hook;
  bool macroOk = true;
  hook.step([&] { macroOk = scriptHooks().RunLoadDoc(a.DocSlots.at(size_t(n)).FileName); });
  if ((!macroOk || hook.lastError()) && w && w->mnuMacro) w->mnuMacro->menuAction()->setEnabled(false);
  return w;
}

bool SaveDocument(frmEditor* window, const QString& fileName) {
  App& a = app();
  StepRunner steps;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  steps.step([&] {
    if (!window) throw VbError(91, vbErrorDescription(91));
    // The new content replaces the file in one step, so a save that fails
    // half way (a full disk) leaves the file as it was.
    const QByteArray bytes =
        endsInRtf(fileName) ? window->rtfTextBox->TextRTF() : window->rtfTextBox->Text().toLatin1();
    SafeWriteOptions options;
    // A document in a folder we may not add files to is overwritten in place;
    // the program's own files are only ever replaced whole.
    options.allowDirectWriteFallback = !inProgramFolder(fileName);
    safeWriteFile(fileName, bytes, options);
  });
  QApplication::restoreOverrideCursor();
  if (const auto& e = steps.lastError()) {
    dialogs().messageBox(e->description + QStringLiteral("\r\nFile not saved."), MsgButtons::OK,
                         MsgIcon::Information);
    return false;
  }
  const int n = SlotOfTag(window->Tag);
  StepRunner after;
  after.step([&] {
    if (n >= 0) a.DocSlots.at(size_t(n)).FileName = fileName;
  });
  after.step([&] { window->setCaption(ShortenPath(fileName, 25).toUpper()); });
  after.step([&] {
    if (fileName.toUpper().contains(QStringLiteral("MAIN.VBS"))) scriptHooks().ReloadMainScript();
  });
  after.step([&] {
    if (n >= 0) a.DocSlots.at(size_t(n)).Modified = false;
  });
  after.step([&] {
    AddRecentFile(fileName);
    RefreshRecentMenus();
  });
  return true;
}

void AddRecentFile(const QString& fileName) {
  StepRunner steps;
  steps.step([&] {
    if (!FileExists(fileName)) return;
    const int c = RecentFileCapacity;
    const QString upper = fileName.toUpper();
    bool found = false;
    for (int k = c; k >= 1; --k) {
      const QString v = ReadSetting(kRecent, recentKey(k), QString());
      const QString target = recentKey(found ? k + 1 : k);
      if (v.toUpper() == upper) found = true;
      if (!v.isEmpty()) WriteSetting(kRecent, target, v);
    }
    if (!found) {
      for (int k = c - 1; k >= 1; --k) {
        const QString v = ReadSetting(kRecent, recentKey(k), QString());
        if (!v.isEmpty()) WriteSetting(kRecent, recentKey(k + 1), v);
      }
    }
    WriteSetting(kRecent, recentKey(1), fileName);
  });
}

QString RecentFileCaption(int number, const QString& separator, const QString& path) {
  // An "&" of the path is shown as itself, not as an access key.
  QString shown = ShortenPath(path, 25);
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QLatin1Char('&') + QString::number(number) + separator + shown;
}

void RefreshRecentMenus() {
  StepRunner steps;
  if (ReadSetting(kRecent, recentKey(1), QString()).isEmpty()) return;
  const SettingPairs pairs = ReadSection(kRecent);
  MDIForm1* main = MDIForm1::instance();
  const QList<frmEditor*> editors = editorWindows();
  for (size_t k = 0; k < pairs.size() && k < size_t(RecentFileCapacity); ++k) {
    const QString& p = pairs[k].second;
    const int i = int(k) + 1;
    steps.step([&] {
      if (!main) return;
      if (QAction* sep = recentItem(main->mnuRecentFile, 0)) sep->setVisible(true);
      if (QAction* it = recentItem(main->mnuRecentFile, i)) {
        it->setText(RecentFileCaption(i, QStringLiteral(" "), p));
        MenuArray::setTag(it, p);
        it->setVisible(true);
      }
    });
    for (frmEditor* w : editors) {
      steps.step([&] {
        if (QAction* sep = recentItem(w->mnuRecentFile, 0)) sep->setVisible(true);
        if (QAction* it = recentItem(w->mnuRecentFile, i)) {
          it->setText(RecentFileCaption(i, QStringLiteral("  "), p));
          MenuArray::setTag(it, p);
          it->setVisible(true);
        }
      });
    }
  }
}

void PruneRecentFiles() {
  StepRunner steps;
  SettingPairs pairs;
  steps.step([&] {
    pairs = ReadSection(kRecent);
    DeleteSettings(kRecent);
  });
  const int m = int(pairs.size());
  steps.step([&] {
    if (MDIForm1* main = MDIForm1::instance()) {
      if (QAction* sep = recentItem(main->mnuRecentFile, 0)) sep->setVisible(false);
      for (int i = 1; i <= m; ++i)
        if (QAction* it = recentItem(main->mnuRecentFile, i)) it->setVisible(false);
    }
  });
  for (frmEditor* w : editorWindows()) {
    steps.step([&] {
      for (int i = 1; i <= m; ++i)
        if (QAction* it = recentItem(w->mnuRecentFile, i)) it->setVisible(false);
    });
  }
  steps.step([&] {
    int k = 0;
    for (const auto& kv : pairs)
      if (FileExists(kv.second)) WriteSetting(kRecent, recentKey(++k), kv.second);
  });
}

QString ShortenPath(const QString& path, int maxLength) {
  if (path.size() <= maxLength) return path;
  const qsizetype len = path.size();
  // The search starts at character position len - (maxLength - 6), counted from 1.
  const qsizetype start = len - (qsizetype(maxLength) - 6);
  const qsizetype from = start < 1 ? 0 : start - 1;
  const qsizetype slash = from >= len ? -1 : path.indexOf(QLatin1Char('/'), from);
  const QString head = path.left(3) + QStringLiteral(" ...");
  return slash < 0 ? head : head + path.mid(slash);
}

}  // namespace qv
