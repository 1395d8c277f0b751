// The editor's executable: a Qt application around the program's start.
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "app/program_folder.h"
#include "app/startup.h"
#include "info/program_icon.h"
#include "platform/qt_dialogs.h"
#include "quenvar_version.h"

namespace {

// "--help" or "--version" as the whole command line print and end; any other
// command line names a file to open.
bool handleInformationalOption(int argc, char** argv) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %d.%d.%04d\n", QUENVAR_PRODUCT_NAME, QUENVAR_VERSION_MAJOR, QUENVAR_VERSION_MINOR,
                QUENVAR_VERSION_REVISION);
    return true;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "Usage: quenvar [FILE]\n"
        "An editor for CNC part programs (G-code).\n\n"
        "FILE, when it names an existing file, is opened in an editor window. The whole\n"
        "command line is taken as one file name (double quotes are removed), so a name\n"
        "with spaces needs no quotes.\n\n"
        "  --help     show this text and end\n"
        "  --version  show the version and end\n\n"
        "The schemes, the Send-To list, the Easy-Text snippets and the macros live in\n"
        "the program folder: beside the executable, or for an installed program in\n"
        "$XDG_DATA_HOME/Zolmira (~/.local/share/Zolmira), made at the first start.\n"
        "Preferences are kept in ~/.config/Zolmira/Zolmira.ini. Help > Contents (F1)\n"
        "opens the manual.\n\n"
        "Related programs: quenvar-tool (the editor's passes for scripts), quenvar-script\n"
        "(runs a macro outside the editor), quenvar-print (prints an RTF file).\n");
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (handleInformationalOption(argc, argv)) return 0;
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quenvar"));
  // Lets the desktop match the windows with the installed entry and its icon.
  QApplication::setDesktopFileName(QStringLiteral("quenvar"));
  // The installed icon of the desktop's theme, else the program's own drawing.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quenvar"), qv::programIcon()));
  static qv::QtDialogs dialogs;
  qv::setDialogs(&dialogs);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const qv::ProgramFolder own = qv::resolveProgramFolder(QCoreApplication::applicationDirPath());
  if (!own.problem.isEmpty())
    std::fprintf(stderr, "quenvar: %s\n", own.problem.toLocal8Bit().constData());
  if (!qv::Main(own.folder, args)) return 0;
  return QApplication::exec();
}
