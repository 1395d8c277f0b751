/*
 * Builds the About window, fills it and runs it modally. ShowAboutBox creates the one instance,
 * held in g_about, sets fCallingForm and ShowOK, and then blocks in exec(). The constructor only
 * lays out the widgets; the first show event calls Form_Load, which reads the version information,
 * the memory status and the kernel's name into them. The two caller fields are read at that point,
 * so they must be set before exec().
 */
#include "info/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "info/program_icon.h"
#include "info/system_report.h"
#include "info/version_info.h"

namespace qv {

namespace {

// Qt sets this to null when the box is destroyed, by whatever route, so a null test is enough to
// tell whether one exists.
QPointer<AboutBox> g_about;

// The designer's "MS Sans Serif": taken when the system has it, otherwise the
// closest sans-serif face.
QFont dialogFont(int pointSize, bool bold = false) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(pointSize);
  f.setBold(bold);
  return f;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setFont(font);
  l->setWordWrap(true);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

QFrame* makeLine(QWidget* parent, const char* name) {
  auto* line = new QFrame(parent);
  line->setObjectName(QLatin1String(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // The fields are plain pointers: the window is the parent of these widgets and deletes them with
  // itself.
  ImgIcon = new QLabel(this);
  ImgIcon->setObjectName(QStringLiteral("ImgIcon"));
  ImgIcon->setFixedSize(48, 48);
  ImgIcon->setAlignment(Qt::AlignCenter);
  lbProgram = makeLabel(this, "lbProgram", dialogFont(14, true));
  lbComments = makeLabel(this, "lbComments", dialogFont(9));
  lbVersion = makeLabel(this, "lbVersion", dialogFont(9));
  lbCopyright = makeLabel(this, "lbCopyright", dialogFont(9));
  lbInfo = makeLabel(this, "lbInfo", dialogFont(9));
  // makeLabel turns wrapping on; the report brings its own line breaks, and its lines must not be
  // split.
  lbInfo->setWordWrap(false);
  Line1 = makeLine(this, "Line1");
  Line2 = makeLine(this, "Line2");
  cmdOK = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &AboutBox::cmdOK_Click);

  auto* text = new QVBoxLayout;
  text->setSpacing(4);
  text->addWidget(lbProgram);
  text->addWidget(lbVersion);
  text->addWidget(lbComments);
  text->addStretch(1);

  auto* top = new QHBoxLayout;
  top->setSpacing(14);
  top->addWidget(ImgIcon, 0, Qt::AlignTop);
  top->addLayout(text, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lbInfo, 1);
  bottom->addWidget(cmdOK, 0, Qt::AlignBottom);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(14, 14, 14, 12);
  root->addLayout(top);
  root->addWidget(Line1);
  root->addWidget(lbCopyright);
  root->addWidget(Line2);
  root->addLayout(bottom);
  setMinimumWidth(420);
}

AboutBox::~AboutBox() = default;

void AboutBox::showEvent(QShowEvent* event) {
  // Show events also arrive when a minimized window is restored; loaded_ keeps those from reading
  // the system again.
  if (!loaded_) Form_Load();
  QDialog::showEvent(event);
}

void AboutBox::Form_Load() {
  loaded_ = true;
  const VersionInfo v = programVersionInfo();
  // 1. The calling window's icon; a window without one shows the program's.
  QIcon icon = fCallingForm ? fCallingForm->windowIcon() : QIcon();
  // An icon that is not null but lists no sizes is replaced as well.
  if (icon.isNull() || icon.availableSizes().isEmpty()) icon = programIcon();
  // The pixmap is at most 32 by 32 and sits centred in the 48 by 48 label, so at least 8 pixels
  // stay free on each side.
  ImgIcon->setPixmap(icon.pixmap(32, 32));
  setWindowIcon(icon);
  // 2.
  cmdOK->setVisible(ShowOK);
  // 3.
  setWindowTitle(QStringLiteral("About ") + v.title);
  lbProgram->setText(v.title);
  lbComments->setText(v.comments);
  // 4.
  lbVersion->setText(QStringLiteral("Version: ") + VersionText(v.major, v.minor, v.revision));
  // 5.
  lbCopyright->setText(v.legalCopyright);
  // 6. and 7.
  const auto memory = readMemoryStatus();
  // Without a status both memory lines stay empty. The same reading goes to SystemReport below, so
  // the stored lines and the label show equal figures.
  if (memory) {
    memory1_ = memoryLine(QStringLiteral("Total Physical Memory: "), memory->totalKb);
    memory2_ = memoryLine(QStringLiteral("Available Physical Memory: "), memory->availableKb);
  }
  const OsVersion os = readOsVersion();
  osName_ = os.name;
  // VersionText pads the minor number to two digits: kernel 6.1 is kept as "6.01".
  osVersion_ = VersionText(os.major, os.minor);
  // 8. The report keeps its CR LF line ends; the label breaks at the LF.
  QString report = SystemReport(os, memory);
  // trimmed() drops the line end after the last line, which would leave a blank line at the bottom
  // of the label.
  lbInfo->setText(report.remove(QLatin1Char('\r')).trimmed());
}

void AboutBox::cmdOK_Click() { close(); }

AboutBox* currentAboutBox() { return g_about; }

void ShowAboutBox(QWidget* callingForm, const std::function<QWidget*()>& focusAfterClose) {
  if (!g_about) {
    // The parent is the caller's top-level window, even when callingForm is a widget inside it;
    // without a caller the box has no parent.
    g_about = new AboutBox(callingForm ? callingForm->window() : nullptr);
    g_about->setAttribute(Qt::WA_DeleteOnClose);
  }
  g_about->fCallingForm = callingForm;
  // ShowOK is false by default, which would hide the button.
  g_about->ShowOK = true;
  // A dialog with WA_DeleteOnClose is destroyed as exec() returns. g_about is then null, and the
  // delete below does nothing.
  g_about->exec();
  // Released after every closing, so the next opening builds it afresh (the
  // system report then shows the memory of that moment).
  delete g_about.data();
  // Asked only after the box is gone, so the callback can name the widget that is current by then.
  // It may return null, and then the focus is left alone.
  if (focusAfterClose) {
    if (QWidget* w = focusAfterClose()) {
      w->activateWindow();
      w->setFocus(Qt::OtherFocusReason);
    }
  }
}

}  // namespace qv
