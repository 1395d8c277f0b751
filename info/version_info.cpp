#include "info/version_info.h"

#include "quenvar_version.h"

namespace qv {

namespace {

// A number with at least `digits` digits, zeros in front; the sign stays in
// front of the zeros.
QString padded(int value, int digits) {
  const QString body = QString::number(qAbs(qint64(value))).rightJustified(digits, QLatin1Char('0'));
  return value < 0 ? QLatin1Char('-') + body : body;
}

}  // namespace

VersionInfo programVersionInfo() {
  VersionInfo v;
  v.title = QStringLiteral(QUENVAR_PRODUCT_NAME);
  v.comments = QStringLiteral("CNC program editor. Scripting in VBScript.");
  v.legalCopyright = QStringLiteral("Copyright (C) 2026 The Quenvar developers");
  v.major = QUENVAR_VERSION_MAJOR;
  v.minor = QUENVAR_VERSION_MINOR;
  v.revision = QUENVAR_VERSION_REVISION;
  return v;
}

QString VersionText(int major, int minor, std::optional<int> third) {
  QString text = padded(major, 1) + QLatin1Char('.') + padded(minor, 2);
  if (third) text += QLatin1Char('.') + padded(*third, 4);
  return text;
}

}  // namespace qv
