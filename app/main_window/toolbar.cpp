/*
 * Builds the toolbar from a fixed table and turns its actions into signals that carry keys. Each
 * table row becomes a separator or an action whose icon is rendered from an SVG resource and whose
 * key is stored as a property, which button() later searches. The drop-down of quick folders is
 * attached last, because it hangs on the tool button that exists only once the Open action has
 * been added.
 */
#include "app/main_window/toolbar.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVariant>

// The images live in a resource of this static library, which must be
// registered by hand (and outside any namespace).
static void initToolbarIcons() { Q_INIT_RESOURCE(toolbar_icons); }

namespace qv {

namespace {

// Key and image are separate because they can differ: Renumber shows the image Sequence.
struct Entry {
  const char* key;  // nullptr: separator
  const char* tip;
  const char* image;
};

// Key, tooltip and image of every entry, in toolbar order.
constexpr Entry kEntries[] = {
    {"New", "New document", "New"},
    {"Open", "Open an existing file", "Open"},
    {"Save", "Save document", "Save"},
    {nullptr, nullptr, nullptr},
    {"Print", "Print active document", "Print"},
    {nullptr, nullptr, nullptr},
    {"Find", "Search document for text", "Find"},
    {nullptr, nullptr, nullptr},
    {"Cut", "Cut selected text", "Cut"},
    {"Copy", "Copy selected text", "Copy"},
    {"Paste", "Insert clipboard contents", "Paste"},
    {"Delete", "Delete text", "Delete"},
    {"Undo", "Undo last operation", "Undo"},
    {nullptr, nullptr, nullptr},
    {"Codes", "Format document by specific codes", "Codes"},
    {"Modes", "Format document cutting modes", "Modes"},
    {nullptr, nullptr, nullptr},
    {"Expand", "Insert spaces", "Expand"},
    {"Renumber", "Resequence line numbers ", "Sequence"},
    {nullptr, nullptr, nullptr},
    {"Comm", "Send file to communications program", "Comm"},
    {"Help", "Open help contents", "Help"},
};

QPixmap render(QSvgRenderer& svg, int size) {
  QPixmap pm(size, size);
  // A new pixmap holds undefined pixels, and the SVG need not cover them all.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  svg.render(&p, QRectF(0, 0, size, size));
  return pm;
}

}  // namespace

// This order is not the toolbar's: Save is second here and third there.
const QStringList& ToolbarImageKeys() {
  static const QStringList keys = {QStringLiteral("New"),    QStringLiteral("Save"),     QStringLiteral("Find"),
                                   QStringLiteral("Print"),  QStringLiteral("Cut"),      QStringLiteral("Open"),
                                   QStringLiteral("Copy"),   QStringLiteral("Paste"),    QStringLiteral("Undo"),
                                   QStringLiteral("Help"),   QStringLiteral("Codes"),    QStringLiteral("Expand"),
                                   QStringLiteral("Modes"),  QStringLiteral("Sequence"), QStringLiteral("Comm"),
                                   QStringLiteral("Delete")};
  return keys;
}

QIcon ToolbarImage(const QString& key) {
  // A static local runs the registration once, on the first call and before the resource path
  // below is opened.
  static const bool registered = (initToolbarIcons(), true);
  (void)registered;
  QSvgRenderer svg(QStringLiteral(":/toolbar/") + key + QStringLiteral(".svg"));
  // An unknown key or unreadable image gives a null icon, so the button still exists without a
  // picture.
  if (!svg.isValid()) return {};
  QIcon icon;
  icon.addPixmap(render(svg, 16));
  icon.addPixmap(render(svg, 32));
  return icon;
}

MainToolbar::MainToolbar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("Toolbar1"));
  setWindowTitle(QStringLiteral("Toolbar"));
  setIconSize(QSize(16, 16));
  setMovable(false);
  setFloatable(false);
  // The toolbar is shown and hidden by the Settings menu only.
  toggleViewAction()->setEnabled(false);
  setContextMenuPolicy(Qt::PreventContextMenu);

  for (const Entry& e : kEntries) {
    if (!e.key) {
      // Separators are stored too, so positions match the table: entries_[3] is the one after
      // Save.
      entries_.append(addSeparator());
      continue;
    }
    const QString key = QString::fromLatin1(e.key);
    auto* a = new QAction(ToolbarImage(QString::fromLatin1(e.image)), key, this);
    a->setObjectName(QStringLiteral("Toolbar1_") + key);
    a->setProperty("Key", key);
    a->setToolTip(QString::fromLatin1(e.tip));
    connect(a, &QAction::triggered, this, [this, key] { emit ButtonClick(key); });
    addAction(a);
    entries_.append(a);
  }

  openMenu_ = new QMenu(this);
  openMenu_->setObjectName(QStringLiteral("Toolbar1_OpenMenu"));
  // Design texts: the first four entries read Folder1 to Folder4, the last
  // two are blank until the main window fills all six at load.
  for (int i = 1; i <= QuickFolderCount; ++i) {
    auto* a = openMenu_->addAction(i <= 4 ? QStringLiteral("Folder") + QString::number(i) : QString());
    a->setObjectName(QStringLiteral("ButtonMenu") + QString::number(i));
    // The key is read at the click rather than captured, because no Key is set here; one set later
    // is picked up, and until then the signal carries an empty string.
    connect(a, &QAction::triggered, this, [this, a] { emit ButtonMenuClick(a->property("Key").toString()); });
    quick_.append(a);
  }
  if (QToolButton* b = openButton()) {
    b->setMenu(openMenu_);
    // The arrow opens the list, while the rest of the button still triggers Open and so
    // ButtonClick.
    b->setPopupMode(QToolButton::MenuButtonPopup);
  }
}

QAction* MainToolbar::button(const QString& k) const {
  // Separators have no Key, so without the check an empty k would match the first one.
  for (QAction* a : entries_)
    if (!a->isSeparator() && key(a) == k) return a;
  return nullptr;
}

QString MainToolbar::key(const QAction* entry) { return entry ? entry->property("Key").toString() : QString(); }

QAction* MainToolbar::buttonMenu(int index) const {
  // Index 1 is quick_[0]; 0 and 7 give nullptr.
  return index >= 1 && index <= quick_.size() ? quick_.at(index - 1) : nullptr;
}

QToolButton* MainToolbar::openButton() const {
  return qobject_cast<QToolButton*>(widgetForAction(button(QStringLiteral("Open"))));
}

}  // namespace qv
