/*
 * Tests for UserPaperProducts: products with a PDF page or a straightened photo as background are
 * saved into the user's file and registered in the global size-type catalogue, then read back
 * after Restart. Restart replaces the catalogue with one built from an ini that is never written,
 * so it starts empty, and then loads the user file into it. SetUp and TearDown wipe Folder(), and
 * SetUp also clears the PictureLoader cache, so no product or cached picture leaks between tests.
 * PdfProduct and ScanProduct record their sources in pdfSource_ and straightened_ for later pixel
 * comparisons. The ProblemOf test needs no fixture.
 */
#include "AppFolderFixture.h"
#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/UserPaperProducts.h"
#include "platform/IniFile.h"
#include "platform/PictureLoader.h"
#include "platform/ScanStraightening.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// The user's own products kept in the user's catalogue file: one with a page of a PDF as its
// picture and one with a straightened photo. They must come back after the program starts again,
// show exactly the picture they were made from, and leave the file right when changed or deleted.

namespace {

using namespace UserPaperProducts;

// Two pages of 100 x 150 mm: red all over, then white with a blue box.
QByteArray TwoPagePdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dpi one unit is one point, so a 100 x 150 mm page is about 283 x 425 units. The 400 x
    // 500 fill therefore covers the first page completely.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 400, 500), Qt::red);
    // The blue box is painted after newPage, so it lands only on the otherwise white second page.
    writer.newPage();
    painter.fillRect(QRectF(30, 60, 80, 100), Qt::blue);
    // Ending the painter finishes writing the PDF into bytes; returning before this would give an
    // incomplete document.
    painter.end();
    return bytes;
}

QImage Photo() {
    // A grey backdrop with a cream quadrilateral, standing for a tilted sheet, and a red ellipse
    // on it, so the straightened result has content to compare.
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(80, 80, 80));
    QPainter painter(&photo);
    painter.setBrush(QColor(250, 240, 200));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(50, 40), QPointF(360, 60), QPointF(340, 270), QPointF(40, 250)}));
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(QPointF(200, 150), 40, 30);
    painter.end();
    return photo;
}

// Any failure to load is recorded without stopping the test. Rendering at a fixed size and
// converting to RGB32 lets two pictures be compared with ==, whatever format each loader returns.
QImage Pixels(const QString &pictureName, QSize size) {
    const PictureLoader::TLoadResult loaded = PictureLoader::Load(pictureName);
    EXPECT_EQ(loaded.status, PictureLoader::TLoadResult::Ok) << pictureName.toStdString();
    return loaded.picture ? loaded.picture->ToImage(size).convertToFormat(QImage::Format_RGB32) : QImage();
}

class UserPaperProductsTest : public AppFolderFixture {
protected:
    void SetUp() override {
        AppFolderFixture::SetUp();
        // Removing the folder before Restart ensures no product saved by an earlier test is
        // loaded.
        QDir(Folder()).removeRecursively();
        PictureLoader::ClearCache();
        Restart();
    }
    void TearDown() override {
        SetSizeTypeCatalogue(nullptr);
        QDir(Folder()).removeRecursively();
        AppFolderFixture::TearDown();
    }
    // The program started again: a catalogue without the user's products, then the file read.
    void Restart() {
        // none.ini does not exist, so the catalogue has no entries until Load adds the user's
        // products.
        SetSizeTypeCatalogue(std::make_unique<TPatternSizeTypes>(tempDir.filePath("none.ini")));
        Load(*SizeTypeCatalogue());
    }
    QString Source(const QString &name, const QByteArray &bytes) {
        const QString path = tempDir.filePath(name);
        TestSupport::WriteFile(path, bytes);
        return path;
    }
    // Fills only the fields every product needs; the callers add the background, page, outline and
    // color.
    static TUserPaperProduct Product(const QString &name, const QString &family, QSizeF cell, const TSheetSize &sheet,
                                     std::vector<TCellGrid> grids) {
        TUserPaperProduct p;
        p.Name = name;
        p.Family = family;
        p.Width = cell.width();
        p.Height = cell.height();
        p.Sheet = sheet;
        p.Grids = std::move(grids);
        return p;
    }
    TUserPaperProduct PdfProduct() {
        TUserPaperProduct p = Product(QStringLiteral("Certificate with a blue seal"), QStringLiteral("ptCertificates"),
                                      QSizeF(100, 150), SheetSizeOf(QStringLiteral("A4")),
                                      {TCellGrid{1, 1, 5, 10, 0, 0}});
        QString error;
        // The source path is kept in pdfSource_ so the test can later render the same page
        // straight from the source. Page 2 selects the page with the blue box.
        p.Background = AdoptBackground(pdfSource_ = Source("seal.pdf", TwoPagePdf()), &error);
        EXPECT_FALSE(p.Background.isEmpty()) << error.toStdString();
        p.Page = 2;
        return p;
    }
    TUserPaperProduct ScanProduct() {
        TUserPaperProduct p = Product(
            QStringLiteral("Labels from the stationer's"), QStringLiteral("ptLabels\\ptColoured"), QSizeF(60, 30),
            TSheetSize{QString(), 200, 120}, {TCellGrid{3, 2, 5, 10, 5, 5}, TCellGrid{2, 1, 20, 85, 10, 0}});
        p.Outline = TCellOutline{TCellShape::Round, 3, 0};
        p.Color = 0x00CCEEFF;
        // These are the corners of the cream quadrilateral in Photo, listed starting from a
        // different corner than the one drawn first.
        const ScanStraightening::TCorners clicked{QPointF(340, 270), QPointF(50, 40), QPointF(360, 60),
                                                  QPointF(40, 250)};
        // The 500 x 300 result is kept so the stored picture can be compared with it pixel by
        // pixel.
        straightened_ = ScanStraightening::Straighten(Photo(), clicked, QSize(500, 300));
        QString error;
        // The name returned is relative; the tests join it to Folder() to reach the file.
        p.Background = SaveBackgroundImage(straightened_, QStringLiteral("stationer"), &error);
        EXPECT_FALSE(p.Background.isEmpty()) << error.toStdString();
        return p;
    }

    QString pdfSource_;
    QImage straightened_;
};

TEST_F(UserPaperProductsTest, SavedProductsAreListedAfterARestartWithThePicturesTheyWereMadeFrom) {
    TUserPaperProduct pdf = PdfProduct();
    TUserPaperProduct scan = ScanProduct();
    QString error;
    // Save fills in the product's Id, which the next lines check is set and different for each
    // product.
    ASSERT_TRUE(Save(pdf, *SizeTypeCatalogue(), &error)) << error.toStdString();
    ASSERT_TRUE(Save(scan, *SizeTypeCatalogue(), &error)) << error.toStdString();
    EXPECT_FALSE(pdf.Id.isEmpty());
    EXPECT_NE(pdf.Id, scan.Id);

    Restart();
    // Every field, including Id and Background, must survive the file, and the products come back
    // in the order they were saved.
    EXPECT_EQ(ReadAll(), (std::vector<TUserPaperProduct>{pdf, scan}));
    const TPatternSizeType *pdfType = SizeTypeCatalogue()->UserProduct(pdf.Id);
    const TPatternSizeType *scanType = SizeTypeCatalogue()->UserProduct(scan.Id);
    ASSERT_TRUE(pdfType);
    ASSERT_TRUE(scanType);

    // A user product's catalogue name is "user:" plus its Id; UserProduct finds it by the Id
    // alone.
    EXPECT_EQ(pdfType->Name, "user:" + pdf.Id);
    EXPECT_EQ(pdfType->Caption, pdf.Name);
    EXPECT_EQ(pdfType->Path, "ptCertificates");
    EXPECT_FALSE(pdfType->TreeViewVisible);
    EXPECT_FALSE(pdfType->PrintBackground);
    EXPECT_EQ(pdfType->Sheet, SheetSizeOf(QStringLiteral("A4")));
    EXPECT_EQ(scanType->Grids(), scan.Grids);
    EXPECT_EQ(scanType->Outline, scan.Outline);
    EXPECT_EQ(scanType->Sheet, scan.Sheet);
    EXPECT_EQ(scanType->Color, 0x00CCEEFFu);
    EXPECT_DOUBLE_EQ(scanType->Width, 60);

    // The pictures: the PDF's second page as the source renders it, and the straightened photo to
    // the pixel; both kept in the user's folder, not where they came from.
    ASSERT_EQ(pdfType->PatternTypes.size(), 1u);
    const QString pdfPicture = pdfType->PatternTypes.front()->BitmapPath();
    EXPECT_TRUE(pdfPicture.startsWith(Folder())) << pdfPicture.toStdString();
    // 200 x 300 keeps the 2:3 ratio of the 100 x 150 mm page.
    const QSize page(200, 300);
    EXPECT_EQ(Pixels(pdfPicture, page), Pixels(PictureLoader::PdfPageName(pdfSource_, 2), page));
    // The plain source path renders its first, all-red page, so a difference shows the stored
    // picture is not that page.
    EXPECT_NE(Pixels(pdfPicture, page), Pixels(pdfSource_, page));  // not the first page
    EXPECT_EQ(Pixels(scanType->PatternTypes.front()->BitmapPath(), straightened_.size()),
              straightened_.convertToFormat(QImage::Format_RGB32));
}

TEST_F(UserPaperProductsTest, EditingAndDeletingKeepTheFileTheCatalogueAndThePicturesInStep) {
    TUserPaperProduct pdf = PdfProduct();
    TUserPaperProduct scan = ScanProduct();
    QString error;
    TPatternSizeType *pdfType = Save(pdf, *SizeTypeCatalogue(), &error);
    ASSERT_TRUE(pdfType);
    ASSERT_TRUE(Save(scan, *SizeTypeCatalogue(), &error));
    // The pattern object is kept to show, further down, that Save updates the existing entry in
    // place instead of replacing it.
    const TPatternType *pattern = pdfType->PatternTypes.front().get();
    // Captured before pdf.Background changes, so the test can check that the replaced picture file
    // was removed.
    const QString oldPicture = Folder() + pdf.Background;

    // A new name and the photo's picture instead of the PDF: changed in place, the PDF deleted.
    pdf.Name = QStringLiteral("Renamed");
    pdf.Background = SaveBackgroundImage(straightened_, QStringLiteral("again"), &error);
    pdf.Page = 1;
    // The Id is unchanged, so Save updates the same catalogue entry and returns the same pointer.
    // The count stays at 2.
    EXPECT_EQ(Save(pdf, *SizeTypeCatalogue(), &error), pdfType);
    EXPECT_EQ(pdfType->PatternTypes.front().get(), pattern);
    EXPECT_EQ(pattern->Caption, "Renamed");
    EXPECT_EQ(pattern->BitmapPath(), Folder() + pdf.Background);
    EXPECT_FALSE(QFileInfo::exists(oldPicture));
    EXPECT_EQ(Find(pdf.Id), pdf);
    EXPECT_EQ(SizeTypeCatalogue()->Count(), 2);

    // Deleting one product removes its catalogue entry and its picture file but leaves the other
    // product's picture.
    ASSERT_TRUE(Delete(scan.Id, *SizeTypeCatalogue(), &error)) << error.toStdString();
    EXPECT_FALSE(SizeTypeCatalogue()->UserProduct(scan.Id));
    EXPECT_FALSE(QFileInfo::exists(Folder() + scan.Background));
    EXPECT_TRUE(QFileInfo::exists(Folder() + pdf.Background));
    Restart();
    EXPECT_EQ(ReadAll(), std::vector<TUserPaperProduct>{pdf});
    EXPECT_EQ(SizeTypeCatalogue()->Count(), 1);
}

TEST_F(UserPaperProductsTest, DamagedEntriesAreSkippedAndTheRestLoads) {
    // SetUp removed the folder, so it must be created before the file is written into it.
    QDir().mkpath(Folder());
    // Each section after good breaks one rule: no name, an unparsable size, zero columns, 200 x
    // 200 cells, two 150 mm cells wider than either side of A4, a bad grid value, a background
    // outside the folder, no family, and a picture file that does not exist. The good section also
    // names A5 next to a conflicting SheetWidth, adds a second grid and leaves Background empty.
    TestSupport::WriteFile(FileName(), "[good]\r\nName=Good\r\nFamily=ptOther\r\nWidth=50\r\nHeight=20\r\n"
                                       "Columns=2\r\nRows=3\r\nGrid2=1;1;0;100;0;0\r\nSheet=A5\r\n"
                                       "SheetWidth=1\r\nBackground=\r\n"
                                       "[noname]\r\nFamily=ptOther\r\nWidth=50\r\nHeight=20\r\n"
                                       "[nosize]\r\nName=No size\r\nFamily=ptOther\r\nWidth=abc\r\nHeight=20\r\n"
                                       "[nocells]\r\nName=No cells\r\nFamily=ptOther\r\nWidth=5\r\nHeight=5\r\n"
                                       "Columns=0\r\n"
                                       "[toomany]\r\nName=Too many\r\nFamily=ptOther\r\nWidth=1\r\nHeight=1\r\n"
                                       "Columns=200\r\nRows=200\r\n"
                                       "[outside]\r\nName=Outside\r\nFamily=ptOther\r\nWidth=150\r\nHeight=20\r\n"
                                       "Columns=2\r\nSheet=A4\r\n"
                                       "[badgrid]\r\nName=Bad grid\r\nFamily=ptOther\r\nWidth=5\r\nHeight=5\r\n"
                                       "Grid2=1;x;0;0;0;0\r\n"
                                       "[elsewhere]\r\nName=Elsewhere\r\nFamily=ptOther\r\nWidth=5\r\nHeight=5\r\n"
                                       "Background=../../secret.png\r\n"
                                       "[nofamily]\r\nName=No family\r\nWidth=5\r\nHeight=5\r\n"
                                       "[missing picture]\r\nName=Missing picture\r\nFamily=ptOther\r\nWidth=5\r\n"
                                       "Height=5\r\nBackground=gone.png\r\n");
    // Restart reads the file written above into a fresh catalogue.
    Restart();
    std::vector<QString> ids;
    for (const TUserPaperProduct &p : ReadAll()) ids.push_back(p.Id);
    // A picture that is gone is the loader's to report when the design shows it, as for any product.
    EXPECT_EQ(ids, (std::vector<QString>{"good", "missing picture"}));
    // Each product that loads adds exactly one catalogue entry.
    ASSERT_EQ(SizeTypeCatalogue()->Count(), 2);
    const TPatternSizeType *good = SizeTypeCatalogue()->UserProduct("good");
    ASSERT_TRUE(good);
    // The known size's own measures, not the number beside its name.
    EXPECT_EQ(good->Sheet, SheetSizeOf(QStringLiteral("A5")));
    EXPECT_EQ(good->Grids().size(), 2u);
    // An empty Background gives a plain pattern type.
    EXPECT_TRUE(good->PatternTypes.front()->IsPlain());
}

TEST(UserPaperProblems, EachFaultOfAProductIsNamed) {
    TUserPaperProduct fine;
    fine.Name = QStringLiteral("Cards");
    fine.Family = QStringLiteral("ptBusinessCards");
    fine.Width = 85;
    fine.Height = 55;
    fine.Sheet = SheetSizeOf(QStringLiteral("A4"));
    fine.Grids = {TCellGrid{2, 5, 15, 10, 10, 0}};
    // ProblemOf returns an empty string for a valid product, otherwise a resource key naming the
    // fault.
    EXPECT_EQ(ProblemOf(fine), QString());

    // Each case copies the valid product, changes one thing and states the key it expects, with an
    // empty key meaning no problem.
    const struct {
        const char *what;
        std::function<void(TUserPaperProduct &)> change;
        const char *problem;
    } cases[] = {
        {"blank name", [](TUserPaperProduct &p) { p.Name = QStringLiteral("  "); }, "rsUserPaperNoName"},
        {"no family", [](TUserPaperProduct &p) { p.Family.clear(); }, "rsUserPaperNoFamily"},
        {"no height", [](TUserPaperProduct &p) { p.Height = 0; }, "rsUserPaperNoSize"},
        {"no rows", [](TUserPaperProduct &p) { p.Grids[0].Rows = 0; }, "rsUserPaperNoCells"},
        {"negative gap", [](TUserPaperProduct &p) { p.Grids[0].SpaceX = -1; }, "rsUserPaperNoCells"},
        {"101 x 100 cells",
         [](TUserPaperProduct &p) {
             // 10,100 cells of 1 x 1 still fit on the sheet, so only the number of cells can be
             // the fault.
             p.Grids[0] = {101, 100, 0, 0, 0, 0};
             p.Width = p.Height = 1;
         },
         "rsUserPaperTooManyCells"},
        {"past the right edge", [](TUserPaperProduct &p) { p.Grids[0].Left = 31; }, "rsUserPaperOutsideSheet"},
        {"past the bottom edge", [](TUserPaperProduct &p) { p.Grids[0].Rows = 6; }, "rsUserPaperOutsideSheet"},
        {"second grid outside",
         [](TUserPaperProduct &p) {
             // A cell with its top at 290 reaches 345, past the bottom of the sheet, while the
             // first grid still fits.
             p.Grids.push_back({1, 1, 0, 290, 0, 0});
         },
         "rsUserPaperOutsideSheet"},
        {"above the top edge", [](TUserPaperProduct &p) { p.Grids[0].Top = -1; }, "rsUserPaperOutsideSheet"},
        // Fits only on the sheet turned on its side: taken.
        {"landscape", [](TUserPaperProduct &p) { p.Grids[0] = {3, 3, 10, 10, 0, 0}; }, ""},
        // Without a sheet, the default paper of the printer: nothing to reach past.
        {"no sheet",
         [](TUserPaperProduct &p) {
             // A default TSheetSize means no sheet, so even a Left of 500 passes.
             p.Sheet = TSheetSize();
             p.Grids[0].Left = 500;
         },
         ""},
        {"exactly to the edge", [](TUserPaperProduct &p) { p.Grids[0] = {2, 5, 20, 10, 0, 0}; }, ""},
    };
    for (const auto &c : cases) {
        // Labels any failure with the case's description.
        SCOPED_TRACE(c.what);
        TUserPaperProduct product = fine;
        c.change(product);
        // The empty expected key compares equal to the empty QString returned for a valid product.
        EXPECT_EQ(ProblemOf(product), QLatin1String(c.problem));
    }
}

}  // namespace
