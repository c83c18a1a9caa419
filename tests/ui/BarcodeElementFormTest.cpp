// The barcode element with real widgets: inserting it through the main window's commands, the
// barcode window loading and applying each of its values, the message under the data as the user
// types, the contact card composed of fixed texts and a column, the rows that follow the symbology,
// the main window's value box, and undoing an insert and a change of the window.

#include "Child.h"
#include "ElementFormFixture.h"
#include "ui/common/HelpPages.h"
#include "ui/main/ElementCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {

class BarcodeWindow : public ElementFormFixture {
protected:
    void SetUp() override {
        ElementFormFixture::SetUp();
        barcode = NewBarcode();
        ASSERT_TRUE(barcode);
        window = OpenBarcode(barcode);
        ASSERT_TRUE(window);
    }
    // Chooses a symbology in the window by its shown name, as the user does.
    void ChooseSymbology(TSymbology symbology) const {
        auto *list = Child<QComboBox>(window, "cbSymbology");
        const int index = list->findText(QLatin1String(SymbologyInfo(symbology).shownName));
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
    }
    void SetData(const QString &data) const { Child<QPlainTextEdit>(window, "ElementValue")->setPlainText(data); }
    void Apply() const { Child<QPushButton>(window, "bApply")->click(); }
    // A text element of the design's own records, whose name is a column fields may name.
    void AddColumn(const QString &name, const QString &value) {
        TTextElement *column = NewText();
        column->SetName(name);
        column->SetText(value);
    }

    TBarcodeElement *barcode = nullptr;
    TBarcodeElementForm *window = nullptr;
};

// The commands insert a barcode at the view's centre and at the insertion point, from the element
// toolbar, the Edit menu and the design's popup menu; it is a QR code, square, selected and ready for
// its data in the value box, and one undo takes each insert back.
TEST_F(BarcodeWindow, TheInsertCommandsMakeABarcodeThatUndoTakesBack) {
    QApplication::setActiveWindow(form.get());
    form->UpdateActions();
    QAction *atCentre = form->Action(Cmd::CenterInsertBarcode);
    QAction *atPoint = form->Action(Cmd::InsertBarcode);
    EXPECT_TRUE(atCentre->isEnabled());
    EXPECT_EQ(atCentre->text(), LangString("rsInsertBarcodeElement"));
    EXPECT_FALSE(atCentre->icon().isNull());
    EXPECT_TRUE(Child<QToolBar>(form.get(), "tbxElement")->actions().contains(atCentre));
    EXPECT_TRUE(Child<QMenu>(Editor(0), "mEdit")->actions().contains(atCentre));
    EXPECT_TRUE(Child<QMenu>(Editor(0), "PattPopupMenu")->actions().contains(atPoint));

    const size_t before = pattern->Elements().size();
    View()->SetMouseDownPoint(QPointF(60, 70));
    atPoint->trigger();
    ASSERT_EQ(pattern->Elements().size(), before + 1);
    TElement *inserted = pattern->Elements().front();
    ASSERT_TRUE(inserted->AsBarcode());
    EXPECT_EQ(inserted->AsBarcode()->Symbology(), TSymbology::QrCode);
    EXPECT_EQ(QSizeF(inserted->Width(), inserted->Height()), QSizeF(25, 25));
    EXPECT_TRUE(inserted->Name().startsWith(LangString("rsNameOfBarcode"))) << inserted->Name().toStdString();
    EXPECT_EQ(View()->SelectedElement(), inserted);
    // The open barcode window turned to it; the editor shows it with a control of its own.
    EXPECT_EQ(window->Element(), inserted);
    EXPECT_EQ(ControlOf(inserted)->objectName(), "TVisibleBarcodeElement");
    EXPECT_EQ(ControlOf(inserted)->geometry(), ScreenRectOf(inserted));
    // What the user types goes into the code's data.
    auto *value = Child<QLineEdit>(form.get(), "ElementValue");
    EXPECT_EQ(QApplication::focusWidget(), value);
    QTest::keyClicks(value, "https://example.org");
    EXPECT_EQ(inserted->AsBarcode()->Data(), "https://example.org");

    form->UpdateActions();
    atCentre->trigger();
    ASSERT_EQ(pattern->Elements().size(), before + 2);
    // The typing, then each insert, is one step back.
    for (size_t left : {before + 1, before + 1, before}) {
        form->UpdateActions();
        form->Action(Cmd::Undo)->trigger();
        EXPECT_EQ(pattern->Elements().size(), left);
    }
    EXPECT_EQ(pattern->Elements().front(), barcode);
}

// Each field of the window gives the element its value on Apply, and that value only; opened again,
// the window shows what the element has.
TEST_F(BarcodeWindow, ApplyGivesTheElementEachValueOfTheWindow) {
    ElementForms::SetColorChooser([](const QColor &) { return QColor(0x12, 0x34, 0x56); });
    struct Case {
        const char *what;
        std::function<void()> set;
        std::function<void(TBarcodeValues &)> expect;
    };
    const std::vector<Case> cases = {
        {"symbology", [&] { ChooseSymbology(TSymbology::Aztec); },
         [](TBarcodeValues &v) { v.symbology_ = TSymbology::Aztec; }},
        {"error correction", [&] { Child<QComboBox>(window, "cbErrorLevel")->setCurrentIndex(3); },
         [](TBarcodeValues &v) { v.errorLevel_ = 3; }},
        {"data over lines", [&] { SetData("Line one\nLine two"); },
         [](TBarcodeValues &v) { v.data_ = "Line one\r\nLine two"; }},
        {"text under the code", [&] { Child<QCheckBox>(window, "cbShowText")->setChecked(false); },
         [](TBarcodeValues &v) { v.showText_ = false; }},
        {"quiet zones", [&] { Child<QCheckBox>(window, "cbQuietZones")->setChecked(false); },
         [](TBarcodeValues &v) { v.quietZones_ = false; }},
        {"colour", [&] { Child<QToolButton>(window, "bBarColor")->click(); },
         [](TBarcodeValues &v) { v.color_ = 0x563412; }},
        {"background", [&] { Child<QToolButton>(window, "bBackColor")->click(); },
         [](TBarcodeValues &v) { v.backColor_ = 0x563412; }},
        {"transparent", [&] { Child<QCheckBox>(window, "cbTransparent")->setChecked(true); },
         [](TBarcodeValues &v) { v.transparent_ = true; }},
        {"fields", [&] { Child<QCheckBox>(window, "cbFields")->setChecked(true); },
         [](TBarcodeValues &v) { v.fields_ = true; }},
        {"contact card", [&] { Child<QCheckBox>(window, "cbContactCard")->setChecked(true); },
         [](TBarcodeValues &v) { v.contactCard_ = true; }},
        {"a part of the card", [&] { Child<QLineEdit>(window, "eContactEmail")->setText("anna@example.org"); },
         [](TBarcodeValues &v) { v.contact_[static_cast<size_t>(TContactPart::Email)] = "anna@example.org"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TBarcodeValues expected = barcode->BarcodeValues();
        c.set();
        c.expect(expected);
        Apply();
        EXPECT_TRUE(barcode->BarcodeValues() == expected);
        // The window loaded anew shows the element's values.
        BarcodeElementDialog(barcode);
        EXPECT_TRUE(window->ChosenValues() == barcode->BarcodeValues());
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("\n").toStdString();

    // The angle is the element's own, in quarter turns.
    for (int turn : {1, 2, 3, 0}) {
        Child<QComboBox>(window, "cbAngle")->setCurrentIndex(turn);
        Apply();
        EXPECT_EQ(barcode->Angle(), turn * 90);
        barcode->SetAngle((turn + 1) * 90 % 360);
        BarcodeElementDialog(barcode);
        EXPECT_EQ(Child<QComboBox>(window, "cbAngle")->currentIndex(), (turn + 1) % 4);
    }
}

// The error correction row shows only for the symbologies that let the user choose, with their
// levels after the default; the text under the code only for a row of bars.
TEST_F(BarcodeWindow, TheRowsFollowTheSymbology) {
    auto *levels = Child<QComboBox>(window, "cbErrorLevel");
    for (const TSymbologyInfo &info : Symbologies()) {
        SCOPED_TRACE(info.shownName);
        ChooseSymbology(info.id);
        EXPECT_EQ(levels->isVisibleTo(window), info.errorLevels > 0);
        EXPECT_EQ(Child<QLabel>(window, "lErrorLevel")->isVisibleTo(window), info.errorLevels > 0);
        EXPECT_EQ(levels->count(), info.errorLevels + 1);
        EXPECT_EQ(levels->itemText(0), LangString("rsErrorCorrectionDefault"));
        if (info.errorLevels > 0) {
            EXPECT_EQ(levels->itemText(1), ErrorLevelNames(info.id).front());
        }
        EXPECT_EQ(Child<QCheckBox>(window, "cbShowText")->isEnabled(), info.linear);
    }
}

// As the user types, the line under the data says why the data makes no code, in red (the engine's
// own words may follow in brackets); a row of bars that makes one confirms what it reads, its check
// digit included.
TEST_F(BarcodeWindow, TheMessageFollowsTheDataAsItIsTyped) {
    const QString applied = barcode->Data();
    ChooseSymbology(TSymbology::Ean13);
    auto *data = Child<QPlainTextEdit>(window, "ElementValue");
    auto *message = Child<QLabel>(window, "lMessage");
    data->clear();
    data->setFocus();
    const QString ean = QStringLiteral("EAN-13");
    struct Step {
        const char *typed;  // added to what is there; "\b" takes a character back
        QString message;
        bool error;
    };
    const std::vector<Step> steps = {
        {"", LangString("fsBarcodeEmpty").arg(ean), true},
        {"59012341234", LangString("fsBarcodeLength").arg(ean), true},
        {"5", LangString("fsBarcodeReads").arg("5901234123457"), false},
        {"8", LangString("fsBarcodeCheckDigit").arg(ean), true},
        {"\b7", LangString("fsBarcodeReads").arg("5901234123457"), false},
        {"\b\bX7", LangString("fsBarcodeCharacters").arg(ean), true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.typed);
        for (const char *c = s.typed; *c; ++c) {
            if (*c == '\b')
                QTest::keyClick(data, Qt::Key_Backspace);
            else
                QTest::keyClicks(data, QString(QLatin1Char(*c)));
        }
        if (s.error)
            EXPECT_TRUE(message->text().startsWith(s.message)) << message->text().toStdString();
        else
            EXPECT_EQ(message->text(), s.message);
        EXPECT_EQ(window->MessageIsError(), s.error);
        EXPECT_EQ(message->palette().color(QPalette::WindowText) == QColor(0xC0, 0x39, 0x2B), s.error);
    }
    // Nothing was applied: the element has none of it.
    EXPECT_EQ(barcode->Data(), applied);
    // A 2-D code that holds the data says nothing.
    ChooseSymbology(TSymbology::QrCode);
    EXPECT_EQ(message->text(), QString());
    EXPECT_FALSE(window->MessageIsError());
}

// Data with fields is checked as it prints for the current record: a column that holds letters makes
// no EAN-8, one that holds digits makes one.
TEST_F(BarcodeWindow, DataWithFieldsIsCheckedForTheCurrentRecord) {
    AddColumn("Code", "ABC");
    window = OpenBarcode(barcode);
    ChooseSymbology(TSymbology::Ean8);
    SetData(QString());
    auto *menu = Child<QMenu>(window, "mInsertField");
    emit menu->aboutToShow();
    Child<QAction>(menu, "actField_Code")->trigger();
    EXPECT_TRUE(Child<QCheckBox>(window, "cbFields")->isChecked());
    EXPECT_EQ(Child<QPlainTextEdit>(window, "ElementValue")->toPlainText(), "{Code}");
    const QString characters = LangString("fsBarcodeCharacters").arg("EAN-8");
    EXPECT_TRUE(window->Message().startsWith(characters)) << window->Message().toStdString();
    // Without fields the braces themselves are the data.
    Child<QCheckBox>(window, "cbFields")->setChecked(false);
    EXPECT_TRUE(window->Message().startsWith(characters)) << window->Message().toStdString();
    Child<QCheckBox>(window, "cbFields")->setChecked(true);
    pattern->FindElement("Code")->AsText()->SetText("1234567");
    SetData("{Code}");
    EXPECT_EQ(window->Message(), LangString("fsBarcodeReads").arg("12345670"));
    Apply();
    EXPECT_TRUE(barcode->HasFields());
    EXPECT_EQ(barcode->ShownData(), "1234567");
    EXPECT_EQ(barcode->ErrorText(), QString());
}

// A contact card is composed of fixed texts and the fields each line's own menu inserts; it is a 2-D
// code, so turning it on makes a row of bars a QR code, and choosing a row of bars turns it off.
TEST_F(BarcodeWindow, TheContactCardComposesAVCardOfFixedTextsAndAColumn) {
    AddColumn("Phone", "+48 600 100 200");
    window = OpenBarcode(barcode);
    ChooseSymbology(TSymbology::Code128);
    auto *card = Child<QCheckBox>(window, "cbContactCard");
    card->setChecked(true);
    EXPECT_EQ(Child<QComboBox>(window, "cbSymbology")->currentText(), "QR Code");
    EXPECT_FALSE(Child<QWidget>(window, "wData")->isVisibleTo(window));
    EXPECT_TRUE(Child<QWidget>(window, "wContact")->isVisibleTo(window));

    Child<QLineEdit>(window, "eContactName")->setText("Anna Kowalska");
    Child<QLineEdit>(window, "eContactOrganisation")->setText("Paper & Co.");
    Child<QPlainTextEdit>(window, "eContactAddress")->setPlainText("ul. Długa 5\n00-001 Warszawa");
    auto *phoneMenu = Child<QMenu>(window, "mFieldPhone");
    emit phoneMenu->aboutToShow();
    Child<QAction>(phoneMenu, "actField_Phone")->trigger();
    EXPECT_EQ(Child<QLineEdit>(window, "eContactPhone")->text(), "{Phone}");
    // The other lines' menus leave the phone alone.
    EXPECT_EQ(Child<QLineEdit>(window, "eContactMobile")->text(), QString());
    EXPECT_FALSE(window->MessageIsError()) << window->Message().toStdString();
    Apply();

    EXPECT_TRUE(barcode->IsContactCard());
    EXPECT_EQ(barcode->Symbology(), TSymbology::QrCode);
    EXPECT_EQ(barcode->ContactPart(TContactPart::Phone), "{Phone}");
    EXPECT_EQ(barcode->ContactPart(TContactPart::Address), "ul. Długa 5\r\n00-001 Warszawa");
    TContactParts parts;
    parts[static_cast<size_t>(TContactPart::Name)] = "Anna Kowalska";
    parts[static_cast<size_t>(TContactPart::Organisation)] = "Paper & Co.";
    parts[static_cast<size_t>(TContactPart::Phone)] = "+48 600 100 200";
    parts[static_cast<size_t>(TContactPart::Address)] = "ul. Długa 5\r\n00-001 Warszawa";
    EXPECT_EQ(barcode->ShownData(), TBarcodeElement::ComposeContactCard(parts));
    EXPECT_TRUE(barcode->ShownData().contains("+48 600 100 200"));
    EXPECT_TRUE(barcode->Symbol().Valid());
    // The value box shows the card and cannot change it; its button opens the window.
    View()->SelectElement(barcode);
    form->RefreshMainWindow(true);
    EXPECT_EQ(Child<QLineEdit>(form.get(), "ElementValue")->text(), barcode->ShownData());
    EXPECT_TRUE(Child<QLineEdit>(form.get(), "ElementValue")->isReadOnly());

    ChooseSymbology(TSymbology::Ean13);
    EXPECT_FALSE(card->isChecked());
    EXPECT_TRUE(Child<QWidget>(window, "wData")->isVisibleTo(window));
}

// F1 in the window opens its help page.
TEST_F(BarcodeWindow, F1OpensTheBarcodeHelp) {
    QList<QUrl> opened;
    HelpPages::SetOpener([&opened](const QUrl &url, QWidget *) {
        opened << url;
        return true;
    });
    QTest::keyClick(Child<QComboBox>(window, "cbSymbology"), Qt::Key_F1);
    HelpPages::SetOpener(nullptr);
    EXPECT_EQ(opened, QList<QUrl>({HelpPages::PageUrl("barcode.html")}));
}

// The value box of the main window edits a barcode's data, one undo step for the run of typing.
TEST_F(BarcodeWindow, TheValueBoxEditsTheData) {
    View()->SelectElement(barcode);
    form->RefreshMainWindow(true);
    auto *value = Child<QLineEdit>(form.get(), "ElementValue");
    EXPECT_EQ(value->text(), barcode->Data());
    EXPECT_FALSE(value->isReadOnly());
    const QString before = barcode->Data();
    value->setFocus();
    value->selectAll();
    QTest::keyClicks(value, "ABC-123");
    EXPECT_EQ(barcode->Data(), "ABC-123");
    form->UpdateActions();
    form->Action(Cmd::Undo)->trigger();
    EXPECT_EQ(barcode->Data(), before);
}

// The value box's "..." button edits the data over several lines; for a contact card, which is
// composed in the element window, it opens that window.
TEST_F(BarcodeWindow, TheValueButtonEditsTheDataOrOpensTheWindowOfACard) {
    TElement *shown = nullptr;
    TElementCommands::TWindows windows;
    windows.editText = [](const QString &) { return std::optional<QString>("Line one\r\nLine two"); };
    windows.showProperties = [&shown](TElement *e) { shown = e; };
    form->ElementCommands().SetWindows(windows);
    View()->SelectElement(barcode);
    form->RefreshMainWindow(true);
    auto *button = Child<QToolButton>(form.get(), "ElementValueButton");
    button->click();
    EXPECT_EQ(barcode->Data(), "Line one\r\nLine two");
    EXPECT_EQ(shown, nullptr);
    barcode->SetContactCard(true);
    form->RefreshMainWindow(true);
    button->click();
    EXPECT_EQ(shown, barcode);
    EXPECT_EQ(barcode->Data(), "Line one\r\nLine two");
}

// A change made in the window is one step of the design's history: undone, the element and the
// open window are as before.
TEST_F(BarcodeWindow, UndoTakesBackAChangeOfTheWindow) {
    barcode->SetData("4006381333931");
    barcode->SetSymbology(TSymbology::Ean13);
    BarcodeElementDialog(barcode);
    const TBarcodeValues before = barcode->BarcodeValues();
    ChooseSymbology(TSymbology::Code39);
    SetData("TESSARA-1");
    Child<QCheckBox>(window, "cbQuietZones")->setChecked(false);
    Apply();
    EXPECT_EQ(barcode->Symbology(), TSymbology::Code39);
    EXPECT_EQ(barcode->Data(), "TESSARA-1");
    form->UpdateActions();
    form->Action(Cmd::Undo)->trigger();
    EXPECT_TRUE(barcode->BarcodeValues() == before);
    EXPECT_EQ(Child<QComboBox>(window, "cbSymbology")->currentText(), "EAN-13");
    EXPECT_EQ(Child<QPlainTextEdit>(window, "ElementValue")->toPlainText(), "4006381333931");
    EXPECT_TRUE(Child<QCheckBox>(window, "cbQuietZones")->isChecked());
    form->UpdateActions();
    form->Action(Cmd::Redo)->trigger();
    EXPECT_EQ(barcode->Data(), "TESSARA-1");
}

}  // namespace
