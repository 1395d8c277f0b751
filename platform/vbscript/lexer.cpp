/*
 * Turns script text into a list of tokens and can fetch a single source line by its number. run
 * makes one pass over the text: it skips blanks, chooses by the next character what to read, and
 * leaves numbers to lexNumber and lexRadix, which move pos_ only on success. Line ends that are
 * passed go through newline, which keeps the line count and the line starts in step with pos_. The
 * first error stops the pass with its code, line and a column counted from zero, while a complete
 * pass closes the list with an End token.
 */
#include "platform/vbscript/lexer.h"

#include <QHash>
#include <cmath>

#include "platform/vbscript/dates.h"
#include "platform/vbscript/errors.h"

namespace qv::vbs {

namespace {

// The keys are upper case because run looks words up by their upper-case form, which makes
// keywords independent of case. The table is built at the first call and then shared.
const QHash<QString, Tok>& reservedWords() {
  static const QHash<QString, Tok> words = {
      {"AND", Tok::KwAnd},         {"BYREF", Tok::KwByRef},       {"BYVAL", Tok::KwByVal},
      {"CALL", Tok::KwCall},       {"CASE", Tok::KwCase},         {"CLASS", Tok::KwClass},
      {"CONST", Tok::KwConst},     {"DIM", Tok::KwDim},           {"DO", Tok::KwDo},
      {"EACH", Tok::KwEach},       {"ELSE", Tok::KwElse},         {"ELSEIF", Tok::KwElseIf},
      {"EMPTY", Tok::KwEmpty},     {"END", Tok::KwEnd},           {"EQV", Tok::KwEqv},
      {"ERASE", Tok::KwErase},     {"EXIT", Tok::KwExit},         {"FALSE", Tok::KwFalse},
      {"FOR", Tok::KwFor},         {"FUNCTION", Tok::KwFunction}, {"IF", Tok::KwIf},
      {"IMP", Tok::KwImp},         {"IN", Tok::KwIn},             {"IS", Tok::KwIs},
      {"LOOP", Tok::KwLoop},       {"ME", Tok::KwMe},             {"MOD", Tok::KwMod},
      {"NEW", Tok::KwNew},         {"NEXT", Tok::KwNext},         {"NOT", Tok::KwNot},
      {"NOTHING", Tok::KwNothing}, {"NULL", Tok::KwNull},         {"ON", Tok::KwOn},
      {"OPTION", Tok::KwOption},   {"OR", Tok::KwOr},             {"PRIVATE", Tok::KwPrivate},
      {"PROPERTY", Tok::KwProperty}, {"PUBLIC", Tok::KwPublic},   {"REDIM", Tok::KwReDim},
      {"SELECT", Tok::KwSelect},   {"SET", Tok::KwSet},           {"STOP", Tok::KwStop},
      {"SUB", Tok::KwSub},         {"THEN", Tok::KwThen},         {"TO", Tok::KwTo},
      {"TRUE", Tok::KwTrue},       {"UNTIL", Tok::KwUntil},       {"WEND", Tok::KwWend},
      {"WHILE", Tok::KwWhile},     {"WITH", Tok::KwWith},         {"XOR", Tok::KwXor},
  };
  return words;
}

// An underscore may continue a name but not begin one, so _x is an invalid character and not an
// identifier.
bool isIdentStart(QChar c) { return c.isLetter(); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
// The no-break space, often brought in by pasted text, separates tokens like an ordinary space.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// "&H" followed by a hex digit, or "&O" followed by an octal digit.
bool isRadixStart(QChar letter, QChar digit) {
  // The digit test separates numbers from concatenation: &HA1 is a number, while in a &Hope the o
  // is no hex digit, so the ampersand stays an operator.
  QChar l = letter.toUpper();
  if (l == QLatin1Char('H'))
    return digit.isDigit() || (digit.toUpper() >= QLatin1Char('A') && digit.toUpper() <= QLatin1Char('F'));
  if (l == QLatin1Char('O')) return digit >= QLatin1Char('0') && digit <= QLatin1Char('7');
  return false;
}

}  // namespace

Lexer::Lexer(const QString& source) : src_(source), n_(int(source.size())) { lineStarts_.push_back(0); }

// Must be called with pos_ on a line end. It leaves pos_ on the first character of the next line,
// from which columns are then counted.
void Lexer::newline() {
  // CR LF, CR and LF each end one line.
  if (at(pos_) == QLatin1Char('\r') && at(pos_ + 1) == QLatin1Char('\n'))
    pos_ += 2;
  else
    pos_ += 1;
  ++line_;
  lineStart_ = pos_;
  lineStarts_.push_back(pos_);
}

bool Lexer::lexRadix(Token& t, LexError& error) {
  // &H..., &O... with an optional & suffix that forces Long.
  QChar r = at(pos_ + 1).toUpper();
  int radix = r == QLatin1Char('H') ? 16 : 8;
  int i = pos_ + 2;
  uint64_t v = 0;
  int digits = 0;
  while (i < n_) {
    QChar c = src_[i];
    int d = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d = c.unicode() - '0';
    else if (radix == 16 && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
      d = c.toUpper().unicode() - 'A' + 10;
    // Any character that is no digit of this radix ends the number, so &O78 is read as &O7
    // followed by a separate 8.
    if (d < 0 || d >= radix) break;
    v = v * radix + d;
    // Testing after each digit keeps v within 32 bits before the next multiplication, so the
    // 64-bit value cannot overflow however many digits follow.
    if (v > 0xFFFFFFFFull) {
      error = {CErrInvalidNumber, line_, pos_ - lineStart_};
      return false;
    }
    ++digits;
    ++i;
  }
  if (digits == 0) {
    error = {CErrSyntax, line_, pos_ - lineStart_};
    return false;
  }
  bool forceLong = false;
  if (at(i) == QLatin1Char('&')) {
    forceLong = true;
    ++i;
  }
  // The digits are a bit pattern, not a magnitude. &HFFFF fits 16 bits and becomes the Integer -1,
  // while &HFFFF& and the five-digit &H0FFFF become the Long 65535. Octal numbers have no digit
  // limit, so &O177777 is also the Integer -1. &HFFFFFFFF is the Long -1.
  if (!forceLong && v <= 0xFFFF && (radix == 8 || digits <= 4))
    t.value = Variant::integer(int16_t(uint16_t(v)));
  else
    t.value = Variant::longValue(int32_t(uint32_t(v)));
  t.kind = Tok::Number;
  pos_ = i;
  return true;
}

bool Lexer::lexNumber(Token& t, LexError& error) {
  int start = pos_;
  // Reading advances i alone. pos_ stays at the start until the number is accepted, and errors
  // report that start.
  int i = pos_;
  bool isFloat = false;
  while (i < n_ && src_[i].isDigit()) ++i;
  // For .5 the first loop reads no digits and this branch takes the fraction. A dot followed by a
  // letter is left alone, so 1.x gives the number 1 and then a Dot token.
  if (at(i) == QLatin1Char('.') && at(i + 1).isDigit()) {
    isFloat = true;
    ++i;
    while (i < n_ && src_[i].isDigit()) ++i;
  } else if (at(i) == QLatin1Char('.') && !isIdentStart(at(i + 1))) {
    isFloat = true;  // "1." is 1 as a Double
    ++i;
  }
  if (at(i).toUpper() == QLatin1Char('E')) {
    int j = i + 1;
    if (at(j) == QLatin1Char('+') || at(j) == QLatin1Char('-')) ++j;
    // An E directly after the digits must begin an exponent: 2E3 is the Double 2000, while 2E+ and
    // 2Ex are errors and are not split into a number and a name.
    if (at(j).isDigit()) {
      isFloat = true;
      while (j < n_ && src_[j].isDigit()) ++j;
      i = j;
    } else {
      error = {CErrInvalidNumber, line_, start - lineStart_};
      return false;
    }
  }
  QString text = src_.mid(start, i - start);
  bool ok = false;
  double d = text.toDouble(&ok);
  if (!ok) {
    error = {CErrInvalidNumber, line_, start - lineStart_};
    return false;
  }
  if (!std::isfinite(d)) {
    error = {CErrInvalidNumber, line_, start - lineStart_};
    return false;
  }
  // The smallest type that fits is chosen: 32767 is an Integer, 32768 a Long and 2147483648 a
  // Double. A minus sign is a token of its own, so -32768 is the negation of a Long. A dot or an
  // exponent forces Double, even for 1E3.
  if (!isFloat && d <= 32767)
    t.value = Variant::integer(int16_t(d));
  else if (!isFloat && d <= 2147483647.0)
    t.value = Variant::longValue(int32_t(d));
  else
    t.value = Variant::dbl(d);
  t.kind = Tok::Number;
  pos_ = i;
  return true;
}

// The token list is cleared but the position is not, so a Lexer is good for one run.
bool Lexer::run(std::vector<Token>& tokens, LexError& error) {
  tokens.clear();
  // An empty list counts as following a line end, so blank lines at the top of the script give no
  // Newline token.
  auto previous = [&]() -> Tok { return tokens.empty() ? Tok::Newline : tokens.back().kind; };
  while (true) {
    int before = pos_;
    while (pos_ < n_ && isBlank(src_[pos_])) ++pos_;
    Token t;
    t.spaceBefore = pos_ > before;
    // The position is taken before anything is read. A Newline token therefore belongs to the line
    // it ends, although newline has already moved line_ on.
    t.line = line_;
    t.column = pos_ - lineStart_;
    t.offset = pos_;
    if (pos_ >= n_) {
      t.kind = Tok::End;
      tokens.push_back(std::move(t));
      return true;
    }
    QChar c = src_[pos_];
    if (isLineEnd(c)) {
      newline();
      t.kind = Tok::Newline;
      // Blank lines and lines holding only a comment fold into a single Newline token.
      if (previous() != Tok::Newline) tokens.push_back(std::move(t));
      continue;
    }
    // The comment stops short of the line end, so the statement before it still gets its Newline.
    if (c == QLatin1Char('\'')) {
      while (pos_ < n_ && !isLineEnd(src_[pos_])) ++pos_;
      continue;
    }
    if (c == QLatin1Char('_') && !isIdentChar(at(pos_ + 1))) {
      // Continuation: only blanks may follow before the line end.
      int j = pos_ + 1;
      while (j < n_ && isBlank(src_[j])) ++j;
      if (j >= n_ || isLineEnd(src_[j])) {
        pos_ = j;
        // The line is counted but no Newline token is added, which is what joins the two lines
        // into one statement.
        if (pos_ < n_) newline();
        continue;
      }
      error = {CErrInvalidCharacter, line_, t.column};
      return false;
    }
    if (isIdentStart(c)) {
      int start = pos_;
      while (pos_ < n_ && isIdentChar(src_[pos_])) ++pos_;
      t.text = src_.mid(start, pos_ - start);
      if (t.text.size() > 255) {
        error = {CErrIdentifierTooLong, line_, t.column};
        return false;
      }
      t.upper = t.text.toUpper();
      t.kind = Tok::Identifier;
      // After a dot a reserved word is an ordinary member name, so obj.Next and obj.Rem are read
      // as identifiers.
      bool afterDot = previous() == Tok::Dot;
      if (!afterDot) {
        if (t.upper == QLatin1String("REM") && (pos_ >= n_ || !isIdentChar(src_[pos_]))) {
          while (pos_ < n_ && !isLineEnd(src_[pos_])) ++pos_;
          continue;
        }
        auto it = reservedWords().constFind(t.upper);
        if (it != reservedWords().constEnd()) t.kind = it.value();
      }
      tokens.push_back(std::move(t));
      continue;
    }
    // Brackets allow names with any characters, up to the closing bracket on the same line. The
    // reserved words are not consulted, so [Next] is an identifier.
    if (c == QLatin1Char('[')) {
      int end = pos_ + 1;
      while (end < n_ && src_[end] != QLatin1Char(']') && !isLineEnd(src_[end])) ++end;
      if (end >= n_ || src_[end] != QLatin1Char(']')) {
        error = {CErrExpectedRBracket, line_, end - lineStart_};
        return false;
      }
      t.text = src_.mid(pos_ + 1, end - pos_ - 1);
      t.upper = t.text.toUpper();
      t.kind = Tok::Identifier;
      pos_ = end + 1;
      tokens.push_back(std::move(t));
      continue;
    }
    // After a name or a closing parenthesis the dot is taken as member access, so .5 is a number
    // after an operator but not directly behind x or f(1).
    if (c.isDigit() || (c == QLatin1Char('.') && at(pos_ + 1).isDigit() && previous() != Tok::Identifier &&
                        previous() != Tok::RParen)) {
      if (!lexNumber(t, error)) return false;
      tokens.push_back(std::move(t));
      continue;
    }
    if (c == QLatin1Char('"')) {
      QString s;
      int i = pos_ + 1;
      while (true) {
        if (i >= n_ || isLineEnd(src_[i])) {
          error = {CErrUnterminatedString, line_, i - lineStart_};
          return false;
        }
        // Two quotes in a row stand for one quote inside the string, and a single one ends it. A
        // string cannot run over a line end, and that error points to where the line stops.
        if (src_[i] == QLatin1Char('"')) {
          if (at(i + 1) == QLatin1Char('"')) {
            s += QLatin1Char('"');
            i += 2;
            continue;
          }
          break;
        }
        s += src_[i++];
      }
      t.kind = Tok::String;
      t.text = std::move(s);
      pos_ = i + 1;
      tokens.push_back(std::move(t));
      continue;
    }
    if (c == QLatin1Char('#')) {
      int end = pos_ + 1;
      while (end < n_ && src_[end] != QLatin1Char('#') && !isLineEnd(src_[end])) ++end;
      double serial = 0;
      // A missing closing mark and text that is no date give the same error, placed at the opening
      // mark.
      if (end >= n_ || src_[end] != QLatin1Char('#') ||
          !parseDateText(src_.mid(pos_ + 1, end - pos_ - 1), serial)) {
        error = {CErrSyntax, line_, t.column};
        return false;
      }
      t.kind = Tok::Date;
      t.value = Variant::date(serial);
      pos_ = end + 1;
      tokens.push_back(std::move(t));
      continue;
    }
    // This must be tried before the operators, where the ampersand would be taken as Amp and the
    // digits as a name or number.
    if (c == QLatin1Char('&') && isRadixStart(at(pos_ + 1), at(pos_ + 2))) {
      if (!lexRadix(t, error)) return false;
      tokens.push_back(std::move(t));
      continue;
    }
    // Operators and punctuation.
    QChar d = at(pos_ + 1);
    int len = 1;
    switch (c.unicode()) {
      case '(': t.kind = Tok::LParen; break;
      case ')': t.kind = Tok::RParen; break;
      case ',': t.kind = Tok::Comma; break;
      case '.': t.kind = Tok::Dot; break;
      case ':': t.kind = Tok::Colon; break;
      case '+': t.kind = Tok::Plus; break;
      case '-': t.kind = Tok::Minus; break;
      case '*': t.kind = Tok::Star; break;
      case '/': t.kind = Tok::Slash; break;
      case '\\': t.kind = Tok::Backslash; break;
      case '^': t.kind = Tok::Caret; break;
      case '&': t.kind = Tok::Amp; break;
      // The two-character comparisons are accepted in either order: =< is the same as <=, => as
      // >=, and >< as <>. The characters must be adjacent, since each blank separates tokens.
      case '=':
        if (d == QLatin1Char('<')) { t.kind = Tok::Le; len = 2; }
        else if (d == QLatin1Char('>')) { t.kind = Tok::Ge; len = 2; }
        else t.kind = Tok::Eq;
        break;
      case '<':
        if (d == QLatin1Char('=')) { t.kind = Tok::Le; len = 2; }
        else if (d == QLatin1Char('>')) { t.kind = Tok::Ne; len = 2; }
        else t.kind = Tok::Lt;
        break;
      case '>':
        if (d == QLatin1Char('=')) { t.kind = Tok::Ge; len = 2; }
        else if (d == QLatin1Char('<')) { t.kind = Tok::Ne; len = 2; }
        else t.kind = Tok::Gt;
        break;
      default:
        error = {CErrInvalidCharacter, line_, t.column};
        return false;
    }
    pos_ += len;
    tokens.push_back(std::move(t));
  }
}

QString sourceLine(const QString& source, const std::vector<int>& lineStarts, int line) {
  // Lines count from 1, and a number outside the list gives an empty string. The text returned
  // leaves out the line end.
  if (line < 1 || line > int(lineStarts.size())) return {};
  int start = lineStarts[line - 1];
  int end = start;
  while (end < source.size() && source[end] != QLatin1Char('\r') && source[end] != QLatin1Char('\n')) ++end;
  return source.mid(start, end - start);
}

}  // namespace qv::vbs
