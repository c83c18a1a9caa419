#include "PatternFixture.h"

#include <QFile>

namespace {

// A design written by the Windows version: Windows-1250 text, CR LF, decimal commas, "$" paths
// with backslashes, multi-line texts and three records.
class WindowsFile : public PatternFixture {
protected:
    QString Fixture() const { return TestSupport::SourceDir() + "/tests/patterns/fixtures/windows-business-card.tqp"; }
    static void ExpectPattern(TPattern &p) {
        EXPECT_EQ(p.SizeType()->Name, "ptBusinessCards");
        EXPECT_EQ(p.PatternType()->Name, "ptCardBlueWave");
        EXPECT_EQ(p.Orientation(), orLandscape);
        EXPECT_DOUBLE_EQ(p.GetWidth(), 85);
        ASSERT_EQ(Names(p), QStringList({"Nazwisko", "Adres", "Logo"}));

        auto *logo = static_cast<TGraphElement *>(p.FindElement("Logo"));
        EXPECT_FLOAT_EQ(logo->Left(), 2.5f);
        EXPECT_FLOAT_EQ(logo->Top(), 3.25f);
        EXPECT_FLOAT_EQ(logo->Height(), 15.5f);
        EXPECT_EQ(logo->FileName(), ApplicationFolder() + "System/Graph/Card_BlueWave.bmp");
        EXPECT_FALSE(logo->Stretch());
        EXPECT_TRUE(logo->Center());

        auto *address = static_cast<TTextElement *>(p.FindElement("Adres"));
        EXPECT_EQ(address->Text(), QString::fromUtf8("ul. Żółkiewskiego 12\r\n00-950 Łódź"));
        EXPECT_EQ(address->FontSize(), 9);
        EXPECT_EQ(address->TextColor(), 8388608u);
        EXPECT_EQ(address->FontStyles(), fsItalic);
        EXPECT_EQ(address->Alignment(), taRightJustify);
        EXPECT_EQ(address->Layout(), tlBottom);

        auto *name = static_cast<TTextElement *>(p.FindElement("Nazwisko"));
        EXPECT_EQ(name->FontName(), "Times New Roman");
        EXPECT_EQ(name->TextBColor(), 15790320u);
        EXPECT_EQ(name->FontStyles(), fsBold | fsUnderline);
        EXPECT_EQ(name->Alignment(), taCenter);

        EXPECT_FALSE(p.Changed());
        EXPECT_EQ(p.DataMode(), dmMultiple);
        ASSERT_EQ(p.Records().RecordCount(), 3);
        EXPECT_EQ(name->Text(), QString::fromUtf8("Małgorzata Wąsowska"));
        p.Records().Last();
        EXPECT_EQ(name->Text(), QString::fromUtf8("Zdzisław Bąk & syn"));
        EXPECT_EQ(address->Text(), "");
        p.Records().First();
    }
};

TEST_F(WindowsFile, LoadsAndRoundTripsKeyByKey) {
    const QString copy = Path("card.tqp");
    ASSERT_TRUE(QFile::copy(Fixture(), copy));
    TPattern p(copy);
    p.Load();
    ExpectPattern(p);

    ASSERT_TRUE(p.Save());
    TPattern back(copy);
    back.Load();
    ExpectPattern(back);

    // Every key comes back in the order of the original, section by section.
    const TIniFile original(Fixture());
    const TIniFile saved(copy);
    ASSERT_EQ(saved.SectionNames(), original.SectionNames());
    for (const QString &section : original.SectionNames()) {
        EXPECT_EQ(saved.KeyNames(section), original.KeyNames(section)) << section.toStdString();
        for (const QString &key : original.KeyNames(section)) {
            const QString before = original.ReadString(section, key, "");
            const QString after = saved.ReadString(section, key, "");
            double a, b;
            if (TIniFile::ParseFloat(before, &a) && TIniFile::ParseFloat(after, &b))
                EXPECT_DOUBLE_EQ(a, b);
            else
                EXPECT_EQ(after, before) << section.toStdString() << "/" << key.toStdString();
        }
    }
    // The backup holds the Windows original byte for byte.
    EXPECT_EQ(TestSupport::ReadFile(Path("card.tq~")), TestSupport::ReadFile(Fixture()));
    EXPECT_TRUE(TestSupport::ReadFile(copy).contains("\r\n"));
}

TEST_F(WindowsFile, LoadsAsATemplateUnderItsOwnName) {
    TPatterns list;
    TPatternRecord record;
    record.FileName = Fixture();
    record.AsTemplate = true;
    record.SizeType = SizeType("ptBusinessCards");
    record.PatternType = record.SizeType->FindPatternType("ptCardGoldCorner");
    TPattern *p = list.NewPattern(record);
    EXPECT_TRUE(QFileInfo(p->FileName()).fileName().startsWith(LangString("rsNoName")));
    EXPECT_EQ(p->PatternType()->Name, "ptCardGoldCorner");
    EXPECT_EQ(p->Elements().size(), 3u);
    EXPECT_FALSE(p->HasFile());
    EXPECT_FALSE(p->Changed());
}

TEST_F(WindowsFile, ATemplateReplacesTheRecordsOfTheDesign) {
    auto p = NewPattern();
    TTextElement *t = AddText(*p);
    p->SetDataMode(dmMultiple);
    for (int i = 0; i < 4; ++i) p->InsertRecord();
    t->SetText("old");
    ASSERT_EQ(p->Records().RecordCount(), 5);
    TestSupport::WriteFile(
        Path("plain.tqp"),
        "[Pattern options]\r\n[PatternElement_Only]\r\nClassType=TTextElement\r\nText=from template\r\n");
    p->LoadTemplate(Path("plain.tqp"), nullptr, SizeType("ptBusinessCards"));
    EXPECT_EQ(Names(*p), QStringList{"Only"});
    EXPECT_EQ(p->Records().RecordCount(), 1);
    EXPECT_EQ(p->Records().Value("Only"), "from template");

    p->LoadTemplate(Fixture(), nullptr, SizeType("ptBusinessCards"));
    EXPECT_EQ(p->Records().RecordCount(), 3);
}

}  // namespace
