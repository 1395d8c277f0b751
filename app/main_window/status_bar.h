#pragma once
// The main window's status bar SBar: ten panels (message, line display, date,
// time, Caps Lock, Num Lock, Insert, three bookmarks). Panels report presses
// and clicks; the main window decides what a click does.

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <QHash>
#include <functional>
#include <optional>

namespace qv {

class StatusPanel : public QLabel {
  Q_OBJECT
 public:
  enum class Style { Text, Date, Time, Caps, Num, Insert };
  enum class Bevel { Inset, Raised };

  StatusPanel(int index, const QString& key, Style style, QWidget* parent);

  int index() const { return index_; }  // from 1
  const QString& key() const { return key_; }
  Style style() const { return style_; }
  QString Tag;  // a bookmark's remembered top line (index from 0), empty until set

  Bevel bevel() const { return bevel_; }
  void setBevel(Bevel b);

 signals:
  void pressed(int button);  // 1 left, 2 right, 4 middle
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int index_;
  QString key_;
  Style style_;
  Bevel bevel_ = Bevel::Inset;
  bool down_ = false;
};

// The state of a lock key as the keyboard's indicator shows it; nullopt when
// the system does not tell.
enum class LockKey { Caps, Num };
std::optional<bool> lockKeyState(LockKey key);

class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  static constexpr int PanelCount = 10;

  explicit StatusBar(QWidget* parent = nullptr);
  ~StatusBar() override;

  // Panels 1 to 10; nullptr outside.
  StatusPanel* panel(int index) const;
  StatusPanel* panel(const QString& key) const;

  // The mouse button last pressed on the bar, as decimal text ("1" left, "2" right).
  QString Tag;

  // Writes the date, time and keyboard panels (also run by a timer).
  void refreshIndicators();
  // The keyboard-focus widget of the active document (nullptr without one):
  // the Insert panel shows that document's insert or overtype mode.
  void setActiveDocument(std::function<QWidget*()> activeDocument) { activeDocument_ = std::move(activeDocument); }
  // Insert (true) or overtype mode of the active document.
  bool insertMode() const;

 signals:
  void MouseDown(int button);
  void PanelClick(qv::StatusPanel* panel);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<StatusPanel*> panels_;
  QTimer timer_;
  std::function<QWidget*()> activeDocument_;
  // Documents whose control was switched to overtype with the Insert key.
  QHash<const QObject*, QMetaObject::Connection> overtype_;
};

// 1 left, 2 right, 4 middle (0 for any other button).
int vbMouseButton(Qt::MouseButton b);

}  // namespace qv
