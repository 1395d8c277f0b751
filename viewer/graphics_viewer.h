#pragma once
// The editor's link to a tool-path viewer. Each editor window holds one
// viewer (its cView) for as long as it lives. The editor writes the program
// text to the data file and drives the viewer through these operations; the
// viewer raises CurrentLine when the user picks a move in the plot.
//
// Operations that fail throw VbError; the editor reports the description.
//
// Beyond the classic operations the viewer offers HighlightLine, called as
// the editor's caret moves, so that the move of the caret's line stands out
// in the plot: picking works both ways.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace qv {

class GraphicsViewer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~GraphicsViewer() override = default;

  // The document line (counted from 0) from which the plotted text starts.
  virtual int32_t StartLine() const = 0;
  virtual void setStartLine(int32_t line) = 0;
  // Title for the viewer: the editor window's caption.
  virtual void setTitle(const QString& title) = 0;
  // Which document the viewer serves. The editor ignores the result.
  virtual bool ProgramName(QString& fileName) = 0;
  // The viewer's own settings.
  virtual void ShowSetup() = 0;
  // Reads the data file and shows the plot.
  virtual void ShowGraphics() = 0;
  // Full path of the file that holds the text to plot.
  virtual void setDataFile(const QString& path) = 0;
  // Drops what was shown before: the next ShowGraphics starts afresh.
  virtual void ClearGraphics() = 0;
  // The document line (from 1) of the editor's caret; its moves are
  // highlighted while the plot is open. 0 or less: none.
  virtual void HighlightLine(int32_t line) = 0;

 signals:
  // A document line (from 1) the user picked in the plot.
  void CurrentLine(qint32& line);
};

// Creates the viewer of one editor window (parent: that window). Tests
// install their own factory; without one the program's tool-path viewer is
// made. A factory may throw VbError when no viewer can be made.
using GraphicsViewerFactory = std::function<std::unique_ptr<GraphicsViewer>(QWidget* editorWindow)>;
std::unique_ptr<GraphicsViewer> CreateGraphicsViewer(QWidget* editorWindow);
void setGraphicsViewerFactory(GraphicsViewerFactory factory);

}  // namespace qv
