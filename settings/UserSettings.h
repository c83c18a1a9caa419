#pragma once

#include <QString>

#include <cstdint>

// The per-user choices kept between runs (section "Options" of the settings branch).

// The language chosen last (default English).
int32_t StoredLanguageId();

void SaveLanguageId(int32_t languageId);

// The folder for the user's own designs, as stored. On first use it is made from the language's
// name for it, inside the application folder, or inside the user's documents folder when the
// application folder cannot be written to (an installed program), and stored from then on.
QString GetPatternsFolder();
void SetPatternsFolder(const QString &path);
