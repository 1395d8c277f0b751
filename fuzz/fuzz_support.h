#pragma once
// What the fuzz programs share: a scratch folder for the passes that work
// from file to file, a check that aborts with a message (so the fuzzer keeps
// the input), and a Qt application object for the code that asks for one.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

namespace qv::fuzz {

// A failed property: print it and abort, which libFuzzer records as a crash.
[[noreturn]] inline void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}
#define QV_FUZZ_CHECK(cond)                                  \
  do {                                                       \
    if (!(cond)) ::qv::fuzz::fail(#cond, __FILE__, __LINE__); \
  } while (0)

// Bytes shown with C escapes, for the messages of failed checks.
inline std::string shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
    if (out.size() > 2000) return out + "...";
  }
  return out;
}
inline std::string shown(const QByteArray& b) { return shown(b.toStdString()); }
inline std::string shown(const QString& s) { return shown(s.toLatin1()); }

// Two values that must be equal; on failure both are printed.
#define QV_FUZZ_CHECK_EQ(a, b)                                                                     \
  do {                                                                                             \
    const auto& qvA = (a);                                                                         \
    const auto& qvB = (b);                                                                         \
    if (!(qvA == qvB)) {                                                                           \
      std::fprintf(stderr, "left:  \"%s\"\nright: \"%s\"\n", ::qv::fuzz::shown(qvA).c_str(),       \
                   ::qv::fuzz::shown(qvB).c_str());                                                \
      ::qv::fuzz::fail(#a " == " #b, __FILE__, __LINE__);                                          \
    }                                                                                              \
  } while (0)

// The offscreen platform, created once; the palette and the fonts need it.
// It is never destroyed: at exit Qt's own statics may already be gone.
inline void startQt() {
  static QGuiApplication* app = nullptr;
  if (app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quenvar-fuzz";
  static char* argv[] = {name, nullptr};
  app = new QGuiApplication(argc, argv);
}

// A folder of this process's own for the pass files, on a RAM disk when there
// is one. Removed at exit.
class Scratch {
 public:
  static Scratch& get() {
    static Scratch s;
    return s;
  }
  QString path(const char* name) const { return dir_ + QLatin1Char('/') + QLatin1String(name); }
  QString write(const char* name, const char* data, size_t size) const {
    const QString p = path(name);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail("cannot write the scratch file", __FILE__, __LINE__);
    if (size && f.write(data, qint64(size)) != qint64(size)) fail("short scratch write", __FILE__, __LINE__);
    return p;
  }
  static QByteArray read(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  Scratch() {
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // A run that crashed could not remove its folder: those of processes
    // that are gone are removed now.
    const QStringList old = QDir(base).entryList({QStringLiteral("quenvar-fuzz-*")}, QDir::Dirs);
    for (const QString& name : old) {
      const QString pid = name.mid(int(sizeof("quenvar-fuzz-") - 1));
      if (!QDir(QStringLiteral("/proc/") + pid).exists()) QDir(base + QLatin1Char('/') + name).removeRecursively();
    }
    dir_ = base + QStringLiteral("/quenvar-fuzz-") + QString::number(::getpid());
    QDir().mkpath(dir_);
  }
  ~Scratch() { QDir(dir_).removeRecursively(); }
  QString dir_;
};

// A short Latin-1 text of the provider.
inline std::string smallText(FuzzedDataProvider& p, size_t maxLength) {
  return p.ConsumeRandomLengthString(maxLength);
}

// Split "A\r\nB\rC" the way the passes read lines: CR LF or CR ends a line,
// LF alone is a character; the end of the bytes ends the last line.
inline std::vector<std::string> passLines(const std::string& s) {
  std::vector<std::string> lines;
  std::string cur;
  bool any = false;
  for (size_t i = 0; i < s.size(); ++i) {
    any = true;
    if (s[i] == '\r') {
      lines.push_back(cur);
      cur.clear();
      any = false;
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      cur += s[i];
    }
  }
  if (any) lines.push_back(cur);
  return lines;
}

}  // namespace qv::fuzz
