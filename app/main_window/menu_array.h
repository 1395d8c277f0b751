#pragma once
// A menu control array: menu items that share one name and differ by index,
// created and destroyed while the program runs (the recent files, the schemes,
// the Send-To programs, the macro procedures). The items stand together in
// one menu, in index order, before a fixed item (or at the menu's end).
//
// Every item carries the array's name as its objectName and its index in the
// property "Index", so tests and callers find them; an item's tag (the text a
// handler needs, such as a recent file's path) is kept in QAction::data().

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <map>

namespace qv {

class MenuArray : public QObject {
  Q_OBJECT
 public:
  // The items are children of owner (the window), placed in menu before
  // `before` (nullptr: appended).
  MenuArray(const QString& name, QMenu* menu, QAction* before, QObject* owner);

  const QString& name() const { return name_; }
  QMenu* menu() const { return menu_; }

  // The item with this index, or nullptr when it is not loaded.
  QAction* item(int index) const;
  QAction* operator[](int index) const { return item(index); }
  // Creates the item (the existing one when it is loaded already).
  QAction* load(int index, const QString& caption = QString());
  // Destroys the item; nothing happens when it is not loaded.
  void unload(int index);
  bool isLoaded(int index) const { return items_.count(index) != 0; }
  // Lowest and highest loaded index; -1 when the array is empty.
  int lbound() const;
  int ubound() const;
  int count() const { return int(items_.size()); }

  static QString tag(const QAction* item);
  static void setTag(QAction* item, const QString& tag);
  static int indexOf(const QAction* item);

 signals:
  // An item was chosen.
  void triggered(int index);

 private:
  QString name_;
  QMenu* menu_;
  QAction* before_;
  QObject* owner_;
  std::map<int, QAction*> items_;
};

}  // namespace qv
