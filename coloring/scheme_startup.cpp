#include "coloring/scheme_startup.h"

#include "app/app_state.h"
#include "app/settings_store.h"
#include "app/vb_error.h"
#include "coloring/scheme_file.h"

namespace qv {

void prepareSchemeList() {
  App& a = app();
  StepRunner steps;
  // The list is read as the scheme editor reads it, which also counts the
  // schemes and reports a damaged data file.
  const SchemeNameList list = LoadSchemeNames();
  // A stored number beyond the schemes (one was deleted, or the data file was
  // replaced by a shorter one) falls back to the first scheme.
  if (list.opened && !list.entries.empty() && (a.CurrentRecord < 1 || a.CurrentRecord > int(list.entries.size())))
    a.CurrentRecord = 1;
  if (!list.entries.empty()) steps.step([&] { ReadRecord(a.CurrentRecord); });
  WriteSetting(QStringLiteral("Startup"), QStringLiteral("record"), int(a.CurrentRecord));
  // A record that cannot be read was already reported with the list.
}

}  // namespace qv
