#pragma once
// The input and output files of a whole-document pass: one file each, read
// and written in large blocks so that a pass streams at disk speed and holds
// no more than a block and the current line, whatever the file's size.
//
// Bytes are the program's characters (Latin-1), passed through untouched.
// Every failure to open, read or write is thrown as VbError with the
// program's file error number (53 file not found, 61 disk full, ...).

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/progress.h"

namespace qv {

class PassInput {
 public:
  explicit PassInput(const QString& path);
  ~PassInput();
  PassInput(const PassInput&) = delete;
  PassInput& operator=(const PassInput&) = delete;

  // Size of the file when it was opened, and the bytes handed out so far.
  int64_t size() const { return size_; }
  int64_t consumed() const { return consumed_; }

  // The next line without its end. CR LF and a CR alone end a line; an LF
  // alone is an ordinary character of the line. The end of the file ends the
  // last line whether or not a line end follows it, so "A\r\n" is one line and
  // "A\r\n\r\n" two. False when no line is left.
  bool readLine(std::string& line);

  // The next block of raw bytes (valid until the next call); 0 at the end.
  size_t readBlock(const char*& data);

  // Reports progress roughly every megabyte and polls for a stop. Cheap to
  // call once per line. False when the pass should stop.
  bool checkpoint(Progress& progress);

 private:
  bool fill();

  QString path_;
  int fd_ = -1;
  int64_t size_ = 0;
  int64_t consumed_ = 0;
  int64_t nextReport_ = 0;
  char* buf_ = nullptr;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool skipLf_ = false;  // the last line ended in CR: an LF right after belongs to it
};

class PassOutput {
 public:
  // Creates the file, or empties it when it exists.
  explicit PassOutput(const QString& path);
  // Closes quietly; call close() to learn whether everything reached the disk.
  ~PassOutput();
  PassOutput(const PassOutput&) = delete;
  PassOutput& operator=(const PassOutput&) = delete;

  void put(char c) {
    if (len_ == kBlock) flush();
    buf_[len_++] = c;
  }
  void write(std::string_view s);
  // s followed by CR LF.
  void writeLine(std::string_view s) {
    write(s);
    write(std::string_view("\r\n", 2));
  }
  // Room for n bytes to be written straight into the buffer, or nullptr when
  // n is more than a block (then use write). advance() says how far was
  // written; nothing else may be called in between.
  char* claim(size_t n) {
    if (kBlock - len_ < n) {
      if (n > kBlock) return nullptr;
      flush();
    }
    return buf_ + len_;
  }
  void advance(const char* end) { len_ = size_t(end - buf_); }

  // Writes what is buffered and closes the file; throws when either fails.
  void close();

  static constexpr size_t kBlock = 1 << 20;

 private:
  void flush();

  QString path_;
  int fd_ = -1;
  char* buf_ = nullptr;
  size_t len_ = 0;
};

// A pass's text argument (a comment string, a sequence character) as the
// bytes the files hold.
std::string passText(const QString& text);

}  // namespace qv
