#pragma once
// Drives the program's own modal dialogs (the palette, the one-character
// question, the About box) from a test: each queued action runs on the next
// modal window that opens. A modal window nobody expected, or one that an
// action leaves open, fails the test and is closed, so no test can hang.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

namespace qv::test {

class ModalDriver : public QObject {
 public:
  using Action = std::function<void(QWidget*)>;

  ModalDriver() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start();
  }
  ~ModalDriver() override {
    if (!actions_.empty()) ADD_FAILURE() << actions_.size() << " expected modal window(s) never opened";
  }

  // The next modal window gets this action.
  ModalDriver& then(Action a) {
    actions_.push_back(std::move(a));
    return *this;
  }
  int handled() const { return handled_; }

  // A window that is hidden again (the program may show the same dialog once
  // more) counts as new the next time it is shown.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched == current_) current_ = nullptr;
    return false;
  }

 private:
  void tick() {
    if (current_ && !current_->isVisible()) current_ = nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal == current_) {
      if (since_.elapsed() > 3000) {
        ADD_FAILURE() << "modal window " << modal->objectName().toStdString() << " left open";
        closeIt(modal);
      }
      return;
    }
    current_ = modal;
    modal->installEventFilter(this);
    since_.start();
    if (actions_.empty()) {
      ADD_FAILURE() << "unexpected modal window " << modal->objectName().toStdString();
      closeIt(modal);
      return;
    }
    Action a = std::move(actions_.front());
    actions_.pop_front();
    ++handled_;
    a(modal);
  }
  static void closeIt(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
  }

  QTimer timer_;
  std::deque<Action> actions_;
  QPointer<QWidget> current_;
  QElapsedTimer since_;
  int handled_ = 0;
};

}  // namespace qv::test
