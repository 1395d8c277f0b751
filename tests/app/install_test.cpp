// The installed program: `cmake --install` into a temporary prefix, the
// desktop entry and file types found there, and the first start of the
// installed editor by a user with a fresh home (the per-user program folder
// made and filled, the working files written there, nothing written into the
// prefix). The programs run as real processes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <unistd.h>

#include "quenvar_version.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

constexpr uid_t kNobody = 65534;

struct ProcessResult {
  int code = -1;
  QByteArray out, err;
};

ProcessResult run(const QString& program, const QStringList& args,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 120000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  ProcessResult r;
  if (!p.waitForStarted(10000)) {
    r.err = p.errorString().toUtf8();
    return r;
  }
  p.closeWriteChannel();
  if (!p.waitForFinished(timeoutMs)) p.kill(), p.waitForFinished();
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

QByteArray bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(content);
}

// Every file and folder below root with its size and time of change: two equal
// snapshots mean nothing was written there.
std::map<QString, QString> snapshot(const QString& root) {
  std::map<QString, QString> out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo fi = it.fileInfo();
    out[QDir(root).relativeFilePath(fi.filePath())] =
        QString::number(fi.size()) + QLatin1Char(' ') + fi.lastModified().toString(Qt::ISODateWithMs);
  }
  return out;
}

// The data files of a program folder, relative path -> content: neither its
// programs nor the working files of a run.
std::map<QString, QByteArray> dataFiles(const QString& root) {
  static const QStringList working = {"TEMP1.TXT", "TEMP2.TXT",    "TEMP3.TXT",     "Grafx.TXT",
                                      "PrintRTF.RTF", "UNDO.RTF", "sampletext.rtf"};
  std::map<QString, QByteArray> out;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    const QString rel = QDir(root).relativeFilePath(f);
    if (!it.fileInfo().isExecutable() && !working.contains(rel)) out[rel] = bytes(f);
  }
  return out;
}

QString buildDir() { return QDir::cleanPath(shippedDataDir() + QStringLiteral("/..")); }

// The environment of a desktop session of a user whose home is `home`: no
// settings or data folders of the machine's own user come along.
QProcessEnvironment userEnvironment(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* k : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_DIRS", "XDG_RUNTIME_DIR",
                        "DISPLAY", "WAYLAND_DISPLAY", "PWD"})
    env.remove(QString::fromLatin1(k));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

// A temporary machine with the program installed under <root>/prefix and a
// user home at <root>/home.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    QFile::setPermissions(root_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty()) GTEST_SKIP() << "cmake is not on the search path";
    const ProcessResult r = run(cmake, {QStringLiteral("--install"), buildDir(), QStringLiteral("--prefix"), prefix()});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    QDir().mkpath(home());
  }

  QString prefix() const { return root_.path() + QStringLiteral("/prefix"); }
  QString home() const { return root_.path() + QStringLiteral("/home"); }
  QString shipped() const { return prefix() + QStringLiteral("/share/quenvar"); }
  QString mine() const { return home() + QStringLiteral("/.local/share/Zolmira"); }
  QString path(const QString& rel) const { return root_.path() + QLatin1Char('/') + rel; }

  QTemporaryDir root_;
};

TEST_F(Installed, LayoutOfThePrefix) {
  // The programs and nothing else in bin/.
  EXPECT_EQ(QDir(prefix() + "/bin").entryList(QDir::Files, QDir::Name),
            (QStringList{"quenvar", "quenvar-print", "quenvar-script", "quenvar-tool"}));
  // The shipped program-folder data, without any program, build file or
  // working file.
  for (const char* f : {"Zolmira.dat", "SendTo.dat", "Readme.txt", "help/index.html", "Tool Changes.qvt",
                        "samples/mill_bracket.nc"})
    EXPECT_TRUE(QFileInfo(shipped() + "/" + f).isFile()) << f;
  EXPECT_EQ(bytes(shipped() + "/Zolmira.dat"), bytes(shippedDataDir() + "/Zolmira.dat"));
  QDirIterator it(shipped(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    EXPECT_FALSE(it.fileInfo().isExecutable()) << f.toStdString();
    for (const char* bad : {"CMakeLists.txt", "schemes.txt", "TEMP", "UNDO.RTF", ".desktop"})
      EXPECT_FALSE(f.contains(QLatin1String(bad))) << f.toStdString();
  }
  for (const char* f : {"share/applications/quenvar.desktop", "share/icons/hicolor/scalable/apps/quenvar.svg",
                        "share/mime/packages/quenvar-gcode.xml"})
    EXPECT_TRUE(QFileInfo(prefix() + "/" + f).isFile()) << f;
}

TEST_F(Installed, DesktopEntryIsValid) {
  const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (validate.isEmpty()) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
  const ProcessResult r = run(validate, {prefix() + "/share/applications/quenvar.desktop"});
  EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_FALSE(r.out.contains("error")) << r.out.toStdString();
}

TEST_F(Installed, DesktopOffersTheProgramForPartPrograms) {
  const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
  if (gio.isEmpty() || !QFileInfo::exists(prefix() + "/share/mime/mime.cache"))
    GTEST_SKIP() << "gio (libglib2.0-bin) or update-mime-database (shared-mime-info) is not installed";
  QProcessEnvironment env = userEnvironment(home());
  env.insert(QStringLiteral("XDG_DATA_DIRS"), prefix() + QStringLiteral("/share:/usr/share"));
  env.insert(QStringLiteral("PATH"), prefix() + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
  for (const char* ext : {"nc", "ngc", "tap", "cnc", "eia", "gcode", "mpf", "NC"}) {
    const QString file = path(QStringLiteral("parts/O1001.") + QLatin1String(ext));
    put(file, "%\r\nO1001\r\nN10 G00 X0 Y0\r\nN20 G01 X10 F200\r\nM30\r\n%\r\n");
    const ProcessResult r = run(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), file},
                      env);
    EXPECT_TRUE(r.out.contains("standard::content-type: text/x.gcode")) << ext << ": " << r.out.toStdString();
  }
  const ProcessResult apps = run(gio, {QStringLiteral("mime"), QStringLiteral("text/x.gcode")}, env);
  EXPECT_TRUE(apps.out.contains("quenvar.desktop")) << apps.out.toStdString();
}

TEST_F(Installed, HelpAndVersionNeedNoDisplay) {
  QProcessEnvironment env = userEnvironment(home());
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // no window system at all
  const ProcessResult version = run(prefix() + "/bin/quenvar", {QStringLiteral("--version")}, env);
  EXPECT_EQ(version.code, 0) << version.err.toStdString();
  EXPECT_EQ(version.out, QStringLiteral("Quenvar %1.%2.%3\n")
                             .arg(QUENVAR_VERSION_MAJOR)
                             .arg(QUENVAR_VERSION_MINOR)
                             .arg(QUENVAR_VERSION_REVISION, 4, 10, QLatin1Char('0'))
                             .toUtf8());
  const ProcessResult help = run(prefix() + "/bin/quenvar", {QStringLiteral("--help")}, env);
  EXPECT_EQ(help.code, 0) << help.err.toStdString();
  EXPECT_TRUE(help.out.startsWith("Usage: quenvar [FILE]\n")) << help.out.toStdString();
  // Starting the program folder is not part of it: nothing was made.
  EXPECT_FALSE(QFileInfo::exists(mine()));
}

// Starts the editor with a file and waits until the file is open (its working
// copy is in the program folder and it heads the recent files); then ends it.
// The working files stay, as after a crash, so that they can be looked at.
struct Started {
  bool opened = false;
  QByteArray err;
};

Started startAndOpen(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                     const QString& programFolder) {
  const QString settings = env.value(QStringLiteral("HOME")) + QStringLiteral("/.config/Zolmira/Zolmira.ini");
  const auto opened = [&] {
    return QFileInfo(programFolder + QStringLiteral("/TEMP2.TXT")).isFile() && bytes(settings).contains("RecentFile1=");
  };
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  Started s;
  if (!p.waitForStarted(10000)) {
    s.err = p.errorString().toUtf8();
    return s;
  }
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 30000 && p.state() == QProcess::Running && !opened()) p.waitForFinished(100);
  s.opened = opened();
  p.terminate();
  if (!p.waitForFinished(5000)) p.kill(), p.waitForFinished();
  s.err = p.readAllStandardError();
  return s;
}

TEST_F(Installed, FirstStartMakesThePerUserProgramFolder) {
  // The installed program runs as an ordinary user, who cannot write the
  // prefix; where that is refused here, as the machine's own user.
  QStringList prog{prefix() + "/bin/quenvar"};
  const bool asNobody = ::getuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() &&
                        run(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                        QStringLiteral("--clear-groups"), QStringLiteral("true")})
                                .code == 0;
  if (asNobody) {
    prog = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups"), QStringLiteral("--")} +
           prog;
    ASSERT_EQ(::chown(QFile::encodeName(home()).constData(), kNobody, kNobody), 0);
  } else {
    std::printf("[ NOTE ] running the installed program as the current user (setpriv refused)\n");
  }
  const QByteArray program = "%\r\nO1001 (BRACKET)\r\nN10 G00 X0 Y0\r\nN20 G01 X10 F200\r\nM30\r\n%\r\n";
  const QString part = path("parts/O1001 bracket.nc");
  put(part, program);
  const auto prefixBefore = snapshot(prefix());

  const QString exe = prog.takeFirst();
  const Started s = startAndOpen(exe, prog + QStringList{part}, userEnvironment(home()), mine());
  ASSERT_TRUE(s.opened) << "the document never opened in " << mine().toStdString() << "\n"
                        << s.err.toStdString();

  // The folder holds the shipped data and the working copy of the document.
  const auto copied = dataFiles(mine());
  for (const auto& [rel, content] : dataFiles(shipped())) {
    ASSERT_TRUE(copied.count(rel)) << rel.toStdString();
    EXPECT_EQ(copied.at(rel), content) << rel.toStdString();
  }
  EXPECT_EQ(bytes(mine() + "/TEMP2.TXT"), program);
  if (asNobody) {
    EXPECT_EQ(QFileInfo(mine()).ownerId(), kNobody);
    EXPECT_EQ(QFileInfo(mine() + "/Zolmira.dat").ownerId(), kNobody);
  }
  // The start's own rules ran on it: app_path names it.
  const QByteArray settings = bytes(home() + "/.config/Zolmira/Zolmira.ini");
  EXPECT_TRUE(settings.contains("app_path=" + QFile::encodeName(mine()) + "/")) << settings.toStdString();
  // Nothing was written into the prefix.
  EXPECT_EQ(snapshot(prefix()), prefixBefore);

  // The installed tool reads the schemes of that folder by default.
  const ProcessResult tool = run(prefix() + "/bin/quenvar-tool",
                       {QStringLiteral("colorize"), QStringLiteral("--view"), QStringLiteral("modes"), part,
                        path("out.rtf")},
                       userEnvironment(home()));
  EXPECT_EQ(tool.code, 0) << tool.err.toStdString();
  EXPECT_TRUE(bytes(path("out.rtf")).startsWith("{\\rtf")) << bytes(path("out.rtf")).left(40).toStdString();
  EXPECT_EQ(snapshot(prefix()), prefixBefore);
}

TEST(PortableCopy, FolderThatCannotBeWrittenGetsAPerUserCopy) {
  // The build's program folder, mounted read-only in a private mount
  // namespace, stands for a portable copy on a read-only share.
  const QString bin = shippedDataDir();
  const QString remount = QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" \"$0\"");
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (unshare.isEmpty() || run(unshare, {QStringLiteral("-m"), QStringLiteral("--"), QStringLiteral("sh"),
                                         QStringLiteral("-c"), remount + QStringLiteral(" && test ! -w \"$0\""), bin})
                                   .code != 0)
    GTEST_SKIP() << "a read-only bind mount in a private mount namespace is refused here";
  QTemporaryDir root;
  const QString home = root.path() + "/home";
  const QString mine = home + "/.local/share/Zolmira";
  const QString part = root.path() + "/O1002.nc";
  put(part, "N10 G00 X0\r\n");
  const Started s = startAndOpen(unshare,
                                 {QStringLiteral("-m"), QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                                  remount + QStringLiteral(" && exec \"$0/quenvar\" \"$1\""), bin, part},
                                 userEnvironment(home), mine);
  ASSERT_TRUE(s.opened) << s.err.toStdString();
  const auto copied = dataFiles(mine);
  for (const auto& [rel, content] : dataFiles(bin)) {
    ASSERT_TRUE(copied.count(rel)) << rel.toStdString();
    EXPECT_EQ(copied.at(rel), content) << rel.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(mine + "/quenvar"));  // the programs stay behind
  EXPECT_EQ(bytes(mine + "/TEMP2.TXT"), "N10 G00 X0\r\n");
  EXPECT_NE(bytes(bin + "/TEMP2.TXT"), "N10 G00 X0\r\n");  // nothing of this run beside the program
}

}  // namespace
}  // namespace qv::test
