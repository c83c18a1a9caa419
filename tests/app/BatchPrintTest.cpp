#include "../data/DataTestHelpers.h"
#include "PatternFixture.h"
#include "app/CommandLine.h"
#include "platform/PrinterDevice.h"
#include "printing/BatchJob.h"
#include "settings/PrinterCalibration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <sys/stat.h>

namespace {

class BatchPrint : public PatternFixture {
protected:
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }
    // A business-card design with three records of names and a fixed text.
    QString MakeDesign() {
        auto p = NewPattern("cards.tqp");
        p->SetSizeType(SizeType("ptBusinessCards"));
        p->SetPatternType(p->SizeType()->FindPatternType("ptCardBlueWave"));
        p->SetOrientation(orLandscape);
        TTextElement *name = AddText(*p, 5, 5, 60, 12);
        TTextElement *fixed = AddText(*p, 5, 30, 60, 10);
        fixed->SetText("Fixed line");
        name->SetTextBColor(0x00FF00);
        auto *logo = static_cast<TGraphElement *>(p->AddElement(TPattern::ElementKind::Graph, {66, 5}, {15, 15}));
        EXPECT_TRUE(logo->LoadPicture(ApplicationFolder() + "System/Graph/Card_GoldCorner.jpg"));
        p->SetDataMode(dmMultiple);
        name->SetText(QString::fromUtf8("Zofia Żak"));
        for (const char *n : {"Jan Kowalski", "Ewa Nowak"}) {
            p->InsertRecord();
            name->SetText(n);
        }
        EXPECT_TRUE(p->Save());
        return p->FileName();
    }
    int Run(const QStringList &args) {
        errors.clear();
        return RunBatchPrint(args, &errors);
    }
    static QString Tool(const QString &program, const QStringList &args) {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(30000)) return QString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    QString errors;
};

TEST_F(BatchPrint, BadArgumentsExitWithOne) {
    const QString design = MakeDesign();
    const std::vector<QStringList> cases = {
        {"--print"},
        {"--print", design},
        {"--print", design, "--output", "a.pdf", "--png", "a.png"},
        {"--print", design, "--output", "a.pdf", "--crop-marks", "dots"},
        {"--print", design, "--output", "a.pdf", "--data-copies", "-1"},
        {"--print", design, "--output", "a.pdf", "--bogus"},
        {"--print", design, "--output", "a.pdf", "--page", "2"},
        {"--print", design, "--printer", "no-such-queue-here"},
        // The calibration of one run: X,Y within +/-20 mm in 0.1 mm and +/-3 % in 0.01 %.
        {"--print", design, "--output", "a.pdf", "--offset", "1.5"},
        {"--print", design, "--output", "a.pdf", "--offset", "1.5,abc"},
        {"--print", design, "--output", "a.pdf", "--offset", "20.1,0"},
        {"--print", design, "--output", "a.pdf", "--offset", "1.55,0"},
        {"--print", design, "--output", "a.pdf", "--offset", "nan,0"},
        {"--print", design, "--output", "a.pdf", "--scale", "0,-3.5"},
        {"--print", design, "--output", "a.pdf", "--scale", "0.005,0"},
        {"--print", design, "--output", "a.pdf", "--scale", "1,2,3"},
        {"--print", design, "--output", "a.pdf", "--calibration", "stored"},
        {"--print", design, "--output", "a.pdf", "--first-number", "12a"},
        {"--print", design, "--output", "a.pdf", "--first-number", "99999999999999999999"},
        {"--print", design, "--output", "a.pdf", "--first-number"},
        {"--print", design, "--png", "a.png", "--offset", "1,1"},
        {"--calibration-sheet"},
        {"--calibration-sheet", "--png", "a.png"},
        {"--calibration-sheet", "--print", design, "--output", "a.pdf"},
        {"--calibration-sheet", "--printer", "no-such-queue-here"},
    };
    for (const QStringList &args : cases) {
        EXPECT_EQ(Run(args), beBadArguments) << args.join(' ').toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();  // one clear line
    }
    EXPECT_TRUE(ProgramHelp().contains("--crop-marks"));
    for (const char *option : {"--offset", "--scale", "--calibration none", "--calibration-sheet", "--first-number"})
        EXPECT_TRUE(ProgramHelp().contains(option)) << option;
}

// A PDF file goes to some other printer: the stored calibration of printing to a file moves it
// only when the user asked for that, and the options of one run move it in any case. The name's
// green box, rendered at 5 dots a millimetre, tells where the page went.
TEST_F(BatchPrint, PdfFilesAreCalibratedOnlyWhenAsked) {
    const QString design = MakeDesign();
    if (QProcess::execute("pdftoppm", {"-v"}) < 0) GTEST_SKIP() << "pdftoppm is not installed";
    SaveCalibration(QString(), {2, 1, 0, 0});
    SaveCalibration("PDF", {7, 7, 0, 0});  // a queue of that name is another printer
    const auto greenBox = [&](const QStringList &options) {
        const QString pdf = Path("cards.pdf");
        EXPECT_EQ(Run(QStringList{"--print", design, "--output", pdf} + options), beDone) << errors.toStdString();
        EXPECT_EQ(QProcess::execute("pdftoppm", {"-r", "127", "-png", "-singlefile", pdf, Path("cards")}), 0);
        const QImage page(Path("cards.png"));
        QRect box;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) == qRgb(0, 255, 0)) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect plain = greenBox({"--calibration", "none"});
    ASSERT_FALSE(plain.isEmpty());
    struct Case {
        bool asked;
        QStringList options;
        QPoint moves;
    } cases[] = {
        {false, {}, {0, 0}},
        {true, {}, {10, 5}},
        {true, {"--calibration", "none"}, {0, 0}},
        {false, {"--offset", "1,-1"}, {5, -5}},
        {true, {"--offset", "-1,0"}, {-5, 0}},
        {true, {"--scale", "0,0"}, {10, 5}},
    };
    for (const Case &c : cases) {
        SetCalibratePdfFiles(c.asked);
        const QRect box = greenBox(c.options);
        EXPECT_LE((box.topLeft() - plain.topLeft() - c.moves).manhattanLength(), 1)
            << c.asked << " " << c.options.join(' ').toStdString();
        EXPECT_EQ(box.size(), plain.size());
    }
}

// The sheet goes to a PDF file like a design (its marks are checked in tests/printing).
TEST_F(BatchPrint, TheCalibrationSheetIsAPrintRunOfItsOwn) {
    const QString pdf = Path("sheet.pdf");
    ASSERT_EQ(Run({"--calibration-sheet", "--output", pdf, "--scale", "0.3,-0.3"}), beDone) << errors.toStdString();
    // The font's ligatures ("fi", "ff") come back as one character each.
    const QString text = Tool("pdftotext", {pdf, "-"}).normalized(QString::NormalizationForm_KC);
    if (text.isNull()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(LangString("fsCalibrationSheetOf").arg(LangString("rsPrintToFile"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(LangString("fsCalibrationValues").arg("0.0", "0.0", "0.30", "-0.30")))
        << text.toStdString();
}

TEST_F(BatchPrint, UnreadableDesignsExitWithTwo) {
    TestSupport::WriteFile(Path("class.tqp"),
                           "[Pattern options]\r\nWidth=90\r\n[PatternElement_X]\r\nClassType=TCircle\r\n");
    QFile::copy(ApplicationFolder() + "System/Graph/Card_GoldCorner.jpg", Path("picture.tqp"));
    TestSupport::WriteFile(Path("data.tqp"), "[Pattern options]\r\nExtDataFile=" + Path("gone.dbf").toUtf8() + "\r\n");
    // No one can be asked whether to print without a missing picture.
    TestSupport::WriteFile(Path("pictures.tqp"),
                           "[Pattern options]\r\n[PatternElement_P]\r\nClassType=TGraphElement\r\n"
                           "FileName=C:\\Pictures\\gone.png\r\n");
    for (const QString &design :
         {Path("missing.tqp"), Path("class.tqp"), Path("picture.tqp"), Path("pictures.tqp"), Path("data.tqp")}) {
        EXPECT_EQ(Run({"--print", design, "--output", Path("x.pdf")}), beUnreadable) << design.toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
        if (design == Path("pictures.tqp")) {
            EXPECT_TRUE(errors.contains("C:\\Pictures\\gone.png")) << errors.toStdString();
        }
    }
    EXPECT_TRUE(errors.contains("gone.dbf"));
    EXPECT_FALSE(QFileInfo::exists(Path("x.pdf")));
}

// What cannot be read is said as it is: a FIFO or a device as the design or its data file, a data
// table with no rows (its header only) is input with nothing to print, not a failed print.
TEST_F(BatchPrint, UnreadableInputIsNamedForWhatItIs) {
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.tqp")).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.csv")).constData(), 0600), 0);
    TestSupport::WriteFile(Path("header.csv"), "Name;City\r\n");
    const auto designOf = [this](const char *name, const QString &data) {
        TestSupport::WriteFile(Path(name),
                               "[Pattern options]\r\nWidth=85\r\nHeight=55\r\nExtDataFile=" + data.toUtf8() +
                                   "\r\n[PatternElement_A]\r\nClassType=TTextElement\r\nDataColumn=Name\r\n");
        return Path(name);
    };
    const struct {
        const char *what;
        QString design;
        QString said;
    } cases[] = {
        {"a FIFO as the design", Path("pipe.tqp"), "is not a file: it is a named pipe (FIFO)"},
        {"a device as the design", "/dev/zero", "is not a file: it is a device"},
        {"a FIFO as the data", designOf("fifo.tqp", Path("pipe.csv")),
         LangString("rsPathIsFifo").arg(Path("pipe.csv"))},
        {"a table of no rows", designOf("empty.tqp", Path("header.csv")),
         LangString("fsDataTableEmpty").arg(Path("header.csv"))},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Run({"--print", c.design, "--output", Path("x.pdf")}), beUnreadable)
            << c.what << ": " << errors.toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << c.what << ": " << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.said)) << c.what << ": " << errors.toStdString();
        EXPECT_FALSE(errors.contains("does not exist")) << c.what << ": " << errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Path("x.pdf")));
}

// A language the settings name that this version does not know (a newer version's, or edited) is
// no reason to refuse printing: the run goes on in English and says so.
TEST_F(BatchPrint, AnUnknownLanguageFallsBackToEnglishWithAWarning) {
    const QString design = MakeDesign();
    SaveLanguageId(9999);
    ResetLanguage();
    SetSizeTypeCatalogue(nullptr);
    EXPECT_EQ(Run({"--print", design, "--output", Path("x.pdf")}), beDone) << errors.toStdString();
    EXPECT_EQ(CurrentLanguageId(), 1033);
    EXPECT_EQ(errors, "tessara: " + LangString("fsUnknownLanguage").arg(9999) + "\n");
    EXPECT_TRUE(QFileInfo(Path("x.pdf")).size() > 0);
}

TEST_F(BatchPrint, PdfHoldsSelectableTextWithEmbeddedFonts) {
    const QString design = MakeDesign();
    const QString pdf = Path("cards.pdf");
    ASSERT_EQ(Run({"--print", design, "--output", pdf}), beDone) << errors.toStdString();
    ASSERT_TRUE(QFileInfo(pdf).size() > 1000);
    const QString text = Tool("pdftotext", {pdf, "-"});
    if (text.isNull()) GTEST_SKIP() << "pdftotext is not installed";
    for (const char *name : {"Zofia Żak", "Jan Kowalski", "Ewa Nowak", "Fixed line"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    // 3 records on a 10-card sheet: 3 copies each (10 div 3), 9 cards on one page.
    EXPECT_EQ(text.count("Jan Kowalski"), 3);
    // The logo of every card is one picture in the file.
    EXPECT_EQ(TestSupport::ReadFile(pdf).count("/Subtype /Image"), 1);
    const QStringList fonts = Tool("pdffonts", {pdf}).split('\n').mid(2);
    ASSERT_FALSE(fonts.join("").trimmed().isEmpty());
    for (const QString &line : fonts) {
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains(" yes ")) << line.toStdString();  // embedded
        }
    }
}

// A design that keeps its next number is printed from the batch as often as needed: the run takes
// its first number from the command line and the design file stays byte for byte as it was.
TEST_F(BatchPrint, TheFirstNumberIsTheRunsAndTheDesignIsNeverWritten) {
    const QString design = MakeDesign();
    {
        TPattern p(design);
        p.Load();
        TRunningNumber number;
        number.start = 40;
        number.keepNext = true;
        p.SetRunningNumber(number);
        ASSERT_TRUE(p.Save());
    }
    const QByteArray before = TestSupport::ReadFile(design);
    for (const QStringList &extra : {QStringList{}, QStringList{"--first-number", "-7"}}) {
        ASSERT_EQ(Run(QStringList{"--print", design, "--output", Path("n.pdf")} + extra), beDone)
            << errors.toStdString();
        EXPECT_EQ(TestSupport::ReadFile(design), before) << extra.join(' ').toStdString();
    }
}

TEST_F(BatchPrint, PageAsPictureAtAZoom) {
    const QString design = MakeDesign();
    const QString png = Path("page.png");
    ASSERT_EQ(Run({"--print", design, "--png", png, "--zoom", "50", "--records", "2", "--data-copies", "1"}), beDone)
        << errors.toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width(), 525, 2);  // an A4 sheet at 2.5 pixels per mm
    EXPECT_NEAR(image.height(), 742, 2);
    // The first card's name box (green) at 20 + 5 mm, 11 + 5 mm; the second cell stays empty.
    EXPECT_EQ(image.pixelColor(qRound(26 * 2.5), qRound(17 * 2.5)), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(qRound((20 + 85 + 6) * 2.5), qRound(17 * 2.5)), QColor(0, 255, 0));
    EXPECT_EQ(Run({"--print", design, "--png", png, "--page", "9"}), beBadArguments);
}

// A design whose names come from a dBase table with a memo column; the memo of record
// `damagedRecord` (1-based; 0 for none) points past the end of the memo file.
QString MemoDesign(const QString &folder, int damagedRecord) {
    QByteArray memo(512, '\0');
    memo[0] = 3;  // the next free block
    for (const char *text : {"Ann Memo", "Bob Memo"}) {
        QByteArray block = QByteArray(text) + "\x1A\x1A";
        block.resize(512, '\0');
        memo += block;
    }
    std::vector<std::vector<QByteArray>> rows = {{"1"}, {"2"}};
    if (damagedRecord > 0) rows[static_cast<size_t>(damagedRecord - 1)] = {"9999"};
    TestSupport::WriteFile(folder + "/people.dbf", DataTest::MakeDbf(0x83, 0, {{"NOTE", 'M', 10}}, rows));
    TestSupport::WriteFile(folder + "/people.dbt", memo);
    TestSupport::WriteFile(folder + "/memo.tqp",
                           "[Pattern options]\r\nWidth=85\r\nHeight=55\r\nPatternSizeType=ptBusinessCards\r\n"
                           "ExtDataFile=" +
                               (folder + "/people.dbf").toUtf8() +
                               "\r\n[PatternElement_Name]\r\nClassType=TTextElement\r\nLeft=5\r\nTop=5\r\nWidth=60\r\n"
                               "Height=10\r\nDataColumn=NOTE\r\nText=x\r\n");
    return folder + "/memo.tqp";
}

// Every fault ends the run with its own exit code and one line that names what went wrong; none
// takes the program down, and none leaves a partial file at the target or harms the design.
TEST_F(BatchPrint, FaultsEndInTheirExitCodeWithOneLine) {
    const QString design = MakeDesign();
    const QByteArray designBytes = TestSupport::ReadFile(design);
    struct Case {
        const char *what;
        QStringList args;
        int code;
        const char *said;
    };
    const std::vector<Case> cases = {
        {"records beyond the data",
         {"--print", design, "--output", Path("r.pdf"), "--records", "7-9"},
         beBadArguments,
         "3"},
        {"the design as its own PDF", {"--print", design, "--output", design}, beBadArguments, "design itself"},
        {"the design as its own picture", {"--print", design, "--png", design}, beBadArguments, "design itself"},
        {"a device as the PDF", {"--print", design, "--output", "/dev/full"}, bePrintFailed, "/dev/full"},
        {"a folder that does not exist",
         {"--print", design, "--output", Path("no/such/folder/x.pdf")},
         bePrintFailed,
         "no/such/folder/x.pdf"},
        {"a folder as the PDF", {"--print", design, "--output", tempDir.path()}, bePrintFailed, "not a regular file"},
        // Counts that would print for days (and fill the disk) rather than a run anyone wants.
        {"sheets copied more often than a run prints",
         {"--print", design, "--output", Path("r.pdf"), "--page-copies", "2147483647"},
         beBadArguments,
         "1000000"},
        {"more copies of the data than a run prints",
         {"--print", design, "--output", Path("r.pdf"), "--data-copies", "2147483647"},
         beBadArguments,
         "1000000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Run(c.args), c.code) << c.what << ": " << errors.toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << c.what << ": " << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.said)) << c.what << ": " << errors.toStdString();
    }
    EXPECT_EQ(TestSupport::ReadFile(design), designBytes);
    EXPECT_FALSE(QFileInfo::exists(Path("r.pdf")));
    QFileInfo device("/dev/full");
    EXPECT_FALSE(device.isFile());  // still the device
    EXPECT_TRUE(QDir(tempDir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A damaged memo is a data error (exit 2) whether it is met at the start of the run or part-way;
// an earlier PDF at the target stays whole, and no temporary file is left beside it.
TEST_F(BatchPrint, DamagedDataEndsTheRunAndKeepsTheEarlierPdf) {
    const QString pdf = Path("kept.pdf");
    ASSERT_EQ(Run({"--print", MemoDesign(tempDir.path(), 0), "--output", pdf}), beDone) << errors.toStdString();
    const QByteArray before = TestSupport::ReadFile(pdf);
    ASSERT_TRUE(before.trimmed().endsWith("%%EOF"));
    for (int damaged : {1, 2}) {
        const int code = Run({"--print", MemoDesign(tempDir.path(), damaged), "--output", pdf, "--records", "All"});
        EXPECT_EQ(code, beUnreadable) << "record " << damaged << ": " << errors.toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains("people.dbt")) << errors.toStdString();
        EXPECT_EQ(TestSupport::ReadFile(pdf), before);
    }
    EXPECT_TRUE(QDir(tempDir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Help and version are answered by the program itself, with no display and no window, whatever
// else the command line holds.
TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
    struct Case {
        QStringList args;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {{"--help"}, "--print DESIGN.tqp"},
        {{"-h"}, "--crop-marks"},
        {{"--version"}, "tessara "},
        {{"some.tqp", "--help"}, "Usage: tessara"},
        {{"--print", "x.tqp", "--version"}, "tessara "},
    };
    for (const Case &c : cases) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + "/tessara", c.args);
        ASSERT_TRUE(process.waitForFinished(30000)) << c.args.join(' ').toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.args.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(c.expected))
            << c.args.join(' ').toStdString();
    }
}

// The program itself run with a file-size limit of `blocks` (512 bytes each): its exit code and
// what it says.
struct LimitedRun {
    int code = -1;
    QString said;
};
LimitedRun RunWithFileSizeLimit(int blocks, const QStringList &args) {
    QProcess process;
    process.start("/bin/sh", QStringList{"-c", QStringLiteral("ulimit -f %1 && exec \"$0\" \"$@\"").arg(blocks),
                                         QCoreApplication::applicationDirPath() + "/tessara"} +
                                 args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

// A file-size limit makes the PDF write fail part-way: the program says so (exit 3) instead of
// being killed by the system or reporting success, and leaves no file behind.
TEST_F(BatchPrint, AFileSizeLimitIsAFailedWrite) {
    const QString design = MakeDesign();
    const QString pdf = Path("limited.pdf");
    const LimitedRun run = RunWithFileSizeLimit(4, {"--print", design, "--output", pdf});
    EXPECT_EQ(run.code, bePrintFailed) << run.said.toStdString();
    EXPECT_TRUE(run.said.contains("limited.pdf") && run.said.contains("larger than the system allows"))
        << run.said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(QDir(tempDir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A disk with room for all but the last few kilobytes of the output, whatever its kind and name:
// the run fails (exit 3) and the file that was there stays as it was, never replaced by a cut one.
TEST_F(BatchPrint, AnOutputCutShortNeverReplacesTheEarlierFile) {
    const QString design = MakeDesign();
    const QByteArray earlier = "the earlier file";
    struct Case {
        const char *what;
        QString option, name;
    } cases[] = {
        {"a PDF file", "--output", "sheets.pdf"},
        {"a PDF file named without .pdf", "--output", "sheets"},
        {"a picture", "--png", "page.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString whole = Path("whole-" + c.name), target = Path(c.name);
        ASSERT_EQ(Run({"--print", design, c.option, whole}), beDone) << errors.toStdString();
        const qint64 size = QFileInfo(whole).size();
        ASSERT_GT(size, 8192);
        TestSupport::WriteFile(target, earlier);
        const LimitedRun run = RunWithFileSizeLimit(static_cast<int>((size - 3000) / 512),
                                                    {"--print", design, c.option, target});
        EXPECT_EQ(run.code, bePrintFailed) << run.said.toStdString();
        EXPECT_TRUE(run.said.contains(c.name)) << run.said.toStdString();
        EXPECT_EQ(TestSupport::ReadFile(target), earlier);
        EXPECT_TRUE(QDir(tempDir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Not only the design: every file the run is made from is refused as its output (its data file
// and the memo file beside it, its pictures, under any other name for them), and none changes.
TEST_F(BatchPrint, TheFilesARunReadsAreRefusedAsItsOutput) {
    const QString design = MemoDesign(tempDir.path(), 0);
    ASSERT_TRUE(QFile::copy(ApplicationFolder() + "System/Graph/Card_GoldCorner.jpg", Path("logo.jpg")));
    {
        QFile file(design);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("[PatternElement_Logo]\r\nClassType=TGraphElement\r\nLeft=60\r\nTop=5\r\nWidth=15\r\n"
                   "Height=15\r\nFileName=" +
                   Path("logo.jpg").toUtf8() + "\r\n");
    }
    ASSERT_TRUE(QFile::link(Path("people.dbf"), Path("data.pdf")));
    const QStringList inputs = {design, Path("people.dbf"), Path("people.dbt"), Path("logo.jpg")};
    std::vector<QByteArray> before;
    for (const QString &input : inputs) before.push_back(TestSupport::ReadFile(input));
    struct Case {
        const char *what;
        QStringList destination;
        QString named;  // the input the message names
    } cases[] = {
        {"the data file", {"--output", Path("people.dbf")}, Path("people.dbf")},
        {"its memo file", {"--png", Path("people.dbt")}, Path("people.dbt")},
        {"a picture", {"--png", Path("logo.jpg")}, Path("logo.jpg")},
        {"the data file under another name", {"--output", Path("data.pdf")}, Path("people.dbf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(QStringList{"--print", design} + c.destination), beBadArguments) << errors.toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.named)) << errors.toStdString();
    }
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(TestSupport::ReadFile(inputs[static_cast<qsizetype>(i)]), before[i])
            << inputs[static_cast<qsizetype>(i)].toStdString();
    EXPECT_TRUE(QFileInfo(Path("data.pdf")).isSymLink());
    // The same design prints into a file of its own.
    EXPECT_EQ(Run({"--print", design, "--output", Path("people.pdf")}), beDone) << errors.toStdString();
}

// A layout whose last rows are off the sheet (3 x 8 cells of 70 mm on A4, of which 4 rows fit)
// prints every record all the same, 12 to a sheet, and says so on the error output; the run
// succeeds.
TEST_F(BatchPrint, RecordsOfCellsOffTheSheetGoOnFurtherSheets) {
    auto p = NewPattern("grid.tqp");
    p->SetSizeType(SizeType("ptUser"));
    p->SetWidth(70);
    p->SetHeight(70);
    p->UserColumns = 3;
    p->UserRows = 8;
    p->UserLeft = p->UserTop = 0;
    TTextElement *name = AddText(*p, 5, 5, 60, 12);
    name->SetText("Name01");
    p->SetDataMode(dmMultiple);
    for (int i = 2; i <= 24; ++i) {
        p->InsertRecord();
        name->SetText(QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    ASSERT_TRUE(p->Save());
    const QString pdf = Path("grid.pdf");
    ASSERT_EQ(Run({"--print", p->FileName(), "--output", pdf, "--data-copies", "1"}), beDone) << errors.toStdString();
    EXPECT_EQ(errors, "tessara: warning: " + LangString("fsCellsOnSheet").arg(12).arg(24) + "\n");
    const QString text = Tool("pdftotext", {pdf, "-"});
    if (text.isNull()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(text.count('\f'), 2);  // two sheets
    for (int i = 1; i <= 24; ++i) {
        const QString record = QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(text.count(record), 1) << record.toStdString();
    }
}

}  // namespace
