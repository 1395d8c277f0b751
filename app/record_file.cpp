#include "app/record_file.h"

#include "app/vb_error.h"

namespace qv {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

bool RecordReader::atEnd() const {
  for (qsizetype i = pos_; i < data_.size(); ++i) {
    const char c = data_.at(i);
    if (!isBlank(c) && !isLineEnd(c) && c != '\x1a') return false;  // Ctrl+Z ends old text files
  }
  return true;
}

QString RecordReader::readField() {
  // Blank lines between records are skipped, as is leading space.
  while (pos_ < data_.size() && (isBlank(data_.at(pos_)) || (endedLine_ && isLineEnd(data_.at(pos_))))) ++pos_;
  if (pos_ >= data_.size()) throw VbError(62, vbErrorDescription(62));
  QByteArray field;
  unterminated_ = false;
  if (data_.at(pos_) == '"') {
    const qsizetype close = data_.indexOf('"', pos_ + 1);
    if (close < 0) {
      unterminated_ = true;
      field = data_.mid(pos_ + 1);
      pos_ = data_.size();
      endedLine_ = true;
      return QString::fromLatin1(field);
    }
    field = data_.mid(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    // Anything up to the separator after a closing quote is not part of the text.
    while (pos_ < data_.size() && data_.at(pos_) != ',' && !isLineEnd(data_.at(pos_))) ++pos_;
  } else {
    const qsizetype start = pos_;
    while (pos_ < data_.size() && data_.at(pos_) != ',' && !isLineEnd(data_.at(pos_))) ++pos_;
    field = data_.mid(start, pos_ - start).trimmed();
  }
  endedLine_ = true;
  if (pos_ < data_.size()) {
    if (data_.at(pos_) == ',') {
      endedLine_ = false;
      ++pos_;
    } else {
      if (data_.at(pos_) == '\r') ++pos_;
      if (pos_ < data_.size() && data_.at(pos_) == '\n') ++pos_;
    }
  }
  return QString::fromLatin1(field);
}

int RecordReader::readInt() {
  const QString f = readField();
  bool ok = false;
  const int v = f.toInt(&ok);
  if (!ok) throw VbError(13, vbErrorDescription(13));
  return v;
}

void RecordWriter::separator() {
  if (!first_) out_.append(',');
  first_ = false;
}

void RecordWriter::text(const QString& s) {
  separator();
  out_.append('"');
  // A double quote would end the text early when it is read again and cut
  // off the rest: the form cannot hold one, so it is left out.
  QByteArray bytes = s.toLatin1();
  bytes.replace('"', QByteArray());
  out_.append(bytes);
  out_.append('"');
}

void RecordWriter::number(qint64 n) {
  separator();
  out_.append(QByteArray::number(n));
}

void RecordWriter::endRecord() {
  out_.append("\r\n");
  first_ = true;
}

}  // namespace qv
