/*
 * Turns a small INI-like text file into ordered sections of name and value pairs, and back. Reads
 * and edits start with load, which parses the file into a SettingsData; an edit changes that copy
 * and hands it to store, which writes the whole of it again. The typed reads and writes pass
 * through the text forms, with numbers in decimal and booleans as True or False. The settingTo
 * functions turn such texts back into values for the callers.
 */
#include "app/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <unistd.h>

namespace qv {

namespace {

// A settings file is a few kilobytes; anything past this is damage and is not
// read, so a huge file never stalls the start.
constexpr qint64 kMaxSettingsBytes = 4 * 1024 * 1024;

// Keeps a value on one line of the file. The backslash is doubled as well, so that a path such as
// C:\new, stored as C:\\new, does not come back with a line feed in it.
QString escapeValue(const QString& v) {
  QString out;
  out.reserve(v.size());
  for (QChar c : v) {
    if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
    else if (c == QLatin1Char('\r')) out += QStringLiteral("\\r");
    else out += c;
  }
  return out;
}

QString unescapeValue(const QString& v) {
  QString out;
  out.reserve(v.size());
  for (int i = 0; i < v.size(); ++i) {
    const QChar c = v.at(i);
    // A lone backslash at the very end has nothing to escape and is kept as it is.
    if (c == QLatin1Char('\\') && i + 1 < v.size()) {
      const QChar n = v.at(++i);
      if (n == QLatin1Char('n')) out += QLatin1Char('\n');
      else if (n == QLatin1Char('r')) out += QLatin1Char('\r');
      else out += n;
    } else {
      out += c;
    }
  }
  return out;
}

// Names may not hold what would break the file's lines.
QString cleanName(const QString& n) {
  QString out = n;
  out.replace(QLatin1Char('\n'), QLatin1Char(' '));
  out.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return out;
}

// A file that is absent or cannot be opened gives empty data, so reads then return their defaults.
SettingsData load() {
  QFile f(settingsFilePath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return SettingsData::parse(f.read(kMaxSettingsBytes));
}

void store(const SettingsData& data) {
  const QString path = settingsFilePath();
  // QSaveFile does not create folders, so the path must exist before the open.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;  // write failures are not reported
  const QByteArray bytes = data.serialize();
  // The old file stays in place until commit renames the new one over it. A short write, a failed
  // flush or a failed sync therefore cancels, and the previous settings survive.
  if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
    f.cancelWriting();
    return;
  }
  f.commit();
}

}  // namespace

QString settingsFilePath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME would depend on the current folder, which the start changes, so it
  // counts as unset.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/Zolmira/Zolmira.ini");
}

// Comments and damaged lines are not kept in the result, so the next store writes the file without
// them.
SettingsData SettingsData::parse(const QByteArray& bytes) {
  SettingsData data;
  Section* current = nullptr;
  const QString text = QString::fromUtf8(bytes);
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
    if (end < 0) end = text.size();
    QString line = text.mid(pos, end - pos);
    pos = end + 1;
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))) continue;
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      const QString name = trimmed.mid(1, trimmed.size() - 2);
      // A heading met again, in whatever case, continues the first section: [Startup] and a later
      // [startup] become one under the first spelling.
      current = data.find(name);
      if (!current) {
        data.sections.push_back({name, {}});
        // Adding a section may move the others in memory, so the pointer is taken afresh from the
        // vector.
        current = &data.sections.back();
      }
      continue;
    }
    // The untrimmed line is split at its first equals sign, so spaces around the value survive and
    // a value may hold further signs: "a=b=c" gives key "a" and value "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || !current) continue;  // a line without "=" or outside a section is damage: skipped
    const QString key = line.left(eq);
    const QString value = unescapeValue(line.mid(eq + 1));
    bool replaced = false;
    for (auto& kv : current->keys)
      if (kv.first.compare(key, Qt::CaseInsensitive) == 0) { kv.second = value; replaced = true; break; }
    // For a repeated key the last value wins but the first position stays, which keeps the order
    // of creation and leaves one entry per name.
    if (!replaced) current->keys.emplace_back(key, value);
  }
  return data;
}

QByteArray SettingsData::serialize() const {
  QString out;
  for (const auto& s : sections) {
    // A section without keys is not written, so deleting its last key also removes its heading.
    if (s.keys.empty()) continue;
    out += QLatin1Char('[') + s.name + QStringLiteral("]\n");
    for (const auto& kv : s.keys) out += kv.first + QLatin1Char('=') + escapeValue(kv.second) + QLatin1Char('\n');
    out += QLatin1Char('\n');
  }
  return out.toUtf8();
}

SettingsData::Section* SettingsData::find(const QString& name) {
  for (auto& s : sections)
    if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

const SettingsData::Section* SettingsData::find(const QString& name) const {
  return const_cast<SettingsData*>(this)->find(name);
}

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue) {
  const SettingsData data = load();
  if (const auto* s = data.find(section))
    for (const auto& kv : s->keys)
      if (kv.first.compare(key, Qt::CaseInsensitive) == 0) return kv.second;
  return defaultValue;
}

QString ReadSetting(const QString& section, const QString& key, int defaultValue) {
  return ReadSetting(section, key, QString::number(defaultValue));
}

QString ReadSetting(const QString& section, const QString& key, bool defaultValue) {
  return ReadSetting(section, key, defaultValue ? QStringLiteral("True") : QStringLiteral("False"));
}

void WriteSetting(const QString& section, const QString& key, const QString& value) {
  SettingsData data = load();
  const QString sname = cleanName(section);
  // An equals sign in a key would move the point where parse splits the line, so "a=b" is stored
  // as "ab".
  const QString kname = cleanName(key).remove(QLatin1Char('='));
  if (sname.isEmpty() || kname.isEmpty()) return;
  auto* s = data.find(sname);
  if (!s) {
    data.sections.push_back({sname, {}});
    s = &data.sections.back();
  }
  for (auto& kv : s->keys)
    if (kv.first.compare(kname, Qt::CaseInsensitive) == 0) {
      // An unchanged value costs no rewrite and no disk sync.
      if (kv.second == value) return;
      kv.second = value;
      store(data);
      return;
    }
  s->keys.emplace_back(kname, value);
  store(data);
}

void WriteSetting(const QString& section, const QString& key, int value) {
  WriteSetting(section, key, QString::number(value));
}

void WriteSetting(const QString& section, const QString& key, bool value) {
  WriteSetting(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

SettingPairs ReadSection(const QString& section) {
  const SettingsData data = load();
  if (const auto* s = data.find(section)) return s->keys;
  return {};
}

void DeleteSettings(const QString& section, const QString& key) {
  if (section.isEmpty()) {
    QFile::remove(settingsFilePath());
    return;
  }
  SettingsData data = load();
  for (auto it = data.sections.begin(); it != data.sections.end(); ++it) {
    if (it->name.compare(section, Qt::CaseInsensitive) != 0) continue;
    if (key.isEmpty()) {
      // Erasing invalidates the iterator, so the loop must not go on after this; the return below
      // ends it.
      data.sections.erase(it);
    } else {
      auto& keys = it->keys;
      std::erase_if(keys, [&](const auto& kv) { return kv.first.compare(key, Qt::CaseInsensitive) == 0; });
    }
    store(data);
    return;
  }
}

bool settingToBool(const QString& text, bool& out) {
  const QString t = text.trimmed();
  if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) { out = true; return true; }
  if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) { out = false; return true; }
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return false;
  out = d != 0;
  return true;
}

bool settingToInt(const QString& text, int& out) {
  const QString t = text.trimmed();
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) {
    bool b = false;
    // True becomes -1 and False 0, while a numeric text keeps its own value.
    if (settingToBool(t, b)) { out = b ? -1 : 0; return true; }
    return false;
  }
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is tested after
  // rounding and before the cast, because casting a double that does not fit an int is undefined.
  const double r = std::nearbyint(d);  // banker's rounding, as the classic conversion
  if (r < -2147483648.0 || r > 2147483647.0) return false;
  out = int(r);
  return true;
}

bool settingToInt16(const QString& text, int16_t& out) {
  int v = 0;
  // The value goes through a wider local, so "40000" is refused with the target untouched.
  if (!settingToInt(text, v) || v < -32768 || v > 32767) return false;
  out = int16_t(v);
  return true;
}

}  // namespace qv
