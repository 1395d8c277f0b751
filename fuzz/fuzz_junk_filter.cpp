// The junk filter on arbitrary bytes: the file pass and the in-memory filter
// agree, the result is printable ASCII in CR LF lines, and filtering it again
// changes nothing.

#include "editor/junk_filter.h"
#include "fuzz/fuzz_support.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::Scratch& s = fuzz::Scratch::get();
  const QString in = s.write("in.nc", input.data(), input.size());
  const QString out = s.path("out.nc");
  NoProgress none;
  QV_FUZZ_CHECK(FilterFile(in, out, none));
  const std::string filtered = fuzz::Scratch::read(out).toStdString();
  QV_FUZZ_CHECK_EQ(filtered, FilterText(input));
  for (size_t i = 0; i < filtered.size(); ++i) {
    const unsigned char c = uchar(filtered[i]);
    if (c == '\r') QV_FUZZ_CHECK(i + 1 < filtered.size() && filtered[i + 1] == '\n');
    else if (c == '\n') QV_FUZZ_CHECK(i > 0 && filtered[i - 1] == '\r');
    else QV_FUZZ_CHECK(c >= 32 && c <= 126);
  }
  // Junk alone gives nothing or one line end, and that line end filters to
  // nothing; anything else comes through a second run unchanged.
  if (filtered.size() > 2) QV_FUZZ_CHECK_EQ(FilterText(filtered), filtered);
  return 0;
}
