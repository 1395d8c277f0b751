#pragma once
// The per-user settings of application "Zolmira": sections of named text
// values in $XDG_CONFIG_HOME/Zolmira/Zolmira.ini (default ~/.config). Keys keep
// the order in which they were first created, which the recent-file list and
// the combo-box histories rely on. Nothing is cached: every read reads the
// file, every write replaces it atomically. Section and key names compare
// without regard to case.

#include <QString>
#include <utility>
#include <vector>

namespace qv {

using SettingPairs = std::vector<std::pair<QString, QString>>;

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
QString ReadSetting(const QString& section, const QString& key, int defaultValue);
QString ReadSetting(const QString& section, const QString& key, bool defaultValue);
void WriteSetting(const QString& section, const QString& key, const QString& value);
void WriteSetting(const QString& section, const QString& key, int value);
void WriteSetting(const QString& section, const QString& key, bool value);
SettingPairs ReadSection(const QString& section);
// No section: every section of the application. No key: the whole section.
void DeleteSettings(const QString& section = QString(), const QString& key = QString());

// The usual text-to-value conversions of settings reads. On a value that does
// not convert, the target is left unchanged and false is returned.
bool settingToBool(const QString& text, bool& out);
bool settingToInt(const QString& text, int& out);
bool settingToInt16(const QString& text, int16_t& out);

// Where the settings file is (for tests and the About box).
QString settingsFilePath();

// The parsed form of a settings file, exposed for tests and fuzzing.
struct SettingsData {
  struct Section {
    QString name;
    SettingPairs keys;
  };
  std::vector<Section> sections;

  static SettingsData parse(const QByteArray& bytes);
  QByteArray serialize() const;
  Section* find(const QString& name);
  const Section* find(const QString& name) const;
};

}  // namespace qv
