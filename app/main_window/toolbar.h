#pragma once
// The main window's toolbar Toolbar1: 22 entries (buttons and separators) in a
// fixed order, each button known by its key, with the images of ImageList2.
// The "Open" button carries a drop-down list of six quick folders. The
// toolbar only reports clicks; the main window decides what they do.

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QString>
#include <QToolBar>
#include <QToolButton>

namespace qv {

// One of the 16 images of ImageList2 by key ("New", "Save", "Find", ...), drawn
// at 16 x 16 and 32 x 32.
QIcon ToolbarImage(const QString& key);
// The keys of ImageList2 in image order (images 1 to 16).
const QStringList& ToolbarImageKeys();

class MainToolbar : public QToolBar {
  Q_OBJECT
 public:
  static constexpr int QuickFolderCount = 6;

  explicit MainToolbar(QWidget* parent = nullptr);

  // The button with this key; nullptr for an unknown key.
  QAction* button(const QString& key) const;
  // All 22 entries in order, separators included (index 0 is entry 1).
  const QList<QAction*>& entries() const { return entries_; }
  static QString key(const QAction* entry);

  // The drop-down list of the "Open" button; entries 1 to 6. Each carries its
  // key in the property "Key" and its tag in QAction::data().
  QMenu* openMenu() const { return openMenu_; }
  QAction* buttonMenu(int index) const;
  QToolButton* openButton() const;

 signals:
  void ButtonClick(const QString& key);
  void ButtonMenuClick(const QString& key);

 private:
  QList<QAction*> entries_;
  QMenu* openMenu_ = nullptr;
  QList<QAction*> quick_;
};

}  // namespace qv
