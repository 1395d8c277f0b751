/*
 * Shared building blocks for passes that turn plain text into RTF line by line. The line-end tests
 * read the input before a pass opens its output. rtfPassPieces() turns the scheme's codes into
 * bytes once, and writeMarkedLine() then wraps them around each line's text and hits.
 */
#include "transforms/rtf_pass.h"

#include <QFile>
#include <cstring>

#include "coloring/rtf_writer.h"
#include "platform/dialogs.h"

namespace qv {

bool HasPassLineEnds(const QString& path) {
  PassInput in(path);
  const char* data = nullptr;
  bool sawLf = false;
  bool lastWasCr = false;
  while (const size_t n = in.readBlock(data)) {
    const char* p = data;
    const char* end = data + n;
    while (p < end) {
      const void* lf = std::memchr(p, '\n', size_t(end - p));
      if (!lf) break;
      const char* at = static_cast<const char*>(lf);
      // An LF at the start of a block has its CR at the end of the previous block, so lastWasCr
      // carries it over. The first CR LF settles the answer, even if other lines end in LF alone.
      if (at > data ? at[-1] == '\r' : lastWasCr) return true;
      sawLf = true;
      p = at + 1;
    }
    lastWasCr = end[-1] == '\r';
  }
  // A file without any LF, an empty one included, passes.
  return !sawLf;
}

bool EndsWithLineEnd(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || !f.seek(f.size() - 1)) return false;
  char c = 0;
  return f.getChar(&c) && (c == '\r' || c == '\n');
}

bool CheckLineEnds(const QString& path) {
  bool ok = true;
  try {
    ok = HasPassLineEnds(path);
  } catch (const VbError&) {
    // An unreadable file counts as fine here, so no message about its format appears.
    return true;
  }
  if (!ok)
    dialogs().messageBox(QStringLiteral("This file format is not correct for this operation. Please use the junk "
                                        "filter under Options and try again."),
                         MsgButtons::OK, MsgIcon::Information);
  return ok;
}

LineProgress::LineProgress(Progress& progress, int64_t lineCount) : progress_(progress) {
  if (lineCount > 200) {
    shown_ = true;
    // 1000 lines give an interval of 10; with 200 or fewer, start() is not called.
    interval_ = std::max<int64_t>(1, lineCount / 100);
    progress_.start(lineCount);
  }
}

RtfPassPieces rtfPassPieces(const SchemeRecord& scheme) {
  RtfPassPieces p;
  p.header = toRtfBytes(RtfPrologue(scheme));
  p.firstPrefix = toRtfBytes(ParagraphPrefix(scheme, true));
  p.laterPrefix = toRtfBytes(ParagraphPrefix(scheme, false));
  p.highlight = toRtfBytes(CategoryFormat(scheme, 0, CatBlockSkip));
  p.normal = toRtfBytes(NormalTextFormat(scheme));
  p.trailer = toRtfBytes(RtfClosing(scheme));
  const QString pair = CommentPair(scheme);
  // A character outside Latin-1 becomes 0, which firstPosition() treats as absent.
  if (pair.size() == 2) p.comments = {char(pair.at(0).toLatin1()), char(pair.at(1).toLatin1())};
  return p;
}

void writeMarkedLine(PassOutput& out, bool firstLine, std::string_view text, const std::vector<HitSpan>& hits,
                     const RtfPassPieces& pieces, std::string& scratch, bool escapeHits) {
  // The format codes go straight to the output; only program text passes
  // through the escaping.
  const auto escaped = [&](std::string_view part) {
    if (part.empty()) return;
    scratch.clear();
    appendEscapedRtf(scratch, part);
    out.write(scratch);
  };
  out.write(firstLine ? pieces.firstPrefix : pieces.laterPrefix);
  size_t at = 0;
  for (const HitSpan& h : hits) {
    // Hits must be sorted and must not overlap, or this length would wrap around. For "X1 Y2" with
    // the hit [3, 5), "X1 " is escaped, "Y2" goes between the highlight and normal codes, and the
    // rest is empty.
    escaped(text.substr(at, size_t(h.start) - at));
    out.write(pieces.highlight);
    const std::string_view hit = text.substr(size_t(h.start), size_t(h.end - h.start));
    if (escapeHits) escaped(hit);
    else out.write(hit);
    out.write(pieces.normal);
    at = size_t(h.end);
  }
  escaped(text.substr(at));
  out.write(std::string_view("\r\n", 2));
}

int firstPosition(std::string_view line, char c) {
  if (c == 0) return 0;
  const size_t i = line.find(c);
  return i == std::string_view::npos ? 0 : int(i) + 1;
}

}  // namespace qv
