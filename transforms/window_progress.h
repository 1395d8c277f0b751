#pragma once
// The Progress of a whole-document pass that runs from a window without a
// dialog of its own (the colorizer; any pass may use it): above 200 lines the
// status text given by the caller goes into the first panel of the status
// bar, the progress window frmProg comes up over the main window and the bar
// follows the reports. At each progress point waiting window events run, so
// that Esc in the progress window or a click on the status bar can set
// CancelRequested; cancelled() answers with it and clears it.
//
// While the progress window is up, input to the other windows is held back:
// a keystroke in the document would be lost when the pass's result replaces
// it, and a second command started from another window would write the same
// working files the running pass is reading and writing. Esc anywhere in the
// program cancels, as the status text promises; clicks on the status bar
// still reach it.
//
//   WindowProgress progress(QStringLiteral("Processing... [Esc] to cancel"));
//   result = somePass(in, out, progress);
//   progress.close();

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

#include "app/progress.h"
#include "transforms/frm_prog.h"

namespace qv {


class WindowProgress : public QObject, public Progress {
  Q_OBJECT
 public:
  // The window and the status text come only for more than this many.
  static constexpr int64_t kShownAbove = 200;

  explicit WindowProgress(QString statusText);
  ~WindowProgress() override;

  void start(int64_t total) override;
  void report(int64_t done) override;
  bool cancelled() override;

  // Closes and forgets the progress window (also when the object goes).
  void close();

  // The progress window while it is up (Esc closes it on its own).
  frmProg* window() const { return prog_; }
  bool watched() const { return watched_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString statusText_;
  QPointer<frmProg> prog_;
  bool watched_ = false;
  bool filtering_ = false;
  int64_t scale_ = 1;  // totals beyond 32 bits are scaled down for ProgVal
};

}  // namespace qv
