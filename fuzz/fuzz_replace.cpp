// Replace All and Highlight All with arbitrary find and replacement texts,
// flags, comment pair and range on arbitrary programs: each ends with a
// complete document (or refuses the line ends); Highlight All changes no
// text, and Replace All changes none outside the range.

#include "coloring/scheme_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/rtf_reader.h"
#include "transforms/replace_engine.h"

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
  ReplaceRequest r;
  r.find = fuzz::smallText(p, 6);
  r.replacement = fuzz::smallText(p, 8);
  // The search box holds one line; a CR in either text would make lines.
  std::erase(r.find, '\r');
  std::erase(r.replacement, '\r');
  r.highlightOnly = p.ConsumeBool();
  r.flags = p.ConsumeIntegralInRange(0, 7);
  r.firstLine = p.ConsumeIntegralInRange<int32_t>(-2, 50);
  r.lastLine = p.ConsumeBool() ? INT32_MAX : p.ConsumeIntegral<int32_t>();
  r.lineCount = p.ConsumeIntegralInRange<int64_t>(0, 1000);
  const std::string program = p.ConsumeRemainingBytesAsString();

  fuzz::Scratch& s = fuzz::Scratch::get();
  const QString in = s.write("in.nc", program.data(), program.size());
  const QString out = s.path("out.rtf");
  NoProgress none;
  const PassOutcome o = ReplaceAndFormatFile(in, out, r, pieces, none);
  if (o.status == PassOutcome::BadLineEnds) {
    QV_FUZZ_CHECK(program.find('\n') != std::string::npos);
    return 0;
  }
  QV_FUZZ_CHECK(o.status == PassOutcome::Done);
  const QByteArray rtf = fuzz::Scratch::read(out);
  QV_FUZZ_CHECK(rtf.endsWith(QByteArray::fromStdString(pieces.trailer) + "\r\n"));

  // The lines the document holds afterwards.
  const std::vector<std::string> before = fuzz::passLines(program);
  std::vector<std::string> after = fuzz::passLines(readRtf(rtf).text.toStdString());
  // A last line that the replacement empties reads back as a final line end.
  if (after.size() + 1 == before.size()) after.emplace_back();
  QV_FUZZ_CHECK(after.size() == before.size() || after.size() == before.size() + 1);
  for (size_t i = 0; i < before.size(); ++i) {
    const int64_t n = int64_t(i) + 1;
    if (r.highlightOnly || n < r.firstLine || n > r.lastLine || r.find.empty()) {
      QV_FUZZ_CHECK_EQ(after[i], before[i]);
    }
  }
  return 0;
}
