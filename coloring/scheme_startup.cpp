#include "coloring/scheme_startup.h"

#include "app/app_state.h"
#include "app/settings_store.h"

namespace qv {

void prepareSchemeList() {
  // Until the scheme records can be counted, the stored number is kept.
  WriteSetting(QStringLiteral("Startup"), QStringLiteral("record"), int(app().CurrentRecord));
}

}  // namespace qv
