#pragma once
// The program's start: which folder holds the data, the working-file paths,
// the current scheme, the title, and the main window.
#include <QString>
#include <QStringList>

namespace qv {

// "Quenvar  Version 1.54" for major 1, minor 54.
QString buildAppTitle(int major, int minor);

// The command-line text with every double quote removed: the arguments joined
// by single spaces, so that two names give one name with a space in it.
QString commandLineFile(const QStringList& arguments);

// Runs the start in its sixteen steps. ownFolder is the folder of the running
// executable; arguments are the command-line arguments after the program name.
// Returns false when the program must end at once (no scheme data file).
bool Main(const QString& ownFolder, const QStringList& arguments);

}  // namespace qv
