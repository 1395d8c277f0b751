#include "app/reload_document.h"

#include "app/app_state.h"
#include "app/vb_error.h"
#include "coloring/rtf_writer.h"
#include "platform/dialogs.h"
#include "platform/rich_text_box.h"

namespace qv {

namespace {
// The view is put back in at most this many corrections, so a view that
// cannot reach the old top line (a shorter text) never loops for long.
constexpr int kScrollPasses = 501;
}  // namespace

void ReloadDocument(RichTextBox& control, const QString& fileName, int16_t fileType) {
  App& a = app();
  StepRunner steps;
  int caretLine = 0;
  int firstVisible = 0;
  int caretIndex = 0;

  steps.step([&] { caretLine = control.GetLineFromChar(control.SelStart()); });
  if (fileName != a.UndoFile) steps.step([&] { control.SaveFile(a.UndoFile, 0); });
  steps.step([&] { firstVisible = control.GetFirstVisibleLine(); });
  // A caret scrolled out of view above the top edge is not brought back into
  // view; the caret goes to the start of the top line instead.
  steps.step([&] {
    caretIndex = caretLine >= firstVisible ? control.SelStart() : std::max(0, control.LineIndex(firstVisible));
  });

  // The text component lays lines out without wrapping, so the width does not
  // matter for the load; holding back the painting is what keeps the reload
  // from flickering.
  const bool updates = control.updatesEnabled();
  steps.step([&] { control.setUpdatesEnabled(false); });
  steps.step([&] {
    a.SelectedSet = 0;
    a.SelectedCategory = CatOtherText;
    BuildSample(control, 0, CatOtherText);
  });
  steps.step([&] { control.LoadFile(fileName, fileType); });
  steps.step([&] { control.setSelStart(caretIndex); });
  steps.step([&] { control.LineScroll(firstVisible - control.GetFirstVisibleLine()); });
  steps.step([&] {
    int current = control.GetFirstVisibleLine();
    for (int i = 0; i < kScrollPasses && current != firstVisible; ++i) {
      control.LineScroll(firstVisible - current);
      current = control.GetFirstVisibleLine();
    }
  });
  steps.step([&] { control.setUpdatesEnabled(updates); });

  if (const auto& e = steps.lastError()) dialogs().messageBox(e->description);
}

}  // namespace qv
