/*
 * Shows stock text from category files and puts it into the active editor or on the clipboard.
 * Form_Load lists the files and picks a category, cboFileName_Click has LoadCategory fill the name
 * and text tables, and choosing a row copies one stored text into the edit box. List rows are
 * sorted and carry their table index as item data, so a row number must not be used to index the
 * tables. Edits reach the tables and the disk only through Save; Insert and Copy take what the
 * edit box shows at that moment. The chosen category and entry are kept in the application state,
 * which lets the next window open at the same place.
 */
#include "easytext/frm_easy_text.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>
#include <vector>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "app/vb_error.h"
#include "easytext/frm_new.h"
#include "easytext/snippet_file.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

// The window created last. The QPointer turns null by itself when the window is destroyed.
QPointer<frmEasyText> g_open;

// Sorted lists order names as a reader does: letter case aside, then by case
// so that the order is fixed.
bool before(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// The row where text belongs, counted past equal names, so a duplicate lands after the ones
// already there. With "Drill" and "face" in the list, "Face" gets row 1: it equals "face" apart
// from case, and the capital sorts first.
int sortedRow(const QListWidget* list, const QString& text) {
  int row = 0;
  while (row < list->count() && !before(text, list->item(row)->text())) ++row;
  return row;
}

// A stored text as the edit box shows it: double quotes back, one "\n" per line end.
QString shownText(QString stored) {
  AddRemoveComment(stored, false);
  // The pairs go first; were the single CR replaced before them, each CR LF would become two line
  // ends.
  stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  stored.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return stored;
}

}  // namespace

// Builds the controls and connects them, but reads no files: the folder has to be set and
// Form_Load called afterwards. The window deletes itself when closed, so a pointer to it must not
// be kept beyond that.
frmEasyText::frmEasyText(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmEasyText"));
  setWindowTitle(QStringLiteral("Easy Text"));
  setAttribute(Qt::WA_DeleteOnClose);
  g_open = this;

  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  // Keeps the menu inside this window on platforms that would otherwise move it to a shared menu
  // bar.
  menuBar->setNativeMenuBar(false);
  const auto command = [this](const char* name, const QString& caption, void (frmEasyText::*handler)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, handler);
    menuBar->addAction(a);
    return a;
  };
  mnuExit = command("mnuExit", QStringLiteral("E&xit"), &frmEasyText::mnuExit_Click);
  mnuSave = command("mnuSave", QStringLiteral("&Save"), &frmEasyText::mnuSave_Click);
  mnuNew = command("mnuNew", QStringLiteral("&New"), &frmEasyText::mnuNew_Click);
  mnuDelete = command("mnuDelete", QStringLiteral("&Delete"), &frmEasyText::mnuDelete_Click);
  // Needs the Save and Delete actions created just above. Both stay disabled until an entry is
  // shown.
  setEntryCommands(false);

  Label1 = new QLabel(QStringLiteral("Category:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  cboFileName = new QComboBox(this);
  cboFileName->setObjectName(QStringLiteral("cboFileName"));
  cboFileName->setEditable(false);
  Label1->setBuddy(cboFileName);
  lstSections = new QListWidget(this);
  lstSections->setObjectName(QStringLiteral("lstSections"));
  lstSections->setSelectionMode(QAbstractItemView::SingleSelection);
  cmdInsert = new QPushButton(QStringLiteral("&Insert"), this);
  cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
  cmdInsert->setToolTip(QStringLiteral("Insert text at last cursor position."));
  cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
  cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
  cmdCopy->setToolTip(QStringLiteral("Copy text to clipboard"));
  cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
  cmdExit->setObjectName(QStringLiteral("cmdExit"));
  for (QPushButton* b : {cmdInsert, cmdCopy, cmdExit}) b->setAutoDefault(false);
  txtEdit = new QPlainTextEdit(this);
  txtEdit->setObjectName(QStringLiteral("txtEdit"));
  txtEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  txtEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  txtEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  fileList = new QListWidget(this);
  fileList->setObjectName(QStringLiteral("fileList"));
  fileList->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(cboFileName, 1);
  layout->addLayout(top);
  layout->addWidget(lstSections, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdInsert, cmdCopy, cmdExit}) buttons->addWidget(b);
  layout->addLayout(buttons);
  layout->addWidget(txtEdit, 3);
  resize(340, 420);

  // Esc is the Exit button's key.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &frmEasyText::cmdExit_Click);
  esc->setContext(Qt::WindowShortcut);

  connect(cboFileName, &QComboBox::currentIndexChanged, this, [this](int) { cboFileName_Click(); });
  connect(lstSections, &QListWidget::itemPressed, this, [this](QListWidgetItem*) { lstSections_MouseDown(); });
  // Row changes also cover the keyboard and rows set by code. A click on the row that is already
  // current changes no row, so itemClicked is connected as well; such a click puts the stored text
  // back over unsaved typing.
  connect(lstSections, &QListWidget::currentRowChanged, this, [this](int) { lstSections_Click(); });
  connect(lstSections, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { lstSections_Click(); });
  connect(cmdInsert, &QPushButton::clicked, this, &frmEasyText::cmdInsert_Click);
  connect(cmdCopy, &QPushButton::clicked, this, &frmEasyText::cmdCopy_Click);
  connect(cmdExit, &QPushButton::clicked, this, &frmEasyText::cmdExit_Click);
}

frmEasyText::~frmEasyText() = default;

// A closed window can exist a little longer, because Qt deletes it later from the event loop. The
// visibility test keeps it from being taken for an open one, and likewise a new window before its
// show().
frmEasyText* frmEasyText::current() { return g_open && g_open->isVisible() ? g_open.data() : nullptr; }

void frmEasyText::setDatLocation(const QString& folder) { datLocation_ = AddBackslash(folder); }

// The raw text marks paragraphs with U+2029 and line breaks with U+2028. Both become "\n" first,
// so that the last replacement writes exactly one CR LF for each line end.
QString frmEasyText::editText() const {
  QString t = txtEdit->document()->toRawText();
  t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  t.replace(QChar::LineSeparator, QLatin1Char('\n'));
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return t;
}

QString frmEasyText::categoryPath(const QString& fileName) const { return AddBackslash(datLocation_) + fileName; }

void frmEasyText::setEntryCommands(bool on) {
  mnuSave->setEnabled(on);
  mnuDelete->setEnabled(on);
}

// The list owns the returned line. The index stored with it stays right when later insertions move
// the row.
QListWidgetItem* frmEasyText::addEntryLine(const QString& name, int index) {
  auto* line = new QListWidgetItem(name);
  line->setData(Qt::UserRole, index);
  lstSections->insertItem(sortedRow(lstSections, name), line);
  return line;
}

// ---- Loading -------------------------------------------------------------------------------------

void frmEasyText::Form_Load() {
  App& a = app();
  StepRunner steps;
  steps.step([&] {
    fileList->clear();
    const QDir dir(datLocation_.isEmpty() ? QStringLiteral(".") : datLocation_);
    for (const QString& f : dir.entryList({QStringLiteral("*.qvt")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
      fileList->addItem(f);
  });
  steps.step([&] {
    // A combo box selects its first item by itself when it was empty, which would load a category
    // in the middle of filling. The signals are blocked for that reason, and the index is set back
    // to -1 at the end.
    const QSignalBlocker quiet(cboFileName);
    cboFileName->clear();
    for (int i = 0; i < fileList->count(); ++i) {
      const QString f = fileList->item(i)->text();
      int at = 0;
      while (at < cboFileName->count() && !before(f, cboFileName->itemText(at))) ++at;
      cboFileName->insertItem(at, f);
    }
    cboFileName->setCurrentIndex(-1);
  });
  steps.step([&] {
    if (cboFileName->count() == 0) return;
    // A category remembered from a list that has since shrunk starts at the first.
    const int remembered = a.EasyTextCategory;
    {
      const QSignalBlocker quiet(cboFileName);
      // A remembered 5 with three categories gives 0. The signal is blocked and the handler called
      // directly below, so the category loads exactly once, even if the index did not change.
      cboFileName->setCurrentIndex(remembered >= 0 && remembered < cboFileName->count() ? remembered : 0);
    }
    cboFileName_Click();
  });
}

void frmEasyText::cboFileName_Click() {
  App& a = app();
  StepRunner steps;
  const int category = cboFileName->currentIndex();
  if (category < 0) return;
  steps.step([&] { LoadCategory(cboFileName->currentText()); });
  steps.step([&] { txtEdit->clear(); });
  // Selecting a row runs lstSections_Click through the signal and fills the edit box. An empty
  // category selects nothing, and the box stays cleared.
  steps.step([&] {
    if (lstSections->count() > 0) lstSections->setCurrentRow(0);
  });
  steps.step([&] { a.EasyTextCategory = category; });
  // Goes on to the remembered row if this category has it; with three entries, a remembered 4
  // leaves row 0 selected.
  steps.step([&] {
    const int entry = a.EasyTextEntry;
    if (entry >= 0 && entry < lstSections->count()) lstSections->setCurrentRow(entry);
  });
}

// Replaces the tables and the list with the content of one file. Everything is emptied before the
// read, so no entry of the previous category is left under the new name.
void frmEasyText::LoadCategory(const QString& fileName) {
  {
    const QSignalBlocker quiet(lstSections);
    lstSections->clear();
    lstSections->setCurrentRow(-1);
  }
  setEntryCommands(false);
  n = 0;
  EntryNames = QStringList{QString()};
  EntryTexts = QStringList{QString()};
  damaged_.clear();
  const SnippetReadResult r = readSnippetFile(categoryPath(fileName));
  n = int(r.entries.size());
  EntryNames.clear();
  EntryTexts.clear();
  for (const Snippet& s : r.entries) {
    EntryNames << s.name;
    EntryTexts << s.text;
  }
  // The tables keep one blank element beyond the n entries; mnuNew_Click relies on the same shape
  // and restores it.
  EntryNames << QString();
  EntryTexts << QString();
  {
    // No row may become current while the list is filled: the caller selects one afterwards, when
    // the tables and the list agree.
    const QSignalBlocker quiet(lstSections);
    for (int i = 0; i < n; ++i) addEntryLine(EntryNames.at(i), i);
    lstSections->setCurrentRow(-1);
  }
  // A file that vanished since it was listed is an empty category; any other
  // failure leaves a file this window must not rewrite.
  if (r.error && r.error->number != 53) {
    // SaveCategory compares this name before writing. The entries that were read stay in the list
    // and can still be inserted or copied.
    damaged_ = fileName;
    dialogs().messageBox(QStringLiteral("The Easy-Text file ") + fileName +
                             QStringLiteral(" could not be read in full (") + r.error->description +
                             QStringLiteral(").\r\nIts entries are shown as far as they could be read; "
                                            "the file will not be changed."),
                         MsgButtons::OK, MsgIcon::Exclamation);
  }
}

// ---- The entry list ---------------------------------------------------------------------------------

void frmEasyText::lstSections_MouseDown() { app().EasyTextEntry = lstSections->currentRow(); }

// Shows the stored text of the current row, replacing whatever was typed in the box. An index
// outside the table shows an empty text.
void frmEasyText::lstSections_Click() {
  QListWidgetItem* line = lstSections->currentItem();
  if (!line) return;
  const int index = line->data(Qt::UserRole).toInt();
  txtEdit->setPlainText(shownText(index >= 0 && index < EntryTexts.size() ? EntryTexts.at(index) : QString()));
  setEntryCommands(true);
}

// ---- Buttons ------------------------------------------------------------------------------------------

void frmEasyText::cmdInsert_Click() {
  // Takes the edit box, not the table, so changes that were never saved are inserted too. Without
  // a main window or an active editor nothing happens.
  StepRunner steps;
  steps.step([&] {
    MDIForm1* main = MDIForm1::instance();
    frmEditor* w = main ? main->ActiveEditor() : nullptr;
    if (!w) return;
    // Replaces the selection; with none it goes in at the caret.
    w->rtfTextBox->setSelText(editText());
  });
}

void frmEasyText::cmdCopy_Click() { QApplication::clipboard()->setText(editText()); }

void frmEasyText::cmdExit_Click() { close(); }
void frmEasyText::mnuExit_Click() { close(); }

// ---- Menu --------------------------------------------------------------------------------------------------

void frmEasyText::mnuSave_Click() {
  StepRunner steps;
  steps.step([&] {
    QListWidgetItem* line = lstSections->currentItem();
    if (!line) return;
    const int index = line->data(Qt::UserRole).toInt();
    if (index < 0 || index >= n) return;
    QString text = editText();
    // Puts the text into its stored form, the reverse of what shownText does. The tables must be
    // updated before SaveCategory, which writes from them.
    AddRemoveComment(text, true);
    EntryNames[index] = line->text();
    EntryTexts[index] = text;
    SaveCategory(cboFileName->currentText());
  });
}

void frmEasyText::mnuNew_Click() {
  StepRunner steps;
  QString name;
  // The question is a child of this window, so it shows above it although
  // this window keeps itself above all others.
  steps.step([&] { name = frmNew::Ask(this); });
  // An empty name ends the command before the tables or the list are touched.
  if (name.isEmpty()) {
    frmNew::unload();
    return;
  }
  steps.step([&] {
    // The new entry takes the former blank element, and the loops add another behind it: with n
    // going from 2 to 3, the tables grow from 3 to 4 elements and the entry gets index 2. It
    // exists only in memory until the next Save or Delete writes the category.
    n += 1;
    while (EntryNames.size() < n + 1) EntryNames << QString();
    while (EntryTexts.size() < n + 1) EntryTexts << QString();
    EntryNames[n - 1] = name;
    EntryTexts[n - 1] = QString();
    txtEdit->clear();
    QListWidgetItem* line = nullptr;
    {
      const QSignalBlocker quiet(lstSections);
      line = addEntryLine(name, n - 1);
    }
    lstSections->setCurrentItem(line);
    // Called directly as well, so the box and the Save and Delete commands are set even if the
    // list reports no row change. A second run gives the same result.
    lstSections_Click();
  });
}

void frmEasyText::mnuDelete_Click() {
  StepRunner steps;
  steps.step([&] {
    const int row = lstSections->currentRow();
    if (row < 0) return;
    {
      // Taking out the current row makes a neighbour current, which would load its text and enable
      // the commands again. The signals stay blocked until no row is current.
      const QSignalBlocker quiet(lstSections);
      // takeItem hands the line over to the caller, so it has to be deleted here. The table
      // elements and n stay as they are, because the other rows still refer to them by index; n
      // therefore counts table slots, not rows.
      delete lstSections->takeItem(row);
      lstSections->setCurrentRow(-1);
      lstSections->clearSelection();
    }
    txtEdit->clear();
    SaveCategory(cboFileName->currentText());
    setEntryCommands(false);
  });
}

// Writes the rows of the list in their order, looking up each text by the row's index. Deleted
// entries drop out because no row refers to them any more. A VbError is shown here and not passed
// on, so callers carry on as after a successful save.
void frmEasyText::SaveCategory(const QString& fileName) {
  try {
    if (!damaged_.isEmpty() && damaged_ == fileName)
      throw VbError(57, QStringLiteral("The file could not be read in full and is left as it was."));
    std::vector<Snippet> entries;
    for (int i = 0; i < lstSections->count(); ++i) {
      const int index = lstSections->item(i)->data(Qt::UserRole).toInt();
      if (index < 0 || index >= EntryNames.size()) continue;
      entries.push_back({EntryNames.at(index), index < EntryTexts.size() ? EntryTexts.at(index) : QString()});
    }
    writeSnippetFile(categoryPath(fileName), entries);
  } catch (const VbError& e) {
    dialogs().messageBox(QStringLiteral("SaveErr  ") + e.description, MsgButtons::OK);
  }
}

// ---- The editor window's command ------------------------------------------------------------------------------

void CloseEasyText() {
  if (frmEasyText* w = frmEasyText::current()) w->close();
}

// The previous window may still be waiting for deletion when the new one is built; g_open already
// points to the new one by then. The folder must be set before Form_Load, which searches it.
frmEasyText* ShowEasyText() {
  CloseEasyText();
  MDIForm1* main = MDIForm1::instance();
  auto* w = new frmEasyText(main);
  w->setDatLocation(app().AppPath);
  w->Form_Load();
  if (main) {
    // At the lower right of the main window, 100 twips in from its edges and
    // above its status bar; never above the main window's top.
    const int margin = int(100.0 / main->twipsPerPixel() + 0.5);
    const QRect frame = main->frameGeometry();
    const int statusBar = main->SBar && main->SBar->isVisible() ? main->SBar->height() : 0;
    const int left = frame.x() + frame.width() - w->width() - margin;
    int top = frame.y() + frame.height() - w->height() - statusBar - margin;
    // If the main window is lower than this one, the result would lie above its upper edge; the
    // top edges are aligned instead.
    if (top < frame.y()) top = frame.y();
    w->move(left, top);
  }
  w->show();
  return w;
}

}  // namespace qv
