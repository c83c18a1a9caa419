// Real printing: the print dialog's run to a CUPS queue of the cups-pdf virtual printer, served by
// a cupsd of the test's own, and to a PDF file through Qt. The PDF files are read with the poppler
// tools: pages, size, the merged names, and the page as the preview shows it.
//
// These tests need root (the cups-pdf backend runs as root and reads its settings from /etc/cups),
// cupsd, cups-pdf and poppler-utils; without them they are skipped and say why. The queue is made
// known to this process through CUPS_SERVER before anything here asks for printers, which is why
// these tests have a program of their own.

#include "Child.h"
#include "PatternFixture.h"
#include "platform/PrinterDevice.h"
#include "printing/BatchJob.h"
#include "printing/PatternCanvas.h"
#include "settings/PrinterCalibration.h"
#include "ui/print/MultiPrintForm.h"
#include "ui/print/PreviewForm.h"
#include "ui/print/PrintForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

const QString kQueue = QStringLiteral("tessara-test");

// A cupsd on a socket in a temporary folder with one cups-pdf queue writing into `Out()`.
class CupsServer {
public:
    // Empty when it runs; otherwise why it cannot.
    QString Start() {
        if (geteuid() != 0) return "cupsd with the cups-pdf backend needs root";
        for (const char *tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf"})
            if (!QFileInfo::exists(tool)) return QString("%1 is not installed").arg(tool);
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) return "poppler-utils are not installed";
        const QString ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
        if (!QFileInfo::exists(ppd)) return "the cups-pdf PPD is missing";
        if (!dir_.isValid()) return "no temporary folder";
        const QString d = dir_.path();
        for (const char *sub : {"spool", "tmp", "cache", "state", "log", "out"}) QDir(d).mkpath(sub);
        // The filters run as the lp user: the folders must be open to it.
        for (const QString &path : QDir(d).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QFile::setPermissions(d + "/" + path, QFileDevice::Permissions(0x7777));
        QFile::setPermissions(d, QFileDevice::Permissions(0x7777));
        TestSupport::WriteFile(d + "/cupsd.conf", QString("Listen %1/cups.sock\nLogLevel warn\nWebInterface no\n"
                                                          "Browsing off\n<Location />\nOrder allow,deny\nAllow all\n"
                                                          "</Location>\n")
                                                      .arg(d)
                                                      .toUtf8());
        TestSupport::WriteFile(d + "/cups-files.conf",
                               QString("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                       "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                       "PageLog %1/log/page_log\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\n")
                                   .arg(d)
                                   .toUtf8());
        // cups-pdf reads the settings of a queue "cups-pdf:/<name>" from /etc/cups/cups-pdf-<name>.conf.
        QByteArray settings = TestSupport::ReadFile("/etc/cups/cups-pdf.conf");
        if (settings.isEmpty()) return "/etc/cups/cups-pdf.conf cannot be read";
        settings += QString("\nOut %1/out\nTitlePref 1\nLabel 0\n").arg(d).toUtf8();
        config_ = "/etc/cups/cups-pdf-" + kQueue + ".conf";
        QFile config(config_);
        if (!config.open(QIODevice::WriteOnly) || config.write(settings) != settings.size())
            return "/etc/cups is not writable";
        config.close();

        daemon_.setProgram("/usr/sbin/cupsd");
        daemon_.setArguments({"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        daemon_.start();
        if (!daemon_.waitForStarted(5000)) return "cupsd did not start: " + daemon_.errorString();
        for (int i = 0; i < 50 && !QFileInfo::exists(d + "/cups.sock"); ++i) QThread::msleep(100);
        if (!QFileInfo::exists(d + "/cups.sock"))
            return "cupsd did not open its socket: " + QString::fromLocal8Bit(daemon_.readAllStandardError());
        qputenv("CUPS_SERVER", (d + "/cups.sock").toLocal8Bit());
        QProcess lpadmin;
        // Ghostscript, the default PostScript step, writes the fonts without their Unicode mapping;
        // through cairo the queue's PDF keeps its words readable.
        lpadmin.start("/usr/sbin/lpadmin", {"-p", kQueue, "-E", "-v", "cups-pdf:/" + kQueue, "-P", ppd, "-o",
                                            "pdftops-renderer-default=pdftocairo"});
        if (!lpadmin.waitForFinished(20000) || lpadmin.exitCode() != 0)
            return "lpadmin could not make the queue: " + QString::fromLocal8Bit(lpadmin.readAllStandardError());
        return {};
    }
    ~CupsServer() {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(5000)) daemon_.kill();
        }
        if (!config_.isEmpty()) QFile::remove(config_);
    }
    QString Out() const { return dir_.path() + "/out"; }
    // The next PDF file the queue writes (cups-pdf writes each as a whole), or empty after 30 s.
    QString WaitForNextPdf() {
        for (int i = 0; i < 300; ++i) {
            for (const QString &f : QDir(Out()).entryList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
                if (!seen_.contains(f)) {
                    seen_.insert(f);
                    QThread::msleep(300);
                    return Out() + "/" + f;
                }
            QThread::msleep(100);
        }
        return {};
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString config_;
    QSet<QString> seen_;
};

QString Output(const QString &program, const QStringList &arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfFacts {
    int pages = 0;
    QString size;
};
PdfFacts Facts(const QString &pdf) {
    PdfFacts facts;
    for (const QString &line : Output("pdfinfo", {pdf}).split('\n')) {
        if (line.startsWith("Pages:")) facts.pages = line.mid(6).trimmed().toInt();
        if (line.startsWith("Page size:")) facts.size = line.mid(10).trimmed();
    }
    return facts;
}

// The page of a PDF file at 5 pixels a millimetre, as the preview draws at 100 %.
QImage Rendered(const QString &pdf, int page, const QString &folder) {
    const QString stem = folder + "/page";
    Output("pdftoppm",
           {"-r", "127", "-f", QString::number(page), "-l", QString::number(page), "-png", "-singlefile", pdf, stem});
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

// How two pages at 5 pixels a millimetre compare, square millimetre by square millimetre: the
// squares with ink on either, and those whose mean grey differs by more than a little. Anti-aliasing
// and the fonts' hinting move single pixels; a misplaced or missing text moves whole squares.
struct Comparison {
    int inked = 0;
    int differing = 0;
};
Comparison Compare(const QImage &a, const QImage &b) {
    Comparison result;
    const int w = std::min(a.width(), b.width()) / 5, h = std::min(a.height(), b.height()) / 5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int ga = 0, gb = 0;
            for (int dy = 0; dy < 5; ++dy)
                for (int dx = 0; dx < 5; ++dx) {
                    ga += qGray(a.pixel(x * 5 + dx, y * 5 + dy));
                    gb += qGray(b.pixel(x * 5 + dx, y * 5 + dy));
                }
            ga /= 25;
            gb /= 25;
            if (ga < 200 || gb < 200) ++result.inked;
            if (std::abs(ga - gb) > 60) ++result.differing;
        }
    return result;
}

class RealPrinting : public PatternFixture {
protected:
    static void SetUpTestSuite() {
        server = new CupsServer;
        whyNot = new QString(server->Start());
    }
    static void TearDownTestSuite() {
        delete server;
        delete whyNot;
    }
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }
    // Labels of 70 x 37 mm, three by eight on the sheet, 30 records "Name <n>".
    std::unique_ptr<TPattern> Labels() {
        auto p = NewPattern("labels.tqp");
        TPatternSizeType *labels = SizeType("ptLabel70x37");
        p->SetSizeType(labels);
        p->SetPatternType(labels->PatternTypes.front().get());
        p->SetOrientation(orLandscape);
        TTextElement *name = AddText(*p, 4, 8, 62, 14);
        name->SetFontSize(20);
        name->SetText("Name 1");
        p->SetDataMode(dmMultiple);
        for (int i = 2; i <= 30; ++i) {
            p->InsertRecord();
            name->SetText("Name " + QString::number(i));
        }
        p->GoToRecord(1);
        return p;
    }
    // Prints through the dialog's run on the current printer, all records once.
    static void PrintAll(TPattern &p) {
        TPrintForm dialog(&p);
        dialog.show();
        Child<QRadioButton>(&dialog, "rbDataAll")->click();
        Child<QSpinBox>(&dialog, "seDataCopies")->setValue(1);
        Child<QPushButton>(&dialog, "bPrint")->click();
    }
    static QImage PreviewPage(TPattern &p, int page) {
        TPreviewForm preview(&p, nullptr);
        preview.show();
        Child<QSpinBox>(&preview, "ePageNo")->setValue(page);
        return preview.Page();
    }

    static CupsServer *server;
    static QString *whyNot;
};
CupsServer *RealPrinting::server = nullptr;
QString *RealPrinting::whyNot = nullptr;

TEST_F(RealPrinting, ASheetGoesThroughCupsToTheQueuesPdfAsThePreviewShowsIt) {
    if (!whyNot->isEmpty()) GTEST_SKIP() << "no CUPS print system here: " << whyNot->toStdString();
    ASSERT_TRUE(TQtPrinterDevice::QueueExists(kQueue));
    SetCurrentPrinter(std::make_shared<TQtPrinterDevice>(kQueue));
    auto p = Labels();
    PrintAll(*p);
    EXPECT_EQ(boxes.Texts().last(), LangString("rsPrintingWasFinished"));
    const QString pdf = server->WaitForNextPdf();
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote nothing into " << server->Out().toStdString();
    const PdfFacts facts = Facts(pdf);
    EXPECT_EQ(facts.pages, 2);  // 30 labels on sheets of 24
    EXPECT_TRUE(facts.size.contains("(A4)")) << facts.size.toStdString();
    const QStringList pages = Output("pdftotext", {pdf, "-"}).split('\f');
    ASSERT_GE(pages.size(), 2);
    // Each sheet holds its own records' names, in the order of the cells.
    for (int i = 1; i <= 30; ++i) {
        const QRegularExpression name(QString("\\bName %1\\b").arg(i));
        EXPECT_TRUE(pages[i <= 24 ? 0 : 1].contains(name)) << "Name " << i;
        EXPECT_FALSE(pages[i <= 24 ? 1 : 0].contains(name)) << "Name " << i;
    }

    // The printed sheet and the preview of page 2 at 100 %: both 5 pixels a millimetre.
    const QImage printed = Rendered(pdf, 2, server->Out());
    SetCurrentPrinter(std::make_shared<TQtPrinterDevice>(kQueue));
    const QImage shown = PreviewPage(*p, 2);
    ASSERT_FALSE(printed.isNull());
    EXPECT_LE(std::abs(printed.width() - shown.width()), 2);
    EXPECT_LE(std::abs(printed.height() - shown.height()), 2);
    const Comparison comparison = Compare(printed, shown);
    EXPECT_GT(comparison.inked, 100);  // six names
    EXPECT_LE(comparison.differing, comparison.inked / 10);
}

TEST_F(RealPrinting, APackSheetComesOutAsManyTimesAsItsCopies) {
    if (!whyNot->isEmpty()) GTEST_SKIP() << "no CUPS print system here: " << whyNot->toStdString();
    SetCurrentPrinter(std::make_shared<TQtPrinterDevice>(kQueue));
    auto p = Labels();
    ASSERT_TRUE(p->Save());
    TMultiPrintForm pack;
    pack.AddFiles({p->FileName()});
    pack.show();
    Child<QSpinBox>(&pack, "seCopies")->setValue(3);
    Child<QPushButton>(&pack, "bPrint")->click();
    EXPECT_EQ(boxes.Texts().last(), LangString("rsPrintingWasFinished"));
    const QString pdf = server->WaitForNextPdf();
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote nothing into " << server->Out().toStdString();
    EXPECT_EQ(Facts(pdf).pages, 3);
    // The pack's copies are the pack's: the next run on the same printer comes out once.
    PrintAll(*p);
    const QString next = server->WaitForNextPdf();
    ASSERT_FALSE(next.isEmpty()) << "the queue wrote nothing into " << server->Out().toStdString();
    EXPECT_EQ(Facts(next).pages, 2);  // 30 labels on sheets of 24, each sheet once
}

TEST_F(RealPrinting, ASheetPrintedToAPdfFileThroughQt) {
    const QString pdf = tempDir.path() + "/sheet.pdf";
    SetCurrentPrinter(TQtPrinterDevice::PdfFile(pdf));
    auto p = Labels();
    PrintAll(*p);
    SetCurrentPrinter(nullptr);  // the printer lets go of its file
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    const PdfFacts facts = Facts(pdf);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_TRUE(facts.size.contains("(A4)")) << facts.size.toStdString();
    const QString text = Output("pdftotext", {pdf, "-"});
    EXPECT_EQ(text.count("Name "), 30) << text.toStdString();
    EXPECT_TRUE(text.contains("Name 30"));
}

// A diploma of 297 x 210 mm, one to the sheet, with a text at its right edge.
std::unique_ptr<TPattern> Diploma(const QString &file) {
    auto p = std::make_unique<TPattern>(file);
    p->SetSizeType(SizeTypeCatalogue()->FindSizeType("ptUser"));
    p->SetWidth(297);
    p->SetHeight(210);
    p->SetOrientation(orLandscape);
    p->UserColumns = p->UserRows = 1;
    TTextElement *right = static_cast<TTextElement *>(p->AddElement(TPattern::ElementKind::Text, {230, 100}, {60, 20}));
    right->SetText("Right edge");
    return p;
}

TEST_F(RealPrinting, ASheetAcrossIsPrintedAcrossByTheBatchAndTheDialog) {
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    auto design = Diploma(Path("diploma.tqp"));
    ASSERT_TRUE(design->Save());
    TBatchJob batch;
    batch.design = Path("diploma.tqp");
    batch.output = Path("batch.pdf");
    QString errors;
    ASSERT_EQ(RunBatchJob(batch, &errors), beDone) << errors.toStdString();
    EXPECT_TRUE(Facts(batch.output).size.startsWith("842 x 595")) << Facts(batch.output).size.toStdString();
    EXPECT_TRUE(Output("pdftotext", {batch.output, "-"}).contains("Right edge"));

    const QString pdf = tempDir.path() + "/diploma.pdf";
    SetCurrentPrinter(TQtPrinterDevice::PdfFile(pdf));
    auto p = Diploma(Path("dialog.tqp"));
    TPrintForm dialog(p.get());
    dialog.show();
    EXPECT_GT(dialog.Example().width(), dialog.Example().height());
    Child<QPushButton>(&dialog, "bPrint")->click();
    SetCurrentPrinter(nullptr);
    EXPECT_TRUE(Facts(pdf).size.startsWith("842 x 595")) << Facts(pdf).size.toStdString();
    EXPECT_TRUE(Output("pdftotext", {pdf, "-"}).contains("Right edge"));
}

// Where the first word of a PDF's first page starts, in millimetres from the paper's corner.
QPointF FirstWordAt(const QString &pdf) {
    static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)")re");
    const QRegularExpressionMatch m = word.match(Output("pdftotext", {"-bbox", "-l", "1", pdf, "-"}));
    if (!m.hasMatch()) return {-1, -1};
    return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * 25.4 / 72;
}

// The queue's calibration moves what the batch and the dialog send to it, by its own millimetres
// on the paper; "--calibration none" and the other queues' calibrations leave it where it was.
TEST_F(RealPrinting, TheQueuesCalibrationMovesItsRunsOnThePaper) {
    if (!whyNot->isEmpty()) GTEST_SKIP() << "no CUPS print system here: " << whyNot->toStdString();
    auto p = Labels();
    ASSERT_TRUE(p->Save());
    const auto batch = [&](bool calibrated) {
        TBatchJob job;
        job.design = p->FileName();
        job.printer = kQueue;
        job.records = "1-3";
        job.noCalibration = !calibrated;
        QString errors;
        EXPECT_EQ(RunBatchJob(job, &errors), beDone) << errors.toStdString();
        return FirstWordAt(server->WaitForNextPdf());
    };
    SaveCalibration("another-queue", {-9, -9, 0, 0});
    const QPointF plain = batch(true);
    ASSERT_GE(plain.x(), 0);
    SaveCalibration(kQueue, {2, -1.5, 0, 0});
    const QPointF moved = batch(true);
    EXPECT_NEAR(moved.x() - plain.x(), 2, 0.1);
    EXPECT_NEAR(moved.y() - plain.y(), -1.5, 0.1);
    const QPointF none = batch(false);
    EXPECT_NEAR(none.x(), plain.x(), 0.05);
    EXPECT_NEAR(none.y(), plain.y(), 0.05);

    SetCurrentPrinter(std::make_shared<TQtPrinterDevice>(kQueue));
    PrintAll(*p);
    const QPointF dialog = FirstWordAt(server->WaitForNextPdf());
    EXPECT_NEAR(dialog.x(), moved.x(), 0.1);
    EXPECT_NEAR(dialog.y(), moved.y(), 0.1);
}

}  // namespace

namespace {

// The calibration is measured on the upright calibration sheet: a design across the queue's
// upright paper is corrected in the paper's millimetres (across and down the paper), whichever way
// its page is turned on it.
TEST_F(RealPrinting, ADesignAcrossTheQueuesPaperIsCalibratedInThePapersAxes) {
    if (!whyNot->isEmpty()) GTEST_SKIP() << "no CUPS print system here: " << whyNot->toStdString();
    auto design = Diploma(Path("across.tqp"));
    ASSERT_TRUE(design->Save());
    const auto printed = [&](QPointF offset, QPointF scale) {
        TBatchJob job;
        job.design = design->FileName();
        job.printer = kQueue;
        job.offset = offset;
        job.scale = scale;
        QString errors;
        EXPECT_EQ(RunBatchJob(job, &errors), beDone) << errors.toStdString();
        const QString pdf = server->WaitForNextPdf();
        EXPECT_FALSE(pdf.isEmpty()) << "the queue wrote nothing into " << server->Out().toStdString();
        // The queue's paper is upright.
        const QString size = Facts(pdf).size;
        EXPECT_TRUE(size.startsWith("595")) << size.toStdString();
        return FirstWordAt(pdf);
    };
    const QPointF plain = printed({0, 0}, {0, 0});
    ASSERT_GE(plain.x(), 0);
    struct Case {
        const char *name;
        QPointF offset, scale;
        QPointF landsAt;  // millimetres from the paper's corner
    } cases[] = {
        {"2 mm right, 1 mm down", {2, 1}, {0, 0}, plain + QPointF(2, 1)},
        {"1.5 mm left, 2.5 mm up", {-1.5, -2.5}, {0, 0}, plain + QPointF(-1.5, -2.5)},
        // Stretched from the paper's corner: what lies x mm across lands at 1.01 x.
        {"1 % larger", {0, 0}, {1, 1}, plain * 1.01},
        {"1 % wider, 1 mm down", {0, 1}, {1, 0}, QPointF(plain.x() * 1.01, plain.y() + 1)},
    };
    for (const Case &c : cases) {
        const QPointF at = printed(c.offset, c.scale);
        EXPECT_NEAR(at.x(), c.landsAt.x(), 0.15) << c.name;
        EXPECT_NEAR(at.y(), c.landsAt.y(), 0.15) << c.name;
    }
}

}  // namespace
