/*
 * Puts an old version of a file on disk, has the program write a new one over it, and reports what
 * happened. FaultFolder lays out the folders and their permissions, and writeVersion performs the
 * write in the current process. runWriteChild starts this same executable again with the kind and
 * target in its environment, then reads the outcome from a result file. Document windows stay open
 * between writes in a shared map, so closeVersions has to run while the application state they use
 * still exists.
 */
#include "tests/reliability/fault_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QUrl>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/settings_store.h"
#include "app/vb_error.h"
#include "coloring/scheme_file.h"
#include "coloring/scheme_record.h"
#include "easytext/snippet_file.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"
#include "sendto/sendto_file.h"
#include "tests/support/recording_dialogs.h"

namespace qv::test {

// Clearing the supplementary groups matters: groups kept from root could still grant access that
// the test means to deny.
const QStringList kNobody = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                             QStringLiteral("--clear-groups")};

const std::vector<KindInfo>& fileKinds() {
  static const std::vector<KindInfo> kinds = {
      {FileKind::Document, "document", "PART.NC", true},
      {FileKind::RichDocument, "rich document", "PART.RTF", true},
      {FileKind::Scheme, "scheme data file", "Zolmira.dat", true},
      {FileKind::SendTo, "Send-To list", "SendTo.dat", true},
      {FileKind::Snippet, "Easy-Text file", "Macros.qvt", true},
      {FileKind::Settings, "settings file", "Zolmira.ini", false},
  };
  return kinds;
}

// The reference points into the static table and stays valid for the whole run. An unknown name
// throws instead of falling back to some kind.
const KindInfo& kindNamed(const QString& name) {
  for (const KindInfo& k : fileKinds())
    if (name == QLatin1String(k.name)) return k;
  throw std::invalid_argument("no such kind of file");
}

QByteArray programText(int bytes, int variant) {
  QByteArray t;
  t.reserve(bytes + 64);
  // Whole lines are added until the size is reached, so the result may run over by part of a line,
  // which the spare 64 bytes absorb. With variant 0 the first line is "N10 G01 X3.125 Y-4.5 F300";
  // with variant 9 it has X12.125 and F309.
  for (int n = 1; t.size() < bytes; ++n)
    t += "N" + QByteArray::number(n * 10) + " G01 X" + QByteArray::number((n * (variant + 3)) % 997) +
         ".125 Y-4.5 F" + QByteArray::number(300 + variant) + "\r\n";
  return t;
}

namespace {

SchemeRecord namedScheme(const QString& name) {
  SchemeRecord r = defaultSchemeRecord();
  r.Name = name;
  return r;
}

SendToEntries sendToList(int variant) {
  SendToEntries e;
  e.EntryCount = 2;
  e.CurrentEntry = 1;
  const QString v = QString::number(variant);
  // The lists hold three items while EntryCount is 2; the third is empty. The variant shows in the
  // first title and the first parameters.
  e.Titles = QStringList{QStringLiteral("DNC ") + v, QStringLiteral("Backplot"), QString()};
  e.Programs = QStringList{QStringLiteral("/usr/local/bin/dnc"), QStringLiteral("/usr/bin/backplot"), QString()};
  e.Parameters = QStringList{QStringLiteral("--port /dev/ttyS") + v, QString(), QString()};
  return e;
}

std::vector<Snippet> snippetList(int variant) {
  return {{QStringLiteral("Start ") + QString::number(variant), QStringLiteral("G00 G90 G17\r\nG43 H1 Z25.")},
          {QStringLiteral("End"), QStringLiteral("M05\r\nM30")}};
}

QString joined(const QStringList& texts) { return texts.join(QLatin1Char('|')); }

// Keyed by target and variant. A QPointer turns null when its window is destroyed elsewhere, and
// writeVersion then opens a new one.
std::map<std::pair<QString, int>, QPointer<frmEditor>>& openVersions() {
  static std::map<std::pair<QString, int>, QPointer<frmEditor>> windows;
  return windows;
}

}  // namespace

// Variant 9 marks old content. A test that writes a Send-To list or snippets as variant 9 could
// not tell the new file from the old.
QByteArray oldContent(FileKind kind) {
  switch (kind) {
    case FileKind::Document: return programText(20000, 9);
    case FileKind::RichDocument:
      return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs20 N10 G00 X0\\par\r\nN20 M30\\par\r\n}";
    case FileKind::Scheme: return namedScheme(QStringLiteral("old one")).toBytes() + namedScheme(QStringLiteral("old two")).toBytes();
    case FileKind::SendTo: return serializeSendTo(sendToList(9), {0, 1});
    case FileKind::Snippet: return serializeSnippets(snippetList(9));
    case FileKind::Settings: return "[Old]\nKey=old value\n\n";
  }
  return {};
}

void (*beforeWrite)() = nullptr;

WriteOutcome writeVersion(FileKind kind, const QString& target, int variant, int documentBytes) {
  WriteOutcome out;
  // The cast is unchecked, so a RecordingDialogs must already be installed.
  auto& rec = static_cast<RecordingDialogs&>(dialogs());
  // Messages of earlier calls stay in the recorder; with three there before, reporting starts at
  // the fourth.
  const int before = int(rec.texts().size());
  const auto newMessages = [&] { return joined(rec.texts().mid(before)); };
  try {
    switch (kind) {
      case FileKind::Document:
      case FileKind::RichDocument: {
        // One window per variant, each opened once on a file of its own and
        // saved under the target's name, as Save As does.
        QPointer<frmEditor>& w = openVersions()[{target, variant}];
        if (!w) {
          if (app().DocSlots.empty()) CreateDocumentSlots();
          const QString suffix = kind == FileKind::RichDocument ? QStringLiteral(".RTF") : QStringLiteral(".NC");
          // Process id and variant keep a parent and its child from using the same temporary file.
          const QString copy = QDir::tempPath() + QStringLiteral("/qv-rel-") + QString::number(::getpid()) +
                               QStringLiteral("-") + QString::number(variant) + suffix;
          QFile f(copy);
          if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(oldContent(kind));
          f.close();
          w = OpenDocument(copy);
          QFile::remove(copy);
          if (!w) throw VbError(53, QStringLiteral("the document could not be opened"));
          // Runs just when the window is opened. A later call with the same target and variant
          // saves the existing text, whatever documentBytes says.
          w->rtfTextBox->setText(QString::fromLatin1(programText(documentBytes, variant)));
        }
        if (beforeWrite) beforeWrite();
        out.ok = SaveDocument(w, target);
        break;
      }
      case FileKind::Scheme: {
        // These assignments change the shared application state and stay in place after the call.
        app().DatFile = target;
        app().SchemeBuffer = namedScheme(QStringLiteral("new ") + QString::number(variant));
        std::array<QString, kSchemeCategories> codes;
        codes[0] = QStringLiteral("M0") + QString::number(variant);
        if (beforeWrite) beforeWrite();
        out.ok = FillRecord(1, QStringLiteral("new ") + QString::number(variant), codes);
        break;
      }
      case FileKind::SendTo:
        if (beforeWrite) beforeWrite();
        writeSendToFile(target, sendToList(variant), {0, 1});
        // Reached if nothing was thrown; a VbError goes to the handler below, and other exceptions
        // leave this function.
        out.ok = true;
        break;
      case FileKind::Snippet:
        if (beforeWrite) beforeWrite();
        writeSnippetFile(target, snippetList(variant));
        out.ok = true;
        break;
      case FileKind::Settings: {
        // The settings file is XDG_CONFIG_HOME/Zolmira/Zolmira.ini.
        const QString config = QFileInfo(QFileInfo(target).absolutePath()).absolutePath();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        const QString value = QStringLiteral("value ") + QString::number(variant) + QString(2000, QLatin1Char('v'));
        if (beforeWrite) beforeWrite();
        WriteSetting(QStringLiteral("Reliability"), QStringLiteral("Value"), value);
        // Success is judged by reading the value back, as the write itself yields no result here.
        out.ok = ReadSetting(QStringLiteral("Reliability"), QStringLiteral("Value")) == value;
        break;
      }
    }
  } catch (const VbError& e) {
    out.ok = false;
    // The error's description stands alone; messages shown before the throw are not added.
    out.reported = e.description;
    return out;
  }
  out.reported = newMessages();
  return out;
}

void closeVersions() {
  for (auto& [key, w] : openVersions()) {
    if (!w) continue;
    const int slot = SlotOfTag(w->Tag);
    if (slot >= 0 && size_t(slot) < app().DocSlots.size()) app().DocSlots.at(size_t(slot)).Modified = false;
    w->m_Busy = false;
    w->close();
    // If close() already destroyed the window, the QPointer is null and the delete does nothing.
    delete w.data();
  }
  openVersions().clear();
}

// QTemporaryDir creates its folder for the owner alone, so it is opened for another user to enter.
// The chmod calls after mkpath set modes that the umask would otherwise trim.
FaultFolder::FaultFolder() {
  ::chmod(QFile::encodeName(base_.path()).constData(), 0755);
  const QString results = base_.path() + QStringLiteral("/results");
  QDir().mkpath(results);
  ::chmod(QFile::encodeName(results).constData(), 0777);
}

QString FaultFolder::folder(const QString& name, mode_t mode) const {
  const QString p = path(name);
  QDir().mkpath(p);
  ::chmod(QFile::encodeName(p).constData(), mode);
  return p;
}

// The folder starts as 0755 so that the file can be created, and gets its final mode last: a
// folder without write or search permission would block the steps before. For settings, that mode
// applies to the inner folder and the outer one stays 0755.
QString FaultFolder::placeOld(const KindInfo& k, const QString& folderName, mode_t folderMode, mode_t fileMode) const {
  // The settings file lives in a folder "Zolmira" of the configuration folder.
  QString dir = folder(folderName, 0755);
  if (k.kind == FileKind::Settings) dir = folder(folderName + QStringLiteral("/Zolmira"), 0755);
  const QString file = dir + QLatin1Char('/') + QLatin1String(k.fileName);
  QFile f(file);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(oldContent(k.kind));
  f.close();
  ::chmod(QFile::encodeName(file).constData(), fileMode);
  ::chmod(QFile::encodeName(dir).constData(), folderMode);
  return file;
}

ChildResult runWriteChild(const QStringList& wrapper, const KindInfo& k, const QString& target,
                          const QString& resultFile, const QMap<QString, QString>& extraEnv) {
  ChildResult r;
  // A result left by an earlier run would otherwise pass for this child's.
  QFile::remove(resultFile);
  QProcess p;
  QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
  pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  pe.insert(QStringLiteral("QV_REL_KIND"), QLatin1String(k.name));
  pe.insert(QStringLiteral("QV_REL_TARGET"), target);
  pe.insert(QStringLiteral("QV_REL_RESULT"), resultFile);
  // The results folder is writable by everybody, so a child under another user has a usable home.
  pe.insert(QStringLiteral("HOME"), QFileInfo(resultFile).absolutePath());
  // The sanitizers' own checks of the child are not what these tests are about.
  pe.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  // Inserted last, so a caller can override any variable set above.
  for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it) pe.insert(it.key(), it.value());
  p.setProcessEnvironment(pe);
  p.setProcessChannelMode(QProcess::MergedChannels);
  const QStringList self = {QCoreApplication::applicationFilePath(),
                            QStringLiteral("--gtest_filter=ReliabilityChild.WriteOnce")};
  if (wrapper.isEmpty()) p.start(self.first(), self.mid(1));
  else p.start(wrapper.first(), wrapper.mid(1) + self);
  if (!p.waitForStarted(5000)) return r;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(2000);
  }
  // A crash or a kill after the 60 seconds gives -1, the same value as a child that never started.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.output = QString::fromLocal8Bit(p.readAll());
  QFile f(resultFile);
  if (!f.open(QIODevice::ReadOnly)) return r;
  // A file with "ok=1" and "reported=disk%20full" gives ok true and the text "disk full". Percent
  // encoding keeps a message with line breaks on one line. An exit code of 0 does not imply ran,
  // which needs the ok= line.
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith("ok=")) {
      r.ok = line.mid(3) == "1";
      r.ran = true;
    } else if (line.startsWith("reported=")) {
      r.reported = QUrl::fromPercentEncoding(line.mid(9));
    }
  }
  return r;
}

QStringList strayFiles(const QString& folder, const QStringList& expected) {
  // Hidden and System are needed to see dot files and broken links as well.
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : expected) names.removeAll(e);
  return names;
}

bool canRunAsNobody() {
  // Tried once and cached. Listing the tests proves that setpriv exists and that user 65534 can
  // load this executable, without running a test.
  static const bool can = [] {
    if (::geteuid() != 0) return false;
    QProcess p;
    p.start(QStringLiteral("setpriv"), kNobody + QStringList{QCoreApplication::applicationFilePath(),
                                                             QStringLiteral("--gtest_list_tests"),
                                                             QStringLiteral("--gtest_filter=ReliabilityChild.*")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }();
  return can;
}

}  // namespace qv::test
