// LikeString: the wildcard rules, whole-text matching and unreadable patterns.
#include <gtest/gtest.h>

#include "scripting/like_string.h"

namespace qv {
namespace {

// Checks the wildcard matcher at two levels. LikeMatch tells a match, a mismatch and an unreadable
// pattern apart; LikeString returns the text length on a match and nothing otherwise. One table
// goes through both functions, and separate tests cover malformed patterns and the cost of many
// stars on a long text.
TEST(LikeString, PatternRules) {
  // A hyphen at either end of a list is a plain character, and so is "]" outside a list. An empty
  // list "[]" can be read but matches nothing, while "[!]" accepts the "a".
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      // The cases macros meet: sequence numbers of a fixed width.
      {"N100", "N###", true},
      {"N100", "N##", false},
      {"N10", "N###", false},
      {"n100", "N###", false},  // case counts
      {"", "", true},
      {"", "*", true},
      {"", "?", false},
      {"abc", "", false},
      {"G01", "G0?", true},
      {"G0", "G0?", false},
      {"X-1.5", "X*", true},
      {"X", "X*", true},
      {"O1001 (BRACKET)", "O#### (*)", true},
      {"abcXYZ", "*XYZ", true},
      {"abcXYZx", "*XYZ", false},
      {"aXbXc", "*X*X*", true},
      {"aXbc", "*X*X*", false},
      {"mississippi", "*ss*ss*", true},
      {"mississippi", "m*s?p*i", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*b", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*b", false},
      // Lists and ranges.
      {"G2", "G[23]", true},
      {"G1", "G[23]", false},
      {"X", "[A-Z]", true},
      {"x", "[A-Z]", false},
      {"x", "[!A-Z]", true},
      {"X", "[!A-Z]", false},
      {"5", "[0-4a-z]", false},
      {"q", "[0-4a-z]", true},
      {"-", "[a-]", true},
      {"-", "[-a]", true},
      {"b", "[a-]", false},
      {"*", "[*]", true},
      {"a", "[*]", false},
      {"?", "[?]", true},
      {"#", "[#]", true},
      {"[", "[[]", true},
      {"a", "[]", false},
      {"a", "[!]", true},
      {"]", "]", true},
      {"T12 M06", "T## M0[0-9]", true},
      {"\xE9", "?", true},  // one Latin-1 character
      {"\xC9", "[\xC0-\xDE]", true},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text), pattern = QString::fromLatin1(c.pattern);
    const auto m = LikeMatch(text, pattern);
    // No value would mean an unreadable pattern, which is different from false.
    ASSERT_TRUE(m.has_value()) << c.text << " / " << c.pattern;
    EXPECT_EQ(*m, c.match) << c.text << " / " << c.pattern;
    const auto n = LikeString(text, pattern);
    EXPECT_EQ(n.has_value(), c.match) << c.text << " / " << c.pattern;
    // The empty text matches with length 0, so callers must test the optional and not the number.
    if (n) EXPECT_EQ(*n, text.size());
  }
}

TEST(LikeString, UnreadablePatternsMatchNothing) {
  // Three lists are never closed, and the range z-a runs backwards.
  for (const char* p : {"[abc", "N[0-9", "[z-a]", "[!"}) {
    EXPECT_FALSE(LikeMatch(u"abc", QString::fromLatin1(p)).has_value()) << p;
    EXPECT_FALSE(LikeString(u"abc", QString::fromLatin1(p)).has_value()) << p;
  }
}

TEST(LikeString, LongTextStaysQuick) {
  // A run of stars over a long line must not explode into backtracking.
  const QString text = QString(40000, QLatin1Char('a')) + QStringLiteral("b");
  EXPECT_TRUE(*LikeMatch(text, u"*a*a*a*a*a*b"));
  // The harder case: with no "c" in the text, a matcher that retried every placing of the five
  // "a"s among 40000 would practically never finish.
  EXPECT_FALSE(*LikeMatch(text, u"*a*a*a*a*a*c"));
}

}  // namespace
}  // namespace qv
