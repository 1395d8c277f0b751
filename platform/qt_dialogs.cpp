/*
 * Shows modal Qt dialogs for messages, text input, files, fonts and colours, and turns their
 * outcome into the program's own result types. A message box answers with a result from its button
 * table, while the other dialogs return nullopt when the user cancels. Opening and saving share
 * one routine that sets the dialog up from the caller's FileDialogState and writes the chosen name
 * and filter number back only on acceptance, so a cancelled dialog leaves the state as it was.
 */
#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace qv {

namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

struct ButtonSpec {
  QMessageBox::StandardButton button;
  MsgResult result;
};

// The order counts: messageBox numbers its default button from 1 along this list, so 2 with YesNo
// means No.
std::vector<ButtonSpec> buttonsFor(MsgButtons b) {
  using SB = QMessageBox::StandardButton;
  switch (b) {
    case MsgButtons::OK: return {{SB::Ok, MsgResult::OK}};
    case MsgButtons::OKCancel: return {{SB::Ok, MsgResult::OK}, {SB::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
      return {{SB::Abort, MsgResult::Abort}, {SB::Retry, MsgResult::Retry}, {SB::Ignore, MsgResult::Ignore}};
    case MsgButtons::YesNoCancel:
      return {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}, {SB::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}};
    case MsgButtons::RetryCancel: return {{SB::Retry, MsgResult::Retry}, {SB::Cancel, MsgResult::Cancel}};
  }
  // A value matching no case still gets one button, so the list is never empty and messageBox may
  // call front().
  return {{SB::Ok, MsgResult::OK}};
}

QMessageBox::Icon iconFor(MsgIcon i) {
  switch (i) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// An absolute file name wins over the folder; a relative one is joined to it, so "/src" and
// "a.txt" give "/src/a.txt". The result may be a folder, a file or empty.
QString startPath(const FileDialogState& s) {
  QString dir = s.initDir;
  if (!dir.isEmpty() && !QFileInfo(dir).isDir()) dir.clear();  // a missing folder: platform default
  if (s.fileName.isEmpty()) return dir;
  if (QFileInfo(s.fileName).isAbsolute()) return s.fileName;
  return dir.isEmpty() ? s.fileName : QDir(dir).filePath(s.fileName);
}

void prepare(QFileDialog& dlg, const FileDialogState& s) {
  dlg.setWindowTitle(s.title);
  const QStringList filters = toQtNameFilters(s.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // filterIndex counts from 1: 2 picks filters.at(1), and a number outside the list leaves the
    // dialog's own choice.
    const int i = s.filterIndex - 1;
    if (i >= 0 && i < filters.size()) dlg.selectNameFilter(filters.at(i));
  }
  const QString start = startPath(s);
  const QFileInfo fi(start);
  if (fi.isDir()) {
    dlg.setDirectory(start);
  } else if (!start.isEmpty()) {
    // A missing folder is skipped, but the file name is still offered.
    if (fi.dir().exists()) dlg.setDirectory(fi.dir());
    dlg.selectFile(fi.fileName());
  }
}

std::optional<QString> runFileDialog(FileDialogState& state, bool save) {
  QFileDialog dlg(parentWindow());
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save) {
    dlg.setFileMode(QFileDialog::AnyFile);
    // Without the overwrite flag the caller asks its own question (or none).
    if (!(state.flags & FileFlags::OverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    // Without FileMustExist the returned path may name a file that does not exist.
    dlg.setFileMode((state.flags & FileFlags::FileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  if (state.flags & FileFlags::HideReadOnly) dlg.setOption(QFileDialog::ReadOnly, false);
  prepare(dlg, state);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dlg.selectedFiles().constFirst();
  // Rebuilt from the same string as in prepare(), so positions match; a filter that isn't found
  // keeps the old index.
  const QStringList filters = toQtNameFilters(state.filter);
  const int idx = filters.indexOf(dlg.selectedNameFilter());
  if (idx >= 0) state.filterIndex = idx + 1;
  state.fileName = chosen;
  return chosen;
}

}  // namespace

// "Text (*.txt;*.log)|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log)" and "All (*)".
QStringList toQtNameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Takes description and pattern in pairs; a last part without a partner is dropped, and an empty
  // filter gives an empty list.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts.at(i);
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // "*.*" means every file here, also those without a dot.
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    // Qt reads the patterns from the parentheses, so those already in the description are cut off
    // first.
    if (desc.contains(QLatin1Char('(')))
      desc = desc.left(desc.indexOf(QLatin1Char('('))).trimmed();
    out << QStringLiteral("%1 (%2)").arg(desc, patterns);
  }
  return out;
}

MsgResult QtDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title, int defaultButton) {
  QMessageBox box(parentWindow());
  box.setWindowTitle(title.isEmpty() ? defaultDialogTitle() : title);
  box.setText(text);
  box.setIcon(iconFor(icon));
  const auto specs = buttonsFor(buttons);
  std::vector<QAbstractButton*> made;
  // made runs parallel to specs, so a clicked button's index finds its result.
  for (const auto& s : specs) made.push_back(box.addButton(s.button));
  if (defaultButton >= 1 && defaultButton <= int(made.size()))
    box.setDefaultButton(static_cast<QPushButton*>(made[defaultButton - 1]));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (size_t i = 0; i < made.size(); ++i)
    if (made[i] == clicked) return specs[i].result;
  // Closed by Esc or the window's close box: the cancelling answer.
  for (const auto& s : specs)
    if (s.result == MsgResult::Cancel || s.result == MsgResult::No) return s.result;
  // Serves sets with neither Cancel nor No: Abort, Retry, Ignore yields Abort.
  return specs.front().result;
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText) {
  bool ok = false;
  const QString s = QInputDialog::getText(parentWindow(), title.isEmpty() ? defaultDialogTitle() : title,
                                          prompt, QLineEdit::Normal, defaultText, &ok);
  // ok tells a cancelled box from an empty text that was accepted.
  if (!ok) return std::nullopt;
  return s;
}

std::optional<QString> QtDialogs::openFile(FileDialogState& state) { return runFileDialog(state, false); }
std::optional<QString> QtDialogs::saveFile(FileDialogState& state) { return runFileDialog(state, true); }

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial, const QString& title) {
  bool ok = false;
  // getFont returns the initial font on cancel, so only ok shows whether one was chosen.
  const QFont f = QFontDialog::getFont(&ok, initial, parentWindow(), title);
  if (!ok) return std::nullopt;
  return f;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial, const QString& title) {
  const QColor c = QColorDialog::getColor(initial, parentWindow(), title);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!c.isValid()) return std::nullopt;
  return c;
}

}  // namespace qv
