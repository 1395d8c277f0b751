#include "coloring/colorize_window.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/reload_document.h"
#include "coloring/colorizer.h"
#include "coloring/rtf_writer.h"
#include "coloring/scheme_record.h"
#include "editor/document_pass.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"
#include "transforms/window_progress.h"

namespace qv {

namespace {

bool endsWithLineEnd(const QString& path) {
  QFile f(path);
  char c = 0;
  return f.open(QIODevice::ReadOnly) && f.size() > 0 && f.seek(f.size() - 1) && f.getChar(&c) &&
         (c == '\r' || c == '\n');
}

}  // namespace

// The document control takes the closing "\par}" as the end of the last line,
// not as a line break of its own, so a program that ends with a line end
// (nearly every part program does) would lose it in the colored view and in
// every save after. One more, empty, paragraph before the closing keeps it.
// The pass's file stays as the pass wrote it until this point.
void keepFinalLineEnd(const QString& input, const QString& output, const SchemeRecord& scheme) {
  if (!endsWithLineEnd(input)) return;
  const QByteArray closing = QByteArray::fromStdString(toRtfBytes(RtfClosing(scheme))) + "\r\n";
  QFile f(output);
  if (!f.open(QIODevice::ReadWrite) || f.size() < closing.size() || !f.seek(f.size() - closing.size()) ||
      f.read(closing.size()) != closing)
    return;
  const QByteArray tail = QByteArray::fromStdString(toRtfBytes(ParagraphPrefix(scheme, false))) + "\r\n" + closing;
  if (!f.resize(f.size() - closing.size()) || !f.seek(f.size()) || f.write(tail) != tail.size())
    throwFileError(EIO, output);
}

QString colorizeStatusText() { return QStringLiteral("Processing... [Esc] to cancel"); }

bool ColorizeFile(RichTextBox& control, bool viewByModes, const QString& inputPath) {
  App& a = app();
  a.CancelRequested = false;
  if (inputPath.isEmpty() || !FileExists(inputPath)) return false;

  PassWaitCursor wait;
  WindowProgress progress(colorizeStatusText());
  ColorizeResult r = colorizeFile(inputPath, a.Temp3File, a.SchemeBuffer, viewByModes, progress);
  progress.close();

  switch (r.status) {
    case ColorizeResult::NoInput:
      return false;
    case ColorizeResult::LineEndsRefused:
      wait.restore();
      dialogs().messageBox(lineEndsMessage(), MsgButtons::OK, MsgIcon::Information, a.AppTitle);
      return false;
    case ColorizeResult::Cancelled:
      a.CancelRequested = false;
      wait.restore();
      showPassStatus(readyStatusText());
      dialogs().messageBox(QStringLiteral("Operation canceled by user."), MsgButtons::OK, MsgIcon::Information,
                           QStringLiteral("Operation Incomplete."));
      return false;
    case ColorizeResult::Failed:
    case ColorizeResult::Done:
      break;
  }

  control.setBackColor(schemeColorToQColor(a.SchemeBuffer.BackColor));
  if (r.status == ColorizeResult::Done) {
    try {
      keepFinalLineEnd(inputPath, a.Temp3File, a.SchemeBuffer);
    } catch (const VbError& e) {
      r.status = ColorizeResult::Failed;
      r.error = e;
    }
  }
  // A failed run's output may be cut short: it is never shown.
  bool reloaded = false;
  if (r.status == ColorizeResult::Done && QFileInfo(a.Temp3File).size() > 0) {
    ReloadDocument(control, a.Temp3File, 0);
    reloaded = true;
  }
  showPassStatus(readyStatusText());
  wait.restore();
  if (r.status == ColorizeResult::Failed)
    dialogs().messageBox(colorizeErrorMessage(r.error.value_or(VbError(51, vbErrorDescription(51)))), MsgButtons::OK,
                         MsgIcon::Exclamation, a.AppTitle);
  return reloaded;
}

}  // namespace qv
