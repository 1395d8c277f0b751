#pragma once
// frmEditor, the document window: one per open part program, a child window of
// the main window MDIForm1. It holds the document control rtfTextBox, which
// always fills it, a hidden scratch control RTFTemp, and a full menu tree that
// the main window shows in its menu bar while this window is active.
//
// The window finds its file name, modified flag and scheme through its slot
// in the document slot table; the slot number is kept as decimal text in Tag.
// Menu items are QActions named after their controls (mnuSave, mnuCut, ...);
// every item is wired to a handler slot of the same name with "_Click".

#include <QAction>
#include <QCursor>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "app/main_window/menu_array.h"
#include "editor/caret_display.h"
#include "editor/editing_commands.h"
#include "platform/rich_text_box.h"

class QMdiSubWindow;

namespace qv {

class ViewerLink;

class frmEditor : public QWidget {
  Q_OBJECT
 public:
  // Creates the window; its load step (Form_Load) runs here.
  explicit frmEditor(QWidget* parent = nullptr);
  ~frmEditor() override;

  // ---- Controls --------------------------------------------------------------
  RichTextBox* rtfTextBox = nullptr;  // the document
  RichTextBox* RTFTemp = nullptr;     // scratch buffer, 0 x 0, never seen
  // The link to this window's tool-path viewer (its cView), made at load.
  std::unique_ptr<ViewerLink> viewerLink;

  // The slot number as decimal text (set by whoever creates the window).
  QString Tag;
  // The slot number from Tag; -1 when Tag holds no number.
  int slot() const;
  // The window's caption (the title of its child window).
  QString Caption() const { return windowTitle(); }
  void setCaption(const QString& caption) { setWindowTitle(caption); }
  // The child window of the main window's work area that holds this window.
  QMdiSubWindow* subWindow() const;

  // ---- State -------------------------------------------------------------------
  bool m_Busy = false;           // a whole-document command of this window runs
  bool m_FileUndoable = false;   // behind FileUndoable
  bool m_FirstActivate = true;   // from load until the end of the first activation
  int16_t m_View = 0;            // 0 by modes, 1 by codes, 2 plain
  QByteArray m_CutLine;          // rich text of the line last taken by Cut Line
  int16_t SelHistIndex = 0;      // next entry of Get Last Selection
  bool m_SelRestore = false;     // Get Last Selection is setting the selection

  // ---- Properties --------------------------------------------------------------
  // True: the document can be put back from the undo file. Setting it True
  // clears it on every other editor window (they share the one undo file).
  bool FileUndoable() const { return m_FileUndoable; }
  void setFileUndoable(bool on);
  // Lines as the document control counts them (an empty document has 1).
  int LineCount() const;
  // The slot's file name: the full path, or "Untitled n" for a new document.
  QString filename() const;
  // Enables or disables the commands that must not run while the document is
  // recolored; Cut and Copy on the toolbar stay disabled either way.
  void En_Dis_able(bool state);
  // The caption of the Scheme menu item of the current scheme; assigning a
  // name picks every scheme item of that caption.
  QString Scheme() const;
  void setScheme(const QString& name);

  // ---- Commands (reached from the menus, the toolbar and macros) -------------
  void AddSpaces();
  void RemoveSpaces();
  void JunkFilter();
  void Undo();
  void Cut();
  void Copy();
  void Paste();
  void Save();
  void PrintFile();
  void PrintPlain();
  void ShowLineNum();
  void ReNumber();
  void Colorize(int16_t mode);
  void SetDefaultColor();

  // The save prompt of a changed document; true refuses the close.
  bool QuerySave();

  // The window's and the document's background: that of the current scheme.
  void applySchemeBackground();
  // Applies the undo and selection rules to the menus and the toolbar.
  void applyUndoState();
  void applySelectionState();

  // ---- Menus ---------------------------------------------------------------------
  // The top menus in menu-bar order (Procedures last, hidden in the bar).
  const QList<QMenu*>& menus() const { return menus_; }

  QMenu* mnuFile = nullptr;
  QAction *mnuNew = nullptr, *mnuOpen = nullptr, *mnuClose = nullptr, *mnuSave = nullptr;
  QMenu* mnuSaveAs = nullptr;
  QAction *mnuSaveAsTXT = nullptr, *mnuSaveRTF = nullptr;
  QMenu* mnuPrint = nullptr;
  QAction *mnuPrintPlain = nullptr, *mnuPrintAsRtf = nullptr;
  QMenu* mnuSend = nullptr;
  MenuArray* mnuShell = nullptr;       // Send-To programs, item 0 "Empty"
  MenuArray* mnuRecentFile = nullptr;  // 0 separator, 1 to 8 recent files
  QAction* mnuExit = nullptr;

  QMenu* mnuEdit = nullptr;
  QAction *mnuUndo = nullptr, *mnuCut = nullptr, *mnuCutLine = nullptr, *mnuCutToEnd = nullptr,
          *mnuCopy = nullptr, *mnuPaste = nullptr, *mnuPasteLine = nullptr, *mnuAppend = nullptr,
          *mnuCleaeClip = nullptr, *mnuSelectAll = nullptr, *mnuGetLast = nullptr, *mnuFind = nullptr,
          *mnuReplace = nullptr, *mnuSetReplace = nullptr, *mnuUcase = nullptr, *mnuLcase = nullptr,
          *mnuTitlecase = nullptr;

  QMenu* mnuView = nullptr;
  MenuArray* mnuModal = nullptr;  // 0 View Modes, 1 View Codes, 2 Reload
  QMenu* mnuGraphics = nullptr;
  QAction *mnuGraphicsSetup = nullptr, *mnuShow = nullptr;

  QMenu* mnuColorSchemes = nullptr;
  MenuArray* mnuScheme = nullptr;  // one item per scheme, from 1

  QMenu* mnuOptions = nullptr;
  QAction *mnuResequence = nullptr, *mnuAddSpaces = nullptr, *mnuRemove = nullptr, *mnuOperate = nullptr,
          *mnuJunkFilter = nullptr, *mnueasytext = nullptr;

  QMenu* mnuSettings = nullptr;
  QAction *mnuEditSchemes = nullptr, *mnuToolbar = nullptr, *mnuStatus = nullptr, *mnuAuto = nullptr,
          *mnuSendto = nullptr;

  QMenu* mnuWindow = nullptr;
  QAction *mnuCascade = nullptr, *mnuTileVert = nullptr, *mnuTilrHoriz = nullptr;

  QMenu* mnuMacro = nullptr;
  MenuArray* mnuExecuteMacro = nullptr;  // 0 Execute File, 1 Execute
  QAction* mnuReset = nullptr;

  QMenu* mnuHelp = nullptr;
  QAction *mnuContents = nullptr, *mnuAbout = nullptr, *mnuRead = nullptr;

  QMenu* mnuProcedures = nullptr;
  MenuArray* mnuProcc = nullptr;  // macro procedures, item 1 "List"

  // The open windows listed below the Window menu's three items.
  QList<QAction*> windowListItems() const { return windowList_; }

 public slots:
  // ---- Window events ---------------------------------------------------------------
  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  // True when the close may go ahead.
  bool Form_QueryUnload();
  void Form_Unload();

  // ---- Events of the document control ------------------------------------------
  void rtfTextBox_Change();
  void rtfTextBox_SelChange();
  void rtfTextBox_KeyDown(int* keyCode, int shift);
  void rtfTextBox_KeyUp(int* keyCode, int shift);
  void rtfTextBox_MouseDown(int button, int shift, int x, int y);
  void rtfTextBox_MouseMove(int button, int shift, int x, int y);
  void rtfTextBox_MouseUp(int button, int shift, int x, int y);

  // ---- Graphics viewer ---------------------------------------------------------------
  void cView_CurrentLine(int line);

  // ---- File ----------------------------------------------------------------------------
  void mnuNew_Click();
  void mnuOpen_Click();
  void mnuClose_Click();
  void mnuSave_Click();
  void mnuSaveAsTXT_Click();
  void mnuSaveRTF_Click();
  void mnuPrintPlain_Click();
  void mnuPrintAsRtf_Click();
  void mnuShell_Click(int index);
  void mnuRecentFile_Click(int index);
  void mnuExit_Click();

  // ---- Edit ----------------------------------------------------------------------------
  void mnuUndo_Click();
  void mnuCut_Click();
  void mnuCutLine_Click();
  void mnuCutToEnd_Click();
  void mnuCopy_Click();
  void mnuPaste_Click();
  void mnuPasteLine_Click();
  void mnuAppend_Click();
  void mnuCleaeClip_Click();
  void mnuSelectAll_Click();
  void mnuGetLast_Click();
  void mnuFind_Click();
  void mnuReplace_Click();
  void mnuSetReplace_Click();
  void mnuUcase_Click();
  void mnuLcase_Click();
  void mnuTitlecase_Click();

  // ---- View and Scheme -----------------------------------------------------------------
  void mnuModal_Click(int index);
  void mnuGraphicsSetup_Click();
  void mnuShow_Click();
  void mnuScheme_Click(int index);

  // ---- Options -------------------------------------------------------------------------
  void mnuResequence_Click();
  void mnuAddSpaces_Click();
  void mnuRemove_Click();
  void mnuOperate_Click();
  void mnuJunkFilter_Click();
  void mnueasytext_Click();

  // ---- Settings ------------------------------------------------------------------------
  void mnuSettings_Click();
  void mnuEditSchemes_Click();
  void mnuToolbar_Click();
  void mnuStatus_Click();
  void mnuAuto_Click();
  void mnuSendto_Click();

  // ---- Window --------------------------------------------------------------------------
  void mnuWindow_Click();
  void mnuCascade_Click();
  void mnuTileVert_Click();
  void mnuTilrHoriz_Click();

  // ---- Macro and Procedures ------------------------------------------------------------
  void mnuExecuteMacro_Click(int index);
  void mnuReset_Click();
  void mnuProcc_Click(int index);

  // ---- Help ----------------------------------------------------------------------------
  void mnuContents_Click();
  void mnuAbout_Click();
  void mnuRead_Click();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildMenus();
  QAction* item(QMenu* menu, const char* name, const QString& caption, void (frmEditor::*handler)(),
                const QKeySequence& shortcut = QKeySequence());
  QMenu* topMenu(const char* name, const QString& caption);

  QList<QMenu*> menus_;
  QList<QAction*> windowList_;
  QAction* windowListSeparator_ = nullptr;
  bool unloaded_ = false;
};

// The open editor windows (slots that are not free), in slot order.
QList<frmEditor*> editorWindows();

}  // namespace qv
