// Scripting.FileSystemObject with its File, Folder, Files, Folders and
// TextStream objects. Paths use "/"; relative paths are taken from the
// current folder. Text files are read and written one character per byte
// (Latin-1), or as UTF-16 when a stream is opened as Unicode. A text stream
// ends a line at CR LF, LF or CR and writes CR LF.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include "platform/vbscript/builtins.h"
#include "platform/vbscript/convert.h"
#include "platform/vbscript/dates.h"
#include "platform/vbscript/errors.h"
#include "platform/vbscript/interpreter.h"
#include "platform/vbscript/objects.h"

namespace qv::vbs {

namespace {

// Gives scripts access to the disk through Qt. FileSystemObject turns path arguments into absolute
// paths and creates FileItem, Collection and TextStream objects, handing each the same life
// handle. FileItem serves files and folders alike and keeps just the path, so its details come
// from the disk at each call; Collection lists a folder's direct children. TextStream loads the
// whole file when reading and keeps the file open when writing. Failures are raised as script
// errors, and steps completed before one are not undone.
enum IoMode { ForReading = 1, ForWriting = 2, ForAppending = 8 };

// An empty path is refused here because absolute() would turn it into the current folder itself.
QString pathArg(Args a, size_t i) {
  QString p = argString(a, i);
  if (p.isEmpty()) raise(ErrBadFileNameOrNumber);
  return p;
}

// An invalid time gives 0. The division is between integers, so milliseconds are dropped: 1500 ms
// counts as 1 second.
double dateOf(const QDateTime& dt) {
  if (!dt.isValid()) return 0;
  QDate d = dt.date();
  double day = 0;
  serialFromDate(d.year(), d.month(), d.day(), day);
  return combine(day, double(dt.time().msecsSinceStartOfDay() / 1000));
}

// Joins a relative path to the current folder of the process, then resolves "..", "." and doubled
// slashes as text, without asking the disk. A trailing slash is lost too, so a caller to whom it
// matters must look at the path beforehand.
QString absolute(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

bool hasWildcards(const QString& name) { return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')); }

// The files (or folders) a pattern names: a path, or wildcards in
// its last part.
QStringList expand(const QString& spec, bool folders) {
  QFileInfo info(spec);
  QString name = info.fileName();
  // A plain path counts only if it exists and is of the kind asked for, so a folder's path given
  // for files yields an empty list. Callers turn an empty list into their own error.
  if (!hasWildcards(name)) {
    QFileInfo fi(absolute(spec));
    if (fi.exists() && fi.isDir() == folders) return {fi.absoluteFilePath()};
    return {};
  }
  QDir dir(absolute(info.path()));
  QStringList out;
  // Hidden and System bring in dot files, which QDir leaves out by default. NoDotAndDotDot matters
  // above all for deletion, where "*" would otherwise name the folder itself and its parent.
  QDir::Filters filter = (folders ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files) | QDir::Hidden | QDir::System;
  for (const QString& n : dir.entryList({name}, filter, QDir::Name)) out << dir.absoluteFilePath(n);
  return out;
}

// Copies depth first and merges into a folder that is already there, since mkpath also succeeds
// for an existing one. A failed step returns false for the caller to raise, while an existing file
// without overwrite raises here at once. In both cases the files copied so far remain.
bool copyFolderTree(const QString& from, const QString& to, bool overwrite) {
  QDir src(from);
  if (!QDir().mkpath(to)) return false;
  for (const QFileInfo& fi : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    QString target = to + QLatin1Char('/') + fi.fileName();
    if (fi.isDir()) {
      if (!copyFolderTree(fi.absoluteFilePath(), target, overwrite)) return false;
    } else {
      if (QFile::exists(target)) {
        if (!overwrite) raise(ErrFileAlreadyExists);
        QFile::remove(target);
      }
      if (!QFile::copy(fi.absoluteFilePath(), target)) return false;
    }
  }
  return true;
}

// Adds up the file sizes of the whole tree by walking it, so the cost grows with the number of
// files below the folder.
qint64 folderSize(const QString& path) {
  qint64 total = 0;
  QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    total += it.fileInfo().size();
  }
  return total;
}

// A Long ends at 2147483647, so a larger size is returned as a Double.
Variant sizeValue(qint64 n) {
  if (n <= INT32_MAX) return Variant::longValue(int32_t(n));
  return Variant::dbl(double(n));
}

// ---------------------------------------------------------------- streams

class TextStream : public Object {
 public:
  // Reading loads all text at once and closes the file, so later changes on disk are not seen and
  // the read members work on text_ and pos_ alone. Writing and appending leave the file open until
  // Close or the destructor.
  TextStream(LifePtr life, const QString& path, int mode, bool unicode, bool create)
      : life_(std::move(life)), mode_(mode), unicode_(unicode), file_(path) {
    bool exists = file_.exists();
    if (mode == ForReading) {
      if (!exists) raise(ErrFileNotFound);
      if (!file_.open(QIODevice::ReadOnly)) raise(ErrPermissionDenied);
      // Checked before readAll, so that an oversized file is refused without being loaded.
      if (file_.size() > kMaxStringLength) raise(ErrOutOfMemory);
      QByteArray bytes = file_.readAll();
      file_.close();
      if (unicode_) {
        QStringDecoder dec(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        // The byte order mark is no part of the text and would otherwise be in the way of the
        // first character. A file without one is decoded in the same byte order.
        if (bytes.startsWith("\xFF\xFE")) bytes.remove(0, 2);
        text_ = dec.decode(bytes);
      } else {
        text_ = QString::fromLatin1(bytes);
      }
      return;
    }
    // A missing file that may not be created is reported first. The folder test then separates a
    // missing folder from a refused open, which would otherwise both end as permission denied.
    if (!exists && !create) raise(ErrFileNotFound);
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) raise(ErrPathNotFound);
    QIODevice::OpenMode om = QIODevice::WriteOnly | (mode == ForAppending ? QIODevice::Append : QIODevice::Truncate);
    if (!file_.open(om)) raise(ErrPermissionDenied);
    // Size 0 means a new or truncated file. Appending to a file with content must not put a second
    // mark in the middle of the text.
    if (unicode_ && file_.size() == 0) file_.write("\xFF\xFE", 2);
  }
  ~TextStream() override { file_.close(); }

  QString typeName() const override { return QStringLiteral("TextStream"); }

  Variant invoke(const QString& name, Args args, CallType) override {
    if (sameName(name, "Close")) {
      checkArgs(args, 0, 0, name);
      file_.close();
      closed_ = true;
      return {};
    }
    if (sameName(name, "AtEndOfStream")) {
      reading();
      return Variant::boolean(pos_ >= text_.size());
    }
    if (sameName(name, "AtEndOfLine")) {
      reading();
      return Variant::boolean(pos_ >= text_.size() || text_[pos_] == QLatin1Char('\r') || text_[pos_] == QLatin1Char('\n'));
    }
    // Line and Column answer in each mode and after Close, as both reading and writing keep the
    // counters up to date.
    if (sameName(name, "Line")) return Variant::longValue(line_);
    if (sameName(name, "Column")) return Variant::longValue(column_);
    if (sameName(name, "ReadLine")) {
      checkArgs(args, 0, 0, name);
      reading();
      if (pos_ >= text_.size()) raise(ErrInputPastEnd);
      // The line is returned without its end, which skipLineEnd then passes. For "ab" CR LF "cd"
      // the first call returns "ab" and moves pos_ from 0 to 4; the second returns "cd" and
      // reaches the end at 6.
      qsizetype start = pos_;
      while (pos_ < text_.size() && text_[pos_] != QLatin1Char('\r') && text_[pos_] != QLatin1Char('\n')) ++pos_;
      QString line = text_.mid(start, pos_ - start);
      skipLineEnd();
      return Variant::string(line);
    }
    if (sameName(name, "SkipLine")) {
      checkArgs(args, 0, 0, name);
      reading();
      if (pos_ >= text_.size()) raise(ErrInputPastEnd);
      while (pos_ < text_.size() && text_[pos_] != QLatin1Char('\r') && text_[pos_] != QLatin1Char('\n')) ++pos_;
      skipLineEnd();
      return {};
    }
    if (sameName(name, "Read") || sameName(name, "Skip")) {
      checkArgs(args, 1, 1, name);
      reading();
      int32_t n = toLong(args[0].get());
      if (n < 0) raise(ErrInvalidCall);
      // Reading 0 characters at the end is allowed and gives an empty string.
      if (pos_ >= text_.size() && n > 0) raise(ErrInputPastEnd);
      QString out = text_.mid(pos_, n);
      // mid stops at the end of the text, so the number of characters really taken is used and not
      // n; otherwise advance would index past the end.
      advance(out.size());
      if (sameName(name, "Skip")) return {};
      return Variant::string(out);
    }
    if (sameName(name, "ReadAll")) {
      checkArgs(args, 0, 0, name);
      reading();
      if (pos_ >= text_.size()) raise(ErrInputPastEnd);
      QString out = text_.mid(pos_);
      advance(out.size());
      return Variant::string(out);
    }
    if (sameName(name, "Write")) {
      checkArgs(args, 1, 1, name);
      write(toStr(args[0].get()));
      return {};
    }
    if (sameName(name, "WriteLine")) {
      checkArgs(args, 0, 1, name);
      write((given(args, 0) ? toStr(args[0].get()) : QString()) + QStringLiteral("\r\n"));
      return {};
    }
    if (sameName(name, "WriteBlankLines")) {
      checkArgs(args, 1, 1, name);
      int32_t n = toLong(args[0].get());
      if (n < 0) raise(ErrInvalidCall);
      // Each blank line takes two characters. The widening comes before the multiplication, so a
      // large n cannot overflow 32 bits, and the test comes before the text is built.
      checkStringLength(qsizetype(n) * 2);
      write(QStringLiteral("\r\n").repeated(n));
      return {};
    }
    raise(ErrNoSuchMember, name);
  }

 private:
  // Guards the members that read. Closed is tested before the mode, so a closed stream reports the
  // same error whatever it was opened for.
  void reading() {
    if (closed_) raise(ErrBadFileNameOrNumber);
    if (mode_ != ForReading) raise(ErrBadFileMode);
  }

  // Moves pos_ by n characters and keeps line and column in step; the caller makes sure that n
  // characters are left. A CR followed by LF changes nothing and the LF counts the line, so a CR
  // LF pair counts once even when a Read stops between the two. A CR on its own counts as a line
  // end.
  void advance(qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
      QChar c = text_[pos_ + i];
      if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(pos_ + i + 1 < text_.size() && text_[pos_ + i + 1] == QLatin1Char('\n')))) {
        ++line_;
        column_ = 1;
      } else if (c != QLatin1Char('\r')) {
        ++column_;
      }
    }
    pos_ += n;
  }

  // Steps over one line end: CR LF, LF or CR.
  void skipLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\r')) {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n')) ++pos_;
    } else if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n')) {
      ++pos_;
    }
    // Counted even when the text ends without a line end, so reading an unfinished last line also
    // moves Line on.
    ++line_;
    column_ = 1;
  }

  void write(const QString& s) {
    if (closed_) raise(ErrBadFileNameOrNumber);
    if (mode_ == ForReading) raise(ErrBadFileMode);
    QByteArray bytes;
    if (unicode_) {
      // The length is in bytes, two for each UTF-16 unit, because the count returned by the file
      // is compared with it below.
      bytes = QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    } else {
      bytes = s.toLatin1();
    }
    // QFile::write returns the bytes it took or -1, so one comparison covers both a short and a
    // failed write.
    if (file_.write(bytes) != bytes.size()) raise(57);
    // Only LF starts a new line here and CR is ignored, so the CR LF of WriteLine counts once.
    for (QChar c : s) {
      if (c == QLatin1Char('\n')) {
        ++line_;
        column_ = 1;
      } else if (c != QLatin1Char('\r')) {
        ++column_;
      }
    }
  }

  LifePtr life_;
  int mode_;
  bool unicode_;
  QFile file_;
  QString text_;
  // Index into text_ of the next character to read; it stays between 0 and the text's size, and is
  // unused when writing.
  qsizetype pos_ = 0;
  int32_t line_ = 1;
  int32_t column_ = 1;
  // Kept apart from the state of file_, which in reading mode is closed from the start and so
  // cannot tell whether the script has called Close.
  bool closed_ = false;
};

// ---------------------------------------------------------------- files and folders

Object* makeFile(const LifePtr& life, const QString& path);
// Declared ahead of the classes because Collection hands out files and folders, while a folder in
// turn hands out Collections.
Object* makeFolder(const LifePtr& life, const QString& path);

// Accepts -2 to 0, with 0 as the default. The callers open the stream as Unicode for -1 alone, so
// 0 and -2 both mean one byte per character.
int openFormat(Args a, size_t i) {
  int f = given(a, i) ? argLong(a, i) : 0;
  if (f < -2 || f > 0) raise(ErrInvalidCall);
  return f;
}

// Defaults to reading. TextStream treats each mode other than reading as one that writes, so other
// numbers have to be stopped here.
int ioMode(Args a, size_t i) {
  int m = given(a, i) ? argLong(a, i) : ForReading;
  if (m != ForReading && m != ForWriting && m != ForAppending) raise(ErrInvalidCall);
  return m;
}

// A live view of one folder: only the path is kept and names() lists the disk for each request, so
// Count can change between two calls. The flag folders_ decides whether subfolders or files are
// listed and which kind of object is handed out.
class Collection : public Object {
 public:
  Collection(LifePtr life, QString path, bool folders) : life_(std::move(life)), path_(std::move(path)), folders_(folders) {}
  QString typeName() const override { return folders_ ? QStringLiteral("Folders") : QStringLiteral("Files"); }
  Variant invoke(const QString& name, Args args, CallType) override {
    if (sameName(name, "Count")) {
      checkArgs(args, 0, 0, name);
      return Variant::longValue(int32_t(names().size()));
    }
    if (name.isEmpty() || sameName(name, "Item")) {
      checkArgs(args, 1, 1, QStringLiteral("Item"));
      QString n = toStr(args[0].get());
      // The name is compared exactly, upper and lower case included, with the direct children. A
      // name that contains a slash therefore finds nothing.
      for (const QString& e : names())
        if (e == n) return Variant::object(folders_ ? makeFolder(life_, path_ + QLatin1Char('/') + e) : makeFile(life_, path_ + QLatin1Char('/') + e));
      raise(folders_ ? ErrPathNotFound : ErrFileNotFound);
    }
    if (folders_ && sameName(name, "Add")) {
      checkArgs(args, 1, 1, name);
      // mkdir makes a single level and fails if its parent is missing; that case is reported as
      // permission denied, like other failures to create.
      QString target = path_ + QLatin1Char('/') + toStr(args[0].get());
      if (QFileInfo::exists(target)) raise(ErrFileAlreadyExists);
      if (!QDir().mkdir(target)) raise(ErrPermissionDenied);
      return Variant::object(makeFolder(life_, target));
    }
    raise(ErrNoSuchMember, name);
  }
  bool enumerate(std::vector<Variant>& items) override {
    // The objects are all made before the loop in the script starts, so a script may delete or
    // move items while it walks through them.
    for (const QString& e : names())
      items.push_back(Variant::object(folders_ ? makeFolder(life_, path_ + QLatin1Char('/') + e) : makeFile(life_, path_ + QLatin1Char('/') + e)));
    return true;
  }

 private:
  QStringList names() const {
    QDir dir(path_);
    return dir.entryList((folders_ ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files) | QDir::Hidden | QDir::System, QDir::Name);
  }
  LifePtr life_;
  QString path_;
  bool folders_;
};

// Stands for a file or a folder by its path, with folder_ fixed at creation and choosing which
// members exist. The object outlives what it names: after Delete the path stays, and later calls
// meet a missing file.
class FileItem : public Object {
 public:
  FileItem(LifePtr life, QString path, bool folder) : life_(std::move(life)), path_(std::move(path)), folder_(folder) {}
  QString typeName() const override { return folder_ ? QStringLiteral("Folder") : QStringLiteral("File"); }

  Variant invoke(const QString& name, Args args, CallType) override {
    // Made anew for each call, because a QFileInfo caches what it has read and would return old
    // sizes and dates.
    QFileInfo fi(path_);
    if (name.isEmpty() || sameName(name, "Path") || sameName(name, "ShortPath")) return Variant::string(path_);
    if (sameName(name, "Name") || sameName(name, "ShortName")) return Variant::string(fi.fileName());
    if (sameName(name, "Size")) return sizeValue(folder_ ? folderSize(path_) : fi.size());
    if (sameName(name, "DateLastModified")) return Variant::date(dateOf(fi.lastModified()));
    if (sameName(name, "DateLastAccessed")) return Variant::date(dateOf(fi.lastRead()));
    if (sameName(name, "DateCreated")) {
      // Not every file system records a creation time; the time of the last change then takes its
      // place.
      QDateTime born = fi.birthTime();
      return Variant::date(dateOf(born.isValid() ? born : fi.lastModified()));
    }
    if (sameName(name, "Attributes")) {
      // Starts from 16 for a folder or 32 for a file, then adds 1 if it is not writable and 2 if
      // its name begins with a dot. A read-only file ".profile" gives 32 + 1 + 2 = 35.
      int a = folder_ ? 16 : 32;
      if (!fi.isWritable()) a |= 1;
      if (fi.fileName().startsWith(QLatin1Char('.'))) a |= 2;
      return Variant::longValue(a);
    }
    if (sameName(name, "Type")) {
      if (folder_) return Variant::string(QStringLiteral("File folder"));
      // The suffix is what follows the last dot, so "data.tar.gz" gives "GZ File" and a name
      // without a dot gives just "File".
      QString ext = fi.suffix().toUpper();
      return Variant::string(ext.isEmpty() ? QStringLiteral("File") : ext + QStringLiteral(" File"));
    }
    if (sameName(name, "Drive")) return Variant::string(QString());
    if (sameName(name, "ParentFolder")) {
      QString parent = fi.absolutePath();
      // The root has no parent and returns Nothing, which lets a script that climbs upward find
      // its end.
      if (fi.absoluteFilePath() == QDir::rootPath()) return Variant::nothing();
      return Variant::object(makeFolder(life_, parent));
    }
    if (folder_ && sameName(name, "IsRootFolder")) return Variant::boolean(QDir(path_).isRoot());
    // Arguments after Files or SubFolders pick from the new collection through indexValue, so
    // folder.Files("a.txt") works in one step.
    if (folder_ && sameName(name, "Files")) return indexValue(Variant::object(new Collection(life_, path_, false)), args);
    if (folder_ && sameName(name, "SubFolders")) return indexValue(Variant::object(new Collection(life_, path_, true)), args);
    if (folder_ && sameName(name, "CreateTextFile")) {
      checkArgs(args, 1, 3, name);
      QString target = path_ + QLatin1Char('/') + pathArg(args, 0);
      bool overwrite = given(args, 1) ? argBool(args, 1) : true;
      // Must come before the stream is made, because opening for writing truncates an existing
      // file.
      if (QFileInfo::exists(target) && !overwrite) raise(ErrFileAlreadyExists);
      return Variant::object(new TextStream(life_, target, ForWriting, given(args, 2) && argBool(args, 2), true));
    }
    if (!folder_ && sameName(name, "OpenAsTextStream")) {
      checkArgs(args, 0, 2, name);
      // The last argument forbids creation, so a file that has vanished in the meantime raises an
      // error in each mode.
      return Variant::object(new TextStream(life_, path_, ioMode(args, 0), openFormat(args, 1) == -1, false));
    }
    if (sameName(name, "Delete")) {
      checkArgs(args, 0, 1, name);
      // removeRecursively goes on past items it cannot delete and then returns false, so a folder
      // may be partly emptied when the error is raised.
      bool ok = folder_ ? QDir(path_).removeRecursively() : QFile::remove(path_);
      if (!ok) raise(ErrPermissionDenied);
      return {};
    }
    if (sameName(name, "Copy")) {
      checkArgs(args, 1, 2, name);
      QString dest = absolute(pathArg(args, 0));
      bool overwrite = given(args, 1) ? argBool(args, 1) : true;
      // An existing folder as destination means a copy inside it under the same name: copying
      // "a.txt" to "/b" writes "/b/a.txt". If "/b" does not exist, it becomes the name of the
      // copy.
      if (QFileInfo(dest).isDir()) dest += QLatin1Char('/') + fi.fileName();
      if (folder_) {
        if (!copyFolderTree(path_, dest, overwrite)) raise(ErrPermissionDenied);
      } else {
        if (QFile::exists(dest)) {
          if (!overwrite) raise(ErrFileAlreadyExists);
          QFile::remove(dest);
        }
        if (!QFile::copy(path_, dest)) raise(ErrPermissionDenied);
      }
      return {};
    }
    if (sameName(name, "Move")) {
      checkArgs(args, 1, 1, name);
      QString dest = absolute(pathArg(args, 0));
      if (QFileInfo(dest).isDir()) dest += QLatin1Char('/') + fi.fileName();
      // A move never replaces anything, and unlike Copy it has no overwrite argument.
      if (QFileInfo::exists(dest)) raise(ErrFileAlreadyExists);
      if (!QDir().rename(path_, dest)) raise(ErrPermissionDenied);
      // The object follows the move, so its later calls refer to the new place. Other objects made
      // for the old path keep that path.
      path_ = dest;
      return {};
    }
    raise(ErrNoSuchMember, name);
  }

  void assign(const QString& name, Args args, const Variant& value, bool) override {
    checkArgs(args, 0, 0, name);
    if (sameName(name, "Name")) {
      // The new name is placed in the folder that holds the item now, and path_ is updated only
      // after the rename has succeeded.
      QString target = QFileInfo(path_).absolutePath() + QLatin1Char('/') + toStr(value);
      if (QFileInfo::exists(target)) raise(ErrFileAlreadyExists);
      if (!QDir().rename(path_, target)) raise(ErrPermissionDenied);
      path_ = target;
      return;
    }
    if (sameName(name, "Attributes")) {
      // Only the read-only flag means something here.
      QFile::Permissions p = QFile::permissions(path_);
      // Bit 1 takes the write permission from everyone. Clearing it gives writing back to the
      // owner only, so group and others do not regain what they had before; the other bits of the
      // value are ignored.
      if (toLong(value) & 1) p &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
      else p |= QFile::WriteOwner | QFile::WriteUser;
      QFile::setPermissions(path_, p);
      return;
    }
    raise(ErrNoSuchMember, name);
  }

 private:
  LifePtr life_;
  QString path_;
  bool folder_;
};

Object* makeFile(const LifePtr& life, const QString& path) { return new FileItem(life, path, false); }
Object* makeFolder(const LifePtr& life, const QString& path) { return new FileItem(life, path, true); }

// ---------------------------------------------------------------- the object

class FileSystemObject : public Object {
 public:
  explicit FileSystemObject(Interpreter& in) : life_(in.life()) {}
  QString typeName() const override { return QStringLiteral("FileSystemObject"); }

  // Compares the name with one member after another. Members that only take paths apart work on
  // the text and never touch the disk, while those that open, copy or delete go through absolute()
  // or expand() first.
  Variant invoke(const QString& name, Args a, CallType) override {
    if (sameName(name, "BuildPath")) {
      checkArgs(a, 2, 2, name);
      QString p = argString(a, 0), n = argString(a, 1);
      if (p.isEmpty()) return Variant::string(n);
      // A slash is added only when neither side brings one: "/a" and "b" give "/a/b".
      if (!p.endsWith(QLatin1Char('/')) && !n.startsWith(QLatin1Char('/'))) p += QLatin1Char('/');
      return Variant::string(p + n);
    }
    if (sameName(name, "FileExists")) {
      checkArgs(a, 1, 1, name);
      QFileInfo fi(absolute(argString(a, 0)));
      return Variant::boolean(fi.exists() && !fi.isDir());
    }
    if (sameName(name, "FolderExists")) {
      checkArgs(a, 1, 1, name);
      return Variant::boolean(QFileInfo(absolute(argString(a, 0))).isDir());
    }
    if (sameName(name, "DriveExists")) {
      checkArgs(a, 1, 1, name);
      return Variant::boolean(argString(a, 0) == QLatin1String("/"));
    }
    if (sameName(name, "GetAbsolutePathName")) {
      checkArgs(a, 1, 1, name);
      return Variant::string(absolute(argString(a, 0)));
    }
    if (sameName(name, "GetFileName")) {
      checkArgs(a, 1, 1, name);
      QString p = argString(a, 0);
      while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
      // Trailing slashes are gone by now, so "/a/b/" gives "b". Without a slash lastIndexOf
      // returns -1 and mid(0) keeps the whole name.
      return Variant::string(p == QLatin1String("/") ? QString() : p.mid(p.lastIndexOf(QLatin1Char('/')) + 1));
    }
    if (sameName(name, "GetBaseName") || sameName(name, "GetExtensionName")) {
      checkArgs(a, 1, 1, name);
      QString p = argString(a, 0);
      while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
      QString file = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
      // Both members split at the last dot: "a.tar.gz" has the base name "a.tar" and the extension
      // "gz". Without a dot the whole name is the base and the extension is empty.
      qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
      if (sameName(name, "GetBaseName")) return Variant::string(dot < 0 ? file : file.left(dot));
      return Variant::string(dot < 0 ? QString() : file.mid(dot + 1));
    }
    if (sameName(name, "GetParentFolderName")) {
      checkArgs(a, 1, 1, name);
      QString p = argString(a, 0);
      while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
      qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
      // A name without a slash has no parent in its text and gives an empty string. A slash at
      // index 0 needs its own case, as left(0) would lose the root: "/a" gives "/", while "/a/b"
      // gives "/a".
      if (slash < 0) return Variant::string(QString());
      return Variant::string(slash == 0 ? QStringLiteral("/") : p.left(slash));
    }
    if (sameName(name, "GetDriveName")) {
      checkArgs(a, 1, 1, name);
      return Variant::string(QString());
    }
    if (sameName(name, "GetTempName")) {
      checkArgs(a, 0, 0, name);
      // Makes a name only and creates no file. The number stays below 100000 hex and so fits five
      // digits, padded with zeros: 1A2B hex gives "RAD01A2B.tmp", with the ending put back in
      // lower case after toUpper.
      return Variant::string(QStringLiteral("rad%1.tmp").arg(QRandomGenerator::global()->bounded(0x100000), 5, 16, QLatin1Char('0')).toUpper().replace(QLatin1String(".TMP"), QLatin1String(".tmp")));
    }
    if (sameName(name, "GetSpecialFolder")) {
      checkArgs(a, 1, 1, name);
      // The numbers are those scripts use for the Windows, system and temporary folders, mapped to
      // the root, /usr/lib and Qt's temporary folder.
      switch (argLong(a, 0)) {
        case 0: return Variant::object(makeFolder(life_, QDir::rootPath()));
        case 1: return Variant::object(makeFolder(life_, QStringLiteral("/usr/lib")));
        case 2: return Variant::object(makeFolder(life_, QDir::cleanPath(QDir::tempPath())));
        default: raise(ErrInvalidCall);
      }
    }
    if (sameName(name, "GetFile")) {
      checkArgs(a, 1, 1, name);
      QFileInfo fi(absolute(pathArg(a, 0)));
      // Existence is tested once, when the object is made; it may be gone by the time a member of
      // the object is called.
      if (!fi.exists() || fi.isDir()) raise(ErrFileNotFound);
      return Variant::object(makeFile(life_, fi.absoluteFilePath()));
    }
    if (sameName(name, "GetFolder")) {
      checkArgs(a, 1, 1, name);
      QFileInfo fi(absolute(pathArg(a, 0)));
      if (!fi.isDir()) raise(ErrPathNotFound);
      return Variant::object(makeFolder(life_, fi.absoluteFilePath()));
    }
    if (sameName(name, "CreateFolder")) {
      checkArgs(a, 1, 1, name);
      QString p = absolute(pathArg(a, 0));
      // The tests run in this order so that an existing target and a missing parent get their own
      // errors, leaving permission denied for the remaining failures. Only the last folder of the
      // path is created.
      if (QFileInfo::exists(p)) raise(ErrFileAlreadyExists);
      if (!QFileInfo(QFileInfo(p).absolutePath()).isDir()) raise(ErrPathNotFound);
      if (!QDir().mkdir(p)) raise(ErrPermissionDenied);
      return Variant::object(makeFolder(life_, p));
    }
    if (sameName(name, "CreateTextFile")) {
      checkArgs(a, 1, 3, name);
      QString p = absolute(pathArg(a, 0));
      bool overwrite = given(a, 1) ? argBool(a, 1) : true;
      // Has to happen before TextStream opens the path, which would empty the existing file.
      if (QFileInfo::exists(p) && !overwrite) raise(ErrFileAlreadyExists);
      return Variant::object(new TextStream(life_, p, ForWriting, given(a, 2) && argBool(a, 2), true));
    }
    if (sameName(name, "OpenTextFile")) {
      checkArgs(a, 1, 4, name);
      QString p = absolute(pathArg(a, 0));
      int mode = ioMode(a, 1);
      bool create = given(a, 2) && argBool(a, 2);
      // With the path alone this opens an existing file for reading, one byte per character.
      return Variant::object(new TextStream(life_, p, mode, openFormat(a, 3) == -1, create));
    }
    if (sameName(name, "DeleteFile") || sameName(name, "DeleteFolder")) {
      checkArgs(a, 1, 2, name);
      bool folders = sameName(name, "DeleteFolder");
      // The list is complete before the first deletion, so removing items does not disturb the
      // matching. If one cannot be deleted, the earlier ones are already gone and the later ones
      // are left alone.
      QStringList targets = expand(pathArg(a, 0), folders);
      if (targets.isEmpty()) raise(folders ? ErrPathNotFound : ErrFileNotFound);
      for (const QString& t : targets) {
        bool ok = folders ? QDir(t).removeRecursively() : QFile::remove(t);
        if (!ok) raise(ErrPermissionDenied);
      }
      return {};
    }
    if (sameName(name, "CopyFile") || sameName(name, "MoveFile") || sameName(name, "CopyFolder") ||
        sameName(name, "MoveFolder")) {
      // Four members share this code; the start of the name tells move from copy and its end tells
      // folders from files.
      bool move = name.startsWith(QLatin1String("Move"), Qt::CaseInsensitive);
      bool folders = name.endsWith(QLatin1String("Folder"), Qt::CaseInsensitive);
      checkArgs(a, 2, move ? 2 : 3, name);
      QString spec = pathArg(a, 0);
      QString dest = argString(a, 1);
      bool overwrite = move ? false : (given(a, 2) ? argBool(a, 2) : true);
      QStringList sources = expand(spec, folders);
      if (sources.isEmpty()) raise(folders ? ErrPathNotFound : ErrFileNotFound);
      // The trailing slash has to be looked for in dest, since absolute() removes it. "/b/" thus
      // means into the folder even when it is missing, which raises an error below, while "/b"
      // names the target itself unless it is an existing folder or there are several sources.
      bool intoFolder = dest.endsWith(QLatin1Char('/')) || sources.size() > 1 || QFileInfo(absolute(dest)).isDir();
      QString destAbs = absolute(dest);
      for (const QString& src : sources) {
        QString target = intoFolder ? destAbs + QLatin1Char('/') + QFileInfo(src).fileName() : destAbs;
        if (intoFolder && !QFileInfo(destAbs).isDir()) raise(ErrPathNotFound);
        if (move) {
          // A move takes no overwrite argument, so an existing target stops it. Sources moved
          // earlier in the loop stay at their new place.
          if (QFileInfo::exists(target)) raise(ErrFileAlreadyExists);
          if (!QDir().rename(src, target)) raise(ErrPermissionDenied);
        } else if (folders) {
          if (!copyFolderTree(src, target, overwrite)) raise(ErrPermissionDenied);
        } else {
          if (QFileInfo::exists(target)) {
            if (!overwrite) raise(ErrFileAlreadyExists);
            QFile::remove(target);
          }
          if (!QFile::copy(src, target)) raise(ErrPermissionDenied);
        }
      }
      return {};
    }
    raise(ErrNoSuchMember, name);
  }

 private:
  LifePtr life_;
};

}  // namespace

Object* newFileSystemObject(Interpreter& in) { return new FileSystemObject(in); }

}  // namespace qv::vbs
