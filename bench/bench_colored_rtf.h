#pragma once
// Shared by the document-control benchmarks: the 1,000,000-line benchmark
// program, and the same program as the colorizer would write it in the view
// by codes (scheme prologue, a full format code before every word, one
// "\par\li0 " paragraph per line, "\par}" at the end).
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//
// QUENVAR_BENCH_INPUT overrides the program path.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdlib>
#include <fstream>
#include <string>

namespace qv::bench {

inline QString programPath() {
  const char* env = std::getenv("QUENVAR_BENCH_INPUT");
  return QString::fromLocal8Bit(env && *env ? env : "/tmp/bench1m.nc");
}

inline QByteArray readProgram() {
  QFile f(programPath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Color index of a word by its address letter, as the view by codes colors
// G-codes, X, Y and Z words and comments.
inline int colorOfWord(char c) {
  switch (c) {
    case 'G': return 1;
    case 'X': return 2;
    case 'Y': return 3;
    case 'Z': return 4;
    case 'N': return 5;
    case '(': return 6;
    case '/': return 7;
    default: return 0;
  }
}

inline QByteArray coloredRtf(const QByteArray& program) {
  QByteArray out;
  out.reserve(program.size() * 6);
  out += "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n"
         "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;"
         "\\red0\\green128\\blue0;\\red128\\green0\\blue128;\\red128\\green128\\blue128;"
         "\\red0\\green128\\blue128;\\red192\\green0\\blue0;}\r\n"
         "\\deflang1033\\pard\\plain\\li0 \\f0\\fs20\\cf0\\b0\\i0\\strike0\\ul0 ";
  const char* p = program.constData();
  const char* end = p + program.size();
  bool first = true;
  while (p < end) {
    const char* eol = p;
    while (eol < end && *eol != '\r' && *eol != '\n') ++eol;
    out += first ? "\\li0 " : "\\par\\li0 ";
    first = false;
    const char* w = p;
    while (w < eol) {
      const char* we = w;
      if (*w == '(') {
        while (we < eol && *we != ')') ++we;
        if (we < eol) ++we;
      } else {
        while (we < eol && *we != ' ') ++we;
      }
      out += "\\f0\\fs20\\cf";
      out += char('0' + colorOfWord(*w));
      out += "\\b0\\i0\\strike0\\ul0 ";
      for (const char* c = w; c < we; ++c) {
        if (*c == '\\' || *c == '{' || *c == '}') out += '\\';
        out += *c;
      }
      while (we < eol && *we == ' ') out += *we++;
      w = we;
    }
    out += "\r\n";
    p = eol;
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
  }
  out += "\\par}\r\n";
  return out;
}

// Writes the colored program once per run and gives its path.
inline QString coloredRtfPath() {
  static QString path;
  if (!path.isEmpty()) return path;
  QByteArray program = readProgram();
  if (program.isEmpty()) return {};
  QByteArray rtf = coloredRtf(program);
  path = QStringLiteral("/tmp/quenvar_bench_colored.rtf");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(rtf) != rtf.size()) path.clear();
  return path;
}

// Kilobytes of a /proc/self/status field (VmRSS, VmHWM).
inline long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == field) {
      long kb = 0;
      in >> kb;
      return kb;
    }
    std::getline(in, key);
  }
  return 0;
}

inline void resetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

}  // namespace qv::bench
