#include "scripting/key_press.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace qv {

namespace {

struct NamedKey {
  const char* name;
  int key;
  const char* text;
  bool keypad;
};

// The key names, as the platform's keystroke syntax spells them.
const NamedKey kNamedKeys[] = {
    {"BACKSPACE", Qt::Key_Backspace, "", false}, {"BS", Qt::Key_Backspace, "", false},
    {"BKSP", Qt::Key_Backspace, "", false},      {"BREAK", Qt::Key_Pause, "", false},
    {"CAPSLOCK", Qt::Key_CapsLock, "", false},   {"DELETE", Qt::Key_Delete, "", false},
    {"DEL", Qt::Key_Delete, "", false},          {"DOWN", Qt::Key_Down, "", false},
    {"END", Qt::Key_End, "", false},             {"ENTER", Qt::Key_Return, "\r", false},
    {"ESC", Qt::Key_Escape, "", false},          {"ESCAPE", Qt::Key_Escape, "", false},
    {"HELP", Qt::Key_Help, "", false},           {"HOME", Qt::Key_Home, "", false},
    {"INSERT", Qt::Key_Insert, "", false},       {"INS", Qt::Key_Insert, "", false},
    {"LEFT", Qt::Key_Left, "", false},           {"NUMLOCK", Qt::Key_NumLock, "", false},
    {"PGDN", Qt::Key_PageDown, "", false},       {"PGUP", Qt::Key_PageUp, "", false},
    {"PRTSC", Qt::Key_Print, "", false},         {"RIGHT", Qt::Key_Right, "", false},
    {"SCROLLLOCK", Qt::Key_ScrollLock, "", false}, {"TAB", Qt::Key_Tab, "\t", false},
    {"UP", Qt::Key_Up, "", false},               {"ADD", Qt::Key_Plus, "+", true},
    {"SUBTRACT", Qt::Key_Minus, "-", true},      {"MULTIPLY", Qt::Key_Asterisk, "*", true},
    {"DIVIDE", Qt::Key_Slash, "/", true},
};

Qt::KeyboardModifiers modifierOf(QChar c) {
  switch (c.unicode()) {
    case '+': return Qt::ShiftModifier;
    case '^': return Qt::ControlModifier;
    case '%': return Qt::AltModifier;
    default: return Qt::NoModifier;
  }
}

// The key of one typed character.
KeyStroke charStroke(QChar c) {
  KeyStroke k;
  if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
    k.key = Qt::Key_Return;
    k.text = QStringLiteral("\r");
  } else if (c == QLatin1Char('\t')) {
    k.key = Qt::Key_Tab;
    k.text = QStringLiteral("\t");
  } else {
    // Qt's keys for the Latin-1 characters are the codes of their capitals.
    k.key = c.toUpper().unicode();
    k.text = QString(c);
    if (c.isUpper()) k.modifiers = Qt::ShiftModifier;
  }
  return k;
}

// Holding modifiers changes the key as a keyboard would: Shift makes capitals
// and turns Tab into Backtab; with Ctrl or Alt a key types nothing itself.
void applyModifiers(KeyStroke& k, Qt::KeyboardModifiers mods) {
  if (!mods) return;
  k.modifiers |= mods;
  if (mods & Qt::ShiftModifier) {
    if (k.key == Qt::Key_Tab) {
      k.key = Qt::Key_Backtab;
      k.text.clear();
    } else if (k.text.size() == 1 && k.text[0].isLetter()) {
      k.text = k.text.toUpper();
    }
  }
  if (k.modifiers & (Qt::ControlModifier | Qt::AltModifier)) k.text.clear();
}

class Parser {
 public:
  explicit Parser(const QString& s) : s_(s) {}

  bool run(std::vector<KeyStroke>& out) {
    if (!sequence(0, out)) return false;
    return i_ == s_.size();
  }

 private:
  bool sequence(int depth, std::vector<KeyStroke>& out) {
    while (i_ < s_.size()) {
      if (s_[i_] == QLatin1Char(')')) return depth > 0;
      if (!item(out)) return false;
    }
    return depth == 0;
  }

  bool item(std::vector<KeyStroke>& out) {
    Qt::KeyboardModifiers mods;
    while (i_ < s_.size() && modifierOf(s_[i_]) != Qt::NoModifier) mods |= modifierOf(s_[i_++]);
    if (i_ >= s_.size()) return false;  // a modifier with no key
    const QChar c = s_[i_];
    const size_t first = out.size();
    if (c == QLatin1Char('(')) {
      ++i_;
      if (!sequence(1, out) || i_ >= s_.size()) return false;
      ++i_;  // the ")"
    } else if (c == QLatin1Char('{')) {
      if (!braced(out)) return false;
    } else if (c == QLatin1Char('}') || c == QLatin1Char(')')) {
      return false;
    } else if (c == QLatin1Char('~')) {
      ++i_;
      out.push_back(KeyStroke{Qt::Key_Return, {}, QStringLiteral("\r")});
    } else {
      ++i_;
      // CR LF in a macro's text is one Enter.
      if (c == QLatin1Char('\n') && i_ >= 2 && s_[i_ - 2] == QLatin1Char('\r')) return true;
      out.push_back(charStroke(c));
    }
    for (size_t k = first; k < out.size(); ++k) applyModifiers(out[k], mods);
    return true;
  }

  bool braced(std::vector<KeyStroke>& out) {
    qsizetype j = i_ + 1;
    // "{}}" names the closing brace itself.
    if (j < s_.size() && s_[j] == QLatin1Char('}')) ++j;
    const qsizetype close = s_.indexOf(QLatin1Char('}'), j);
    if (close < 0) return false;
    QString body = s_.mid(i_ + 1, close - i_ - 1);
    i_ = close + 1;
    int count = 1;
    // "{LEFT 3}": a count after the last space.
    const qsizetype space = body.lastIndexOf(QLatin1Char(' '));
    if (space > 0) {
      bool ok = false;
      const QString digits = body.mid(space + 1);
      count = digits.toInt(&ok);
      if (!ok || count < 0 || digits.isEmpty() || !digits[0].isDigit()) return false;
      body = body.left(space);
    }
    if (body.isEmpty()) return false;
    KeyStroke k;
    if (body.size() == 1) {
      k = charStroke(body[0]);
    } else {
      const QByteArray upper = body.toUpper().toLatin1();
      bool found = false;
      for (const NamedKey& n : kNamedKeys) {
        if (upper == n.name) {
          k.key = n.key;
          k.text = QString::fromLatin1(n.text);
          if (n.keypad) k.modifiers = Qt::KeypadModifier;
          found = true;
          break;
        }
      }
      if (!found && upper.size() >= 2 && upper[0] == 'F') {
        bool ok = false;
        const int f = upper.mid(1).toInt(&ok);
        if (ok && f >= 1 && f <= 16 && upper[1] != '0' && upper[1] != '+') {
          k.key = Qt::Key_F1 + (f - 1);
          found = true;
        }
      }
      if (!found) return false;
    }
    // A count is a small number in practice; a huge one is a mistake.
    if (count > 10000) return false;
    for (int r = 0; r < count; ++r) out.push_back(k);
    return true;
  }

  const QString& s_;
  qsizetype i_ = 0;
};

// Runs the shortcut a real key press would reach: an enabled action of the
// window's menus (the active document's menus stand in the main window's
// menu bar) or of the widget and its parents, or an enabled shortcut object
// of the widget and its parents. False when the key has none.
bool triggerShortcut(QWidget* target, const QKeySequence& seq) {
  QAction* found = nullptr;
  std::function<void(QAction*)> walk = [&](QAction* a) {
    if (found || !a->isVisible() || !a->isEnabled()) return;
    if (QMenu* m = a->menu()) {
      for (QAction* sub : m->actions()) walk(sub);
    } else if (!a->isSeparator() && a->shortcuts().contains(seq)) {
      found = a;
    }
  };
  for (QWidget* w = target; w; w = w->parentWidget()) {
    for (QAction* a : w->actions()) walk(a);
    if (auto* main = qobject_cast<QMainWindow*>(w); main && main->menuWidget())
      for (QAction* a : main->menuWidget()->actions()) walk(a);
    if (found) {
      found->trigger();
      return true;
    }
    for (QShortcut* sc : w->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
      if (sc->isEnabled() && sc->key() == seq) {
        emit sc->activated();
        return true;
      }
    }
  }
  return false;
}

class KeyEvent : public QEvent {
 public:
  static QEvent::Type type() {
    static const auto t = QEvent::Type(QEvent::registerEventType());
    return t;
  }
  KeyEvent(KeyStroke s, std::function<QWidget*()> fallback)
      : QEvent(type()), stroke(std::move(s)), fallback(std::move(fallback)) {}
  KeyStroke stroke;
  std::function<QWidget*()> fallback;
};

class KeyPoster : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != KeyEvent::type()) return QObject::event(e);
    auto* k = static_cast<KeyEvent*>(e);
    QWidget* target = QApplication::focusWidget();
    if (!target && k->fallback) target = k->fallback();
    if (target) DeliverKey(k->stroke, target);
    return true;
  }
};

KeyPoster* poster() {
  // Gone with the application, with any keys still waiting.
  static QPointer<KeyPoster> p;
  if (!p) {
    p = new KeyPoster();
    p->setParent(qApp);
  }
  return p;
}

}  // namespace

std::optional<std::vector<KeyStroke>> ParseKeys(const QString& keys) {
  std::vector<KeyStroke> out;
  Parser p(keys);
  if (!p.run(out)) return std::nullopt;
  return out;
}

void PostKeys(const std::vector<KeyStroke>& strokes, std::function<QWidget*()> fallback) {
  if (!qApp) return;
  for (const KeyStroke& s : strokes) QCoreApplication::postEvent(poster(), new KeyEvent(s, fallback));
}

void DeliverKey(const KeyStroke& s, QWidget* target) {
  QPointer<QWidget> w(target);
  const Qt::KeyboardModifiers mods = s.modifiers & ~Qt::KeypadModifier;
  const QKeySequence seq(QKeyCombination(mods, Qt::Key(s.key)));
  // The focus widget may claim the key before the shortcuts see it.
  QKeyEvent over(QEvent::ShortcutOverride, s.key, s.modifiers, s.text);
  over.ignore();
  QCoreApplication::sendEvent(w, &over);
  if (!over.isAccepted() && w && triggerShortcut(w, seq)) return;
  if (!w) return;
  QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
  QCoreApplication::sendEvent(w, &press);
  if (!w) return;
  QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
  QCoreApplication::sendEvent(w, &release);
}

}  // namespace qv
