/*
 * Builds the tool path setup window and carries its values back out. The dialog edits its own copy
 * of the settings: color picks are written into that copy at once, while the other controls keep
 * their values until current() reads them. OK first checks the typed tolerance, then saves the
 * collected settings, emits applied and closes; Cancel closes without saving or emitting, so the
 * copy and its picked colors are dropped.
 */
#include "viewer/viewer_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs.h"

namespace qv {

namespace {

const char* const kMotionCaptions[4] = {"Rapid (G00)", "Feed (G01)", "Clockwise arc (G02)",
                                        "Counter-clockwise arc (G03)"};
// Object names in the same order as kMotionCaptions and motionColors; one index ties caption,
// button and color together, so all three must be reordered as one.
const char* const kMotionNames[4] = {"cmdRapidColor", "cmdFeedColor", "cmdCWColor", "cmdCCWColor"};

}  // namespace

ViewerSetupDialog::ViewerSetupDialog(const ViewerSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("frmViewerSetup"));
  setWindowTitle(tr("Tool Path Setup"));
  // Qt deletes the dialog once it closes, so it must be created with new, and its pointer must not
  // be used after OK or Cancel.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* colors = new QGroupBox(tr("Colors"), this);
  auto* grid = new QGridLayout(colors);
  chkSchemeColors_ = new QCheckBox(tr("Use the colors of the current scheme"), colors);
  chkSchemeColors_->setObjectName(QStringLiteral("chkSchemeColors"));
  chkSchemeColors_->setChecked(settings_.useSchemeColors);
  grid->addWidget(chkSchemeColors_, 0, 0, 1, 2);
  // Row 0 holds the check box, so color i goes in row i + 1: rows 1 to 4, with the background and
  // highlight following in rows 5 and 6.
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(colors);
    b->setObjectName(QLatin1String(kMotionNames[i]));
    cmdMotion_[size_t(i)] = b;
    grid->addWidget(new QLabel(tr(kMotionCaptions[i]), colors), i + 1, 0);
    grid->addWidget(b, i + 1, 1);
    paintButton(b, settings_.motionColors[size_t(i)]);
    // i and b are captured by value because both go out of scope after each pass, long before a
    // click.
    connect(b, &QPushButton::clicked, this,
            [this, i, b] { pickColor(settings_.motionColors[size_t(i)], b, tr(kMotionCaptions[i])); });
  }
  cmdBackground_ = new QPushButton(colors);
  cmdBackground_->setObjectName(QStringLiteral("cmdBackgroundColor"));
  grid->addWidget(new QLabel(tr("Background"), colors), 5, 0);
  grid->addWidget(cmdBackground_, 5, 1);
  paintButton(cmdBackground_, settings_.background);
  connect(cmdBackground_, &QPushButton::clicked, this,
          [this] { pickColor(settings_.background, cmdBackground_, tr("Background")); });
  cmdHighlight_ = new QPushButton(colors);
  cmdHighlight_->setObjectName(QStringLiteral("cmdHighlightColor"));
  grid->addWidget(new QLabel(tr("Highlighted line"), colors), 6, 0);
  grid->addWidget(cmdHighlight_, 6, 1);
  paintButton(cmdHighlight_, settings_.highlight);
  connect(cmdHighlight_, &QPushButton::clicked, this,
          [this] { pickColor(settings_.highlight, cmdHighlight_, tr("Highlighted line")); });
  connect(chkSchemeColors_, &QCheckBox::toggled, this, &ViewerSetupDialog::updateEnabled);

  auto* program = new QGroupBox(tr("Program"), this);
  auto* form = new QFormLayout(program);
  cboPlane_ = new QComboBox(program);
  cboPlane_->setObjectName(QStringLiteral("cboPlane"));
  cboPlane_->addItem(tr("G17 (XY)"), 17);
  cboPlane_->addItem(tr("G18 (ZX)"), 18);
  cboPlane_->addItem(tr("G19 (YZ)"), 19);
  // The item data are the integer values of Plane, so the lookup doesn't depend on item order;
  // current() casts the data back.
  cboPlane_->setCurrentIndex(cboPlane_->findData(int(settings_.plane)));
  form->addRow(tr("Starting plane"), cboPlane_);
  cboUnits_ = new QComboBox(program);
  cboUnits_->setObjectName(QStringLiteral("cboUnits"));
  cboUnits_->addItem(tr("Millimetres (G21)"), true);
  cboUnits_->addItem(tr("Inches (G20)"), false);
  // Units are matched by position: index 0 must stay metric, as current() tests for it.
  cboUnits_->setCurrentIndex(settings_.metric ? 0 : 1);
  form->addRow(tr("Starting units"), cboUnits_);
  // QString::number writes a decimal point whatever the user's locale, which is why the text is
  // parsed with the C locale later.
  txtTolerance_ = new QLineEdit(QString::number(settings_.arcTolerance, 'g', 6), program);
  txtTolerance_->setObjectName(QStringLiteral("txtTolerance"));
  form->addRow(tr("Arc tolerance"), txtTolerance_);
  chkSkipBlock_ = new QCheckBox(tr("Leave out block-skip lines"), program);
  chkSkipBlock_->setObjectName(QStringLiteral("chkSkipBlock"));
  chkSkipBlock_->setChecked(settings_.skipBlockDelete);
  form->addRow(QString(), chkSkipBlock_);
  cboView_ = new QComboBox(program);
  cboView_->setObjectName(QStringLiteral("cboView"));
  // The index is cast to and from ViewKind, so these items must keep the order of its values.
  cboView_->addItems({tr("Top"), tr("Front"), tr("Side"), tr("Isometric")});
  cboView_->setCurrentIndex(int(settings_.view));
  form->addRow(tr("First view"), cboView_);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("cmdOK"));
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(ok, &QPushButton::clicked, this, &ViewerSetupDialog::cmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &ViewerSetupDialog::cmdCancel_Click);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(colors);
  layout->addWidget(program);
  layout->addWidget(buttons);
  // The check box was set before its signal was connected, so the initial enabled state has to be
  // applied here.
  updateEnabled();
}

void ViewerSetupDialog::paintButton(QPushButton* button, const QColor& c) {
  button->setText(c.name());
  // Lightness runs from 0 to 255; below 128 the text turns white to stay readable. Pure blue (0,
  // 0, 200) has lightness 100 and gets white text.
  button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                            .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

// target refers to a field of settings_, so a chosen color lands in the working copy directly. If
// the chooser returns nothing, color and button stay as they are.
void ViewerSetupDialog::pickColor(QColor& target, QPushButton* button, const QString& title) {
  if (const auto c = dialogs().chooseColor(target, title)) {
    target = *c;
    paintButton(button, target);
  }
}

// The highlight button is left out, as that color can be edited whether or not the scheme's colors
// are in use.
void ViewerSetupDialog::updateEnabled() {
  const bool own = !chkSchemeColors_->isChecked();
  for (QPushButton* b : cmdMotion_) b->setEnabled(own);
  cmdBackground_->setEnabled(own);
}

// Starts from settings_ because the picked colors live only there, then overlays the controls. A
// tolerance that doesn't parse keeps the value the dialog opened with; one outside the range is
// clamped, so 25 gives 10.
ViewerSettings ViewerSetupDialog::current() const {
  ViewerSettings s = settings_;
  s.useSchemeColors = chkSchemeColors_->isChecked();
  s.plane = Plane(cboPlane_->currentData().toInt());
  s.metric = cboUnits_->currentIndex() == 0;
  s.skipBlockDelete = chkSkipBlock_->isChecked();
  s.view = ViewKind(cboView_->currentIndex());
  bool ok = false;
  const double tol = QLocale::c().toDouble(txtTolerance_->text().trimmed(), &ok);
  if (ok) s.arcTolerance = std::clamp(tol, kMinArcTolerance, kMaxArcTolerance);
  return s;
}

void ViewerSetupDialog::cmdOK_Click() {
  bool ok = false;
  const double tol = QLocale::c().toDouble(txtTolerance_->text().trimmed(), &ok);
  // This test must come before current(), which would silently clamp or replace a bad entry
  // instead of reporting it. On failure the dialog stays open with the text selected for retyping.
  if (!ok || tol < kMinArcTolerance || tol > kMaxArcTolerance) {
    dialogs().messageBox(tr("The arc tolerance must be a number from %1 to %2.")
                             .arg(kMinArcTolerance)
                             .arg(kMaxArcTolerance),
                         MsgButtons::OK, MsgIcon::Exclamation, tr("Tool Path Setup"));
    txtTolerance_->setFocus();
    txtTolerance_->selectAll();
    return;
  }
  const ViewerSettings s = current();
  s.save();
  // Saved before the signal, so a receiver that reloads the settings from the store finds the new
  // values.
  emit applied(s);
  accept();
}

void ViewerSetupDialog::cmdCancel_Click() { reject(); }

}  // namespace qv
