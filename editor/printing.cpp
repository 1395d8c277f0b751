/*
 * Carries out the editor's two print commands, both working on a copy of the document in the
 * scratch control so that the header and the selection choice leave the text itself alone. The
 * plain route saves that copy as text, reads it back line by line and counts lines to break pages
 * on the printer. The rich route puts a formatted header before the copy, saves it as RTF and
 * hands the file to an external print program. The two report failures differently: one catch
 * block ends the plain route, while the rich route runs as separate steps and looks at the last
 * error at the end.
 */
#include "editor/printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <cmath>

#include "app/app_state.h"
#include "app/file_helpers.h"
#include "app/settings_store.h"
#include "app/vb_error.h"
#include "editor/document_pass.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/printer.h"
#include "platform/rich_text_box.h"

namespace qv {

namespace {

// A positive number as the classic print statement writes it: a leading and
// a trailing space.
QString printedNumber(int n) { return QLatin1Char(' ') + QString::number(n) + QLatin1Char(' '); }

QString headerDate(const QDateTime& t) { return QLocale::system().toString(t.date(), QLocale::ShortFormat); }
QString headerTime(const QDateTime& t) { return QLocale::system().toString(t.time(), QLocale::ShortFormat); }

// Yes prints the selection, No the whole document; without a selection the
// whole document and no question.
bool printSelectionOnly(const RichTextBox& box) {
  if (TrueSelLength(box) < 1) return false;
  return dialogs().messageBox(QStringLiteral("Print only selection?"), MsgButtons::YesNo, MsgIcon::None,
                              QStringLiteral("Printing")) == MsgResult::Yes;
}

// Reads a plain file line by line; a line ends at CR LF or CR (a lone LF
// too, so that nothing runs together).
QStringList readLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw VbError(f.exists() ? 75 : 53, vbErrorDescription(f.exists() ? 75 : 53));
  const QByteArray bytes = f.readAll();
  // readAll() cannot report a failure itself, so a short or empty result counts as good only after
  // this check.
  if (f.error() != QFile::NoError) throw VbError(57, vbErrorDescription(57));
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines << QString::fromLatin1(bytes.constData() + start, i - start);
    // The LF of a CR LF pair is skipped here, otherwise every such line end would add an empty
    // line. "A\r\n\r\nB" gives "A", "" and "B".
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only a last line without a line end is left over here; text that ends in a line end gets no
  // extra empty line, and an empty file gives no lines.
  if (start < n) lines << QString::fromLatin1(bytes.constData() + start, n - start);
  return lines;
}

}  // namespace

int PlainLinesPerPage(double pageHeightChars, double textHeightChars) {
  const int page = int(std::lround(pageHeightChars));
  // Both heights are rounded to whole numbers, and the text height is kept at 1 or more so that
  // the division below cannot be by zero. A page of 66 with a text height of 1 gives 56. The
  // result can be negative for a small page, which the caller has to check.
  const int text = std::max(1, int(std::lround(textHeightChars)));
  return page / text - 10;
}

void PrintPlain(const PrintSources& s) {
  App& a = app();
  Printer& p = printer();
  bool started = false;
  try {
    showPassStatus(QStringLiteral("Printing..."));
    const QString title = s.title;
    const bool selection = printSelectionOnly(*s.box);
    s.scratch->setText(selection ? s.box->SelText() : s.box->Text());
    s.scratch->SaveFile(a.Temp2File, 1);
    PassWaitCursor wait;

    p.begin(title);
    // Set only once begin() has returned, so that the catch block aborts a job only if there is
    // one.
    started = true;
    p.setFontSize(12);
    const int L = PlainLinesPerPage(p.pageHeightChars(), p.textHeightChars(QStringLiteral("test")));
    if (L < 5) throw VbError(482, QStringLiteral("Printer error"));  // no room for a text line
    const QDateTime now = clock().now();
    p.print(title);
    p.endLine();
    p.print(QStringLiteral("Page #"));
    p.print(printedNumber(p.page()));
    p.nextZone();
    p.print(headerDate(now));
    p.nextZone();
    p.print(headerTime(now));
    p.endLine();
    p.endLine();

    // Counts the lines used on the current page; the title, the page line and the blank line make
    // 3. With L = 5 the first text line raises it to 4 and is printed, and the second reaches 5
    // and moves to a new page.
    int counter = 3;
    for (const QString& line : readLines(a.Temp2File)) {
      ++counter;
      if (counter >= L) {
        p.newPage();
        p.endLine();
        p.print(QStringLiteral("Page #"));
        p.print(printedNumber(p.page()));
        p.endLine();
        // Again 3 lines: the blank line, the page line and the text line printed just below, which
        // was counted on the old page. Either kind of page therefore ends after at most L - 1
        // lines.
        counter = 3;
      }
      p.print(line);
      p.endLine();
    }
    p.endDoc();
    // Cleared after endDoc(), so a failure in the remaining steps does not abort a finished job.
    started = false;
    wait.restore();
    showPassStatus(readyStatusText());
  } catch (const std::exception&) {
    if (started) p.abortDoc();
    showPassStatus(readyStatusText());
    dialogs().messageBox(QStringLiteral("There was a problem printing to your printer."), MsgButtons::OK);
  }
}

QString defaultPrintProgram() { return QStringLiteral("quenvar-print"); }

QString findPrintProgram(const QString& program) {
  const QString p = program.trimmed();
  if (p.isEmpty()) return {};
  if (p.contains(QLatin1Char('/'))) {
    const QFileInfo fi(p);
    // A value with a slash is taken or refused as it stands, with no search elsewhere; a folder of
    // that name is refused too.
    return fi.isFile() && fi.isExecutable() ? p : QString();
  }
  // Our own print program lives beside the editor (in the program folder of a
  // portable copy, or beside the installed executable).
  for (const QString& folder : {app().AppPath, QCoreApplication::applicationDirPath() + QLatin1Char('/')}) {
    const QFileInfo beside(folder + p);
    // An empty folder is passed over, since the bare name would then be looked up in the current
    // directory. AppPath is joined without a separator, so it has to end in a slash itself.
    if (!folder.isEmpty() && beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
  }
  return QStandardPaths::findExecutable(p);
}

QString ShortPath(const QString& path) {
  // The classic short (8.3) names do not exist here: the path is handed to the
  // print program unchanged, as one argument.
  return path;
}

QString CutAtNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

void PrintFile(const PrintSources& s) {
  App& a = app();
  RichTextBox& box = *s.box;
  RichTextBox& temp = *s.scratch;
  StepRunner steps;
  QString program;
  steps.step([&] {
    program = ReadSetting(QStringLiteral("Startup"), QStringLiteral("PrintProgram"), defaultPrintProgram()).trimmed();
  });
  steps.step([&] { showPassStatus(QStringLiteral("Printing rich text...")); });
  PassWaitCursor wait;
  steps.step([&] { temp.setText(QString()); });
  steps.step([&] {
    if (printSelectionOnly(box)) {
      temp.setTextRTF(box.SelRTF());
    } else {
      // The file serves to carry the formatted text from one control to the other; the step that
      // saves the finished copy later overwrites it.
      box.SaveFile(a.PrintRtfFile, 0);
      temp.LoadFile(a.PrintRtfFile, 0);
    }
  });
  steps.step([&] {
    // The header takes the look of the document's first character.
    const QDateTime now = clock().now();
    const QString header = s.title + QStringLiteral("  ") + headerDate(now) + QStringLiteral("  ") + headerTime(now) +
                           QStringLiteral("\r\n\r\n");
    // The format is read from the selection, so the first character is selected, or nothing in an
    // empty document. This has to happen before the header goes in, or the header's own format
    // would be read.
    temp.SetSel(0, temp.Text().isEmpty() ? 0 : 1);
    const QColor color = temp.SelColor();
    const QFont font = temp.SelFont();
    const bool bold = temp.SelBold(), italic = temp.SelItalic(), underline = temp.SelUnderline(),
               strike = temp.SelStrikeThru();
    temp.SetSel(0, 0);
    temp.setSelText(header);
    // The inserted header is selected again because the format setters below act on the selection.
    temp.SetSel(0, int(header.size()));
    temp.setSelFont(font);
    temp.setSelColor(color);
    temp.setSelBold(bold);
    temp.setSelItalic(italic);
    temp.setSelUnderline(underline);
    temp.setSelStrikeThru(strike);
    temp.SetSel(0, 0);
  });
  steps.step([&] { temp.SaveFile(a.PrintRtfFile, 0); });
  steps.step([&] { a.PrintRtfFile = ShortPath(a.PrintRtfFile); });
  steps.step([&] {
    const QString found = findPrintProgram(program);
    // Error 53 is what leads to the file dialog at the end, so an empty setting and a program that
    // has gone both let the user pick one.
    if (found.isEmpty()) throw VbError(53, vbErrorDescription(53));
    QString why;
    // Program, the file and "/p" as three arguments: no shell sees the names.
    if (!launcher().startDetached(found, {a.PrintRtfFile, QStringLiteral("/p")}, &why))
      throw VbError(5, why.isEmpty() ? vbErrorDescription(5) : why);
  });
  steps.step([&] {
    box.setFocus();
    box.setSelLength(0);
  });
  // The wait cursor ends before any of the dialogs below can open.
  wait.restore();
  steps.step([&] { showPassStatus(readyStatusText()); });

  const auto& e = steps.lastError();
  if (!e) return;
  if (e->number == 53) {
    FileDialogState& d = a.CMDialog1;
    d.title = QStringLiteral("Find Printer Program");
    // Programs here carry no extension, so the filter shows every file.
    d.filter = QStringLiteral("Program File (*)|*");
    d.filterIndex = 1;
    d.fileName = defaultPrintProgram();
    d.flags = FileFlags::FileMustExist | FileFlags::HideReadOnly;
    if (const auto chosen = dialogs().openFile(d)) {
      // The choice is only stored for the next print command; the current one ends without
      // starting the program.
      WriteSetting(QStringLiteral("Startup"), QStringLiteral("PrintProgram"), *chosen);
    } else {
      dialogs().messageBox(QStringLiteral("Wordpad was not located.\r\nPlease try to print again and then locate Wordpad.exe"),
                           MsgButtons::OK, MsgIcon::Exclamation);
    }
    return;
  }
  dialogs().messageBox(QStringLiteral("Printing Error ") + QString::number(e->number) + QStringLiteral("; ") +
                           e->description,
                       MsgButtons::OK);
}

}  // namespace qv
