#pragma once
// The program's frame: one main window holding every editor window.
#include <QMainWindow>

class QMdiArea;

namespace qv {

class MDIForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Creates the one main window and runs its load step.
  static MDIForm1* create();
  static MDIForm1* instance();

  explicit MDIForm1(QWidget* parent = nullptr);
  ~MDIForm1() override;

  QMdiArea* mdiArea() const { return mdi_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void MDIForm_Load();
  void MDIForm_Unload();

  QMdiArea* mdi_ = nullptr;
};

}  // namespace qv
