#pragma once
// Sending a document to a program of the Send-To list: the editor window's
// Send To items and the main window's "Comm" button (entry 0).
//
// The program is started with an argument list, never through a shell: the
// entry's program path is the program, its parameters are split into words as
// a shell splits them (quotes group, nothing is expanded), and the document's
// file name follows as one argument whatever spaces or signs it holds.

#include <QString>
#include <QStringList>

namespace qv {

class frmEditor;

// The arguments a Send-To entry's program receives for a document.
QStringList SendToArguments(const QString& parameters, const QString& fileName);

// Sends the window's document to the program of Send-To entry `index`:
// nothing for an empty document; the save prompt (Cancel ends it); the
// "SendTo" macro hook; the program started without waiting for it. A program
// that does not exist or cannot be started is reported with "Unable to shell
// this file."; a document that has never been saved is not sent.
void SendToProgram(frmEditor& window, int index);

}  // namespace qv
