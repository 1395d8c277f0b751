/*
 * Carries a failed file operation from errno to a message box, next to small path routines that
 * work on the text of a name. throwFileError maps an errno to a program code with its description
 * and throws both as a VbError. Whoever catches it passes them to FileErrors, where a result of 4
 * means that the user wants another attempt. OpenFileChecked is such a catcher: it loops around
 * openOnce until a file is open, the user declines or the error is not retried.
 */
#include "app/file_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_state.h"
#include "app/vb_error.h"
#include "platform/dialogs.h"

namespace qv {

bool FileExists(const QString& path) {
  const QString p = path.trimmed();
  if (p.isEmpty() || p.endsWith(QLatin1Char('/'))) return false;
  struct stat st {};
  if (::stat(QFile::encodeName(p).constData(), &st) != 0) return false;
  return S_ISREG(st.st_mode);
}

QString AddBackslash(const QString& path) {
  const QString p = path.trimmed();
  if (p.isEmpty()) return QString();
  return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

// For "/home/a/part.nc" the last slash is at index 7, so this gives "part.nc" and FolderOf gives
// "/home/a/". The caller's string is changed as well: it comes back trimmed.
QString FileTitle(QString& path) {
  path = path.trimmed();
  const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
  return i < 0 ? QString() : path.mid(i + 1);
}

QString FolderOf(QString& path) {
  path = path.trimmed();
  const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
  return i < 0 ? path : path.left(i + 1);
}

// The copy is a non-const lvalue, so the call below picks the overload that trims in place instead
// of calling itself, and the caller's string stays untouched.
QString FileTitle(const QString& path) {
  QString p = path;
  return FileTitle(p);
}

QString FolderOf(const QString& path) {
  QString p = path;
  return FolderOf(p);
}

QString ChangeExtension(QString& name, const QString& extension) {
  // Only a dot exactly four characters from the end counts as an extension to overwrite:
  // "part.txt" with "html" becomes "part.htm", while "part.nc" with "txt" becomes "part.nc.txt".
  if (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.')) {
    // Overwrite from the dot on, keeping the name's length.
    const QString repl = (QLatin1Char('.') + extension).left(4);
    name.replace(name.size() - 4, repl.size(), repl);
  } else {
    name += QLatin1Char('.') + extension;
  }
  return name;
}

QString AskSaveName(const QString& name) {
  // A reference, not a copy: the proposed name goes into the shared dialog state, where
  // OpenDocument also leaves the last folder as initDir.
  FileDialogState& dlg = app().CMDialog1;
  dlg.fileName = name;
  const auto chosen = dialogs().saveFile(dlg);
  return chosen ? *chosen : QString();
}

int fileErrorFromErrno(int err, const QString& path) {
  switch (err) {
    case ENOENT: {
      // A missing folder on the way is "path not found", a missing file "file not found".
      if (!path.isEmpty()) {
        // With no file "/x/y.nc", the code is 76 when "/x" is missing too and 53 when only the
        // file is. An empty path can't be checked and gives 53.
        const QFileInfo fi(path);
        if (!fi.absoluteDir().exists()) return 76;
      }
      return 53;
    }
    case ENOTDIR: return 76;
    case EACCES:
    case EPERM: return 70;
    case EROFS:
    case EISDIR:
    case ETXTBSY: return 75;
    case ENOSPC:
    case EDQUOT: return 61;
    case EIO: return 57;
    case ENAMETOOLONG:
    case EINVAL: return 64;
    case EMFILE:
    case ENFILE: return 67;
    case EEXIST: return 58;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return 68;
    case EBUSY: return 71;
    default: return 1000 + err;  // no code of ours: keeps the system's own description
  }
}

QString fileErrorDescription(int code, int err) {
  // Undoes the offset added by fileErrorFromErrno: errno 12 without a code of its own travels as
  // 1012 and is described by strerror(12). Program codes must therefore stay below 1000.
  if (code >= 1000) return QString::fromLocal8Bit(std::strerror(code - 1000));
  if (code == 0 && err) return QString::fromLocal8Bit(std::strerror(err));
  return vbErrorDescription(code);
}

void throwFileError(int err, const QString& path) {
  const int code = fileErrorFromErrno(err, path);
  throw VbError(code, fileErrorDescription(code, err));
}

int FileErrors(int code, const QString& description) {
  const QString title = QStringLiteral("File Error");
  QString msg;
  // Codes 68 and 71 switch this to Retry and Cancel, as the device may become ready in the
  // meantime. The others offer OK alone, which ends a caller's retry loop.
  MsgButtons buttons = MsgButtons::OK;
  switch (code) {
    case 52:
    case 64: msg = QStringLiteral("That filename is illegal."); break;
    case 54: msg = QStringLiteral("Can't open your file for that type of access."); break;
    case 55: msg = QStringLiteral("That file is already open."); break;
    case 57: msg = QStringLiteral("The disk is full."); break;
    case 62:
      msg = QStringLiteral("This file has a nonstandard end-of-file marker,"
                           "or an attempt was made to read beyond the end-of-file marker.");
      break;
    case 68:
      msg = QStringLiteral("That device appears to be unavailable.");
      buttons = MsgButtons::RetryCancel;
      break;
    case 71:
      msg = QStringLiteral("The disk is not ready.");
      buttons = MsgButtons::RetryCancel;
      break;
    case 76: msg = QStringLiteral("That path doesn't exist."); break;
    default: msg = description.isEmpty() ? fileErrorDescription(code) : description; break;
  }
  const MsgResult r = dialogs().messageBox(msg, buttons, MsgIcon::Exclamation, title);
  switch (r) {
    case MsgResult::Retry: return 4;
    case MsgResult::Cancel: return 2;
    default: return 1;
  }
}

namespace {

OpenFaultHook g_openFault = nullptr;

bool matchesSemicolonDash(const QString& name) {
  // "*;-?*": ";-" followed by at least one more character.
  const qsizetype i = name.indexOf(QStringLiteral(";-"));
  // "a;-b" matches, as the mark at index 1 leaves a character at index 3; "a;-" has length 3 and
  // doesn't.
  return i >= 0 && i + 2 < name.size();
}

// One attempt to open; throws VbError on failure.
CheckedFile openOnce(const QString& name, int mode, int recordLength) {
  int flags = 0;
  QIODevice::OpenMode qmode;
  switch (mode) {
    case ModeOutput: flags = O_WRONLY | O_CREAT | O_TRUNC; qmode = QIODevice::WriteOnly; break;
    case ModeInput: flags = O_RDONLY; qmode = QIODevice::ReadOnly; break;
    case ModeAppend: flags = O_WRONLY | O_CREAT | O_APPEND; qmode = QIODevice::WriteOnly | QIODevice::Append; break;
    case ModeRandom:
    case ModeBinary: flags = O_RDWR | O_CREAT; qmode = QIODevice::ReadWrite; break;
    default: return {};
  }
  // Asked before the real open, so that a simulated failure neither creates nor truncates the
  // file.
  if (g_openFault)
    if (const int err = g_openFault(name)) throwFileError(err, name);
  const QByteArray path = QFile::encodeName(name);
  const int fd = ::open(path.constData(), flags | O_CLOEXEC, 0666);
  if (fd < 0) throwFileError(errno, name);
  struct stat st {};
  // Opening a directory read-only succeeds on Linux, so ModeInput needs this check to report it as
  // an error. The descriptor has no owner yet and must be closed by hand before the throw.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throwFileError(EISDIR, name);
  }
  CheckedFile out;
  out.file = std::make_unique<QFile>();
  // On success AutoCloseHandle passes the descriptor to the QFile, which closes it when the
  // CheckedFile goes away. On failure it is still ours to close.
  if (!out.file->open(fd, qmode, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw VbError(75, vbErrorDescription(75));
  }
  out.recordLength = recordLength;
  return out;
}

}  // namespace

void setOpenFaultHook(OpenFaultHook hook) { g_openFault = hook; }

CheckedFile OpenFileChecked(const QString& name, int mode, int recordLength, bool prompt) {
  // Declared outside the loop so that progress survives an exception: a Retry after a failed open
  // goes straight back to openOnce, without asking the replace or create question again.
  enum Step { NameRule, Questions, Open } step = NameRule;
  for (;;) {
    try {
      if (step == NameRule) {
        if (matchesSemicolonDash(name)) throw VbError(64, vbErrorDescription(64));
        step = Questions;
      }
      if (step == Questions) {
        if (prompt) {
          struct stat st {};
          const bool exists = ::stat(QFile::encodeName(name).constData(), &st) == 0 && S_ISREG(st.st_mode);
          if (mode == ModeOutput && exists) {
            if (dialogs().messageBox(QStringLiteral("Replace contents of ") + name + QStringLiteral("?"),
                                     MsgButtons::OKCancel, MsgIcon::Exclamation,
                                     QStringLiteral("Replace File?")) == MsgResult::Cancel)
              return {};
          }
          if (!exists) {
            if (dialogs().messageBox(QStringLiteral("The file ") + name + QStringLiteral(" does not exist. ") +
                                         QStringLiteral("Do you want to create it?"),
                                     MsgButtons::OKCancel, MsgIcon::None,
                                     QStringLiteral("Create File?")) == MsgResult::Cancel)
              return {};
          }
        }
        step = Open;
      }
      if (mode < ModeOutput || mode > ModeBinary) return {};
      return openOnce(name, mode, recordLength);
    } catch (const VbError& e) {
      if (FileErrors(e.number, e.description) != 4) return {};
      // Retry repeats the step that failed.
    }
  }
}

}  // namespace qv
