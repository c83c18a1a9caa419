#include "PatternFixture.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QLocale>

#include <functional>

namespace {

// A design written by the Windows version on a Polish system: Windows-1250 text, CR LF, decimal
// commas, "$" paths with backslashes, multi-line texts and three records. Read, as its user would,
// under the Polish interface.
class WindowsFile : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        LoadLanguage(1045);
    }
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

TEST_F(WindowsFile, ADesignGoesBackInTheFormItCameIn) {
    const QByteArray windows = TestSupport::ReadFile(Fixture());
    const auto utf8 = [](const QByteArray &cp1250) { return TextCodec::Decode(cp1250, "CP1250").toUtf8(); };
    const auto withPoints = [](QByteArray bytes) {
        for (const char *value : {"2,5", "3,25", "15,5", "30,5", "12,75"})
            bytes.replace(QByteArray("=") + value, "=" + QByteArray(value).replace(',', '.'));
        return bytes;
    };
    struct Case {
        const char *name;
        QByteArray original;
        QByteArray codePage;  // of the saved file; empty: UTF-8
        QString newName;      // given to the name on the first record
        QString unfit;        // characters the message names; empty: no message
    } cases[] = {
        {"Windows-1250 stays Windows-1250", windows, "CP1250", QString::fromUtf8("Jerzy Żak"), ""},
        {"UTF-8 stays UTF-8", utf8(windows), "", QString::fromUtf8("Jerzy Żak"), ""},
        {"decimal points stay points", withPoints(utf8(windows)), "", QString::fromUtf8("Jerzy Żak"), ""},
        {"a Cyrillic text makes Windows-1250 UTF-8", windows, "", QString::fromUtf8("Иван Żak"),
         QString::fromUtf8("Иван")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        const QString copy = Path("card.tqp");
        QFile::remove(copy);
        TestSupport::WriteFile(copy, c.original);
        TPattern p(copy);
        p.Load();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        ExpectPattern(p);
        auto *logo = static_cast<TGraphElement *>(p.FindElement("Logo"));
        logo->SetBounds(7.75f, logo->Top(), logo->Width(), logo->Height());
        static_cast<TTextElement *>(p.FindElement("Nazwisko"))->SetText(c.newName);
        ASSERT_TRUE(p.Save());

        // Byte for byte the file it was, with the two changed values in its own form.
        const auto encoded = [&](const QString &text) {
            return c.codePage.isEmpty() ? text.toUtf8() : TextCodec::Encode(text, c.codePage.constData());
        };
        const QByteArray comma = c.original.contains("Left=2,5") ? "," : ".";
        QByteArray expected = c.codePage.isEmpty() && !TextCodec::IsValidUtf8(c.original) ? utf8(c.original)
                                                                                          : c.original;
        expected.replace("Left=2" + comma + "5\r\n", "Left=7" + comma + "75\r\n");
        expected.replace(encoded(QString::fromUtf8("Małgorzata Wąsowska")), encoded(c.newName));
        EXPECT_EQ(TestSupport::ReadFile(copy), expected);

        if (c.unfit.isEmpty()) {
            EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text,
                      LangString("rsSavedAsUtf8").arg(QString("card.tqp"), QString("Windows-1250"), c.unfit));
        }
        // The file reads back with every letter, and the next save says nothing more.
        TPattern back(copy);
        back.Load();
        EXPECT_EQ(static_cast<TTextElement *>(back.FindElement("Nazwisko"))->Text(), c.newName);
        EXPECT_FLOAT_EQ(back.FindElement("Logo")->Left(), 7.75f);
        back.SetChanged(true);
        ASSERT_TRUE(back.Save());
        EXPECT_EQ(TestSupport::ReadFile(copy), expected);
        EXPECT_EQ(boxes.shown.size(), c.unfit.isEmpty() ? 0u : 1u);
    }
}

TEST_F(WindowsFile, APolishDesignUnderTheEnglishInterfaceReadsAndSavesAsItCame) {
    // The English interface is the default on a first start, also in an office in Poland.
    LoadLanguage(1033);
    const QByteArray windows = TestSupport::ReadFile(Fixture());
    const QString copy = Path("card.tqp");
    TestSupport::WriteFile(copy, windows);
    TPattern p(copy);
    p.Load();
    ExpectPattern(p);
    p.SetChanged(true);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(TestSupport::ReadFile(copy), windows);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
}

TEST_F(WindowsFile, ATemplateThatFailsToLoadLeavesNoNameOfIt) {
    // A template the program cannot read must not become the name the design is saved under.
    TestSupport::WriteFile(Path("broken.tqp"), "[Pattern options]\r\n[PatternElement_A]\r\nClassType=TSomething\r\n");
    struct Case {
        const char *name;
        QString templateFile;
    } cases[] = {{"damaged", Path("broken.tqp")}, {"missing", Path("gone.tqp")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = NewPattern("mine.tqp");
        try {
            p->LoadTemplate(c.templateFile, nullptr, SizeType("ptBusinessCards"));
        } catch (const EError &) {
        }
        EXPECT_EQ(p->FileName(), Path("mine.tqp"));
        EXPECT_FALSE(p->HasFile());
        saveDialogs.answer.clear();
        ASSERT_TRUE(p->Save());  // asks, proposing the design's own name
        EXPECT_TRUE(QFileInfo::exists(Path("mine.tqp")));
        EXPECT_EQ(TestSupport::ReadFile(Path("broken.tqp")),
                  "[Pattern options]\r\n[PatternElement_A]\r\nClassType=TSomething\r\n");
        QFile::remove(Path("mine.tqp"));
    }
}

// Keys and sections of the Windows version's (or of a later version's) that this program does not
// know go back into the file where they stood, in the file's own code page.
TEST_F(WindowsFile, KeysAndSectionsTheProgramDoesNotKnowGoBackWhereTheyStood) {
    const auto cp1250 = [](const char *utf8) { return TextCodec::Encode(QString::fromUtf8(utf8), "CP1250"); };
    QByteArray windows = TestSupport::ReadFile(Fixture());
    windows.replace("UserTop=0\r\n", "UserTop=0\r\nWatermark=" + cp1250("Próbka") + "\r\n\r\n[Printer]\r\nTray=2\r\n");
    windows.replace("Center=1\r\n",
                    "Center=1\r\nTransparent=1\r\n\r\n[PatternShape_Ring]\r\nClassType=TShapeElement\r\n");
    windows.replace("RecordCount=3\r\n", "RecordCount=3\r\nStamp=" + cp1250("Łódź 2026") + "\r\n");
    windows += "\r\n[Signature]\r\nBy=" + cp1250("Ewa Żak") + "\r\n";
    const QString copy = Path("card.tqp");
    TestSupport::WriteFile(copy, windows);
    TPattern p(copy);
    p.Load();
    ExpectPattern(p);
    // The ring followed the logo: it follows it to the front.
    p.BringToFront(p.FindElement("Logo"));
    ASSERT_TRUE(p.Save());
    const QByteArray saved = TestSupport::ReadFile(copy);
    EXPECT_FALSE(TextCodec::IsValidUtf8(saved));
    const TIniFile file(copy);
    EXPECT_EQ(file.SectionNames(),
              QStringList({"Pattern options", "Printer", "PatternElement_Adres", "PatternElement_Nazwisko",
                           "PatternElement_Logo", "PatternShape_Ring", "Data", "Signature"}));
    EXPECT_EQ(file.ReadString("Pattern options", "Watermark", ""), QString::fromUtf8("Próbka"));
    EXPECT_EQ(file.ReadString("Printer", "Tray", ""), "2");
    EXPECT_EQ(file.ReadString("PatternElement_Logo", "Transparent", ""), "1");
    EXPECT_EQ(file.ReadString("PatternShape_Ring", "ClassType", ""), "TShapeElement");
    EXPECT_EQ(file.ReadString("Data", "Stamp", ""), QString::fromUtf8("Łódź 2026"));
    EXPECT_EQ(file.ReadString("Signature", "By", ""), QString::fromUtf8("Ewa Żak"));
    // The design's own keys come first in each section.
    EXPECT_EQ(file.KeyNames("Pattern options").last(), "Watermark");
    EXPECT_EQ(file.KeyNames("PatternElement_Logo").last(), "Transparent");

    // Read and saved again, the file stays as it is.
    TPattern back(copy);
    back.Load();
    back.SetChanged(true);
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(TestSupport::ReadFile(copy), saved);

    // The section after an element that is gone goes to the end; the element's keys go with it.
    back.DeleteElement(back.FindElement("Logo"));
    ASSERT_TRUE(back.Save());
    EXPECT_EQ(TIniFile(copy).SectionNames(),
              QStringList({"Pattern options", "Printer", "PatternElement_Adres", "PatternElement_Nazwisko", "Data",
                           "PatternShape_Ring", "Signature"}));
}

// A value the reader cannot take as the file gave it (a word it does not know, a number that does
// not parse, a box reaching past the design) is read as the reader always did, and goes back into
// the file as it was until the user changes it.
TEST_F(WindowsFile, AValueReadingCannotTakeGoesBackAsItWasUntilItIsChanged) {
    using Shown = std::function<QString(TPattern &)>;
    using Change = std::function<void(TPattern &)>;
    const auto text = [](TPattern &p) { return static_cast<TTextElement *>(p.FindElement("T")); };
    struct Case {
        const char *name;
        QByteArray options, element;  // lines added to the sections
        QString section, key;
        Shown shown;
        QString read;  // what the design shows
        Change change;
        QString changed;  // written after the change
    } cases[] = {
        {"a word of another letter case", "", "Alignment=right\r\n", "PatternElement_T", "Alignment",
         [&](TPattern &p) { return QString::number(text(p)->Alignment()); }, QString::number(taCenter),
         [&](TPattern &p) { text(p)->SetAlignment(taLeftJustify); }, "Left"},
        {"a word it does not know", "", "Layout=middle\r\n", "PatternElement_T", "Layout",
         [&](TPattern &p) { return QString::number(text(p)->Layout()); }, QString::number(tlCenter),
         [&](TPattern &p) { text(p)->SetLayout(tlTop); }, "Top"},
        {"a number that does not parse", "", "FontSize=12pt\r\n", "PatternElement_T", "FontSize",
         [&](TPattern &p) { return QString::number(text(p)->FontSize()); }, "10",
         [&](TPattern &p) { text(p)->SetFontSize(12); }, "12"},
        {"a colour by name", "", "TextColor=blue\r\n", "PatternElement_T", "TextColor",
         [&](TPattern &p) { return QString::number(text(p)->TextColor()); }, "0",
         [&](TPattern &p) { text(p)->SetTextColor(255); }, "255"},
        {"an angle below zero", "", "TextAngle=-90\r\n", "PatternElement_T", "TextAngle",
         [&](TPattern &p) { return QString::number(text(p)->Angle()); }, "270",
         [&](TPattern &p) { text(p)->SetAngle(90); }, "90"},
        {"a box reaching past the design", "", "Left=45\r\n", "PatternElement_T", "Left",
         [&](TPattern &p) { return QString::number(text(p)->Left()); }, "0",
         [&](TPattern &p) { text(p)->SetBounds(1, 5, 20, 10); }, "1"},
        {"a product's picture a later catalogue has", "PatternType=ptFromALaterCatalogue\r\n", "", "Pattern options",
         "PatternType", [](TPattern &p) { return p.PatternType() ? p.PatternType()->Name : "none"; }, "none",
         [](TPattern &p) { p.SetPatternType(p.SizeType()->PatternTypes.front().get()); }, ""},
        {"the size the catalogue overrides", "Width=10\r\n", "", "Pattern options", "Width",
         [](TPattern &p) { return QString::number(p.GetWidth()); }, "55",
         [](TPattern &p) {
             p.SetSizeType(p.SizeType());
             p.SetOrientation(orLandscape);
         },
         "85"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::WriteFile(Path("kept.tqp"), "[Pattern options]\r\nPatternSizeType=ptBusinessCards\r\n" +
                                                     c.options +
                                                     "[PatternElement_T]\r\nClassType=TTextElement\r\nTop=5\r\n"
                                                     "Width=20\r\nHeight=10\r\n" +
                                                     c.element);
        TPattern p(Path("kept.tqp"));
        p.Load();
        EXPECT_EQ(c.shown(p), c.read);
        const QString written = TIniFile(Path("kept.tqp")).ReadString(c.section, c.key, "");
        p.SetChanged(true);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(TIniFile(Path("kept.tqp")).ReadString(c.section, c.key, ""), written);
        // Read again, the design is the same; changed, the new value counts.
        TPattern back(Path("kept.tqp"));
        back.Load();
        EXPECT_EQ(c.shown(back), c.read);
        c.change(back);
        ASSERT_TRUE(back.Save());
        const QString changed = c.changed.isEmpty() ? back.SizeType()->PatternTypes.front()->Name : c.changed;
        EXPECT_EQ(TIniFile(Path("kept.tqp")).ReadString(c.section, c.key, ""), changed);
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
}

// The Windows version writes 0 or 1. Another value leaves a design without a size there, so every
// element shrinks to nothing: it is read as portrait, the user is told, and it is saved so.
TEST_F(WindowsFile, AnOrientationOfNeitherKindIsRepairedWithAMessage) {
    for (const char *value : {"2", "-1", "256"}) {
        SCOPED_TRACE(value);
        boxes.shown.clear();
        TestSupport::WriteFile(Path("turned.tqp"), QByteArray("[Pattern options]\r\nWidth=50\r\nHeight=90\r\n"
                                                              "Orientation=") +
                                                       value +
                                                       "\r\n[PatternElement_T]\r\nClassType=TTextElement\r\n"
                                                       "Left=5\r\nTop=6\r\nWidth=30\r\nHeight=40\r\n");
        TPattern p(Path("turned.tqp"));
        p.Load();
        EXPECT_EQ(p.Orientation(), orPortrait);
        EXPECT_EQ(p.GetWidth(), 50);
        const TElement *t = p.FindElement("T");
        EXPECT_EQ(std::vector<float>({t->Left(), t->Top(), t->Width(), t->Height()}),
                  std::vector<float>({5, 6, 30, 40}));
        EXPECT_EQ(boxes.Texts(), QStringList{LangString("rsOrientationRepaired").arg("turned.tqp", value)});
        EXPECT_TRUE(p.Changed());
        ASSERT_TRUE(p.Save());
        const TIniFile saved(Path("turned.tqp"));
        EXPECT_EQ(saved.ReadString("Pattern options", "Orientation", ""), "0");
        EXPECT_EQ(saved.ReadString("PatternElement_T", "Width", ""), "30");
        EXPECT_EQ(saved.ReadString("PatternElement_T", "Height", ""), "40");
    }
}

// A design that is not UTF-8 comes from a Windows system, written in the code page of its language,
// which need not be the language of the interface here.
using WindowsCodePage = PatternFixture;

TEST_F(WindowsCodePage, ADesignIsReadInTheCodePageItsBytesShow) {
    struct Case {
        const char *name;
        int32_t language;
        int32_t chosenCodePage;  // the options' choice; 0: none
        const char *codePage;    // the design's
        const char *text;
        const char *read;  // the text as read; null: the text itself
    } cases[] = {
        {"Polish", 1045, 0, "CP1250", "Zażółć gęślą jaźń", nullptr},
        {"Polish under the English interface", 1033, 0, "CP1250", "Świadectwo, Źdźbło", nullptr},
        {"Czech under the Russian interface", 1049, 0, "CP1250", "Příliš žluťoučký kůň", nullptr},
        {"Russian under the Polish interface", 1045, 0, "CP1251", "Съешь же ещё этих мягких булок", nullptr},
        {"Western under the Czech interface", 1029, 0, "CP1252", "Œuvre naïve – café", nullptr},
        // Too short for its bytes to tell: the interface language's code page decides.
        {"too short, Polish interface", 1045, 0, "CP1250", "Łąka", nullptr},
        {"too short, Russian interface", 1049, 0, "CP1250", "Łąka", "Ј№ka"},
        // The options' choice wins over the bytes.
        {"Russian under the English interface, as the options say", 1033, 1251, "CP1251", "Ёлка и ёжик", nullptr},
        {"Polish, read in Windows-1252 as the options say", 1045, 1252, "CP1250", "Świadectwo", "Œwiadectwo"},
        {"a choice that is no Windows code page", 1049, 65001, "CP1251", "Ёлка и ёжик", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoadLanguage(c.language);
        SetDesignCodePage(c.chosenCodePage);
        const QString text = QString::fromUtf8(c.text);
        const QByteArray line = "Text=" + TextCodec::Encode(text, c.codePage) + "\r\n";
        TestSupport::WriteFile(Path("design.tqp"), "[Pattern options]\r\nWidth=50\r\n[PatternElement_T]\r\n"
                                                   "ClassType=TTextElement\r\n" +
                                                       line);
        TPattern p(Path("design.tqp"));
        p.Load();
        EXPECT_EQ(static_cast<TTextElement *>(p.FindElement("T"))->Text(), QString::fromUtf8(c.read ? c.read : c.text));
        p.SetChanged(true);
        ASSERT_TRUE(p.Save());
        // Written back in the code page it was read in: the very bytes it came with.
        const QByteArray saved = TestSupport::ReadFile(Path("design.tqp"));
        EXPECT_FALSE(TextCodec::IsValidUtf8(saved));
        EXPECT_TRUE(saved.contains(line));
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
}

TEST_F(WindowsCodePage, TheWholeDesignDecidesBetweenUtf8AndACodePageNotValidityAlone) {
    // A short text in a code page may be valid UTF-8 by chance: "ЖЁ" in Windows-1251 are the bytes
    // of "ƨ". UTF-8 that the Windows version could have written, or whose reading in a code page
    // would not be words, stays UTF-8.
    struct Case {
        const char *name;
        int32_t language;
        const char *codePage;  // the bytes'; "" for UTF-8
        const char *text;
    } cases[] = {
        {"Windows-1251 that is UTF-8 by chance, Polish interface", 1045, "CP1251", "ЖЁ"},
        {"Windows-1251 that is UTF-8 by chance, English interface", 1033, "CP1251", "ЖЁ"},
        {"Windows-1251 that is UTF-8 by chance, Russian interface", 1049, "CP1251", "ЖЁ"},
        {"UTF-8 Russian", 1045, "", "Ж"},
        {"UTF-8 Polish", 1049, "", "żó"},
        {"UTF-8 Chinese", 1045, "", "中文名字"},
        {"UTF-8 Greek", 1045, "", "Αλφα"},
        {"UTF-8 emoji", 1033, "", "😀"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoadLanguage(c.language);
        const QString text = QString::fromUtf8(c.text);
        const QByteArray value = *c.codePage ? TextCodec::Encode(text, c.codePage) : text.toUtf8();
        ASSERT_TRUE(TextCodec::IsValidUtf8(value));
        const QByteArray bytes =
            "[Pattern options]\r\nWidth=50\r\n[PatternElement_T]\r\nClassType=TTextElement\r\nText=" + value + "\r\n";
        TestSupport::WriteFile(Path("design.tqp"), bytes);
        TPattern p(Path("design.tqp"));
        p.Load();
        EXPECT_EQ(static_cast<TTextElement *>(p.FindElement("T"))->Text(), text);
        EXPECT_EQ(p.FileFormat().codePage, QByteArray(c.codePage));
        p.SetChanged(true);
        ASSERT_TRUE(p.Save());
        EXPECT_TRUE(TestSupport::ReadFile(Path("design.tqp")).contains("Text=" + value + "\r\n"));
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
}

TEST_F(WindowsCodePage, ASaveThatWouldLoseUndefinedBytesAsksFirst) {
    // Read in Windows-1252 as the options say, "Ź" (0x8F in Windows-1250) is a byte that code page
    // leaves undefined: written back, it would be lost.
    LoadLanguage(1033);
    SetDesignCodePage(1252);
    const QByteArray original = "[Pattern options]\r\nWidth=50\r\n[PatternElement_T]\r\nClassType=TTextElement\r\n"
                                "Text=" +
                                TextCodec::Encode(QString::fromUtf8("Źdźbło"), "CP1250") + "\r\n";
    const QString question = LangString("rsSaveUndefinedBytes").arg("design.tqp", "Windows-1252");
    struct Case {
        const char *name;
        TModalResult answer;
        bool saved;
    } cases[] = {{"No keeps the file", TModalResult::mrNo, false}, {"Yes saves", TModalResult::mrYes, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        TestSupport::WriteFile(Path("design.tqp"), original);
        TPattern p(Path("design.tqp"));
        p.Load();
        EXPECT_EQ(static_cast<TTextElement *>(p.FindElement("T"))->Text(), QString::fromUtf8("\uFFFDdŸb³o"));
        ASSERT_TRUE(boxes.shown.empty());
        p.SetChanged(true);
        boxes.answers = {c.answer};
        EXPECT_EQ(p.Save(), c.saved);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown[0].text, question);
        EXPECT_EQ(boxes.shown[0].buttons, mbYes | mbNo);
        EXPECT_EQ(TestSupport::ReadFile(Path("design.tqp")) == original, !c.saved);
        EXPECT_EQ(p.Changed(), !c.saved);
        if (c.saved) {
            // What was saved holds no undefined byte any more: the next save asks nothing.
            boxes.shown.clear();
            p.SetChanged(true);
            ASSERT_TRUE(p.Save());
            EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        }
    }
}

TEST_F(WindowsCodePage, NewDesignsAreUtf8UnlessTheOptionsAskForWindowsFiles) {
    LoadLanguage(1049);
    struct Case {
        const char *name;
        bool windowsFiles;
        const char *text;
        const char *codePage;  // of the saved file; empty: UTF-8
        bool told;             // that the design went out as UTF-8
    } cases[] = {
        {"UTF-8 unless asked", false, "Ёлка", "", false},
        {"Windows files in the interface's code page", true, "Ёлка", "CP1251", false},
        {"a letter Windows-1251 cannot hold", true, "Ёлка Żak", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        SetWindowsDesignFiles(c.windowsFiles);
        QFile::remove(Path("new.tqp"));
        auto p = NewPattern("new.tqp");
        TTextElement *t = AddText(*p, 2.5f);
        const QString text = QString::fromUtf8(c.text);
        t->SetText(text);
        ASSERT_TRUE(p->Save());
        const QByteArray saved = TestSupport::ReadFile(Path("new.tqp"));
        if (*c.codePage) {
            EXPECT_FALSE(TextCodec::IsValidUtf8(saved));
            EXPECT_TRUE(saved.contains("Text=" + TextCodec::Encode(text, c.codePage) + "\r\n"));
        } else {
            EXPECT_TRUE(TextCodec::IsValidUtf8(saved));
            EXPECT_TRUE(saved.contains("Text=" + text.toUtf8() + "\r\n"));
        }
        // New designs write numbers as the user's locale does.
        EXPECT_TRUE(saved.contains(("Left=2" + QLocale::system().decimalPoint() + "5\r\n").toUtf8()));
        EXPECT_EQ(boxes.Texts(),
                  c.told
                      ? QStringList{LangString("rsSavedAsUtf8").arg("new.tqp", "Windows-1251", QString::fromUtf8("Ż"))}
                      : QStringList());
    }
}

}  // namespace
