/*
 * Checks that a save through safeWriteFile or safeWriteFileWith either replaces the whole content
 * or throws VbError and leaves the old file as it was. Tests put OLD on disk, save over it and
 * read the result back from the real file system.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "app/safe_file.h"
#include "app/vb_error.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

mode_t modeOf(const QString& p) {
  struct stat st {};
  ::stat(QFile::encodeName(p).constData(), &st);
  // The mask drops the file type bits of st_mode, so the result compares directly with a value
  // such as 0640.
  return st.st_mode & 07777;
}

TEST(SafeFile, ReplacesContentAndKeepsPermissions) {
  test::TestWorld w(false);
  const QString p = w.write("part.nc", "OLD");
  ::chmod(QFile::encodeName(p).constData(), 0640);
  safeWriteFile(p, "NEW");
  EXPECT_EQ(test::TestWorld::read(p), "NEW");
  EXPECT_EQ(modeOf(p), 0640u);
  EXPECT_TRUE(QDir(w.programDir()).entryList(QDir::Files | QDir::Hidden).size() == 1) << "no temporary left";
}

TEST(SafeFile, WritesThroughASymbolicLink) {
  test::TestWorld w(false);
  const QString target = w.write("real/part.nc", "OLD");
  const QString link = w.path("link.nc");
  ASSERT_TRUE(QFile::link(target, link));
  safeWriteFile(link, "NEW");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(test::TestWorld::read(target), "NEW");
}

TEST(SafeFile, FailuresLeaveTheOldFile) {
  test::TestWorld w(false);
  const QString p = w.write("part.nc", "OLD");
  try {
    // HALF is already written when the writer returns false, so OLD survives only if a failed
    // write never reaches the target.
    safeWriteFileWith(p, [](QIODevice& d) { d.write("HALF"); return false; });
    FAIL() << "a failing writer must throw";
  } catch (const VbError&) {
  }
  EXPECT_EQ(test::TestWorld::read(p), "OLD");
  EXPECT_THROW(safeWriteFile(w.programDir(), "X"), VbError) << "a folder is not a file";
  try {
    safeWriteFile(w.path("missing/part.nc"), "X");
    FAIL();
  } catch (const VbError& e) {
    EXPECT_EQ(e.number, 76);
  }
}

}  // namespace
