#include "app/safe_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "app/file_helpers.h"
#include "app/vb_error.h"

namespace qv {

namespace {

// The file that is really written: the final target of a chain of links.
QString resolveTarget(const QString& path) {
  QFileInfo fi(path);
  if (!fi.isSymLink()) return path;
  const QString target = fi.canonicalFilePath();
  if (!target.isEmpty()) return target;
  // A dangling link: write the file it points at.
  return fi.symLinkTarget();
}

[[noreturn]] void fail(QSaveFile& f, int err, const QString& path) {
  f.cancelWriting();
  throwFileError(err ? err : EIO, path);
}

}  // namespace

void safeWriteFileWith(const QString& path, const std::function<bool(QIODevice&)>& writer,
                       const SafeWriteOptions& options) {
  const QString target = resolveTarget(path);
  const QFileInfo fi(target);
  if (fi.isDir()) throwFileError(EISDIR, target);
  struct stat st {};
  const bool existed = ::stat(QFile::encodeName(target).constData(), &st) == 0;

  QSaveFile f(target);
  f.setDirectWriteFallback(options.allowDirectWriteFallback);
  errno = 0;
  if (!f.open(QIODevice::WriteOnly)) {
    int err = errno;
    if (!err) err = existed ? EACCES : ENOENT;
    throwFileError(err, target);
  }
  errno = 0;
  if (!writer(f)) fail(f, errno, target);
  errno = 0;
  if (!f.flush()) fail(f, errno, target);
  // QSaveFile does not report a failing sync; a write error the disk reports
  // only now must not pass as a saved file.
  if (::fsync(f.handle()) != 0) fail(f, errno, target);
  if (existed) ::fchmod(f.handle(), st.st_mode & 07777);
  errno = 0;
  if (!f.commit()) throwFileError(errno ? errno : EIO, target);
}

void safeWriteFile(const QString& path, const QByteArray& bytes, const SafeWriteOptions& options) {
  safeWriteFileWith(
      path, [&](QIODevice& d) { return d.write(bytes) == bytes.size(); }, options);
}

}  // namespace qv
