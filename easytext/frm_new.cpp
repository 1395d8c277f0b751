/*
 * Asks for a name in a small modal dialog and keeps one instance of it between questions. Ask
 * fetches that instance, moves it under the asking window, runs it and then either takes it back
 * to the main window or, after a cancel, unloads it. Ask tells OK from Cancel by cancelled_, which
 * it has to clear before each run because the instance is reused.
 */
#include "easytext/frm_new.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/main_window/mdi_form1.h"

namespace qv {

namespace {
// Turns null by itself when a parent deletes the dialog, so instance() then builds a new one.
QPointer<frmNew> g_loaded;

// Between uses the loaded dialog belongs to the main window, which outlives
// every Easy-Text window.
QWidget* home() { return MDIForm1::instance(); }
}  // namespace

frmNew::frmNew(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmNew"));
  setWindowTitle(QStringLiteral("New Easy Text"));
  lblLabels = new QLabel(QStringLiteral("&Name:"), this);
  lblLabels->setObjectName(QStringLiteral("lblLabels"));
  txtName = new QLineEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  // Pasted text cannot bring a double quote in either.
  txtName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"]*")), txtName));
  txtName->installEventFilter(this);
  lblLabels->setBuddy(txtName);
  cmdOK = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(lblLabels);
  row->addWidget(txtName, 1);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  resize(320, 100);

  connect(cmdOK, &QPushButton::clicked, this, &frmNew::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmNew::cmdCancel_Click);
}

QString frmNew::GetName() const { return txtName->text().trimmed(); }

bool frmNew::txtName_KeyPress(const QString& keyText) { return keyText == QLatin1String("\""); }

bool frmNew::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtName && event->type() == QEvent::KeyPress)
    if (txtName_KeyPress(static_cast<QKeyEvent*>(event)->text())) return true;
  return QDialog::eventFilter(watched, event);
}

void frmNew::cmdOK_Click() {
  // Hidden, not unloaded: the name stays for the next time.
  accept();
}

void frmNew::cmdCancel_Click() {
  cancelled_ = true;
  // The qualified call matters: a plain reject() would come back here without end.
  QDialog::reject();
}

// Escape and the title bar's close button arrive here, so they count as a cancel too.
void frmNew::reject() { cmdCancel_Click(); }

frmNew* frmNew::instance() {
  if (!g_loaded) g_loaded = new frmNew(home());
  return g_loaded;
}

void frmNew::unload() {
  if (g_loaded) {
    g_loaded->hide();
    g_loaded->deleteLater();
    // Deletion waits for the event loop; clearing the pointer now keeps instance() from handing
    // out the dying dialog.
    g_loaded = nullptr;
  }
}

QString frmNew::Ask(QWidget* owner) {
  QPointer<frmNew> d = instance();
  d->cancelled_ = false;
  // A child of the asking window stays above it, though that window keeps
  // itself above all others.
  if (owner) d->setParent(owner->window(), Qt::Dialog);
  d->txtName->setFocus();
  d->txtName->selectAll();
  d->exec();
  // The owner may have been destroyed while the dialog ran, taking its child with it; d is then
  // null.
  if (!d) return {};
  if (d->cancelled_) {
    unload();
    return {};
  }
  // Back under the main window, or the end of the asking window would delete the dialog and its
  // kept name.
  d->setParent(home(), Qt::Dialog);
  return d->GetName();
}

}  // namespace qv
