// The templates shipped in the application folder's Templates folder, each read through the
// program's own loading path on the shipped catalogue and backgrounds: they open on the product
// whose folder holds them, save back unchanged, keep every text inside its box in every record,
// and print what the editor shows.
//
// TESSARA_TEMPLATE_PICTURES=<folder> also writes each template as the editor shows it (over its
// background, first record) into that folder, for a look at them after a change.

#include "PatternFixture.h"
#include "patterns/ElementDrawing.h"
#include "platform/Picture.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace {

struct ShippedTemplate {
    QString folder;  // the size types' TemplatesDir
    QString path;
    std::string Name() const { return (folder + "/" + QFileInfo(path).completeBaseName()).toStdString(); }
};

// Every design file directly in a folder of Templates, as the templates dialog lists them.
std::vector<ShippedTemplate> FindTemplates() {
    std::vector<ShippedTemplate> found;
    const QDir root(ApplicationFolder() + "Templates");
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QFileInfo &file : QDir(root.filePath(folder)).entryInfoList({"*.tqp"}, QDir::Files, QDir::Name))
            found.push_back({folder, file.absoluteFilePath()});
    return found;
}

QByteArray ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A design saved here writes its lengths with the decimal separator of the user's locale; the
// shipped files have points, which every locale reads.
QByteArray WithDecimalPoints(const QByteArray &design) {
    static const QRegularExpression length(QStringLiteral("(?m)^((?:Width|Height|Left|Top)=-?\\d+),(\\d+)\r$"));
    return QString::fromUtf8(design).replace(length, QStringLiteral("\\1.\\2\r")).toUtf8();
}

QImage White(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The pixels that differ by more than a shade. Qt draws a glyph larger than its glyph cache takes
// (64 pixels) a little differently the first time than afterwards: its edges differ by a few
// levels of grey. A text that moved, another font or another colour differ by far more.
int Differences(const QImage &a, const QImage &b) {
    if (a.size() != b.size()) return -1;
    constexpr int kShade = 24;
    const auto apart = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) > kShade || std::abs(qGreen(p) - qGreen(q)) > kShade ||
               std::abs(qBlue(p) - qBlue(q)) > kShade;
    };
    const QImage first = a.convertToFormat(QImage::Format_RGB32), second = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        if (std::equal(p, p + first.width(), q)) continue;
        for (int x = 0; x < first.width(); ++x) n += apart(p[x], q[x]);
    }
    return n;
}

// 127 dpi is 5 pixels per millimetre, as the editor at 100 %. The paper takes every product's
// sheet (the widest is 297 mm, the longest 275.5 mm), with no unprintable edge, so that each cell
// of the printed page lies where the copy would on the sheet.
constexpr int kDpi = 127;
constexpr double kPaperMm = 300;

class ShippedTemplates : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", kDpi, kPaperMm, kPaperMm, 0));
        templates = FindTemplates();
        ASSERT_FALSE(templates.empty()) << "no templates below " << ApplicationFolder().toStdString();
    }
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }
    // The template read as the program reads a design; an error box fails the test.
    std::unique_ptr<TPattern> Open(const ShippedTemplate &t) {
        auto p = std::make_unique<TPattern>(t.path);
        boxes.shown.clear();
        try {
            p->Load();
        } catch (const std::exception &e) {
            ADD_FAILURE() << t.Name() << ": " << ErrorMessage(e).toStdString();
            return nullptr;
        }
        EXPECT_EQ(boxes.Texts(), QStringList()) << t.Name();
        return p;
    }
    static int RecordCount(TPattern &p) { return std::max(1, p.CurrentDataSet().RecordCount()); }

    std::vector<ShippedTemplate> templates;
};

TEST_F(ShippedTemplates, EveryProductFamilyWithATemplatesFolderHasTemplates) {
    QStringList named;
    for (const auto &type : SizeTypeCatalogue()->Items())
        if (!type->TemplatesDir.isEmpty()) named << type->TemplatesDir;
    ASSERT_FALSE(named.isEmpty());
    for (const QString &folder : named) {
        const bool has = std::any_of(templates.begin(), templates.end(),
                                     [&](const ShippedTemplate &t) { return t.folder == folder; });
        EXPECT_TRUE(has) << folder.toStdString() << " has no templates";
    }
    // A folder no product names would never be offered.
    for (const ShippedTemplate &t : templates) EXPECT_TRUE(named.contains(t.folder)) << t.Name();
}

// Each opens on a product of the family whose folder holds it and on one of its printed designs,
// places its texts by layout, finds its pictures, and is written as the program writes it: opened
// and saved, the file stays the same byte for byte (a template that the program would rewrite, or
// whose elements it would move into the copy, shows here).
TEST_F(ShippedTemplates, OpenOnTheirProductAndSaveBackUnchanged) {
    for (const ShippedTemplate &t : templates) {
        const auto p = Open(t);
        if (!p) continue;
        ASSERT_NE(p->SizeType(), nullptr) << t.Name();
        EXPECT_EQ(p->SizeType()->TemplatesDir, t.folder) << t.Name();
        ASSERT_NE(p->PatternType(), nullptr) << t.Name();
        EXPECT_FALSE(p->PatternType()->IsPlain()) << t.Name();
        EXPECT_NE(p->BackgroundPicture(), nullptr) << t.Name();
        EXPECT_TRUE(p->PlacesTextByLayout()) << t.Name();
        EXPECT_FALSE(p->Elements().empty()) << t.Name();
        for (const TElement *e : p->Elements()) {
            if (const auto *graph = dynamic_cast<const TGraphElement *>(e)) {
                EXPECT_TRUE(graph->FileName().startsWith(ApplicationFolder() + "Graphics/"))
                    << t.Name() << ": " << graph->FileName().toStdString();
                EXPECT_NE(graph->Picture()->Format(), TPictureFormat::Placeholder) << t.Name();
            }
        }
        saveDialogs.answer = Path("saved.tqp");
        ASSERT_TRUE(p->SaveAs()) << t.Name();
        EXPECT_EQ(WithDecimalPoints(ReadAll(Path("saved.tqp"))), ReadAll(t.path)) << t.Name();
    }
}

// No text is cut off or spills out of its box, in any record, on screen and at 600 dpi: its
// block, placed by layout, lies inside the element's rectangle, and no word is wider than the box
// (a word that does not fit is broken or runs out).
TEST_F(ShippedTemplates, TextsFitTheirBoxesInEveryRecord) {
    TDeviceMapping printer;
    printer.PixelsPerMmX = printer.PixelsPerMmY = 600 / 25.4;
    const struct {
        const char *name;
        TDeviceMapping mapping;
    } devices[] = {{"screen", TDeviceMapping::Screen(100)}, {"600 dpi", printer}};
    QImage surface(1, 1, QImage::Format_RGB32);
    QPainter painter(&surface);
    for (const ShippedTemplate &t : templates) {
        const auto p = Open(t);
        if (!p) continue;
        for (int record = 1; record <= RecordCount(*p); ++record) {
            p->GoToRecord(record);
            for (const TElement *e : p->Elements()) {
                const auto *text = dynamic_cast<const TTextElement *>(e);
                if (!text || text->Angle() != 0) continue;  // rotated texts are one line from a corner
                QString shown = text->Text();
                shown.replace("\r\n", "\n");
                const int horizontal = text->Alignment() == taRightJustify ? Qt::AlignRight
                                       : text->Alignment() == taCenter     ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
                const int vertical = text->Layout() == tlBottom   ? Qt::AlignBottom
                                     : text->Layout() == tlCenter ? Qt::AlignVCenter
                                                                  : Qt::AlignTop;
                for (const auto &device : devices) {
                    const std::string where = t.Name() + ", record " + std::to_string(record) + ", " +
                                              e->Name().toStdString() + ", " + device.name;
                    const QRect box = e->GetDeviceRect(device.mapping, QPointF(0, 0));
                    painter.setFont(ElementFont(
                        *text, RoundHalfEven(device.mapping.ToDevice(axVertical, text->FontSize(), muPoint))));
                    const QRect block = painter.boundingRect(
                        box, Qt::TextExpandTabs | Qt::TextWordWrap | horizontal | vertical, shown);
                    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(block))
                        << where << ": the text takes " << block.width() << " x " << block.height()
                        << " pixels of a box of " << box.width() << " x " << box.height();
                    const QFontMetricsF metrics(painter.font(), painter.device());
                    for (const QString &word : shown.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                        EXPECT_LE(metrics.horizontalAdvance(word), box.width()) << where << ": " << word.toStdString();
                }
            }
        }
    }
}

// The editor's picture of each copy (one DrawCopy at the cell's place, as a preview draws it) is
// what the print run puts into that cell of the printed sheet, for every record of the design.
TEST_F(ShippedTemplates, PrintWhatTheEditorShows) {
    const QString pictures = qEnvironmentVariable("TESSARA_TEMPLATE_PICTURES");
    for (const ShippedTemplate &t : templates) {
        const auto p = Open(t);
        if (!p) continue;
        const int records = RecordCount(*p);
        TPatternCanvas canvas(nullptr, p.get(), pdScreen);
        canvas.LoadLayoutFromPattern();
        canvas.SetRecordRange(p->DataMode() == dmSingle ? "Current" : "All");
        canvas.DataCopies = 1;
        TImagePrintJob job;
        RunPrint(canvas, job, 1);
        const int cells = canvas.CellsPerPage();
        ASSERT_EQ(job.Pages().size(), static_cast<size_t>((records + cells - 1) / cells)) << t.Name();

        for (int record = 1; record <= records; ++record) {
            const std::string where = t.Name() + ", record " + std::to_string(record);
            const int cell = (record - 1) % cells;
            const QImage &page = job.Pages()[static_cast<size_t>((record - 1) / cells)];
            const QPointF origin = canvas.CellOrigin(cell / canvas.Columns, cell % canvas.Columns);
            // The cell's pixels, less one at each edge, where the next cell's background may begin.
            const TDeviceMapping screen = TDeviceMapping::Screen(100);
            const QRect area = QRectF(screen.DeviceX(origin.x()), screen.DeviceY(origin.y()),
                                      screen.ToDevice(axHorizontal, p->GetWidth()),
                                      screen.ToDevice(axVertical, p->GetHeight()))
                                   .toAlignedRect()
                                   .adjusted(1, 1, -1, -1);
            ASSERT_TRUE(page.rect().contains(area)) << where;

            QImage shown = White(page.size());
            {
                QPainter painter(&shown);
                TPatternCanvas preview(&painter, p.get(), pdScreen);
                preview.LoadBackground();
                preview.CopyX = origin.x();
                preview.CopyY = origin.y();
                p->GoToRecord(record);
                preview.DrawCopy();
            }
            const QImage printed = page.copy(area);
            EXPECT_NE(printed, White(area.size())) << where << ": nothing printed";
            EXPECT_EQ(Differences(shown.copy(area), printed), 0) << where;
        }

        if (!pictures.isEmpty()) {
            // At 10 pixels per millimetre, over the background the editor puts under the copy.
            p->GoToRecord(1);
            const TDeviceMapping zoom = TDeviceMapping::Screen(200);
            QImage image = White(
                QSizeF(zoom.ToDevice(axHorizontal, p->GetWidth()), zoom.ToDevice(axVertical, p->GetHeight())).toSize());
            QPainter painter(&image);
            if (p->BackgroundPicture()) p->BackgroundPicture()->Draw(painter, QRectF(image.rect()));
            TPatternCanvas preview(&painter, p.get(), pdScreen);
            preview.LoadBackground();
            preview.SetScale(200);
            preview.DrawCopy();
            painter.end();
            QDir().mkpath(pictures);
            EXPECT_TRUE(
                image.save(QDir(pictures).filePath(QString::fromStdString(t.Name()).replace('/', " - ") + ".png")));
        }
    }
}

}  // namespace
