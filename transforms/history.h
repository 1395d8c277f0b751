#pragma once
// The recent-entry lists of the search and operate dialogs' combo boxes. Each
// combo box keeps up to a given number of entries in a settings section named
// after it (its object name), under the keys made of that name and the
// position 1, 2, ...; position 1 is the most recent.

#include <QString>

class QComboBox;

namespace qv {

// Fills the list from the box's section, most recent first, and selects the
// first entry. Without any entry the list is left alone; an empty text then
// becomes defaultText.
void LoadHistory(QComboBox* box, const QString& defaultText);

// Stores the box's text as the most recent entry: nothing happens for an empty
// text or one already at the top; a text further down moves to the top; any
// other text pushes the list down and the entry at position count is lost.
// A failing write is ignored.
void SaveHistory(QComboBox* box, int count);

}  // namespace qv
