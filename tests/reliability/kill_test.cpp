// A process killed with SIGKILL at a random moment while it writes one of
// the program's files, over and over: afterwards the file is always one of
// the two complete versions, never a mix and never missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <random>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/reliability/fault_support.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

// A large document, so that a kill often lands inside a write (its rich text
// is several times larger, so the rich one has fewer lines).
int documentBytes(FileKind kind) {
  const int bytes = kind == FileKind::RichDocument ? 256 << 10 : 1 << 20;
  return kSanitized ? bytes / 4 : bytes;
}
constexpr int kKills = 25;

class KilledWhileWriting : public ::testing::TestWithParam<int> {};

TEST_P(KilledWhileWriting, TheFileIsTheOldOrTheNewVersionNeverAMix) {
  const KindInfo& k = fileKinds().at(size_t(GetParam()));
  TestWorld w;
  // On a RAM disk where there is one: a process killed keeps what it wrote
  // in the page cache either way, and a busy disk's syncs would only make
  // the rounds slow.
  QTemporaryDir ram(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/quenvar-kill-XXXXXX")
                                                               : QDir::tempPath() + QStringLiteral("/quenvar-kill-XXXXXX"));
  ASSERT_TRUE(ram.isValid());
  const QString dir = ram.path() + (k.kind == FileKind::Settings ? QStringLiteral("/config/Zolmira") : QStringLiteral("/files"));
  QDir().mkpath(dir);
  const QString target = dir + QLatin1Char('/') + QLatin1String(k.fileName);
  w.write(target, oldContent(k.kind));

  // The two complete versions, as the program writes them, and how long one
  // write takes.
  ASSERT_TRUE(writeVersion(k.kind, target, 0, documentBytes(k.kind)).ok) << k.name;
  const QByteArray first = TestWorld::read(target);
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(writeVersion(k.kind, target, 1, documentBytes(k.kind)).ok) << k.name;
  const qint64 writeUs = std::max<qint64>(t.nsecsElapsed() / 1000, 200);
  const QByteArray second = TestWorld::read(target);
  ASSERT_NE(first, second) << k.name;

  const unsigned seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  std::uniform_int_distribution<qint64> delay(0, 3 * writeUs);
  // The child counts the writes it starts and ends in memory shared with
  // this process, so that a kill can be told to have landed inside a write.
  auto* counts = static_cast<volatile int*>(
      ::mmap(nullptr, sizeof(int) * 2, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(counts, MAP_FAILED);
  int landedInside = 0;
  for (int round = 0; round < kKills; ++round) {
    counts[0] = counts[1] = 0;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Writes the two versions in turn until it is killed.
      for (int v = round;; ++v) {
        counts[0] = counts[0] + 1;
        writeVersion(k.kind, target, v % 2, documentBytes(k.kind));
        counts[1] = counts[1] + 1;
      }
    }
    ::usleep(useconds_t(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const QByteArray now = TestWorld::read(target);
    ASSERT_TRUE(now == first || now == second)
        << k.name << ": after kill " << round + 1 << " (seed " << seed << ") the file holds " << now.size()
        << " bytes that are neither version";
    if (counts[0] > counts[1]) ++landedInside;
    // A temporary file of a write cut off, where the file system gives it a
    // name, is removed for the next round.
    for (const QString& s : strayFiles(dir, {QLatin1String(k.fileName)})) QFile::remove(dir + QLatin1Char('/') + s);
  }
  ::munmap(const_cast<int*>(counts), sizeof(int) * 2);
  EXPECT_GT(landedInside, 0) << k.name << ": no kill landed inside a write (seed " << seed << ")";
  RecordProperty("kills", kKills);
  RecordProperty("killedInsideAWrite", landedInside);
  closeVersions();
}

INSTANTIATE_TEST_SUITE_P(EveryFile, KilledWhileWriting, ::testing::Range(0, int(fileKinds().size())),
                         [](const auto& info) {
                           std::string n = fileKinds().at(size_t(info.param)).name;
                           std::string out;
                           bool up = true;
                           for (char c : n) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) { up = true; continue; }
                             out += up ? char(std::toupper(static_cast<unsigned char>(c))) : c;
                             up = false;
                           }
                           return out;
                         });

}  // namespace
}  // namespace qv::test
