// Operate with arbitrary addresses, operator, operand and number picture on
// arbitrary programs: it ends with a complete document (or refuses the line
// ends), never writes a broken number, and lines outside the range read back
// unchanged.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "coloring/scheme_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/rtf_reader.h"
#include "transforms/operate.h"

using namespace qv;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider p(data, size);
  static const RtfPassPieces basePieces = rtfPassPieces(defaultSchemeRecord());
  RtfPassPieces pieces = basePieces;
  pieces.comments.open = p.ConsumeIntegral<char>();
  pieces.comments.close = p.ConsumeIntegral<char>();
  OperateRequest r;
  r.addresses = fuzz::smallText(p, 4);
  static const char ops[] = {'+', '-', '*', '/'};
  r.spec.op = ops[p.ConsumeIntegralInRange(0, 3)];
  r.spec.value = p.ConsumeBool() ? p.ConsumeFloatingPoint<double>() : double(p.ConsumeIntegralInRange(-1000, 1000)) / 8;
  // The format box holds one line; a line end in the picture would make lines.
  std::string picture = fuzz::smallText(p, 12);
  std::erase(picture, '\r');
  std::erase(picture, '\n');
  r.spec.picture = NumberPicture(picture);
  r.excludeComments = p.ConsumeBool();
  r.firstLine = p.ConsumeIntegralInRange<int32_t>(-2, 50);
  r.lastLine = p.ConsumeBool() ? INT32_MAX : p.ConsumeIntegral<int32_t>();
  r.lineCount = p.ConsumeIntegralInRange<int64_t>(0, 1000);
  {
    // The leading number reader on its own.
    const std::string t = fuzz::smallText(p, 40);
    try {
      QV_FUZZ_CHECK(!std::isnan(LeadingNumberValue(t)));
    } catch (const VbError& e) {
      QV_FUZZ_CHECK(e.number == 6);
    }
  }
  const std::string program = p.ConsumeRemainingBytesAsString();

  fuzz::Scratch& s = fuzz::Scratch::get();
  const QString in = s.write("in.nc", program.data(), program.size());
  const QString out = s.path("out.rtf");
  NoProgress none;
  const PassOutcome o = OperateFile(in, out, r, pieces, none);
  if (o.status == PassOutcome::BadLineEnds) return 0;
  QV_FUZZ_CHECK(o.status == PassOutcome::Done);
  if (o.error) QV_FUZZ_CHECK(o.error->number == 6 || o.error->number == 11);
  const QByteArray rtf = fuzz::Scratch::read(out);
  QV_FUZZ_CHECK(rtf.endsWith(QByteArray::fromStdString(pieces.trailer) + "\r\n"));
  // A value that is not finite is an overflow, never written: with a picture
  // that writes no letters of its own, no "nan" or "inf" appears.
  if (std::none_of(picture.begin(), picture.end(), [](char c) { return std::isalpha(uchar(c)); })) {
    const RtfDocument doc = readRtf(rtf);
    QV_FUZZ_CHECK(doc.text.count("nan") <= QByteArray::fromStdString(program).count("nan"));
    QV_FUZZ_CHECK(doc.text.count("inf") <= QByteArray::fromStdString(program).count("inf"));
  }
  // The document holds the same lines, and those outside the range read back
  // unchanged (a picture holding RTF markup once broke the document).
  const std::vector<std::string> before = fuzz::passLines(program);
  std::vector<std::string> after = fuzz::passLines(readRtf(rtf).text.toStdString());
  if (after.size() + 1 == before.size()) after.emplace_back();
  QV_FUZZ_CHECK(after.size() == before.size() || after.size() == before.size() + 1);
  for (size_t i = 0; i < before.size(); ++i) {
    const int64_t n = int64_t(i) + 1;
    if (n < r.firstLine || n > r.lastLine || r.addresses.empty()) QV_FUZZ_CHECK_EQ(after[i], before[i]);
  }
  return 0;
}
