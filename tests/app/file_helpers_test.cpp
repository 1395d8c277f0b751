/*
 * Checks the helpers for path names, file errors and prompted opening. Where files are needed they
 * are real ones in a TestWorld, whose scripted dialogs stand in for the user: a test queues its
 * answers, calls the helper and then reads the recorded prompts. An error travels in steps:
 * fileErrorFromErrno turns errno into a code, FileErrors turns a code into a message and a button
 * result, and OpenFileChecked tries again after Retry. The open fault hook used at the end is
 * global, so the test that sets it must also clear it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

TEST(FileHelpers, FileExistsOnlyForOrdinaryFiles) {
  test::TestWorld w(false);
  const QString f = w.write("a.nc", "G0\r\n");
  EXPECT_TRUE(FileExists(f));
  EXPECT_TRUE(FileExists("  " + f + "  "));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("   "));
  EXPECT_FALSE(FileExists("/"));
  EXPECT_FALSE(FileExists(w.programDir()));  // a folder, with its trailing "/"
  EXPECT_FALSE(FileExists(w.programDir().chopped(1)));  // a folder without it
  EXPECT_FALSE(FileExists(w.path("missing.nc")));
}

TEST(FileHelpers, PathPieces) {
  EXPECT_EQ(AddBackslash("  /a/b  "), "/a/b/");
  EXPECT_EQ(AddBackslash("/a/b/ "), "/a/b/");
  EXPECT_EQ(AddBackslash("   "), "");
  EXPECT_EQ(AddBackslash(""), "");

  QString p = "  /A/B.TXT ";
  EXPECT_EQ(FileTitle(p), "B.TXT");
  EXPECT_EQ(p, "/A/B.TXT") << "the caller's path is trimmed in place";
  // Without a "/" the two differ: FileTitle gives nothing, while FolderOf gives the whole name
  // back.
  EXPECT_EQ(FileTitle(QString("B.TXT")), "");
  EXPECT_EQ(FolderOf(QString("/A/B.TXT")), "/A/");
  EXPECT_EQ(FolderOf(QString("B.TXT")), "B.TXT");
  EXPECT_EQ(FolderOf(QString("/")), "/");
}

// A dot starts an extension only as the fourth character from the end; then the new letters
// overwrite the old three in place, and otherwise "." and the extension are appended. So
// "PART.TXT" with "H" keeps "XT" and becomes "PART.HXT", "GCODE" is cut to "GCO", and "PART.NC",
// whose dot is third from the end, becomes "PART.NC.RTF".
TEST(FileHelpers, ChangeExtension) {
  struct Case { const char* in; const char* ext; const char* out; };
  const Case cases[] = {
      {"PART.TXT", "RTF", "PART.RTF"},  {"PART.NC", "RTF", "PART.NC.RTF"}, {"PART", "RTF", "PART.RTF"},
      {"PART.TXT", "H", "PART.HXT"},      {"PART.TXT", "GCODE", "PART.GCO"}, {"", "RTF", ".RTF"},
      {".NC1", "RTF", ".RTF"},
  };
  for (const auto& c : cases) {
    QString name = c.in;
    const QString r = ChangeExtension(name, c.ext);
    EXPECT_EQ(r, c.out) << c.in << " + " << c.ext;
    EXPECT_EQ(name, r) << "the caller's name changes too";
  }
}

TEST(FileHelpers, ErrnoMapsOntoFileErrorCodes) {
  test::TestWorld w(false);
  // ENOENT does not tell which part is missing, so the path decides: 53 when its folder exists, 76
  // when the folder is missing too.
  EXPECT_EQ(fileErrorFromErrno(ENOENT, w.path("nofile")), 53);
  EXPECT_EQ(fileErrorFromErrno(ENOENT, w.path("nodir/nofile")), 76);
  EXPECT_EQ(fileErrorFromErrno(ENOTDIR), 76);
  EXPECT_EQ(fileErrorFromErrno(EACCES), 70);
  EXPECT_EQ(fileErrorFromErrno(EROFS), 75);
  EXPECT_EQ(fileErrorFromErrno(ENOSPC), 61);
  EXPECT_EQ(fileErrorFromErrno(EIO), 57);
  EXPECT_EQ(fileErrorFromErrno(ENAMETOOLONG), 64);
  EXPECT_EQ(fileErrorFromErrno(EISDIR), 75);
  // The code itself is not fixed here; what counts is that its description still gives the
  // system's own text for the errno.
  const int other = fileErrorFromErrno(ELOOP);
  EXPECT_EQ(fileErrorDescription(other), QString::fromLocal8Bit(strerror(ELOOP)));
}

TEST(FileHelpers, FileErrorsMessagesAndButtons) {
  test::TestWorld w(false);
  struct Case { int code; const char* text; MsgButtons buttons; };
  const Case cases[] = {
      {52, "That filename is illegal.", MsgButtons::OK},
      {64, "That filename is illegal.", MsgButtons::OK},
      {54, "Can't open your file for that type of access.", MsgButtons::OK},
      {55, "That file is already open.", MsgButtons::OK},
      {57, "The disk is full.", MsgButtons::OK},
      {62, "This file has a nonstandard end-of-file marker,or an attempt was made to read beyond the end-of-file marker.", MsgButtons::OK},
      {68, "That device appears to be unavailable.", MsgButtons::RetryCancel},
      {71, "The disk is not ready.", MsgButtons::RetryCancel},
      {76, "That path doesn't exist.", MsgButtons::OK},
      {61, "Disk full", MsgButtons::OK},
      {53, "File not found", MsgButtons::OK},
  };
  for (const auto& c : cases) {
    // An answer is queued just for the codes with a Retry button, 68 and 71. FileErrors returns 4
    // for Retry and 1 for a plain OK.
    if (c.buttons == MsgButtons::RetryCancel) w.dialogs().answerMessage(MsgResult::Retry);
    const int r = FileErrors(c.code);
    const auto& p = w.dialogs().last();
    EXPECT_EQ(p.text, c.text) << c.code;
    EXPECT_EQ(p.title, "File Error");
    EXPECT_EQ(p.icon, MsgIcon::Exclamation);
    EXPECT_EQ(p.buttons, c.buttons) << c.code;
    EXPECT_EQ(r, c.buttons == MsgButtons::RetryCancel ? 4 : 1);
  }
}

TEST(FileHelpers, OpenFileCheckedPrompts) {
  test::TestWorld w(false);
  const QString existing = w.write("old.nc", "OLD");

  // Replacing an existing file asks first; Cancel opens nothing and keeps it.
  w.dialogs().answerMessage(MsgResult::Cancel);
  EXPECT_FALSE(OpenFileChecked(existing, ModeOutput, 0, true));
  EXPECT_EQ(w.dialogs().last().title, "Replace File?");
  EXPECT_EQ(w.dialogs().last().text, "Replace contents of " + existing + "?");
  EXPECT_EQ(w.dialogs().last().icon, MsgIcon::Exclamation);
  EXPECT_EQ(test::TestWorld::read(existing), "OLD");

  // A missing file asks "Create File?"; for reading, OK then fails with "File not found".
  const QString missing = w.path("new.nc");
  w.dialogs().clear();
  w.dialogs().answerMessage(MsgResult::OK);
  // One call gives two prompts: in ModeInput, OK to the question does not create the file, and the
  // failed open then reports itself. The file is still missing for the next step.
  EXPECT_FALSE(OpenFileChecked(missing, ModeInput, 0, true));
  ASSERT_EQ(w.dialogs().prompts().size(), 2u);
  EXPECT_EQ(w.dialogs().prompts()[0].title, "Create File?");
  EXPECT_EQ(w.dialogs().prompts()[0].text, "The file " + missing + " does not exist. Do you want to create it?");
  EXPECT_EQ(w.dialogs().prompts()[0].icon, MsgIcon::None);
  EXPECT_EQ(w.dialogs().prompts()[1].title, "File Error");
  EXPECT_EQ(w.dialogs().prompts()[1].text, "File not found");

  // Random access creates the file after OK.
  w.dialogs().clear();
  w.dialogs().answerMessage(MsgResult::OK);
  CheckedFile f = OpenFileChecked(missing, ModeRandom, 12532, true);
  ASSERT_TRUE(f);
  EXPECT_EQ(f.recordLength, 12532);
  EXPECT_TRUE(QFile::exists(missing));

  // Without the prompt nothing is asked.
  w.dialogs().clear();
  CheckedFile g = OpenFileChecked(existing, ModeAppend, 0, false);
  ASSERT_TRUE(g);
  g.file->write("+");
  // Closed before reading back, so that the buffered "+" has reached the file.
  g.file->close();
  EXPECT_EQ(test::TestWorld::read(existing), "OLD+");
  EXPECT_TRUE(w.dialogs().prompts().empty());
}

TEST(FileHelpers, OpenFileCheckedNameRuleAndBadModes) {
  test::TestWorld w(false);
  EXPECT_FALSE(OpenFileChecked(w.path("a;-b"), ModeOutput, 0, false));
  EXPECT_EQ(w.dialogs().last().text, "That filename is illegal.");
  // Cleared here so that the later check for no prompts covers the allowed name and the two bad
  // modes, which fail without a message.
  w.dialogs().clear();
  // ";-" at the very end is allowed.
  EXPECT_TRUE(OpenFileChecked(w.path("a;-"), ModeOutput, 0, false));
  EXPECT_FALSE(OpenFileChecked(w.path("x"), 0, 0, false));
  EXPECT_FALSE(OpenFileChecked(w.path("x"), 6, 0, false));
  EXPECT_TRUE(w.dialogs().prompts().empty());
  // A folder cannot be opened as a file.
  EXPECT_FALSE(OpenFileChecked(w.programDir(), ModeBinary, 0, false));
  EXPECT_EQ(w.dialogs().last().title, "File Error");
}

// AskSaveName sets no title of its own but uses what app().CMDialog1 holds. A cancelled dialog
// gives "".
TEST(FileHelpers, AskSaveNameUsesTheMainDialogState) {
  test::TestWorld w(false);
  app().CMDialog1.title = "Save As";
  app().CMDialog1.filter = "Text|*.txt";
  w.dialogs().answerFile(QString("/tmp/x.nc"));
  EXPECT_EQ(AskSaveName("PART.NC"), "/tmp/x.nc");
  EXPECT_EQ(w.dialogs().last().file.fileName, "PART.NC");
  EXPECT_EQ(w.dialogs().last().file.title, "Save As") << "the dialog keeps its previous title";
  w.dialogs().answerFile(std::nullopt);
  EXPECT_EQ(AskSaveName("PART.NC"), "");
}

}  // namespace

namespace {

// How many more opens are to fail; failingOpen counts it down.
int g_failuresLeft = 0;
int g_failErrno = 0;
// Returns 0 to let the open go ahead, or the errno it is to fail with.
int failingOpen(const QString&) {
  if (g_failuresLeft <= 0) return 0;
  --g_failuresLeft;
  return g_failErrno;
}

TEST(FileHelpers, RetryRepeatsTheOpenOnDeviceErrors) {
  test::TestWorld w(false);
  const QString f = w.write("part.nc", "X");
  setOpenFaultHook(failingOpen);
  // Device unavailable twice, Retry twice: the third open succeeds.
  g_failuresLeft = 2;
  g_failErrno = ENXIO;
  w.dialogs().answerMessage(MsgResult::Retry);
  w.dialogs().answerMessage(MsgResult::Retry);
  EXPECT_TRUE(OpenFileChecked(f, ModeInput, 0, false));
  EXPECT_EQ(w.dialogs().prompts().size(), 2u);
  EXPECT_EQ(w.dialogs().last().text, "That device appears to be unavailable.");
  // Disk not ready, then Cancel: nothing opened.
  w.dialogs().clear();
  // Cancel ends the attempts after the first failure. The spare failures mean that a further try
  // could not succeed either.
  g_failuresLeft = 5;
  g_failErrno = EBUSY;
  w.dialogs().answerMessage(MsgResult::Cancel);
  EXPECT_FALSE(OpenFileChecked(f, ModeInput, 0, false));
  EXPECT_EQ(w.dialogs().last().text, "The disk is not ready.");
  // Four failures are still left in the counter, so a hook left in place would make opens in later
  // tests fail.
  setOpenFaultHook(nullptr);
}

}  // namespace
