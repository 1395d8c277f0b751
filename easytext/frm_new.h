#pragma once
// frmNew, the question for the name of a new Easy-Text entry. The double
// quote cannot be typed (the category files keep names in double quotes).
// A name accepted with OK stays in the dialog, which stays loaded, so it
// opens with that name again the next time; Cancel unloads it.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class frmNew : public QDialog {
  Q_OBJECT
 public:
  explicit frmNew(QWidget* parent = nullptr);

  QLabel* lblLabels = nullptr;
  QLineEdit* txtName = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The name box's text, trimmed.
  QString GetName() const;

  // The loaded dialog (created on first use) and its unloading.
  static frmNew* instance();
  static void unload();
  // Shows the loaded dialog modally above owner and returns the name; ""
  // when it was cancelled.
  static QString Ask(QWidget* owner);

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();
  // True when the key is swallowed.
  bool txtName_KeyPress(const QString& keyText);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  bool cancelled_ = false;
};

}  // namespace qv
