#include "PatternFixture.h"
#include "platform/PrinterDevice.h"
#include "app/CommandLine.h"
#include "printing/BatchJob.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>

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
    };
    for (const QStringList &args : cases) {
        EXPECT_EQ(Run(args), beBadArguments) << args.join(' ').toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();  // one clear line
    }
    EXPECT_TRUE(ProgramHelp().contains("--crop-marks"));
}

TEST_F(BatchPrint, UnreadableDesignsExitWithTwo) {
    TestSupport::WriteFile(Path("class.tqp"), "[PatternElement_X]\r\nClassType=TCircle\r\n");
    TestSupport::WriteFile(Path("data.tqp"), "[Pattern options]\r\nExtDataFile=" + Path("gone.dbf").toUtf8() + "\r\n");
    for (const QString &design : {Path("missing.tqp"), Path("class.tqp"), Path("data.tqp")}) {
        EXPECT_EQ(Run({"--print", design, "--output", Path("x.pdf")}), beUnreadable) << design.toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
    }
    EXPECT_TRUE(errors.contains("gone.dbf"));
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
    for (const QString &line : fonts)
        if (!line.trimmed().isEmpty()) EXPECT_TRUE(line.contains(" yes ")) << line.toStdString();  // embedded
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
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(c.expected)) << c.args.join(' ').toStdString();
    }
}

}  // namespace
