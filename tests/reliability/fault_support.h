#pragma once
// What the fault tests share: every kind of file the program writes, with the
// content that sits on disk before a write and the real code path that writes
// a new version, and the child processes that run one write under a fault
// (an ordinary user, a full file system, injected system call errors).

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>
#include <vector>

namespace qv::test {

// True in the sanitizer build, which runs several times slower: the tests
// that measure time or write much scale down there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

enum class FileKind { Document, RichDocument, Scheme, SendTo, Snippet, Settings };

struct KindInfo {
  FileKind kind;
  const char* name;      // for messages and the child's environment
  const char* fileName;  // the file's name in its folder
  bool reported;         // a failed write is told to the user (settings writes are not, by design)
};

const std::vector<KindInfo>& fileKinds();
const KindInfo& kindNamed(const QString& name);

// The bytes on disk before the write.
QByteArray oldContent(FileKind kind);

struct WriteOutcome {
  bool ok = false;
  QString reported;  // the messages shown, or the error thrown, joined by "|"
};

// Writes version `variant` of the kind's file at target through the program's
// own code (the document through the editor window's save, the scheme data
// file through the scheme editor's record write, ...). Needs a TestWorld. For
// a document, the window of each variant is opened once and kept.
WriteOutcome writeVersion(FileKind kind, const QString& target, int variant, int documentBytes = 100000);
// Closes the document windows writeVersion opened (before its TestWorld ends).
void closeVersions();
// Called by writeVersion right before the write itself (after a document's
// window is open), for faults that must start only there.
extern void (*beforeWrite)();

// A program of about `bytes` bytes with CR LF line ends; variants differ.
QByteArray programText(int bytes, int variant = 0);

// A folder that an ordinary user may enter and read but not write, with a
// results folder inside that everybody may write.
class FaultFolder {
 public:
  FaultFolder();
  QString path(const QString& name) const { return base_.path() + QLatin1Char('/') + name; }
  QString resultFile() const { return base_.path() + QStringLiteral("/results/result.txt"); }
  QString folder(const QString& name, mode_t mode) const;
  // The kind's old file in a folder of that mode; returns the file's path.
  QString placeOld(const KindInfo& k, const QString& folderName, mode_t folderMode, mode_t fileMode) const;

 private:
  QTemporaryDir base_;
};

struct ChildResult {
  bool ran = false;        // the child wrote its result
  int exitCode = -1;
  QString output;
  bool ok = false;
  QString reported;
};

// Runs ReliabilityChild.WriteOnce of this test program for the kind and
// target, started as `wrapper` + this program (empty wrapper: directly).
ChildResult runWriteChild(const QStringList& wrapper, const KindInfo& k, const QString& target,
                          const QString& resultFile, const QMap<QString, QString>& extraEnv = {});

// Files in a folder besides the expected ones (left-over temporary files).
QStringList strayFiles(const QString& folder, const QStringList& expected);

bool canRunAsNobody();
extern const QStringList kNobody;  // setpriv arguments for user and group 65534

}  // namespace qv::test
