/*
 * Tests the start of the program through Main, which takes the executable's folder and the
 * arguments. The fixture tests build a TestWorld with or without the data file, write settings
 * where a case needs them, call Main, and then look at the global state, the stored settings, the
 * recorded prompts and the main window. State, settings and window instance outlive a single call,
 * so a test that starts twice closes the first window before the second Main. The last test checks
 * argument joining and the title text without any start.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/settings_store.h"
#include "app/startup.h"
#include "tests/support/test_world.h"

using namespace qv;

namespace {

// Runs the start against an own folder and closes the main window again.
class StartupTest : public ::testing::Test {
 protected:
  // The TestWorld is local to the test body and already gone here. No event loop runs between
  // tests, so a deletion posted as a DeferredDelete event must be delivered by hand before the
  // next start asks for the instance.
  void TearDown() override {
    if (auto* m = MDIForm1::instance()) {
      m->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QDir::setCurrent(savedCwd_);
  }
  // Read when the fixture is built, before Main makes the program folder the current one.
  QString savedCwd_ = QDir::currentPath();
};

TEST_F(StartupTest, FirstStartUsesTheOwnFolderAndStoresIt) {
  test::TestWorld w(true);
  ASSERT_TRUE(QFile::exists(w.path("Zolmira.dat")));
  // Dropping the final slash makes Main add it again, since AppPath is expected with it.
  const QString own = w.programDir().chopped(1);  // as the executable's folder is given
  ASSERT_TRUE(Main(own, {}));
  EXPECT_EQ(app().AppPath, w.programDir());
  EXPECT_EQ(ReadSetting("Startup", "app_path"), w.programDir());
  EXPECT_EQ(app().DatFile, w.path("Zolmira.dat"));
  EXPECT_EQ(app().Temp2File, w.path("TEMP2.TXT"));
  EXPECT_EQ(app().UndoFile, w.path("UNDO.RTF"));
  EXPECT_EQ(app().CurrentRecord, 1);
  EXPECT_EQ(app().AppTitle, buildAppTitle(1, 54));
  EXPECT_EQ(QDir::currentPath() + "/", w.programDir());
  ASSERT_NE(MDIForm1::instance(), nullptr);
  EXPECT_EQ(MDIForm1::instance()->windowTitle(), "Quenvar  Version 1.54");
  for (const auto& p : w.dialogs().prompts()) ADD_FAILURE() << "unexpected prompt " << p.text.toStdString();
}

TEST_F(StartupTest, StoredFolderAndOwnFolderRules) {
  test::TestWorld w(true);
  QTemporaryDir other;
  const QString otherDir = other.path() + "/";

  // The own folder holds the data file: it wins over the stored folder.
  WriteSetting("Startup", "app_path", otherDir);
  ASSERT_TRUE(Main(w.programDir(), {}));
  EXPECT_EQ(app().AppPath, w.programDir());
  EXPECT_EQ(ReadSetting("Startup", "app_path"), w.programDir());
  MDIForm1::instance()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The own folder has none, the stored folder has one: the stored folder is used.
  QFile::copy(w.path("Zolmira.dat"), otherDir + "Zolmira.dat");
  QTemporaryDir bare;
  // The spaces and the missing final slash must both be put right by Main: the path expected below
  // is otherDir, trimmed and ending in a slash.
  WriteSetting("Startup", "app_path", "  " + other.path() + "  ");
  ASSERT_TRUE(Main(bare.path(), {}));
  EXPECT_EQ(app().AppPath, otherDir);
  EXPECT_EQ(app().Temp3File, otherDir + "TEMP3.TXT");
}

TEST_F(StartupTest, MissingDataFileEndsTheProgramAndForgetsEverything) {
  test::TestWorld w(false);
  // These two entries make sure a settings file exists, so that its absence after the failed start
  // proves it was deleted.
  WriteSetting("RecentFiles", "RecentFile1", QString("/a.nc"));
  WriteSetting("cboFind", "cboFind1", QString("G1"));
  EXPECT_FALSE(Main(w.programDir(), {}));
  EXPECT_EQ(w.dialogs().last().text, "Unable to find dat file. Please re-install.");
  EXPECT_EQ(w.dialogs().last().buttons, MsgButtons::OK);
  EXPECT_FALSE(QFile::exists(settingsFilePath()));
  EXPECT_EQ(MDIForm1::instance(), nullptr);
}

TEST_F(StartupTest, RecordSettingAndBadValues) {
  test::TestWorld w(true);
  WriteSetting("Startup", "record", QString("3"));
  ASSERT_TRUE(Main(w.programDir(), {}));
  // The stored number is read; bringing it into range is the scheme list's job.
  EXPECT_GE(app().CurrentRecord, 1);
  MDIForm1::instance()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Cleared so that the last prompt examined below belongs to the second start.
  w.dialogs().clear();
  app().CurrentRecord = 0;
  WriteSetting("Startup", "record", QString("not a number"));
  ASSERT_TRUE(Main(w.programDir(), {}));
  // The failed step is skipped and reported once at the end.
  const auto texts = w.dialogs().texts();
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_TRUE(texts.last().startsWith("Error in Sub Main\r\n"));
  EXPECT_EQ(w.dialogs().last().title, "Load Error");
  EXPECT_NE(MDIForm1::instance(), nullptr) << "the program keeps running";
}

TEST(Startup, CommandLineAndTitle) {
  EXPECT_EQ(commandLineFile({"\"/home/m/part one.nc\""}), "/home/m/part one.nc");
  EXPECT_EQ(commandLineFile({"/a.nc", "/b.nc"}), "/a.nc /b.nc");
  EXPECT_EQ(commandLineFile({"a\"b\"c"}), "abc");
  EXPECT_EQ(commandLineFile({}), "");
  EXPECT_EQ(buildAppTitle(1, 54), "Quenvar  Version 1.54");
  // The minor number is not padded: 5 gives 1.5, not 1.05.
  EXPECT_EQ(buildAppTitle(1, 5), "Quenvar  Version 1.5");
}

}  // namespace
