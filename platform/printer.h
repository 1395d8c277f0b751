#pragma once
// The printer as the program's printing commands see it: the default printer
// measured in character units (120 twips wide, 240 twips high, as a 12-point
// line printer counts), with print zones every 14 columns. The Qt printer
// prints on the system's default printer, or into a PDF file when the
// environment variable QUENVAR_PRINT_PDF names one (tests, and printing to a
// file).
//
// Failures throw VbError; a document is only sent when endDoc() is reached.

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace qv {

class Printer {
 public:
  virtual ~Printer() = default;
  // Starts a document; the printer's font is a fixed-pitch font.
  virtual void begin(const QString& documentName) = 0;
  virtual void setFontSize(double points) = 0;
  // The printable height, and the height of a text, in character units.
  virtual double pageHeightChars() const = 0;
  virtual double textHeightChars(const QString& text) const = 0;
  // Prints text at the current position (items joined by ";").
  virtual void print(const QString& text) = 0;
  // Moves to the next print zone (items separated by ",").
  virtual void nextZone() = 0;
  // Ends the line: back to column 0 one text line further down (the text's
  // height in character units, rounded). A line that would run off the page
  // starts a new one first.
  virtual void endLine() = 0;
  virtual void newPage() = 0;
  virtual int page() const = 0;
  // Sends the document.
  virtual void endDoc() = 0;
  // Drops the document after a failure.
  virtual void abortDoc() = 0;

  static constexpr int kZoneColumns = 14;
};

// Qt's printer: the default printer, or a PDF file (QUENVAR_PRINT_PDF).
class QtPrinter : public Printer {
 public:
  QtPrinter();
  ~QtPrinter() override;
  void begin(const QString& documentName) override;
  void setFontSize(double points) override;
  double pageHeightChars() const override;
  double textHeightChars(const QString& text) const override;
  void print(const QString& text) override;
  void nextZone() override;
  void endLine() override;
  void newPage() override;
  int page() const override { return page_; }
  void endDoc() override;
  void abortDoc() override;

  // The PDF file printing goes to instead of the printer ("" for none).
  static QString pdfTarget();
  // The QPrinter set up for the default printer or the PDF file.
  static std::unique_ptr<QPrinter> makeQPrinter(const QString& documentName);

 private:
  struct State;
  std::unique_ptr<State> d;
  int page_ = 0;
};

// The printer the commands use; tests may install their own.
Printer& printer();
void setPrinter(Printer* p);

}  // namespace qv
