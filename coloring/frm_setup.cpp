/*
 * Lets the user edit color and font schemes in a modal dialog and names the RTF font family of a
 * face. Edits go straight into the application's shared SchemeBuffer, while the custom codes stay
 * in their text boxes until writeScheme collects them. A mouse press selects a set (0 standard, 1
 * custom) and a category; the color, font and sample code then works on that selection, so it has
 * to be set first. SchemeDirty records unsaved edits, and ChangedMsg asks about them before
 * another scheme is loaded, created or copied, and when the dialog closes. Picking a list entry
 * leads through cboScheme_Click to loadScheme, which refills the controls and redraws the sample.
 */
#include "coloring/frm_setup.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/main_window/mdi_form1.h"
#include "app/settings_store.h"
#include "app/vb_error.h"
#include "coloring/color_picker.h"
#include "coloring/query_dialog.h"
#include "coloring/rtf_writer.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/rich_text_box.h"

namespace qv {

namespace {

// The font sizes the font dialog's choice is kept within (whole points).
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 72;
constexpr int kIndentSteps = 6;  // "0" to "5"

// Hands out the application's own record, not a copy: a write through it changes the shared scheme
// at once, before any save.
SchemeRecord& buffer() { return app().SchemeBuffer; }

// A button other than these three gives 0, which the press handlers treat like a left press: it
// selects the category and opens no palette.
int mouseButtonMask(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    default: return 0;
  }
}

// The bits are combined, so Ctrl+Shift gives ShiftMask | CtrlMask; no modifier gives 0.
int shiftMask(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= ShiftMask;
  if (m & Qt::ControlModifier) s |= CtrlMask;
  if (m & Qt::AltModifier) s |= AltMask;
  return s;
}

// The comparison is case-sensitive, so the name must already be in lower case and the words must
// be written that way too.
bool containsAny(const QString& lowerName, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return lowerName.contains(QLatin1String(w)); });
}

// The kind of a face by its name; empty when the name tells nothing.
QString familyByName(const QString& name) {
  // The groups are tried in a fixed order and the first hit wins, so a name that fits several
  // groups gets the earliest one.
  const QString n = name.toLower();
  if (n.isEmpty()) return {};
  // Fixed-pitch words come before the sans group: "DejaVu Sans Mono" holds both "sans" and "mono"
  // and must end up as fmodern.
  if (containsAny(n, {"mono", "courier", "console", "consolas", "typewriter", "terminal", "fixed", "code"}))
    return QStringLiteral("fmodern");
  // Looked for before the sans group, because "Segoe UI Symbol" would otherwise match "segoe" and
  // become fswiss.
  if (containsAny(n, {"symbol", "dingbat", "wingding", "webding", "ornament", "emoji", "marlett", "decor", "d050000l"}))
    return QStringLiteral("fdecor");
  // Also ahead of the sans group: "Comic Sans MS" matches "comic" here and becomes fscript.
  if (containsAny(n, {"script", "chancery", "z003", "brush", "cursive", "comic", "handwriting", "calligraph"}))
    return QStringLiteral("fscript");
  // "MS Sans Serif" is a sans face: sans is looked for before serif.
  if (containsAny(n, {"sans", "arial", "helvetica", "verdana", "tahoma", "gothic", "calibri", "segoe", "ubuntu",
                      "cantarell", "futura", "franklin", "frutiger", "myriad", "lucida grande", "trebuchet",
                      "geneva", "roboto", "swiss", "grotesk"}))
    return QStringLiteral("fswiss");
  // Reached when no sans word matched, so "Century Gothic" has already left as fswiss through
  // "gothic", while "Century Schoolbook" gets froman here.
  if (containsAny(n, {"serif", "roman", "times", "georgia", "garamond", "bookman", "palatino", "century",
                      "schoolbook", "baskerville", "cambria", "c059", "p052", "caslon", "didot", "bodoni",
                      "charter", "gentium", "minion", "antiqua"}))
    return QStringLiteral("froman");
  return {};
}

}  // namespace

// Returns the RTF family keyword without its backslash. It falls back in steps: the requested
// name, the pitch of the font really used, the name of that font, and finally fnil.
QString rtfFontFamily(const QFont& font) {
  // The face asked for decides first (a document read elsewhere names it);
  // then what the font system really uses for it.
  QString kind = familyByName(font.family());
  if (!kind.isEmpty()) return kind;
  // QFontInfo describes the font the system substitutes, which may differ from the one requested.
  // Its pitch is tested before its name, so a fixed-pitch face with an unknown name still gives
  // fmodern.
  const QFontInfo info(font);
  if (info.fixedPitch()) return QStringLiteral("fmodern");
  kind = familyByName(info.family());
  return kind.isEmpty() ? QStringLiteral("fnil") : kind;
}

// The position of a caption is its category number, so the order must match the Cat constants and
// the arrays in the scheme record. The array is built at the first call and the reference stays
// valid afterwards.
const std::array<QString, kSchemeCategories>& schemeCategoryCaptions() {
  static const std::array<QString, kSchemeCategories> captions = {
      QStringLiteral("X Positons"), QStringLiteral("Y Positons"), QStringLiteral("Z Positons"),
      QStringLiteral("G00 Mode "),  QStringLiteral("G01 Mode"),   QStringLiteral("G02 Mode"),
      QStringLiteral("G03 Mode"),   QStringLiteral("G41 Mode"),   QStringLiteral("G42 Mode"),
      QStringLiteral("G91 Mode"),   QStringLiteral("(Comments)"), QStringLiteral("Background"),
      QStringLiteral("All Other Text"), QStringLiteral("/Block Skip"),
  };
  return captions;
}

// ---- Construction -------------------------------------------------------------------

frmSetup::frmSetup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSetup"));
  setWindowTitle(QStringLiteral("Setup For Color And Font Scheme."));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // Menus.
  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  // Creates a menu entry with its object name and connects it to a member function of this dialog.
  auto action = [this](QMenu* menu, const char* name, const QString& caption, void (frmSetup::*slot)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  mnuFile = menuBar->addMenu(QStringLiteral("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuNew = action(mnuFile, "mnuNew", QStringLiteral("&New"), &frmSetup::mnuNew_Click);
  mnuSave = action(mnuFile, "mnuSave", QStringLiteral("&Save"), &frmSetup::mnuSave_Click);
  mnuCopy = action(mnuFile, "mnuCopy", QStringLiteral("&Copy"), &frmSetup::mnuCopy_Click);
  mnuDelete = action(mnuFile, "mnuDelete", QStringLiteral("&Delete"), &frmSetup::mnuDelete_Click);
  mnuFile->addSeparator();
  mnuExit = action(mnuFile, "mnuExit", QStringLiteral("E&xit"), &frmSetup::mnuExit_Click);
  mnuHelp = menuBar->addMenu(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuContents = action(mnuHelp, "mnuContents", QStringLiteral("&Contents"), &frmSetup::mnuContents_Click);

  // Name and indent.
  Label3 = new QLabel(QStringLiteral("Scheme Name"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  cboScheme = new QComboBox(this);
  cboScheme->setObjectName(QStringLiteral("cboScheme"));
  cboScheme->setEditable(true);
  // Enter in the name field must not add an entry by itself: an entry needs its record number as
  // item data, which loadSchemeNames and cboScheme_Click supply.
  cboScheme->setInsertPolicy(QComboBox::NoInsert);
  cboScheme->setCompleter(nullptr);  // a rename must not be completed into another scheme's name
  cboScheme->lineEdit()->setMaxLength(scheme_layout::NameWidth);
  cboScheme->setToolTip(QStringLiteral("Choose a name to store settings under."));
  cboScheme->setMinimumWidth(200);
  Label3->setBuddy(cboScheme);
  // activated and textEdited fire for the user's actions, not for setCurrentIndex or setEditText.
  // Code that changes the combo box therefore calls cboScheme_Click or cboScheme_Change itself
  // where their work is needed.
  connect(cboScheme, &QComboBox::activated, this, [this] { cboScheme_Click(); });
  connect(cboScheme->lineEdit(), &QLineEdit::textEdited, this, [this] { cboScheme_Change(); });

  Label4 = new QLabel(QStringLiteral("Indent"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  cboIndent = new QComboBox(this);
  cboIndent->setObjectName(QStringLiteral("cboIndent"));
  for (int i = 0; i < kIndentSteps; ++i) cboIndent->addItem(QString::number(i));
  Label4->setBuddy(cboIndent);
  connect(cboIndent, &QComboBox::activated, this, [this] { cboIndent_Click(); });

  // The sample.
  Label2 = new QLabel(QStringLiteral("Example"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  rtfSample = new RichTextBox(this);
  rtfSample->setObjectName(QStringLiteral("rtfSample"));
  rtfSample->setReadOnly(true);
  rtfSample->setFixedHeight(64);
  connect(rtfSample, &RichTextBox::Change, this, &frmSetup::rtfSample_Change);
  lblFont = new QLabel(this);
  lblFont->setObjectName(QStringLiteral("lblFont"));

  // The standard categories, in two columns.
  Frame1 = new QGroupBox(QStringLiteral("Standard Settings"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* grid1 = new QGridLayout(Frame1);
  grid1->setHorizontalSpacing(16);
  grid1->setVerticalSpacing(4);
  // Fills the grid column by column, seven rows each: category 9 lands in row 2 of column 1.
  for (int i = 0; i < kSchemeCategories; ++i) {
    auto* l = new QLabel(schemeCategoryCaptions()[size_t(i)], Frame1);
    // A control array: one name, the element's number in "Index".
    l->setObjectName(QStringLiteral("Label1"));
    l->setProperty("Index", i);
    l->setMinimumHeight(22);
    l->setMargin(2);
    l->setToolTip(i == CatBackground ? QStringLiteral("Right-click to choose the background color.")
                                     : QStringLiteral("Right-click to choose a color."));
    // A QLabel has no signal for a mouse press, so the presses are caught in eventFilter, which
    // finds the category through the "Index" property.
    l->installEventFilter(this);
    grid1->addWidget(l, i % 7, i / 7);
    Label1[size_t(i)] = l;
  }

  // The custom codes, in two columns, with the frame of the selected box.
  Frame2 = new QGroupBox(QStringLiteral("Custom Settings"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* grid2 = new QGridLayout(Frame2);
  grid2->setHorizontalSpacing(16);
  grid2->setVerticalSpacing(6);
  for (int i = 0; i < kSchemeCategories; ++i) {
    auto* t = new QLineEdit(Frame2);
    t->setObjectName(QStringLiteral("text1"));
    t->setProperty("Index", i);
    t->setMaxLength(16);
    t->setContextMenuPolicy(Qt::NoContextMenu);  // the right button opens the palette
    t->setToolTip(QStringLiteral("A custom code; right-click to choose its color."));
    t->installEventFilter(this);
    grid2->addWidget(t, i % 7, i / 7);
    text1[size_t(i)] = t;
  }
  // The frame belongs to no layout. As a child of Frame2 it shares the coordinates of the text
  // boxes, and placeBx moves it around the selected one.
  bx = new QFrame(Frame2);
  bx->setObjectName(QStringLiteral("bx"));
  bx->setFrameShape(QFrame::Box);
  bx->setLineWidth(2);
  // The frame lies on top of a text box; without this attribute it would take the presses meant
  // for that box.
  bx->setAttribute(Qt::WA_TransparentForMouseEvents);
  bx->hide();
  // Frame2 is watched so that the selection frame follows its text box when the layout moves it.
  Frame2->installEventFilter(this);

  cmdEdit = new QPushButton(QStringLiteral("&Edit Colors And Fonts"), this);
  cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
  cmdEdit->setToolTip(QStringLiteral("Edit colors, fonts, underline, italics."));
  cmdEdit->setAutoDefault(false);  // Enter in the name field does not open the font dialog
  connect(cmdEdit, &QPushButton::clicked, this, &frmSetup::cmdEdit_Click);

  // Layout.
  auto* top = new QGridLayout;
  top->addWidget(Label3, 0, 0);
  top->addWidget(cboScheme, 1, 0);
  top->addWidget(Label4, 0, 1);
  top->addWidget(cboIndent, 1, 1);
  top->setColumnStretch(0, 1);
  auto* sample = new QVBoxLayout;
  sample->setSpacing(2);
  sample->addWidget(Label2);
  sample->addWidget(rtfSample);
  sample->addWidget(lblFont);
  auto* frames = new QHBoxLayout;
  frames->addWidget(Frame1, 1);
  frames->addWidget(Frame2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdEdit);

  auto* root = new QVBoxLayout(this);
  // A QDialog has no menu bar area of its own, so the layout reserves the space above the other
  // rows.
  root->setMenuBar(menuBar);
  root->addLayout(top);
  root->addLayout(sample);
  root->addLayout(frames);
  root->addLayout(buttons);
  setMinimumWidth(560);
}

frmSetup::~frmSetup() = default;

// Blocks until the dialog is closed. The dialog lives on the stack, so its controls are gone when
// this returns; what outlasts it is in the application state.
void frmSetup::ShowSchemeEditor(QWidget* parent) {
  frmSetup dialog(parent);
  dialog.exec();
}

// The schemes are loaded at the first show, before the base class handles the event; a later show
// of the same dialog does not load them again.
void frmSetup::showEvent(QShowEvent* event) {
  if (!loaded_) Form_Load();
  QDialog::showEvent(event);
}

// ---- Events ---------------------------------------------------------------------------

void frmSetup::Form_Load() {
  loaded_ = true;
  mnuNew->setEnabled(true);
  mnuCopy->setEnabled(true);
  mnuDelete->setEnabled(true);
  setWindowTitle(app().AppTitle);
  // Cleared before the names are loaded, because that leads to cboScheme_Click, where a leftover
  // flag would ask about changes the user has not made here.
  app().SchemeDirty = false;
  loadSchemeNames();
}

// Leaves one scheme for another. CurrentRecord and SchemeNameToSave still describe the old scheme
// until it has been dealt with, and change to the picked one after that.
void frmSetup::cboScheme_Click() {
  App& a = app();
  const int picked = cboScheme->currentIndex();
  if (picked < 0) return;
  mnuDelete->setEnabled(cboScheme->count() != 1);

  // ChangedMsg clears SchemeDirty whatever the answer; with No, the code goes straight on to
  // loading the picked scheme.
  if (ChangedMsg()) {
    // The scheme being left is saved under its own number and name.
    const int16_t left = a.CurrentRecord;
    const QString leftName = a.SchemeNameToSave;
    // A blank name stops the test before writeScheme is called, which is why that case shows its
    // own message below.
    if (leftName.trimmed().isEmpty() || !writeScheme(leftName)) {
      // Nothing could be written: stay on the scheme with its changes.
      if (leftName.trimmed().isEmpty())
        dialogs().messageBox(QStringLiteral("Please enter a name for the scheme before saving it."),
                             MsgButtons::OK, MsgIcon::Exclamation, a.AppTitle);
      // Puts the combo box back on the scheme being left. A scheme not yet in the list gives -1
      // from findData, so nothing is selected, but its typed name is still shown.
      const QSignalBlocker block(cboScheme);
      cboScheme->setCurrentIndex(cboScheme->findData(int(left)));
      cboScheme->setEditText(leftName);
      // ChangedMsg has cleared the flag, so it is set again; otherwise the kept changes could
      // later be dropped without a question.
      a.SchemeDirty = true;
      return;
    }
    // Brings the list in line with the name just written. A new entry goes to the end, so the
    // index in picked still points to the same scheme.
    const int entry = cboScheme->findData(int(left));
    if (entry >= 0) cboScheme->setItemText(entry, leftName.trimmed());
    else cboScheme->addItem(leftName.trimmed(), int(left));  // a new scheme written for the first time
  }

  // The record number comes from the item data, not from the position in the list.
  a.CurrentRecord = int16_t(cboScheme->itemData(picked).toInt());
  // Records count from 1 and list positions from 0: record 3 takes its name from item 2. For a
  // number outside the list, SchemeNameToSave stays as it was.
  if (a.CurrentRecord >= 1 && a.CurrentRecord <= cboScheme->count())
    a.SchemeNameToSave = cboScheme->itemText(a.CurrentRecord - 1);
  loadScheme(a.CurrentRecord);
}

// Keeps the typed name for the next save. mnuNew_Click and mnuCopy_Click call it too, since
// setEditText does not emit textEdited.
void frmSetup::cboScheme_Change() {
  app().SchemeDirty = true;
  app().SchemeNameToSave = cboScheme->currentText();
}

void frmSetup::cboIndent_Click() {
  const int index = cboIndent->currentIndex();
  auto& indent = buffer().Sets[0].Indent[0];
  // An index of -1 or an unchanged value neither alters the scheme nor marks it as changed, so
  // loadScheme can call this just to redraw the sample.
  if (index >= 0 && index != indent) {
    app().SchemeDirty = true;
    indent = int16_t(index);
  }
  refreshSample();
}

// x and y are global screen pixels, which pickColor needs to place the palette.
void frmSetup::Label1_MouseDown(int index, int button, int, int x, int y) {
  if (index < 0 || index >= kSchemeCategories) return;
  // The selection comes first, because refreshSample below draws the sample for the selected
  // category.
  setSelectedCategory(0, index);
  bx->hide();
  markLabel(index);
  if (button == RightButton) {
    SchemeRecord& r = buffer();
    // The background has a field of its own in the record and is applied to the sample box
    // directly; the other categories keep their color in set 0.
    if (index == CatBackground) {
      r.BackColor = pickColor(r.BackColor, x, y);
      rtfSample->setBackColor(schemeColorToQColor(r.BackColor));
    } else {
      r.Sets[0].Color[size_t(index)] = pickColor(r.Sets[0].Color[size_t(index)], x, y);
    }
  }
  refreshSample();
  CheckForHidden();
}

void frmSetup::text1_MouseDown(int index, int button, int, int x, int y) {
  if (index < 0 || index >= kSchemeCategories) return;
  setSelectedCategory(1, index);
  // No label has index -1, so this removes the mark from all standard categories; one selection is
  // shown across both groups.
  markLabel(-1);
  bx->show();
  // Needs the selection made above, as placeBx reads the set and category from the application
  // state.
  placeBx();
  if (button == RightButton) {
    QLineEdit* box = text1[size_t(index)];
    // While disabled, the box takes no typing or presses; it is enabled again once the color has
    // been returned.
    box->setEnabled(false);
    auto& color = buffer().Sets[1].Color[size_t(index)];
    color = pickColor(color, x, y);
    app().SchemeDirty = true;
    box->setEnabled(true);
  }
  refreshSample();
}

// Any key press in a custom box counts as a change, cursor keys included, because the key is not
// examined.
void frmSetup::text1_KeyDown(int) { app().SchemeDirty = true; }

// Edits the look of the selected category: font and text color in general, and just a color for
// the background, which has no font.
void frmSetup::cmdEdit_Click() {
  App& a = app();
  setCursor(Qt::WaitCursor);
  a.SchemeDirty = true;
  SchemeRecord& r = a.SchemeBuffer;
  // Clamped because both values index arrays of the scheme record: a category of -1 becomes 0, one
  // past the end becomes the last.
  const int set = std::clamp<int>(a.SelectedSet, 0, 1);
  const int category = std::clamp<int>(a.SelectedCategory, 0, kSchemeCategories - 1);
  StepRunner steps;
  if (!(set == 0 && category == CatBackground)) {
    bool chosen = false;
    steps.step([&] { chosen = editCategoryFont(r.Sets[size_t(set)], category); });
    unsetCursor();
    // A cancelled font dialog leaves the category as it was, its marker
    // character included.
    if (chosen) {
      // Comments and block skip are also recognized by a character kept in the scheme, so it is
      // asked for after the look is chosen.
      if (set == 0 && category == CatComment)
        steps.step([&] { askCharacter(CatComment, QStringLiteral("What is the comment character?")); });
      if (set == 0 && category == CatBlockSkip)
        steps.step([&] { askCharacter(CatBlockSkip, QStringLiteral("What is the block skip character?")); });
      // Runs after the font choice, because it derives the family from the face name that
      // editCategoryFont has just stored.
      steps.step([&] { FindFontFamily(); });
    }
  } else {
    steps.step([&] {
      const auto c = dialogs().chooseColor(schemeColorToQColor(r.BackColor), QStringLiteral("Background Color"));
      if (c) r.BackColor = qColorToSchemeColor(*c);
    });
  }
  refreshSample();
  CheckForHidden();
  unsetCursor();
}

// Shows the font name and size of the selected category below the sample. It runs on the box's
// Change signal and also directly from refreshSample.
void frmSetup::rtfSample_Change() {
  const SchemeRecord& r = buffer();
  const auto set = size_t(std::clamp<int>(app().SelectedSet, 0, 1));
  const auto category = size_t(std::clamp<int>(app().SelectedCategory, 0, kSchemeCategories - 1));
  lblFont->setText(QStringLiteral("Font Name: ") + r.Sets[set].FontName[category].trimmed() +
                   QStringLiteral("   Size: ") + QString::number(r.Sets[set].FontSize[category]));
}

void frmSetup::mnuSave_Click() {
  App& a = app();
  if (cboScheme->currentText().trimmed().isEmpty()) {
    // Saving without a name would lose the changes without a word.
    dialogs().messageBox(QStringLiteral("Please enter a name for the scheme before saving it."), MsgButtons::OK,
                         MsgIcon::Exclamation, a.AppTitle);
    return;
  }
  // A refused or failed save has been reported; the changes stay in the
  // editor so that nothing is lost.
  if (!writeScheme(a.SchemeNameToSave)) return;
  // The list is read again because the save may have added or renamed a scheme; the current record
  // is then loaded into the controls.
  loadSchemeNames();
  loadScheme(a.CurrentRecord);
}

// Saves pending edits if wanted, lets the user choose a look, makes a record from it and saves
// that record at once under the name NewRecord gave.
void frmSetup::mnuNew_Click() {
  if (ChangedMsg()) mnuSave_Click();
  // "Background" has no font: the new scheme's font is asked for on "All
  // Other Text" instead.
  if (app().SelectedSet == 0 && app().SelectedCategory == CatBackground) {
    setSelectedCategory(0, CatOtherText);
    markLabel(CatOtherText);
  }
  // Besides editing the scheme, this fills lastLook_, which NewRecord receives next; the order of
  // the two calls matters.
  cmdEdit_Click();
  const NewRecordResult made = NewRecord(true, lastLook_);
  if (!made.ok) return;
  // customCodes reads the text boxes at save time, so codes left in them would be written into the
  // new scheme.
  if (made.clearCustomCodes)
    for (QLineEdit* t : text1) t->clear();
  cboScheme->setEditText(made.name);
  cboScheme_Change();
  rtfSample->setBackColor(schemeColorToQColor(buffer().BackColor));
  mnuSave_Click();
  cboScheme->setFocus();
}

void frmSetup::mnuCopy_Click() {
  if (ChangedMsg()) mnuSave_Click();
  // Differs from mnuNew_Click in passing false and in opening no font dialog beforehand; naming
  // and saving then run the same way.
  const NewRecordResult made = NewRecord(false, lastLook_);
  if (!made.ok) return;
  if (made.clearCustomCodes)
    for (QLineEdit* t : text1) t->clear();
  cboScheme->setEditText(made.name);
  cboScheme_Change();
  mnuSave_Click();
  cboScheme->setFocus();
}

void frmSetup::mnuDelete_Click() {
  App& a = app();
  const int entry = cboScheme->currentIndex();
  if (entry < 0) return;
  // The last scheme cannot go: the program needs one to show documents.
  if (cboScheme->count() <= 1) return;
  // Takes the record number from the selected entry, so the scheme removed is the one the list
  // shows as current.
  a.CurrentRecord = int16_t(cboScheme->itemData(entry).toInt());
  RemoveRecord(a.CurrentRecord);
  loadSchemeNames();
  // loadSchemeNames has already selected and loaded an entry. If that is not the first one, the
  // first is selected and loaded by hand, since setCurrentIndex does not emit activated.
  if (cboScheme->count() > 0 && cboScheme->currentIndex() != 0) {
    cboScheme->setCurrentIndex(0);
    cboScheme_Click();
  }
}

void frmSetup::mnuExit_Click() { close(); }

void frmSetup::mnuContents_Click() { launcher().openDocument(app().HelpCommand); }

// Accepting, rejecting and closing a visible QDialog all end here, so the unload work is done
// before exec returns.
void frmSetup::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void frmSetup::Form_Unload() {
  // The guard keeps a second call from repeating the question, the save and the editor update.
  if (unloaded_) return;
  unloaded_ = true;
  App& a = app();
  StepRunner steps;
  // Deleting a null pointer does nothing, so this also holds when no palette was ever opened.
  steps.step([&] { delete colorFrm_.data(); });
  steps.step([&] {
    if (ChangedMsg()) mnuSave_Click();
  });
  steps.step([&] { hide(); });
  // Written after the possible save, because saving reloads the list and can change CurrentRecord.
  // The stored number is thus the scheme finally in use.
  steps.step([&] { WriteSetting(QStringLiteral("Startup"), QStringLiteral("record"), int(a.CurrentRecord)); });
  steps.step([&] {
    MDIForm1* main = MDIForm1::instance();
    frmEditor* editor = main ? main->ActiveEditor() : nullptr;
    if (!editor) return;
    editor->SetDefaultColor();
    editor->show();
  });
}

// ---- Public members ---------------------------------------------------------------------

bool frmSetup::ChangedMsg() {
  App& a = app();
  if (!a.SchemeDirty) return false;
  a.SchemeDirty = false;
  return dialogs().messageBox(QStringLiteral("Some settings have changed.\nDo you want to save them now ? "),
                              MsgButtons::YesNo, MsgIcon::Information, a.AppTitle) == MsgResult::Yes;
}

// Checks the standard set against the background and stops at the first match, so several hidden
// categories give one message.
void frmSetup::CheckForHidden() {
  const SchemeRecord& r = buffer();
  // Compared as they are shown, so a system background counts by its color.
  const QColor back = schemeColorToQColor(r.BackColor);
  for (int i = 0; i < kSchemeCategories; ++i) {
    if (i == CatBackground) continue;
    if (schemeColorToQColor(r.Sets[0].Color[size_t(i)]) == back) {
      dialogs().messageBox(QStringLiteral("The background color matches one of the text colors.\rThe text will be invisible."),
                           MsgButtons::OK, MsgIcon::None, QStringLiteral("Caution!"));
      return;
    }
  }
}

// Stores the RTF family that goes with the selected category's face. A blank face name gives fnil
// without asking the font system.
void frmSetup::FindFontFamily() {
  App& a = app();
  StepRunner steps;
  steps.step([&] {
    SchemeSet& set = a.SchemeBuffer.Sets[size_t(std::clamp<int>(a.SelectedSet, 0, 1))];
    const auto category = size_t(std::clamp<int>(a.SelectedCategory, 0, kSchemeCategories - 1));
    const QString face = set.FontName[category].trimmed();
    set.FontFamily[category] = face.isEmpty() ? QStringLiteral("fnil") : rtfFontFamily(QFont(face));
  });
}

// ---- Helpers ------------------------------------------------------------------------------

void frmSetup::loadSchemeNames() {
  const SchemeNameList list = LoadSchemeNames();
  if (!list.opened) return;  // the list keeps what it had
  {
    const QSignalBlocker block(cboScheme);
    cboScheme->clear();
    // The record number travels as item data, which lets cboScheme_Click get from entry to record
    // and findData from record to entry.
    for (const SchemeListEntry& e : list.entries) cboScheme->addItem(e.name, int(e.record));
    cboScheme->setCurrentIndex(list.selected);
  }
  // setCurrentIndex does not emit activated, so the selected scheme is loaded by an explicit call.
  // With no selection, nothing is loaded.
  if (list.selected >= 0) cboScheme_Click();
}

void frmSetup::loadScheme(int16_t n) {
  const LoadedScheme s = LoadScheme(n);
  // setText causes no key press, so filling the boxes does not mark the scheme as changed.
  for (size_t i = 0; i < text1.size(); ++i) text1[i]->setText(s.customCodes[i]);
  rtfSample->setBackColor(schemeColorToQColor(s.backColor));
  if (s.selected >= 0 && s.selected < cboScheme->count() && s.selected != cboScheme->currentIndex()) {
    const QSignalBlocker block(cboScheme);
    cboScheme->setCurrentIndex(s.selected);
  }
  const int indent = buffer().Sets[0].Indent[0];
  // A stored indent outside 0 to 5 shows as no selection. With 9, the index becomes -1, which
  // cboIndent_Click ignores, so the 9 stays in the scheme.
  cboIndent->setCurrentIndex(indent >= 0 && indent < kIndentSteps ? indent : -1);
  // Always, so the sample shows the scheme just loaded.
  cboIndent_Click();
}

bool frmSetup::writeScheme(const QString& name) { return SaveScheme(name, customCodes()); }

std::array<QString, kSchemeCategories> frmSetup::customCodes() const {
  std::array<QString, kSchemeCategories> codes;
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = text1[i]->text();
  return codes;
}

// Updates the font line explicitly as well, so it does not depend on the sample box emitting
// Change.
void frmSetup::refreshSample() {
  BuildSample(*rtfSample, app().SelectedSet, app().SelectedCategory);
  rtfSample_Change();
}

void frmSetup::placeBx() {
  const int index = app().SelectedCategory;
  // A standard category has no text box to frame, so the frame stays where it was.
  if (app().SelectedSet != 1 || index < 0 || index >= kSchemeCategories) return;
  // Three pixels wider on each side: a box of 100 by 22 gets a frame of 106 by 28. It is then
  // raised above its siblings to stay visible.
  bx->setGeometry(text1[size_t(index)]->geometry().adjusted(-3, -3, 3, 3));
  bx->raise();
}

void frmSetup::markLabel(int index) {
  for (int i = 0; i < kSchemeCategories; ++i)
    Label1[size_t(i)]->setFrameShape(i == index ? QFrame::Box : QFrame::NoFrame);
}

void frmSetup::setSelectedCategory(int set, int category) {
  app().SelectedSet = int16_t(set);
  app().SelectedCategory = int16_t(category);
}

uint32_t frmSetup::pickColor(uint32_t color, int x, int y) {
  // The palette is created at the first use and reused until Form_Unload deletes it.
  if (!colorFrm_) colorFrm_ = new ColorFrm(this);
  // The palette expects its position in twips. At 15 twips per pixel, the point 200, 100 becomes
  // 3000, 1500.
  const double tpp = twipsPerPixel(QPoint(x, y));
  return colorFrm_->RetColor(color, int(std::lround(x * tpp)), int(std::lround(y * tpp)));
}

// Returns false when the font dialog is cancelled, with the set untouched; lastLook_ then holds
// the category's existing look. After a choice, both hold the new one.
bool frmSetup::editCategoryFont(SchemeSet& set, int category) {
  const auto k = size_t(category);
  // The dialogs start from the category's look.
  lastLook_.Color = set.Color[k];
  lastLook_.FontSize = set.FontSize[k];
  lastLook_.FontName = set.FontName[k].trimmed();
  lastLook_.Bold = set.Bold[k];
  lastLook_.Strikethru = set.Strikethru[k];
  lastLook_.Underline = set.Underline[k];
  lastLook_.Italic = set.Italic[k];

  QFont preset(lastLook_.FontName);
  // Keeps the preset within 6 to 72 points: a stored size of 4 opens the dialog at 6, while the
  // scheme keeps its 4 unless a font is chosen.
  preset.setPointSize(std::clamp<int>(set.FontSize[k], kMinFontSize, kMaxFontSize));
  preset.setBold(lastLook_.Bold);
  preset.setStrikeOut(lastLook_.Strikethru);
  preset.setUnderline(lastLook_.Underline);
  preset.setItalic(lastLook_.Italic);
  const QString what = app().SelectedSet == 0 ? schemeCategoryCaptions()[k].trimmed()
                                              : QStringLiteral("Custom Code %1").arg(category + 1);
  const auto font = dialogs().chooseFont(preset, QStringLiteral("Font: ") + what);
  if (!font) return false;
  // The font chooser has no color of its own: the text color follows it.
  const auto color = dialogs().chooseColor(schemeColorToQColor(set.Color[k]), QStringLiteral("Text Color: ") + what);

  double size = font->pointSizeF();
  // A font given in pixels reports a point size of -1, so the size is taken from the font really
  // used.
  if (size <= 0) size = QFontInfo(*font).pointSizeF();
  // Rounded to whole points, then limited: 10.5 becomes 11 and 80 becomes 72.
  lastLook_.FontSize = std::clamp<long>(std::lround(size), kMinFontSize, kMaxFontSize);
  // Cancelling the color dialog keeps the old color but still accepts the chosen font.
  if (color) lastLook_.Color = qColorToSchemeColor(*color);
  lastLook_.FontName = font->family();
  lastLook_.Bold = font->bold();
  lastLook_.Strikethru = font->strikeOut();
  lastLook_.Underline = font->underline();
  lastLook_.Italic = font->italic();

  set.Color[k] = lastLook_.Color;
  set.FontSize[k] = int16_t(lastLook_.FontSize);
  set.FontName[k] = lastLook_.FontName;
  set.Bold[k] = lastLook_.Bold;
  set.Strikethru[k] = lastLook_.Strikethru;
  set.Underline[k] = lastLook_.Underline;
  set.Italic[k] = lastLook_.Italic;
  return true;
}

void frmSetup::askCharacter(int category, const QString& prompt) {
  QString& code = buffer().Sets[0].Code[size_t(category)];
  frmQuerry question(this);
  // Keeps just the first character of the answer: "(*" is stored as "(", and an empty answer
  // leaves the code empty.
  code = question.Answer(prompt, app().AppTitle, code.trimmed()).left(1);
}

bool frmSetup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Frame2) {
    // Frame2 carries no "Index" property, so it has to be handled before the test for that
    // property below.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) placeBx();
    return QDialog::eventFilter(watched, event);
  }
  const QVariant index = watched->property("Index");
  if (!index.isValid()) return QDialog::eventFilter(watched, event);
  const int i = index.toInt();
  const bool isLabel = watched->objectName() == QLatin1String("Label1");
  const bool isBox = watched->objectName() == QLatin1String("text1");
  if (event->type() == QEvent::MouseButtonPress && (isLabel || isBox)) {
    auto* me = static_cast<QMouseEvent*>(event);
    // Global coordinates, because the palette is placed on the screen and not inside the pressed
    // widget.
    const QPoint at = me->globalPosition().toPoint();
    const int button = mouseButtonMask(me->button());
    if (isLabel) {
      Label1_MouseDown(i, button, shiftMask(me->modifiers()), at.x(), at.y());
      return true;
    }
    text1_MouseDown(i, button, shiftMask(me->modifiers()), at.x(), at.y());
    // Consuming the right press keeps it from the line edit after the palette has been used.
    return button == RightButton;  // a left press still places the caret
  }
  // Marks the change and lets the key pass on, so the box still receives the typed character.
  if (event->type() == QEvent::KeyPress && isBox) text1_KeyDown(i);
  return QDialog::eventFilter(watched, event);
}

}  // namespace qv
