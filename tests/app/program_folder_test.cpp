// The program folder of a portable copy and of an installed program: which
// folder is chosen, how the per-user folder is made at the first start and
// what a later start changes in it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "app/program_folder.h"

namespace qv::test {
namespace {

void put(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray get(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below a folder, as relative path -> content.
std::map<QString, QByteArray> tree(const QString& root) {
  std::map<QString, QByteArray> out;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    out[QDir(root).relativeFilePath(f)] = get(f);
  }
  return out;
}

// A temporary machine: a prefix with bin/ and share/quenvar/ holding the
// shipped data, and a user whose XDG_DATA_HOME is a fresh folder.
class Machine {
 public:
  Machine() {
    oldData_ = qgetenv("XDG_DATA_HOME");
    hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    oldHome_ = qgetenv("HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    QDir().mkpath(bin());
    put(shipped() + "/Zolmira.dat", "schemes");
    put(shipped() + "/SendTo.dat", "1,0\r\n\"A\",\"/bin/true\",\"\"\r\n");
    put(shipped() + "/Tool Changes.qvt", "0\r\n");
    put(shipped() + "/Readme.txt", "read me 1");
    put(shipped() + "/help/index.html", "<p>manual 1</p>");
    put(shipped() + "/samples/drill_plate.nc", "N10 G81\r\n");
    QDir().mkpath(shipped() + "/Script");
  }
  ~Machine() {
    if (hadData_) qputenv("XDG_DATA_HOME", oldData_);
    else qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", oldHome_);
  }
  QString bin() const { return root_.path() + "/usr/bin"; }
  QString shipped() const { return root_.path() + "/usr/share/quenvar"; }
  QString dataHome() const { return root_.path() + "/home/.local/share"; }
  QString mine() const { return dataHome() + "/Zolmira"; }
  QString root() const { return root_.path(); }

 private:
  QTemporaryDir root_;
  QByteArray oldData_, oldHome_;
  bool hadData_ = false;
};

TEST(ProgramFolder, PerUserFolderFollowsXdgDataHome) {
  Machine m;
  EXPECT_EQ(perUserProgramFolder(), m.mine());
  // An unset or relative XDG_DATA_HOME means ~/.local/share.
  qputenv("HOME", QFile::encodeName(m.root() + "/someone"));
  for (const char* value : {"", "relative/share"}) {
    qputenv("XDG_DATA_HOME", value);
    EXPECT_EQ(perUserProgramFolder(), m.root() + "/someone/.local/share/Zolmira") << value;
  }
}

TEST(ProgramFolder, PortableCopyUsesItsOwnFolder) {
  Machine m;
  // The build tree and a portable copy: the data lies beside the executable.
  put(m.bin() + "/Zolmira.dat", "schemes");
  const ProgramFolder f = resolveProgramFolder(m.bin());
  EXPECT_EQ(f.folder, m.bin());
  EXPECT_TRUE(f.problem.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(m.mine()));
  EXPECT_EQ(toolDataFolder(m.bin()), m.bin());
}

TEST(ProgramFolder, WithoutAnyDataTheStartReportsIt) {
  Machine m;
  // Not an installed layout (no share/quenvar with the data file, or not a
  // bin/ folder): the executable's folder stays, and the start shows its
  // missing-file message there.
  QFile::remove(m.shipped() + "/Zolmira.dat");
  EXPECT_EQ(resolveProgramFolder(m.bin()).folder, m.bin());
  put(m.shipped() + "/Zolmira.dat", "schemes");
  const QString elsewhere = m.root() + "/usr/programs";
  QDir().mkpath(elsewhere);
  EXPECT_EQ(resolveProgramFolder(elsewhere).folder, elsewhere);
  EXPECT_FALSE(QFileInfo::exists(m.mine()));
  EXPECT_EQ(installedDataFolder(elsewhere), QString());
}

TEST(ProgramFolder, FirstStartOfAnInstalledProgramCopiesTheShippedData) {
  Machine m;
  const auto before = tree(m.root() + "/usr");
  const ProgramFolder f = resolveProgramFolder(m.bin());
  EXPECT_EQ(f.folder, m.mine());
  EXPECT_TRUE(f.problem.isEmpty()) << f.problem.toStdString();
  EXPECT_EQ(tree(m.mine()), tree(m.shipped()));
  EXPECT_TRUE(QFileInfo(m.mine() + "/Script").isDir());  // empty folders come along
  // Nothing is left beside it and nothing changed in the prefix.
  EXPECT_EQ(QDir(m.dataHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Zolmira"});
  EXPECT_EQ(tree(m.root() + "/usr"), before);
  // The copies are the user's to change.
  EXPECT_TRUE(QFileInfo(m.mine() + "/SendTo.dat").isWritable());
  // The tool reads the user's schemes from now on.
  EXPECT_EQ(toolDataFolder(m.bin()), m.mine());
}

TEST(ProgramFolder, ProgramsAndWorkingFilesOfAPortableCopyStayBehind) {
  Machine m;
  // A portable copy holds its programs and maybe the working files of its
  // last run beside the data.
  const QString portable = m.root() + "/share/quenvar-portable";
  put(portable + "/Zolmira.dat", "schemes");
  put(portable + "/quenvar", "\x7f" "ELF");
  QFile::setPermissions(portable + "/quenvar", QFile::permissions(portable + "/quenvar") | QFile::ExeOwner);
  for (const char* f : {"TEMP1.TXT", "TEMP2.TXT", "TEMP3.TXT", "Grafx.TXT", "PrintRTF.RTF", "UNDO.RTF", "sampletext.rtf"})
    put(portable + "/" + f, "left over");
  put(portable + "/samples/TEMP2.TXT", "a sample that happens to have the name");
  EXPECT_TRUE(fillProgramFolder(portable, m.mine()).isEmpty());
  EXPECT_EQ(QDir(m.mine()).entryList(QDir::Files), QStringList{"Zolmira.dat"});
  EXPECT_TRUE(QFileInfo::exists(m.mine() + "/samples/TEMP2.TXT"));
}

TEST(ProgramFolder, ToolReadsTheInstalledDataBeforeTheFirstStart) {
  Machine m;
  EXPECT_EQ(toolDataFolder(m.bin()), m.shipped());
  EXPECT_FALSE(QFileInfo::exists(m.mine()));
}

TEST(ProgramFolder, LaterStartsKeepTheUsersFilesAndRefreshTheManual) {
  Machine m;
  ASSERT_EQ(resolveProgramFolder(m.bin()).folder, m.mine());
  // The user changes the list and removes a snippet category; an upgrade
  // brings a new manual, a new manual page and a new sample.
  put(m.mine() + "/SendTo.dat", "mine");
  QFile::remove(m.mine() + "/Tool Changes.qvt");
  put(m.mine() + "/Script/main.vbs", "' my macros");
  put(m.shipped() + "/help/index.html", "<p>manual 2</p>");
  put(m.shipped() + "/help/macros.html", "<p>macros</p>");
  put(m.shipped() + "/Readme.txt", "read me 2");
  put(m.shipped() + "/samples/new.nc", "N10\r\n");

  const ProgramFolder f = resolveProgramFolder(m.bin());
  EXPECT_EQ(f.folder, m.mine());
  EXPECT_TRUE(f.problem.isEmpty()) << f.problem.toStdString();
  EXPECT_EQ(get(m.mine() + "/SendTo.dat"), "mine");
  EXPECT_FALSE(QFileInfo::exists(m.mine() + "/Tool Changes.qvt"));
  EXPECT_EQ(get(m.mine() + "/Script/main.vbs"), "' my macros");
  EXPECT_FALSE(QFileInfo::exists(m.mine() + "/samples/new.nc"));
  EXPECT_EQ(get(m.mine() + "/help/index.html"), "<p>manual 2</p>");
  EXPECT_EQ(get(m.mine() + "/help/macros.html"), "<p>macros</p>");
  EXPECT_EQ(get(m.mine() + "/Readme.txt"), "read me 2");
  EXPECT_FALSE(QFileInfo::exists(m.mine() + "/help/index.html.part"));
}

TEST(ProgramFolder, FolderThatLostItsDataFileGetsWhatItLacks) {
  Machine m;
  ASSERT_EQ(resolveProgramFolder(m.bin()).folder, m.mine());
  put(m.mine() + "/SendTo.dat", "mine");
  QFile::remove(m.mine() + "/Zolmira.dat");
  QFile::remove(m.mine() + "/Tool Changes.qvt");
  EXPECT_EQ(resolveProgramFolder(m.bin()).folder, m.mine());
  EXPECT_EQ(get(m.mine() + "/Zolmira.dat"), "schemes");
  EXPECT_EQ(get(m.mine() + "/Tool Changes.qvt"), "0\r\n");
  EXPECT_EQ(get(m.mine() + "/SendTo.dat"), "mine");
}

TEST(ProgramFolder, FolderThatCannotBeMadeLeavesTheExecutablesFolderAndSaysWhy) {
  Machine m;
  // A file stands where the data home should be.
  QDir().mkpath(m.root() + "/home/.local");
  put(m.dataHome(), "not a folder");
  const ProgramFolder f = resolveProgramFolder(m.bin());
  EXPECT_EQ(f.folder, m.bin());
  EXPECT_TRUE(f.problem.contains(m.dataHome())) << f.problem.toStdString();

  // The name taken by a file: no folder, and no staging folder left behind.
  QFile::remove(m.dataHome());
  QDir().mkpath(m.dataHome());
  put(m.mine(), "a file");
  const ProgramFolder g = resolveProgramFolder(m.bin());
  EXPECT_EQ(g.folder, m.bin());
  EXPECT_FALSE(g.problem.isEmpty());
  EXPECT_EQ(QDir(m.dataHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Zolmira"});
}

}  // namespace
}  // namespace qv::test
