#pragma once
// Whole-text wildcard matching, the one routine behind the macros' LikeString
// and every other place the program tests a name against a pattern.
//
//   ?        any one character
//   *        any run of characters, also none
//   #        any one digit 0-9
//   [list]   one character of the list; "a-z" in a list is a range
//   [!list]  one character not in the list
//   other    the character itself (case counts)
//
// Inside a list "?", "*" and "#" stand for themselves; a "-" first or last in
// the list is an ordinary character. "[]" matches nothing (an empty list).

#include <QString>
#include <QStringView>
#include <optional>

namespace qv {

// True when the whole text matches; nullopt for a pattern that cannot be
// read (an unclosed "[", a range whose first character is above its last).
std::optional<bool> LikeMatch(QStringView text, QStringView pattern);

// The macros' LikeString: the length of the text when it matches, nothing
// otherwise (also for a pattern that cannot be read).
std::optional<int> LikeString(QStringView text, QStringView pattern);

}  // namespace qv
