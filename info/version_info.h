#pragma once
// The program's version information (title, comments, copyright and the
// version numbers) and the formatting of version numbers for display.
#include <QString>
#include <optional>

namespace qv {

struct VersionInfo {
  QString title;
  QString comments;
  QString legalCopyright;
  int major = 0;
  int minor = 0;
  int revision = 0;
};

// This build's version information; the numbers come from the project version.
VersionInfo programVersionInfo();

// major as "#0.", then minor as "00"; with a third number minor is written as
// "00." and the third follows as "0000": (1, 54, 19) gives "1.54.0019",
// (4, 0) gives "4.00".
QString VersionText(int major, int minor, std::optional<int> third = std::nullopt);

}  // namespace qv
