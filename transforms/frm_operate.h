#pragma once
// frmOperate, "Operate": arithmetic on the numbers of chosen address letters
// through the whole document or the selected lines, each result written with
// an output picture and marked in the "/Block Skip" look. The dialog stays open
// after each OK so that further operations can follow or be undone.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <cstdint>

namespace qv {

class frmEditor;
class RichTextBox;

class frmOperate : public QDialog {
  Q_OBJECT
 public:
  // Creates and loads the dialog (Form_Load).
  explicit frmOperate(QWidget* parent = nullptr);
  ~frmOperate() override;

  // ---- State ---------------------------------------------------------------------
  QString Operator;          // "+", "-", "*" or "/"
  int16_t OpCode = 0;        // character code of the operator
  double OpValue = 0;        // the operand
  QString OutFormat;         // the output picture, trimmed
  QStringList Addresses;     // the address characters, in the order typed
  int32_t FirstLine = 1;     // the range, from 1
  int32_t LastLine = 1;
  QPointer<RichTextBox> Rtf;
  QPointer<frmEditor> EditorForm;

  // ---- Controls ------------------------------------------------------------------
  QLabel* Label1 = nullptr;
  QComboBox* cboAddress = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* cboOperators = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cboValue = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* cboFormat = nullptr;
  QLabel* lblRange = nullptr;
  QProgressBar* progOperate = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdUndo = nullptr;

  // Binds the dialog to an editor window and computes the range.
  void RtfFrm(frmEditor* window);

  // The key filters: true when the typed character may go into the box.
  bool cboAddress_KeyPress(QChar key) const;
  bool cboValue_KeyPress(QChar key) const;
  bool cboFormat_KeyPress(QChar key) const;

 public slots:
  void Form_Load();
  void Form_Unload();
  void cboOperators_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdUndo_Click();

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OperateFile();
  void setOperator(const QString& op);
};

// The editor window's Operate command: the dialog for that window, modal, on a
// document that is not empty.
void OperateCommand(frmEditor* window);

// The value of a number text as far as it forms a number ("1.5x" is 1.5, "-"
// is 0), leading spaces skipped.
double numberTextValue(const QString& text);

}  // namespace qv
