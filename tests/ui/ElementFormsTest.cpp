// What the text, graphic and barcode element windows share: one window of each kind that follows the
// main window, the element list of its own kind, whole millimetres on Apply, refused names, and
// turning to another element or closing when the element shown is deleted.

#include "Child.h"
#include "ElementFormFixture.h"

#include "ui/editor/RectBox.h"

#include <QGroupBox>
#include <QLabel>

// Adds to the shared fixture one way to reach the properties window of any element kind, so that
// each test below can run the same steps on texts, pictures and barcodes.
class ElementForms_ : public ElementFormFixture {
protected:
    // The open window of the element's kind.
    TElementPropertiesForm *OpenFor(TElement *element) {
        // The same call opens the window for every kind. The kind only decides which window is
        // read back afterwards.
        ElementForms::ShowProperties(element, {}, form.get());
        if (element->AsText()) return TextElementForm();
        if (element->AsBarcode()) return BarcodeElementForm();
        // Anything that is neither a text nor a barcode is taken to be a picture. A new element
        // kind would land here.
        return GraphElementForm();
    }
};

// Each dialog is opened without an element. It must throw EError carrying the program-error text
// and leave no window of its kind open. Opening through ShowProperties with no element must throw
// as well.
TEST_F(ElementForms_, WithoutAnElementNoWindowOpens) {
    for (const bool text : {true, false}) {
        const auto open = [text] {
            if (text)
                TextElementDialog(nullptr);
            else
                GraphElementDialog(nullptr);
        };
        // If open() returns normally, ADD_FAILURE records it. An exception of any type other than
        // EError leaves the test and fails it.
        try {
            open();
            ADD_FAILURE() << "no error for the " << (text ? "text" : "graphic") << " window";
        } catch (const EError &e) {
            EXPECT_EQ(e.Message(), LangString("esProgramError"));
        }
        // This is checked after the throw, so a window made halfway and kept on record would still
        // be caught.
        EXPECT_FALSE(ElementForms::PropertiesOpen(text ? TElementKind::Text : TElementKind::Graph));
    }
    EXPECT_THROW(ElementForms::ShowProperties(nullptr, {}, form.get()), EError);
}

TEST_F(ElementForms_, EachKindHasOneWindowWithCaptionsFromTheLanguage) {
    // Each kind appears twice, at 0 and 3, 1 and 4, 2 and 5. The second element of a kind must
    // reuse the window opened for the first.
    const std::vector<TElement *> e = Build("TGBTGB");
    for (TElement *element : e) {
        TElementPropertiesForm *window = OpenFor(element);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Element(), element);
        EXPECT_EQ(window->Pattern(), pattern);
        // Showing selects the element in the editor.
        EXPECT_EQ(View()->SelectedElement(), element);
    }
    TElementPropertiesForm *texts = TextElementForm();
    TElementPropertiesForm *graphs = GraphElementForm();
    TElementPropertiesForm *barcodes = BarcodeElementForm();
    ASSERT_TRUE(texts && graphs && barcodes);
    // The text and barcode windows are not compared with each other. Only the picture window is
    // checked against the other two.
    EXPECT_NE(static_cast<QWidget *>(texts), static_cast<QWidget *>(graphs));
    EXPECT_NE(static_cast<QWidget *>(barcodes), static_cast<QWidget *>(graphs));
    // The later elements of each kind turned the windows made for the first.
    EXPECT_EQ(texts->Element(), e[3]);
    EXPECT_EQ(graphs->Element(), e[4]);
    EXPECT_EQ(barcodes->Element(), e[5]);
    for (const auto kind : {TElementKind::Text, TElementKind::Graph, TElementKind::Barcode})
        EXPECT_TRUE(ElementForms::PropertiesOpen(kind));

    for (TElementPropertiesForm *window : {texts, graphs, barcodes}) {
        // Every kind shares one caption, and the kind shows only in the value label checked at the
        // end.
        EXPECT_EQ(window->windowTitle(), LangString("rsElementProperties"));
        // A tool window whose place is kept per user and whose size is fixed.
        EXPECT_TRUE(window->windowFlags() & Qt::Tool);
        EXPECT_TRUE(window->PlacementRemembered());
        // A window whose minimum size equals its maximum size cannot be resized.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        ExpectLanguageTexts({
            {Child<QLabel>(window, "lName")->text(), "rsName"},
            {Child<QGroupBox>(window, "gbPosition")->title(), "rsPositionAndSize"},
            {Child<QPushButton>(window, "bOK")->text(), "rsOK"},
            {Child<QPushButton>(window, "bCancel")->text(), "rsCancel"},
            {Child<QPushButton>(window, "bApply")->text(), "rsApply"},
            {Child<QComboBox>(window, "cbElements")->toolTip(), "rsSelectedElement"},
        });
        // The tests, and the user's keyboard, find the fields by these names.
        for (const char *name : {"cbElements", "eName", "sePosX", "sePosY", "seWidth", "seHeight", "bOK", "bCancel",
                                 "bApply", "ElementValue", "lElementValue", "gbPosition"})
            EXPECT_TRUE(window->findChild<QWidget *>(name)) << name;
    }
    // The value field's label is the one caption that differs between the kinds.
    EXPECT_EQ(Child<QLabel>(texts, "lElementValue")->text(), LangString("rsText"));
    EXPECT_EQ(Child<QLabel>(graphs, "lElementValue")->text(), LangString("rsGraphFile"));
    EXPECT_EQ(Child<QLabel>(barcodes, "lElementValue")->text(), LangString("rsBarcodeData"));
}

TEST_F(ElementForms_, TheListHoldsTheElementsOfTheWindowsKindInTheirOrder) {
    // With "TGTTG" the texts sit at 0, 2 and 3 and the pictures at 1 and 4. Build makes the last
    // element first, so the front of the pattern comes first.
    const std::vector<TElement *> e = Build("TGTTG");
    // The index expectations below only hold if the pattern's order matches Build's.
    ASSERT_EQ(pattern->Elements(), e);
    // The rename comes before any window opens. The list shown must therefore read the names as
    // they are now.
    e[3]->SetName("Greeting");
    TElementPropertiesForm *texts = OpenFor(e[2]);
    TElementPropertiesForm *graphs = OpenFor(e[4]);
    const auto items = [](const QComboBox *box) {
        QStringList names;
        for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
        return names;
    };
    // The text list holds only texts, in pattern order, and shows the renamed element under its
    // new name.
    EXPECT_EQ(items(Child<QComboBox>(texts, "cbElements")), QStringList({e[0]->Name(), e[2]->Name(), "Greeting"}));
    EXPECT_EQ(Child<QComboBox>(texts, "cbElements")->currentText(), e[2]->Name());
    EXPECT_EQ(items(Child<QComboBox>(graphs, "cbElements")), QStringList({e[1]->Name(), e[4]->Name()}));
    EXPECT_EQ(Child<QComboBox>(graphs, "cbElements")->currentText(), e[4]->Name());
}

// Width and height are entered 10 and 20 above the position. Each is rounded by the same rule. For
// example, a text at 11.5 gives 12, a width of 21.5 gives 22 (12 + 10) and a height of 31.5 gives
// 32 (12 + 20).
TEST_F(ElementForms_, ApplyTakesWholeMillimetresRoundedForTextsTruncatedForPicturesHundredthsForBarcodes) {
    struct Case {
        const char *kind;
        double entered;
        float expected;
    } cases[] = {
        {"T", 10.9, 11},
        {"G", 10.9, 10},
        {"T", 10.4, 10},
        {"G", 10.4, 10},
        // Halves go to the even neighbour.
        {"T", 10.5, 10},
        {"T", 11.5, 12},
        {"G", 11.5, 11},
        {"T", 0.5, 0},
        {"G", 0.99, 0},
        // A code's size is kept as the fields show it.
        {"B", 10.25, 10.25F},
        {"B", 0.75, 0.75F},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh element, and the window of its kind is turned to it.
        TElement *element = Build(c.kind).front();
        TElementPropertiesForm *window = OpenFor(element);
        ASSERT_TRUE(window);
        Child<QDoubleSpinBox>(window, "sePosX")->setValue(c.entered);
        Child<QDoubleSpinBox>(window, "sePosY")->setValue(c.entered);
        // The case table is laid out so that the width and height round to the same offsets as the
        // position. A text at 10.5 gives 10, its width of 20.5 gives 20, and its height of 30.5
        // gives 30.
        Child<QDoubleSpinBox>(window, "seWidth")->setValue(c.entered + 10);
        Child<QDoubleSpinBox>(window, "seHeight")->setValue(c.entered + 20);
        // Apply returns true when the edits were taken.
        ASSERT_TRUE(window->Apply());
        EXPECT_EQ(element->Left(), c.expected) << c.kind << " " << c.entered;
        EXPECT_EQ(element->Top(), c.expected) << c.kind << " " << c.entered;
        EXPECT_EQ(element->Width(), c.expected + 10) << c.kind << " " << c.entered;
        EXPECT_EQ(element->Height(), c.expected + 20) << c.kind << " " << c.entered;
        // The fields show what the element took, and its frame and control follow.
        EXPECT_EQ(Child<QDoubleSpinBox>(window, "seWidth")->value(), c.expected + 10);
        // The control and its selection frame must both move to the rounded rectangle, not to the
        // one that was typed in.
        EXPECT_EQ(ControlOf(element)->geometry(), ScreenRectOf(element));
        EXPECT_EQ(Editor(0)->Frame(element)->geometry(), ScreenRectOf(element));
    }
}

TEST_F(ElementForms_, ARefusedNameKeepsTheWindowOpenAndAppliesNothingElse) {
    // Each kind is built in turn into the same pattern, so the "GG" pass runs with the two texts
    // of the first pass still present.
    for (const char *kinds : {"TT", "GG"}) {
        const std::vector<TElement *> e = Build(kinds);
        TElementPropertiesForm *window = OpenFor(e[0]);
        const QString name = e[0]->Name();
        const float left = e[0]->Left();
        // Names differ in letter case only: a file section cannot tell them apart.
        Child<QLineEdit>(window, "eName")->setText(e[1]->Name().toUpper());
        Child<QDoubleSpinBox>(window, "sePosX")->setValue(33);
        // Cleared so that the count below covers only this OK.
        boxes.shown.clear();
        Child<QPushButton>(window, "bOK")->click();
        // Exactly one error box. A second one, for example for the position, would show that more
        // was applied than the name.
        ASSERT_EQ(boxes.shown.size(), 1u) << kinds;
        EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(boxes.shown[0].text, LangString("rsElemAlreadyExists").arg(e[1]->Name().toUpper()));
        // A refused OK must neither close the window nor hide it.
        EXPECT_TRUE(window->IsOpen()) << kinds;
        EXPECT_TRUE(window->isVisible()) << kinds;
        EXPECT_EQ(e[0]->Name(), name);
        EXPECT_EQ(e[0]->Left(), left);
        // The edits stay in the window, for the user to put right.
        EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), e[1]->Name().toUpper());
        EXPECT_EQ(Child<QDoubleSpinBox>(window, "sePosX")->value(), 33);
        // Putting the name right and pressing OK again applies both the name and the earlier
        // position edit, then closes the window.
        Child<QLineEdit>(window, "eName")->setText("Renamed" + QString(kinds));
        Child<QPushButton>(window, "bOK")->click();
        EXPECT_EQ(e[0]->Name(), "Renamed" + QString(kinds));
        EXPECT_EQ(e[0]->Left(), 33);
        EXPECT_FALSE(window->IsOpen());
        // The closed window is destroyed here, so the next pass opens a new one.
        FlushDeletes();
    }
}

// A name is the element's section in the design file: the window takes the blanks off its ends,
// and refuses one the file could not give back, before anything else is applied.
TEST_F(ElementForms_, ANameIsTakenAsTheFileCanGiveItBack) {
    // The message argument is what is left once the blanks are taken off. All-blank input is
    // therefore refused with an empty argument, while the other refusals quote the input as typed.
    struct Case {
        QString typed;
        QString name;     // the element's after OK; empty: refused
        QString message;  // the refusal's
    } cases[] = {
        {"Name ", "Name", ""},
        {"\u00A0Padded\t", "Padded", ""},
        {"Na]me", "", LangString("esElemNameNotInFile").arg("Na]me")},
        {"[Name", "", LangString("esElemNameNotInFile").arg("[Name")},
        {"  ", "", LangString("esElemNameNotInFile").arg("")},
        {"x#NEWLINE#y", "", LangString("esElemNameNotInFile").arg("x#NEWLINE#y")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const std::vector<TElement *> e = Build("TT");
        TElementPropertiesForm *window = OpenFor(e[0]);
        const QString before = e[0]->Name();
        // The position is edited as well, to show that a refused name stops the whole Apply and
        // not just the rename.
        Child<QLineEdit>(window, "eName")->setText(c.typed);
        Child<QDoubleSpinBox>(window, "sePosX")->setValue(17);
        boxes.shown.clear();
        Child<QPushButton>(window, "bApply")->click();
        // An empty expected name marks a case that should be refused.
        if (c.name.isEmpty()) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].type, TMsgDlgType::mtError);
            EXPECT_EQ(boxes.shown[0].text, c.message);
            EXPECT_EQ(e[0]->Name(), before);
            // Build placed the element at 10 mm, so it staying off 17 shows the position was not
            // applied.
            EXPECT_NE(e[0]->Left(), 17);
            // The field keeps what was typed, blanks included.
            EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), c.typed);
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
            EXPECT_EQ(e[0]->Name(), c.name);
            // An accepted name is shown trimmed in both the field and the element list.
            EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), c.name);
            EXPECT_GE(Child<QComboBox>(window, "cbElements")->findText(c.name), 0);
            // The design saved with it reads back with it, and the records' column follows.
            ASSERT_TRUE(pattern->Save());
            // The design is read into a separate pattern, so the name is checked as the file gives
            // it back, not as it sits in memory.
            TPattern back(pattern->FileName());
            back.Load();
            ASSERT_NE(back.FindElement(c.name), nullptr);
            // The records look up their column by the element's name, so the trimmed name must
            // find one.
            EXPECT_GE(back.Records().FieldIndex(c.name), 0);
        }
        // Closing and flushing keeps one case's window from carrying into the next.
        window->close();
        FlushDeletes();
    }
}

TEST_F(ElementForms_, ChoosingAnotherElementInTheListAppliesTheEditsFirst) {
    for (const char *kinds : {"TT", "GG"}) {
        const std::vector<TElement *> e = Build(kinds);
        TElementPropertiesForm *window = OpenFor(e[0]);
        // The position and name edits are left pending. Changing the list choice must apply them
        // before the window moves on.
        Child<QDoubleSpinBox>(window, "sePosX")->setValue(21);
        Child<QLineEdit>(window, "eName")->setText(QStringLiteral("First") + kinds);
        const int index = Child<QComboBox>(window, "cbElements")->findText(e[1]->Name());
        ASSERT_GE(index, 0);
        Child<QComboBox>(window, "cbElements")->setCurrentIndex(index);
        // A combo box only emits activated on a user's choice, not on setCurrentIndex, so the
        // signal is sent by hand.
        emit Child<QComboBox>(window, "cbElements")->activated(index);
        // Both edits reached e[0] before the window turned to e[1].
        EXPECT_EQ(e[0]->Left(), 21) << kinds;
        EXPECT_EQ(e[0]->Name(), QStringLiteral("First") + kinds);
        EXPECT_EQ(window->Element(), e[1]);
        EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), e[1]->Name());
        EXPECT_EQ(Child<QDoubleSpinBox>(window, "sePosX")->value(), e[1]->Left());
        // Choosing in the window also moves the editor's selection.
        EXPECT_EQ(View()->SelectedElement(), e[1]);
        // The list picks up the name that was just applied.
        EXPECT_GE(Child<QComboBox>(window, "cbElements")->findText(QStringLiteral("First") + kinds), 0);
    }
}

TEST_F(ElementForms_, AListChoiceWhoseEditsAreRefusedStaysOnTheElement) {
    const std::vector<TElement *> e = Build("TTT");
    TElementPropertiesForm *window = OpenFor(e[0]);
    // e[0] is given e[2]'s name, so applying on the way to another element is refused.
    Child<QLineEdit>(window, "eName")->setText(e[2]->Name());
    const int index = Child<QComboBox>(window, "cbElements")->findText(e[1]->Name());
    Child<QComboBox>(window, "cbElements")->setCurrentIndex(index);
    emit Child<QComboBox>(window, "cbElements")->activated(index);
    // The count assumes no box was shown earlier in this test, since the list is not cleared here.
    EXPECT_EQ(boxes.shown.size(), 1u);
    // A refused Apply keeps the window on e[0], and the combo box is set back to its name.
    EXPECT_EQ(window->Element(), e[0]);
    EXPECT_EQ(Child<QComboBox>(window, "cbElements")->currentText(), e[0]->Name());
}

TEST_F(ElementForms_, OpeningForAnotherElementDropsThePendingEdits) {
    for (const char *kinds : {"TT", "GG"}) {
        const std::vector<TElement *> e = Build(kinds);
        // e[1] gets bounds unlike Build's 10, 10, 40, 20. Fields still showing the dropped edits
        // or e[0]'s values would then be told apart.
        e[1]->SetBounds(30, 40, 25, 15);
        TElementPropertiesForm *window = OpenFor(e[0]);
        const QString name = e[0]->Name();
        Child<QLineEdit>(window, "eName")->setText("Pending");
        Child<QDoubleSpinBox>(window, "sePosX")->setValue(5);
        // Opening for another element of the same kind returns the same window, not a new one.
        EXPECT_EQ(OpenFor(e[1]), window) << kinds;
        EXPECT_EQ(window->Element(), e[1]);
        EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), e[1]->Name());
        const double shown[] = {
            Child<QDoubleSpinBox>(window, "sePosX")->value(), Child<QDoubleSpinBox>(window, "sePosY")->value(),
            Child<QDoubleSpinBox>(window, "seWidth")->value(), Child<QDoubleSpinBox>(window, "seHeight")->value()};
        EXPECT_EQ(std::vector<double>(std::begin(shown), std::end(shown)), std::vector<double>({30, 40, 25, 15}));
        EXPECT_EQ(e[0]->Name(), name);
        // The dropped position edit of 5 never reached e[0], which still sits at Build's 10.
        EXPECT_EQ(e[0]->Left(), 10);
        // Nothing of A comes back when the window applies B.
        ASSERT_TRUE(window->Apply());
        EXPECT_EQ(e[0]->Name(), name);
        EXPECT_EQ(e[1]->Left(), 30);
    }
}

TEST_F(ElementForms_, MovingTheElementInTheEditorUpdatesOnlyThePositionFields) {
    for (const char *kinds : {"T", "G"}) {
        TElement *element = Build(kinds).front();
        TElementPropertiesForm *window = OpenFor(element);
        Child<QLineEdit>(window, "eName")->setText("Pending");
        // A fractional left of 12.5 is shown unrounded, because moving does not go through Apply's
        // rounding.
        element->SetBounds(12.5f, 31, 44, 18);
        // ElementMoved rewrites the four position fields but leaves the pending name untouched.
        ElementForms::ElementMoved(element);
        EXPECT_EQ(Child<QDoubleSpinBox>(window, "sePosX")->value(), 12.5) << kinds;
        EXPECT_EQ(Child<QDoubleSpinBox>(window, "sePosY")->value(), 31);
        EXPECT_EQ(Child<QDoubleSpinBox>(window, "seWidth")->value(), 44);
        EXPECT_EQ(Child<QDoubleSpinBox>(window, "seHeight")->value(), 18);
        EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), "Pending");
        // Another element moving leaves the window alone.
        TElement *other = Build(kinds).front();
        // The new element is not the one shown, so its move must change nothing in the window.
        other->SetBounds(1, 2, 3, 4);
        ElementForms::ElementMoved(other);
        EXPECT_EQ(Child<QDoubleSpinBox>(window, "sePosX")->value(), 12.5);
    }
}

TEST_F(ElementForms_, CloseDropsTheEditsAndTheNextOpeningMakesANewWindow) {
    for (const char *kinds : {"T", "G", "B"}) {
        TElement *element = Build(kinds).front();
        // QPointer becomes null once the window is destroyed, which the check after FlushDeletes
        // relies on.
        QPointer<TElementPropertiesForm> window = OpenFor(element);
        Child<QDoubleSpinBox>(window, "sePosX")->setValue(50);
        Child<QLineEdit>(window, "eName")->setText("Dropped");
        // Cancel drops both edits: the element stays at Build's 10 and keeps its name.
        Child<QPushButton>(window, "bCancel")->click();
        EXPECT_EQ(element->Left(), 10) << kinds;
        EXPECT_NE(element->Name(), "Dropped");
        // Forgotten at once, destroyed a moment later.
        EXPECT_FALSE(ElementForms::PropertiesOpen(KindOf(*kinds)));
        // The window is already off the record, and is deleted only when the deferred deletions
        // run.
        FlushDeletes();
        EXPECT_FALSE(window) << kinds;
        // Opening again makes a new window, filled from the element rather than from the dropped
        // edits.
        TElementPropertiesForm *again = OpenFor(element);
        ASSERT_TRUE(again);
        EXPECT_EQ(Child<QDoubleSpinBox>(again, "sePosX")->value(), 10);
    }
}

TEST_F(ElementForms_, ApplyKeepsTheWindowOpenAndTheMainWindowFollowsTheName) {
    TElement *element = NewText();
    TElementPropertiesForm *window = OpenFor(element);
    Child<QLineEdit>(window, "eName")->setText("Heading");
    // Apply, unlike OK, leaves the window showing.
    Child<QPushButton>(window, "bApply")->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(element->Name(), "Heading");
    EXPECT_EQ(Child<QComboBox>(window, "cbElements")->currentText(), "Heading");
    // The main window's element list is found by name and must show the new name too.
    auto *mainList = form->findChild<QComboBox *>("ElementList");
    ASSERT_TRUE(mainList);
    EXPECT_EQ(mainList->currentText(), "Heading");
}

// When the shown element is deleted, the window turns to the first remaining element of its kind
// in pattern order, or closes if none remains. For example, with "TTGG" and 2 deleted, only 3 is
// left as a picture.
TEST_F(ElementForms_, DeletingTheShownElementTurnsToTheFirstOfItsKindOrCloses) {
    struct Case {
        const char *kinds;  // front to back
        int shown, deleted;
        int expected;  // index in `kinds` of the element shown after, -1: the window closed
    } cases[] = {
        // The first element a picture, then texts: the window turns to the first text.
        {"GTT", 2, 2, 1},
        {"GTT", 1, 1, 2},
        {"GTTT", 3, 3, 1},
        {"GTTT", 2, 2, 1},
        {"TGGG", 3, 3, 1},
        {"TTGG", 2, 2, 3},
        // The last of its kind with other kinds left, and the pattern's last element.
        {"GT", 1, 1, -1},
        {"TG", 1, 1, -1},
        {"T", 0, 0, -1},
        {"G", 0, 0, -1},
        // Another element: the window stays where it is.
        {"TTG", 0, 1, 0},
        {"TTG", 0, 2, 0},
    };
    for (const Case &c : cases) {
        // The loop runs over a copy, because DeleteElement changes the list being walked.
        for (TElement *old : std::vector<TElement *>(pattern->Elements())) pattern->DeleteElement(old);
        // Clears the elements and windows of the previous case that are waiting for deletion.
        FlushDeletes();
        const std::vector<TElement *> e = Build(c.kinds);
        ASSERT_EQ(pattern->Elements(), e);
        QPointer<TElementPropertiesForm> window = OpenFor(e[c.shown]);
        ASSERT_TRUE(window);
        const QString deletedName = e[c.deleted]->Name();
        pattern->DeleteElement(e[c.deleted]);
        // The pattern drops the element first and the windows are told afterwards, the order this
        // test relies on.
        ElementForms::ElementDeleted(pattern, e[c.deleted]);
        const std::string where = std::string(c.kinds) + " deleting " + std::to_string(c.deleted);
        // A negative expected index marks a case where the window must close rather than turn.
        if (c.expected < 0) {
            EXPECT_FALSE(window->IsOpen()) << where;
            EXPECT_FALSE(ElementForms::PropertiesOpen(KindOf(c.kinds[c.shown]))) << where;
            FlushDeletes();
            EXPECT_FALSE(window) << where;
            continue;
        }
        ASSERT_TRUE(window->IsOpen()) << where;
        EXPECT_EQ(window->Element(), e[c.expected]) << where;
        EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), e[c.expected]->Name()) << where;
        // The deleted element's name has left the list, whether or not it was the one shown.
        EXPECT_EQ(Child<QComboBox>(window, "cbElements")->findText(deletedName), -1) << where;
        // The selection moves only when the shown element was the one deleted.
        if (c.shown == c.deleted) {
            EXPECT_EQ(View()->SelectedElement(), e[c.expected]) << where;
        }
        // Each case ends without a window, so the next case's OpenFor starts fresh.
        window->close();
        FlushDeletes();
    }
}

TEST_F(ElementForms_, ANewElementIsShownOnlyByAnOpenWindowOfItsKind) {
    TTextElement *first = NewText();
    OpenText(first);
    TGraphElement *graph = NewGraph();
    // No picture window is open, so inserting a picture must not open one, and the text window
    // stays on its element.
    ElementForms::ShowInserted(graph);
    EXPECT_FALSE(ElementForms::PropertiesOpen(TElementKind::Graph));
    EXPECT_EQ(TextElementForm()->Element(), first);
    TTextElement *second = NewText();
    // A new element of the open window's kind turns the window to it, selects it and adds it to
    // the list.
    ElementForms::ShowInserted(second);
    EXPECT_EQ(TextElementForm()->Element(), second);
    EXPECT_EQ(View()->SelectedElement(), second);
    EXPECT_GE(Child<QComboBox>(TextElementForm(), "cbElements")->findText(second->Name()), 0);
}

TEST_F(ElementForms_, TheWindowsFollowTheSelectionOfTheirKind) {
    const std::vector<TElement *> e = Build("TTG");
    TElementPropertiesForm *window = OpenFor(e[0]);
    Child<QLineEdit>(window, "eName")->setText("Pending");
    // The element shown selected again: the edits stay.
    ElementForms::ShowSelected(e[0]);
    // Selecting the element already shown must not reload the fields.
    EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), "Pending");
    ElementForms::ShowSelected(e[2]);
    // A picture selection with no picture window open, and then no selection, both leave the text
    // window as it was.
    ElementForms::ShowSelected(nullptr);
    EXPECT_EQ(window->Element(), e[0]);
    EXPECT_FALSE(ElementForms::PropertiesOpen(TElementKind::Graph));
    // Selecting another text turns the window and drops the pending name.
    ElementForms::ShowSelected(e[1]);
    EXPECT_EQ(window->Element(), e[1]);
    EXPECT_EQ(Child<QLineEdit>(window, "eName")->text(), e[1]->Name());
}

TEST_F(ElementForms_, ClosingThePatternClosesItsWindows) {
    const std::vector<TElement *> e = Build("TG");
    OpenFor(e[0]);
    OpenFor(e[1]);
    // A window of each kind is open at this point, and both must be off the record afterwards.
    ElementForms::PatternClosing(pattern);
    EXPECT_FALSE(ElementForms::PropertiesOpen(TElementKind::Text));
    EXPECT_FALSE(ElementForms::PropertiesOpen(TElementKind::Graph));
}
