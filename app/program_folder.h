#pragma once
// Which folder the program uses as its own.
//
// Run from the build tree or from a portable copy, it is the executable's
// folder, where the shipped data lies beside the binary. Installed under a
// prefix (<prefix>/bin with the data in <prefix>/share/quenvar), the data must
// still be writable (schemes, lists, snippets, working files), so the program
// uses a per-user folder, $XDG_DATA_HOME/Zolmira/ (default
// ~/.local/share/Zolmira/), made at first start as a copy of the shipped data.
// A portable copy in a folder the user cannot write (a read-only share) gets
// such a per-user copy too. From then on the start's own rules (app_path, the
// data file test, the missing-file message) apply to that folder unchanged.
#include <QString>

namespace qv {

// The shipped data of an installed program, <prefix>/share/quenvar beside
// <prefix>/bin, when it holds the scheme data file; empty otherwise.
QString installedDataFolder(const QString& exeFolder);

// The per-user program folder (not created): $XDG_DATA_HOME/Zolmira, with
// ~/.local/share standing in for an unset or relative XDG_DATA_HOME.
QString perUserProgramFolder();

struct ProgramFolder {
  QString folder;   // the folder the start treats as the program's own
  QString problem;  // why the per-user folder could not be made; empty when all went well
};

// Decides the program folder for an executable in exeFolder, making and
// filling the per-user folder when that is the one.
ProgramFolder resolveProgramFolder(const QString& exeFolder);

// Makes `folder` as a full copy of `shipped`. The copy is built in a hidden
// folder beside it and renamed into place, so an interrupted first start never
// leaves a half-filled folder that looks complete. A folder that already
// exists is left to the user; only the files that it lacks are copied in when
// it has lost its scheme data file, and the program's own documentation (the
// manual and "Readme.txt") is brought up to the shipped version, so that an
// upgrade brings its manual. Executables of a portable copy are not copied.
// Returns an empty text, or the reason of a failure.
QString fillProgramFolder(const QString& shipped, const QString& folder);

// The folder whose scheme data the command-line tool reads by default: the
// executable's folder when it holds the data, else the per-user folder of an
// installed program when it exists (the schemes as the user edited them),
// else the installed data.
QString toolDataFolder(const QString& exeFolder);

}  // namespace qv
