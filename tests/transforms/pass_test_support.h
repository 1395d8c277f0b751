#pragma once
// Small helpers shared by the tests of the RTF passes.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "app/progress.h"
#include "transforms/rtf_pass.h"

namespace qv::test {

// Records what a pass reports and stops it after a given number of polls.
class RecordingProgress : public Progress {
 public:
  explicit RecordingProgress(int64_t cancelAfterPolls = -1) : cancelAfter_(cancelAfterPolls) {}
  void start(int64_t total) override { starts.push_back(total); }
  void report(int64_t done) override { reports.push_back(done); }
  bool cancelled() override {
    ++polls;
    return cancelAfter_ >= 0 && polls >= cancelAfter_;
  }

  std::vector<int64_t> starts;
  std::vector<int64_t> reports;
  int64_t polls = 0;

 private:
  int64_t cancelAfter_;
};

// Pieces that are easy to read in expectations: "[" and "]" mark a hit.
inline RtfPassPieces markerPieces(char open = '(', char close = ')') {
  RtfPassPieces p;
  p.header = "{\\rtf1 HEAD";
  p.firstPrefix = "\\li0 ";
  p.laterPrefix = "\\par\\li0 ";
  p.highlight = "[";
  p.normal = "]";
  p.trailer = "\\par}";
  p.comments = {open, close};
  return p;
}

// The lines of a program joined with CR LF (and a final CR LF).
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace qv::test
