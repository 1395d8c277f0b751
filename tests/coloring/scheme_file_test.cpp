// The scheme data file: counting, reading and writing records, new and
// removed schemes, the scheme editor's list, and damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <random>
#include <sys/resource.h>

#include "app/app_state.h"
#include "app/vb_error.h"
#include "coloring/rtf_writer.h"
#include "coloring/scheme_file.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

// S is even, 12532 bytes, so S / 2 is exactly half a record (6266) and the rounding cases below
// can sit precisely on a tie.
constexpr int S = kSchemeRecordSize;

// The name stays unpadded here. toBytes() fills it to 16 characters, so a name that has been
// through the file is compared after trimming.
SchemeRecord named(const QString& name) {
  SchemeRecord r = defaultSchemeRecord();
  r.Name = name;
  return r;
}

// A data file of schemes "one", "two", ... in the test's program folder.
QByteArray writeSchemes(test::TestWorld& w, int count) {
  // count must not exceed the six names, as the loop indexes this array without a check.
  static const char* names[] = {"one", "two", "three", "four", "five", "six"};
  QByteArray bytes;
  for (int i = 0; i < count; ++i) bytes += named(names[i]).toBytes();
  w.write("Zolmira.dat", bytes);
  return bytes;
}

// Records count from 1, so record 2 starts at 12532 and its name at 13060. A record past the end
// gives an empty string, which fails a comparison instead of reading outside the array.
QString nameAt(const QByteArray& file, int record) { return QString::fromLatin1(file.mid((record - 1) * S + 528, 16)).trimmed(); }

// Writes beyond limit bytes fail (EFBIG) for as long as this object lives.
class FileSizeLimit {
 public:
  // The limit applies to the whole process, not to one file, so a test keeps this object in a
  // small block around the one call that has to fail.
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process. It has to be ignored before the limit drops, so that an
    // oversized write returns an error the code under test can handle.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = old_;
    // Lowering just the soft limit keeps the hard one, so the destructor can raise it again
    // without special rights.
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  // The limit is restored before the signal handler, so the default handler is not active while
  // the low limit still applies.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST(SchemeFile, CountRoundsHalvesToEven) {
  // Ties go to the even count: 0.5 records gives 0, 1.5 gives 2 and 2.5 gives 2. One byte over a
  // tie rounds up, so S / 2 + 1 gives 1.
  const std::pair<int64_t, int64_t> cases[] = {
      {0, 0},          {1, 0},          {S / 2, 0},       {S / 2 + 1, 1},       {S, 1},
      {3 * S, 3},      {S + S / 2, 2},  {2 * S + S / 2, 2}, {2 * S + S / 2 + 1, 3}, {S - 1, 1},
  };
  for (const auto& [length, count] : cases) EXPECT_EQ(recordCountForLength(length), count) << length;
}

TEST(SchemeFile, ThreeRecordsAndRecordTwoAtByte12532) {
  test::TestWorld w(false);
  const QByteArray file = writeSchemes(w, 3);
  ASSERT_EQ(file.size(), 3 * 12532);
  EXPECT_EQ(nameAt(file, 2), "two");
  ASSERT_TRUE(CountRecords());
  EXPECT_EQ(w.state().RecordCount, 3);
  ASSERT_TRUE(ReadRecord(2));
  EXPECT_EQ(w.state().SchemeBuffer.Name.trimmed(), "two");
  // Encoding the buffer again and comparing it with the second 12532 bytes checks every field of
  // the record, not just the name.
  EXPECT_EQ(w.state().SchemeBuffer.toBytes(), file.mid(12532, 12532));
}

TEST(SchemeFile, ReadingBeyondTheLastRecordKeepsTheBuffer) {
  test::TestWorld w(false);
  writeSchemes(w, 2);
  // Gives the buffer known contents, so that a failed read that touched it would show up as a name
  // other than "one".
  ASSERT_TRUE(ReadRecord(1));
  // With two records, 3 is the first number past the end, while 0 and -1 lie below the first valid
  // number, 1.
  for (int16_t n : {int16_t(3), int16_t(0), int16_t(-1)}) {
    try {
      ReadRecord(n);
      ADD_FAILURE() << "record " << n << " was read";
    } catch (const VbError& e) {
      EXPECT_EQ(e.number, 63);
    }
    EXPECT_EQ(w.state().SchemeBuffer.Name.trimmed(), "one");
  }
}

TEST(SchemeFile, WriteReplacesOrAppendsAndNeverLeavesAGap) {
  test::TestWorld w(false);
  writeSchemes(w, 2);
  w.state().SchemeBuffer = named("middle");
  ASSERT_TRUE(WriteRecord(2));
  w.state().SchemeBuffer = named("appended");
  // The file holds two records, so 3 is the next free number and the write appends.
  ASSERT_TRUE(WriteRecord(3));
  QByteArray file = test::TestWorld::read(w.state().DatFile);
  ASSERT_EQ(file.size(), 3 * S);
  EXPECT_EQ(nameAt(file, 1), "one");
  EXPECT_EQ(nameAt(file, 2), "middle");
  EXPECT_EQ(nameAt(file, 3), "appended");
  // The count follows the append without a separate call to CountRecords().
  EXPECT_EQ(w.state().RecordCount, 3);

  // With three records, writing number 5 would leave record 4 undefined. The write has to throw
  // before it touches the file, which the next line confirms.
  EXPECT_THROW(WriteRecord(5), VbError);
  EXPECT_EQ(test::TestWorld::read(w.state().DatFile), file);
}

TEST(SchemeFile, FillRecordStoresNameAndCodes) {
  test::TestWorld w(false);
  writeSchemes(w, 2);
  ASSERT_TRUE(ReadRecord(1));
  // The elements not set below are null strings. They have to reach the file as blanks, as Code[5]
  // shows further down.
  std::array<QString, kSchemeCategories> codes;
  codes[0] = "  M03 ";
  codes[13] = "T#";
  w.state().SchemeDirty = true;
  ASSERT_TRUE(FillRecord(2, "A name of twenty chr", codes));
  EXPECT_FALSE(w.state().SchemeDirty);
  // Reading the record back makes the checks below look at what is on disk rather than at what
  // FillRecord left in the buffer.
  ASSERT_TRUE(ReadRecord(2));
  const SchemeRecord& r = w.state().SchemeBuffer;
  EXPECT_EQ(r.Name, "A name of twenty") << "cut to 16 characters";
  // The spaces around "  M03 " are stripped before the code is padded to its 16 characters. The
  // codes go into set 1, not set 0.
  EXPECT_EQ(r.Sets[1].Code[0], "M03             ");
  EXPECT_EQ(r.Sets[1].Code[13].trimmed(), "T#");
  EXPECT_EQ(r.Sets[1].Code[5].trimmed(), "");
}

TEST(SchemeFile, FailedSaveLeavesTheDataFileAndStaysDirty) {
  test::TestWorld w(false);
  const QByteArray before = writeSchemes(w, 4);
  ASSERT_TRUE(ReadRecord(4));
  {
    FileSizeLimit limit(S);  // the rewritten file cannot reach four records
    EXPECT_FALSE(FillRecord(4, "renamed", {}));
  }
  EXPECT_EQ(test::TestWorld::read(w.state().DatFile), before);
  // The flag has to stay set after a failed save, because the changes exist in memory and not in
  // the file.
  EXPECT_TRUE(w.state().SchemeDirty);
  ASSERT_EQ(w.dialogs().prompts().size(), 1u);
  EXPECT_TRUE(w.dialogs().last().text.startsWith("The scheme could not be saved."));
  EXPECT_EQ(w.dialogs().last().title, "Problem with data file.");
}

TEST(SchemeFile, NewRecordWithFourSchemesIsNew5) {
  test::TestWorld w(false);
  writeSchemes(w, 4);
  ASSERT_TRUE(ReadRecord(2));
  w.state().SelectedSet = 0;
  w.state().SelectedCategory = 4;
  // An empty font family and a comment marker other than the standard one are planted here, so the
  // checks after the copy can tell that NewRecord replaced both.
  w.state().SchemeBuffer.Sets[0].FontFamily[4] = "";
  w.state().SchemeBuffer.Sets[0].Code[10] = ";";
  // A copy by value, because NewRecord changes SchemeBuffer itself.
  const SchemeRecord copySource = w.state().SchemeBuffer;

  // Copy: the look stays, the markers are the standard ones.
  NewRecordResult copy = NewRecord(false, {});
  ASSERT_TRUE(copy.ok);
  EXPECT_EQ(copy.name, "new_5");
  EXPECT_EQ(w.state().CurrentRecord, 5);
  EXPECT_TRUE(w.state().SchemeDirty);
  EXPECT_FALSE(copy.clearCustomCodes);
  // A reference to the live buffer, so the same r shows the result of the second NewRecord call
  // further down.
  const SchemeRecord& r = w.state().SchemeBuffer;
  EXPECT_EQ(r.Sets[1].Color, copySource.Sets[1].Color);
  EXPECT_EQ(r.Sets[0].FontFamily[4], "fnil");
  EXPECT_EQ(commentCharacter(r), "(");
  EXPECT_EQ(blockSkipText(r), "/");

  // New: every category of both sets takes the chosen look.
  SchemeLook look;
  look.Color = 0x00123456;
  // A fractional size, to show the rounding to the record's whole-number field: 11.6 is stored as
  // 12.
  look.FontSize = 11.6;
  look.FontName = "Liberation Mono";
  look.Italic = true;
  NewRecordResult fresh = NewRecord(true, look);
  EXPECT_EQ(fresh.name, "new_5") << "nothing was written yet, so the number is the same";
  EXPECT_TRUE(fresh.clearCustomCodes);
  EXPECT_EQ(r.BackColor, kSystemWindowColor);
  for (const auto& set : r.Sets)
    for (int k = 0; k < kSchemeCategories; ++k) {
      EXPECT_EQ(set.Color[size_t(k)], 0x00123456u);
      EXPECT_EQ(set.FontSize[size_t(k)], 12);
      EXPECT_EQ(set.FontName[size_t(k)], "Liberation Mono");
      EXPECT_TRUE(set.Italic[size_t(k)]);
      EXPECT_FALSE(set.Bold[size_t(k)]);
      EXPECT_EQ(set.Indent[size_t(k)], 0);
      EXPECT_EQ(set.FontFamily[size_t(k)], "fnil");
    }
  EXPECT_EQ(commentCharacter(r), "(");

  // The editor's Save writes it as record 5.
  ASSERT_TRUE(SaveScheme(fresh.name, {}));
  const QByteArray file = test::TestWorld::read(w.state().DatFile);
  EXPECT_EQ(file.size(), 5 * S);
  EXPECT_EQ(nameAt(file, 5), "new_5");
  EXPECT_EQ(SchemeRecord::fromBytes(file.constData() + 4 * S).RtfTrailer.trimmed(), "\\par}");
}

TEST(SchemeFile, RemovingRecord2Of4) {
  test::TestWorld w(false);
  writeSchemes(w, 4);
  // If the old contents were not discarded, the new data file would come out ten records long
  // instead of three.
  w.write("TEMP1.TXT", QByteArray(10 * S, 'x'));  // a larger leftover working file
  w.state().CurrentRecord = 2;
  ASSERT_TRUE(RemoveRecord(2));
  const QByteArray file = test::TestWorld::read(w.state().DatFile);
  EXPECT_EQ(file.size(), 3 * 12532);
  EXPECT_EQ(nameAt(file, 1), "one");
  EXPECT_EQ(nameAt(file, 2), "three");
  EXPECT_EQ(nameAt(file, 3), "four");
  // Three records remain, so the current number ends on the last of them, "four".
  EXPECT_EQ(w.state().CurrentRecord, 3);
  EXPECT_EQ(w.state().RecordCount, 3);
  EXPECT_FALSE(QFileInfo::exists(w.state().Temp1File)) << "the working file became the data file";
  EXPECT_TRUE(w.dialogs().prompts().empty());
}

TEST(SchemeFile, FailedRemovalLeavesTheDataFile) {
  test::TestWorld w(false);
  const QByteArray before = writeSchemes(w, 4);
  w.state().CurrentRecord = 4;
  {
    // The limit is 25064 bytes, while the three remaining records need 37596, so the failure comes
    // partway through writing the working file.
    FileSizeLimit limit(2 * S);  // the working file cannot take three records
    EXPECT_FALSE(RemoveRecord(2));
  }
  EXPECT_EQ(test::TestWorld::read(w.state().DatFile), before);
  EXPECT_EQ(w.state().CurrentRecord, 4);
  ASSERT_FALSE(w.dialogs().prompts().empty());
  EXPECT_TRUE(w.dialogs().last().text.startsWith("The scheme could not be deleted.")) << w.dialogs().last().text.toStdString();

  w.dialogs().clear();
  EXPECT_FALSE(RemoveRecord(9)) << "a record that does not exist";
  EXPECT_EQ(test::TestWorld::read(w.state().DatFile), before);
  EXPECT_EQ(w.state().CurrentRecord, 4);
}

TEST(SchemeFile, SchemeListSelectsTheCurrentRecord) {
  test::TestWorld w(false);
  writeSchemes(w, 3);
  w.state().SchemeDirty = true;
  w.state().CurrentRecord = 2;
  SchemeNameList list = LoadSchemeNames();
  ASSERT_TRUE(list.opened);
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[2].name, "three");
  EXPECT_EQ(list.entries[2].record, 3);
  // The selection is a list index counted from 0, while records count from 1: record 2 is index 1.
  EXPECT_EQ(list.selected, 1);
  EXPECT_FALSE(w.state().SchemeDirty);
  EXPECT_EQ(w.state().SchemeBuffer.Name.trimmed(), "three") << "the buffer holds the last record read";

  // No entry has number 7, so the selection falls back to the first one.
  w.state().CurrentRecord = 7;
  EXPECT_EQ(LoadSchemeNames().selected, 0);

  w.state().CurrentRecord = 2;
  // The list left "three" in the buffer, so finding "two" there shows that LoadScheme read the
  // record again.
  const LoadedScheme shown = LoadScheme(2);
  EXPECT_EQ(w.state().SchemeBuffer.Name.trimmed(), "two");
  EXPECT_EQ(shown.selected, 1);
  EXPECT_EQ(shown.backColor, kSystemWindowColor);
  EXPECT_TRUE(w.dialogs().prompts().empty());
}

TEST(SchemeFile, DamagedFilesAreReportedAndNeverWritten) {
  // The fixed seed yields the same bytes in each run, so a failure can be repeated.
  std::mt19937 rng(11);
  QByteArray random(2 * S, '\0');
  for (auto& c : random) c = char(rng());
  QByteArray good = named("kept").toBytes();
  // 18898 bytes is about 1.51 records and rounds to 2, but the second record is incomplete. The
  // list has to keep the first entry and report the rest.
  QByteArray cut = good + good.left(S / 2 + 100);  // one and a half records: counts as 2
  QByteArray highBytes = named(QString::fromLatin1("Gr\xfcn \xa7")).toBytes();

  struct Case {
    const char* what;
    QByteArray bytes;
    size_t entries;
    bool message;
  };
  const Case cases[] = {
      {"empty file", QByteArray(), 0, false},
      {"random bytes", random, 2, true},
      {"length not a whole number of records", cut, 1, true},
      {"texts above 127", highBytes, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh world for each case starts with no recorded prompts, so the count of one below
    // belongs to this case alone.
    test::TestWorld w(false);
    w.write("Zolmira.dat", c.bytes);
    const SchemeNameList list = LoadSchemeNames();
    EXPECT_TRUE(list.opened);
    EXPECT_EQ(list.entries.size(), c.entries);
    if (c.message) {
      ASSERT_EQ(w.dialogs().prompts().size(), 1u);
      EXPECT_EQ(w.dialogs().last().text, "There is a problem with data file in the installed directory.\n"
                                         "If the problem persists you will have to restore an older version. ");
      EXPECT_EQ(w.dialogs().last().title, "Problem with data file.");
      EXPECT_EQ(w.dialogs().last().icon, MsgIcon::Information);
    } else {
      EXPECT_TRUE(w.dialogs().prompts().empty());
    }
    // Listing the names must leave even a damaged file byte for byte as it was, so that nothing
    // still readable in it is lost.
    EXPECT_EQ(test::TestWorld::read(w.state().DatFile), c.bytes);
  }
  test::TestWorld w(false);
  w.write("Zolmira.dat", highBytes);
  // Compared without trimming: the list entries come without the record's padding.
  EXPECT_EQ(LoadSchemeNames().entries.at(0).name, QString::fromLatin1("Gr\xfcn \xa7"));

  // The cut record is not read into the buffer.
  w.write("Zolmira.dat", cut);
  ASSERT_TRUE(ReadRecord(1));
  EXPECT_THROW(ReadRecord(2), VbError);
  EXPECT_EQ(w.state().SchemeBuffer.Name.trimmed(), "kept");
}

TEST(SchemeFile, MissingFileIsOfferedForCreation) {
  test::TestWorld w(false);
  w.dialogs().answerMessage(MsgResult::Cancel);
  // This name does not pass through the file, so it has no padding and is compared as it stands.
  w.state().SchemeBuffer = named("unchanged");
  EXPECT_FALSE(ReadRecord(1));
  EXPECT_EQ(w.dialogs().last().title, "Create File?");
  EXPECT_FALSE(QFileInfo::exists(w.state().DatFile));
  EXPECT_EQ(w.state().SchemeBuffer.Name, "unchanged");

  w.dialogs().answerMessage(MsgResult::OK);
  SchemeNameList list = LoadSchemeNames();
  EXPECT_TRUE(list.opened);
  EXPECT_TRUE(list.entries.empty());
  // The newly created file has no records, so there is no entry to select and the index is -1
  // instead of the usual fallback to 0.
  EXPECT_EQ(list.selected, -1);
  EXPECT_EQ(QFileInfo(w.state().DatFile).size(), 0);
}

}  // namespace
