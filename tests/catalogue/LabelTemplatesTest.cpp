/*
 * Tests the label-template catalogue: the length parser, products read from the installed template
 * folder, and products read from files written into a temporary folder. Tests of the installed
 * folder share one catalogue, loaded once through Installed(), and are skipped when that folder is
 * absent. File tests write XML through LabelTemplatesFiles::Write and then call Load on their own
 * temporary folder. A TLogRecorder swaps in a Qt message handler for its lifetime, so a test can
 * count the lines the loader logs. That is how the tests check that each damaged product or file
 * costs exactly one line while good products beside it still load.
 */
#include "TestSupport.h"
#include "catalogue/LabelTemplateFile.h"
#include "catalogue/LabelTemplates.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// System template folder; tests that need it are skipped when it is missing, and DefaultFolders
// must list it exactly when it exists.
const QString kInstalledFolder = QStringLiteral("/usr/share/libglabels-3.0/templates");
// Millimetres per inch and per point (1/72 inch); every expected length is in millimetres, e.g.
// "72pt" gives 72 × 25.4 / 72 = 25.4.
constexpr double kInch = 25.4;
constexpr double kPoint = 25.4 / 72;

// Target of RecordLine, pointing at the live recorder's list; while it is null, messages are
// dropped.
QStringList *recordedLines = nullptr;

// Ignores message type and context, so a message of any level counts as one recorded line.
void RecordLine(QtMsgType, const QMessageLogContext &, const QString &message) {
    if (recordedLines) recordedLines->push_back(message);
}

// The lines written to the log while it lives.
class TLogRecorder {
public:
    // Installs RecordLine and keeps the previous handler to put back; only one recorder is meant
    // to be alive at a time, since the pointer names a single list.
    TLogRecorder() : previous_(qInstallMessageHandler(RecordLine)) { recordedLines = &lines; }
    ~TLogRecorder() {
        qInstallMessageHandler(previous_);
        recordedLines = nullptr;
    }
    // Copying is deleted because a copy's destructor would restore the handler and clear the
    // pointer a second time.
    TLogRecorder(const TLogRecorder &) = delete;
    TLogRecorder &operator=(const TLogRecorder &) = delete;
    QStringList lines;

private:
    // Handler in place before construction, reinstalled by the destructor.
    QtMessageHandler previous_;
};

// The installed files, read once for every test that looks at them.
const TLabelTemplates &Installed() {
    // A function-local static: loaded on the first call, from a test that passed SetUp, and then
    // shared by every later test in the process.
    static const std::unique_ptr<TLabelTemplates> installed = TLabelTemplates::Load({kInstalledFolder});
    return *installed;
}

// Tests of the installed files; skipped where they are not installed.
class LabelTemplatesInstalled : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp marks the test skipped, and its body never runs.
    void SetUp() override {
        if (!QDir(kInstalledFolder).exists())
            GTEST_SKIP() << "the label makers' template files are not installed (" << kInstalledFolder.toStdString()
                         << "; Debian package glabels-data)";
    }
};

// Wraps template elements in the XML declaration and the root element, giving a whole file.
QByteArray TemplatesFile(const QByteArray &templates) {
    return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + templates + "</Glabels-templates>\n";
}

// A product that fits on A4: 3 x 8 cells of 70 x 37 mm, from the corner.
QByteArray GoodProduct(const QByteArray &part = "GOOD") {
    // Its 3 × 70 = 210 mm fills the A4 width exactly and 8 × 37 = 296 mm leaves 1 mm, so a shift
    // of 0.6 mm puts it over the edge; tests look it up as the survivor of a damaged file.
    return R"(<Template brand="Test" part=")" + part + R"(" size="A4" description="Good labels">
  <Label-rectangle id="0" width="70mm" height="37mm">
    <Layout nx="3" ny="8" x0="0" y0="0" dx="70mm" dy="37mm"/>
  </Label-rectangle>
</Template>
)";
}

// The sheet defaults to A4, so in most cases only the label element decides whether the product is
// damaged.
QByteArray Product(const QByteArray &part, const QByteArray &label, const QByteArray &sheet = R"(size="A4")") {
    return R"(<Template brand="Test" part=")" + part + "\" " + sheet + ">\n" + label + "</Template>\n";
}

class LabelTemplatesFiles : public ::testing::Test {
protected:
    // Writes inside the temporary folder and returns the full path; subfolders in the name must
    // already exist, which is why the default-folder test calls mkpath first.
    QString Write(const QString &name, const QByteArray &bytes) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        TestSupport::WriteFile(path, bytes);
        return path;
    }
    // Loads only this fixture's folder, so each test sees just the files it wrote.
    std::unique_ptr<TLabelTemplates> Load() { return TLabelTemplates::Load({dir.path()}); }
    // Removed with the fixture, so files never carry over into the next test.
    QTemporaryDir dir;
};

// Each case pairs a text with its millimetres, or nullopt when refused. A bare number is in
// points: "10" gives 10 × 25.4 / 72 ≈ 3.528 mm. Spaces around the number and unit are accepted but
// not inside the number ("1 2mm"). Comma decimals, unknown units, non-finite values, overflow
// ("1e999mm") and a cut-off exponent are refused.
TEST(LabelLength, ReadsEveryUnitAndRefusesTheRest) {
    const struct {
        const char *text;
        std::optional<double> mm;
    } cases[] = {
        {"1in", kInch},
        {"72pt", kInch},
        {"1pc", 12 * kPoint},
        {"1cm", 10},
        {"10", 10 * kPoint},
        {"63.5mm", 63.5},
        {"0 pt", 0},
        {" 2.5 mm ", 2.5},
        {"3.93386e-16pt", 3.93386e-16 * kPoint},
        {"-4mm", -4},  // a position may be negative; sizes are checked where they are read
        {"10px", std::nullopt},
        {"10 furlong", std::nullopt},
        {"mm", std::nullopt},
        {"", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e999mm", std::nullopt},
        {"1,5mm", std::nullopt},
        {"5e", std::nullopt},
        {"1 2mm", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> mm = LabelLengthMm(QString::fromLatin1(c.text));
        // ASSERT ends the test on a mismatch, before either optional is dereferenced while empty.
        ASSERT_EQ(mm.has_value(), c.mm.has_value());
        if (mm) {
            EXPECT_NEAR(*mm, *c.mm, 1e-9);
        }
    }
}

// Compares chosen products with their files' numbers converted to millimetres. A grid is columns,
// rows, left, top, then SpaceX and SpaceY, the gaps between neighbouring cells: a 117.4 mm cell
// stepped 137 mm down leaves a gap of 137 − 117.4 = 19.6 mm.
TEST_F(LabelTemplatesInstalled, ProductsReadAsTheMakersGiveThem) {
    const struct {
        const char *maker, *part;
        const char *sheet;
        TCellShape shape;
        double width, height;
        std::vector<TCellGrid> grids;
        double corner, hole, margin;
    } cases[] = {
        // An A4 sheet in points without a unit; asked for by a part number that stands for it.
        {"Avery",
         "L7160",
         "A4",
         TCellShape::Rectangle,
         181.4 * kPoint,
         108 * kPoint,
         {{3, 7, 21.2 * kPoint, 43.9 * kPoint, 5.8 * kPoint, 0}},
         5 * kPoint,
         0,
         5 * kPoint},
        {"Avery",
         "5160",
         "US-Letter",
         TCellShape::Rectangle,
         2.625 * kInch,
         1 * kInch,
         {{3, 10, 0.15625 * kInch, 0.5 * kInch, 0.15625 * kInch, 0}},
         0.0625 * kInch,
         0,
         0.0625 * kInch},
        {"Avery",
         "3274.2",
         "US-Letter",
         TCellShape::Round,
         1.5 * kInch,
         1.5 * kInch,
         {{4, 5, 0.5 * kInch, 0.75 * kInch, 0.5 * kInch, 0.5 * kInch}},
         0,
         0,
         0.0625 * kInch},
        // A single column: its step across is no gap.
        {"Avery", "L6043", "A4", TCellShape::Cd, 117.4, 117.4, {{1, 2, 46, 21.8, 0, 137 - 117.4}}, 0, 41.2, 3.2},
        // Two grids, in a file with a namespace.
        {"JAC",
         "987349-1",
         "A4",
         TCellShape::Cd,
         116,
         116,
         {{1, 2, 5.5, 5.5, 0, 169 - 116}, {1, 1, 87.5, 90, 0, 0}},
         0,
         41.6,
         3.175},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.maker) + " " + c.part);
        // The first case is asked for by an equivalent part number, not by the product's own Part.
        const TLabelProduct *product = Installed().Find(QString::fromLatin1(c.maker), QString::fromLatin1(c.part));
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->Sheet.Id, QString::fromLatin1(c.sheet));
        EXPECT_EQ(product->Outline.Shape, c.shape);
        EXPECT_NEAR(product->CellWidth, c.width, 1e-6);
        EXPECT_NEAR(product->CellHeight, c.height, 1e-6);
        EXPECT_NEAR(product->Outline.CornerRadius, c.corner, 1e-6);
        EXPECT_NEAR(product->Outline.HoleDiameter, c.hole, 1e-6);
        EXPECT_NEAR(product->SafeMargin, c.margin, 1e-6);
        // Sizes are asserted equal first, so the loop never indexes past either vector.
        ASSERT_EQ(product->Grids.size(), c.grids.size());
        for (std::size_t i = 0; i < c.grids.size(); ++i) {
            const TCellGrid &got = product->Grids[i], &want = c.grids[i];
            EXPECT_EQ(got.Columns, want.Columns);
            EXPECT_EQ(got.Rows, want.Rows);
            EXPECT_NEAR(got.Left, want.Left, 1e-6);
            EXPECT_NEAR(got.Top, want.Top, 1e-6);
            EXPECT_NEAR(got.SpaceX, want.SpaceX, 1e-6);
            EXPECT_NEAR(got.SpaceY, want.SpaceY, 1e-6);
        }
    }
    // Lowercase lookup: Find ignores case, and an equivalent number returns the product under its
    // own Part, with the asked number kept in Equivalents.
    const TLabelProduct *mailing = Installed().Find(QStringLiteral("avery"), QStringLiteral("l7160"));
    ASSERT_NE(mailing, nullptr);
    EXPECT_EQ(mailing->Part, "7160");
    EXPECT_TRUE(mailing->Equivalents.contains(QStringLiteral("L7160")));
    EXPECT_TRUE(mailing->Categories.contains(QStringLiteral("mail")));
    EXPECT_EQ(mailing->Description, "Mailing labels");
}

// For every installed product: positive cell size, a set sheet, at least one grid, and each grid
// within the sheet to 0.5 mm. A grid's extent is start + n × cell + (n − 1) × gap, e.g. 3 columns
// of 70 mm with no gap from 0 reach 210 mm.
TEST_F(LabelTemplatesInstalled, EveryProductFitsItsSheetAndEveryPartNumberFindsIt) {
    const std::vector<TLabelProduct> &products = Installed().Products();
    EXPECT_GT(products.size(), 800u);
    for (const TLabelProduct &product : products) {
        SCOPED_TRACE((product.Maker + QLatin1Char(' ') + product.Part).toStdString());
        EXPECT_GT(product.CellWidth, 0);
        EXPECT_GT(product.CellHeight, 0);
        EXPECT_TRUE(product.Sheet.IsSet());
        ASSERT_FALSE(product.Grids.empty());
        for (const TCellGrid &grid : product.Grids) {
            EXPECT_GE(grid.Left, -0.5);
            EXPECT_GE(grid.Top, -0.5);
            EXPECT_LE(grid.Left + grid.Columns * product.CellWidth + (grid.Columns - 1) * grid.SpaceX,
                      product.Sheet.Width + 0.5);
            EXPECT_LE(grid.Top + grid.Rows * product.CellHeight + (grid.Rows - 1) * grid.SpaceY,
                      product.Sheet.Height + 0.5);
        }
        // Pointer identity: Find must hand back the very element held in Products(), never a copy.
        EXPECT_EQ(Installed().Find(product.Maker, product.Part), &product);
        for (const QString &part : product.Equivalents) EXPECT_EQ(Installed().Find(product.Maker, part), &product);
    }
    const QStringList makers = Installed().Makers();
    EXPECT_TRUE(makers.contains(QStringLiteral("Avery")));
    // Strictly ascending ignoring case, which also rules out two makers differing only in case.
    for (qsizetype i = 1; i < makers.size(); ++i) EXPECT_LT(makers[i - 1].compare(makers[i], Qt::CaseInsensitive), 0);
}

// Each case gives a query and one product it must find. A size query also requires every result to
// match that size within 0.3 mm, summed over both sides, in either orientation. The expectations
// show "63.5 x 38.1" matched in millimetres and "2.625 x 1" in inches, with comma decimals, a
// mixed fraction and a trailing unit all accepted.
TEST_F(LabelTemplatesInstalled, SearchFindsPartsWordsAndSizes) {
    const struct {
        const char *text;
        const char *maker, *part;  // a product it must find
        double width, height;      // when a size is searched for: every product found is of it (mm)
    } cases[] = {
        {"L7160", "Avery", "7160", 0, 0},
        {"avery l7160", "Avery", "7160", 0, 0},
        {"J8160", "Avery", "7160", 0, 0},
        {"mailing AVERY", "Avery", "7160", 0, 0},
        {"63.5 x 38.1", "Herma", "4103", 63.5, 38.1},
        {"63,5x38,1", "Herma", "4103", 63.5, 38.1},
        {"38.1 x 63.5 herma", "Herma", "4103", 63.5, 38.1},
        {"2.625 x 1", "Avery", "5160", 2.625 * kInch, kInch},
        {"2 5/8 x 1in", "Avery", "5160", 2.625 * kInch, kInch},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<const TLabelProduct *> found = Installed().Search(QString::fromUtf8(c.text));
        const TLabelProduct *wanted = Installed().Find(QString::fromLatin1(c.maker), QString::fromLatin1(c.part));
        ASSERT_NE(wanted, nullptr);
        EXPECT_NE(std::find(found.begin(), found.end(), wanted), found.end());
        if (c.width == 0) continue;
        for (const TLabelProduct *product : found) {
            // For a 63.5 × 38.1 cell and the query 38.1 × 63.5: along = 25.4 + 25.4 = 50.8 and
            // across = 0, so the rotated match passes.
            const double along = std::abs(product->CellWidth - c.width) + std::abs(product->CellHeight - c.height);
            const double across = std::abs(product->CellWidth - c.height) + std::abs(product->CellHeight - c.width);
            EXPECT_LE(std::min(along, across), 0.3)
                << product->Maker.toStdString() << " " << product->Part.toStdString();
        }
    }
    // Every word must match, so one unknown word empties the result; a blank query returns every
    // product.
    EXPECT_TRUE(Installed().Search(QStringLiteral("avery no-such-word")).empty());
    EXPECT_TRUE(Installed().Search(QStringLiteral("1234.5 x 2")).empty());
    EXPECT_EQ(Installed().Search(QStringLiteral("  ")).size(), Installed().Products().size());
}

// One folder holding paper sizes, vendors and templates must load without a single log line. Part
// numbers may be read before their product and may chain through another part number. Translatable
// attributes (_description, _name) win over plain ones.
TEST_F(LabelTemplatesFiles, ReadsEveryKindOfLabelAndSheet) {
    Write(QStringLiteral("paper-sizes.xml"), R"(<Glabels-paper-sizes>
  <Paper-size id="A4" _name="A4 of this folder" pwg_size="x" width="200mm" height="300mm"/>
  <Paper-size id="Card" name="Card" pwg_size="x" width="100mm" height="150mm"/>
</Glabels-paper-sizes>)");
    // The part number comes before its product, and one names another part number.
    Write(QStringLiteral("makers.xml"), TemplatesFile(R"(
<Template brand="Test" part="ALIAS2" equiv="ALIAS1"/>
<Template brand="Test" part="ALIAS1" equiv="ELLIPSE"/>
<Template brand="Test" part="CLIPPED" size="Card" _description="Clipped CD" description="not this">
  <Meta category="media"/><Meta category="label"/>
  <Label-cd id="0" radius="40mm" hole="1cm" width="60mm" height="80mm">
    <Markup-line x1="0" y1="0" x2="1" y2="1"/>
    <Markup-margin size="2mm"/>
    <Markup-margin size="9mm"/>
    <Layout nx="1" ny="1" x0="20mm" y0="35mm" dx="0" dy="0"/>
  </Label-cd>
  <Label-rectangle id="1" width="1mm" height="1mm"><Layout nx="1" ny="1"/></Label-rectangle>
</Template>
<Template brand="Test" part="ELLIPSE" size="Other" width="2in" height="3in">
  <Label-ellipse id="0" width="1in" height="0.5in">
    <Layout nx="2" ny="3"/>
  </Label-ellipse>
</Template>
<Template brand="Test" part="EDGE" size="Other" width="210mm" height="297mm">
  <Label-rectangle id="0" width="210mm" height="297mm"><Layout nx="1" ny="1" x0="0.4mm" y0="-0.4mm"/></Label-rectangle>
</Template>
<Template brand="Test" part="A4HERE" size="a4">
  <Label-round id="0" radius="100mm"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-round>
</Template>
)"));
    Write(QStringLiteral("vendors.xml"), "<Glabels-vendors><Vendor name=\"Test\"/></Glabels-vendors>");
    TLogRecorder log;
    const std::unique_ptr<TLabelTemplates> templates = Load();
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
    // Four, not six: the two Templates holding only equiv are part numbers, not products.
    ASSERT_EQ(templates->Products().size(), 4u);
    // Rounded lengths may put a cell a little over the sheet's edge.
    EXPECT_NE(templates->Find(QStringLiteral("Test"), QStringLiteral("EDGE")), nullptr);

    const TLabelProduct *clipped = templates->Find(QStringLiteral("test"), QStringLiteral("clipped"));
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->Description, "Clipped CD");
    // Categories keep their order in the file.
    EXPECT_EQ(clipped->Categories, QStringList({"media", "label"}));
    EXPECT_EQ(clipped->Sheet, (TSheetSize{"Card", 100, 150}));
    // hole="1cm" is expected as a 20 mm HoleDiameter, while the explicit 60 × 80 mm, not the 40 mm
    // radius, gives the cell size.
    EXPECT_EQ(clipped->Outline, (TCellOutline{TCellShape::Cd, 0, 20}));
    EXPECT_DOUBLE_EQ(clipped->CellWidth, 60);
    EXPECT_DOUBLE_EQ(clipped->CellHeight, 80);
    // Only the first Markup-margin counts; the 9 mm one is ignored.
    EXPECT_DOUBLE_EQ(clipped->SafeMargin, 2);
    // Only the first label's layout is read; the second label element adds no grid.
    EXPECT_EQ(clipped->Grids, std::vector<TCellGrid>({{1, 1, 20, 35, 0, 0}}));

    // No steps: the cells touch.
    const TLabelProduct *ellipse = templates->Find(QStringLiteral("Test"), QStringLiteral("ALIAS2"));
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->Part, "ELLIPSE");
    EXPECT_EQ(ellipse->Equivalents, QStringList({"ALIAS1", "ALIAS2"}));
    // A sheet of size "Other" takes its own width and height and has an empty Id.
    EXPECT_EQ(ellipse->Sheet, (TSheetSize{QString(), 2 * kInch, 3 * kInch}));
    EXPECT_EQ(ellipse->Outline.Shape, TCellShape::Ellipse);
    EXPECT_EQ(ellipse->Grids, std::vector<TCellGrid>({{2, 3, 0, 0, 0, 0}}));
    // 2 columns × 3 rows = 6.
    EXPECT_EQ(ellipse->CellCount(), 6);
    EXPECT_EQ(templates->Search(QStringLiteral("1 x 0.5in")), std::vector<const TLabelProduct *>({ellipse}));
    EXPECT_EQ(templates->Search(QStringLiteral("alias1")), std::vector<const TLabelProduct *>({ellipse}));

    // The folder's own A4 comes before the one the program knows.
    const TLabelProduct *round = templates->Find(QStringLiteral("Test"), QStringLiteral("A4HERE"));
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->Sheet, (TSheetSize{"A4", 200, 300}));
    EXPECT_DOUBLE_EQ(round->CellWidth, 200);
    EXPECT_NE(FindKnownSheetSize(QStringLiteral("card")), nullptr);
}

TEST_F(LabelTemplatesFiles, DamagedProductsAreLeftOutWithOneLineEach) {
    // Each case is followed by GoodProduct in the same file. Notable: a 2000000000 × 2000000000
    // grid (4 × 10¹⁸ cells), 200 × 200 cells that fit the sheet but are too many, a hole as wide
    // as the disc, two cells on one spot, and kMaxSheetGrids + 1 layouts.
    const struct {
        const char *name;
        QByteArray product;
        // Text the single log line must contain; in the duplicate cases, maker and part match
        // ignoring case, and the line names the expected spelling.
        const char *named = "BAD";  // what the log line names
    } cases[] = {
        {"wrong unit",
         Product(
             "BAD",
             R"(<Label-rectangle id="0" width="10furlong" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>)")},
        {"no height",
         Product("BAD", R"(<Label-rectangle id="0" width="10mm"><Layout nx="1" ny="1"/></Label-rectangle>)")},
        {"no radius", Product("BAD", R"(<Label-round id="0"><Layout nx="1" ny="1"/></Label-round>)")},
        {"negative size",
         Product("BAD",
                 R"(<Label-ellipse id="0" width="-10mm" height="10mm"><Layout nx="1" ny="1"/></Label-ellipse>)")},
        {"not a number",
         Product("BAD",
                 R"(<Label-rectangle id="0" width="nan" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>)")},
        {"infinite",
         Product("BAD",
                 R"(<Label-rectangle id="0" width="1e400" height="10mm"><Layout nx="1" ny="1"/></Label-rectangle>)")},
        {"hole too large",
         Product("BAD", R"(<Label-cd id="0" radius="10mm" hole="10mm"><Layout nx="1" ny="1"/></Label-cd>)")},
        {"huge grid",
         Product(
             "BAD",
             R"(<Label-rectangle id="0" width="1mm" height="1mm"><Layout nx="2000000000" ny="2000000000"/></Label-rectangle>)")},
        {"too many cells",
         Product(
             "BAD",
             R"(<Label-rectangle id="0" width="0.1mm" height="0.1mm"><Layout nx="200" ny="200"/></Label-rectangle>)")},
        {"no count",
         Product("BAD", R"(<Label-rectangle id="0" width="1mm" height="1mm"><Layout ny="2"/></Label-rectangle>)")},
        {"zero count",
         Product("BAD",
                 R"(<Label-rectangle id="0" width="1mm" height="1mm"><Layout nx="0" ny="2"/></Label-rectangle>)")},
        {"cells on one spot",
         Product(
             "BAD",
             R"(<Label-rectangle id="0" width="1mm" height="1mm"><Layout nx="2" ny="1" dx="0"/></Label-rectangle>)")},
        {"outside the sheet",
         Product(
             "BAD",
             R"(<Label-rectangle id="0" width="70mm" height="37mm"><Layout nx="3" ny="8" x0="0.6mm" dx="70mm" dy="37mm"/></Label-rectangle>)")},
        {"left of the sheet",
         Product(
             "BAD",
             R"(<Label-rectangle id="0" width="7mm" height="7mm"><Layout nx="1" ny="1" x0="-1mm"/></Label-rectangle>)")},
        {"no layout", Product("BAD", R"(<Label-rectangle id="0" width="7mm" height="7mm"/>)")},
        {"no label", Product("BAD", R"(<Meta category="label"/>)")},
        {"unknown paper",
         Product("BAD", R"(<Label-rectangle id="0" width="7mm" height="7mm"><Layout nx="1" ny="1"/></Label-rectangle>)",
                 R"(size="Napkin")")},
        {"no sheet size",
         Product("BAD", R"(<Label-rectangle id="0" width="7mm" height="7mm"><Layout nx="1" ny="1"/></Label-rectangle>)",
                 R"(size="Other" width="0mm" height="9mm")")},
        {"too many grids", Product("BAD", "<Label-rectangle id=\"0\" width=\"1mm\" height=\"1mm\">" +
                                              QByteArray("<Layout nx=\"1\" ny=\"1\"/>").repeated(kMaxSheetGrids + 1) +
                                              "</Label-rectangle>")},
        {"no part",
         R"(<Template brand="Test" size="A4"><Label-round id="0" radius="1mm"><Layout nx="1" ny="1"/></Label-round></Template>)",
         "no part number"},
        {"no such product", R"(<Template brand="Test" part="BAD" equiv="NOWHERE"/>)"},
        {"a part number read before", R"(<Template brand="TEST" part="good" equiv="GOOD2"/>)" + GoodProduct("GOOD2"),
         "good"},
        {"a product read before", GoodProduct("good"), "GOOD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is overwritten each round, so every load sees one damaged product
        // plus GOOD.
        Write(QStringLiteral("labels.xml"), TemplatesFile(c.product + GoodProduct()));
        TLogRecorder log;
        const std::unique_ptr<TLabelTemplates> templates = Load();
        // ASSERT stops the test before lines[0] is read from an empty list.
        ASSERT_EQ(log.lines.size(), 1) << log.lines.join('\n').toStdString();
        EXPECT_TRUE(log.lines[0].contains(QStringLiteral("labels.xml"))) << log.lines[0].toStdString();
        EXPECT_TRUE(log.lines[0].contains(QString::fromLatin1(c.named))) << log.lines[0].toStdString();
        // GOOD must survive, so one damaged product never takes the rest of its file with it.
        const TLabelProduct *good = templates->Find(QStringLiteral("Test"), QStringLiteral("GOOD"));
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->Description, "Good labels");
        EXPECT_EQ(templates->Find(QStringLiteral("Test"), QStringLiteral("BAD")), nullptr);
    }
}

// Each damaged file sits beside a good .xml file; both extensions are read. It must cost one log
// line under 400 characters naming bad.template, and GOOD still loads.
TEST_F(LabelTemplatesFiles, DamagedFilesAreLeftOutWithOneLineEach) {
    // Nested entities that expand 32 × 16⁴ = 2,097,152 characters per &e;, and four of them give
    // about 8 MiB of description.
    const QByteArray bomb = R"(<?xml version="1.0"?>
<!DOCTYPE Glabels-templates [
  <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
  <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
  <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
  <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
  <!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
]>
<Glabels-templates><Template brand="Test" part="BAD" size="A4" description="&e;&e;&e;&e;">
<Label-round id="0" radius="1mm"><Layout nx="1" ny="1"/></Label-round></Template></Glabels-templates>
)";
    const QByteArray deep = "<Glabels-templates>" + QByteArray("<a>").repeated(100000) +
                            QByteArray("</a>").repeated(100000) + "</Glabels-templates>";
    // A valid file holding BAD, so the cases built from it fail only through their damage: 30
    // bytes cut off, the file doubled into two roots, or size.
    const QByteArray good = TemplatesFile(
        Product("BAD", R"(<Label-round id="0" radius="1mm"><Layout nx="1" ny="1"/></Label-round>)"));
    QByteArray large = good;
    // The padding goes after the XML declaration, since a comment before it would make the XML
    // invalid; the file stays valid and fails only by exceeding 16 MiB.
    large.insert(large.indexOf("<Glabels"), "<!--" + QByteArray(16 * 1024 * 1024, ' ') + "-->");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"entity bomb", bomb},
        {"100000 deep", deep},
        {"not xml", "\x89PNG\r\n\x1a\n this is a picture, not a template"},
        {"empty", ""},
        {"truncated", good.left(good.size() - 30)},
        {"two roots", good + good},
        {"larger than 16 MiB", large},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder each round, so the previous case's bad.template never remains.
        const QTemporaryDir folder;
        TestSupport::WriteFile(folder.path() + "/good.xml", TemplatesFile(GoodProduct()));
        TestSupport::WriteFile(folder.path() + "/bad.template", c.bytes);
        TLogRecorder log;
        const std::unique_ptr<TLabelTemplates> templates = TLabelTemplates::Load({folder.path()});
        ASSERT_EQ(log.lines.size(), 1) << log.lines.join('\n').toStdString();
        EXPECT_TRUE(log.lines[0].contains(QStringLiteral("bad.template"))) << log.lines[0].toStdString();
        // Keeps the line short, so the file's content is never echoed at length.
        EXPECT_LT(log.lines[0].size(), 400);
        EXPECT_NE(templates->Find(QStringLiteral("Test"), QStringLiteral("GOOD")), nullptr);
        EXPECT_EQ(templates->Find(QStringLiteral("Test"), QStringLiteral("BAD")), nullptr);
    }
}

// The part carries encoded LF and CR plus 500 characters, and its Template has no label, so it is
// logged. The line must still hold no CR or LF and stay under 400 characters.
TEST_F(LabelTemplatesFiles, LogLinesStayOneLineWhateverTheFileNames) {
    Write(QStringLiteral("labels.xml"), TemplatesFile(R"(<Template brand="Test" part="one&#10;two&#13;three)" +
                                                      QByteArray(500, 'x') + R"(" size="A4"/>)"));
    TLogRecorder log;
    // The result is discarded; only the log matters.
    Load();
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_FALSE(log.lines[0].contains(QLatin1Char('\n')));
    EXPECT_FALSE(log.lines[0].contains(QLatin1Char('\r')));
    EXPECT_LT(log.lines[0].size(), 400);
}

// With the list variable unset, DefaultFolders gives the system folder when it exists and the
// user's libglabels/templates under XDG_CONFIG_HOME last. With the list set, it replaces them
// entirely: split on ':' with empty entries dropped.
TEST_F(LabelTemplatesFiles, DefaultFoldersAreTheSystemsAndTheUsersOrTheEnvironments) {
    const QByteArray oldList = qgetenv("TESSARA_LABEL_TEMPLATES");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Checked on its own because qgetenv gives the same empty bytes for an unset and an empty
    // variable.
    const bool hadList = qEnvironmentVariableIsSet("TESSARA_LABEL_TEMPLATES");
    QDir(dir.path()).mkpath(QStringLiteral("libglabels/templates"));
    Write(QStringLiteral("libglabels/templates/mine.template"), TemplatesFile(GoodProduct("MINE")));
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    qunsetenv("TESSARA_LABEL_TEMPLATES");
    const QStringList folders = TLabelTemplates::DefaultFolders();
    EXPECT_EQ(folders.contains(kInstalledFolder), QDir(kInstalledFolder).exists());
    ASSERT_TRUE(folders.contains(dir.path() + "/libglabels/templates")) << folders.join(':').toStdString();
    EXPECT_EQ(folders.indexOf(dir.path() + "/libglabels/templates"), folders.size() - 1);  // no ~/.glabels here
    EXPECT_NE(TLabelTemplates::Load(folders)->Find(QStringLiteral("Test"), QStringLiteral("MINE")), nullptr);

    qputenv("TESSARA_LABEL_TEMPLATES", "/one:/two/three::");
    EXPECT_EQ(TLabelTemplates::DefaultFolders(), QStringList({"/one", "/two/three"}));

    // Restores the environment, so later tests in the process see the values they started with.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    if (hadList)
        qputenv("TESSARA_LABEL_TEMPLATES", oldList);
    else
        qunsetenv("TESSARA_LABEL_TEMPLATES");
}

}  // namespace
