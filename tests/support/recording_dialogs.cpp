/*
 * Takes the place of the program's dialogs from construction to destruction and lets a test script
 * the user's answers. Each call first records what would have been shown, then takes the oldest
 * answer from the queue for its kind. The queues are independent, so order matters only among
 * answers of one kind.
 */
#include "tests/support/recording_dialogs.h"

#include <gtest/gtest.h>

namespace qv::test {

RecordingDialogs::RecordingDialogs() : previous_(&dialogs()) { setDialogs(this); }
RecordingDialogs::~RecordingDialogs() { setDialogs(previous_); }

const Prompt& RecordingDialogs::last() const {
  // The static empty prompt keeps the returned reference valid when nothing was recorded. A
  // reference to a recorded prompt lasts only until the next prompt or clear().
  static const Prompt none;
  return prompts_.empty() ? none : prompts_.back();
}

QStringList RecordingDialogs::texts() const {
  QStringList out;
  for (const auto& p : prompts_) out << p.text;
  return out;
}

size_t RecordingDialogs::unusedAnswers() const {
  // Anything above zero means the test queued an answer for a dialog that did not appear.
  return messages_.size() + inputs_.size() + files_.size() + fonts_.size() + colors_.size();
}

MsgResult RecordingDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                       const QString& title, int) {
  // An empty title is recorded as the default one, so tests compare against the title a user would
  // see.
  prompts_.push_back({Prompt::Message, text, title.isEmpty() ? defaultDialogTitle() : title, buttons, icon, {}});
  if (messages_.empty()) {
    if (buttons != MsgButtons::OK)
      ADD_FAILURE() << "unexpected message box: \"" << text.toStdString() << "\" (" << title.toStdString() << ")";
    // An OK-only box needs no answer.
    switch (buttons) {
      case MsgButtons::OK: return MsgResult::OK;
      // A Yes/No box has no Cancel button, so No is its refusing answer.
      case MsgButtons::YesNo: return MsgResult::No;
      default: return MsgResult::Cancel;
    }
  }
  const MsgResult r = messages_.front();
  messages_.pop_front();
  return r;
}

std::optional<QString> RecordingDialogs::inputBox(const QString& prompt, const QString& title, const QString&) {
  prompts_.push_back({Prompt::Input, prompt, title, MsgButtons::OKCancel, MsgIcon::None, {}});
  if (inputs_.empty()) {
    ADD_FAILURE() << "unexpected input box: \"" << prompt.toStdString() << "\"";
    return std::nullopt;
  }
  // The answer is copied out before pop_front destroys it. A queued nullopt plays a user's cancel
  // and, unlike an empty queue, does not fail the test.
  auto r = inputs_.front();
  inputs_.pop_front();
  return r;
}

std::optional<QString> RecordingDialogs::openFile(FileDialogState& state) {
  // The state is copied into the record before an answer changes it, so the prompt keeps the file
  // name the dialog was opened with.
  prompts_.push_back({Prompt::OpenFile, state.title, state.title, MsgButtons::OKCancel, MsgIcon::None, state});
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected open dialog: \"" << state.title.toStdString() << "\"";
    return std::nullopt;
  }
  auto r = files_.front();
  files_.pop_front();
  // Only a chosen path reaches the caller's state; after a cancel the file name stays as it was.
  if (r) state.fileName = *r;
  return r;
}

std::optional<QString> RecordingDialogs::saveFile(FileDialogState& state) {
  prompts_.push_back({Prompt::SaveFile, state.title, state.title, MsgButtons::OKCancel, MsgIcon::None, state});
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected save dialog: \"" << state.title.toStdString() << "\"";
    return std::nullopt;
  }
  auto r = files_.front();
  files_.pop_front();
  if (r) state.fileName = *r;
  return r;
}

std::optional<QFont> RecordingDialogs::chooseFont(const QFont&, const QString& title) {
  // The title is recorded as the text too, so texts() has something to show for this dialog.
  prompts_.push_back({Prompt::Font, title, title, MsgButtons::OKCancel, MsgIcon::None, {}});
  if (fonts_.empty()) {
    ADD_FAILURE() << "unexpected font dialog";
    return std::nullopt;
  }
  auto r = fonts_.front();
  fonts_.pop_front();
  return r;
}

std::optional<QColor> RecordingDialogs::chooseColor(const QColor&, const QString& title) {
  prompts_.push_back({Prompt::Color, title, title, MsgButtons::OKCancel, MsgIcon::None, {}});
  if (colors_.empty()) {
    ADD_FAILURE() << "unexpected color dialog";
    return std::nullopt;
  }
  auto r = colors_.front();
  colors_.pop_front();
  return r;
}

}  // namespace qv::test
