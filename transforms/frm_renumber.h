#pragma once
// frmRenumber, "Renumber File": the dialog of the editor's Renumber command.
// It is bound to one editor window (RtfCtrlFrm), told the comment character
// (Comment), shown modally, and on OK renumbers the document (or the lines
// the selection touches) through the renumbering pass. Its settings, section
// "Numbering", are read when it loads and written when it unloads, whichever
// button closed it.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class RichTextBox;
class frmEditor;

class frmRenumber : public QDialog {
  Q_OBJECT
 public:
  // Creates the dialog; its load step (Form_Load) runs here.
  explicit frmRenumber(QWidget* parent = nullptr);
  // Unloading writes the settings back.
  ~frmRenumber() override;

  // ---- Controls ----------------------------------------------------------------
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  QLineEdit* txtStart = nullptr;      // at most 4 digits
  QLineEdit* txtStep = nullptr;       // at most 3 digits
  QLineEdit* txtSeqChr = nullptr;     // one character
  QLineEdit* txtSkipLines = nullptr;  // up to 16 characters
  // The option buttons of the methods: objectName "Option1", property "Index".
  std::array<QRadioButton*, 3> Option1{};
  QLabel* lblRange = nullptr;
  QPushButton* cmdOK = nullptr;     // default button
  QPushButton* Command1 = nullptr;  // cancel button

  // ---- State ----------------------------------------------------------------------
  int32_t SeqNumber = 0;
  int32_t SeqStep = 0;
  int16_t Method = 2;
  int32_t RangeStartChar = 0;
  int32_t RangeEndChar = 0;
  int32_t FirstLine = 1;
  int32_t LastLine = 1;
  QPointer<RichTextBox> Rtf;
  QPointer<frmEditor> EditorForm;
  QString CommentChars;
  QString SeqChr;
  QString SkipChars;

  // ---- Public members ------------------------------------------------------------
  // Binds the dialog to an editor window and computes the range: the lines
  // the selection touches, or the whole document without a selection.
  void RtfCtrlFrm(frmEditor* editor);
  // The comment character of the current scheme.
  void Comment(const QString& commentChars);

  // True when the line's first non-space character is one of SkipChars.
  bool IsSkipLine(const QString& line) const;

 public slots:
  void Form_Load();
  void Form_Unload();
  void Option1_Click(int index);
  void cmdOK_Click();
  void Command1_Click();

 protected:
  // Esc and the window's close button cancel as Command1 does.
  void reject() override;

 private:
  void RenumberFile();
  bool unloaded_ = false;
};

}  // namespace qv
