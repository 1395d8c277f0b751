#pragma once
// The window shown while the program starts: the program icon, its name and
// its motto, centred on the screen.
#include <QWidget>

class QLabel;

namespace qv {

class splash : public QWidget {
  Q_OBJECT
 public:
  explicit splash(QWidget* parent = nullptr);
  ~splash() override;

  // Centres the window on its screen unless it is minimized or maximized,
  // shows it without waiting and paints both labels at once, so the text is
  // visible while the start goes on.
  void Form_Load();

 private:
  QLabel* ImgIcon = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
};

// Used by the program's start and the main window's load.
void showSplash();
void closeSplash();
// The splash window while it is shown (tests).
splash* currentSplash();

}  // namespace qv
