#pragma once
// Keystrokes for macros: the text of KeyPress read into single keys, and
// their delivery to whatever has the keyboard focus.
//
// The syntax: every character stands for its own key; "~" is Enter; a key
// name in braces ("{DEL}", "{ENTER}", "{TAB}", "{HOME}", "{END}", "{LEFT}",
// "{RIGHT}", "{UP}", "{DOWN}", "{PGUP}", "{PGDN}", "{BS}", "{ESC}",
// "{INS}", "{F1}" ... "{F16}" and the rest of the list in key_press.cpp) is
// that key, "{LEFT 3}" repeats it and "{x 5}" a character; "+", "^" and "%"
// hold Shift, Ctrl and Alt for the next key or for a group in parentheses
// ("+(abc)"); the characters with a meaning of their own are written in
// braces to stand for themselves ("{+}", "{^}", "{%}", "{~}", "{(}", "{)}",
// "{{}", "{}}").

#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace qv {

struct KeyStroke {
  int key = 0;  // a Qt::Key
  Qt::KeyboardModifiers modifiers;
  QString text;  // what the key types; empty for keys that type nothing
  bool operator==(const KeyStroke& o) const {
    return key == o.key && modifiers == o.modifiers && text == o.text;
  }
};

// The keys of a KeyPress text; nullopt when the text breaks the syntax (an
// unknown key name, an unclosed brace or parenthesis, a modifier with no key).
std::optional<std::vector<KeyStroke>> ParseKeys(const QString& keys);

// Posts the keys and returns at once. Each key goes, when its turn comes, to
// the widget that has the keyboard focus then (or to fallback() when nothing
// has it), after the shortcuts of its window (menu items and shortcut
// objects), as a real key press would. Menu titles ("%F" for File) are not
// opened.
void PostKeys(const std::vector<KeyStroke>& strokes, std::function<QWidget*()> fallback = {});

// Delivers one key to a widget now: the shortcut test, then press and release.
void DeliverKey(const KeyStroke& stroke, QWidget* target);

}  // namespace qv
