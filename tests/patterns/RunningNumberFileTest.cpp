// The running number's settings live in the design's [Pattern options], each key only when it
// differs from its default: a design that never numbered anything, the Windows version's above
// all, is saved with exactly its own keys. A change of them is a step of the undo history.

#include "PatternFixture.h"
#include "patterns/PatternFileKeys.h"
#include "patterns/PatternHistory.h"

#include <QFile>

namespace {

class RunningNumberFile : public PatternFixture {
protected:
    static QStringList NumberKeys(const QString &design) {
        QStringList keys;
        for (const QString &key : TIniFile(design).KeyNames(PatternKeys::Options))
            if (key.startsWith("Number"))
                keys << key + "=" + TIniFile(design).ReadString(PatternKeys::Options, key, "");
        return keys;
    }
    QString WindowsDesign() const {
        return TestSupport::SourceDir() + "/tests/patterns/fixtures/windows-business-card.tqp";
    }
};

// The file without the lines whose key starts with `prefix`: the design as the Windows version keeps it.
void RemoveLines(const QString &design, const QByteArray &prefix) {
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray kept;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith(prefix)) kept += line + '\n';
    file.close();
    TestSupport::WriteFile(design, kept);
}

TEST_F(RunningNumberFile, SettingsAreSavedOnlyWhereSetAndReadBack) {
    struct Case {
        const char *name;
        TRunningNumber number;
        QStringList keys;
    };
    const Case cases[] = {
        {"defaults", TRunningNumber(), {}},
        {"start only",
         TRunningNumber{.start = 1001, .step = 1, .digits = 0, .perCopy = false, .keepNext = false},
         {"NumberStart=1001"}},
        {"every setting",
         TRunningNumber{.start = -5, .step = -10, .digits = 6, .perCopy = true, .keepNext = true},
         {"NumberStart=-5", "NumberStep=-10", "NumberDigits=6", "NumberPerCopy=1", "NumberKeepNext=1"}},
        {"beyond 32 bits",
         TRunningNumber{
             .start = 9000000000000, .step = 1000000000000, .digits = 13, .perCopy = false, .keepNext = false},
         {"NumberStart=9000000000000", "NumberStep=1000000000000", "NumberDigits=13"}},
        {"zero step",
         TRunningNumber{.start = 1, .step = 0, .digits = 0, .perCopy = false, .keepNext = true},
         {"NumberStep=0", "NumberKeepNext=1"}},
    };
    for (const Case &c : cases) {
        auto p = NewPattern();
        p->SetRunningNumber(c.number);
        ASSERT_TRUE(p->Save()) << c.name;
        EXPECT_EQ(NumberKeys(p->FileName()), c.keys) << c.name;
        TPattern back(p->FileName());
        back.Load();
        EXPECT_EQ(back.RunningNumber(), c.number) << c.name;
        EXPECT_FALSE(back.Changed()) << c.name;
    }
}

TEST_F(RunningNumberFile, ValuesThatMakeNoNumberReadAsTheDefaults) {
    struct Case {
        const char *lines;
        TRunningNumber number;
    } cases[] = {
        {"NumberStart=abc\r\nNumberStep=\r\nNumberDigits=-1\r\n", TRunningNumber()},
        {"NumberDigits=41\r\n", TRunningNumber()},
        {"NumberDigits=40\r\nNumberStart= 12 \r\n",
         TRunningNumber{.start = 12, .step = 1, .digits = 40, .perCopy = false, .keepNext = false}},
        {"NumberStart=99999999999999999999\r\n", TRunningNumber()},  // past int64
        {"numberpercopy=7\r\nNUMBERKEEPNEXT=1\r\n",
         TRunningNumber{.start = 1, .step = 1, .digits = 0, .perCopy = true, .keepNext = true}},
    };
    for (const Case &c : cases) {
        TestSupport::WriteFile(Path("d.tqp"), QByteArray("[Pattern options]\r\nWidth=40\r\n") + c.lines);
        TPattern p(Path("d.tqp"));
        p.Load();
        EXPECT_EQ(p.RunningNumber(), c.number) << c.lines;
    }
}

// What the Windows version keeps of a design of ours: it ignores the Number keys, and without them
// our program reads the design as one that numbers from 1, everything else as it was.
TEST_F(RunningNumberFile, AWindowsDesignGainsNoKeyAndLosesOnlyTheNumbering) {
    const QString design = Path("card.tqp");
    ASSERT_TRUE(QFile::copy(WindowsDesign(), design));
    QFile::setPermissions(design, QFile::ReadOwner | QFile::WriteOwner);
    {
        TPattern p(design);
        p.Load();
        ASSERT_TRUE(p.Save());
    }
    EXPECT_EQ(NumberKeys(design), QStringList());

    TPattern p(design);
    p.Load();
    p.SetRunningNumber(TRunningNumber{.start = 250, .step = 5, .digits = 4, .perCopy = true, .keepNext = true});
    EXPECT_TRUE(p.Changed());
    ASSERT_TRUE(p.Save());
    RemoveLines(design, "Number");
    TPattern windowsView(design);
    windowsView.Load();
    EXPECT_EQ(windowsView.RunningNumber(), TRunningNumber());
    ASSERT_EQ(windowsView.Elements().size(), p.Elements().size());
    for (size_t i = 0; i < p.Elements().size(); ++i) {
        EXPECT_EQ(windowsView.Elements()[i]->Name(), p.Elements()[i]->Name());
        EXPECT_EQ(windowsView.Elements()[i]->ValueText(), p.Elements()[i]->ValueText());
    }
}

TEST_F(RunningNumberFile, AChangeIsOneStepOfTheHistory) {
    auto p = NewPattern();
    ASSERT_TRUE(p->Save());
    const TRunningNumber changed = TRunningNumber{
        .start = 77, .step = 2, .digits = 3, .perCopy = true, .keepNext = true};
    {
        TEditStep step(p.get(), "numbers");
        p->SetRunningNumber(changed);
    }
    ASSERT_TRUE(p->History().CanUndo());
    p->History().Undo();
    EXPECT_EQ(p->RunningNumber(), TRunningNumber());
    EXPECT_FALSE(p->Changed());
    p->History().Redo();
    EXPECT_EQ(p->RunningNumber(), changed);
    EXPECT_TRUE(p->Changed());
}

}  // namespace
