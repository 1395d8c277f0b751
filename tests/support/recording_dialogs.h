#pragma once
// The test stand-in for every dialog: it records each prompt and answers from
// a queue. A prompt with no queued answer fails the running test with the
// prompt's text and returns the cancelling answer, so no test can hang.

#include <QStringList>
#include <deque>
#include <variant>
#include <vector>

#include "platform/dialogs.h"

namespace qv::test {

struct Prompt {
  enum Kind { Message, Input, OpenFile, SaveFile, Font, Color } kind = Message;
  QString text;
  QString title;
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  FileDialogState file;  // for file dialogs: the state as the dialog was shown
};

class RecordingDialogs : public Dialogs {
 public:
  RecordingDialogs();
  ~RecordingDialogs() override;

  // Answers, used in order per kind.
  void answerMessage(MsgResult r) { messages_.push_back(r); }
  void answerInput(std::optional<QString> s) { inputs_.push_back(std::move(s)); }
  void answerFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
  void answerFont(std::optional<QFont> f) { fonts_.push_back(std::move(f)); }
  void answerColor(std::optional<QColor> c) { colors_.push_back(std::move(c)); }

  const std::vector<Prompt>& prompts() const { return prompts_; }
  const Prompt& last() const;
  QStringList texts() const;
  void clear() { prompts_.clear(); }
  // Answers queued but never asked for.
  size_t unusedAnswers() const;

  MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                       int defaultButton) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override;
  std::optional<QString> openFile(FileDialogState& state) override;
  std::optional<QString> saveFile(FileDialogState& state) override;
  std::optional<QFont> chooseFont(const QFont& initial, const QString& title) override;
  std::optional<QColor> chooseColor(const QColor& initial, const QString& title) override;

 private:
  std::vector<Prompt> prompts_;
  std::deque<MsgResult> messages_;
  std::deque<std::optional<QString>> inputs_;
  std::deque<std::optional<QString>> files_;
  std::deque<std::optional<QFont>> fonts_;
  std::deque<std::optional<QColor>> colors_;
  Dialogs* previous_ = nullptr;
};

}  // namespace qv::test
