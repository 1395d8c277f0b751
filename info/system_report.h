#pragma once
// The short report on the operating system and the physical memory that the
// About box shows.
#include <QString>
#include <optional>

namespace qv {

struct MemoryStatus {
  qint64 totalKb = 0;
  qint64 availableKb = 0;
};

// Reads MemTotal and MemAvailable from a meminfo file (/proc/meminfo). Kernels
// without MemAvailable get MemFree + Buffers + Cached. nullopt when the file
// cannot be read or holds no MemTotal.
std::optional<MemoryStatus> readMemoryStatus(const QString& path = QStringLiteral("/proc/meminfo"));

struct OsVersion {
  QString name;     // the kernel and its release, "Linux 6.1.0-18-amd64"
  int major = 0;
  int minor = 0;
};

// The running kernel (uname). A release that does not start with numbers
// gives 0 for them.
OsVersion readOsVersion();
// Major and minor of a kernel release text: "6.1.0-18-amd64" gives 6 and 1.
void parseKernelRelease(const QString& release, int& major, int& minor);

// label + the number with the leading space a positive number gets + " K":
// ("Total Physical Memory: ", 16384) gives "Total Physical Memory:  16384 K".
QString memoryLine(const QString& label, qint64 kilobytes);

// The whole report, lines ended by CR LF: name " Version: " version, then the
// total and the available memory lines. Memory lines are left out when the
// status could not be read.
QString SystemReport(const OsVersion& os, const std::optional<MemoryStatus>& memory);

}  // namespace qv
