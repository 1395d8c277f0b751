// The script lexer and parser on arbitrary text, as a program and as an
// expression: they must end with a unit or a compile error, never crash or
// exhaust the stack, and an error's place must lie inside the text.

#include "fuzz/fuzz_support.h"
#include "platform/vbscript/lexer.h"
#include "platform/vbscript/parser.h"

using namespace qv;
using namespace qv::vbs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Macro files are read as Latin-1.
  const QString source = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
  const int lines = int(source.count(QLatin1Char('\n')) + source.count(QLatin1Char('\r'))) + 1;

  std::vector<Token> tokens;
  LexError lexError;
  Lexer lexer(source);
  if (!lexer.run(tokens, lexError)) {
    QV_FUZZ_CHECK(lexError.number != 0);
    QV_FUZZ_CHECK(lexError.line >= 1 && lexError.line <= lines);
    QV_FUZZ_CHECK(lexError.column >= 0);
    (void)sourceLine(source, lexer.lineStarts(), lexError.line);
  }

  const ConstLookup noConstants = [](const QString&, Variant&) { return false; };
  for (ParseMode mode : {ParseMode::Program, ParseMode::Expression}) {
    for (bool dynamic : {false, true}) {
      CompileError error;
      std::unique_ptr<Unit> unit = compile(source, mode, dynamic, noConstants, error);
      if (!unit) {
        QV_FUZZ_CHECK(error.number != 0);
        QV_FUZZ_CHECK(error.line >= 1 && error.line <= lines);
        QV_FUZZ_CHECK(error.column >= 0);
      }
    }
  }
  return 0;
}
