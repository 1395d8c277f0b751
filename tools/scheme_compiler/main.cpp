// quenvar-scheme-compiler SOURCE OUT: builds the scheme data file from its
// readable source. OUT is replaced only when every scheme compiled.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "app/vb_error.h"
#include "coloring/scheme_file.h"
#include "coloring/scheme_source.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  // The list starts with the program's own name, so the two operands make three entries.
  if (args.size() != 3) {
    std::fprintf(stderr, "Usage: quenvar-scheme-compiler SOURCE OUT\n");
    return 2;
  }
  const QString source = args.at(1);
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "%s: cannot read\n", qPrintable(source));
    return 1;
  }
  try {
    // The whole source is parsed before the writer is called, so an error in it leaves OUT
    // untouched.
    const auto records = qv::parseSchemeSource(in.readAll());
    qv::writeSchemeFile(args.at(2), records);
    return 0;
  } catch (const qv::SchemeSourceError& e) {
    // The message leads with file and line, a form many editors can jump to. Both handlers fall
    // through to exit code 1.
    std::fprintf(stderr, "%s:%d: %s\n", qPrintable(source), e.line, qPrintable(e.message));
  } catch (const qv::VbError& e) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(args.at(2)), qPrintable(e.description));
  }
  return 1;
}
