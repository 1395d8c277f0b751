/*
 * Builds a row of panels, keeps the clock and keyboard ones current, and turns mouse presses into
 * signals. A one-second timer and the Insert key both end in refreshIndicators, which updates
 * panels by their style. Overtype mode is not read from the document: an application-wide event
 * filter tracks Insert presses per widget in overtype_, and insertMode looks the active one up
 * there. On a panel, the press stores the button in the bar's Tag before the click is signalled,
 * so a click handler can tell left from right.
 */
#include "app/main_window/status_bar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include "platform/clock.h"

namespace qv {

int vbMouseButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

StatusPanel::StatusPanel(int index, const QString& key, Style style, QWidget* parent)
    : QLabel(parent), index_(index), key_(key), style_(style) {
  // Panels without a key are named by position, so the date panel, index 3, becomes Panel3.
  setObjectName(key.isEmpty() ? QStringLiteral("Panel") + QString::number(index) : key);
  setMargin(1);
  setIndent(2);
  setBevel(Bevel::Inset);
}

void StatusPanel::setBevel(Bevel b) {
  bevel_ = b;
  setFrameStyle(QFrame::Panel | (b == Bevel::Inset ? QFrame::Sunken : QFrame::Raised));
}

void StatusPanel::mousePressEvent(QMouseEvent* e) {
  down_ = true;
  emit pressed(vbMouseButton(e->button()));
  // Accepting stops the event here; passed on to the bar, it would emit MouseDown a second time.
  e->accept();
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* e) {
  // A press dragged off the panel and released elsewhere gives no click.
  const bool inside = rect().contains(e->position().toPoint());
  if (down_ && inside) emit clicked();
  down_ = false;
  e->accept();
}

std::optional<bool> lockKeyState(LockKey key) {
  // The kernel exposes the keyboard indicators as LEDs; the desktop keeps them
  // in step with the lock state of the keyboard.
  const QString suffix = key == LockKey::Caps ? QStringLiteral("::capslock") : QStringLiteral("::numlock");
  const QDir leds(QStringLiteral("/sys/class/leds"));
  const QStringList names = leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
  std::optional<bool> state;
  for (const QString& n : names) {
    // Entries carry a device prefix, as in input3::capslock, so only the end is compared.
    if (!n.endsWith(suffix)) continue;
    QFile f(leds.filePath(n) + QStringLiteral("/brightness"));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const bool on = f.readAll().trimmed().toInt() != 0;
    // With several keyboards one lit indicator is enough; state stays nullopt when no matching
    // file could be opened.
    state = state.value_or(false) || on;
  }
  return state;
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("SBar"));
  setSizeGripEnabled(true);
  using S = StatusPanel::Style;
  struct Def {
    const char* key;
    S style;
    const char* text;
  };
  const Def defs[PanelCount] = {
      {"Stat", S::Text, "Press {F1} for help"}, {"Range", S::Text, "Line"}, {"", S::Date, ""},
      {"", S::Time, ""},                        {"", S::Caps, "CAPS"},      {"", S::Num, "NUM"},
      {"", S::Insert, "INS"},                   {"Book1", S::Text, "1"},    {"Book2", S::Text, "2"},
      {"Book3", S::Text, "3"},
  };
  const QString bookTip = QStringLiteral("Right button to set bookmark, left to go to it.");
  for (int i = 0; i < PanelCount; ++i) {
    auto* p = new StatusPanel(i + 1, QString::fromLatin1(defs[i].key), defs[i].style, this);
    p->setText(QString::fromLatin1(defs[i].text));
    if (p->key().startsWith(QStringLiteral("Book"))) {
      p->setToolTip(bookTip);
      p->setAlignment(Qt::AlignCenter);
      p->setMinimumWidth(p->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8);
    } else if (i == 1) {
      p->setMinimumWidth(p->fontMetrics().horizontalAdvance(QStringLiteral("Line 00000 of 00000 ")) + 8);
    }
    connect(p, &StatusPanel::pressed, this, [this](int button) {
      Tag = QString::number(button);
      emit MouseDown(button);
    });
    connect(p, &StatusPanel::clicked, this, [this, p] { emit PanelClick(p); });
    // Panels are permanent so that no passing message can cover them; the
    // message panel takes the spare width.
    addPermanentWidget(p, i == 0 ? 1 : 0);
    panels_.append(p);
  }
  // Fills the panels before the first tick, a second away. No document callback is set yet, so
  // Insert reads INS.
  refreshIndicators();
  connect(&timer_, &QTimer::timeout, this, &StatusBar::refreshIndicators);
  timer_.start(1000);
  // Key presses go to the document's widget, not to the bar, so they are caught at the
  // application.
  qApp->installEventFilter(this);
}

StatusBar::~StatusBar() { qApp->removeEventFilter(this); }

StatusPanel* StatusBar::panel(int index) const {
  return index >= 1 && index <= panels_.size() ? panels_.at(index - 1) : nullptr;
}

StatusPanel* StatusBar::panel(const QString& key) const {
  // Several panels have an empty key, so an empty search matches none of them.
  for (StatusPanel* p : panels_)
    if (!key.isEmpty() && p->key() == key) return p;
  return nullptr;
}

void StatusBar::refreshIndicators() {
  const QDateTime now = clock().now();
  const QLocale loc;
  for (StatusPanel* p : panels_) {
    switch (p->style()) {
      case StatusPanel::Style::Date: p->setText(loc.toString(now.date(), QLocale::ShortFormat)); break;
      case StatusPanel::Style::Time: p->setText(loc.toString(now.time(), QLocale::ShortFormat)); break;
      case StatusPanel::Style::Caps:
      case StatusPanel::Style::Num: {
        // An indicator that is off (or unknown) is shown dimmed.
        const auto on = lockKeyState(p->style() == StatusPanel::Style::Caps ? LockKey::Caps : LockKey::Num);
        p->setEnabled(on.value_or(false));
        break;
      }
      case StatusPanel::Style::Insert: p->setText(insertMode() ? QStringLiteral("INS") : QStringLiteral("OVR")); break;
      case StatusPanel::Style::Text: break;
    }
  }
}

bool StatusBar::insertMode() const {
  const QWidget* doc = activeDocument_ ? activeDocument_() : nullptr;
  // A document missing from overtype_ is in insert mode, the state each one is taken to start in.
  return !doc || !overtype_.contains(doc);
}

void StatusBar::mousePressEvent(QMouseEvent* e) {
  const int button = vbMouseButton(e->button());
  Tag = QString::number(button);
  emit MouseDown(button);
  QStatusBar::mousePressEvent(e);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
  // A document's control flips between insert and overtype on a plain Insert
  // key; follow each document so the panel tells the truth.
  if (event->type() == QEvent::KeyPress && activeDocument_ && watched == activeDocument_()) {
    const auto* k = static_cast<QKeyEvent*>(event);
    // Shift+Insert and Ctrl+Insert, commonly paste and copy, must not flip the mode; Insert on the
    // keypad does, since its modifier is masked out. Holding the key counts once.
    if (k->key() == Qt::Key_Insert && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        !k->isAutoRepeat()) {
      if (overtype_.contains(watched)) {
        disconnect(overtype_.take(watched));
      } else {
        // The stored connection drops the entry when the widget dies, so a later widget at the
        // same address does not inherit overtype. Switching back to insert disconnects it.
        overtype_.insert(watched, connect(watched, &QObject::destroyed, this,
                                          [this](QObject* o) { overtype_.remove(o); }));
      }
      refreshIndicators();
    }
  }
  return QStatusBar::eventFilter(watched, event);
}

}  // namespace qv
