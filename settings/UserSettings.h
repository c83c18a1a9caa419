#pragma once

#include <QString>

#include <cstdint>

// The per-user choices kept between runs (section "Options" of the settings branch) and the
// start-up step that loads the language and the catalogue.

// Reads the stored language (default English), loads its file, then reads the paper catalogue,
// whose captions are language strings.
void LoadStartupSettings();

void SaveLanguageId(int32_t languageId);

// The folder for the user's own designs, as stored. On first use it is made from the language's
// name for it, inside the application folder, or inside the user's documents folder when the
// application folder cannot be written to (an installed program), and stored from then on.
QString GetPatternsFolder();
void SetPatternsFolder(const QString &path);
