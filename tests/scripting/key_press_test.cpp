// KeyPress: reading the keystroke syntax, and keys reaching the document and
// the window's menu shortcuts.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "scripting/key_press.h"
#include "scripting/script_host.h"
#include "tests/main_window/main_window_world.h"

namespace qv {
namespace {

using Mods = Qt::KeyboardModifiers;

// Checks keystroke strings in two stages. The parser tests compare the strokes ParseKeys returns,
// each a key code, its modifiers and the text it types, with tables built by key(). The delivery
// tests run KeyPress as a macro in a started main window, let the event queue drain with settle(),
// and then look at the document, the launcher or the dialogs. That order matters because the keys
// are posted and arrive only after the macro has ended.
KeyStroke key(int k, Mods m = Qt::NoModifier, const char* text = "") {
  return KeyStroke{k, m, QString::fromLatin1(text)};
}

// Makes failure messages readable: each stroke becomes its numeric key code, its modifier bits and
// its text in quotes.
std::string show(const std::vector<KeyStroke>& v) {
  std::string s;
  for (const KeyStroke& k : v)
    s += "[" + std::to_string(k.key) + " " + std::to_string(int(k.modifiers)) + " '" + k.text.toStdString() + "']";
  return s;
}

TEST(KeyPress, Syntax) {
  const Mods shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
  // Shift turns a letter's text into upper case, and a plain "X" implies Shift. With Ctrl or Alt
  // held the text is empty, even when Shift is held as well, as in "^(+(x))". Key names ignore
  // case. A number after the key repeats it, so "{LEFT 3}" gives three strokes, while "{LEFT 0}"
  // is valid and gives none.
  struct Case {
    const char* keys;
    std::vector<KeyStroke> expect;
  } cases[] = {
      {"", {}},
      {"a1 ", {key(Qt::Key_A, {}, "a"), key(Qt::Key_1, {}, "1"), key(Qt::Key_Space, {}, " ")}},
      {"X", {key(Qt::Key_X, shift, "X")}},
      {"{DEL}", {key(Qt::Key_Delete)}},
      {"{delete}{BS}{BKSP}{BACKSPACE}",
       {key(Qt::Key_Delete), key(Qt::Key_Backspace), key(Qt::Key_Backspace), key(Qt::Key_Backspace)}},
      {"{ENTER}~", {key(Qt::Key_Return, {}, "\r"), key(Qt::Key_Return, {}, "\r")}},
      {"{TAB}+{TAB}", {key(Qt::Key_Tab, {}, "\t"), key(Qt::Key_Backtab, shift)}},
      {"{HOME}{END}{PGUP}{PGDN}{INS}{ESC}",
       {key(Qt::Key_Home), key(Qt::Key_End), key(Qt::Key_PageUp), key(Qt::Key_PageDown), key(Qt::Key_Insert),
        key(Qt::Key_Escape)}},
      {"{LEFT}{RIGHT}{UP}{DOWN}", {key(Qt::Key_Left), key(Qt::Key_Right), key(Qt::Key_Up), key(Qt::Key_Down)}},
      {"{F1}{F12}{f16}", {key(Qt::Key_F1), key(Qt::Key_F12), key(Qt::Key_F16)}},
      {"{LEFT 3}", {key(Qt::Key_Left), key(Qt::Key_Left), key(Qt::Key_Left)}},
      {"{x 2}", {key(Qt::Key_X, {}, "x"), key(Qt::Key_X, {}, "x")}},
      {"{LEFT 0}", {}},
      // Modifiers hold for one key or a group.
      {"+{END}", {key(Qt::Key_End, shift)}},
      {"+a", {key(Qt::Key_A, shift, "A")}},
      {"^{HOME}", {key(Qt::Key_Home, ctrl)}},
      {"^c", {key(Qt::Key_C, ctrl)}},
      {"%f", {key(Qt::Key_F, alt)}},
      {"+^{END}", {key(Qt::Key_End, shift | ctrl)}},
      {"+(ab)c", {key(Qt::Key_A, shift, "A"), key(Qt::Key_B, shift, "B"), key(Qt::Key_C, {}, "c")}},
      {"^(+(x))", {key(Qt::Key_X, shift | ctrl)}},
      {"(ab)", {key(Qt::Key_A, {}, "a"), key(Qt::Key_B, {}, "b")}},
      // The characters with a meaning, braced to stand for themselves.
      {"{+}{^}{%}{~}{(}{)}{{}{}}",
       {key(Qt::Key_Plus, {}, "+"), key(Qt::Key_AsciiCircum, {}, "^"), key(Qt::Key_Percent, {}, "%"),
        key(Qt::Key_AsciiTilde, {}, "~"), key(Qt::Key_ParenLeft, {}, "("), key(Qt::Key_ParenRight, {}, ")"),
        key(Qt::Key_BraceLeft, {}, "{"), key(Qt::Key_BraceRight, {}, "}")}},
      {"[]", {key(Qt::Key_BracketLeft, {}, "["), key(Qt::Key_BracketRight, {}, "]")}},
      {"{ADD}", {key(Qt::Key_Plus, Qt::KeypadModifier, "+")}},
      // A line break in the text is one Enter.
      {"a\r\nb", {key(Qt::Key_A, {}, "a"), key(Qt::Key_Return, {}, "\r"), key(Qt::Key_B, {}, "b")}},
  };
  for (const Case& c : cases) {
    const auto got = ParseKeys(QString::fromLatin1(c.keys));
    // Fatal, because an empty optional must not be dereferenced below. An empty list is still a
    // value: "" parses to no strokes.
    ASSERT_TRUE(got.has_value()) << c.keys;
    EXPECT_EQ(*got, c.expect) << c.keys << "\n got " << show(*got) << "\n want " << show(c.expect);
  }
}

TEST(KeyPress, BrokenSyntaxSendsNothing) {
  // Unclosed or unmatched brackets, unknown names, bad repeat counts and modifiers with no key
  // after them all refuse the whole string. The limits show as well: F16 is accepted above and F17
  // is not, and 99999 repeats are too many.
  for (const char* keys : {"{DEL", "{}", "{NOSUCHKEY}", "{F0}", "{F17}", "{LEFT x}", "{LEFT -1}", "+", "a^", "(ab",
                           "ab)", "}", "{LEFT 99999}"})
    EXPECT_FALSE(ParseKeys(QString::fromLatin1(keys)).has_value()) << keys;
}

// Gives each test a started main window and a two-line document with the caret at its very start,
// which the expected results of the caret keys depend on.
class KeyDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    w.start();
    doc = NewDocument();
    w.settle();
    ASSERT_TRUE(doc);
    doc->rtfTextBox->setText(QStringLiteral("N10 G00 X0\r\nN20 G01 X10"));
    doc->rtfTextBox->setSelStart(0);
  }
  // Runs a macro line on the main window's engine.
  void run(const QString& code) { ASSERT_TRUE(w.main->Script->control().AddCode(code)) << code.toStdString(); }

  test::MainWindowWorld w;
  frmEditor* doc = nullptr;
};

TEST_F(KeyDelivery, KeysArriveAfterTheMacroAndEditTheDocument) {
  // {END} stops at the end of the first line, the two backspaces take away X0, and Y5 is typed in
  // its place. Before is read in the same macro, ahead of the keys.
  run(QStringLiteral("KeyPress \"{END}{BS}{BS}Y5\"\r\nDim Before: Before = Text"));
  // Posted, not waited for: the macro saw the document unchanged.
  EXPECT_EQ(w.main->Script->control().Eval(QStringLiteral("Before")).asString(), QStringLiteral("N10 G00 X0\r\nN20 G01 X10"));
  w.settle();
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("N10 G00 Y5\r\nN20 G01 X10"));

  // Ctrl+End goes to the end of the text, Shift+Home selects back to the start of the second line,
  // and Delete removes N20 G01 X10. The line break before it stays.
  run(QStringLiteral("Application.KeyPress \"^{END}+{HOME}{DEL}\""));
  w.settle();
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("N10 G00 Y5\r\n"));
}

TEST_F(KeyDelivery, ShortcutOfTheActiveDocumentsMenus) {
  // F5 is the document's Cut Line: the key goes through the menu.
  doc->rtfTextBox->setSelStart(0);
  run(QStringLiteral("KeyPress \"{F5}\""));
  w.settle();
  // The line break went with the cut line, so no empty line is left at the top.
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("N20 G01 X10"));
}

TEST_F(KeyDelivery, ShortcutObjectOfTheDocument) {
  // F1 is a shortcut of the document window itself: the help opens.
  run(QStringLiteral("KeyPress \"{F1}\""));
  w.settle();
  // Exactly one start: a key handled twice would show here. The check is fatal because the next
  // line reads the first entry.
  ASSERT_EQ(w.world.launcher().starts.size(), 1u);
  EXPECT_TRUE(w.world.launcher().starts[0].document);
}

TEST_F(KeyDelivery, BrokenKeysAreSkippedWithoutAMessage) {
  run(QStringLiteral("KeyPress \"abc{NOPE}\""));
  // Without this wait the text would look unchanged even if "abc" had been posted.
  w.settle();
  EXPECT_EQ(doc->rtfTextBox->Text(), QStringLiteral("N10 G00 X0\r\nN20 G01 X10"));
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

}  // namespace
}  // namespace qv
