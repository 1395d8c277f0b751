/*
 * Dialog behind the Send-To menu: it edits a list of external programs and copies their titles
 * into the menu of the editor windows. An entry is one index into three parallel lists of title,
 * program and parameters, and each list line carries that index in Qt::UserRole, so moving a line
 * leaves the three lists alone. setDatName must come first, as it sets the path, reads the file
 * and fills the menus. Picking a line fills the boxes; Add, Remove and Save then write the file
 * from the three lists and the line order. Closing the dialog rebuilds the menus.
 */
#include "sendto/frm_send_to.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <vector>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/main_window/mdi_form1.h"
#include "app/vb_error.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"
#include "sendto/sendto_file.h"

namespace qv {

namespace {

// The box applies this limit to text set by code too, so a longer title read from the file is cut
// when its line is picked.
constexpr int kTitleLength = 32;

// Every editor window that has a menu: those of the slot table, including
// one that is loading and has not been given its slot's state yet.
QList<frmEditor*> menuWindows() {
  QList<frmEditor*> out;
  const App& a = app();
  // Slot 0 is skipped. The cast gives null for an empty slot or a window of another kind, which
  // leaves it out.
  for (size_t i = 1; i < a.DocWindows.size(); ++i)
    if (auto* w = qobject_cast<frmEditor*>(a.DocWindows[i].data())) out.append(w);
  return out;
}

// An index outside the list, negative ones included, gives an empty text, so callers need no range
// check.
QString at(const QStringList& list, int index) {
  return index >= 0 && index < list.size() ? list.at(index) : QString();
}

// Only lengthens, with empty texts. Callers pass the highest index they will write plus one,
// because indexing a QStringList past its end is not allowed.
void grow(QStringList& list, int size) {
  while (list.size() < size) list.append(QString());
}

void info(const QString& text) { dialogs().messageBox(text, MsgButtons::OK, MsgIcon::Information); }

}  // namespace

frmSendTo::frmSendTo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSendTo"));
  setWindowTitle(QStringLiteral("Send-To List"));

  Label1 = new QLabel(QStringLiteral("&Title to be shown in menu."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  txtTitle = new QLineEdit(this);
  txtTitle->setObjectName(QStringLiteral("txtTitle"));
  txtTitle->setMaxLength(kTitleLength);
  txtTitle->setToolTip(QStringLiteral("Change this field to enable \"Add\" button."));
  // The buddy makes the "&" key of the label move the focus to the box.
  Label1->setBuddy(txtTitle);

  Label2 = new QLabel(QStringLiteral("Full path and file &name to the external program."), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  txtExePath = new QLineEdit(this);
  txtExePath->setObjectName(QStringLiteral("txtExePath"));
  txtExePath->setToolTip(QStringLiteral("Type the path and file name or use the browse button."));
  Label2->setBuddy(txtExePath);
  cmdBrowse = new QPushButton(QStringLiteral("&Browse"), this);
  cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would
  // then press one of them. All six buttons here turn it off.
  cmdBrowse->setAutoDefault(false);

  Label3 = new QLabel(QStringLiteral("&Parameters to be passed to the external program."), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  txtParameters = new QLineEdit(this);
  txtParameters->setObjectName(QStringLiteral("txtParameters"));
  txtParameters->setToolTip(QStringLiteral("See specific program documentation for available parameters."));
  Label3->setBuddy(txtParameters);

  lstSendTo = new QListWidget(this);
  lstSendTo->setObjectName(QStringLiteral("lstSendTo"));
  lstSendTo->setToolTip(QStringLiteral("Click items in list to re-position, edit, add or remove."));
  lstSendTo->setSelectionMode(QAbstractItemView::SingleSelection);

  const char* captions[3] = {"&Add", "&Remove", "&Save"};
  for (int i = 0; i < 3; ++i) {
    cmd1[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    cmd1[i]->setObjectName(QStringLiteral("cmd1"));
    cmd1[i]->setProperty("Index", i);
    cmd1[i]->setAutoDefault(false);
    connect(cmd1[i], &QPushButton::clicked, this, [this, i] { cmd1_Click(i); });
  }
  cmd1[2]->setEnabled(false);
  const char* moves[2] = {"&Up", "&Dn"};
  const char* tips[2] = {"Moves selected program up in list.", "Moves selected program down in list."};
  for (int i = 0; i < 2; ++i) {
    cmdupDn[i] = new QPushButton(QString::fromLatin1(moves[i]), this);
    cmdupDn[i]->setObjectName(QStringLiteral("cmdupDn"));
    cmdupDn[i]->setProperty("Index", i);
    cmdupDn[i]->setToolTip(QString::fromLatin1(tips[i]));
    cmdupDn[i]->setAutoDefault(false);
    connect(cmdupDn[i], &QPushButton::clicked, this, [this, i] { cmdupDn_Click(i); });
  }

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(txtTitle, 1, 0, 1, 2);
  grid->addWidget(Label2, 2, 0, 1, 2);
  grid->addWidget(txtExePath, 3, 0);
  grid->addWidget(cmdBrowse, 3, 1);
  grid->addWidget(Label3, 4, 0, 1, 2);
  grid->addWidget(txtParameters, 5, 0, 1, 2);
  grid->addWidget(lstSendTo, 6, 0);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : cmd1) buttons->addWidget(b);
  buttons->addSpacing(12);
  for (QPushButton* b : cmdupDn) buttons->addWidget(b);
  buttons->addStretch();
  grid->addLayout(buttons, 6, 1);
  resize(460, 380);

  // currentRowChanged covers the keyboard and setCurrentRow; itemClicked covers a click on the
  // line that is already current, where the row does not change. A click on another line runs the
  // handler twice, which only refills the boxes.
  connect(lstSendTo, &QListWidget::currentRowChanged, this, [this](int) { lstSendTo_Click(); });
  connect(lstSendTo, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { lstSendTo_Click(); });
  // textChanged fires for setText and clear as well as for typing, so the handlers below also run
  // while code fills the boxes.
  connect(txtTitle, &QLineEdit::textChanged, this, &frmSendTo::txtTitle_Change);
  connect(txtExePath, &QLineEdit::textChanged, this, &frmSendTo::txtExePath_Change);
  connect(txtParameters, &QLineEdit::textChanged, this, &frmSendTo::txtParameters_Change);
  connect(cmdBrowse, &QPushButton::clicked, this, &frmSendTo::cmdBrowse_Click);

  Form_Load();
}

frmSendTo::~frmSendTo() = default;

// ---- Public members ------------------------------------------------------------------------

void frmSendTo::setDatName(const QString& path) {
  DatPath = path;
  // Loading goes first: the menus are built from the titles and the read-failed flag it sets.
  LoadSendToList();
  BuildSendToMenus();
}

// The index is that of the menu item, since BuildSendToMenus gives item i the title of entry i.
QString frmSendTo::ShellProgram(int index) const { return at(Programs, index); }
QString frmSendTo::ShellParameters(int index) const { return at(Parameters, index); }

// ---- Events ----------------------------------------------------------------------------------

void frmSendTo::Form_Load() {
  cmd1[1]->setEnabled(false);
  cmdupDn[0]->setEnabled(false);
  cmdupDn[1]->setEnabled(false);
}

// Does its work once. done() calls it for a dialog that was shown, LoadSendToMenus calls it
// directly; a second call changes nothing.
void frmSendTo::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  BuildSendToMenus();
}

// Accept, reject, Esc and the close button all end here, so the menus are rebuilt however the
// dialog is left, before exec returns.
void frmSendTo::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void frmSendTo::lstSendTo_Click() {
  const int row = lstSendTo->currentRow();
  if (row < 0) return;
  QListWidgetItem* line = lstSendTo->item(row);
  // The picked entry is the one Save updates from now on.
  setChosen(true);
  // The entry already counts as chosen, so the change handlers fired by clearing and refilling
  // enable Save. Picking a line is thus enough to save a new order made with Up and Dn.
  txtTitle->clear();
  txtExePath->clear();
  txtParameters->clear();
  // With three lines, row 0 allows only Dn and row 2 only Up; a single line allows neither.
  cmdupDn[0]->setEnabled(row != 0);
  cmdupDn[1]->setEnabled(row != lstSendTo->count() - 1);
  // The index comes from the line, not from the row: after a move the two differ until the list is
  // loaded again.
  CurrentEntry = int16_t(line->data(Qt::UserRole).toInt());
  txtTitle->setText(at(Titles, CurrentEntry));
  txtExePath->setText(at(Programs, CurrentEntry));
  txtParameters->setText(at(Parameters, CurrentEntry));
  cmd1[1]->setEnabled(true);
}

// Add is enabled only while the trimmed title equals no line of the list, case included. On a
// match the early return leaves Save as it was.
void frmSendTo::txtTitle_Change() {
  cmd1[0]->setEnabled(true);
  const QString title = txtTitle->text().trimmed();
  for (int i = 0; i < lstSendTo->count(); ++i) {
    if (lstSendTo->item(i)->text() == title) {
      cmd1[0]->setEnabled(false);
      return;
    }
  }
  if (chosen_) cmd1[2]->setEnabled(true);
}

void frmSendTo::txtExePath_Change() {
  if (chosen_) cmd1[2]->setEnabled(true);
}

void frmSendTo::txtParameters_Change() {
  if (chosen_) cmd1[2]->setEnabled(true);
}

void frmSendTo::cmdBrowse_Click() {
  // This dialog state is shared with other commands, such as the macro host's Execute File, so
  // title, filter and flags are set before each use.
  FileDialogState& dlg = app().CMDialog1;
  dlg.title = QStringLiteral("Find Program File");
  dlg.filter = QStringLiteral("Program File (*.EXE;*.BAT)|*.exe;*.bat|All Files (*.*)|*.*");
  // Programs here carry no extension: the dialog starts on every file.
  dlg.filterIndex = 2;
  dlg.flags = FileFlags::HideReadOnly;
  const QString current = txtExePath->text().trimmed();
  // A bare name or an empty box has no folder to offer, so the folder of the last use stays.
  if (current.contains(QLatin1Char('/'))) dlg.initDir = FolderOf(current);
  dlg.fileName = FileTitle(current);
  const auto chosen = dialogs().openFile(dlg);
  if (chosen) txtExePath->setText(*chosen);
}

void frmSendTo::cmdupDn_Click(int index) {
  const int row = lstSendTo->currentRow();
  if (row < 0) return;
  const int to = index == 0 ? row - 1 : row + 1;
  if (to < 0 || to >= lstSendTo->count()) return;
  {
    // Taking the current line out makes a neighbour current, which would load that entry into the
    // boxes.
    const QSignalBlocker quiet(lstSendTo);
    QListWidgetItem* line = lstSendTo->takeItem(row);
    lstSendTo->insertItem(to, line);
    // Clearing the row makes the call below a real change, so lstSendTo_Click runs. For A B C with
    // B moved up: A C, then B A C, then row 0 is picked. The file is not written here.
    lstSendTo->setCurrentRow(-1);
  }
  lstSendTo->setCurrentRow(to);
}

void frmSendTo::cmd1_Click(int index) {
  switch (index) {
    case 0:
      if (checkEntry()) add();
      break;
    case 1:
      if (EntryCount != 0 && lstSendTo->currentRow() >= 0) remove();
      break;
    case 2:
      if (checkEntry()) save();
      break;
    default:
      return;
  }
  // Save reloads the list and Remove clears the row, so both leave no current line for these
  // buttons to act on. Add leaves the current row as it was.
  if (lstSendTo->currentRow() < 0) {
    cmd1[1]->setEnabled(false);
    cmdupDn[0]->setEnabled(false);
    cmdupDn[1]->setEnabled(false);
  }
}

// ---- Add, Remove, Save -------------------------------------------------------------------------

bool frmSendTo::checkEntry() {
  const QString path = txtExePath->text().trimmed();
  // Parameters may stay empty; only title and path are required.
  if (txtTitle->text().trimmed().isEmpty() || path.isEmpty()) {
    info(QStringLiteral("The title and full path ar required.\r\nPlease enter information."));
    txtTitle->setFocus();
    return false;
  }
  if (!FileExists(path)) {
    info(QStringLiteral("Specified program does not exist.\r\nPlease check path and file name."));
    txtExePath->clear();
    return false;
  }
  return true;
}

void frmSendTo::add() {
  const QString title = txtTitle->text().trimmed();
  for (int i = 0; i < lstSendTo->count(); ++i) {
    if (lstSendTo->item(i)->text().trimmed() == title) {
      info(QStringLiteral("Title is already in use."));
      return;
    }
  }
  auto* line = new QListWidgetItem(title);
  {
    const QSignalBlocker quiet(lstSendTo);
    lstSendTo->addItem(line);
  }
  EntryCount = int16_t(lstSendTo->count());
  // Indexes in use run from 0 to count - 1 in some order, so the last row is a free one. With
  // three lines before, EntryCount becomes 4 and the new entry gets index 3.
  CurrentEntry = int16_t(lstSendTo->row(line));
  line->setData(Qt::UserRole, int(CurrentEntry));
  for (QStringList* list : {&Titles, &Programs, &Parameters}) grow(*list, EntryCount + 1);
  Titles[CurrentEntry] = title;
  Programs[CurrentEntry] = txtExePath->text().trimmed();
  Parameters[CurrentEntry] = txtParameters->text().trimmed();
  // Further changes in the boxes belong to the entry just added.
  setChosen(true);
  // No reload follows, so the lines keep their indexes and CurrentEntry still names the new entry.
  SaveSendToList();
  cmd1[2]->setEnabled(false);
  cmd1[0]->setEnabled(false);
}

void frmSendTo::remove() {
  EntryCount = int16_t(EntryCount - 1);
  {
    const QSignalBlocker quiet(lstSendTo);
    // takeItem hands the line over to the caller, so it has to be deleted here.
    delete lstSendTo->takeItem(lstSendTo->currentRow());
    lstSendTo->setCurrentRow(-1);
  }
  // No line is picked now: Save has nothing to update until one is.
  setChosen(false);
  txtTitle->clear();
  txtExePath->clear();
  txtParameters->clear();
  CurrentEntry = 1;
  SaveSendToList();
  // If the write failed, this shows what the file holds instead of the edited list.
  LoadSendToList();
  for (QPushButton* b : {cmd1[1], cmd1[2], cmdupDn[0], cmdupDn[1]}) b->setEnabled(false);
}

void frmSendTo::save() {
  if (!chosen_ || CurrentEntry < 0 || CurrentEntry >= EntryCount) return;
  const QString title = txtTitle->text().trimmed();
  // The line of the entry, wherever Up and Dn have moved it.
  for (int i = 0; i < lstSendTo->count(); ++i)
    if (lstSendTo->item(i)->data(Qt::UserRole).toInt() == CurrentEntry) lstSendTo->item(i)->setText(title);
  for (QStringList* list : {&Titles, &Programs, &Parameters}) grow(*list, CurrentEntry + 1);
  Titles[CurrentEntry] = title;
  Programs[CurrentEntry] = txtExePath->text().trimmed();
  Parameters[CurrentEntry] = txtParameters->text().trimmed();
  SaveSendToList();
  // Renumbers the entries in the saved order and drops the pick, so the next Save needs a line
  // picked again.
  LoadSendToList();
  cmd1[2]->setEnabled(false);
}

// Choosing does not enable Save by itself; the change handlers do that once a text changes.
void frmSendTo::setChosen(bool chosen) {
  chosen_ = chosen;
  if (!chosen) cmd1[2]->setEnabled(false);
}

// ---- The file and the menus --------------------------------------------------------------------

void frmSendTo::LoadSendToList() {
  const SendToReadResult r = readSendToFile(DatPath);
  EntryCount = r.entries.EntryCount;
  CurrentEntry = r.entries.CurrentEntry;
  Titles = r.entries.Titles;
  Programs = r.entries.Programs;
  Parameters = r.entries.Parameters;
  // The file may give fewer texts than its count says; the missing ones become empty, which keeps
  // the at(i) below in range.
  for (QStringList* list : {&Titles, &Programs, &Parameters}) grow(*list, EntryCount + 1);
  {
    const QSignalBlocker quiet(lstSendTo);
    lstSendTo->clear();
    for (int i = 0; i < EntryCount; ++i) {
      auto* line = new QListWidgetItem(Titles.at(i));
      line->setData(Qt::UserRole, i);
      lstSendTo->addItem(line);
    }
    lstSendTo->setCurrentRow(-1);
  }
  // Indexes now follow the file: an earlier pick names another entry.
  setChosen(false);
  // Keeps BuildSendToMenus from replacing the menus until a later read or write succeeds.
  readFailed_ = r.error.has_value();
  if (r.error)
    dialogs().messageBox(QStringLiteral("Unable to read SendTo dat file. ") + r.error->description, MsgButtons::OK);
}

void frmSendTo::SaveSendToList() {
  SendToEntries e;
  e.EntryCount = EntryCount;
  e.CurrentEntry = CurrentEntry;
  e.Titles = Titles;
  e.Programs = Programs;
  e.Parameters = Parameters;
  std::vector<int> order;
  // Entry indexes from the top line down: A B C with B moved up gives 1, 0, 2.
  for (int i = 0; i < lstSendTo->count(); ++i) order.push_back(lstSendTo->item(i)->data(Qt::UserRole).toInt());
  try {
    writeSendToFile(DatPath, e, order);
    // Reached only when the write did not throw; after a failure the flag keeps its value and the
    // edit stays in memory.
    readFailed_ = false;
  } catch (const VbError& err) {
    dialogs().messageBox(QStringLiteral("Unable to save SendTo list. ") + err.description, MsgButtons::OK);
  }
}

void frmSendTo::BuildSendToMenus() {
  // A list that could not be read leaves the menus as they were.
  if (readFailed_) return;
  StepRunner steps;
  for (frmEditor* w : menuWindows()) {
    steps.step([&] {
      MenuArray* shell = w->mnuShell;
      if (!shell) return;
      // Unloads from the top down to 1. Item 0 stays and is only given a new title, so the menu
      // has one item even for an empty list.
      for (int i = shell->ubound(); i > 0; --i) shell->unload(i);
      shell->load(0)->setText(at(Titles, 0));
      for (int i = 1; i < EntryCount; ++i) shell->load(i, at(Titles, i));
    });
  }
}

// ---- Callers ---------------------------------------------------------------------------------------

void LoadSendToMenus() {
  // This dialog is never shown; it serves only to read the file and fill the menus.
  frmSendTo list(MDIForm1::instance());
  list.setDatName(app().AppPath + QStringLiteral("SendTo.dat"));
  list.Form_Unload();
}

void ShowSendToList(QWidget* parent) {
  frmSendTo list(parent ? parent : MDIForm1::instance());
  // Has to come before exec, which returns only when the dialog is closed: without it there is no
  // path to save to and no list to show.
  list.setDatName(app().AppPath + QStringLiteral("SendTo.dat"));
  list.exec();
}

}  // namespace qv
