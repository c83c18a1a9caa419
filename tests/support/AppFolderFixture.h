#pragma once

#include "TestSupport.h"
#include "platform/SettingsStore.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test that runs against an application folder of its own (a temporary one, or the shipped data
// beside the test program) with an empty settings branch and a fresh language table. Message boxes
// are recorded instead of shown.
class AppFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tempDir.isValid());
        SettingsStore::ClearBranch();
        ResetLanguage();
    }
    void TearDown() override {
        OverrideApplicationFolder(QString());
        SettingsStore::ClearBranch();
        ResetLanguage();
    }
    // Uses the temporary folder as the application folder.
    QString UseTempAppFolder() {
        OverrideApplicationFolder(tempDir.path());
        return ApplicationFolder();
    }
    // Writes a language file into the temporary application folder.
    void WriteLanguageFile(const QString &abbreviation, const QByteArray &constStrings) {
        TestSupport::WriteFile(tempDir.path() + "/System/Lang/strings." + abbreviation,
                               "[ConstStrings]\r\n" + constStrings);
    }

    QTemporaryDir tempDir;
    TestSupport::RecordingMessageBoxes boxes;
};
