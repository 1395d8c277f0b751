#pragma once
#include "platform/dialogs.h"

namespace qv {

// Real Qt dialogs, parented to the active window.
class QtDialogs : public Dialogs {
 public:
  MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                       int defaultButton) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override;
  std::optional<QString> openFile(FileDialogState& state) override;
  std::optional<QString> saveFile(FileDialogState& state) override;
  std::optional<QFont> chooseFont(const QFont& initial, const QString& title) override;
  std::optional<QColor> chooseColor(const QColor& initial, const QString& title) override;
};

// "Text (*.txt)|*.txt|All Files (*.*)|*.*" as Qt name filters.
QStringList toQtNameFilters(const QString& filter);

}  // namespace qv
