#pragma once
// Splits script text into tokens. Names are case-insensitive (each token
// keeps its text and an upper-case form); CR, LF and CR LF end a line;
// " _" at the end of a line continues the statement; ' and Rem start
// comments; literals are typed by size as the language does.

#include <QString>
#include <vector>

#include "platform/vbscript/variant.h"

namespace qv::vbs {

enum class Tok {
  End,
  Newline,
  Colon,
  Identifier,
  Number,  // value holds Integer, Long or Double
  String,
  Date,
  // punctuation and operators
  LParen, RParen, Comma, Dot,
  Plus, Minus, Star, Slash, Backslash, Caret, Amp,
  Eq, Ne, Lt, Gt, Le, Ge,
  // reserved words
  KwAnd, KwByRef, KwByVal, KwCall, KwCase, KwClass, KwConst, KwDim, KwDo, KwEach, KwElse,
  KwElseIf, KwEmpty, KwEnd, KwEqv, KwErase, KwExit, KwFalse, KwFor, KwFunction, KwIf, KwImp,
  KwIn, KwIs, KwLoop, KwMe, KwMod, KwNew, KwNext, KwNot, KwNothing, KwNull, KwOn, KwOption,
  KwOr, KwPrivate, KwProperty, KwPublic, KwReDim, KwSelect, KwSet, KwStop, KwSub, KwThen,
  KwTo, KwTrue, KwUntil, KwWend, KwWhile, KwWith, KwXor,
};

struct Token {
  Tok kind = Tok::End;
  QString text;   // identifier as written, or string literal contents
  QString upper;  // identifier in upper case (also set for reserved words)
  Variant value;  // Number and Date literals
  int line = 1;   // from 1
  int column = 0; // from 0
  int offset = 0;
  bool spaceBefore = false;  // blanks separate it from the token before
};

struct LexError {
  int number = 0;
  int line = 1;
  int column = 0;
};

class Lexer {
 public:
  explicit Lexer(const QString& source);
  // Tokenizes the whole text; returns false and fills error on failure.
  bool run(std::vector<Token>& tokens, LexError& error);
  // Offsets at which each line starts (for an error's source text).
  const std::vector<int>& lineStarts() const { return lineStarts_; }

  static bool isReserved(Tok t) { return t >= Tok::KwAnd; }

 private:
  bool lexNumber(Token& t, LexError& error);
  bool lexRadix(Token& t, LexError& error);
  void newline();
  QChar at(int i) const { return i < n_ ? src_[i] : QChar(); }

  const QString& src_;
  int n_;
  int pos_ = 0;
  int line_ = 1;
  int lineStart_ = 0;
  std::vector<int> lineStarts_;
};

// The source text of a line (from 1), without its line end.
QString sourceLine(const QString& source, const std::vector<int>& lineStarts, int line);

}  // namespace qv::vbs
