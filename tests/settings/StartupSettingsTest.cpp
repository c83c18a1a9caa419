/*
 * Runs the start-up step on the shipped application folder once for each offered language id. The
 * test stores the id, then checks that it became the current language and that no quit was
 * requested. It then checks that the size-type catalogue is non-empty and holds ptUser, and that
 * every size type and pattern type has a caption. Every non-plain pattern type must also have a
 * bitmap that loads.
 */
#include "AppFolderFixture.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "platform/PictureLoader.h"
#include "settings/UserSettings.h"

namespace {

class StartupSettings : public AppFolderFixture, public ::testing::WithParamInterface<int32_t> {};

// The whole start-up step on the shipped application folder, in every offered language.
TEST_P(StartupSettings, LoadsTheStoredLanguageAndTheShippedCatalogue) {
    SaveLanguageId(GetParam());
    LoadStartupSettings();
    EXPECT_EQ(CurrentLanguageId(), GetParam());
    EXPECT_FALSE(LanguageQuitRequested());
    TPatternSizeTypes *catalogue = SizeTypeCatalogue();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_GT(catalogue->Count(), 0);
    ASSERT_NE(catalogue->FindSizeType("ptUser"), nullptr);
    for (const auto &sizeType : catalogue->Items()) {
        EXPECT_FALSE(sizeType->Caption.isEmpty()) << sizeType->Name.toStdString();
        // A doubled backslash in a display path would mean two path parts were joined badly.
        EXPECT_FALSE(sizeType->GetDisplayPath().contains("\\\\")) << sizeType->Name.toStdString();
        for (const auto &patternType : sizeType->PatternTypes) {
            EXPECT_FALSE(patternType->Caption.isEmpty()) << patternType->Name.toStdString();
            // Plain pattern types are left out of the picture check.
            if (patternType->IsPlain()) continue;
            const PictureLoader::TLoadResult picture = PictureLoader::Load(patternType->BitmapPath());
            EXPECT_EQ(picture.status, PictureLoader::TLoadResult::Ok) << patternType->BitmapPath().toStdString();
        }
    }
    // Every lookup found its text: no missing translation was reported.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
}

// One test instance is made for each id that OfferedLanguageIds returns, and GetParam hands that
// id to the test.
INSTANTIATE_TEST_SUITE_P(Languages, StartupSettings, ::testing::ValuesIn(OfferedLanguageIds()));

}  // namespace
