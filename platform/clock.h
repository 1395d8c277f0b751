#pragma once
// The time of day as the program sees it; tests install a fixed clock so that
// printed headers and status panels are reproducible.
#include <QDateTime>

namespace qv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
};

Clock& clock();
void setClock(Clock* c);

}  // namespace qv
