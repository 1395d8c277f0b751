#pragma once
// The window side of the RTF passes: the main window's status text, the wait
// cursor, and a Progress that drives a dialog's progress bar and lets waiting
// window events run so that a Cancel or Esc can stop the pass.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QString>

#include "app/progress.h"

namespace qv {

// The first panel of the main window's status bar; nothing without one.
void setStatusText(const QString& text);
QString statusText();

// The wait cursor for the lifetime of the object.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// start() shows the bar with the total as its maximum, report() moves it;
// cancelled() lets waiting events run (at its first call, then at most every
// few milliseconds, so a million lines are not slowed by it) and answers with
// CancelRequested.
class BarProgress : public Progress {
 public:
  explicit BarProgress(QProgressBar* bar) : bar_(bar) {}
  void start(int64_t total) override;
  void report(int64_t done) override;
  bool cancelled() override;

 private:
  QPointer<QProgressBar> bar_;
  QElapsedTimer clock_;
  int64_t scale_ = 1;  // totals beyond the bar's int range are scaled down
};

}  // namespace qv
