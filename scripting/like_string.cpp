#include "scripting/like_string.h"

#include <vector>

namespace qv {

namespace {

struct Token {
  enum Kind { Literal, AnyOne, Digit, Star, Set } kind = Literal;
  char16_t ch = 0;
  bool negate = false;
  std::vector<std::pair<char16_t, char16_t>> ranges;  // for Set

  bool matches(char16_t c) const {
    switch (kind) {
      case Literal: return c == ch;
      case AnyOne: return true;
      case Digit: return c >= u'0' && c <= u'9';
      case Set: {
        bool in = false;
        for (const auto& [lo, hi] : ranges)
          if (c >= lo && c <= hi) in = true;
        return in != negate;
      }
      case Star: break;
    }
    return false;
  }
};

// Reads the pattern once into tokens; false for a pattern that cannot be read.
bool tokenize(QStringView pattern, std::vector<Token>& out) {
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = pattern[i].unicode();
    Token t;
    if (c == u'?') {
      t.kind = Token::AnyOne;
    } else if (c == u'#') {
      t.kind = Token::Digit;
    } else if (c == u'*') {
      // A run of stars is one star.
      if (!out.empty() && out.back().kind == Token::Star) continue;
      t.kind = Token::Star;
    } else if (c == u'[') {
      t.kind = Token::Set;
      qsizetype j = i + 1;
      if (j < n && pattern[j] == u'!') {
        t.negate = true;
        ++j;
      }
      bool closed = false;
      while (j < n) {
        char16_t lo = pattern[j].unicode();
        if (lo == u']') {
          closed = true;
          break;
        }
        char16_t hi = lo;
        // "a-z" is a range unless the "-" is the last character of the list.
        if (j + 2 < n && pattern[j + 1] == u'-' && pattern[j + 2] != u']') {
          hi = pattern[j + 2].unicode();
          if (hi < lo) return false;
          j += 2;
        }
        t.ranges.emplace_back(lo, hi);
        ++j;
      }
      if (!closed) return false;
      // "[]" is the empty list: it matches no character ("[!]" any one).
      i = j;
    } else {
      t.ch = c;
    }
    out.push_back(std::move(t));
  }
  return true;
}

}  // namespace

std::optional<bool> LikeMatch(QStringView text, QStringView pattern) {
  std::vector<Token> tokens;
  if (!tokenize(pattern, tokens)) return std::nullopt;
  // Single-character tokens and stars: the classic two-pointer match that
  // returns to the last star on a miss, linear in practice and never worse
  // than text times pattern.
  const size_t nt = tokens.size();
  const qsizetype ns = text.size();
  size_t p = 0;
  qsizetype s = 0;
  size_t starP = size_t(-1);
  qsizetype starS = 0;
  while (s < ns) {
    if (p < nt && tokens[p].kind == Token::Star) {
      starP = p++;
      starS = s;
    } else if (p < nt && tokens[p].matches(text[s].unicode())) {
      ++p;
      ++s;
    } else if (starP != size_t(-1)) {
      p = starP + 1;
      s = ++starS;
    } else {
      return false;
    }
  }
  while (p < nt && tokens[p].kind == Token::Star) ++p;
  return p == nt;
}

std::optional<int> LikeString(QStringView text, QStringView pattern) {
  const std::optional<bool> m = LikeMatch(text, pattern);
  if (!m || !*m) return std::nullopt;
  return int(text.size());
}

}  // namespace qv
