#include "sendto/sendto_file.h"

#include <QFile>

#include "app/file_helpers.h"
#include "app/record_file.h"
#include "app/safe_file.h"

namespace qv {

namespace {
// A list this long is not a hand-made list of programs but damage.
constexpr int kMaxEntries = 1000;
constexpr qint64 kMaxFileBytes = 1 << 20;
}  // namespace

SendToReadResult parseSendTo(const QByteArray& bytes) {
  SendToReadResult r;
  RecordReader in(bytes);
  try {
    const int count = in.readInt();
    if (in.lastEndedLine()) throw VbError(62, vbErrorDescription(62));
    const int current = in.readInt();
    if (!in.lastEndedLine()) throw VbError(13, vbErrorDescription(13));
    // The current entry is kept in 16 bits; a larger number is damage, not
    // an entry to be cut down to some other one.
    if (count < 0 || count > kMaxEntries || current < 0 || current > INT16_MAX)
      throw VbError(9, vbErrorDescription(9));
    r.entries.CurrentEntry = int16_t(current);
    for (int i = 0; i < count; ++i) {
      QString fields[3];
      for (int k = 0; k < 3; ++k) {
        fields[k] = in.readField();
        if (in.lastWasUnterminated()) throw VbError(62, vbErrorDescription(62));
        const bool last = k == 2;
        if (in.lastEndedLine() != last) throw VbError(13, vbErrorDescription(13));
      }
      // An entry is taken only when all three of its fields were read.
      r.entries.Titles.insert(i, fields[0]);
      r.entries.Programs.insert(i, fields[1]);
      r.entries.Parameters.insert(i, fields[2]);
      r.entries.EntryCount = int16_t(i + 1);
    }
    if (!in.atEnd()) throw VbError(13, vbErrorDescription(13));
  } catch (const VbError& e) {
    r.error = e;
  }
  return r;
}

SendToReadResult readSendToFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    SendToReadResult r;
    const int code = fileErrorFromErrno(QFile::exists(path) ? EACCES : ENOENT, path);
    r.error = VbError(code, fileErrorDescription(code));
    return r;
  }
  // Anything this large is not a list of programs; reading part of it would
  // let the next save drop the rest.
  if (f.size() > kMaxFileBytes) {
    SendToReadResult r;
    r.error = VbError(7, vbErrorDescription(7));
    return r;
  }
  return parseSendTo(f.readAll());
}

QByteArray serializeSendTo(const SendToEntries& e, const std::vector<int>& order) {
  RecordWriter w;
  w.number(e.EntryCount);
  w.number(e.CurrentEntry);
  w.endRecord();
  for (int i : order) {
    if (i < 0 || i >= e.Titles.size()) continue;
    w.text(e.Titles.at(i));
    w.text(i < e.Programs.size() ? e.Programs.at(i) : QString());
    w.text(i < e.Parameters.size() ? e.Parameters.at(i) : QString());
    w.endRecord();
  }
  return w.bytes();
}

void writeSendToFile(const QString& path, const SendToEntries& e, const std::vector<int>& order) {
  safeWriteFile(path, serializeSendTo(e, order));
}

}  // namespace qv
