#include "catalogue/SizeTypeCatalogue.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationTitle());
    LoadStartupSettings();
    if (LanguageQuitRequested()) return 1;
    const TLanguageInfo *language = FindLanguage(CurrentLanguageId());
    std::printf("%s: language %d (%s), %d size types in the catalogue\n", qPrintable(ApplicationTitle()),
                CurrentLanguageId(), language ? qPrintable(language->DisplayName) : "?",
                SizeTypeCatalogue() ? SizeTypeCatalogue()->Count() : 0);
    return 0;
}
