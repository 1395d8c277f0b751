// The editor's executable: a Qt application around the program's start.
#include <QApplication>
#include <QCoreApplication>

#include "app/startup.h"
#include "platform/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quenvar"));
  static qv::QtDialogs dialogs;
  qv::setDialogs(&dialogs);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  if (!qv::Main(QCoreApplication::applicationDirPath(), args)) return 0;
  return QApplication::exec();
}
