// The "SendTo.dat" reader on arbitrary bytes: it ends with the entries it
// could read and an error for the damage; a list read without an error is
// written back so that it reads as the same list.

#include "fuzz/fuzz_support.h"
#include "sendto/sendto_file.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SendToReadResult r = parseSendTo(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const SendToEntries& e = r.entries;
  QV_FUZZ_CHECK(e.EntryCount >= 0);
  QV_FUZZ_CHECK(e.Titles.size() == e.EntryCount + 1);
  QV_FUZZ_CHECK(e.Programs.size() == e.Titles.size() && e.Parameters.size() == e.Titles.size());
  if (r.error) return 0;

  std::vector<int> order;
  for (int i = 0; i < e.EntryCount; ++i) order.push_back(i);
  const SendToReadResult back = parseSendTo(serializeSendTo(e, order));
  QV_FUZZ_CHECK(!back.error);
  QV_FUZZ_CHECK(back.entries.EntryCount == e.EntryCount);
  QV_FUZZ_CHECK(back.entries.CurrentEntry == e.CurrentEntry);
  // A double quote is the one character a stored text cannot hold.
  const auto stored = [](QStringList l) {
    for (QString& s : l) s.remove(QLatin1Char('"'));
    return l;
  };
  QV_FUZZ_CHECK(back.entries.Titles == stored(e.Titles));
  QV_FUZZ_CHECK(back.entries.Programs == stored(e.Programs));
  QV_FUZZ_CHECK(back.entries.Parameters == stored(e.Parameters));
  return 0;
}
