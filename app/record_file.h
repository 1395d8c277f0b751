#pragma once
// The comma-separated, quoted record form of the program's small list files
// ("SendTo.dat", the Easy-Text category files): numbers as plain decimal
// digits, texts in double quotes, fields separated by commas, records ended by
// CR LF. A quoted text runs to its closing quote, across line ends.

#include <QByteArray>
#include <QString>

namespace qv {

class RecordReader {
 public:
  explicit RecordReader(QByteArray bytes) : data_(std::move(bytes)) {}
  // Reads the next field. Throws VbError 62 (input past end of file) when
  // nothing is left.
  QString readField();
  // Reads a field that must be a whole number; VbError 13 when it is not.
  int readInt();
  // True when only blanks and line ends are left.
  bool atEnd() const;
  // True when the last field read was the last of its line.
  bool lastEndedLine() const { return endedLine_; }
  // True when the last quoted field had no closing quote.
  bool lastWasUnterminated() const { return unterminated_; }

 private:
  QByteArray data_;
  qsizetype pos_ = 0;
  bool endedLine_ = true;
  bool unterminated_ = false;
};

class RecordWriter {
 public:
  void text(const QString& s);  // a quoted text field; a double quote in it is left out
  void number(qint64 n);        // a plain number field
  void endRecord();             // CR LF
  const QByteArray& bytes() const { return out_; }

 private:
  void separator();
  QByteArray out_;
  bool first_ = true;
};

}  // namespace qv
