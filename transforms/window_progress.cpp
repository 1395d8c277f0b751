/*
 * Shows progress for a long pass and keeps user input from the rest of the program meanwhile.
 * start() brings up the window and hooks an application-wide event filter; report() moves the bar,
 * and cancelled() lets waiting events run and takes the cancel request. The filter stays in place
 * until close(), even if the window goes earlier.
 */
#include "transforms/window_progress.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/main_window/status_bar.h"
#include "transforms/frm_prog.h"
#include "transforms/pass_window.h"

namespace qv {

namespace {

// Walks up the parent chain from target, target itself included; a null container matches nothing.
bool isInside(const QObject* target, const QWidget* container) {
  if (!container) return false;
  for (const QObject* o = target; o; o = o->parent())
    if (o == container) return true;
  return false;
}

bool isUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowProgress::WindowProgress(QString statusText) : statusText_(std::move(statusText)) {}

WindowProgress::~WindowProgress() { close(); }

void WindowProgress::start(int64_t total) {
  if (total <= kShownAbove) return;
  watched_ = true;
  // Keeps the maximum within int32_t: a total of 5,000,000,000 gives 2 + 1 = 3, so the bar runs to
  // 1,666,666,666. report() must divide by the same scale.
  scale_ = total > INT32_MAX ? total / INT32_MAX + 1 : 1;
  setStatusText(statusText_);
  prog_ = new frmProg(MDIForm1::instance());
  prog_->MaxVal(double(total / scale_));
  prog_->show();
  prog_->raise();
  prog_->activateWindow();
  prog_->setFocus();
  if (!filtering_) {
    qApp->installEventFilter(this);
    filtering_ = true;
  }
}

void WindowProgress::report(int64_t done) {
  if (prog_) prog_->ProgVal(int32_t(done / scale_));
}

// Short passes return before any events run. Clearing the flag makes one request stop one pass
// only.
bool WindowProgress::cancelled() {
  if (!watched_) return false;
  QCoreApplication::processEvents();
  App& a = app();
  if (!a.CancelRequested) return false;
  a.CancelRequested = false;
  return true;
}

void WindowProgress::close() {
  if (filtering_) {
    qApp->removeEventFilter(this);
    filtering_ = false;
  }
  // The QPointer turns null once the window is deleted, here or elsewhere, so the destructor may
  // call close() again.
  if (prog_) {
    prog_->hide();
    delete prog_.data();
  }
}

bool WindowProgress::eventFilter(QObject* target, QEvent* event) {
  const QEvent::Type t = event->type();
  if (!isUserInput(t)) return false;
  if (t == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Esc cancels wherever the focus happens to be.
    if (prog_) prog_->Form_KeyPress(27);
    else app().CancelRequested = true;
    return true;
  }
  // No menu shortcut of any window may start a command now.
  if (t == QEvent::Shortcut || t == QEvent::ShortcutOverride) return true;
  // The platform windows pass their input on to the widgets, where it is
  // sorted out.
  if (!target->isWidgetType()) return false;
  // With the window gone this matches nothing, so input stays blocked until close().
  if (isInside(target, prog_)) return false;
  MDIForm1* main = MDIForm1::instance();
  if (main && isInside(target, main->SBar)) return false;
  return true;
}

}  // namespace qv
