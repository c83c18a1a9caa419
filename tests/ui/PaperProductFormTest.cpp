// The window of the user's own paper products, with real widgets: filled in and accepted it makes
// the product in the user's catalogue and the catalogue; cancelled it makes nothing; wrong input is
// refused with a message; a scan is straightened from corners clicked on it.

#include "Child.h"
#include "UiFixture.h"
#include "catalogue/LabelTemplates.h"
#include "catalogue/UserPaperProducts.h"
#include "patterns/Patterns.h"
#include "platform/PictureLoader.h"
#include "ui/design/NewFileForm.h"
#include "ui/design/PaperProductForm.h"
#include "ui/design/ScanCornersForm.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

using namespace UserPaperProducts;

// The same colour fills the picture and is checked in the preview and in the stored copy.
const QColor kGreen(40, 180, 60);

class PaperProductFormTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The user's product folder is removed before and after each test, and the picture cache
        // is cleared, so products and pictures from earlier tests cannot show through.
        QDir(Folder()).removeRecursively();
        PictureLoader::ClearCache();
    }
    void TearDown() override {
        QDir(Folder()).removeRecursively();
        UiFixture::TearDown();
    }
    // This saves a solid green 60 x 40 PNG in the temporary folder and returns its path.
    QString GreenPicture() {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(kGreen);
        const QString file = Path("green.png");
        EXPECT_TRUE(image.save(file));
        return file;
    }
    // Business cards: 2 x 5 cards of 85 x 55 mm on A4.
    static void FillCards(TPaperProductForm &form, const QString &name) {
        Child<QLineEdit>(&form, "edName")->setText(name);
        auto *family = Child<QComboBox>(&form, "cbFamily");
        family->setCurrentIndex(family->findData(QStringLiteral("ptBusinessCards")));
        Child<QDoubleSpinBox>(&form, "seWidth")->setValue(85);
        Child<QDoubleSpinBox>(&form, "seHeight")->setValue(55);
        Child<QSpinBox>(&form, "seColumns")->setValue(2);
        Child<QSpinBox>(&form, "seRows")->setValue(5);
        Child<QDoubleSpinBox>(&form, "seLeft")->setValue(15);
        Child<QDoubleSpinBox>(&form, "seTop")->setValue(10);
        Child<QDoubleSpinBox>(&form, "seSpaceX")->setValue(10);
        auto *sheet = Child<QComboBox>(&form, "cbSheet");
        sheet->setCurrentIndex(sheet->findData(QStringLiteral("A4")));
    }
    int UserProducts() const {
        int count = 0;
        // Adding the bool counts the size types whose source is the user.
        for (const auto &type : SizeTypeCatalogue()->Items()) count += type->Source == TProductSource::User;
        return count;
    }
};

TEST_F(PaperProductFormTest, FilledInAndAcceptedItMakesTheProductWithItsPicture) {
    const QString picture = GreenPicture();
    AnswerWindow<TPaperProductForm>([picture](TPaperProductForm *form) {
        FillCards(*form, QStringLiteral("Green cards"));
        EXPECT_TRUE(form->ChooseBackground(picture));
        // The preview: the sheet, the picture in every card, white between them.
        const QImage &preview = form->Preview();
        // perMm is preview pixels per millimetre of the 210 mm A4 width.
        const double perMm = preview.width() / 210.0;
        // At x = 150 mm, 40 mm into the second column, which starts at 110, and y = 250 mm, 20 mm
        // into the fifth row, which starts at 230, the pixel is inside a card and green.
        EXPECT_EQ(preview.pixelColor(int((15 + 85 + 10 + 40) * perMm), int((10 + 4 * 55 + 20) * perMm)), kGreen);
        // x = 105 mm falls in the 10 mm gap between the columns, which spans 100 to 110 mm, so
        // that pixel is white.
        EXPECT_EQ(preview.pixelColor(int(105 * perMm), int(30 * perMm)), QColor(Qt::white));
        Child<QPushButton>(form, "bOK")->click();
    });
    // NewProduct runs the form through the answer above and returns the size type it made, or
    // null.
    TPatternSizeType *made = PaperProducts::NewProduct(form.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Caption, "Green cards");
    EXPECT_EQ(made->Path, "ptBusinessCards");
    // The grid holds the numbers FillCards entered, with a second spacing left at 0.
    EXPECT_EQ(made->Grids(), (std::vector<TCellGrid>{{2, 5, 15, 10, 10, 0}}));
    EXPECT_EQ(made->Sheet, SheetSizeOf(QStringLiteral("A4")));
    EXPECT_EQ(SizeTypeCatalogue()->UserProduct(made->UserId), made);
    // The picture was copied into the user's folder and is what the design shows.
    const QString background = made->PatternTypes.front()->BitmapPath();
    // The picture has been copied under the user's folder, and that copy is what gets loaded.
    EXPECT_TRUE(background.startsWith(Folder()));
    EXPECT_EQ(PictureLoader::Load(background).picture->ToImage().pixelColor(5, 5), kGreen);
    // The product is also stored, and can be read back by its id.
    const std::optional<TUserPaperProduct> kept = Find(made->UserId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Name, "Green cards");
}

TEST_F(PaperProductFormTest, CancelledItMakesNothing) {
    // The catalogue size is taken before the form opens, so the test can show Cancel adds nothing
    // to the catalogue or to storage.
    const int before = SizeTypeCatalogue()->Count();
    AnswerWindow<TPaperProductForm>([](TPaperProductForm *form) {
        FillCards(*form, QStringLiteral("Never made"));
        Child<QPushButton>(form, "bCancel")->click();
    });
    EXPECT_FALSE(PaperProducts::NewProduct(form.get()));
    EXPECT_EQ(SizeTypeCatalogue()->Count(), before);
    EXPECT_TRUE(ReadAll().empty());
}

TEST_F(PaperProductFormTest, WrongInputIsRefusedWithAMessageThatSaysWhat) {
    {
        // A first product named Taken is saved, so the name-taken case has something to clash
        // with. The form is destroyed when the block ends.
        TPaperProductForm first(TUserPaperProduct{}, form.get());
        FillCards(first, QStringLiteral("Taken"));
        Child<QPushButton>(&first, "bOK")->click();
        ASSERT_EQ(first.result(), QDialog::Accepted);
    }
    const struct {
        const char *what;
        std::function<void(TPaperProductForm &)> change;
        const char *message;
    } cases[] = {
        {"no name", [](TPaperProductForm &f) { Child<QLineEdit>(&f, "edName")->setText(" "); }, "rsUserPaperNoName"},
        {"name taken in another letter case",
         [](TPaperProductForm &f) { Child<QLineEdit>(&f, "edName")->setText("TAKEN"); }, "rsUserPaperNameTaken"},
        {"past the sheet", [](TPaperProductForm &f) { Child<QSpinBox>(&f, "seRows")->setValue(6); },
         "rsUserPaperOutsideSheet"},
        {"on a smaller sheet in mm",
         [](TPaperProductForm &f) {
             // The last sheet entry is taken, and its height is set to 200 mm, below the 285 mm
             // the five rows reach.
             auto *sheet = Child<QComboBox>(&f, "cbSheet");
             sheet->setCurrentIndex(sheet->count() - 1);
             Child<QDoubleSpinBox>(&f, "seSheetHeight")->setValue(200);
         },
         "rsUserPaperOutsideSheet"},
        {"no size", [](TPaperProductForm &f) { Child<QDoubleSpinBox>(&f, "seWidth")->setValue(0); },
         "rsUserPaperNoSize"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.shown.clear();
        TPaperProductForm window(TUserPaperProduct{}, form.get());
        FillCards(window, QStringLiteral("Another"));
        // Each case changes one thing in an otherwise valid fill.
        c.change(window);
        window.show();
        Child<QPushButton>(&window, "bOK")->click();
        // A refused OK leaves the window open, saves nothing and shows exactly one message.
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.Saved());
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The expected text is the named message with "TAKEN" filled in.
        EXPECT_EQ(boxes.shown[0].text, LangString(QLatin1String(c.message)).arg("TAKEN"));
    }
    // Only the product from the first block was stored.
    EXPECT_EQ(ReadAll().size(), 1u);

    // A picture that does not load is not taken.
    boxes.shown.clear();
    TPaperProductForm window(TUserPaperProduct{}, form.get());
    // The file carries only a PDF header, so loading it as a picture fails, one message appears
    // and the field stays empty.
    TestSupport::WriteFile(Path("broken.pdf"), "%PDF-1.4 nothing more");
    EXPECT_FALSE(window.ChooseBackground(Path("broken.pdf")));
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(Child<QLineEdit>(&window, "edBackground")->text().isEmpty());
}

TEST_F(PaperProductFormTest, AScanIsStraightenedFromCornersClickedOnItAndOneCopysPartIsKept) {
    // A photo of a sheet of A6 (105 x 148 mm) on a grey desk, turned a little; the sheet's top half
    // is red, its bottom half blue.
    QImage photo(500, 600, QImage::Format_RGB32);
    // The corners run top left, top right, bottom right, bottom left, and the two polygons split
    // the sheet at the midpoints of its sides.
    photo.fill(QColor(90, 90, 90));
    const ScanStraightening::TCorners corners{QPointF(80, 60), QPointF(400, 80), QPointF(420, 530), QPointF(60, 510)};
    {
        QPainter painter(&photo);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        painter.drawPolygon(
            QPolygonF({corners[0], corners[1], (corners[1] + corners[2]) / 2, (corners[0] + corners[3]) / 2}));
        painter.setBrush(Qt::blue);
        painter.drawPolygon(
            QPolygonF({(corners[0] + corners[3]) / 2, (corners[1] + corners[2]) / 2, corners[2], corners[3]}));
    }
    // The photo is saved as JPEG at quality 95, so the colours stay close enough for the red count
    // below.
    ASSERT_TRUE(photo.save(Path("photo.jpg"), "jpg", 95));

    TPaperProductForm window(TUserPaperProduct{}, form.get());
    Child<QLineEdit>(&window, "edName")->setText("Postcards");
    Child<QDoubleSpinBox>(&window, "seWidth")->setValue(105);
    Child<QDoubleSpinBox>(&window, "seHeight")->setValue(74);
    Child<QSpinBox>(&window, "seRows")->setValue(2);
    auto *sheet = Child<QComboBox>(&window, "cbSheet");
    // Two rows of 74 mm on A6 fill its full 148 mm height, so one copy is the top half of the
    // sheet.
    sheet->setCurrentIndex(sheet->findData(QStringLiteral("A6")));
    ASSERT_TRUE(window.ChooseBackground(Path("photo.jpg")));
    EXPECT_TRUE(Child<QPushButton>(&window, "bStraighten")->isEnabled());

    // The corners clicked on the picture, in the corners window, in any order.
    TScanCornersForm cornersForm(photo);
    cornersForm.show();
    TScanCornersView *view = cornersForm.View();
    auto *ok = Child<QPushButton>(&cornersForm, "bOK");
    // Three clicks, in the order 2, 0, 3, are not enough; OK waits for a fourth.
    for (const int i : {2, 0, 3})
        QTest::mouseClick(view, Qt::LeftButton, {}, view->ToWidget(corners[size_t(i)]).toPoint());
    EXPECT_FALSE(ok->isEnabled());
    // The fourth clicked off by some pixels, then dragged to its place.
    const QPoint off = view->ToWidget(corners[1] + QPointF(-30, 25)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, {}, off);
    EXPECT_TRUE(ok->isEnabled());
    QTest::mousePress(view, Qt::LeftButton, {}, off);
    // The move event is built by hand so it carries the held left button in its button state.
    QMouseEvent move(QEvent::MouseMove, view->ToWidget(corners[1]), view->mapToGlobal(view->ToWidget(corners[1])),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, view->ToWidget(corners[1]).toPoint());
    const ScanStraightening::TCorners clicked = cornersForm.Corners();
    // Mapping the image's width of 500 to widget coordinates gives image pixels per widget pixel,
    // used for the tolerance.
    const double pixel = 500.0 / view->ToWidget(QPointF(500, 0)).x();  // image pixels per widget pixel
    for (size_t i = 0; i < 4; ++i) {
        // The corners come back in click order, 2, 0, 3, 1. The tolerance is two widget pixels, in
        // image units, plus one.
        const QPointF expected = corners[size_t(std::array{2, 0, 3, 1}[i])];
        EXPECT_NEAR(clicked[i].x(), expected.x(), 2 * pixel + 1) << i;
        EXPECT_NEAR(clicked[i].y(), expected.y(), 2 * pixel + 1) << i;
    }

    ASSERT_TRUE(window.StraightenBackground(clicked));
    Child<QPushButton>(&window, "bOK")->click();
    ASSERT_TRUE(window.Saved());
    // The kept picture is the first postcard: the top half of the sheet, red all over.
    const QImage kept = PictureLoader::Load(window.Saved()->PatternTypes.front()->BitmapPath()).picture->ToImage();
    // The kept picture has the shape of one postcard, 105 / 74, about 1.42, to within 0.03.
    EXPECT_NEAR(double(kept.width()) / kept.height(), 105.0 / 74, 0.03);
    int red = 0;
    // Every fourth pixel is sampled, inside a 3-pixel margin, and red ones are counted: red above
    // 200 and blue below 60.
    for (int y = 3; y < kept.height() - 3; y += 4)
        for (int x = 3; x < kept.width() - 3; x += 4)
            red += kept.pixelColor(x, y).red() > 200 && kept.pixelColor(x, y).blue() < 60;
    // More than nine tenths of about that many samples must be red, so the blue bottom half was
    // cut off.
    EXPECT_GT(red, (kept.width() / 4 - 2) * (kept.height() / 4 - 2) * 9 / 10);
    // The straightened picture is stored as PNG.
    EXPECT_TRUE(QFileInfo(window.Saved()->PatternTypes.front()->BitmapPath()).suffix() == "png");
}

TEST_F(PaperProductFormTest, AMakersProductGivesItsSizeGridsOutlineAndSheet) {
    TPaperProductForm window(TUserPaperProduct{}, form.get());
    TLabelProduct round;
    round.Maker = "Maker";
    round.Part = "R40";
    round.CellWidth = round.CellHeight = 40;
    round.Outline = TCellOutline{TCellShape::Round, 0, 0};
    round.Sheet = SheetSizeOf(QStringLiteral("US-Letter"));
    // The product has two grids, so the form shows the first one's 4 columns and notes the second.
    round.Grids = {{4, 5, 10, 10, 10, 10}, {1, 1, 90, 250, 0, 0}};
    window.CopyMakerProduct(round);
    const TUserPaperProduct p = window.Product();
    EXPECT_EQ(p.Grids, round.Grids);
    EXPECT_EQ(p.Outline, round.Outline);
    EXPECT_EQ(p.Sheet, round.Sheet);
    EXPECT_DOUBLE_EQ(p.Width, 40);
    EXPECT_EQ(Child<QSpinBox>(&window, "seColumns")->value(), 4);
    EXPECT_FALSE(Child<QLabel>(&window, "lMoreGrids")->text().isEmpty());
    // The sheet comes from the product, so its width cannot be edited.
    EXPECT_FALSE(Child<QDoubleSpinBox>(&window, "seSheetWidth")->isEnabled());
}

TEST_F(PaperProductFormTest, EditingChangesTheProductInPlaceAndDeletingAsksFirst) {
    TUserPaperProduct cards;
    cards.Name = "Cards";
    cards.Family = "ptBusinessCards";
    cards.Width = 85;
    cards.Height = 55;
    QString error;
    // The product is saved straight into the catalogue, with no form involved.
    TPatternSizeType *type = Save(cards, *SizeTypeCatalogue(), &error);
    ASSERT_TRUE(type);
    const int before = UserProducts();

    AnswerWindow<TPaperProductForm>([](TPaperProductForm *f) {
        EXPECT_EQ(Child<QLineEdit>(f, "edName")->text(), "Cards");
        Child<QLineEdit>(f, "edName")->setText("Renamed cards");
        Child<QPushButton>(f, "bOK")->click();
    });
    // Editing renames the same size type, both in the catalogue and in storage, and adds no
    // product.
    EXPECT_TRUE(PaperProducts::EditProduct(form.get(), type));
    EXPECT_EQ(type->Caption, "Renamed cards");
    EXPECT_EQ(Find(cards.Id)->Name, "Renamed cards");
    EXPECT_EQ(UserProducts(), before);

    // A No answer keeps the product and the call returns false; only Yes removes it from the
    // catalogue and from storage.
    boxes.answers = {TModalResult::mrNo};
    EXPECT_FALSE(PaperProducts::DeleteProduct(form.get(), type));
    EXPECT_EQ(SizeTypeCatalogue()->UserProduct(cards.Id), type);
    boxes.answers = {TModalResult::mrYes};
    EXPECT_TRUE(PaperProducts::DeleteProduct(form.get(), type));
    EXPECT_FALSE(SizeTypeCatalogue()->UserProduct(cards.Id));
    EXPECT_FALSE(Find(cards.Id));
    // A shipped product is no user's to delete.
    EXPECT_FALSE(PaperProducts::DeleteProduct(form.get(), SizeType("ptBusinessCards")));
}

// The new-design window makes the user's paper there: a product made is the window's choice, and
// one an open design is on is not deleted.
TEST_F(PaperProductFormTest, TheNewDesignWindowMakesChoosesAndKeepsTheUsersPaper) {
    TNewFileForm window(QStringLiteral("ptBusinessCards"), form.get());
    window.show();
    // No user paper is chosen when the window opens, so editing is disabled.
    EXPECT_FALSE(Child<QPushButton>(&window, "bEditPaper")->isEnabled());
    AnswerWindow<TPaperProductForm>([](TPaperProductForm *f) {
        FillCards(*f, QStringLiteral("Office cards"));
        Child<QPushButton>(f, "bOK")->click();
    });
    // The product made through this button becomes the window's choice, which enables both OK and
    // delete.
    Child<QPushButton>(&window, "bNewPaper")->click();
    TPatternSizeType *made = window.Record.SizeType;
    ASSERT_TRUE(made && made->Source == TProductSource::User);
    EXPECT_EQ(made->Caption, "Office cards");
    EXPECT_TRUE(Child<QPushButton>(&window, "bOK")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&window, "bDeletePaper")->isEnabled());

    // While a design is open on the product, deleting it is refused with the in-use message, and
    // the product stays.
    TPattern *design = OpenPatterns().NewPattern(window.Record);
    boxes.shown.clear();
    Child<QPushButton>(&window, "bDeletePaper")->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, LangString(QStringLiteral("rsUserPaperInUse")).arg("Office cards"));
    EXPECT_EQ(SizeTypeCatalogue()->UserProduct(made->UserId), made);
    OpenPatterns().ClosePattern(design);

    boxes.answers = {TModalResult::mrYes};
    // Once the design is closed, a Yes answer deletes the product and clears the window's choice.
    Child<QPushButton>(&window, "bDeletePaper")->click();
    EXPECT_FALSE(SizeTypeCatalogue()->UserProduct(made->UserId));
    EXPECT_EQ(window.Record.SizeType, nullptr);
    // The makers' sheets are not the user's to make.
    TNewFileForm makers(QStringLiteral("ptMakerSheets"), form.get());
    // For maker sheets the new-paper button is not created at all, so findChild returns null.
    EXPECT_EQ(makers.findChild<QPushButton *>(QStringLiteral("bNewPaper")), nullptr);
}

}  // namespace
