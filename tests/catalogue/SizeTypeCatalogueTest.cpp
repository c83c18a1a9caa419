/*
 * Tests for TPatternSizeTypes, which turns each section of a size-type ini file into one size
 * type, in file order. Captions come from the loaded language file, and a value that does not
 * parse falls back to a default. Pattern types are built from the parallel PatternTypes and
 * Bitmaps lists. The Catalogue fixture switches to a temporary app folder and loads an English
 * language file before any test reads a catalogue. The tests then cover lookup by name, families,
 * damaged files and saving a user layout to the settings store.
 */
#include "AppFolderFixture.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "platform/SettingsStore.h"

#include <cstring>

namespace {

class Catalogue : public AppFolderFixture {
protected:
    // Each call writes the given bytes to the same SizeTypes.ini path in the temp dir and returns
    // the catalogue built from that file.
    TPatternSizeTypes Read(const QByteArray &ini) {
        const QString file = tempDir.path() + "/SizeTypes.ini";
        TestSupport::WriteFile(file, ini);
        return TPatternSizeTypes(file);
    }
    void SetUp() override {
        AppFolderFixture::SetUp();
        UseTempAppFolder();
        // The captions checked below come from these keys; ptUser has no entry here.
        WriteLanguageFile("ENU", "ptCards=Business card\r\nptBusinessCards=Business cards\r\nptPaper=Paper\r\n"
                                 "ptBlue=Blue waves\r\nptRed=Red\r\nptPlain=Plain\r\n");
        LoadLanguage(1033);
    }
};

TEST_F(Catalogue, ReadsSizeTypesInFileOrderWithDefaults) {
    // The Top value uses a decimal comma and Color has a $ hex prefix. Bitmaps lists only two
    // names for three pattern types. The ptUser section has only an unparsable Width.
    TPatternSizeTypes catalogue = Read("[ptCards]\r\nPath=ptPaper\\ptBusinessCards\r\nWidth=85\r\nHeight=55\r\n"
                                       "Columns=2\r\nRows=5\r\nLeft=20\r\nTop=11,5\r\nCutMarks=1\r\nColor=$00FF00\r\n"
                                       "PatternTypes=ptBlue;ptRed;ptPlain\r\nBitmaps=blue.jpg;red.bmp\r\n"
                                       "TemplatesDir=BusinessCards\r\nVer3Name=Wizytowki\r\n"
                                       "[ptUser]\r\nWidth=abc\r\n");
    ASSERT_EQ(catalogue.Count(), 2);
    const TPatternSizeType *cards = catalogue.Item(0);
    EXPECT_EQ(cards->Name, "ptCards");
    EXPECT_EQ(cards->Caption, "Business card");
    EXPECT_DOUBLE_EQ(cards->Width, 85);
    EXPECT_DOUBLE_EQ(cards->Top, 11.5);
    EXPECT_EQ(cards->Columns, 2);
    EXPECT_EQ(cards->Rows, 5);
    EXPECT_EQ(cards->Color, 0x00FF00u);
    EXPECT_TRUE(cards->CutMarks);
    // There is no PrintBackground key in the section, so it takes its default of false.
    EXPECT_FALSE(cards->PrintBackground);
    ASSERT_EQ(cards->PatternTypes.size(), 3u);
    EXPECT_EQ(cards->PatternTypes[0]->Caption, "Blue waves");
    EXPECT_EQ(cards->PatternTypes[1]->Bitmap, "red.bmp");
    EXPECT_EQ(cards->PatternTypes[2]->Bitmap, "");  // beyond the end of the bitmap list
    EXPECT_EQ(cards->PatternTypes[2]->Owner, cards);
    // Each Path segment is translated through the language file (ptPaper to Paper, ptBusinessCards
    // to Business cards), and the type's own caption is appended last.
    EXPECT_EQ(cards->GetDisplayPath(), "Paper\\Business cards\\Business card");

    const TPatternSizeType *user = catalogue.Item(1);
    EXPECT_TRUE(user->IsUser());
    EXPECT_DOUBLE_EQ(user->Width, 0);  // does not parse: the default
    EXPECT_EQ(user->Columns, 1);
    EXPECT_EQ(user->Rows, 1);
    // Columns, Rows and Color fall back to 1, 1 and white when absent.
    EXPECT_EQ(user->Color, 0xFFFFFFu);
    EXPECT_TRUE(user->PatternTypes.empty());
    // With no Path, the display path is just the caption.
    EXPECT_EQ(user->GetDisplayPath(), user->Caption);
}

TEST_F(Catalogue, FindsSizeTypesExactlyAndPatternTypesIgnoringCase) {
    // PTBLUE repeats ptBlue with different case and is paired with the third bitmap, 3.jpg.
    TPatternSizeTypes catalogue = Read("[ptCards]\r\nPatternTypes=ptBlue;ptRed;PTBLUE\r\nBitmaps=1.jpg;2.jpg;3.jpg\r\n"
                                       "Ver3Name=Wizytowki\r\n");
    const TPatternSizeType *cards = catalogue.FindSizeType("ptCards");
    ASSERT_NE(cards, nullptr);
    // Size type names are matched case-sensitively.
    EXPECT_EQ(catalogue.FindSizeType("PTCARDS"), nullptr);
    EXPECT_EQ(catalogue.FindSizeTypeByVer3Name("Wizytowki"), cards);
    ASSERT_NE(cards->FindPatternType("ptblue"), nullptr);
    // 3.jpg belongs to the PTBLUE entry, so among case-insensitive matches the last one is
    // returned.
    EXPECT_EQ(cards->FindPatternType("ptblue")->Bitmap, "3.jpg");  // the last match wins
    EXPECT_EQ(cards->FindPatternType("ptGreen"), nullptr);
}

TEST_F(Catalogue, FamiliesAreSelectedByAKeyInPathAndName) {
    TPatternSizeTypes catalogue = Read("[ptLabel70]\r\nPath=ptLabels\\ptWhiteLabels\r\n"
                                       "[ptLabelPink]\r\nPath=ptLabels\\ptColoured\r\n"
                                       "[ptA4]\r\nPath=\r\n");
    // A key can be a whole path, a single segment inside a path, or a leading segment. ptLabels
    // matches both label types; ptA4, with an empty Path, is matched by its own name.
    EXPECT_EQ(catalogue.Family("ptLabels\\ptColoured").size(), 1u);
    EXPECT_EQ(catalogue.Family("ptWhiteLabels").size(), 1u);
    EXPECT_EQ(catalogue.Family("ptLabels").size(), 2u);
    EXPECT_EQ(catalogue.Family("ptA4").size(), 1u);
}

TEST_F(Catalogue, MissingOrDamagedFileGivesWhatCanBeRead) {
    EXPECT_EQ(TPatternSizeTypes(tempDir.path() + "/none.ini").Count(), 0);
    // Garbage bytes come before a section header that has no closing bracket. 1e400 overflows a
    // double and 99999999999 exceeds an int, yet one entry is still read with both values at their
    // defaults.
    TPatternSizeTypes damaged = Read(QByteArray("\x00\x01\xff", 3) +
                                     "\r\n[ptCards\r\nWidth=1e400\r\nColumns=99999999999\r\n");
    ASSERT_EQ(damaged.Count(), 1);
    EXPECT_DOUBLE_EQ(damaged.Item(0)->Width, 0);
    EXPECT_EQ(damaged.Item(0)->Columns, 1);
}

TEST_F(Catalogue, SaveUserLayoutWritesIntegersAndDoubles) {
    TPatternSizeTypes catalogue = Read("[ptUser]\r\n");
    TPatternSizeType *user = catalogue.Item(0);
    user->UserColumns = 3;
    user->UserRows = 7;
    user->UserLeft = 7.25;
    user->SaveUserLayout();
    EXPECT_EQ(SettingsStore::ReadInteger("Options\\ptUser", "UserRows", 0), 7);
    // Doubles are stored as their 8 raw bytes under Options\<name>, while integers can be read
    // back with ReadInteger.
    const QByteArray left = SettingsStore::ReadBinary("Options\\ptUser", "UserLeft");
    ASSERT_EQ(left.size(), 8);
    double value;
    // The bytes are copied back into a double in native byte order, as they were written.
    std::memcpy(&value, left.constData(), 8);
    EXPECT_DOUBLE_EQ(value, 7.25);
}

}  // namespace
