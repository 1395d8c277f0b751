// quenvar-print FILE /p   prints the file on the default printer and exits
// quenvar-print FILE      shows a print preview of the file
//
// FILE is an RTF file (as the editor's Print Rich Text writes it) or plain
// text. With QUENVAR_PRINT_PDF set, printing goes into that PDF file instead
// of the printer. Exit codes: 0 printed (or previewed), 1 the file could not
// be read or printed, 2 wrong usage.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <cstdio>

#include "app/vb_error.h"
#include "platform/printer.h"
#include "tools/quenvar_print/rtf_print.h"

namespace {

constexpr int ExitOk = 0, ExitFailed = 1, ExitUsage = 2;

bool interactive() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int fail(const QString& message) {
  std::fprintf(stderr, "quenvar-print: %s\n", message.toLocal8Bit().constData());
  // Started without a window by the editor, a box is the user's only news.
  if (interactive()) QMessageBox::warning(nullptr, QStringLiteral("quenvar-print"), message);
  return ExitFailed;
}

}  // namespace

void usage(std::FILE* to) {
  std::fprintf(to, "Usage: quenvar-print FILE [/p]\n"
                   "Prints an RTF or text file on the default printer (/p), or shows a print preview.\n"
                   "QUENVAR_PRINT_PDF=out.pdf prints into a PDF file instead.\n"
                   "Exit codes: 0 printed or previewed, 1 the file could not be read or printed,\n"
                   "2 wrong usage.\n");
}

int main(int argc, char** argv) {
  // The command line is read before any window system is needed, so usage
  // errors and --help work without a display.
  bool printNow = false;
  QStringList files;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      usage(stdout);
      return ExitOk;
    }
    if (a.compare(QLatin1String("/p"), Qt::CaseInsensitive) == 0 || a == QLatin1String("-p")) printNow = true;
    else files << a;
  }
  const QString file = files.size() == 1 ? files.front() : QString();
  if (file.isEmpty()) {
    usage(stderr);
    return ExitUsage;
  }
  // Printing itself shows no window: without a display it runs offscreen.
  if (printNow && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quenvar-print"));

  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("Cannot read %1: %2").arg(file, f.errorString()));
  const QByteArray bytes = f.readAll();
  f.close();
  const std::unique_ptr<QTextDocument> doc = qv::printDocumentFrom(bytes);

  std::unique_ptr<QPrinter> printer;
  try {
    printer = qv::QtPrinter::makeQPrinter(file);
  } catch (const qv::VbError&) {
    return fail(QStringLiteral("There is no printer to print on."));
  }
  if (printNow) {
    doc->print(printer.get());
    if (printer->printerState() == QPrinter::Error) return fail(QStringLiteral("Printing %1 failed.").arg(file));
    return ExitOk;
  }
  QPrintPreviewDialog preview(printer.get());
  preview.setWindowTitle(QStringLiteral("Print Preview - %1").arg(file));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) { doc->print(p); });
  preview.exec();
  return ExitOk;
}
