#include "coloring/scheme_selection.h"

#include <QAction>
#include <QFile>
#include <new>
#include <vector>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/reload_document.h"
#include "app/vb_error.h"
#include "coloring/colorize_window.h"
#include "coloring/colorizer.h"
#include "coloring/scheme_file.h"
#include "coloring/scheme_record.h"
#include "editor/frm_editor.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

// Menu captions take "&" as the mark of the access key; a scheme name is
// shown as it is written.
QString menuText(const QString& name) {
  QString t = name;
  return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
QString captionOf(const QAction* item) {
  QString t = item->text();
  return t.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

DocSlot* slotOf(const frmEditor& w) {
  const int n = w.slot();
  App& a = app();
  return n >= 0 && size_t(n) < a.DocSlots.size() ? &a.DocSlots[size_t(n)] : nullptr;
}

bool isRichTextName(const QString& name) { return name.endsWith(QStringLiteral(".RTF"), Qt::CaseInsensitive); }

// A reload that did not make this window the undoable one has still
// overwritten the one shared undo file: no other window may put that file
// back as its own earlier text, not even this one.
void snapshotTakenWithoutUndo() {
  for (frmEditor* w : editorWindows()) w->m_FileUndoable = false;
}

}  // namespace

void LoadMenuArray(frmEditor& w) {
  App& a = app();
  StepRunner steps;
  std::vector<SchemeRecord> records;
  // The count as the rest of the program computes it; a damaged file's last,
  // partial record gets no item.
  if (!steps.step([&] {
        if (!CountRecords()) throw VbError(53, vbErrorDescription(53));
        records = readSchemeFile(a.DatFile);
      }))
    return;
  if (records.empty()) return;
  MenuArray& menu = *w.mnuScheme;
  for (int i = menu.ubound(); i >= 2; --i) steps.step([&] { menu.unload(i); });
  for (size_t k = 0; k < records.size(); ++k) {
    steps.step([&] {
      const int i = int(k) + 1;
      QAction* item = menu.load(i);
      item->setCheckable(true);
      item->setText(menuText(records[k].Name.trimmed()));
      MenuArray::setTag(item, QString::number(i));
      item->setChecked(i == a.CurrentRecord);
    });
  }
  steps.step([&] {
    if (w.Tag.isEmpty())
      if (QAction* item = menu.item(a.CurrentRecord)) item->setChecked(true);
  });
  steps.step([&] { ReadRecord(a.CurrentRecord); });
}

void SetDefaultColor(frmEditor& w) {
  App& a = app();
  if (w.m_Busy) return;
  StepRunner steps;
  steps.step([&] { w.m_View = 2; });
  steps.step([&] { LoadMenuArray(w); });
  steps.step([&] { w.applySchemeBackground(); });
  bool modified = false;
  DocSlot* s = slotOf(w);
  if (s) modified = s->Modified;
  // Only a document that was saved completely is loaded back: an older
  // TEMP3.TXT must never take its place.
  steps.step([&] {
    w.rtfTextBox->SaveFile(a.Temp3File, 1);
    ReloadDocument(*w.rtfTextBox, a.Temp3File, 1);
    snapshotTakenWithoutUndo();
  });
  if ((s = slotOf(w))) s->Modified = modified;
  w.applyUndoState();
  steps.step([&] {
    if (a.AutoFormat) mnuModal_Click(w, 1);
  });
}

void Colorize(frmEditor& w, int16_t mode) {
  App& a = app();
  if (w.m_Busy || mode < 0 || mode > 2) return;
  w.m_Busy = true;
  w.En_Dis_able(false);
  bool modified = false;
  if (const DocSlot* s = slotOf(w)) modified = s->Modified;
  bool reloaded = false;

  [&] {
    QString input = a.Temp2File;
    if (mode == 0 || mode == 1) {
      w.m_View = mode;
    } else {
      // Reload from disk: unsaved changes are offered for saving first.
      if (w.QuerySave()) return;
      input = w.filename();
      // Nothing on disk (an untitled document, a deleted file): the document
      // stays, and so do its unsaved changes.
      if (!FileExists(input)) return;
      if (isRichTextName(input)) {
        ReloadDocument(*w.rtfTextBox, input, 0);
        reloaded = true;
        modified = false;
        return;
      }
    }
    if (w.m_View == 2) {
      ReloadDocument(*w.rtfTextBox, input, 1);
      reloaded = true;
    } else {
      try {
        w.rtfTextBox->SaveFile(a.Temp2File, 1);
      } catch (const VbError& e) {
        // Colored from an older TEMP2.TXT the document would turn into
        // another text.
        dialogs().messageBox(colorizeErrorMessage(e), MsgButtons::OK, MsgIcon::Exclamation, a.AppTitle);
        return;
      }
      reloaded = ColorizeFile(*w.rtfTextBox, w.m_View == 0, input);
    }
    if (reloaded && mode == 2) modified = false;
  }();

  w.En_Dis_able(true);
  w.rtfTextBox->setFocus();
  // Only a reload took a snapshot of the text as it was: without one, Undo
  // would bring back whatever the undo file holds from before.
  if (reloaded) w.setFileUndoable(true);
  w.applyUndoState();
  w.applySelectionState();
  w.m_Busy = false;
  if (DocSlot* s = slotOf(w)) s->Modified = modified;
}

void mnuModal_Click(frmEditor& w, int index) {
  try {
    if (w.rtfTextBox->TextLength() > 0) Colorize(w, int16_t(index));
  } catch (const VbError&) {
  } catch (const std::bad_alloc&) {
  }
}

void mnuScheme_Click(frmEditor& w, int index) {
  App& a = app();
  const QAction* item = w.mnuScheme->item(index);
  if (!item) return;
  bool ok = false;
  const int record = MenuArray::tag(item).toInt(&ok);
  if (!ok) return;
  a.CurrentRecord = int16_t(record);
  if (DocSlot* s = slotOf(w)) s->SchemeNumber = a.CurrentRecord;
  SetDefaultColor(w);
}

QString Scheme(const frmEditor& w) {
  const QAction* item = w.mnuScheme->item(app().CurrentRecord);
  return item ? captionOf(item) : QString();
}

void setScheme(frmEditor& w, const QString& name) {
  // Picking a scheme rebuilds the menu, so each item is looked up afresh.
  for (int i = 1; i <= w.mnuScheme->ubound(); ++i) {
    const QAction* item = w.mnuScheme->item(i);
    if (item && captionOf(item) == name) mnuScheme_Click(w, i);
  }
}

}  // namespace qv
