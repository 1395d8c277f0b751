/*
 * Builds a small modal window and runs it as a blocking question. The edit box itself carries the
 * result: OK leaves the trimmed text in it, while every rejection empties it, so Answer reads the
 * box after exec() and ignores the dialog's result code. An empty answer therefore does not tell a
 * cancelled question from one confirmed with nothing in the box.
 */
#include "coloring/query_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

frmQuerry::frmQuerry(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmQuerry"));
  setWindowTitle(QStringLiteral("Querry"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lblQuerry = new QLabel(this);
  lblQuerry->setObjectName(QStringLiteral("lblQuerry"));
  lblQuerry->setWordWrap(true);
  txtQuerry = new QLineEdit(this);
  txtQuerry->setObjectName(QStringLiteral("txtQuerry"));
  // The limit also holds for setText, so a longer proposal is cut to its first character.
  txtQuerry->setMaxLength(1);
  txtQuerry->setFixedWidth(txtQuerry->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
  lblQuerry->setBuddy(txtQuerry);

  cmdOK = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Without this, Cancel would become the default button when it gets the focus, and Enter would
  // then cancel instead of confirming.
  cmdCancel->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &frmQuerry::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmQuerry::cmdCancel_Click);

  auto* question = new QHBoxLayout;
  question->addWidget(lblQuerry, 1);
  question->addWidget(txtQuerry, 0, Qt::AlignVCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* root = new QVBoxLayout(this);
  root->addLayout(question);
  root->addSpacing(6);
  root->addLayout(buttons);
  setMinimumWidth(320);
}

frmQuerry::~frmQuerry() = default;

QString frmQuerry::Answer(const QString& prompt, const QString& title, const QString& proposal) {
  lblQuerry->setText(prompt.trimmed());
  setWindowTitle(title.trimmed());
  txtQuerry->setText(proposal.trimmed());
  // With the proposal selected, typing one character replaces it; otherwise the length limit would
  // block the key.
  txtQuerry->selectAll();
  txtQuerry->setFocus();
  exec();
  return txtQuerry->text();
}

void frmQuerry::cmdOK_Click() {
  // A lone space becomes an empty answer here.
  txtQuerry->setText(txtQuerry->text().trimmed());
  accept();
}

void frmQuerry::cmdCancel_Click() { reject(); }

void frmQuerry::reject() {
  // Esc, Cancel and the window's close box all mean "no answer".
  txtQuerry->clear();
  QDialog::reject();
}

}  // namespace qv
