// The Easy-Text category reader ("*.qvt") on arbitrary bytes: it ends with
// the entries it could read and an error for the damage; entries read
// without an error are written back so that they read as the same entries.

#include "easytext/snippet_file.h"
#include "fuzz/fuzz_support.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SnippetReadResult r = parseSnippets(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (r.error) return 0;
  const SnippetReadResult back = parseSnippets(serializeSnippets(r.entries));
  QV_FUZZ_CHECK(!back.error);
  QV_FUZZ_CHECK(back.entries.size() == r.entries.size());
  for (size_t i = 0; i < r.entries.size(); ++i) {
    QString name = r.entries[i].name;
    name.remove(QLatin1Char('"'));  // the one character a stored name cannot hold
    QV_FUZZ_CHECK(back.entries[i].name == name);
    QString text = r.entries[i].text;
    AddRemoveComment(text, true);
    QV_FUZZ_CHECK(back.entries[i].text == text);
  }
  return 0;
}
