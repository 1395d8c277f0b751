#pragma once
// The scheme editor: a modal dialog in which the user creates, copies,
// renames, deletes and edits the color and font schemes of the data file. It
// works directly on the scheme buffer (app().SchemeBuffer): picking a scheme
// in the list loads that record, every edit changes the buffer and sets
// SchemeDirty, and Save builds the RTF prologue and writes the record. A
// one-word sample shows the look of the selected category.
//
// The font and color choosers and the message boxes go through qv::dialogs();
// the palette (ColorFrm) and the one-character question (frmQuerry) are the
// program's own modal windows.

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <array>
#include <cstdint>

#include "coloring/scheme_file.h"
#include "coloring/scheme_record.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace qv {

class ColorFrm;
class RichTextBox;

// The RTF font family keyword of a font, from what the font system reports of
// the face it really uses: fixed pitch "fmodern", then by the face's kind
// "fdecor" (symbols, dingbats), "fscript", "fswiss" (sans serif), "froman"
// (serif); "fnil" when the kind is not known.
QString rtfFontFamily(const QFont& font);

// The captions of the fourteen "Standard Settings" categories.
const std::array<QString, kSchemeCategories>& schemeCategoryCaptions();

class frmSetup : public QDialog {
  Q_OBJECT
 public:
  explicit frmSetup(QWidget* parent = nullptr);
  ~frmSetup() override;

  // Shows the editor modally and releases it once it has closed (the "Edit
  // Schemes" command of the main window and of the editor windows).
  static void ShowSchemeEditor(QWidget* parent);

  // ---- Public members -------------------------------------------------------
  // When there are unsaved changes, clears SchemeDirty and asks whether to
  // save them; true for Yes. Without changes: false, nothing asked.
  bool ChangedMsg();
  // Warns once when a text color of the standard settings matches the
  // background.
  void CheckForHidden();
  // Sets FontFamily of the selected category from the face it uses.
  void FindFontFamily();

  // ---- Controls (named as the dialog's controls) ------------------------------
  QLabel* Label3 = nullptr;
  QComboBox* cboScheme = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* cboIndent = nullptr;
  QLabel* Label2 = nullptr;
  RichTextBox* rtfSample = nullptr;
  QLabel* lblFont = nullptr;
  QGroupBox* Frame1 = nullptr;
  std::array<QLabel*, kSchemeCategories> Label1{};
  QGroupBox* Frame2 = nullptr;
  std::array<QLineEdit*, kSchemeCategories> text1{};
  QFrame* bx = nullptr;
  QPushButton* cmdEdit = nullptr;

  QMenuBar* menuBar = nullptr;
  QMenu* mnuFile = nullptr;
  QAction *mnuNew = nullptr, *mnuSave = nullptr, *mnuCopy = nullptr, *mnuDelete = nullptr, *mnuExit = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* mnuContents = nullptr;

  // The look last taken from the font and color dialogs (what "New" gives to
  // every category).
  const SchemeLook& lastLook() const { return lastLook_; }

 public slots:
  void Form_Load();
  void cboScheme_Click();
  void cboScheme_Change();
  void cboIndent_Click();
  // button: 1 left, 2 right; x, y: where it was pressed, on the screen, in
  // pixels (the palette opens there).
  void Label1_MouseDown(int index, int button, int shift, int x, int y);
  void text1_MouseDown(int index, int button, int shift, int x, int y);
  void text1_KeyDown(int index);
  void cmdEdit_Click();
  void rtfSample_Change();
  void mnuSave_Click();
  void mnuNew_Click();
  void mnuCopy_Click();
  void mnuDelete_Click();
  void mnuExit_Click();
  void mnuContents_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Unload();
  // The scheme list from the data file; the selection of entry CurrentRecord
  // raises cboScheme_Click.
  void loadSchemeNames();
  // Loads record n into the buffer and shows it.
  void loadScheme(int16_t n);
  // Builds the prologue and writes the buffer as record CurrentRecord under
  // name; false when nothing was written.
  bool writeScheme(const QString& name);
  // The texts of the fourteen custom-code boxes.
  std::array<QString, kSchemeCategories> customCodes() const;
  void refreshSample();
  void placeBx();
  void markLabel(int index);  // -1: no label marked
  // The palette at the screen point (pixels); returns the color.
  uint32_t pickColor(uint32_t color, int x, int y);
  // The font and color dialogs for the selected category; false when the
  // font dialog was cancelled.
  bool editCategoryFont(SchemeSet& set, int category);
  // The one-character question for the comment or block-skip character.
  void askCharacter(int category, const QString& prompt);
  void setSelectedCategory(int set, int category);

  QPointer<ColorFrm> colorFrm_;
  SchemeLook lastLook_;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool loadingList_ = false;
};

}  // namespace qv
