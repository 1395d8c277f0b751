#pragma once
// Every question the program asks the user goes through Dialogs: message boxes,
// the one-line question, the file, font and color choosers. The Qt
// implementation shows real dialogs; tests install a recording fake so that no
// test ever blocks on a modal window.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

namespace qv {

// Button sets and results keep the numeric values macros and callers know.
enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Flags of the common file dialog, by the behaviour they ask for.
namespace FileFlags {
constexpr int ReadOnly = 0x1;
constexpr int OverwritePrompt = 0x2;
constexpr int HideReadOnly = 0x4;
constexpr int NoChangeDir = 0x8;
constexpr int PathMustExist = 0x800;
constexpr int FileMustExist = 0x1000;
constexpr int CreatePrompt = 0x2000;
}  // namespace FileFlags

// The state of the one common file dialog of the main window. It is kept
// between uses: a save dialog started without setting the title keeps the
// title of the previous use.
struct FileDialogState {
  QString title;
  QString filter;      // "Description|pattern|Description|pattern"
  int filterIndex = 1; // from 1
  int flags = 0;
  QString initDir;
  QString fileName;    // in: proposed name; out: chosen path
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box. An empty title means the application's title.
  virtual MsgResult messageBox(const QString& text, MsgButtons buttons = MsgButtons::OK,
                               MsgIcon icon = MsgIcon::None, const QString& title = QString(),
                               int defaultButton = 1) = 0;

  // The one-line question; nullopt when the user cancels.
  virtual std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                          const QString& defaultText = QString()) = 0;

  // File dialogs: on success the chosen path is stored in state.fileName and
  // returned; a cancel returns nullopt and leaves state.fileName alone.
  virtual std::optional<QString> openFile(FileDialogState& state) = 0;
  virtual std::optional<QString> saveFile(FileDialogState& state) = 0;

  virtual std::optional<QFont> chooseFont(const QFont& initial, const QString& title = QString()) = 0;
  virtual std::optional<QColor> chooseColor(const QColor& initial, const QString& title = QString()) = 0;
};

// The dialogs in use. Main installs the Qt implementation; tests install a fake.
Dialogs& dialogs();
void setDialogs(Dialogs* d);

// The title used by message boxes that give none (the application's title).
QString defaultDialogTitle();
void setDefaultDialogTitle(const QString& title);

}  // namespace qv
