// Add Spaces and Remove Spaces on arbitrary programs with an arbitrary
// comment string: both end, every line comes out ended by CR LF, the line
// count is kept, and removing spaces after adding them is the same as
// removing them at once.

#include <algorithm>
#include <cctype>

#include "editor/spacing.h"
#include "fuzz/fuzz_support.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider p(data, size);
  const std::string comment = fuzz::smallText(p, 3);
  const std::string program = p.ConsumeRemainingBytesAsString();
  fuzz::Scratch& s = fuzz::Scratch::get();
  const QString in = s.write("in.nc", program.data(), program.size());
  const QString outExpand = s.path("expand.nc"), outCondense = s.path("condense.nc");
  NoProgress none;
  const QString c = QString::fromLatin1(comment);
  QV_FUZZ_CHECK(ExpandFile(in, outExpand, c, none));
  QV_FUZZ_CHECK(CondenseFile(in, outCondense, c, none));

  const std::vector<std::string> lines = fuzz::passLines(program);
  const std::string expanded = fuzz::Scratch::read(outExpand).toStdString();
  const std::string condensed = fuzz::Scratch::read(outCondense).toStdString();
  for (const std::string* o : {&expanded, &condensed}) {
    QV_FUZZ_CHECK(o->empty() == lines.empty());
    if (!o->empty()) QV_FUZZ_CHECK(o->compare(o->size() - 2, 2, "\r\n") == 0);
  }
  const std::vector<std::string> e = fuzz::passLines(expanded), k = fuzz::passLines(condensed);
  QV_FUZZ_CHECK(e.size() == lines.size() && k.size() == lines.size());
  for (size_t i = 0; i < lines.size() && i < 64; ++i) {
    QV_FUZZ_CHECK_EQ(ExpandLine(lines[i], comment), e[i]);
    QV_FUZZ_CHECK_EQ(CondenseLine(lines[i], comment), k[i]);
    // Adding spaces can change a comment string made of letters, digits or
    // blanks (which no scheme uses); with any other the comment stays where
    // it was and removing the spaces again gives the same line.
    if (std::any_of(comment.begin(), comment.end(), [](char c) { return std::isalnum(uchar(c)) || c == ' ' || c == '\t'; }))
      continue;
    if (CondenseLine(e[i], comment) != k[i]) std::fprintf(stderr, "line \"%s\" comment \"%s\"\n",
                                                          fuzz::shown(lines[i]).c_str(), fuzz::shown(comment).c_str());
    QV_FUZZ_CHECK_EQ(CondenseLine(e[i], comment), k[i]);
  }
  return 0;
}
