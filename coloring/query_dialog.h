#pragma once
// The one-line question with an answer of at most one character, used for
// the comment and block-skip characters of a scheme.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class frmQuerry : public QDialog {
  Q_OBJECT
 public:
  explicit frmQuerry(QWidget* parent = nullptr);
  ~frmQuerry() override;

  // Asks prompt under the caption title with proposal in the answer box (all
  // three trimmed) and returns the trimmed answer; Cancel, Esc and closing the
  // window give an empty answer.
  QString Answer(const QString& prompt, const QString& title, const QString& proposal);

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();
  void reject() override;

 private:
  QLabel* lblQuerry = nullptr;
  QLineEdit* txtQuerry = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
};

}  // namespace qv
