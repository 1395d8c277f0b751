// The RTF reader on arbitrary bytes: it must end, keep its document
// consistent (one format per character, every format number valid), and what
// the program's own writer makes of the result must read back as the same
// text.

#include "fuzz/fuzz_support.h"
#include "platform/rtf_document.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

using namespace qv;

namespace {

CharFormat base() {
  CharFormat f;
  f.font = "DejaVu Sans Mono";
  f.family = "fmodern";
  return f;
}

void checkConsistent(const RtfDocument& d) {
  QV_FUZZ_CHECK(!d.formats.empty());
  QV_FUZZ_CHECK(d.formats.size() <= size_t(RichTextStyleTable::kCapacity));
  QV_FUZZ_CHECK(d.styles.size() == d.text.size());
  for (char s : d.styles) QV_FUZZ_CHECK(size_t(uchar(s)) < d.formats.size());
  QV_FUZZ_CHECK(d.endFormat >= 0 && size_t(d.endFormat) < d.formats.size());
  for (const CharFormat& f : d.formats) QV_FUZZ_CHECK(f.halfPoints >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const RtfDocument doc = readRtf(reinterpret_cast<const char*>(data), qsizetype(size), base());
  checkConsistent(doc);
  (void)looksLikeRtf(reinterpret_cast<const char*>(data), qsizetype(size));

  // What the document control saves of it reads back as the same text.
  const QByteArray again = writeRtf(doc);
  const RtfDocument back = readRtf(again, base());
  checkConsistent(back);
  QV_FUZZ_CHECK_EQ(back.text, doc.text);
  return 0;
}
