// The settings file reader on arbitrary bytes: what it reads, written and
// read again, is the same sections, keys and values in the same order.

#include "app/settings_store.h"
#include "fuzz/fuzz_support.h"

using namespace qv;

namespace {

bool sameData(const SettingsData& a, const SettingsData& b) {
  // Sections without keys are not written.
  std::vector<const SettingsData::Section*> x, y;
  for (const auto& s : a.sections)
    if (!s.keys.empty()) x.push_back(&s);
  for (const auto& s : b.sections)
    if (!s.keys.empty()) y.push_back(&s);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i]->name != y[i]->name || x[i]->keys != y[i]->keys) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SettingsData d = SettingsData::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QByteArray written = d.serialize();
  const SettingsData back = SettingsData::parse(written);
  QV_FUZZ_CHECK(sameData(d, back));
  QV_FUZZ_CHECK(back.serialize() == written);
  return 0;
}
