#pragma once
// Our tool-path viewer behind the GraphicsViewer link: a window of its own
// per editor window, with the plot, a toolbar of views and a status line of
// the program's extents, its issues and the picked line.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "viewer/graphics_viewer.h"
#include "viewer/toolpath.h"
#include "viewer/viewer_settings.h"
#include "viewer/viewer_setup_dialog.h"

class QAction;
class QLabel;

namespace qv {

class ToolPathView;

class ToolPathWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ToolPathWindow(QWidget* parent = nullptr);
  ToolPathView* view() const { return view_; }
  void showExtents(const ToolPath* path, bool metric);
  void showIssues(const ToolPath* path, int32_t startLine);
  void showPicked(int32_t documentLine);
  void checkView(ViewKind kind);

 signals:
  void setupRequested();

 private:
  ToolPathView* view_;
  QAction* viewActions_[4] = {};
  QLabel* lblExtents_;
  QLabel* lblIssues_;
  QLabel* lblLine_;
};

class ToolPathViewer : public GraphicsViewer {
  Q_OBJECT
 public:
  // The window is a top-level window owned by the editor window, so it
  // closes with it.
  explicit ToolPathViewer(QWidget* editorWindow = nullptr);
  ~ToolPathViewer() override;

  int32_t StartLine() const override { return startLine_; }
  void setStartLine(int32_t line) override { startLine_ = line; }
  void setTitle(const QString& title) override;
  bool ProgramName(QString& fileName) override;
  void ShowSetup() override;
  void ShowGraphics() override;
  void setDataFile(const QString& path) override { dataFile_ = path; }
  void ClearGraphics() override;
  void HighlightLine(int32_t line) override;

  // For tests and the window's own use.
  ToolPathWindow* window() const { return window_; }
  ViewerSetupDialog* setupDialog() const { return setup_; }
  const ToolPath* path() const { return path_.get(); }
  QString title() const { return title_; }
  QString programName() const { return programName_; }
  const QString& dataFile() const { return dataFile_; }
  const ViewerSettings& settings() const { return settings_; }

 private:
  void applySettings(const ViewerSettings& s);
  void picked(size_t move);
  void reparse();

  QPointer<ToolPathWindow> window_;
  QPointer<ViewerSetupDialog> setup_;
  std::shared_ptr<const ToolPath> path_;
  ViewerSettings settings_;
  QString title_, programName_, dataFile_;
  QByteArray data_;  // the text shown, kept for a change of settings
  int32_t startLine_ = 0;
  int32_t shownStartLine_ = 0;  // the start line of the text on show
  int32_t highlightDocLine_ = 0;
  bool cleared_ = true;
};

}  // namespace qv
