// The script engine running arbitrary text, with a short time-out and a call
// depth limit: every run must end with a result or a script error, never a
// crash, a leak or a hang (libFuzzer's -timeout catches a time-out that is
// not kept, for instance inside a long built-in).
//
// A script may use the FileSystemObject, so fuzz/run_fuzzers runs this one as
// an ordinary user inside a private mount namespace whose temporary folders
// are small RAM disks; the program itself starts in a scratch folder.

#include "fuzz/fuzz_support.h"
#include "platform/vbscript/script_control.h"

using namespace qv;
using namespace qv::vbs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Relative paths in a script land in the scratch folder.
  (void)::chdir(QFile::encodeName(fuzz::Scratch::get().path("")).constData());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString source = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
  ScriptControl sc;
  sc.setTimeout(150);
  sc.setMaxCallDepth(200);
  if (sc.AddCode(source)) {
    // The first procedures once each, as the Macro menu would run them.
    const QStringList procs = sc.Procedures();
    for (int i = 0; i < procs.size() && i < 4; ++i) sc.Run(procs[i]);
  } else {
    QV_FUZZ_CHECK(sc.Error().Number() != 0);
  }
  sc.Reset();
  return 0;
}
