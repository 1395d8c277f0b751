// The editor as a machinist drives it on the 1,000,000-line program, in one
// real main window on the offscreen platform, each step through its menu item
// or dialog: File > Open of the plain program, typing in it, typing in the
// document colored by codes, Replace All and Renumber through their dialogs.
// Every timed step ends with the visible text painted. View Codes itself is
// measured by bench_view_codes.
//
//   python3 bench/gen_program.py 1000000 /tmp/bench1m.nc   (once)
//   build/bench/bench_editor_session [--benchmark_repetitions=2]
//
// The steps run in this order on the one open document; a step run alone
// (--benchmark_filter) first brings the document into the state it needs.
// The program folder is a temporary copy of the build's shipped data, the
// settings go to a temporary folder, and the program is opened from a copy so
// that nothing of the input is ever touched. QUENVAR_BENCH_INPUT overrides the
// program path.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/documents.h"
#include "app/main_window/mdi_form1.h"
#include "bench/bench_colored_rtf.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"
#include "transforms/frm_renumber.h"
#include "transforms/frm_search.h"

namespace {

// Nothing may wait for a person: a message is counted and printed, and every
// question is answered No (no save).
class QuietDialogs : public qv::Dialogs {
 public:
  int messages = 0;
  qv::MsgResult messageBox(const QString& text, qv::MsgButtons, qv::MsgIcon, const QString&, int) override {
    ++messages;
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return qv::MsgResult::No;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> openFile(qv::FileDialogState&) override { return {}; }
  std::optional<QString> saveFile(qv::FileDialogState&) override { return {}; }
  std::optional<QFont> chooseFont(const QFont&, const QString&) override { return {}; }
  std::optional<QColor> chooseColor(const QColor&, const QString&) override { return {}; }
};

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void paint(qv::RichTextBox& box) {
  if (QWidget* vp = box.editorWidget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"))) vp->repaint();
}

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The running program: its folder, settings, main window and the document.
struct Session {
  QTemporaryDir folder, config, documents;
  qv::App app;
  std::unique_ptr<qv::AppScope> scope;
  QuietDialogs quiet;
  QPointer<qv::MDIForm1> main;
  QPointer<qv::frmEditor> editor;
  QString part;  // the copy of the program that is opened
  QString error;

  Session() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // The shipped data as an installed program has it (schemes, Send-To
    // list, snippets, macros), without the executables.
    const QDir shipped(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin")));
    QDirIterator it(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo fi(it.next());
      if (fi.isExecutable()) continue;
      const QString dst = QDir(folder.path()).filePath(shipped.relativeFilePath(fi.filePath()));
      QDir().mkpath(QFileInfo(dst).absolutePath());
      QFile::copy(fi.filePath(), dst);
    }
    app.setProgramFolder(folder.path());
    app.AppTitle = QStringLiteral("Quenvar");
    app.CurrentRecord = 1;
    scope = std::make_unique<qv::AppScope>(app);
    qv::setDialogs(&quiet);
    if (!QFileInfo::exists(app.DatFile)) {
      error = QStringLiteral("no shipped Zolmira.dat beside the build's programs");
      return;
    }
    part = documents.filePath(QStringLiteral("PART.NC"));
    if (!QFile::copy(qv::bench::programPath(), part)) {
      error = QStringLiteral("no input: run python3 bench/gen_program.py 1000000 /tmp/bench1m.nc");
      return;
    }
    qv::MDIForm1::setEndProgram([] {});
    main = qv::MDIForm1::create();
    main->setGeometry(40, 40, 1200, 850);
    main->show();
    settle();
    app.AutoFormat = false;  // opened plain; the coloring is a step of its own
    quiet.messages = 0;      // the start's own messages are not the steps'
  }
  ~Session() {
    closeDocuments();
    if (main) {
      main->close();
      delete main.data();
    }
    qv::setDialogs(nullptr);
  }

  void closeDocuments() {
    if (!main) return;
    for (qv::frmEditor* w : main->findChildren<qv::frmEditor*>()) w->m_Busy = false;
    for (qv::DocSlot& s : app.DocSlots) s.Modified = false;
    for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) s->close();
    settle();
  }

  // Opens the program as File > Open does; true when all of it is there.
  bool open() {
    editor = qv::OpenDocument(part);
    settle();
    if (editor) paint(box());
    return editor && editor->LineCount() >= 1000;
  }

  qv::RichTextBox& box() { return *editor->rtfTextBox; }

  // The user is half way down the program.
  void placeCaret() {
    const int top = box().GetLineCount() / 2;
    box().setSelStart(box().LineIndex(top + 7) + 4);
    box().LineScroll(top - box().GetFirstVisibleLine());
    paint(box());
  }
};

std::unique_ptr<Session> g_session;  // ends before the application does

// The session with the program open, made on first use.
Session* session(benchmark::State& state) {
  if (!g_session) g_session = std::make_unique<Session>();
  Session* s = g_session.get();
  if (s->error.isEmpty() && !s->editor && !s->open()) s->error = QStringLiteral("the program could not be opened");
  if (!s->error.isEmpty()) {
    state.SkipWithError(qPrintable(s->error));
    return nullptr;
  }
  return s;
}

// View Codes (F7), not timed here.
void colorByCodes(Session& s) {
  if (s.editor->m_View == 1) return;
  s.placeCaret();
  s.editor->mnuModal_Click(1);
  paint(s.box());
}

void BM_OpenPlain(benchmark::State& state) {
  Session* s = session(state);
  if (!s) return;
  for (auto _ : state) {
    state.PauseTiming();
    s->closeDocuments();
    state.ResumeTiming();
    if (!s->open()) {
      state.SkipWithError("the program did not open");
      break;
    }
  }
  if (s->editor) state.counters["lines"] = s->editor->LineCount();
  state.SetBytesProcessed(state.iterations() * QFileInfo(s->part).size());
}
BENCHMARK(BM_OpenPlain)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A character typed in the middle of the document and taken out again with
// Backspace, each key sent to the editor window's text and shown; the time is
// one key's. The counters give the median, the 95th percentile and the worst
// key.
void typeKeys(benchmark::State& state, Session& s) {
  s.placeCaret();
  QWidget* target = s.box().editorWidget();
  std::vector<double> ms;
  bool type = true;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const int k = type ? Qt::Key_X : Qt::Key_Backspace;
    const QString text = type ? QStringLiteral("X") : QString();
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    paint(s.box());
    ms.push_back(msSince(t));
    type = !type;
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["max_ms"] = ms.back();
  if (s.quiet.messages) state.SkipWithError("typing showed a message");
}

void BM_TypingPlain(benchmark::State& state) {
  Session* s = session(state);
  if (!s) return;
  typeKeys(state, *s);
}
BENCHMARK(BM_TypingPlain)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

void BM_TypingColored(benchmark::State& state) {
  Session* s = session(state);
  if (!s) return;
  colorByCodes(*s);
  typeKeys(state, *s);
}
BENCHMARK(BM_TypingColored)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// Replace All of " X" by " U" over the whole colored document (about nine
// lines in ten), through the search dialog; the next run puts " X" back, so
// every run does the same work. Timed from the click on Replace All to the
// document shown again.
void BM_ReplaceAll(benchmark::State& state) {
  Session* s = session(state);
  if (!s) return;
  colorByCodes(*s);
  static bool forward = true;
  for (auto _ : state) {
    s->quiet.messages = 0;
    double took = -1;
    QString status;
    QTimer::singleShot(0, [&] {
      qv::frmSearch* d = qv::frmSearch::existing();
      if (!d || !d->isVisible()) return;
      d->cboFind->setEditText(forward ? QStringLiteral(" X") : QStringLiteral(" U"));
      d->cboReplace->setEditText(forward ? QStringLiteral(" U") : QStringLiteral(" X"));
      QElapsedTimer t;
      t.start();
      d->cmdReplaceAll->click();
      paint(s->box());
      took = msSince(t);
      status = d->lblStatus->text();
      d->cmdCancel->click();
    });
    qv::FindCommand(s->editor);
    s->app.CancelRequested = false;
    forward = !forward;
    state.counters["replacements"] = status.section(QLatin1Char(' '), 0, 0).toDouble();
    const char* problem = took < 0 ? "the search dialog did not show"
                          : s->quiet.messages ? "the command showed a message"
                                              : nullptr;
    if (problem) {
      state.SkipWithError(problem);
      break;
    }
    state.SetIterationTime(took / 1000);
  }
  state.counters["rtf_MB"] = double(QFileInfo(s->app.Temp3File).size()) / 1e6;
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Renumber of every line from 10 by 10 through the dialog, timed from OK to
// the document shown again.
void BM_Renumber(benchmark::State& state) {
  Session* s = session(state);
  if (!s) return;
  for (auto _ : state) {
    s->quiet.messages = 0;
    double took = -1;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<qv::frmRenumber*>(QApplication::activeModalWidget());
      if (!d) return;
      d->txtStart->setText(QStringLiteral("10"));
      d->txtStep->setText(QStringLiteral("10"));
      QElapsedTimer t;
      t.start();
      d->cmdOK->click();
      paint(s->box());
      took = msSince(t);
    });
    s->editor->mnuResequence->trigger();
    const char* problem = took < 0                      ? "the renumber dialog did not show"
                          : s->quiet.messages            ? "the command showed a message"
                          : !s->editor->FileUndoable()   ? "the document was not renumbered"
                                                         : nullptr;
    if (problem) {
      state.SkipWithError(problem);
      break;
    }
    state.SetIterationTime(took / 1000);
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(s->part).size());
}
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  g_session.reset();
  benchmark::Shutdown();
  return 0;
}
