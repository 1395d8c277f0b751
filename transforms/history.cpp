#include "transforms/history.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "app/settings_store.h"
#include "app/vb_error.h"

namespace qv {

namespace {

QString keyOf(const QString& section, int position) { return section + QString::number(position); }

}  // namespace

void LoadHistory(QComboBox* box, const QString& defaultText) {
  if (!box) return;
  const QString section = box->objectName();
  SettingPairs pairs;
  try {
    pairs = ReadSection(section);
  } catch (...) {
    pairs.clear();
  }
  if (!pairs.empty()) {
    // Positions 1 to n, whatever order the keys were created in.
    std::vector<std::pair<int, QString>> entries;
    for (const auto& [key, value] : pairs) {
      if (value.isEmpty() || !key.startsWith(section, Qt::CaseInsensitive)) continue;
      bool ok = false;
      const int position = key.mid(section.size()).toInt(&ok);
      if (ok && position >= 1) entries.emplace_back(position, value);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    box->clear();
    for (const auto& e : entries) box->addItem(e.second);
    if (box->count() > 0) {
      box->setCurrentIndex(0);
      if (box->isEditable()) box->setEditText(box->itemText(0));
    }
  }
  if (box->currentText().isEmpty() && box->isEditable()) box->setEditText(defaultText);
}

void SaveHistory(QComboBox* box, int count) {
  if (!box || count < 1) return;
  const QString section = box->objectName();
  const QString text = box->currentText();
  if (text.isEmpty()) return;
  try {
    // The stored list, positions 1 to count ("" where nothing is stored).
    std::vector<QString> old(size_t(count) + 1);
    std::vector<bool> stored(size_t(count) + 1, false);
    for (const auto& [key, value] : ReadSection(section)) {
      if (!key.startsWith(section, Qt::CaseInsensitive)) continue;
      bool ok = false;
      const int position = key.mid(section.size()).toInt(&ok);
      if (!ok || position < 1 || position > count) continue;
      old[size_t(position)] = value;
      stored[size_t(position)] = true;
    }
    if (stored[1] && old[1] == text) return;
    int found = 0;
    for (int k = 2; k <= count && !found; ++k)
      if (stored[size_t(k)] && old[size_t(k)] == text) found = k;
    // The entries above the text's old place (or all of them) move one down.
    std::vector<QString> now = old;
    const int last = found ? found : count;
    for (int i = last - 1; i >= 1; --i) now[size_t(i) + 1] = old[size_t(i)];
    now[1] = text;
    for (int i = 1; i <= count; ++i) {
      const bool wasStored = stored[size_t(i)];
      if ((wasStored && now[size_t(i)] == old[size_t(i)]) || (!wasStored && now[size_t(i)].isEmpty())) continue;
      WriteSetting(section, keyOf(section, i), now[size_t(i)]);
    }
  } catch (...) {
    // The history is a convenience: a settings file that cannot be written
    // must not stop the command that saved it.
  }
}

}  // namespace qv
