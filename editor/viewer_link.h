#pragma once
// The editor window's side of the link to the tool-path viewer: the viewer
// object of the window (cView), View > Graphics > Show and Setup, the line
// the viewer reports back, and the caret's line shown in the plot.
//
// Show writes the text to plot to "Grafx.TXT": the selection when it holds 11
// characters or more, the whole document otherwise. The start line handed to
// the viewer is the document line on which that text begins, so that a move
// picked in the plot selects its own line of the document.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "viewer/graphics_viewer.h"

class QWidget;

namespace qv {

class RichTextBox;

class ViewerLink {
 public:
  // window: the editor window (its caption is the viewer's title, it comes
  // to the front on a picked line); box: its document; fileName: the
  // document's file name as the slot holds it.
  ViewerLink(QWidget* window, RichTextBox* box, std::function<QString()> fileName);
  ~ViewerLink();
  ViewerLink(const ViewerLink&) = delete;
  ViewerLink& operator=(const ViewerLink&) = delete;

  // Makes the viewer object (at load); throws VbError when none can be made,
  // and the window goes on without one.
  void create();
  // Lets the viewer go (at unload).
  void release();
  GraphicsViewer* cView() const { return cView_.get(); }

  void mnuShow_Click();
  void mnuGraphicsSetup_Click();
  // The viewer picked document line n (from 1).
  void cView_CurrentLine(int n);
  // The caret moved: the viewer highlights the caret's line.
  void caretMoved();

  // The start line Show hands to the viewer for the current selection.
  int startLineForSelection() const;
  // What the last Show remembered (0 before the first).
  int lastSelLength() const { return lastSelLength_; }
  int lastLineCount() const { return lastLineCount_; }

  // Fewer characters than this selected: the whole document is plotted.
  static constexpr int kMinSelection = 11;

 private:
  GraphicsViewer& viewer() const;

  QPointer<QWidget> window_;
  QPointer<RichTextBox> box_;
  std::function<QString()> fileName_;
  std::unique_ptr<GraphicsViewer> cView_;
  QMetaObject::Connection picked_;
  int lastSelLength_ = 0;
  int lastLineCount_ = 0;
};

}  // namespace qv
