// The label makers' sheets in the new-design dialog: the search over the template files, the tree of
// makers it filters, and the design a chosen product makes. The templates are a small file of the
// test's own, given to the dialog's frame.

#include "Child.h"
#include "UiFixture.h"
#include "catalogue/LabelTemplates.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "ui/design/NewFileForm.h"
#include "ui/design/PatternOptionsFrame.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <set>

namespace {

// Two makers; 7160 sold also as L7160 and J8160; two products of the same cell size from different
// makers; a sheet of US Letter.
const char kTemplates[] = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Acme" part="7160" size="A4" _description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="63.5mm" height="38.1mm" round="1.5mm">
      <Layout nx="3" ny="7" x0="7.2mm" y0="15.1mm" dx="66mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="L7160" equiv="7160"/>
  <Template brand="Acme" part="J8160" equiv="7160"/>
  <Template brand="Acme" part="7163" size="A4" _description="Parcel Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="99.1mm" height="38.1mm">
      <Layout nx="2" ny="7" x0="4.6mm" y0="15.1mm" dx="101.6mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Beta" part="X63" size="US-Letter" _description="Name Badges">
    <Meta category="label"/>
    <Label-rectangle id="0" width="63.5mm" height="38.1mm">
      <Layout nx="2" ny="5" x0="20mm" y0="20mm" dx="70mm" dy="45mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

// The XML has five template entries, but the two equiv entries fold into 7160, giving three
// products: 7160, 7163 and X63.
class NewLabelSheet : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        QDir(tempDir.path()).mkpath("templates");
        TestSupport::WriteFile(Path("templates/test.xml"), kTemplates);
        templates = TLabelTemplates::Load({Path("templates")});
        ASSERT_EQ(templates->Products().size(), 3U);
        // The dialog opens on the maker sheets, and its frame receives the test's templates after
        // construction but before it is shown.
        dialog = std::make_unique<TNewFileForm>("ptMakerSheets", form.get());
        Child<TPatternOptionsFrame>(dialog.get(), "PatternOptionsFrame")->SetLabelTemplates(templates.get());
        dialog->show();
    }
    void TearDown() override {
        // The dialog is a child of the main window, so it is deleted here, while its parent still
        // exists, before the fixture's own teardown runs.
        dialog.reset();
        UiFixture::TearDown();
    }
    QTreeWidget *Tree() const { return Child<QTreeWidget>(dialog.get(), "TreeView"); }
    // The part numbers of the products in view.
    std::set<QString> Shown() const {
        std::set<QString> parts;
        for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
            const TLabelProduct *product = TPatternOptionsFrame::LabelProductOf(*it);
            if (product && !(*it)->isHidden() && !(*it)->parent()->isHidden() && (*it)->parent()->isExpanded())
                parts.insert(product->Part);
        }
        return parts;
    }
    // This returns an empty string when the current item is a maker, or when there is no current
    // item.
    QString Selected() const {
        const TLabelProduct *product = TPatternOptionsFrame::LabelProductOf(Tree()->currentItem());
        return product ? product->Part : QString();
    }
    // The field is cleared first and then typed key by key, so each case starts from an empty
    // search and the filter reacts to real key events.
    void Type(const QString &text) {
        auto *search = Child<QLineEdit>(dialog.get(), "eSearch");
        search->clear();
        QTest::keyClicks(search, text);
    }

    std::unique_ptr<TLabelTemplates> templates;
    std::unique_ptr<TNewFileForm> dialog;
};

// Templates exist, so the no-templates label stays hidden and the search field has the focus.
TEST_F(NewLabelSheet, TheMakersListTheirProducts) {
    EXPECT_TRUE(Child<QLineEdit>(dialog.get(), "eSearch")->isVisible());
    EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(dialog.get(), "eSearch"));
    EXPECT_FALSE(Child<QWidget>(dialog.get(), "lNoTemplates")->isVisible());
    ASSERT_EQ(Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0), "Acme");
    EXPECT_EQ(Tree()->topLevelItem(1)->text(0), "Beta");
    QStringList acme;
    for (int i = 0; i < Tree()->topLevelItem(0)->childCount(); ++i) acme << Tree()->topLevelItem(0)->child(i)->text(0);
    // The per-sheet counts come from the layouts: 3 x 7 = 21 for 7160 and 2 x 7 = 14 for 7163.
    // Equivalent part numbers are listed in parentheses.
    EXPECT_EQ(acme, QStringList({"7160 (L7160, J8160) - Address Labels, 63.5 x 38.1 mm, 21 per sheet",
                                 "7163 - Parcel Labels, 99.1 x 38.1 mm, 14 per sheet"}));
    // Nothing chosen yet, and the makers closed.
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_FALSE(Tree()->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(Child<QPushButton>(dialog.get(), "bOK")->isEnabled());
}

// A single match is selected. "63.5 x 38.1" matches 7160 and X63, which share a cell size, and
// "acme" matches both Acme products, so neither of those selects anything.
TEST_F(NewLabelSheet, TypingFiltersTheMakersAndChoosesASingleProduct) {
    struct Case {
        const char *typed;
        std::set<QString> shown;
        const char *selected;  // empty: no product chosen
    } cases[] = {
        {"7160", {"7160"}, "7160"},
        {"j8160", {"7160"}, "7160"},  // an equivalent part number, any letter case
        {"63.5 x 38.1", {"7160", "X63"}, ""},
        {"acme", {"7160", "7163"}, ""},
        {"badges", {"X63"}, "X63"},
        {"no such label", {}, ""},
    };
    for (const Case &c : cases) {
        Type(c.typed);
        EXPECT_EQ(Shown(), c.shown) << c.typed;
        EXPECT_EQ(Selected(), c.selected) << c.typed;
        // The expected case for this field is an empty string, so comparing its first character
        // with 0 means OK must be enabled exactly when a product is selected.
        EXPECT_EQ(Child<QPushButton>(dialog.get(), "bOK")->isEnabled(), *c.selected != 0) << c.typed;
    }
    // An empty search shows every maker again, closed.
    Type("");
    // Clearing the search brings back both makers, unhidden and collapsed.
    EXPECT_EQ(Tree()->topLevelItemCount(), 2);
    EXPECT_FALSE(Tree()->topLevelItem(0)->isHidden());
    EXPECT_FALSE(Tree()->topLevelItem(1)->isHidden());
    EXPECT_FALSE(Tree()->topLevelItem(0)->isExpanded());
}

// Return in the search field with a single match accepts the dialog, with no click needed.
TEST_F(NewLabelSheet, EnterOnASingleProductMakesItsDesign) {
    Type("7163");
    QTest::keyClick(Child<QLineEdit>(dialog.get(), "eSearch"), Qt::Key_Return);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const TPatternRecord &record = dialog->Record;
    ASSERT_TRUE(record.SizeType);
    // The product became a size type of the catalogue, named by maker and part number.
    EXPECT_EQ(record.SizeType, SizeTypeCatalogue()->FindSizeType("maker:Acme/7163"));
    EXPECT_EQ(record.SizeType->Source, TProductSource::Maker);
    EXPECT_EQ(record.SizeType->Maker, "Acme");
    EXPECT_EQ(record.SizeType->Part, "7163");
    ASSERT_EQ(record.SizeType->PatternTypes.size(), 1U);
    EXPECT_EQ(record.PatternType, record.SizeType->PatternTypes.front().get());
    // The size is the cell of 7163, 99.1 x 38.1 mm, and the sheet is A4.
    EXPECT_EQ(record.Width, 99.1);
    EXPECT_EQ(record.Height, 38.1);
    EXPECT_EQ(record.Sheet, SheetSizeOf("A4"));
    EXPECT_FALSE(record.AsTemplate);

    // A fresh design that has the record applied takes its size type, design, cell size and sheet.
    std::unique_ptr<TPattern> design = NewPattern();
    design->ApplyRecord(record);
    EXPECT_EQ(design->SizeType(), record.SizeType);
    EXPECT_EQ(design->PatternType(), record.PatternType);
    EXPECT_EQ(design->GetWidth(), 99.1);
    EXPECT_EQ(design->GetHeight(), 38.1);
    EXPECT_EQ(design->SheetSize(), SheetSizeOf("A4"));
}

// The picture has one pixel per millimetre of the sheet: 210 x 297 for A4 and 216 x 279 for US
// Letter. firstCell is the layout's x0/y0 rounded down, for example 7.2 and 15.1 become 7 and 15.
TEST_F(NewLabelSheet, AChosenProductShowsItsSheet) {
    struct Case {
        const char *typed;
        QSize sheet;
        QPoint firstCell;
    } cases[] = {
        {"7160", {210, 297}, {7, 15}}, {"X63", {216, 279}, {20, 20}},  // US Letter
    };
    for (const Case &c : cases) {
        Type(c.typed);
        ASSERT_FALSE(Selected().isEmpty()) << c.typed;
        const QImage &picture = Child<TPatternOptionsFrame>(dialog.get(), "PatternOptionsFrame")->Picture();
        ASSERT_EQ(picture.size(), c.sheet) << c.typed;
        // For 7160, (27, 15) lies on the first cell's top edge and is black, while (27, 20) is
        // inside the cell and is white.
        EXPECT_EQ(picture.pixel(c.firstCell + QPoint(20, 0)), qRgb(0, 0, 0)) << c.typed;
        EXPECT_EQ(picture.pixel(c.firstCell + QPoint(20, 5)), qRgb(255, 255, 255)) << c.typed;
    }
}

}  // namespace
