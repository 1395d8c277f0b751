/*
 * Shows a program file as a plot in its own window and ties the moves to lines of the edited
 * document. ShowGraphics() reads dataFile_, parses it and hands the path to the view; data_ keeps
 * the text so that changed settings can be applied without the file. A click travels from the view
 * through picked() to HighlightLine() and the CurrentLine signal. The data file and start line
 * must be set before ShowGraphics(), which throws without a file name and copies the start line.
 */
#include "viewer/toolpath_viewer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/vb_error.h"
#include "viewer/toolpath_view.h"
#include "viewer/viewer_setup_dialog.h"

namespace qv {

// ---- the factory

namespace {
GraphicsViewerFactory& factorySlot() {
  static GraphicsViewerFactory f;
  return f;
}
}  // namespace

std::unique_ptr<GraphicsViewer> CreateGraphicsViewer(QWidget* editorWindow) {
  // An empty factory counts as none, so passing one to setGraphicsViewerFactory() brings back
  // ToolPathViewer.
  if (const auto& f = factorySlot()) return f(editorWindow);
  return std::make_unique<ToolPathViewer>(editorWindow);
}

void setGraphicsViewerFactory(GraphicsViewerFactory factory) { factorySlot() = std::move(factory); }

// ---- the window

ToolPathWindow::ToolPathWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmToolPath"));
  setWindowTitle(tr("Tool Path"));
  resize(820, 620);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrToolPath"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  view_ = new ToolPathView(this);
  auto* group = new QActionGroup(this);
  const char* const captions[4] = {"&Top", "&Front", "&Side", "&Isometric"};
  const char* const names[4] = {"actTop", "actFront", "actSide", "actIso"};
  const char* const keys[4] = {"T", "R", "S", "I"};
  // The index doubles as the ViewKind value, so the tables above must follow the order of that
  // enum. setChecked() does not emit triggered, so checkView() can tick a button without setting
  // the view, and fitting it, again.
  for (int i = 0; i < 4; ++i) {
    QAction* a = bar->addAction(tr(captions[i]));
    a->setObjectName(QLatin1String(names[i]));
    a->setCheckable(true);
    a->setShortcut(QKeySequence(QLatin1String(keys[i])));
    a->setShortcutContext(Qt::WindowShortcut);
    group->addAction(a);
    viewActions_[i] = a;
    connect(a, &QAction::triggered, this, [this, i] { view_->setViewKind(ViewKind(i)); });
  }
  viewActions_[0]->setChecked(true);
  connect(view_, &ToolPathView::viewChanged, this, [this] { checkView(view_->viewKind()); });
  bar->addSeparator();
  QAction* fit = bar->addAction(tr("Fi&t"));
  fit->setObjectName(QStringLiteral("actFit"));
  fit->setToolTip(tr("Show the whole program (Home)"));
  connect(fit, &QAction::triggered, view_, &ToolPathView::fit);
  QAction* setup = bar->addAction(tr("S&etup"));
  setup->setObjectName(QStringLiteral("actSetup"));
  connect(setup, &QAction::triggered, this, &ToolPathWindow::setupRequested);

  auto* status = new QStatusBar(this);
  lblExtents_ = new QLabel(status);
  lblExtents_->setObjectName(QStringLiteral("lblExtents"));
  lblIssues_ = new QLabel(status);
  lblIssues_->setObjectName(QStringLiteral("lblIssues"));
  lblLine_ = new QLabel(status);
  lblLine_->setObjectName(QStringLiteral("lblLine"));
  status->addWidget(lblExtents_, 1);
  status->addWidget(lblIssues_);
  status->addPermanentWidget(lblLine_);
  status->setSizeGripEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(view_, 1);
  layout->addWidget(status);
  view_->setFocus();
}

void ToolPathWindow::checkView(ViewKind kind) { viewActions_[int(kind)]->setChecked(true); }

void ToolPathWindow::showExtents(const ToolPath* path, bool metric) {
  if (!path || path->extents.empty()) {
    lblExtents_->setText(path ? tr("No moves") : QString());
    return;
  }
  const int decimals = metric ? 3 : 4;
  const Box3& e = path->extents;
  auto range = [&](const char* axis, double lo, double hi) {
    return QStringLiteral("%1 %2 to %3").arg(QLatin1String(axis)).arg(lo, 0, 'f', decimals).arg(hi, 0, 'f', decimals);
  };
  lblExtents_->setText(QStringLiteral("%1    %2    %3    %4")
                           .arg(range("X", e.min.x, e.max.x), range("Y", e.min.y, e.max.y),
                                range("Z", e.min.z, e.max.z), metric ? tr("mm") : tr("inch")));
}

void ToolPathWindow::showIssues(const ToolPath* path, int32_t startLine) {
  if (!path || path->issueCount == 0) {
    lblIssues_->clear();
    lblIssues_->setToolTip(QString());
    return;
  }
  lblIssues_->setText(path->issueCount == 1 ? tr("1 block not drawn as written")
                                            : tr("%1 blocks not drawn as written").arg(path->issueCount));
  QStringList tips;
  for (size_t i = 0; i < path->issues.size() && i < 20; ++i)
    tips << tr("Line %1: %2").arg(qint64(path->issues[i].line) + startLine + 1).arg(path->issues[i].text);
  if (path->issueCount > qint64(tips.size())) tips << tr("...");
  lblIssues_->setToolTip(tips.join(QLatin1Char('\n')));
}

void ToolPathWindow::showPicked(int32_t documentLine) {
  lblLine_->setText(documentLine > 0 ? tr("Line %1").arg(documentLine) : QString());
}

// ---- the viewer

ToolPathViewer::ToolPathViewer(QWidget* editorWindow) : GraphicsViewer(nullptr) {
  window_ = new ToolPathWindow(editorWindow);
  settings_ = ViewerSettings::load();
  window_->view()->setPathStyle(settings_.style(), settings_.highlight);
  connect(window_->view(), &ToolPathView::movePicked, this, [this](qulonglong m) { picked(size_t(m)); });
  connect(window_, &ToolPathWindow::setupRequested, this, &ToolPathViewer::ShowSetup);
}

// Either may already be gone with its parent: the dialog is a child of the window, and the window
// of the editor window. The QPointers then read null and delete does nothing.
ToolPathViewer::~ToolPathViewer() {
  delete setup_.data();
  delete window_.data();
}

void ToolPathViewer::setTitle(const QString& title) {
  title_ = title;
  if (window_) window_->setWindowTitle(title.isEmpty() ? tr("Tool Path") : tr("Tool Path - %1").arg(title));
}

bool ToolPathViewer::ProgramName(QString& fileName) {
  programName_ = fileName;
  return true;
}

void ToolPathViewer::ShowSetup() {
  // While a dialog exists it is only brought forward, which leaves the entries in it alone. A new
  // one starts from the stored settings and does not block; its changes come back through applied.
  if (setup_) {
    setup_->raise();
    setup_->activateWindow();
    return;
  }
  settings_ = ViewerSettings::load();
  setup_ = new ViewerSetupDialog(settings_, window_);
  if (!programName_.isEmpty()) setup_->setWindowTitle(tr("Tool Path Setup - %1").arg(QFileInfo(programName_).fileName()));
  connect(setup_, &ViewerSetupDialog::applied, this, &ToolPathViewer::applySettings);
  setup_->show();
  setup_->raise();
}

void ToolPathViewer::applySettings(const ViewerSettings& s) {
  // Must be worked out before settings_ is overwritten. Colours and arc tolerance affect the
  // drawing alone, but these three go into parseOptions() and need a new parse.
  const bool parseChanged = s.metric != settings_.metric || s.plane != settings_.plane ||
                            s.skipBlockDelete != settings_.skipBlockDelete;
  settings_ = s;
  if (!window_) return;
  window_->view()->setPathStyle(settings_.style(), settings_.highlight);
  if (parseChanged && path_) reparse();
}

// Parses the kept text again without touching zoom, pan or start line. The caller must have
// checked window_. The highlight is set again because HighlightLine() tests it against the
// lineCount of the new path.
void ToolPathViewer::reparse() {
  path_ = std::make_shared<const ToolPath>(ParseToolPath(data_, settings_.parseOptions()));
  window_->view()->setPath(path_, false);
  window_->showExtents(path_.get(), settings_.metric);
  window_->showIssues(path_.get(), shownStartLine_);
  HighlightLine(highlightDocLine_);
}

void ToolPathViewer::ShowGraphics() {
  // Both throws come before data_ and path_ change, so a failed call leaves the previous plot on
  // show.
  if (dataFile_.isEmpty()) throw VbError(52, vbErrorDescription(52));
  QFile f(dataFile_);
  if (!f.open(QIODevice::ReadOnly)) {
    const int n = f.exists() ? 75 : 53;
    throw VbError(n, vbErrorDescription(n));
  }
  // Restores the cursor however the function is left, also by an exception while parsing.
  struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  } wait;
  data_ = f.readAll();
  f.close();
  settings_ = ViewerSettings::load();
  window_->view()->setPathStyle(settings_.style(), settings_.highlight);
  // A copy, so that a later setStartLine() does not shift the line numbers of the plot on show.
  shownStartLine_ = startLine_;
  // The first plot, or the first after ClearGraphics(), opens fitted in the configured view; a
  // repeated one keeps the user's view kind, zoom and pan. The kind is set before the path so that
  // the fit in setPath() uses it.
  const bool fresh = cleared_ || !path_;
  path_ = std::make_shared<const ToolPath>(ParseToolPath(data_, settings_.parseOptions()));
  if (fresh) {
    window_->checkView(settings_.view);
    window_->view()->setViewKind(settings_.view);
  }
  window_->view()->setPath(path_, fresh);
  window_->showExtents(path_.get(), settings_.metric);
  window_->showIssues(path_.get(), shownStartLine_);
  window_->showPicked(0);
  cleared_ = false;
  HighlightLine(highlightDocLine_);
  if (window_->isMinimized()) window_->showNormal();
  else window_->show();
  window_->raise();
  window_->activateWindow();
}

// highlightDocLine_ is kept, so the next ShowGraphics() marks the same document line again if the
// new text contains it.
void ToolPathViewer::ClearGraphics() {
  path_.reset();
  data_.clear();
  cleared_ = true;
  if (!window_) return;
  window_->view()->setPath(nullptr, true);
  window_->showExtents(nullptr, settings_.metric);
  window_->showIssues(nullptr, 0);
  window_->showPicked(0);
}

void ToolPathViewer::HighlightLine(int32_t line) {
  highlightDocLine_ = line;
  if (!window_) return;
  // Document lines count from 1; the plotted text begins at the start line.
  const int32_t local = line > 0 && path_ ? line - 1 - shownStartLine_ : -1;
  window_->view()->setHighlightLine(local >= 0 && local < path_->lineCount ? local : -1);
}

void ToolPathViewer::picked(size_t move) {
  if (!path_ || move >= path_->moves.size()) return;
  qint32 line = path_->moves[move].line + shownStartLine_ + 1;
  HighlightLine(line);
  window_->showPicked(line);
  emit CurrentLine(line);
}

}  // namespace qv
