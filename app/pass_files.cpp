/*
 * Streams a file in through one fixed buffer and out through another, with raw system calls.
 * PassInput refills its buffer when pos_ reaches end_ and cuts lines at CR; PassOutput gathers
 * bytes until its block is full. Each object owns its descriptor and buffer from constructor to
 * destructor. Output still in the buffer is lost unless close() is called, since the destructor
 * does not flush.
 */
#include "app/pass_files.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/file_helpers.h"
#include "app/vb_error.h"

namespace qv {

namespace {

constexpr size_t kReadBlock = 1 << 18;
constexpr int64_t kReportEvery = 1 << 20;

int openOrThrow(const QString& path, int flags) {
  const QByteArray name = QFile::encodeName(path);
  int fd;
  do {
    fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwFileError(errno, path);
  struct stat st {};
  // A directory opens for reading without error, so it is turned away here rather than at the
  // first read.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throwFileError(EISDIR, path);
  }
  return fd;
}

char* allocBlock(size_t n) {
  char* p = static_cast<char*>(std::malloc(n));
  if (!p) throw VbError(7, vbErrorDescription(7));
  return p;
}

}  // namespace

PassInput::PassInput(const QString& path) : path_(path) {
  fd_ = openOrThrow(path, O_RDONLY);
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = st.st_size;
  try {
    // The destructor does not run when a constructor throws, so the descriptor is closed by hand.
    buf_ = allocBlock(kReadBlock);
  } catch (...) {
    ::close(fd_);
    throw;
  }
  nextReport_ = kReportEvery;
}

PassInput::~PassInput() {
  if (fd_ >= 0) ::close(fd_);
  std::free(buf_);
}

bool PassInput::fill() {
  if (eof_) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, buf_, kReadBlock);
    if (n > 0) {
      pos_ = 0;
      end_ = size_t(n);
      return true;
    }
    if (n == 0) {
      eof_ = true;
      pos_ = end_ = 0;
      return false;
    }
    if (errno != EINTR) throwFileError(errno, path_);
  }
}

bool PassInput::readLine(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (pos_ == end_ && !fill()) return any;
    // A CR LF pair may be split across two blocks, so the LF is dropped when the next line is
    // read, not looked for after the CR.
    if (skipLf_) {
      skipLf_ = false;
      if (buf_[pos_] == '\n') {
        ++pos_;
        ++consumed_;
        continue;
      }
    }
    const char* start = buf_ + pos_;
    const size_t avail = end_ - pos_;
    const void* cr = std::memchr(start, '\r', avail);
    if (!cr) {
      line.append(start, avail);
      pos_ = end_;
      consumed_ += int64_t(avail);
      // Text without a closing CR is still a line if the file ends here.
      any = true;
      continue;
    }
    const size_t n = size_t(static_cast<const char*>(cr) - start);
    line.append(start, n);
    pos_ += n + 1;
    consumed_ += int64_t(n + 1);
    skipLf_ = true;
    return true;
  }
}

size_t PassInput::readBlock(const char*& data) {
  if (pos_ == end_ && !fill()) return 0;
  data = buf_ + pos_;
  const size_t n = end_ - pos_;
  pos_ = end_;
  consumed_ += int64_t(n);
  return n;
}

bool PassInput::checkpoint(Progress& progress) {
  // Cancelling is noticed only when a report is due, about once per megabyte consumed.
  if (consumed_ < nextReport_) return true;
  nextReport_ = consumed_ + kReportEvery;
  progress.report(consumed_);
  return !progress.cancelled();
}

PassOutput::PassOutput(const QString& path) : path_(path) {
  fd_ = openOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC);
  try {
    buf_ = allocBlock(kBlock);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

PassOutput::~PassOutput() {
  if (fd_ >= 0) ::close(fd_);
  std::free(buf_);
}

void PassOutput::write(std::string_view s) {
  const char* p = s.data();
  size_t n = s.size();
  while (n > 0) {
    // A full block waits here until more bytes arrive, so the copy below has room for at least
    // one.
    if (len_ == kBlock) flush();
    const size_t take = std::min(n, kBlock - len_);
    std::memcpy(buf_ + len_, p, take);
    len_ += take;
    p += take;
    n -= take;
  }
}

void PassOutput::flush() {
  size_t done = 0;
  while (done < len_) {
    const ssize_t n = ::write(fd_, buf_ + done, len_ - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwFileError(errno, path_);
    }
    done += size_t(n);
  }
  len_ = 0;
}

void PassOutput::close() {
  if (fd_ < 0) return;
  flush();
  // fd_ is cleared before closing so that the destructor cannot close the same number again, which
  // may by then belong to another file.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throwFileError(errno, path_);
}

std::string passText(const QString& text) {
  const QByteArray b = text.toLatin1();
  // The explicit size keeps any zero bytes in the text.
  return std::string(b.constData(), size_t(b.size()));
}

}  // namespace qv
