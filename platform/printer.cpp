#include "platform/printer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "app/vb_error.h"

namespace qv {

struct QtPrinter::State {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  QFont font;
  double x = 0;     // device pixels from the left of the printable area
  double y = 0;     // top of the current line
  double charW = 1, charH = 1;  // one character unit in device pixels
};

QtPrinter::QtPrinter() : d(std::make_unique<State>()) {
  // A typewriter face, whose line fits the 240-twip line of the character
  // grid best; the desktop's fixed font when none of them is there.
  d->font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  d->font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                       QStringLiteral("Nimbus Mono PS"), d->font.family()});
  d->font.setStyleHint(QFont::TypeWriter);
  d->font.setPointSizeF(12);
}

// Lines are set on the character grid: a text line is its height in
// character units, rounded, as the page arithmetic of the callers counts it.
static double lineStep(const QFont& font, QPrinter* printer, double charH) {
  const QFontMetricsF fm(font, printer);
  return std::max(1.0, std::round(fm.height() / charH)) * charH;
}

QtPrinter::~QtPrinter() {
  if (d->painter && d->painter->isActive()) abortDoc();
}

QString QtPrinter::pdfTarget() { return qEnvironmentVariable("QUENVAR_PRINT_PDF"); }

std::unique_ptr<QPrinter> QtPrinter::makeQPrinter(const QString& documentName) {
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setDocName(documentName);
  const QString pdf = pdfTarget();
  if (!pdf.isEmpty()) {
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(pdf);
  } else {
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull()) throw VbError(482, QStringLiteral("Printer error"));
    p->setPrinterName(def.printerName());
  }
  return p;
}

void QtPrinter::begin(const QString& documentName) {
  d->printer = makeQPrinter(documentName);
  d->painter = std::make_unique<QPainter>();
  if (!d->painter->begin(d->printer.get())) {
    d->painter.reset();
    d->printer.reset();
    throw VbError(482, QStringLiteral("Printer error"));
  }
  const double dpi = d->printer->resolution();
  d->charW = dpi * 120.0 / 1440.0;
  d->charH = dpi * 240.0 / 1440.0;
  d->painter->setFont(d->font);
  d->x = d->y = 0;
  page_ = 1;
}

void QtPrinter::setFontSize(double points) {
  d->font.setPointSizeF(points);
  if (d->painter) d->painter->setFont(d->font);
}

double QtPrinter::pageHeightChars() const {
  if (!d->printer) return 0;
  return d->printer->pageLayout().paintRectPixels(d->printer->resolution()).height() / d->charH;
}

double QtPrinter::textHeightChars(const QString& text) const {
  (void)text;  // one line of text, whatever its characters
  if (!d->printer) return 0;
  const QFontMetricsF fm(d->font, d->printer.get());
  return fm.height() / d->charH;
}

void QtPrinter::print(const QString& text) {
  if (!d->painter) throw VbError(482, QStringLiteral("Printer error"));
  const QFontMetricsF fm(d->font, d->printer.get());
  d->painter->drawText(QPointF(d->x, d->y + fm.ascent()), text);
  d->x += fm.horizontalAdvance(text);
}

void QtPrinter::nextZone() {
  const double zone = kZoneColumns * d->charW;
  d->x = (std::floor(d->x / zone + 1e-9) + 1) * zone;
}

void QtPrinter::endLine() {
  if (!d->painter) throw VbError(482, QStringLiteral("Printer error"));
  const double step = lineStep(d->font, d->printer.get(), d->charH);
  d->x = 0;
  d->y += step;
  // The next line must fit on the page.
  const double height = d->printer->pageLayout().paintRectPixels(d->printer->resolution()).height();
  if (d->y + step > height + 0.5) newPage();
}

void QtPrinter::newPage() {
  if (!d->printer || !d->printer->newPage()) throw VbError(482, QStringLiteral("Printer error"));
  d->x = d->y = 0;
  ++page_;
}

void QtPrinter::endDoc() {
  if (!d->painter) throw VbError(482, QStringLiteral("Printer error"));
  const bool ok = d->painter->end();
  d->painter.reset();
  d->printer.reset();
  if (!ok) throw VbError(482, QStringLiteral("Printer error"));
}

void QtPrinter::abortDoc() {
  if (d->printer) d->printer->abort();
  if (d->painter && d->painter->isActive()) d->painter->end();
  d->painter.reset();
  d->printer.reset();
}

namespace {
Printer* g_printer = nullptr;
}

Printer& printer() {
  if (!g_printer) {
    static QtPrinter qt;
    g_printer = &qt;
  }
  return *g_printer;
}

void setPrinter(Printer* p) { g_printer = p; }

}  // namespace qv
