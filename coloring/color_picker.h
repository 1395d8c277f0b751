#pragma once
// The small palette of sixteen colors that opens at the mouse when a category
// of the scheme editor is right-clicked. A click on a swatch chooses its
// color; Esc or Cancel keeps the color the palette was opened with.
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace qv {

class ColorFrm : public QDialog {
  Q_OBJECT
 public:
  explicit ColorFrm(QWidget* parent = nullptr);
  ~ColorFrm() override;

  // Colors are 0x00BBGGRR values.
  // Opens the palette centred on the screen point (x, y), in twips, kept on
  // the screen, and returns the chosen color, or color when nothing is chosen.
  uint32_t RetColor(uint32_t color, int x, int y);

  // The palette by swatch index.
  static const std::array<uint32_t, 16>& Palette();
  // The client area and the swatch and button rectangles, in twips.
  static constexpr QSize ClientTwips{2052, 1608};
  static QRect swatchTwips(int index);
  static constexpr QRect CancelTwips{600, 1320, 855, 255};

  // Where the palette's top left corner goes (twips) when its centre is asked
  // for at center: a palette whose bottom (right) edge reaches the screen's
  // bottom (right) is moved up (left) to end 50 twips before it, and a
  // negative top (left) becomes the screen's top (left).
  static QPoint placeOnScreen(const QRect& screenTwips, QSize sizeTwips, QPoint center);

  uint32_t chosenColor() const { return chosen_; }

 public slots:
  void lblColor_Click(int index);
  void cmdCancel_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QLabel*, 16> lblColor{};
  QPushButton* cmdCancel = nullptr;
  uint32_t chosen_ = 0;
};

// Twips per pixel on the screen holding the point (pixels), 15 at 96 dpi.
double twipsPerPixel(QPoint globalPixel = QPoint());

}  // namespace qv
