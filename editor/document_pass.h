#pragma once
// The window side of the editor's plain-text passes (junk filter, Add and
// Remove Spaces, renumbering): the status text, the wait cursor, the failure
// message, and the road of every such command: the document saved to
// "TEMP2.TXT", the pass from there to "TEMP3.TXT", the result reloaded with an
// undo copy, Undo enabled.

#include <QString>
#include <functional>

namespace qv {

class frmEditor;
struct VbError;

// The status text between commands.
QString readyStatusText();
// The first panel of the main window's status bar, repainted at once.
void showPassStatus(const QString& text);

// The wait cursor for the lifetime of the object.
class PassWaitCursor {
 public:
  PassWaitCursor();
  ~PassWaitCursor();
  void restore();  // early, before a message box

  PassWaitCursor(const PassWaitCursor&) = delete;
  PassWaitCursor& operator=(const PassWaitCursor&) = delete;

 private:
  bool on_ = true;
};

// The message of a failed pass: the reason, CR LF and the error's
// description, with the information icon under the title "File error. ".
void showPassFailure(const QString& reason, const VbError& error);

struct PlainPass {
  QString statusText;   // shown while it runs, "Filtering file..."
  QString failureText;  // the reason of the failure message, "Unable to filter file."
  // From the input to the output path; throws VbError on failure.
  std::function<bool(const QString& input, const QString& output)> run;
};

// Runs a pass on the editor's document. An empty document does nothing. The
// document is replaced only when saving it, the pass and everything else
// succeeded; otherwise it stays as it was, no undo copy is taken and the
// failure is reported once.
void RunPlainPass(frmEditor& editor, const PlainPass& pass);

}  // namespace qv
