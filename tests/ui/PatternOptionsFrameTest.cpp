// The product tree and the picture, size and orientation of the pattern options frame, on a small
// catalogue of the test's own whose names are keys of the shipped language file.

#include "Child.h"
#include "UiFixture.h"
#include "catalogue/LabelTemplates.h"
#include "patterns/PictureFile.h"
#include "platform/Picture.h"
#include "platform/Units.h"
#include "ui/common/PictureBox.h"
#include "ui/design/PatternOptionsFrame.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Business cards without a path and with a node of their own, a 2 x 3 grid; white labels and two
// coloured families below a shared "Labels" node; a plain label of 100 x 150 in a colour; the
// user-defined size without a path or a node of its own.
const char kCatalogue[] =
    "[ptBusinessCards]\r\n"
    "Width=80\r\nHeight=60\r\nColumns=2\r\nRows=3\r\nLeft=10.4\r\nTop=20\r\n"
    "SpaceX=5\r\nSpaceY=7.5\r\nTreeViewVisible=1\r\n"
    "PatternTypes=ptCardBlueWave;ptCardGraphite\r\nBitmaps=Card_BlueWave.bmp;Card_Graphite.jpg\r\n"
    "TemplatesDir=BusinessCards\r\n"
    "[ptLabel70x37]\r\nPath=ptLabels\\ptWhiteLabels\r\n"
    "Width=100\r\nHeight=150\r\nColor=4243711\r\nTreeViewVisible=1\r\n"
    "PatternTypes=ptLabelPlain;ptLabelFrame\r\nBitmaps=null;Label_Frame.bmp\r\n"
    "[ptColoured70x37Pink]\r\nPath=ptLabels\\ptColoured\\ptColoured70x37\r\n"
    "Width=70\r\nHeight=37\r\nTreeViewVisible=0\r\nPatternTypes=ptPastelPink\r\nBitmaps=null\r\n"
    "[ptColoured105x74]\r\nPath=ptLabels\\ptColoured\r\n"
    "Width=105\r\nHeight=74\r\nTreeViewVisible=1\r\nPatternTypes=ptLabelKraft\r\n"
    "Bitmaps=Label_Kraft.jpg\r\n"
    "[ptUser]\r\nWidth=100\r\nHeight=50\r\nTreeViewVisible=0\r\nPatternTypes=ptUser\r\nBitmaps=null\r\n";

class PatternOptionsFrame : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        TestSupport::WriteFile(Path("SizeTypes.ini"), kCatalogue);
        SetSizeTypeCatalogue(std::make_unique<TPatternSizeTypes>(Path("SizeTypes.ini")));
        frame.resize(500, 360);
    }
    void TearDown() override {
        UiFixture::TearDown();
        CreateSizeTypeCatalogue();
    }

    // Binds the frame with a filter, shown as in a dialog.
    void Bind(const QString &filter = QString()) {
        frame.SetFilter(filter);
        frame.show();
        frame.BindRecord(record);
    }
    TPatternType *Design(const char *sizeType, const char *design) const {
        return SizeType(sizeType)->FindPatternType(design);
    }
    // The node carrying a design, or a size type when no design is named.
    QTreeWidgetItem *NodeOf(const char *sizeType, const char *design = nullptr) const {
        for (QTreeWidgetItemIterator it(Child<QTreeWidget>(&frame, "TreeView")); *it; ++it) {
            if (design ? TPatternOptionsFrame::PatternTypeOf(*it) == Design(sizeType, design)
                       : TPatternOptionsFrame::SizeTypeOf(*it) == SizeType(sizeType))
                return *it;
        }
        return nullptr;
    }
    // Selects a node as the user does: its categories opened first, then the node clicked.
    void Select(const char *sizeType, const char *design = nullptr) {
        QTreeWidgetItem *node = NodeOf(sizeType, design);
        ASSERT_TRUE(node) << sizeType << " " << (design ? design : "");
        std::vector<QTreeWidgetItem *> path;
        for (QTreeWidgetItem *p = node->parent(); p; p = p->parent()) path.insert(path.begin(), p);
        for (QTreeWidgetItem *p : path) p->setExpanded(true);
        Child<QTreeWidget>(&frame, "TreeView")->setCurrentItem(node);
    }
    // The tree as "caption{children}" with "+" after an expanded node, children in the order shown.
    static QString Dump(const QTreeWidgetItem *node) {
        QString text = node->text(0) + (node->isExpanded() ? "+" : "");
        if (node->childCount() == 0) return text;
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i) children << Dump(node->child(i));
        return text + "{" + children.join(", ") + "}";
    }
    QString Tree() const {
        QStringList top;
        for (int i = 0; i < Child<QTreeWidget>(&frame, "TreeView")->topLevelItemCount(); ++i)
            top << Dump(Child<QTreeWidget>(&frame, "TreeView")->topLevelItem(i));
        return top.join(", ");
    }
    // The same form written with language keys, each translated.
    static QString Translated(const QString &keys) {
        QString text = keys;
        static const QRegularExpression key("pt\\w+");
        QRegularExpressionMatch m;
        int from = 0;
        while ((m = key.match(text, from)).hasMatch()) {
            const QString caption = LangString(m.captured());
            text.replace(m.capturedStart(), m.capturedLength(), caption);
            from = static_cast<int>(m.capturedStart() + caption.size());
        }
        return text;
    }
    static QRgb Rgb(uint32_t colorRef) { return QColor::fromRgb(ColorRefToRgb(colorRef)).rgb(); }

    TPatternRecord record;
    TPatternOptionsFrame frame;
};

TEST_F(PatternOptionsFrame, TheTreeHoldsTheFamiliesOfTheFilter) {
    struct Case {
        const char *filter;
        const char *tree;  // language keys; "+" marks an expanded node
    } cases[] = {
        // Only the coloured labels, below the category they share with the white ones, all open.
        {"ptLabels\\ptColoured",
         "ptLabels+{ptColoured+{ptColoured105x74+{ptLabelKraft}, ptColoured70x37+{ptPastelPink}}}"},
        // A size type without a path but with a node of its own is a top-level node.
        {"ptBusinessCards", "ptBusinessCards+{ptCardBlueWave, ptCardGraphite}"},
        // The whole catalogue, nothing open: the user-defined size, without a path or a node of its
        // own, gives its design as a top-level node; "Labels" is one node for both families.
        {"", "ptBusinessCards{ptCardBlueWave, ptCardGraphite}, ptUser, "
             "ptLabels{ptColoured{ptColoured105x74{ptLabelKraft}, ptColoured70x37{ptPastelPink}}, "
             "ptWhiteLabels{ptLabel70x37{ptLabelFrame, ptLabelPlain}}}"},
        {"ptNoSuchFamily", ""},
    };
    for (const Case &c : cases) {
        record = TPatternRecord();
        Bind(c.filter);
        EXPECT_EQ(Tree().toStdString(), Translated(c.tree).toStdString()) << c.filter;
        // Opening a node with nothing preselected selects it; no node is a complete choice yet.
        EXPECT_FALSE(frame.LeafSelected()) << c.filter;
        EXPECT_EQ(record.SizeType, nullptr);
        EXPECT_EQ(record.PatternType, nullptr);
    }
}

TEST_F(PatternOptionsFrame, WithAFilterAClickedNodeOpensAndTheOtherBranchCloses) {
    Bind("ptLabels\\ptColoured");
    QTreeWidgetItem *pink = NodeOf("ptColoured70x37Pink", "ptPastelPink");
    ASSERT_TRUE(pink);
    QCoreApplication::processEvents();
    const QRect rect = Child<QTreeWidget>(&frame, "TreeView")->visualItemRect(pink);
    ASSERT_FALSE(rect.isEmpty());
    Click(Child<QTreeWidget>(&frame, "TreeView")->viewport(), rect.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Child<QTreeWidget>(&frame, "TreeView")->currentItem(), pink);
    EXPECT_EQ(Tree().toStdString(),
              Translated("ptLabels+{ptColoured+{ptColoured105x74{ptLabelKraft}, ptColoured70x37+{ptPastelPink}}}")
                  .toStdString());
}

TEST_F(PatternOptionsFrame, ASizeTypeNodeDrawsItsSheetLayout) {
    Bind();
    Select("ptBusinessCards");
    const QImage sheet = frame.Picture();
    ASSERT_EQ(sheet.size(), QSize(210, 297));
    EXPECT_FALSE(Child<QDoubleSpinBox>(&frame, "seWidth")->isEnabled());
    EXPECT_FALSE(Child<QDoubleSpinBox>(&frame, "seHeight")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(&frame, "rbPortrait")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(&frame, "rbLandscape")->isEnabled());
    EXPECT_TRUE(Child<QGroupBox>(&frame, "gbSize")->isHidden());
    // A size type with designs is not a choice of its own: the record stays empty, and the sides
    // show in the record's orientation.
    EXPECT_FALSE(frame.LeafSelected());
    EXPECT_EQ(record.SizeType, nullptr);
    EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seWidth")->value(), 60);
    EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seHeight")->value(), 80);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    // Columns at x 10 (10.4 rounded) and 95, rows at y 20, 87.5 -> 88 (half to even), 155; each
    // outline 80 by 60 pixels, its right and bottom edges outside it.
    const int lefts[] = {10, 95}, tops[] = {20, 88, 155};
    for (int top : tops) {
        for (int left : lefts) {
            const int right = left + 80 - 1, bottom = top + 60 - 1;
            for (QPoint corner : {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)})
                EXPECT_EQ(sheet.pixel(corner), black) << left << "," << top;
            EXPECT_EQ(sheet.pixel(left + 1, top + 1), white);
            EXPECT_EQ(sheet.pixel(right + 1, top + 30), white);
            EXPECT_EQ(sheet.pixel(left + 40, bottom + 1), white);
        }
    }
    // Across the middle of a row: two edges per copy, nothing else.
    int edges = 0;
    for (int x = 0; x < sheet.width(); ++x) edges += sheet.pixel(x, 50) == black;
    EXPECT_EQ(edges, 4);
}

TEST_F(PatternOptionsFrame, EachDesignShowsItsPictureAndOffersWhatItAllows) {
    struct Case {
        const char *sizeType, *design;
        bool orientationChoice;  // only a plain face can be turned
        bool sizeFields;         // only the user-defined size has sides to enter
        QSize picture;
        uint32_t face;  // the colour of a blank sheet; 0 for a picture
    } cases[] = {
        {"ptLabel70x37", "ptLabelPlain", true, false, {100, 150}, 4243711},
        {"ptUser", "ptUser", true, true, {100, 50}, kWhite},
        {"ptBusinessCards", "ptCardBlueWave", false, false, {}, 0},
    };
    Bind();
    for (const Case &c : cases) {
        Select(c.sizeType, c.design);
        EXPECT_TRUE(frame.LeafSelected());
        EXPECT_EQ(record.PatternType, Design(c.sizeType, c.design));
        EXPECT_EQ(Child<QRadioButton>(&frame, "rbLandscape")->isEnabled(), c.orientationChoice) << c.design;
        EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seWidth")->isEnabled(), c.sizeFields) << c.design;
        EXPECT_EQ(Child<QGroupBox>(&frame, "gbSize")->isVisible(), c.sizeFields) << c.design;
        EXPECT_EQ(Child<QGroupBox>(&frame, "gbOrientation")->isVisible(), c.sizeFields) << c.design;
        if (c.face) {
            EXPECT_EQ(frame.Picture().size(), c.picture) << c.design;
            EXPECT_EQ(frame.Picture().pixel(0, 0), Rgb(c.face)) << c.design;
        } else {
            const QImage background = RequirePicture(Design(c.sizeType, c.design)->BitmapPath())->ToImage();
            EXPECT_EQ(frame.Picture(), background.convertToFormat(frame.Picture().format()));
        }
    }
}

TEST_F(PatternOptionsFrame, APlainDesignTurnsToLandscape) {
    Bind();
    Select("ptLabel70x37", "ptLabelPlain");
    EXPECT_TRUE(Child<QRadioButton>(&frame, "rbPortrait")->isChecked());
    Child<QRadioButton>(&frame, "rbLandscape")->click();
    EXPECT_EQ(record.Orientation, orLandscape);
    EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seWidth")->value(), 150);
    EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seHeight")->value(), 100);
    EXPECT_EQ(frame.Picture().size(), QSize(150, 100));
    EXPECT_EQ(frame.Picture().pixel(149, 99), Rgb(4243711));
    EXPECT_FALSE(Child<QLabel>(&frame, "LandscapeImage")->isHidden());
    EXPECT_TRUE(Child<QLabel>(&frame, "PortraitImage")->isHidden());
    // The record keeps the product's sides; the orientation says how they lie.
    EXPECT_EQ(record.Width, 100);
    EXPECT_EQ(record.Height, 150);
}

TEST_F(PatternOptionsFrame, TheUserSizeStartsFromTheCatalogueAndFollowsTheFields) {
    Bind();
    Select("ptUser", "ptUser");
    EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seWidth")->value(), 100);
    EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seHeight")->value(), 50);
    EXPECT_EQ(record.Width, 100);
    EXPECT_EQ(record.Height, 50);
    EXPECT_EQ(record.Orientation, orLandscape);

    struct Step {
        bool width;
        double value;
        double recordWidth, recordHeight;
        uint8_t orientation;
    } steps[] = {
        {false, 200, 100, 200, orPortrait},
        {true, 300, 300, 200, orLandscape},
        {true, 2000, 1000, 200, orLandscape},  // brought to the bound
        {true, 0, 1, 200, orPortrait},
    };
    for (const Step &s : steps) {
        (s.width ? Child<QDoubleSpinBox>(&frame, "seWidth") : Child<QDoubleSpinBox>(&frame, "seHeight"))
            ->setValue(s.value);
        EXPECT_EQ(record.Width, s.recordWidth) << s.value;
        EXPECT_EQ(record.Height, s.recordHeight) << s.value;
        EXPECT_EQ(record.Orientation, s.orientation) << s.value;
        EXPECT_EQ(Child<QRadioButton>(&frame, "rbLandscape")->isChecked(), s.orientation == orLandscape) << s.value;
        EXPECT_EQ(frame.Picture().size(), QSize(qRound(s.recordWidth), qRound(s.recordHeight)));
    }
    // The sides entered are kept when the user comes back from another product.
    Child<QDoubleSpinBox>(&frame, "seWidth")->setValue(300);
    Select("ptLabel70x37", "ptLabelPlain");
    EXPECT_EQ(record.Width, 100);
    Select("ptUser", "ptUser");
    EXPECT_EQ(record.Width, 300);
    EXPECT_EQ(record.Height, 200);
}

TEST_F(PatternOptionsFrame, ABoundRecordIsSelectedWithItsOwnOrientation) {
    struct Case {
        const char *sizeType, *design;  // design null: a record of a size type alone
        double width, height;
        uint8_t orientation;
        double shownWidth, shownHeight;
    } cases[] = {
        // The sides would say landscape, the record says portrait.
        {"ptBusinessCards", "ptCardGraphite", 80, 60, orPortrait, 60, 80},
        {"ptLabel70x37", "ptLabelPlain", 100, 150, orLandscape, 150, 100},
        {"ptBusinessCards", nullptr, 80, 60, orPortrait, 60, 80},
        {"ptUser", "ptUser", 120, 90, orPortrait, 90, 120},
    };
    for (const Case &c : cases) {
        record = TPatternRecord();
        record.SizeType = SizeType(c.sizeType);
        record.PatternType = c.design ? Design(c.sizeType, c.design) : nullptr;
        record.Width = c.width;
        record.Height = c.height;
        record.Orientation = c.orientation;
        Bind();
        EXPECT_EQ(Child<QTreeWidget>(&frame, "TreeView")->currentItem(), NodeOf(c.sizeType, c.design)) << c.sizeType;
        EXPECT_EQ(record.Orientation, c.orientation) << c.sizeType;
        EXPECT_EQ(Child<QRadioButton>(&frame, "rbLandscape")->isChecked(), c.orientation == orLandscape) << c.sizeType;
        EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seWidth")->value(), c.shownWidth) << c.sizeType;
        EXPECT_EQ(Child<QDoubleSpinBox>(&frame, "seHeight")->value(), c.shownHeight) << c.sizeType;
    }
    // Any later choice takes its orientation from the sides.
    Select("ptBusinessCards", "ptCardBlueWave");
    EXPECT_EQ(record.Orientation, orLandscape);
}

// A sheet of a maker's product: drawn on its own sheet, every grid, each cell in its shape.
TEST_F(PatternOptionsFrame, AMakersSheetDrawsEveryGridAndEachCellsShape) {
    struct Case {
        const char *name;
        double width, height;  // one cell
        TCellOutline outline;
        std::vector<TCellGrid> grids;
        TSheetSize sheet;
        QSize picture;
        std::vector<QPoint> black, white;
    } cases[] = {
        // Two cells across at the top, two below each other further down; a sheet of its own.
        {"two grids",
         50,
         30,
         {},
         {{2, 1, 10, 10, 5, 0}, {1, 2, 20, 100, 0, 10}},
         {"", 150, 200},
         {150, 200},
         {{10, 10}, {59, 39}, {65, 10}, {114, 39}, {20, 100}, {69, 129}, {20, 140}, {69, 169}},
         {{11, 11}, {66, 11}, {21, 101}, {21, 131}, {21, 141}, {20, 135}}},
        // Circles on the default sheet: the box's corners stay white, the edges' middles are drawn.
        {"round",
         40,
         40,
         {TCellShape::Round, 0, 0},
         {{2, 1, 10, 10, 10, 0}},
         {},
         {210, 297},
         {{30, 10}, {10, 30}, {80, 10}, {60, 30}},
         {{10, 10}, {11, 11}, {49, 49}, {30, 30}, {60, 10}}},
        // A rounded rectangle's corner is cut, its straight edges are drawn.
        {"rounded",
         60,
         40,
         {TCellShape::Rectangle, 8, 0},
         {{1, 1, 20, 20, 0, 0}},
         {},
         {210, 297},
         {{50, 20}, {20, 40}, {79, 40}, {50, 59}},
         {{20, 20}, {79, 59}, {50, 40}}},
        // A CD: the outer circle and the hole round the middle, the middle itself white.
        {"cd",
         100,
         100,
         {TCellShape::Cd, 0, 40},
         {{1, 1, 50, 50, 0, 0}},
         {},
         {210, 297},
         {{100, 50}, {50, 100}, {79, 100}, {119, 100}, {100, 79}},
         {{100, 100}, {51, 51}, {90, 100}}},
        // Cells as wide as only the sheet's long side: the sheet is drawn on its side.
        {"landscape",
         90,
         60,
         {},
         {{3, 1, 10, 10, 0, 0}},
         SheetSizeOf("A4"),
         {297, 210},
         {{10, 10}, {279, 10}, {279, 69}},
         {{11, 11}, {281, 11}}},
    };
    for (const Case &c : cases) {
        TPatternSizeType type;
        type.Source = TProductSource::Maker;
        type.Width = c.width;
        type.Height = c.height;
        type.SetGrids(c.grids);
        type.Outline = c.outline;
        type.Sheet = c.sheet;
        const QImage sheet = TPatternOptionsFrame::DrawSheetLayout(type);
        ASSERT_EQ(sheet.size(), c.picture) << c.name;
        for (const QPoint &p : c.black)
            EXPECT_EQ(sheet.pixel(p), qRgb(0, 0, 0)) << c.name << " " << p.x() << "," << p.y();
        for (const QPoint &p : c.white)
            EXPECT_EQ(sheet.pixel(p), qRgb(255, 255, 255)) << c.name << " " << p.x() << "," << p.y();
    }
}

TEST_F(PatternOptionsFrame, TheMakersFamilyWithoutTemplateFilesSaysSo) {
    const std::unique_ptr<TLabelTemplates> none = TLabelTemplates::Load({Path("no such folder")});
    frame.SetLabelTemplates(none.get());
    Bind("ptMakerSheets");
    EXPECT_TRUE(Child<QLabel>(&frame, "lNoTemplates")->isVisible());
    EXPECT_EQ(Child<QLabel>(&frame, "lNoTemplates")->text(), LangString("rsNoLabelTemplates"));
    EXPECT_FALSE(Child<QTreeWidget>(&frame, "TreeView")->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(&frame, "eSearch")->isVisible());
    EXPECT_FALSE(frame.LeafSelected());
}

// The user-defined size is printed on the default sheet, a known one, or one of the user's sides.
TEST_F(PatternOptionsFrame, TheUserSizeChoosesItsSheet) {
    Bind();
    Select("ptUser", "ptUser");
    auto *sheets = Child<QComboBox>(&frame, "cbSheet");
    auto *sheetWidth = Child<QDoubleSpinBox>(&frame, "seSheetWidth");
    auto *sheetHeight = Child<QDoubleSpinBox>(&frame, "seSheetHeight");
    ASSERT_TRUE(sheets->isVisible());
    EXPECT_EQ(sheets->currentText(), LangString("rsSheetDefault"));
    EXPECT_EQ(sheets->count(), static_cast<int>(KnownSheetSizes().size()) + 2);
    EXPECT_EQ(sheets->itemText(sheets->count() - 1), LangString("rsSheetOther"));
    EXPECT_FALSE(record.Sheet.IsSet());
    EXPECT_FALSE(sheetWidth->isVisible());

    const auto choose = [&](const QString &text) {
        const int index = sheets->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        sheets->setCurrentIndex(index);
        emit sheets->activated(index);
    };
    choose(SheetSizeName(SheetSizeOf("A5")));
    EXPECT_EQ(record.Sheet, SheetSizeOf("A5"));
    EXPECT_FALSE(sheetWidth->isVisible());
    // "Other" starts from the sheet chosen before; the sides are kept upright.
    choose(LangString("rsSheetOther"));
    EXPECT_TRUE(sheetWidth->isVisible());
    EXPECT_EQ(sheetWidth->value(), SheetSizeOf("A5").Width);
    EXPECT_EQ(sheetHeight->value(), SheetSizeOf("A5").Height);
    sheetWidth->setValue(320);
    EXPECT_EQ(record.Sheet, (TSheetSize{"", SheetSizeOf("A5").Height, 320}));
    // Another product brings its own sheet (none); the user's comes back with the user-defined size.
    Select("ptLabel70x37", "ptLabelPlain");
    EXPECT_FALSE(record.Sheet.IsSet());
    EXPECT_FALSE(sheets->isVisible());
    Select("ptUser", "ptUser");
    EXPECT_EQ(record.Sheet, (TSheetSize{"", SheetSizeOf("A5").Height, 320}));

    // A record's sheet shows as it is chosen: a known size by its name, any other by its sides.
    struct Case {
        TSheetSize sheet;
        QString shown;
        bool sides;
    } cases[] = {
        {{}, LangString("rsSheetDefault"), false},
        {SheetSizeOf("US-Letter"), SheetSizeName(SheetSizeOf("US-Letter")), false},
        {{"", 100, 200}, LangString("rsSheetOther"), true},
    };
    for (const Case &c : cases) {
        record = TPatternRecord();
        record.SizeType = SizeType("ptUser");
        record.PatternType = Design("ptUser", "ptUser");
        record.Width = 80;
        record.Height = 40;
        record.Sheet = c.sheet;
        Bind();
        EXPECT_EQ(sheets->currentText(), c.shown) << c.shown.toStdString();
        EXPECT_EQ(sheetWidth->isVisible(), c.sides) << c.shown.toStdString();
        EXPECT_EQ(record.Sheet, c.sheet) << c.shown.toStdString();
        if (c.sides) {
            EXPECT_EQ(sheetWidth->value(), c.sheet.Width);
            EXPECT_EQ(sheetHeight->value(), c.sheet.Height);
        }
    }
}

}  // namespace
