#pragma once
// Files dragged from a file manager onto the main window open as documents,
// each through OpenDocument, wherever they are dropped: on the empty work
// area, on the toolbar or on an open document (whose own drop handling would
// otherwise swallow them). Text dragged between documents is left to the
// documents.

#include <QStringList>

class QMainWindow;
class QMimeData;

namespace qv {

// The local files a drag carries, in their order; folders and anything that
// is not a local file are left out.
QStringList droppedFiles(const QMimeData* mime);

// Makes the main window take file drops.
void acceptFileDrops(QMainWindow* mainWindow);

}  // namespace qv
