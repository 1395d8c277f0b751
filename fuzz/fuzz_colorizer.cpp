// The colorizer on arbitrary programs, in both views, with the comment,
// block-skip and custom codes of the scheme taken from the input as well: it
// ends, and the document it writes reads back as the program's text.

#include "coloring/colorizer.h"
#include "coloring/rtf_writer.h"
#include "coloring/scheme_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/rtf_reader.h"

using namespace qv;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider p(data, size);
  static const SchemeRecord base = defaultSchemeRecord();
  SchemeRecord scheme = base;
  const bool byModes = p.ConsumeBool();
  scheme.Sets[0].Code[CatComment] = QString::fromLatin1(fuzz::smallText(p, 3));
  scheme.Sets[0].Code[CatBlockSkip] = QString::fromLatin1(fuzz::smallText(p, 4));
  const int customs = p.ConsumeIntegralInRange(0, kSchemeCategories);
  for (int i = 0; i < customs; ++i) scheme.Sets[1].Code[size_t(i)] = QString::fromLatin1(fuzz::smallText(p, 8));
  scheme.Sets[0].Indent[0] = p.ConsumeIntegral<int16_t>();
  const std::string program = p.ConsumeRemainingBytesAsString();

  fuzz::Scratch& s = fuzz::Scratch::get();
  const QString in = s.write("in.nc", program.data(), program.size());
  const QString out = s.path("out.rtf");
  NoProgress none;
  const ColorizeResult r = colorizeFile(in, out, scheme, byModes, none);
  if (r.status == ColorizeResult::LineEndsRefused) {
    QV_FUZZ_CHECK(program.find('\n') != std::string::npos && program.find('\r') == std::string::npos);
    return 0;
  }
  QV_FUZZ_CHECK(r.status == ColorizeResult::Done);

  // The colored document holds the program's lines, each line end as CR LF.
  const std::vector<std::string> lines = fuzz::passLines(program);
  std::string expected;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) expected += "\r\n";
    expected += lines[i];
  }
  const RtfDocument doc = readRtf(fuzz::Scratch::read(out));
  std::string got = doc.text.toStdString();
  if (got.size() >= 2 && got.compare(got.size() - 2, 2, "\r\n") == 0 && got != expected) got.resize(got.size() - 2);
  QV_FUZZ_CHECK_EQ(got, expected);
  return 0;
}
