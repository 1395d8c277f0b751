/*
 * Converts Easy-Text entries to and from bytes and reads or writes them as files. Reading reports
 * a failure in the result's error, while writing lets exceptions through to the caller.
 */
#include "easytext/snippet_file.h"

#include <QFile>

#include "app/file_helpers.h"
#include "app/record_file.h"
#include "app/safe_file.h"

namespace qv {

namespace {
constexpr int kMaxEntries = 100000;
constexpr qint64 kMaxFileBytes = 64 << 20;
}  // namespace

// Swaps one character for one, so the length stays: storing say "hi" puts a character 127 on each
// side of hi, and showing turns both back.
void AddRemoveComment(QString& text, bool store) {
  const QChar from = store ? QChar('"') : QChar(127);
  const QChar to = store ? QChar(127) : QChar('"');
  text.replace(from, to);
}

SnippetReadResult parseSnippets(const QByteArray& bytes) {
  SnippetReadResult r;
  RecordReader in(bytes);
  if (in.atEnd()) return r;  // an empty file holds no entries
  try {
    const int n = in.readInt();
    if (n < 0 || n > kMaxEntries) throw VbError(9, vbErrorDescription(9));
    for (int i = 0; i < n; ++i) {
      Snippet s;
      s.name = in.readField();
      s.text = in.readField();
      if (in.lastWasUnterminated()) throw VbError(62, vbErrorDescription(62));
      r.entries.push_back(std::move(s));
    }
    // Records beyond the count would be lost by the next save: the file is damaged.
    if (!in.atEnd()) throw VbError(13, vbErrorDescription(13));
  } catch (const VbError& e) {
    // Entries read before the failure stay in the result, so a caller must look at error before
    // using them.
    r.error = e;
  }
  return r;
}

SnippetReadResult readSnippetFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    SnippetReadResult r;
    const int code = fileErrorFromErrno(QFile::exists(path) ? EACCES : ENOENT, path);
    r.error = VbError(code, fileErrorDescription(code));
    return r;
  }
  // Checked before readAll so that an oversized file is not loaded; the limit is 64 * 1048576 =
  // 67108864 bytes.
  if (f.size() > kMaxFileBytes) {
    SnippetReadResult r;
    r.error = VbError(7, vbErrorDescription(7));
    return r;
  }
  return parseSnippets(f.readAll());
}

QByteArray serializeSnippets(const std::vector<Snippet>& entries) {
  RecordWriter w;
  w.number(qint64(entries.size()));
  w.endRecord();
  for (const auto& s : entries) {
    // A double quote cannot be stored inside a field.
    QString name = s.name;
    // Names lose their double quotes for good, unlike texts, where character 127 keeps their
    // place.
    name.remove(QChar('"'));
    QString text = s.text;
    AddRemoveComment(text, true);
    w.text(name);
    w.text(text);
    w.endRecord();
  }
  return w.bytes();
}

void writeSnippetFile(const QString& path, const std::vector<Snippet>& entries) {
  safeWriteFile(path, serializeSnippets(entries));
}

}  // namespace qv
