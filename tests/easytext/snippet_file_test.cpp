/*
 * Checks the format of the snippet files in memory and on disk. A file is a count line followed by
 * records of a quoted name and a quoted text, and parseSnippets() and serializeSnippets() must be
 * exact inverses on well-formed input. Damaged input sets an error flag instead of throwing. The
 * shipped categories go through the same round trip, byte for byte.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "easytext/snippet_file.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

TEST(SnippetFile, ReadsRecordsWithMultiLineTexts) {
  const QByteArray file = "3\r\n\"A\",\"x\"\r\n\"C\",\"G00 X0\r\nM30\"\r\n\"B\",\"z\"\r\n";
  const auto r = parseSnippets(file);
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.entries.size(), 3u);
  EXPECT_EQ(r.entries[1].name, "C");
  EXPECT_EQ(r.entries[1].text, "G00 X0\r\nM30");
  EXPECT_EQ(serializeSnippets(r.entries), file);
}

TEST(SnippetFile, DoubleQuotesTravelAsCharacter127) {
  QString t = "M06 T\"1\"";
  AddRemoveComment(t, true);
  EXPECT_EQ(t, QString("M06 T") + QChar(127) + "1" + QChar(127));
  // The text is passed with real quotes: serializeSnippets() replaces them itself.
  const QByteArray bytes = serializeSnippets({{"Tool", "M06 T\"1\""}});
  EXPECT_EQ(bytes, QByteArray("1\r\n\"Tool\",\"M06 T\x7f" "1\x7f\"\r\n"));
  auto back = parseSnippets(bytes).entries.at(0).text;
  AddRemoveComment(back, false);
  EXPECT_EQ(back, "M06 T\"1\"");
}

TEST(SnippetFile, EmptyAndDamagedFiles) {
  EXPECT_TRUE(parseSnippets("").entries.empty());
  EXPECT_FALSE(parseSnippets("").error);
  // Three records are promised and one is there: the error is set, yet the record that was read is
  // kept.
  const auto shortFile = parseSnippets("3\r\n\"A\",\"x\"\r\n");
  EXPECT_TRUE(shortFile.error);
  EXPECT_EQ(shortFile.entries.size(), 1u);
  EXPECT_TRUE(parseSnippets("2\r\n\"A\",\"never closed\r\n").error);
  EXPECT_TRUE(parseSnippets("many\r\n").error);
}

TEST(SnippetFile, SaveReplacesTheWholeFile) {
  test::TestWorld w(false);
  const QString p = w.write("Tools.qvt", "1\r\n\"Old\",\"old\"\r\n");
  writeSnippetFile(p, {{"A", "1"}, {"B", ""}});
  EXPECT_EQ(test::TestWorld::read(p), "2\r\n\"A\",\"1\"\r\n\"B\",\"\"\r\n");
  const auto r = readSnippetFile(p);
  EXPECT_EQ(r.entries.size(), 2u);
}

}  // namespace

namespace {

TEST(SnippetFile, ShippedCategoriesReadCleanlyAndRoundTrip) {
  const QDir dir(test::shippedDataDir());
  const QStringList files = dir.entryList({"*.qvt"}, QDir::Files);
  // Without this an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(files.size(), 3);
  for (const QString& f : files) {
    const QByteArray bytes = test::TestWorld::read(dir.filePath(f));
    const auto r = parseSnippets(bytes);
    EXPECT_FALSE(r.error) << f.toStdString();
    EXPECT_FALSE(r.entries.empty()) << f.toStdString();
    EXPECT_EQ(serializeSnippets(r.entries), bytes) << f.toStdString();
  }
}

}  // namespace
