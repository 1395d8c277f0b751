#pragma once
// frmProg, the progress window of a long pass: a small window over the lower
// left corner of the main window with one picture box, picProg, in which a
// bar grows from left to right as the pass advances. Esc in the window sets
// CancelRequested and closes it; the pass sees the flag at its next progress
// point and stops.
//
// The caller creates and shows the window before the pass, calls MaxVal once
// and ProgVal as the pass goes on, and closes it at the end.

#include <QWidget>
#include <cstdint>

namespace qv {

class frmProg;

// The picture box: it paints the part of its width that ProgVal has filled.
class ProgPicture : public QWidget {
  Q_OBJECT
 public:
  explicit ProgPicture(QWidget* parent);
  // The filled part of the width, 0 to 1.
  double filled() const { return filled_; }
  void setFilled(double f);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double filled_ = 0;
};

class frmProg : public QWidget {
  Q_OBJECT
 public:
  // The client area in twips, as the window was drawn.
  static constexpr int kClientWidthTwips = 2184;
  static constexpr int kClientHeightTwips = 252;
  // The gap to the main window's left edge and to its status bar.
  static constexpr int kMarginTwips = 100;

  // Creates the window over owner (the main window when null); its load step
  // (Form_Load) places it. It deletes itself when it closes.
  explicit frmProg(QWidget* owner = nullptr);

  ProgPicture* picProg = nullptr;

  // The horizontal scale of picProg becomes 0 to maximum (the vertical one
  // is 0 to 100). A maximum of 0 or less draws no bar.
  void MaxVal(double maximum);
  // Fills picProg from 0 to value. The bar never shrinks: what was filled
  // stays filled, as on a picture box that is only drawn on.
  void ProgVal(int32_t value);

  double maximum() const { return max_; }

 public slots:
  void Form_Load();
  // Esc (27) sets CancelRequested and closes the window; other keys do nothing.
  void Form_KeyPress(int keyAscii);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QWidget* owner_ = nullptr;
  double max_ = 0;
};

}  // namespace qv
