/*
 * Keeps a sparse, index-ordered map of menu actions in step with the part of a menu they occupy.
 * Loading creates an action, slots it in front of its next higher neighbour and forwards its
 * trigger with the index; unloading takes it out of the map, the menu and memory together.
 */
#include "app/main_window/menu_array.h"

#include <QVariant>

namespace qv {

MenuArray::MenuArray(const QString& name, QMenu* menu, QAction* before, QObject* owner)
    : QObject(owner), name_(name), menu_(menu), before_(before), owner_(owner) {}

QAction* MenuArray::item(int index) const {
  const auto it = items_.find(index);
  return it == items_.end() ? nullptr : it->second;
}

QAction* MenuArray::load(int index, const QString& caption) {
  // A caption passed for a loaded index is ignored.
  if (QAction* existing = item(index)) return existing;
  auto* a = new QAction(caption, owner_);
  a->setObjectName(name_);
  a->setProperty("Index", index);
  // Keep index order: in front of the next higher item, else before the
  // array's fixed neighbour.
  QAction* next = before_;
  // With 1 and 3 loaded, index 2 finds 3 and goes before it, while index 5 finds nothing and goes
  // before before_.
  const auto after = items_.upper_bound(index);
  if (after != items_.end()) next = after->second;
  menu_->insertAction(next, a);
  connect(a, &QAction::triggered, this, [this, index] { emit triggered(index); });
  items_.emplace(index, a);
  return a;
}

void MenuArray::unload(int index) {
  const auto it = items_.find(index);
  if (it == items_.end()) return;
  QAction* a = it->second;
  items_.erase(it);
  menu_->removeAction(a);
  delete a;
}

int MenuArray::lbound() const { return items_.empty() ? -1 : items_.begin()->first; }
int MenuArray::ubound() const { return items_.empty() ? -1 : items_.rbegin()->first; }

QString MenuArray::tag(const QAction* item) { return item ? item->data().toString() : QString(); }
void MenuArray::setTag(QAction* item, const QString& tag) {
  if (item) item->setData(tag);
}
int MenuArray::indexOf(const QAction* item) { return item ? item->property("Index").toInt() : -1; }

}  // namespace qv
