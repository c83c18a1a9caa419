/*
 * Loads the language, then the catalogue that needs its strings, then adds the user's products
 * into that catalogue.
 */
#include "catalogue/StartupSettings.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/UserPaperProducts.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"

void LoadStartupSettings() {
    LoadLanguage(StoredLanguageId());
    CreateSizeTypeCatalogue();
    UserPaperProducts::Load(*SizeTypeCatalogue());
}
