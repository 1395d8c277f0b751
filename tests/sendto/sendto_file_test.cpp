/*
 * Checks the text form of the Send-To list in both directions, in memory and on disk. The first
 * line holds the number of entries and the current entry, and each further line a quoted title,
 * program and parameter text. Parsing returns an error next to the entries it could still read,
 * while a failed write throws. The string lists carry one empty element more than there are
 * entries, so one entry means lists of size 2.
 */
#include <gtest/gtest.h>

#include "sendto/sendto_file.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

TEST(SendToFile, RoundTripsByteForByte) {
  const QByteArray file =
      "2,1\r\n\"DNC\",\"/usr/local/bin/dnc\",\"-p /dev/ttyS0\"\r\n\"Backplot\",\"/opt/bp/bp\",\"\"\r\n";
  const auto r = parseSendTo(file);
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.entries.EntryCount, 2);
  EXPECT_EQ(r.entries.CurrentEntry, 1);
  EXPECT_EQ(r.entries.Titles, QStringList({"DNC", "Backplot", ""})) << "one spare element";
  EXPECT_EQ(r.entries.Programs.at(1), "/opt/bp/bp");
  EXPECT_EQ(r.entries.Parameters.at(0), "-p /dev/ttyS0");
  // The second argument gives the entry indexes in the order to write: {0, 1} keeps the order, {1,
  // 0} puts "Backplot" first.
  EXPECT_EQ(serializeSendTo(r.entries, {0, 1}), file);
  // The file takes the order it is given.
  EXPECT_TRUE(serializeSendTo(r.entries, {1, 0}).startsWith("2,1\r\n\"Backplot\""));
}

TEST(SendToFile, DamagedFilesKeepWhatWasRead) {
  struct Case { const char* name; QByteArray bytes; int entries; };
  // An entry is kept only if its line is sound and everything before it was. A quote missing in
  // line two leaves 1 entry, but an extra field in line one leaves 0, although the second line is
  // good.
  const Case cases[] = {
      {"empty", "", 0},
      {"count too high", "3,0\r\n\"A\",\"/a\",\"\"\r\n", 1},
      {"missing quote", "2,0\r\n\"A\",\"/a\",\"\"\r\n\"B\",\"/b,\"\r\n", 1},
      {"extra field", "2,0\r\n\"A\",\"/a\",\"\",\"x\"\r\n\"B\",\"/b\",\"\"\r\n", 0},
      {"trailing entry beyond count", "1,0\r\n\"A\",\"/a\",\"\"\r\n\"B\",\"/b\",\"\"\r\n", 1},
      {"not a number", "x,0\r\n", 0},
      {"negative count", "-5,0\r\n", 0},
      {"huge count", "30000,0\r\n\"A\",\"/a\",\"\"\r\n", 0},
      {"binary", QByteArray("\x00\xff\x01,\x02\r\n\"", 7), 0},
  };
  for (const auto& c : cases) {
    const auto r = parseSendTo(c.bytes);
    EXPECT_TRUE(r.error.has_value()) << c.name;
    EXPECT_EQ(r.entries.EntryCount, c.entries) << c.name;
    EXPECT_EQ(r.entries.Titles.size(), c.entries + 1) << c.name;
  }
}

TEST(SendToFile, MissingFileIsAnErrorAndWritesAreAtomic) {
  // Without the shipped data the program folder starts empty, so the first read finds no list.
  test::TestWorld w(false);
  const auto r = readSendToFile(w.path("SendTo.dat"));
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->number, 53);
  SendToEntries e;
  e.EntryCount = 1;
  e.Titles = QStringList{"Sim", ""};
  e.Programs = QStringList{"/usr/bin/sim", ""};
  e.Parameters = QStringList{"", ""};
  writeSendToFile(w.path("SendTo.dat"), e, {0});
  EXPECT_EQ(test::TestWorld::read(w.path("SendTo.dat")), "1,0\r\n\"Sim\",\"/usr/bin/sim\",\"\"\r\n");
  EXPECT_THROW(writeSendToFile(w.path("no/such/folder/SendTo.dat"), e, {0}), VbError);
}

}  // namespace

namespace {

TEST(SendToFile, ShippedListReadsCleanly) {
  const auto r = readSendToFile(test::shippedDataDir() + "/SendTo.dat");
  EXPECT_FALSE(r.error);
  EXPECT_GE(r.entries.EntryCount, 1);
  for (int i = 0; i < r.entries.EntryCount; ++i) EXPECT_LE(r.entries.Titles.at(i).size(), 32);
}

}  // namespace
