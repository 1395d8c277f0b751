/*
 * Tests the settings store at two levels: keys written, read and deleted by section and name, and
 * the SettingsData parser and serializer underneath. Values go in as strings, numbers or booleans
 * but come back as text. The settingTo functions turn that text into a typed value and tell by
 * their result whether it could be converted.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/settings_store.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

TEST(SettingsStore, MissingKeysAndSectionsGiveDefaults) {
  test::TestWorld w(false);
  EXPECT_EQ(ReadSetting("Startup", "app_path", QString()), QString());
  EXPECT_EQ(ReadSetting("Startup", "Toolbar", true), "True");
  EXPECT_EQ(ReadSetting("Startup", "left", 50), "50");
  EXPECT_TRUE(ReadSection("RecentFiles").empty());
  // Reading alone must not create the file.
  EXPECT_FALSE(QFile::exists(settingsFilePath()));
}

TEST(SettingsStore, KeysKeepCreationOrderAndReplaceInPlace) {
  test::TestWorld w(false);
  WriteSetting("cboFind", "cboFind2", QString("b"));
  WriteSetting("cboFind", "cboFind1", QString("a"));
  WriteSetting("cboFind", "cboFind3", QString("c"));
  WriteSetting("cboFind", "cboFind2", QString("B"));  // replacing keeps the place
  const SettingPairs s = ReadSection("cboFind");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], (std::pair<QString, QString>("cboFind2", "B")));
  EXPECT_EQ(s[1].first, "cboFind1");
  EXPECT_EQ(s[2].first, "cboFind3");
  // Names compare without regard to case.
  EXPECT_EQ(ReadSetting("CBOFIND", "cbofind1"), "a");
}

TEST(SettingsStore, ValuesRoundTripWhateverTheyHold) {
  test::TestWorld w(false);
  // The text holds a real line break and also a backslash followed by n, so the stored form must
  // keep the two apart, besides the equals sign, brackets and non-Latin characters.
  const QString odd = QString("C:\\path with = sign\nsecond line\r [x] ;y \\n") + QChar(0xE9) + QChar(0x4E2D);
  WriteSetting("S", "k", odd);
  EXPECT_EQ(ReadSetting("S", "k"), odd);
  WriteSetting("S", "n", 42);
  WriteSetting("S", "b", false);
  EXPECT_EQ(ReadSetting("S", "n"), "42");
  EXPECT_EQ(ReadSetting("S", "b"), "False");
}

TEST(SettingsStore, DeletesKeySectionAndEverything) {
  test::TestWorld w(false);
  WriteSetting("A", "1", QString("x"));
  WriteSetting("A", "2", QString("y"));
  WriteSetting("B", "1", QString("z"));
  // The number of arguments sets the reach: section and key remove one value, a section alone
  // removes its keys, and no argument clears everything. Key 1 exists in both A and B to show that
  // a deletion stays within its section.
  DeleteSettings("A", "1");
  EXPECT_EQ(ReadSetting("A", "1", QString("gone")), "gone");
  EXPECT_EQ(ReadSetting("A", "2"), "y");
  DeleteSettings("A");
  EXPECT_TRUE(ReadSection("A").empty());
  EXPECT_EQ(ReadSetting("B", "1"), "z");
  DeleteSettings();
  EXPECT_TRUE(ReadSection("B").empty());
}

TEST(SettingsStore, ConversionsOfReadValues) {
  struct Case { const char* text; bool convertsBool; bool b; bool convertsInt; int i; };
  // True becomes -1 as an integer, and any nonzero number is true. Halves round to the even
  // neighbour: 2.5 gives 2, 3.5 gives 4. 1e40 is a valid boolean but too large for an int.
  const Case cases[] = {
      {"True", true, true, true, -1},   {"false", true, false, true, 0}, {"0", true, false, true, 0},
      {"-1", true, true, true, -1},     {"2", true, true, true, 2},      {" 7 ", true, true, true, 7},
      {"2.5", true, true, true, 2},     {"3.5", true, true, true, 4},    {"yes", false, false, false, 0},
      {"", false, false, false, 0},     {"1e40", true, true, false, 0},  {"nan", false, false, false, 0},
  };
  for (const auto& c : cases) {
    bool b = false;
    int i = 12345;
    EXPECT_EQ(settingToBool(c.text, b), c.convertsBool) << c.text;
    if (c.convertsBool) EXPECT_EQ(b, c.b) << c.text;
    EXPECT_EQ(settingToInt(c.text, i), c.convertsInt) << c.text;
    EXPECT_EQ(i, c.convertsInt ? c.i : 12345) << c.text << ": unconvertible leaves the target unchanged";
  }
  int16_t r = 9;
  // 40000 is above 32767, the largest int16_t, so the conversion fails and r keeps its 9.
  EXPECT_FALSE(settingToInt16("40000", r));
  EXPECT_EQ(r, 9);
}

TEST(SettingsStore, DamagedFileIsReadAsFarAsItMakesSense) {
  test::TestWorld w(false);
  QByteArray garbage;
  // 7919 is odd, so the low byte runs through all 256 values, line breaks and zero bytes included.
  for (int i = 0; i < 5000; ++i) garbage.append(char((i * 7919) & 0xff));
  const QByteArray damaged = QByteArray("no section line\nkey=before\n[Startup]\nrecord=3\nline without equals\n=novalue\n") +
                             garbage + QByteArray("\n[Startup]\nToolbar=False\n\xff\xfe[bad\n");
  w.write(settingsFilePath(), damaged);
  EXPECT_EQ(ReadSetting("Startup", "record"), "3");
  EXPECT_EQ(ReadSetting("Startup", "Toolbar"), "False");
  // The line key=before stands ahead of the first section header, so it belongs to no section and
  // the default comes back.
  EXPECT_EQ(ReadSetting("Startup", "key", QString("d")), "d");
  // Writing over a damaged file keeps what was readable.
  WriteSetting("Startup", "Auto", true);
  EXPECT_EQ(ReadSetting("Startup", "record"), "3");
  EXPECT_EQ(ReadSetting("Startup", "Auto"), "True");
}

TEST(SettingsStore, HugeFileDoesNotStallReads) {
  test::TestWorld w(false);
  QByteArray big("[Startup]\nrecord=2\n");
  // The filler is one 64 MiB line without a line break or equals sign, placed after the wanted
  // key.
  big.append(QByteArray(64 * 1024 * 1024, 'x'));
  w.write(settingsFilePath(), big);
  EXPECT_EQ(ReadSetting("Startup", "record"), "2");
}

TEST(SettingsStore, ParseSerializeRoundTrip) {
  SettingsData d;
  d.sections.push_back({"Startup", {{"app_path", "/opt/q/"}, {"record", "2"}}});
  d.sections.push_back({"RecentFiles", {{"RecentFile1", "/a b/c.nc"}}});
  const QByteArray bytes = d.serialize();
  EXPECT_EQ(SettingsData::parse(bytes).serialize(), bytes);
}

}  // namespace
