// The scheme record reader on arbitrary bytes, as a damaged "Zolmira.dat"
// would give them: every record reads, writes back as the same bytes once its
// flags are normalized, and can drive the RTF pieces and the colorizer.

#include "coloring/colorizer.h"
#include "coloring/rtf_writer.h"
#include "coloring/scheme_file.h"
#include "coloring/scheme_record.h"
#include "fuzz/fuzz_support.h"
#include "transforms/rtf_pass.h"

using namespace qv;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Short inputs are padded to one record so that most runs read one.
  QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  if (file.size() < kSchemeRecordSize) file.append(QByteArray(kSchemeRecordSize - file.size(), ' '));
  const int64_t count = recordCountForLength(file.size());
  QV_FUZZ_CHECK(count >= 1);
  for (int n = 1; n <= count && n <= 3; ++n) {
    SchemeRecord r;
    try {
      r = recordFromFileBytes(file, n);
    } catch (const VbError&) {
      QV_FUZZ_CHECK(int64_t(n) * kSchemeRecordSize > file.size());  // only a record cut short
      continue;
    }
    const QByteArray bytes = r.toBytes();
    QV_FUZZ_CHECK(bytes.size() == kSchemeRecordSize);
    QV_FUZZ_CHECK(SchemeRecord::fromBytes(bytes.constData()).toBytes() == bytes);
    (void)recordLooksValid(r);
    (void)commentCharacter(r);
    (void)blockSkipText(r);
    (void)indentSteps(r);
    for (int c = 0; c < kSchemeCategories; ++c) {
      (void)customCodeUsed(r, c);
      (void)schemeColorToQColor(r.Sets[0].Color[size_t(c)]);
      (void)BuildFormatCode(r, 0, c);
      (void)BuildFormatCode(r, 1, c);
    }
    (void)CommentPair(r);
    (void)ParagraphPrefix(r, true);
    (void)rtfPassPieces(r);

    // A damaged scheme still colors a program without harm.
    for (bool byModes : {true, false}) {
      LineColorizer lc(r, byModes);
      std::string out;
      for (const char* line : {"%", "N10 G01 X1.5 Y-2 Z0 (CUT)", "/N20 G02 X0 Y0 I5 J0 F100", "G41 G91 X1 M30",
                               "#1=5 [G00] {x} \"q\" ~t~ ;c"})
        lc.renderLine(line, out);
    }
    SchemeRecord rebuilt = r;
    (void)buildRtfHeader(rebuilt);
  }
  return 0;
}
