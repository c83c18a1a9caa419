/*
 * Reads and writes the editor's snapping choices in the Options section, storing each flag as 1 or
 * 0.
 */
#include "settings/SnapSettings.h"

#include "platform/SettingsStore.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kSnapToElements = QStringLiteral("SnapToElements");
const QString kShowGrid = QStringLiteral("ShowGrid");
const QString kSnapToGrid = QStringLiteral("SnapToGrid");
// Hundredths of a millimetre: a whole number reads the same in every locale.
const QString kGridStep = QStringLiteral("GridStep100");
}  // namespace

TSnapSettings StoredSnapSettings() {
    TSnapSettings s;
    // Snapping to elements is on when nothing is stored; the grid and grid snapping are off.
    s.toElements = SettingsStore::ReadInteger(kOptions, kSnapToElements, 1) != 0;
    s.showGrid = SettingsStore::ReadInteger(kOptions, kShowGrid, 0) != 0;
    s.toGrid = SettingsStore::ReadInteger(kOptions, kSnapToGrid, 0) != 0;
    // A missing value gives 500, which is 5.0 mm. A stored 20 reads as 0.2 and is raised to 0.5,
    // and anything above 10000 is held to 100.
    const double step = SettingsStore::ReadInteger(kOptions, kGridStep, 500) / 100.0;
    s.gridStep = std::clamp(step, TSnapSettings::kMinGridStep, TSnapSettings::kMaxGridStep);
    return s;
}

void SaveSnapSettings(const TSnapSettings &s) {
    SettingsStore::WriteInteger(kOptions, kSnapToElements, s.toElements ? 1 : 0);
    SettingsStore::WriteInteger(kOptions, kShowGrid, s.showGrid ? 1 : 0);
    SettingsStore::WriteInteger(kOptions, kSnapToGrid, s.toGrid ? 1 : 0);
    // The step is rounded to whole hundredths, so 2.5 mm is stored as 250 and 1.234 mm as 123.
    SettingsStore::WriteInteger(kOptions, kGridStep, static_cast<int>(std::lround(s.gridStep * 100)));
}
