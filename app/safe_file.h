#pragma once
// Writing a whole file so that it is never left half written: the new content
// goes to a temporary file beside the target, is flushed and synced to disk,
// and then replaces the target in one rename. A failure at any point leaves the
// old file exactly as it was and is thrown as VbError.

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace qv {

struct SafeWriteOptions {
  // A target whose folder is not writable (so no temporary file can be made
  // beside it) but which is itself writable is overwritten in place. Never set
  // for the program's own data files.
  bool allowDirectWriteFallback = false;
};

// Writes bytes to path. A symbolic link stays a link: its target is written.
// The file keeps its permissions.
void safeWriteFile(const QString& path, const QByteArray& bytes, const SafeWriteOptions& options = {});

// Streams content through a writer callback (for large files); the callback
// returns false on a write error.
void safeWriteFileWith(const QString& path, const std::function<bool(QIODevice&)>& writer,
                       const SafeWriteOptions& options = {});

}  // namespace qv
