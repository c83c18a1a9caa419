#include "catalogue/StartupSettings.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"

void LoadStartupSettings() {
    LoadLanguage(StoredLanguageId());
    CreateSizeTypeCatalogue();
}
