/*
 * Reads the memory figures from a meminfo text and the kernel's name from uname, and formats both
 * for display. SystemReport reads nothing itself: it works on values its caller has already
 * fetched, so one reading can serve several texts.
 */
#include "info/system_report.h"

#include <sys/utsname.h>

#include <QFile>
#include <QRegularExpression>

#include "info/version_info.h"

namespace qv {

std::optional<MemoryStatus> readMemoryStatus(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // /proc files report a size of 0: read to the end instead of by size.
  const QByteArray data = f.readAll();
  // A key that does not appear stays empty, which differs from a value of 0 and decides the
  // fallback below.
  std::optional<qint64> total, available, free, buffers, cached;
  for (const QByteArray& line : data.split('\n')) {
    const int colon = line.indexOf(':');
    if (colon <= 0) continue;
    const QByteArray key = line.left(colon).trimmed();
    QByteArray rest = line.mid(colon + 1).trimmed();
    // "MemTotal:   16384 kB" leaves "16384 kB" here, then "16384 ", which is trimmed again before
    // the conversion.
    if (rest.endsWith("kB")) rest.chop(2);
    bool ok = false;
    const qint64 value = rest.trimmed().toLongLong(&ok);
    if (!ok) continue;
    if (key == "MemTotal") total = value;
    else if (key == "MemAvailable") available = value;
    else if (key == "MemFree") free = value;
    else if (key == "Buffers") buffers = value;
    else if (key == "Cached") cached = value;
  }
  if (!total) return std::nullopt;
  MemoryStatus m;
  m.totalKb = *total;
  // Without MemAvailable, MemFree 1000, Buffers 200 and Cached 3000 give 4200; a missing one
  // counts as 0.
  m.availableKb = available ? *available : free.value_or(0) + buffers.value_or(0) + cached.value_or(0);
  return m;
}

void parseKernelRelease(const QString& release, int& major, int& minor) {
  // The minor part is optional: "5-rc1" gives 5 and 0.
  static const QRegularExpression re(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
  const auto m = re.match(release);
  major = m.hasMatch() ? m.captured(1).toInt() : 0;
  minor = m.hasMatch() && m.hasCaptured(2) ? m.captured(2).toInt() : 0;
}

OsVersion readOsVersion() {
  OsVersion v;
  struct utsname u {};
  // On failure both numbers stay 0, and the report reads "Unknown system Version: 0.00".
  if (uname(&u) != 0) {
    v.name = QStringLiteral("Unknown system");
    return v;
  }
  const QString release = QString::fromLocal8Bit(u.release);
  v.name = QString::fromLocal8Bit(u.sysname) + QLatin1Char(' ') + release;
  parseKernelRelease(release, v.major, v.minor);
  return v;
}

QString memoryLine(const QString& label, qint64 kilobytes) {
  // A positive number is written with a leading space where the sign would be.
  const QString number = kilobytes < 0 ? QString::number(kilobytes) : QLatin1Char(' ') + QString::number(kilobytes);
  return label + number + QStringLiteral(" K");
}

QString SystemReport(const OsVersion& os, const std::optional<MemoryStatus>& memory) {
  const QString crlf = QStringLiteral("\r\n");
  // The name already holds the full release, so this line reads like "Linux 6.1.0-18-amd64
  // Version: 6.01".
  QString text = os.name + QStringLiteral(" Version: ") + VersionText(os.major, os.minor) + crlf;
  if (memory) {
    text += memoryLine(QStringLiteral("Total Physical Memory: "), memory->totalKb) + crlf;
    text += memoryLine(QStringLiteral("Available Physical Memory: "), memory->availableKb) + crlf;
  }
  return text;
}

}  // namespace qv
