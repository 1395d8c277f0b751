#pragma once
// An editor window's side of schemes and views: the Scheme menu with a check
// mark on the current scheme, the View menu's View Modes (F6), View Codes
// (F7) and Reload (F8), Colorize, SetDefaultColor and the Scheme property
// that macros use. The editor window's members of these names forward here.
//
// m_View of the window: 0 by modes, 1 by codes, 2 plain (the scheme's "All
// Other Text" look). Every command here leaves the document's modified flag
// as it found it, except a Reload that actually loaded the disk version,
// which clears it.

#include <QString>
#include <cstdint>

namespace qv {

class frmEditor;

// Rebuilds the window's Scheme menu from the scheme data file (one item per
// scheme, caption its name, tag its record number, the current one checked)
// and loads the current scheme into the scheme buffer. Errors are skipped.
void LoadMenuArray(frmEditor& window);

// Applies the current scheme to the window and shows the document plain in
// its look; then, with Auto Format on, colored by codes.
void SetDefaultColor(frmEditor& window);

// 0 view by modes, 1 view by codes, 2 reload from disk (after the save
// question) in the last view; a .RTF file is reloaded as it is, uncolored.
// Does nothing while the window runs another whole-document command.
void Colorize(frmEditor& window, int16_t mode);

// The View menu item: Colorize(index) unless the document is empty.
void mnuModal_Click(frmEditor& window, int index);
// A Scheme menu item: that scheme becomes the current one and the window's.
void mnuScheme_Click(frmEditor& window, int index);

// The caption of the Scheme menu item of the current scheme; empty without.
QString Scheme(const frmEditor& window);
// Picks every Scheme menu item whose caption is exactly name.
void setScheme(frmEditor& window, const QString& name);

}  // namespace qv
