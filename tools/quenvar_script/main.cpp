// quenvar-script: runs a macro file with the editor's script engine, for
// trying macros outside the editor.
//
//   quenvar-script [--timeout MS] FILE.vbs
//
// MsgBox prints its prompt and answers OK; InputBox prints its prompt and
// reads a line from standard input. A compile or runtime error is printed
// on standard error and the exit status is 1. The time-out is the
// editor's 10,000 ms unless --timeout changes it (0 for none).
#include <QCoreApplication>
#include <QStringList>
#include <iostream>

#include "platform/vbscript/script_runner.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  int timeout = 10000;
  QString file;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--timeout") && i + 1 < args.size()) {
      bool ok = false;
      timeout = args[++i].toInt(&ok);
      if (!ok || timeout < 0) {
        std::cerr << "quenvar-script: --timeout needs a number of milliseconds\n";
        return 2;
      }
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      std::cout << "usage: quenvar-script [--timeout MS] FILE.vbs\n";
      return 0;
    } else if (file.isEmpty() && !a.startsWith(QLatin1String("--"))) {
      file = a;
    } else {
      std::cerr << "usage: quenvar-script [--timeout MS] FILE.vbs\n";
      return 2;
    }
  }
  if (file.isEmpty()) {
    std::cerr << "usage: quenvar-script [--timeout MS] FILE.vbs\n";
    return 2;
  }
  return qv::vbs::runScriptFile(file, timeout == 0 ? -1 : timeout, std::cin, std::cout, std::cerr);
}
