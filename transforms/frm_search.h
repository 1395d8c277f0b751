#pragma once
// frmSearch, "Search And Replace": the find text and replacement are entered
// once, then F3 finds the next hit and F4 replaces it and finds the next; the
// buttons Replace All and Highlight All rebuild the whole range at once.
//
// One dialog serves every editor window and is bound to the calling one at
// each use (setRtfForm). OK only hides it, so F3 and F4 keep using its
// entries; Cancel, closing it and the end of a search unload it, and the next
// use builds a fresh one.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <array>
#include <cstdint>

namespace qv {

class frmEditor;
class RichTextBox;

// Only the characters 32 to 126, in order: a selection taken as the find text
// loses its line ends, tabs and other control or non-ASCII characters.
QString PrintableOnly(const QString& text);

class frmSearch : public QDialog {
  Q_OBJECT
 public:
  // The dialog, created (and loaded) on first use.
  static frmSearch* instance();
  // The dialog when it is loaded, else nullptr.
  static frmSearch* existing();

  // ---- State ---------------------------------------------------------------------
  QString FindWhat;         // the find text
  QString ReplaceWith;      // the replacement
  bool NewSearch = true;    // the next F3 starts at RangeStart
  int16_t SearchFlags = 0;  // 4 match case, 2 whole word, 1 exclude comments
  int32_t RangeStart = 0;   // where F3 searching starts
  int32_t RangeEnd = 0;     // where it ends
  int32_t FirstLine = 1;    // the lines of the global operations, from 1
  int32_t LastLine = 1;
  int32_t SearchPos = 0;    // where the next F3 search starts
  QPointer<RichTextBox> Rtf;
  QPointer<frmEditor> EditorForm;

  // ---- Controls ------------------------------------------------------------------
  QLabel* Label1 = nullptr;
  QComboBox* cboFind = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* cboReplace = nullptr;
  std::array<QCheckBox*, 3> chkSearchMethod{};  // match case, whole word, exclude comments
  QLabel* Label3 = nullptr;
  QLabel* lblRange = nullptr;
  QLabel* lblStatus = nullptr;
  QProgressBar* progReplace = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdReplaceAll = nullptr;
  QPushButton* cmdHighlight = nullptr;
  QPushButton* cmdUndo = nullptr;
  QPushButton* cmdCancel = nullptr;

  // ---- Public members --------------------------------------------------------------
  // Binds the dialog to an editor window and its document control.
  void setRtfForm(frmEditor* window);
  // F3: finds the next hit in the range; without a find text opens the dialog.
  void Find();
  // F4: replaces the selection (marked in the "/Block Skip" color, underlined)
  // and finds the next hit.
  void ReplaceText();
  // The global engine: rebuilds the document of rtf with every hit in the
  // lines replaced and marked. A replacement equal to the find text is
  // Highlight All: only the marks change and the modified flag is kept.
  void ReplaceAndFormat(RichTextBox* rtf, const QString& find, const QString& replacement, int32_t firstLine,
                        int32_t lastLine, int16_t flags);

  // True while this dialog runs a global operation.
  bool running() const { return running_ > 0; }

 public slots:
  void Form_Load();
  void chkSearchMethod_Click(int index);
  void cboFind_Change();
  void cboFind_Click();
  void cboReplace_Change();
  void cboReplace_Click();
  void cmdOK_Click();
  void cmdReplaceAll_Click();
  void cmdHighlight_Click();
  void cmdUndo_Click();
  void cmdCancel_Click();
  void Form_Unload();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit frmSearch(QWidget* parent);
  ~frmSearch() override;

  void ShowSearchDialog();
  void ReplaceAll();
  void HighlightAll();
  void updateButtons();
  // Unloads the dialog: the flags go to the settings and the instance is
  // dropped; the object itself goes once nothing of it runs any more.
  void unload();
  void releaseIfUnloaded();

  int running_ = 0;   // global operations under way
  int modal_ = 0;     // ShowSearchDialog is waiting for the user
  bool unloaded_ = false;
};

// The editor window's search commands: each binds the one dialog to the
// window first. F3 finds, F4 replaces and finds, Ctrl+F forgets the find text
// and so opens the dialog.
void FindCommand(frmEditor* window);
void ReplaceCommand(frmEditor* window);
void SetReplaceCommand(frmEditor* window);

}  // namespace qv
