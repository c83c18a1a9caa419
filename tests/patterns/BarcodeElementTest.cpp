// Barcode elements in a design: the sections of their own that the Windows version skips, with
// their place among all elements kept; their data from fields of each record; contact cards; the
// records a run cannot make codes of; and the crossed box drawn for data that makes no code.

#include "PatternFixture.h"
#include "patterns/BarcodeElement.h"
#include "patterns/PatternFileKeys.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

class BarcodeElements : public PatternFixture {
protected:
    static TBarcodeElement *AddBarcode(TPattern &p, float left = 5, float top = 5) {
        return static_cast<TBarcodeElement *>(p.AddElement(TPattern::ElementKind::Barcode, {left, top}, {25, 25}));
    }
    // A design of a text at the back, a barcode, and a picture at the front.
    std::unique_ptr<TPattern> Stack() {
        auto p = NewPattern();
        AddText(*p)->SetName("Back");
        TBarcodeElement *code = AddBarcode(*p);
        code->SetName("Code");
        AddGraph(*p)->SetName("Front");
        return p;
    }
    // The file's lines without the sections `drop` says to leave out.
    static QByteArray WithoutSections(const QString &design, const std::function<bool(const QByteArray &)> &drop) {
        QFile file(design);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray kept;
        bool dropping = false;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith('[')) dropping = drop(line.trimmed());
            if (!dropping) kept += line + '\n';
        }
        return kept;
    }
};

TEST_F(BarcodeElements, LiveInSectionsOfTheirOwnThatKeepTheirPlaceInTheStack) {
    auto p = Stack();
    TBarcodeElement *code = p->FindElement("Code")->AsBarcode();
    code->SetSymbology(TSymbology::Ean13);
    code->SetData("590123412345");
    code->SetShowText(false);
    code->SetAngle(270);
    code->SetColor(0x800000);
    code->SetTransparent(true);
    ASSERT_TRUE(p->Save());

    const TIniFile file(p->FileName());
    EXPECT_FALSE(file.SectionExists(PatternKeys::ElementPrefix + "Code"));
    const QString section = PatternKeys::OwnElementPrefix + "Code";
    EXPECT_EQ(file.ReadString(section, PatternKeys::ClassType, ""), "TBarcodeElement");
    EXPECT_EQ(file.ReadInteger(section, PatternKeys::StackIndex, -1), 1);
    EXPECT_EQ(file.ReadString(section, PatternKeys::Symbology, ""), "EAN-13");
    // The sections stand in the order of the stack, back-most first.
    QStringList sections = file.SectionNames();
    sections.removeAll(PatternKeys::Options);
    EXPECT_EQ(sections, QStringList({"PatternElement_Back", "Element_Code", "PatternElement_Front"}));

    TPattern back(p->FileName());
    back.Load();
    EXPECT_EQ(Names(back), QStringList({"Front", "Code", "Back"}));
    ASSERT_TRUE(back.FindElement("Code")->AsBarcode());
    EXPECT_EQ(back.FindElement("Code")->AsBarcode()->BarcodeValues(), code->BarcodeValues());
    EXPECT_EQ(back.FindElement("Code")->Angle(), 270);
    EXPECT_FALSE(back.Changed());
}

TEST_F(BarcodeElements, TheWindowsVersionsViewKeepsEveryOtherElementInOrder) {
    auto p = Stack();
    AddText(*p)->SetName("Top");
    ASSERT_TRUE(p->Save());
    // Its reader skips sections of other names: the design without them.
    const QString windows = Path("windows.tqp");
    TestSupport::WriteFile(windows, WithoutSections(p->FileName(), [](const QByteArray &header) {
                               return !header.startsWith("[PatternElement_") && !header.startsWith("[Pattern options]");
                           }));
    TPattern seen(windows);
    seen.Load();
    EXPECT_EQ(Names(seen), QStringList({"Top", "Front", "Back"}));

    // A barcode in a section the Windows version reads stops the reading there as it would there.
    const QString wrong = Path("wrong.tqp");
    QByteArray bytes = TestSupport::ReadFile(p->FileName());
    bytes.replace("[Element_Code]", "[PatternElement_Code]");
    TestSupport::WriteFile(wrong, bytes);
    TPattern stopped(wrong);
    EXPECT_THROW(stopped.Load(), EError);
}

TEST_F(BarcodeElements, StackIndexPlacesSectionsThatAnotherProgramMoved) {
    auto p = Stack();
    ASSERT_TRUE(p->Save());
    struct Case {
        const char *what;
        const char *index;  // null: the key is taken out
        QStringList names;  // front-most first
    };
    const Case cases[] = {
        {"the index kept", "1", {"Front", "Code", "Back"}},
        {"back-most", "0", {"Front", "Back", "Code"}},
        {"front-most", "2", {"Code", "Front", "Back"}},
        // Without a usable index the section's place in the file counts (here: moved to the end).
        {"no index", nullptr, {"Code", "Front", "Back"}},
        {"beyond the elements", "9", {"Code", "Front", "Back"}},
        {"no number", "x", {"Code", "Front", "Back"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The barcode's section moved to the end of the file.
        QByteArray moved = WithoutSections(p->FileName(), [](const QByteArray &h) { return h == "[Element_Code]"; });
        moved += "[Element_Code]\r\nClassType=TBarcodeElement\r\nLeft=5\r\nTop=5\r\nWidth=25\r\nHeight=25\r\n";
        if (c.index) moved += QByteArray("StackIndex=") + c.index + "\r\n";
        const QString design = Path("moved.tqp");
        TestSupport::WriteFile(design, moved);
        TPattern read(design);
        read.Load();
        EXPECT_EQ(Names(read), c.names);
    }
}

TEST_F(BarcodeElements, ASectionOfOursOfAnUnknownKindIsKeptAndWrittenBack) {
    auto p = Stack();
    ASSERT_TRUE(p->Save());
    QByteArray bytes = TestSupport::ReadFile(p->FileName());
    bytes += "[Element_Later]\r\nClassType=TShapeOfTheFuture\r\nStackIndex=0\r\nCorners=5\r\n";
    TestSupport::WriteFile(p->FileName(), bytes);
    TPattern read(p->FileName());
    read.Load();
    EXPECT_EQ(Names(read), QStringList({"Front", "Code", "Back"}));
    read.SetChanged(true);
    ASSERT_TRUE(read.Save());
    EXPECT_EQ(TIniFile(read.FileName()).ReadString("Element_Later", "Corners", ""), "5");
}

TEST_F(BarcodeElements, FieldsGiveEachRecordItsOwnCode) {
    auto p = NewPattern();
    TTextElement *number = AddText(*p);
    number->SetName("Number");
    TBarcodeElement *code = AddBarcode(*p);
    code->SetData("https://example.org/check/{Number}?n={#}");
    code->SetHasFields(true);
    p->SetDataMode(dmMultiple);
    number->SetText("A-17");
    p->InsertRecord();
    number->SetText("B-4");
    p->GoToRecord(1);
    EXPECT_EQ(code->ShownData(), "https://example.org/check/A-17?n=1");
    p->GoToRecord(2);
    EXPECT_EQ(code->ShownData(), "https://example.org/check/B-4?n=1");
    p->SetFieldItem(41);
    p->RefreshFieldTexts();
    EXPECT_EQ(code->ShownData(), "https://example.org/check/B-4?n=42");
    // The value box edits the data with its fields; the data is no column of the records.
    EXPECT_EQ(code->ValueText(), "https://example.org/check/{Number}?n={#}");
    EXPECT_FALSE(p->FieldColumns().contains("Code1"));

    // A field naming a column the data lacks is listed, and shows as written.
    code->SetData("{Number}-{Serial}");
    EXPECT_EQ(code->ShownData(), "B-4-{Serial}");
    EXPECT_EQ(p->UnknownFieldNames(), QStringList({"Serial"}));
    // Without the mark the braces are the data itself, as written.
    code->SetHasFields(false);
    EXPECT_EQ(code->ShownData(), "{Number}-{Serial}");
}

TEST_F(BarcodeElements, AContactCardIsComposedOfItsPartsEscapedAsVCardsWant) {
    TContactParts parts;
    const auto set = [&parts](TContactPart part, const char *text) {
        parts[static_cast<size_t>(part)] = QString::fromUtf8(text);
    };
    set(TContactPart::Name, "Anna Maria Nowak");
    set(TContactPart::Organisation, "Biuro; Nowak, i S-ka");
    set(TContactPart::Phone, "+48 12 345 67 89");
    set(TContactPart::Email, "anna@example.org");
    set(TContactPart::Address, "ul. Długa 5\r\n31-147 Kraków\r\nPolska");
    EXPECT_EQ(TBarcodeElement::ComposeContactCard(parts).toStdString(),
              QString::fromUtf8("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nowak;Anna Maria;;;\r\nFN:Anna Maria Nowak\r\n"
                                "ORG:Biuro\\; Nowak\\, i S-ka\r\nTEL;TYPE=WORK,VOICE:+48 12 345 67 89\r\n"
                                "EMAIL;TYPE=INTERNET:anna@example.org\r\n"
                                "ADR;TYPE=WORK:;;ul. Długa 5;31-147 Kraków\\, Polska;;;\r\nEND:VCARD")
                  .toStdString());
    // A card of an organisation alone is named after it; empty parts are left out.
    TContactParts firm;
    firm[static_cast<size_t>(TContactPart::Organisation)] = "Acme";
    EXPECT_EQ(TBarcodeElement::ComposeContactCard(firm),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Acme\r\nORG:Acme\r\nEND:VCARD");

    // Each part may be a column of the records.
    auto p = NewPattern();
    TTextElement *person = AddText(*p);
    person->SetName("Person");
    person->SetText("Jan Kowalski");
    TBarcodeElement *code = AddBarcode(*p);
    code->SetContactCard(true);
    code->SetContactPart(TContactPart::Name, "{Person}");
    code->SetContactPart(TContactPart::Web, "https://example.org");
    EXPECT_TRUE(code->ShownData().contains("\r\nFN:Jan Kowalski\r\n"));
    EXPECT_TRUE(code->ShownData().contains("\r\nURL:https://example.org\r\n"));
    EXPECT_FALSE(code->ValueEditable());
    person->SetValueText("Ewa Lis");  // as typed into the value box
    EXPECT_TRUE(code->ShownData().contains("\r\nFN:Ewa Lis\r\n"));
}

TEST_F(BarcodeElements, ARunNamesTheRecordsWhoseDataMakesNoCode) {
    auto p = NewPattern();
    TTextElement *ean = AddText(*p);
    ean->SetName("Ean");
    TBarcodeElement *code = AddBarcode(*p);
    code->SetSymbology(TSymbology::Ean13);
    code->SetData("{Ean}");
    code->SetHasFields(true);
    p->SetDataMode(dmMultiple);
    const char *values[] = {"590123412345", "59012341234A", "590123412345", "12345", "59012341234B", "5901234123457"};
    bool first = true;
    for (const char *value : values) {
        if (!first) p->InsertRecord();
        first = false;
        ean->SetText(value);
    }
    p->GoToRecord(3);
    const std::vector<TRecordNote> bad = BadRecordBarcodes(*p, {{1, 6}});
    ASSERT_EQ(bad.size(), 2U);
    EXPECT_TRUE(bad[0].name.startsWith("Barcode1: ")) << bad[0].name.toStdString();
    EXPECT_EQ(bad[0].records, std::vector<int>({2, 5}));
    EXPECT_EQ(bad[1].records, std::vector<int>({4}));
    EXPECT_NE(bad[0].name, bad[1].name);
    // The walk leaves the data where it stood.
    EXPECT_EQ(p->Records().RecNo(), 3);
    EXPECT_EQ(ean->Text(), "590123412345");
    // Only the records of the run count.
    EXPECT_TRUE(BadRecordBarcodes(*p, {{1, 1}, {6, 6}}).empty());
    EXPECT_EQ(BadRecordBarcodeLines(bad).size(), 2);
}

TEST_F(BarcodeElements, DataThatMakesNoCodeShowsACrossedBoxWithTheReason) {
    auto p = NewPattern();
    TBarcodeElement *code = AddBarcode(*p);
    const auto redPixels = [&code] {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            code->Draw(painter, QRect(0, 0, 200, 200), TDeviceMapping::Screen(100));
        }
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QRgb c = image.pixel(x, y); qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100) ++red;
        return red;
    };
    struct Case {
        TSymbology symbology;
        const char *data;
        bool valid;
    };
    const Case cases[] = {
        {TSymbology::QrCode, "1234567890128", true},
        {TSymbology::Ean13, "1234567890128", true},
        {TSymbology::Ean13, "12345678901x", false},
        {TSymbology::Ean13, "1234567890127", false},
        {TSymbology::UpcA, "123", false},
        {TSymbology::Code128, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        code->SetSymbology(c.symbology);
        code->SetData(c.data);
        EXPECT_EQ(code->ErrorText().isEmpty(), c.valid) << code->ErrorText().toStdString();
        EXPECT_EQ(redPixels() > 0, !c.valid);
    }
}

}  // namespace
