/*
 * Gives the system's local time through clock() until setClock installs another Clock; setting
 * null brings it back.
 */
#include "platform/clock.h"

namespace qv {

namespace {
struct SystemClock : Clock {
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};
Clock* g_clock = nullptr;
}  // namespace

Clock& clock() {
  static SystemClock system;
  return g_clock ? *g_clock : system;
}

void setClock(Clock* c) { g_clock = c; }

}  // namespace qv
