/*
 * Carries the viewer's preferences between the settings store and a ViewerSettings value, and
 * turns that value into what the parser and the renderer take. load() begins with the defaults and
 * replaces a colour or number only when the stored text passes its check. save() writes the same
 * keys, so the two must stay in step. With useSchemeColors on, style() takes its colours from the
 * editor's scheme at the moment of the call.
 */
#include "viewer/viewer_settings.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/settings_store.h"
#include "coloring/scheme_record.h"

namespace qv {

namespace {

const QString kSection = QStringLiteral("Viewer");
// The order is shared with motionColors, SchemeMotionColors() and PathStyle::motion, which are
// indexed alike.
const char* const kMotionKeys[4] = {"RapidColor", "FeedColor", "CWColor", "CCWColor"};

QColor readColor(const QString& key, const QColor& fallback) {
  const QColor c(ReadSetting(kSection, key, fallback.name()).trimmed());
  return c.isValid() ? c : fallback;
}

}  // namespace

ViewerSettings ViewerSettings::load() {
  ViewerSettings s;
  settingToBool(ReadSetting(kSection, QStringLiteral("UseSchemeColors"), s.useSchemeColors), s.useSchemeColors);
  for (int i = 0; i < 4; ++i) s.motionColors[size_t(i)] = readColor(QLatin1String(kMotionKeys[i]), s.motionColors[size_t(i)]);
  s.background = readColor(QStringLiteral("Background"), s.background);
  s.highlight = readColor(QStringLiteral("Highlight"), s.highlight);
  int plane = int(s.plane);
  // The number is tested before the cast, so a stored 20 leaves the default plane.
  if (settingToInt(ReadSetting(kSection, QStringLiteral("Plane"), plane), plane) && (plane == 17 || plane == 18 || plane == 19))
    s.plane = Plane(plane);
  const QString units = ReadSetting(kSection, QStringLiteral("Units"), QStringLiteral("mm")).trimmed();
  // Only inch, in any letter case, selects inches; other text means mm.
  s.metric = units.compare(QLatin1String("inch"), Qt::CaseInsensitive) != 0;
  bool ok = false;
  const double tol = ReadSetting(kSection, QStringLiteral("ArcTolerance"), QString::number(s.arcTolerance)).trimmed().toDouble(&ok);
  // Text that is no number keeps the default, while a number out of range is pulled to the nearer
  // limit.
  if (ok) s.arcTolerance = std::clamp(tol, kMinArcTolerance, kMaxArcTolerance);
  settingToBool(ReadSetting(kSection, QStringLiteral("SkipBlockDelete"), s.skipBlockDelete), s.skipBlockDelete);
  int view = int(s.view);
  // The range matters beyond this class: ToolPathWindow uses the value as an index into its four
  // view actions.
  if (settingToInt(ReadSetting(kSection, QStringLiteral("View"), view), view) && view >= 0 && view <= 3) s.view = ViewKind(view);
  return s;
}

void ViewerSettings::save() const {
  WriteSetting(kSection, QStringLiteral("UseSchemeColors"), useSchemeColors);
  for (int i = 0; i < 4; ++i) WriteSetting(kSection, QLatin1String(kMotionKeys[i]), motionColors[size_t(i)].name());
  WriteSetting(kSection, QStringLiteral("Background"), background.name());
  WriteSetting(kSection, QStringLiteral("Highlight"), highlight.name());
  WriteSetting(kSection, QStringLiteral("Plane"), int(plane));
  WriteSetting(kSection, QStringLiteral("Units"), metric ? QStringLiteral("mm") : QStringLiteral("inch"));
  // Six significant digits are kept: 0.0123456789 is stored as 0.0123457.
  WriteSetting(kSection, QStringLiteral("ArcTolerance"), QString::number(arcTolerance, 'g', 6));
  WriteSetting(kSection, QStringLiteral("SkipBlockDelete"), skipBlockDelete);
  WriteSetting(kSection, QStringLiteral("View"), int(view));
}

ToolPathOptions ViewerSettings::parseOptions() const {
  ToolPathOptions o;
  o.metric = metric;
  o.plane = plane;
  o.skipBlockDelete = skipBlockDelete;
  // The scheme's block-skip character, as the editor colors it.
  const QString skip = blockSkipText(app().SchemeBuffer);
  // Only the first character of the scheme's text is used, and an empty text falls back to the
  // slash.
  o.blockSkip = skip.isEmpty() ? '/' : char(skip.at(0).toLatin1());
  return o;
}

PathStyle ViewerSettings::style() const {
  PathStyle st;
  const std::array<QColor, 4> colors = useSchemeColors ? SchemeMotionColors() : motionColors;
  for (int i = 0; i < 4; ++i) st.motion[i] = colors[size_t(i)].rgb();
  st.background = (useSchemeColors ? SchemeBackground() : background).rgb();
  st.arcTolerance = arcTolerance;
  return st;
}

std::array<QColor, 4> SchemeMotionColors() {
  const SchemeSet& set = app().SchemeBuffer.Sets[0];
  return {schemeColorToQColor(set.Color[CatG00]), schemeColorToQColor(set.Color[CatG01]),
          schemeColorToQColor(set.Color[CatG02]), schemeColorToQColor(set.Color[CatG03])};
}

QColor SchemeBackground() { return schemeColorToQColor(app().SchemeBuffer.BackColor); }

}  // namespace qv
