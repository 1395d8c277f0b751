/*
 * Connects a long pass to the main window and a progress bar, doing nothing where the window,
 * status bar or progress bar is absent.
 */
#include "transforms/pass_window.h"

#include <QApplication>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/main_window/status_bar.h"

namespace qv {

namespace {

StatusPanel* messagePanel() {
  MDIForm1* main = MDIForm1::instance();
  return main && main->SBar ? main->SBar->panel(1) : nullptr;
}

}  // namespace

void setStatusText(const QString& text) {
  if (StatusPanel* p = messagePanel()) {
    p->setText(text);
    // Painted at once, since a busy pass may not return to the event loop soon.
    p->repaint();
  }
}

QString statusText() {
  StatusPanel* p = messagePanel();
  return p ? p->text() : QString();
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

void BarProgress::start(int64_t total) {
  if (!bar_) return;
  // A total of 5,000,000,000 gives scale 3 and maximum 1,666,666,666; report() must divide by the
  // same scale.
  scale_ = total > INT32_MAX ? total / INT32_MAX + 1 : 1;
  bar_->setMaximum(int(total / scale_));
  bar_->setValue(0);
  bar_->setVisible(true);
}

void BarProgress::report(int64_t done) {
  if (bar_) bar_->setValue(int(done / scale_));
}

bool BarProgress::cancelled() {
  if (!clock_.isValid() || clock_.elapsed() >= 20) {
    // Events run here may destroy the bar; bar_ then reads null, hence the test in report().
    QCoreApplication::processEvents();
    clock_.restart();
  }
  return app().CancelRequested;
}

}  // namespace qv
