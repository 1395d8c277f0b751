#pragma once
// The About window: the program's name, comments, version and copyright, and
// a short report on the system and its memory. It is built on demand, shown
// modally and destroyed when it closes.
#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class QFrame;

namespace qv {

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);
  ~AboutBox() override;

  // Set by the caller before showing: the window whose icon is shown, and
  // whether the OK button is visible.
  QPointer<QWidget> fCallingForm;
  bool ShowOK = false;

  // Fills the window from the version information and the system; runs once,
  // when the window is first shown.
  void Form_Load();

  // Kept while the window is open.
  QString SystemName() const { return osName_; }
  QString SystemVersion() const { return osVersion_; }
  QString MemoryLine1() const { return memory1_; }
  QString MemoryLine2() const { return memory2_; }

 public slots:
  void cmdOK_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* ImgIcon = nullptr;
  QLabel* lbProgram = nullptr;
  QLabel* lbComments = nullptr;
  QLabel* lbVersion = nullptr;
  QLabel* lbCopyright = nullptr;
  QLabel* lbInfo = nullptr;
  QPushButton* cmdOK = nullptr;
  QFrame* Line1 = nullptr;
  QFrame* Line2 = nullptr;
  bool loaded_ = false;
  QString osName_, osVersion_, memory1_, memory2_;
};

// Help > About of the main window and of the editor windows: builds the About
// window afresh, for callingForm (the main window) with the OK button, shows
// it modally and destroys it afterwards. The editor windows pass
// focusAfterClose, which names the widget that gets the keyboard focus back
// once the box has closed (the active editor's text).
void ShowAboutBox(QWidget* callingForm, const std::function<QWidget*()>& focusAfterClose = {});

// The About window while one exists (it only exists while it is shown).
AboutBox* currentAboutBox();

}  // namespace qv
