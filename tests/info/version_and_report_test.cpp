/*
 * Checks the text and number helpers behind the version and system information, mostly with tables
 * of inputs and expected results. The memory cases write a small file and pass its path to the
 * reader, so they do not depend on the machine. A few checks at the ends of tests read the live
 * system and therefore assert only what holds on any Linux machine.
 */
#include <gtest/gtest.h>

#include "info/system_report.h"
#include "info/version_info.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

TEST(VersionText, FormatsEachPartWithItsPicture) {
  struct Case {
    int major, minor;
    std::optional<int> third;
    const char* expected;
  };
  // The major number is not padded, the minor gets at least two digits and the third at least
  // four: 1, 5, 7 becomes "1.05.0007". Without a third number its dot is left out too.
  const Case cases[] = {
      {1, 54, 19, "1.54.0019"},   // the program's own version
      {4, 0, std::nullopt, "4.00"},  // a system version without a third number
      {1, 5, std::nullopt, "1.05"},
      {1, 5, 7, "1.05.0007"},
      {0, 0, 0, "0.00.0000"},
      {12, 154, 12345, "12.154.12345"},  // wider numbers are not cut
  };
  for (const auto& c : cases)
    EXPECT_EQ(VersionText(c.major, c.minor, c.third).toStdString(), c.expected) << c.major << "." << c.minor;
}

TEST(VersionText, ProgramVersionComesFromTheProjectVersion) {
  const VersionInfo v = programVersionInfo();
  EXPECT_EQ(v.title, "Quenvar");
  EXPECT_EQ(VersionText(v.major, v.minor, v.revision), "1.54.0019");
  EXPECT_EQ(v.comments, "CNC program editor. Scripting in VBScript.");
  EXPECT_FALSE(v.legalCopyright.isEmpty());
}

TEST(SystemReport, MemoryFiguresFromMeminfo) {
  test::TestWorld world(false);
  struct Case {
    const char* name;
    QByteArray text;
    std::optional<std::pair<qint64, qint64>> expected;
  };
  // Without MemAvailable the figure is the sum of free, buffers and cached: 100 + 20 + 300 = 420.
  // The junk case passes its length of 8 because the byte array would otherwise end at the first
  // zero byte.
  const Case cases[] = {
      {"current kernel", "MemTotal:       16318480 kB\nMemFree:         1000000 kB\nMemAvailable:    9876543 kB\n",
       std::pair<qint64, qint64>{16318480, 9876543}},
      {"old kernel without MemAvailable", "MemTotal: 2048 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\n",
       std::pair<qint64, qint64>{2048, 420}},
      {"no total", "MemFree: 100 kB\n", std::nullopt},
      {"binary junk", QByteArray("\x01\xff:\x00\x00zz\n", 8), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    const QString path = world.write(QStringLiteral("meminfo"), c.text);
    const auto m = readMemoryStatus(path);
    // This must stop the test on a mismatch, since the expected pair is read below whenever a
    // result came back.
    ASSERT_EQ(m.has_value(), c.expected.has_value()) << c.name;
    if (m) {
      EXPECT_EQ(m->totalKb, c.expected->first) << c.name;
      EXPECT_EQ(m->availableKb, c.expected->second) << c.name;
    }
  }
  // A file that cannot be opened gives no result, just like one without a total.
  EXPECT_FALSE(readMemoryStatus(world.path(QStringLiteral("missing"))).has_value());
  // The live system has a readable meminfo with a total.
  const auto live = readMemoryStatus();
  ASSERT_TRUE(live.has_value());
  EXPECT_GT(live->totalKb, 0);
}

TEST(SystemReport, KernelReleaseNumbers) {
  struct Case {
    const char* release;
    int major, minor;
  };
  // Only the first two numbers count, and whatever follows them is ignored. A missing minor number
  // is 0, and a text that does not start with a number gives 0 for both.
  const Case cases[] = {{"6.1.0-18-amd64", 6, 1}, {"5.15.153.1-microsoft-standard-WSL2", 5, 15}, {"4", 4, 0}, {"rolling", 0, 0}, {"", 0, 0}};
  for (const auto& c : cases) {
    // Neither start value is a valid result, so a parse that leaves its outputs untouched is
    // noticed even where 0 is expected.
    int major = -1, minor = -1;
    parseKernelRelease(QString::fromLatin1(c.release), major, minor);
    EXPECT_EQ(major, c.major) << c.release;
    EXPECT_EQ(minor, c.minor) << c.release;
  }
}

TEST(SystemReport, LinesInTheirOrderWithCrLf) {
  // The caption already ends in a space and the line adds another, hence the two spaces before the
  // figure.
  EXPECT_EQ(memoryLine(QStringLiteral("Total Physical Memory: "), 16384), "Total Physical Memory:  16384 K");
  EXPECT_EQ(memoryLine(QStringLiteral("Available Physical Memory: "), 0), "Available Physical Memory:  0 K");

  OsVersion os{QStringLiteral("Linux 6.1.0-18-amd64"), 6, 1};
  // The version goes through the same padding as the program's, so 6 and 1 read "6.01". Every line
  // ends in CR LF, the last one included.
  EXPECT_EQ(SystemReport(os, MemoryStatus{2048, 1024}),
            "Linux 6.1.0-18-amd64 Version: 6.01\r\n"
            "Total Physical Memory:  2048 K\r\n"
            "Available Physical Memory:  1024 K\r\n");
  // Without a memory status there is nothing to show for it.
  EXPECT_EQ(SystemReport(os, std::nullopt), "Linux 6.1.0-18-amd64 Version: 6.01\r\n");

  const OsVersion live = readOsVersion();
  EXPECT_TRUE(live.name.startsWith(QStringLiteral("Linux "))) << live.name.toStdString();
}

}  // namespace
}  // namespace qv
