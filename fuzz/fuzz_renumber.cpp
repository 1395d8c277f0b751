// Renumbering with arbitrary options on arbitrary programs: it ends with a
// result or a VbError (overflow, a bad option), keeps the line count, and
// changes no line outside the range.

#include "fuzz/fuzz_support.h"
#include "app/vb_error.h"
#include "transforms/renumber.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider p(data, size);
  RenumberOptions o;
  o.start = p.ConsumeIntegral<int32_t>();
  o.step = p.ConsumeIntegral<int32_t>();
  o.method = int16_t(p.ConsumeIntegralInRange(0, 2));
  // A text box gives no line end.
  o.seqChr = fuzz::smallText(p, 2);
  std::erase(o.seqChr, '\r');
  o.skipChars = fuzz::smallText(p, 3);
  o.commentChars = fuzz::smallText(p, 2);
  o.firstLine = p.ConsumeIntegral<int32_t>();
  o.lastLine = p.ConsumeBool() ? INT32_MAX : p.ConsumeIntegral<int32_t>();
  try {
    (void)BoxNumber(QString::fromLatin1(fuzz::smallText(p, 24)));
  } catch (const VbError& e) {
    QV_FUZZ_CHECK(e.number == 6);
  }
  const std::string program = p.ConsumeRemainingBytesAsString();

  fuzz::Scratch& s = fuzz::Scratch::get();
  const QString in = s.write("in.nc", program.data(), program.size());
  const QString out = s.path("out.nc");
  NoProgress none;
  try {
    QV_FUZZ_CHECK(RenumberLines(in, out, o, none));
  } catch (const VbError& e) {
    QV_FUZZ_CHECK(e.number == 5 || e.number == 6);
    return 0;
  }
  const std::vector<std::string> a = fuzz::passLines(program);
  const std::vector<std::string> b = fuzz::passLines(fuzz::Scratch::read(out).toStdString());
  if (a.size() != b.size()) std::fprintf(stderr, "%zu lines in, %zu out\n", a.size(), b.size());
  QV_FUZZ_CHECK(a.size() == b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    const int64_t n = int64_t(i) + 1;
    if (n < o.firstLine || n > o.lastLine) QV_FUZZ_CHECK_EQ(a[i], b[i]);
  }
  return 0;
}
