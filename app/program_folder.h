#pragma once
// Which folder the program uses as its own. Run from the build tree or a
// portable copy, it is the executable's folder, where the shipped data lies.
// Installed under a prefix whose bin/ folder the user cannot write, the data
// must still be writable (schemes, lists, working files): the program then uses
// a per-user folder, $XDG_DATA_HOME/Zolmira/ (default ~/.local/share/Zolmira/),
// filled at first start with a copy of the shipped data.
#include <QString>

namespace qv {

// The shipped data of an installed program: <prefix>/share/quenvar next to
// <prefix>/bin. Empty when exeFolder is not such a bin/ folder.
QString installedDataFolder(const QString& exeFolder);

// The per-user program folder (not created).
QString perUserProgramFolder();

// The folder start-up treats as the program's own folder.
QString resolveProgramFolder(const QString& exeFolder);

// Copies every shipped file that the folder lacks (existing files, which the
// user may have changed, are kept). Returns false when the folder cannot be
// made.
bool fillProgramFolder(const QString& shipped, const QString& folder);

}  // namespace qv
