/*
 * Installs itself as the program's clock, so code that asks for the time gets the test's value.
 */
#pragma once
#include "platform/clock.h"

namespace qv::test {

class FixedClock : public Clock {
 public:
  explicit FixedClock(QDateTime t) : t_(std::move(t)) { setClock(this); }
  ~FixedClock() override { setClock(nullptr); }
  QDateTime now() const override { return t_; }
  void set(QDateTime t) { t_ = std::move(t); }

 private:
  QDateTime t_;
};

}  // namespace qv::test
