#pragma once
// Small path and file routines shared by the whole program, and the one place
// that turns a file error into a message for the user.

#include <QFile>
#include <QString>
#include <memory>

namespace qv {

// True when the trimmed path is not empty, does not end in "/", and names an
// existing ordinary file. Never fails.
bool FileExists(const QString& path);
// Trims the path and ends it in "/"; a blank path gives "".
QString AddBackslash(const QString& path);
// Trim the caller's path in place, then give the part after the last "/"
// (FileTitle; "" without any "/") or up to and including it (FolderOf; the
// whole path without any "/").
QString FileTitle(QString& path);
QString FolderOf(QString& path);
QString FileTitle(const QString& path);
QString FolderOf(const QString& path);
// A three-character extension is overwritten in place; otherwise "." and the
// extension are appended. The caller's name changes too.
QString ChangeExtension(QString& name, const QString& extension);
// The main window's save dialog with the name proposed; "" on cancel.
QString AskSaveName(const QString& name);

// Open modes of OpenFileChecked.
enum OpenMode { ModeOutput = 1, ModeInput = 2, ModeAppend = 3, ModeRandom = 4, ModeBinary = 5 };

// A file opened for one operation. recordLength is kept for record access.
struct CheckedFile {
  std::unique_ptr<QFile> file;
  int recordLength = 0;
  explicit operator bool() const { return bool(file); }
};

// Opens a file as the program's file routines do: the ";-" name rule, the
// replace and create questions when prompt is set, every failure through
// FileErrors with Retry repeating the open. An empty result means nothing was
// opened.
CheckedFile OpenFileChecked(const QString& name, int mode, int recordLength, bool prompt);

// Shows the message for a file error code and returns the button pressed:
// 1 OK, 2 Cancel, 4 Retry. description is used for codes without a message.
int FileErrors(int code, const QString& description = QString());

// The program's file error code for an errno value from an operation on path.
int fileErrorFromErrno(int err, const QString& path = QString());
// The description that goes with a file error code (the system's own text for
// errno values without a code of ours).
QString fileErrorDescription(int code, int err = 0);

// Tests make the next opens fail: the hook returns an errno to fail with, or 0.
using OpenFaultHook = int (*)(const QString& path);
void setOpenFaultHook(OpenFaultHook hook);

// Throws VbError for the current errno of an operation on path.
[[noreturn]] void throwFileError(int err, const QString& path);

}  // namespace qv
