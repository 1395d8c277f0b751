#pragma once
// What a whole-document pass knows of the world while it runs: it reports how
// far it is and asks whether the user wants it to stop. The window side turns
// reports into the progress bar or window and lets pending events run; tests
// count the reports.
#include <cstdint>

namespace qv {

class Progress {
 public:
  virtual ~Progress() = default;
  // Called once before the work with the total (lines as a rule).
  virtual void start(int64_t total) { (void)total; }
  // Called at the pass's progress points.
  virtual void report(int64_t done) { (void)done; }
  // Polled at the progress points; true stops the pass.
  virtual bool cancelled() { return false; }
};

// A pass run with nobody watching.
class NoProgress : public Progress {};

}  // namespace qv
