#pragma once
// The viewer's setup: colors, the plane and units a program starts in, the
// arc tolerance, block-skip lines and the view a new plot opens in. OK
// checks the tolerance, stores everything in the settings store and reports
// the new settings; Cancel leaves them as they were. The window is not modal,
// so the plot stays usable beside it.

#include <QDialog>
#include <array>

#include "viewer/viewer_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class ViewerSetupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ViewerSetupDialog(const ViewerSettings& settings, QWidget* parent = nullptr);
  // The settings as the controls show them (the tolerance as typed, clamped).
  ViewerSettings current() const;

 signals:
  void applied(const qv::ViewerSettings& settings);

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();

 private:
  void pickColor(QColor& target, QPushButton* button, const QString& title);
  void paintButton(QPushButton* button, const QColor& c);
  void updateEnabled();

  ViewerSettings settings_;
  QCheckBox* chkSchemeColors_;
  std::array<QPushButton*, 4> cmdMotion_{};
  QPushButton* cmdBackground_;
  QPushButton* cmdHighlight_;
  QComboBox* cboPlane_;
  QComboBox* cboUnits_;
  QComboBox* cboView_;
  QLineEdit* txtTolerance_;
  QCheckBox* chkSkipBlock_;
};

}  // namespace qv
