#pragma once

#include "AppFolderFixture.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/Pattern.h"
#include "patterns/Patterns.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "settings/UserSettings.h"

#include <memory>

// Patterns on the shipped data (catalogue, language files, pictures) with the user's patterns
// folder and the designs in a temporary folder, and message boxes answered by the test.
class PatternFixture : public AppFolderFixture {
protected:
    void SetUp() override {
        AppFolderFixture::SetUp();
        LoadStartupSettings();
        ASSERT_EQ(CurrentLanguageId(), 1033);
        SetPatternsFolder(tempDir.path() + "/");
        SetFileDialogs(&saveDialogs);
    }
    void TearDown() override {
        SetFileDialogs(nullptr);
        AppFolderFixture::TearDown();
    }
    // Answers the save question with the proposed name, or with `answer` when the test sets one.
    struct SaveDialogs : IFileDialogs {
        QString AskSaveFileName(const TSaveFileRequest &request) override {
            return answer.isEmpty() ? request.FileName : answer;
        }
        QString answer;
    } saveDialogs;
    QString Path(const QString &name) const { return tempDir.path() + "/" + name; }
    std::unique_ptr<TPattern> NewPattern(const QString &name = "design.tqp") {
        return std::make_unique<TPattern>(Path(name));
    }
    static TTextElement *AddText(TPattern &p, float left = 1, float top = 1, float width = 20, float height = 10) {
        return static_cast<TTextElement *>(p.AddElement(TPattern::ElementKind::Text, {left, top}, {width, height}));
    }
    static TGraphElement *AddGraph(TPattern &p) {
        return static_cast<TGraphElement *>(p.AddElement(TPattern::ElementKind::Graph, {1, 1}, {10, 10}));
    }
    static QStringList Names(const TPattern &p) {
        QStringList names;
        for (const TElement *e : p.Elements()) names << e->Name();
        return names;
    }
    TPatternSizeType *SizeType(const QString &name) const { return SizeTypeCatalogue()->FindSizeType(name); }
};
