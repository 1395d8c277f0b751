/*
 * Starts programs and opens documents through a replaceable Launcher; with none installed,
 * launcher() falls back to a QtLauncher. splitArguments turns a parameter text into the kind of
 * list startDetached takes.
 */
#include "platform/launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace qv {

namespace {
Launcher* g_launcher = nullptr;
}

Launcher& launcher() {
  if (!g_launcher) {
    static QtLauncher fallback;
    g_launcher = &fallback;
  }
  return *g_launcher;
}

void setLauncher(Launcher* l) { g_launcher = l; }

bool QtLauncher::startDetached(const QString& program, const QStringList& arguments, QString* error) {
  // p only carries the settings and the error text; its destruction does not end the detached
  // program.
  QProcess p;
  p.setProgram(program);
  p.setArguments(arguments);
  qint64 pid = 0;
  const bool ok = p.startDetached(&pid);
  if (!ok && error) *error = p.errorString();
  return ok;
}

bool QtLauncher::openDocument(const QString& pathOrUrl, QString* error) {
  // An existing file wins; other text is parsed as a URL.
  const QUrl url = QFileInfo(pathOrUrl).exists() ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
  const bool ok = QDesktopServices::openUrl(url);
  if (!ok && error) *error = QStringLiteral("No program opens %1").arg(pathOrUrl);
  return ok;
}

QStringList splitArguments(const QString& text) {
  QStringList out;
  QString cur;
  // Kept apart from cur so that an empty pair of quotes still counts as a word: a "" b gives three
  // arguments.
  bool inWord = false;
  enum { None, Single, Double } quote = None;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quote == Single) {
      if (c == QLatin1Char('\'')) quote = None; else cur += c;
      continue;
    }
    if (quote == Double) {
      if (c == QLatin1Char('"')) { quote = None; continue; }
      // Before other characters the backslash stays: "C:\temp" in double quotes is unchanged.
      if (c == QLatin1Char('\\') && i + 1 < text.size() &&
          QStringLiteral("\"\\$`").contains(text.at(i + 1))) { cur += text.at(++i); continue; }
      cur += c;
      continue;
    }
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
      if (inWord) { out << cur; cur.clear(); inWord = false; }
      continue;
    }
    inWord = true;
    // Quotes may open inside a word: a"b c"d gives the single argument ab cd.
    if (c == QLatin1Char('\'')) quote = Single;
    else if (c == QLatin1Char('"')) quote = Double;
    else if (c == QLatin1Char('\\') && i + 1 < text.size()) cur += text.at(++i);
    else cur += c;
  }
  // The end of the text also ends an unclosed quote.
  if (inWord) out << cur;
  return out;
}

}  // namespace qv
