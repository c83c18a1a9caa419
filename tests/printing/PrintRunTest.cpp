#include "PatternFixture.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include <QImage>
#include <QPainter>

namespace {

// What was drawn of every copy: the text the pattern's text element shows, and the running number
// and the date its fields show.
struct TDrawLog {
    std::vector<QString> texts;
    QStringList numbered;  // "<text>:<number>"
    std::vector<QDate> dates;
    void Clear() { *this = TDrawLog(); }
};

// An element that remembers every copy drawn in the log.
class RecordingElement : public TElement {
public:
    RecordingElement(TPattern *pattern, TDrawLog *log) : TElement(pattern, "Recorder"), log_(log) {}
    TElementKind Kind() const override { return TElementKind::Graph; }
    QString ClassName() const override { return "TRecordingElement"; }
    QString ValueText() const override { return {}; }
    bool ValueEditable() const override { return false; }
    void Draw(QPainter &, const QRect &, const TDeviceMapping &) const override {
        const QString text = static_cast<TTextElement *>(pattern_->FindElement("Text1"))->Text();
        const TTextFields::TValues fields = pattern_->FieldValues();
        log_->texts.push_back(text);
        log_->numbered << text + ":" + fields.number();
        log_->dates.push_back(fields.date);
    }

private:
    TDrawLog *log_;
};

class PrintRuns : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", 25, 210, 297, 0));
        pattern = NewPattern();
        // Ten copies of 40 x 55 mm, 2 x 5, lie whole on the test's A4 sheet.
        pattern->SetHeight(55);
        TTextElement *t = AddText(*pattern);
        log.Clear();
        new RecordingElement(pattern.get(), &log);
        t->SetText("r1");
    }
    void TearDown() override {
        pattern.reset();
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }
    void SetRecords(int count) {
        auto *t = static_cast<TTextElement *>(pattern->FindElement("Text1"));
        pattern->SetDataMode(dmMultiple);
        for (int i = 2; i <= count; ++i) {
            pattern->InsertRecord();
            t->SetText("r" + QString::number(i));
        }
        pattern->GoToRecord(1);
    }
    // A run over the test's 2 x 5 cells: so many records, the range, copies of the data and positions.
    struct TRun {
        int records;
        const char *range;
        int dataCopies;
        const char *positions;
    };
    void Prepare(TPatternCanvas &canvas, const TRun &run) {
        SetRecords(run.records);
        canvas.Rows = 5;
        canvas.Columns = 2;
        canvas.DataCopies = run.dataCopies;
        canvas.SetRecordRange(run.range);
        canvas.SetPositions(run.positions);
    }
    // Draws every page of the run and returns the records of each page's copies.
    std::vector<QStringList> Walk(TPatternCanvas &canvas) {
        std::vector<QStringList> pages;
        for (int page = 1; page <= canvas.PageCount(); ++page) {
            log.Clear();
            canvas.DrawPage(page);
            pages.push_back(QStringList(log.texts.begin(), log.texts.end()));
        }
        return pages;
    }
    std::unique_ptr<TPattern> pattern;
    TDrawLog log;
    QImage surface{10, 10, QImage::Format_RGB32};
};

QStringList Repeat(const QString &value, int n) { return QStringList(n, value); }
QStringList Records(std::initializer_list<int> numbers) {
    QStringList l;
    for (int n : numbers) l << "r" + QString::number(n);
    return l;
}

TEST_F(PrintRuns, RecordWalks) {
    struct Case {
        const char *name;
        TRun run;
        std::vector<QStringList> pages;
    };
    QStringList page1, page2, page3;
    for (int i = 1; i <= 10; ++i) page1 << "r" + QString::number(i);
    for (int i = 11; i <= 20; ++i) page2 << "r" + QString::number(i);
    for (int i = 21; i <= 25; ++i) page3 << "r" + QString::number(i);
    const std::vector<Case> cases = {
        {"current, 25 copies", {3, "Current", 25, ""}, {Repeat("r1", 10), Repeat("r1", 10), Repeat("r1", 5)}},
        {"all, 3 records twice", {3, "All", 2, ""}, {Records({1, 2, 3, 1, 2, 3})}},
        {"all, 25 records", {25, "All", 1, ""}, {page1, page2, page3}},
        {"list 1-3,8", {10, "1-3,8", 1, ""}, {Records({1, 2, 3, 8})}},
        {"list in written order", {10, "5-6, 2", 1, ""}, {Records({5, 6, 2})}},
        {"current, 0 copies", {3, "Current", 0, ""}, {Repeat("r1", 1)}},
        {"all, 0 copies", {12, "All", 0, ""}, {page1}},
        {"positions", {3, "Current", 10, "1-3,5,10"}, {Repeat("r1", 5)}},
        {"positions walk the records", {12, "All", 1, "1-3,5,10"}, {Records({1, 2, 3, 4, 5}), Records({11, 12})}},
    };
    for (const Case &c : cases) {
        SetUp();
        QPainter painter(&surface);
        TPatternCanvas canvas(&painter, pattern.get(), pdScreen);
        Prepare(canvas, c.run);
        EXPECT_EQ(Walk(canvas), c.pages) << c.name;
        painter.end();
        TearDown();
    }
}

TEST_F(PrintRuns, RangeTexts) {
    struct Case {
        const char *text;
        bool ok;
        std::vector<std::pair<int, int>> ranges;
    } cases[] = {
        {"1 - 3 ; 5", true, {{1, 3}, {5, 5}}},
        {"3-5-7", true, {{3, 5}}},
        {"1-10,30-40,5,6", true, {{1, 10}, {30, 40}, {5, 5}, {6, 6}}},
        {"5-3", false, {}},
        {"-3", false, {}},
        {"", false, {}},
        {"2,x,4", false, {{2, 2}}},
        {",,;", false, {}},
        // Counts past what an int32_t holds were signed overflow, not a refusal.
        {"1-2147483647", true, {{1, 2147483647}}},
        {"0-2147483647", false, {}},
    };
    for (const Case &c : cases) {
        std::vector<TPrintRange> ranges;
        if (c.ok) {
            ParseRangeList(c.text, ranges);
        } else {
            try {
                ParseRangeList(c.text, ranges);
                ADD_FAILURE() << c.text;
            } catch (const EError &e) {
                EXPECT_EQ(e.Message(), LangString("rsWrongPrintRange"));
            }
        }
        std::vector<std::pair<int, int>> got;
        for (const TPrintRange &r : ranges) got.push_back({r.First, r.Last});
        EXPECT_EQ(got, c.ranges) << c.text;
    }
    QPainter painter(&surface);
    TPatternCanvas canvas(&painter, pattern.get(), pdScreen);
    canvas.SetPositions("   ");
    EXPECT_TRUE(canvas.Positions.empty());
    EXPECT_TRUE(canvas.IsPositionSelected(7));
    EXPECT_THROW(canvas.SetRecordRange(" "), EError);
    canvas.SetRecordRange("Current");
    EXPECT_THROW(canvas.RangeRecordCount(), EError);
    EXPECT_THROW(canvas.FirstRecord(), EError);
    EXPECT_THROW(canvas.CurrentRange(), EError);
}

TEST_F(PrintRuns, SheetsAreUncollatedAndTheDataPositionComesBack) {
    SetRecords(12);
    pattern->GoToRecord(7);
    TImagePrintJob job;
    QPainter *none = nullptr;
    TPatternCanvas canvas(none, pattern.get(), pdScreen);
    canvas.Rows = 5;
    canvas.Columns = 2;
    canvas.SetRecordRange("All");
    canvas.PageCopies = 3;
    std::vector<int> busy;
    TPrintRunHooks hooks{[&] { busy.push_back(1); }, [&] { busy.push_back(0); }};
    RunPrint(canvas, job, 7, hooks);
    ASSERT_EQ(job.Pages().size(), 6u);
    EXPECT_TRUE(job.Ended());
    EXPECT_EQ(job.Title(), "Paper Tessara - design.tqp");
    EXPECT_EQ(QStringList(log.texts.begin(), log.texts.end()),
              QStringList() + Records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) + Records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) +
                  Records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) + Records({11, 12}) + Records({11, 12}) + Records({11, 12}));
    EXPECT_EQ(pattern->Records().RecNo(), 7);
    EXPECT_EQ(boxes.Texts(), QStringList{LangString("rsPrintingWasFinished")});
    EXPECT_EQ(busy.front(), 1);
    EXPECT_EQ(busy.back(), 0);
}

// Only the cells that lie whole on the sheet (the printer's paper, A4 here) are positions: a layout
// that runs off the paper prints its records on the cells on it and goes on to the next sheet,
// instead of drawing them where no paper is.
TEST_F(PrintRuns, CellsOffTheSheetAreNoPositions) {
    struct Case {
        const char *name;
        double width, height;
        int columns, rows;
        double left, top, spaceY;
        int sheetColumns, sheetRows;
    } cases[] = {
        {"3 x 8 of 70 mm", 70, 70, 3, 8, 0, 0, 0, 3, 4},
        {"labels edge to edge", 70, 37, 3, 8, 0, 0.5, 0, 3, 8},
        {"a margin pushes a column off", 70, 70, 3, 8, 10, 0, 0, 2, 4},
        {"gaps push a row off", 70, 37, 3, 8, 0, 0, 1, 3, 7},
        {"a row of 5 on upright paper", 70, 70, 5, 1, 0, 0, 0, 3, 1},
        {"one copy larger than the paper", 300, 400, 1, 1, 0, 0, 0, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pattern->SetWidth(c.width);
        pattern->SetHeight(c.height);
        pattern->SetOrientation(c.width > c.height ? orLandscape : orPortrait);
        TPatternCanvas canvas(nullptr, pattern.get(), pdScreen);
        canvas.Columns = c.columns;
        canvas.Rows = c.rows;
        canvas.LeftMargin = c.left;
        canvas.TopMargin = c.top;
        canvas.SpaceY = c.spaceY;
        EXPECT_EQ(canvas.SheetColumns(), c.sheetColumns);
        EXPECT_EQ(canvas.SheetRows(), c.sheetRows);
        EXPECT_EQ(canvas.CellsPerPage(), c.sheetColumns * c.sheetRows);
        EXPECT_EQ(canvas.LayoutCells(), c.columns * c.rows);
    }

    // A printer that turns its paper across for a sheet wider than high gives the row more room.
    pattern->SetWidth(70);
    pattern->SetHeight(70);
    {
        SetCurrentPrinter(TQtPrinterDevice::PdfFile(Path("across.pdf")));
        TPatternCanvas canvas(nullptr, pattern.get(), pdScreen);
        canvas.Columns = 5;
        canvas.Rows = 1;
        canvas.TurnPrinterToSheet();
        EXPECT_EQ(canvas.SheetColumns(), 4);
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", 25, 210, 297, 0));
    }

    // 24 records on 3 x 8 cells of 70 mm: 12 a sheet, none left out; positions count the cells on
    // the sheet.
    SetRecords(24);
    QPainter painter(&surface);
    TPatternCanvas canvas(&painter, pattern.get(), pdScreen);
    canvas.Columns = 3;
    canvas.Rows = 8;
    canvas.SetRecordRange("All");
    QStringList page1, page2;
    for (int i = 1; i <= 12; ++i) page1 << "r" + QString::number(i);
    for (int i = 13; i <= 24; ++i) page2 << "r" + QString::number(i);
    EXPECT_EQ(Walk(canvas), (std::vector<QStringList>{page1, page2}));
    canvas.SetPositions("12-13");  // the last cell on the sheet, and one off it
    EXPECT_EQ(Walk(canvas), (std::vector<QStringList>{Records({1}), Records({13})}));
    EXPECT_EQ(canvas.CellsOnSheetNote(), LangString("fsCellsOnSheet").arg(12).arg(24));
}

// A run of more sheets than a run prints is refused before anything is asked or printed, however
// large the counts (their product would overflow an int).
TEST_F(PrintRuns, TooManySheetsAreRefused) {
    SetRecords(3);
    struct Case {
        const char *range;
        int dataCopies, pageCopies;
        int64_t sheets;  // of the run, 0 where the numbers only have to be refused
        bool refused;
    } cases[] = {
        {"Current", 10, 1'000'000, 1'000'000, false}, {"Current", 10, 1'000'001, 1'000'001, true},
        {"Current", 10'000'000, 1, 1'000'000, false}, {"Current", INT32_MAX, 1, 0, true},
        {"All", INT32_MAX, INT32_MAX, 0, true},       {"1-3,1-3", 9999, 9999, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.range) + " " + std::to_string(c.dataCopies) + " " + std::to_string(c.pageCopies));
        TPatternCanvas canvas(nullptr, pattern.get(), pdScreen);
        canvas.Rows = 5;
        canvas.Columns = 2;
        canvas.SetRecordRange(c.range);
        canvas.DataCopies = c.dataCopies;
        canvas.PageCopies = c.pageCopies;
        if (c.sheets) {
            EXPECT_EQ(canvas.SheetCount(), c.sheets);
        }
        EXPECT_GE(canvas.SheetCount(), 1);
        if (!c.refused) {
            EXPECT_NO_THROW(canvas.CheckRunSize());
            continue;
        }
        EXPECT_THROW(canvas.CheckRunSize(), ERunSizeError);
        TImagePrintJob job;
        boxes.shown.clear();
        EXPECT_THROW(RunPrint(canvas, job, 1), ERunSizeError);
        EXPECT_TRUE(job.Pages().empty());
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(PrintRuns, AnErrorAbortsTheJobAndSaysSo) {
    TImagePrintJob job;
    TPatternCanvas canvas(nullptr, pattern.get(), pdScreen);
    canvas.Rows = canvas.Columns = 1;
    canvas.SetRecordRange("All");
    // A picture that turns out not to decode when it is printed.
    TestSupport::WriteFile(Path("broken.png"), "not a picture");
    TGraphElement *g = AddGraph(*pattern);
    ASSERT_TRUE(g->LoadPicture(Path("broken.png")));  // without an editor only its existence counts
    EXPECT_THROW(RunPrint(canvas, job, 1), EError);
    EXPECT_TRUE(job.Aborted());
    EXPECT_EQ(boxes.Texts().last(), LangString("rsPrintingWasTerminated"));
}

TEST_F(PrintRuns, AllOverAnEmptyDataSetIsAClearError) {
    auto empty = NewPattern("empty.tqp");
    TPatternCanvas canvas(nullptr, empty.get(), pdScreen);
    canvas.Rows = canvas.Columns = 1;
    canvas.SetRecordRange("All");
    EXPECT_EQ(canvas.PageCount(), 1);
    try {
        canvas.FirstRecordOfPage(1);
        FAIL();
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), LangString("rsNoRecordsToPrint"));
    }
}

// The running number of every copy a run prints, over records, copies of the data, record lists
// and positions, as the page walk gives it to the texts; and what the print dialog announces of the
// run before it starts.
TEST_F(PrintRuns, CopiesAreNumberedOverRecordsAndCopiesWithLeadingZeros) {
    struct Case {
        const char *name;
        TRun run;
        TRunningNumber numbering;
        QStringList drawn;  // every copy of every page, in the order printed
        int64_t first, last, next;
    };
    const Case cases[] = {
        {"per record, 3 records twice",
         {3, "All", 2, ""},
         TRunningNumber{.start = 1, .step = 1, .digits = 3, .perCopy = false},
         QStringList({"r1:001", "r2:002", "r3:003", "r1:001", "r2:002", "r3:003"}),
         1,
         3,
         4},
        {"per copy, 3 records twice",
         {3, "All", 2, ""},
         TRunningNumber{.start = 1, .step = 1, .digits = 3, .perCopy = true},
         QStringList({"r1:001", "r2:002", "r3:003", "r1:004", "r2:005", "r3:006"}),
         1,
         6,
         7},
        {"per copy over two pages, from 98 by 1",
         {6, "All", 2, ""},
         TRunningNumber{.start = 98, .step = 1, .digits = 4, .perCopy = true},
         QStringList({"r1:0098", "r2:0099", "r3:0100", "r4:0101", "r5:0102", "r6:0103", "r1:0104", "r2:0105", "r3:0106",
                      "r4:0107", "r5:0108", "r6:0109"}),
         98,
         109,
         110},
        {"per record, a list of records by 10",
         {10, "2-3,7", 1, ""},
         TRunningNumber{.start = 100, .step = 10, .digits = 0, .perCopy = false},
         QStringList({"r2:100", "r3:110", "r7:120"}),
         100,
         120,
         130},
        {"per copy, the current record 4 times, counting down",
         {3, "Current", 4, ""},
         TRunningNumber{.start = 3, .step = -1, .digits = 2, .perCopy = true},
         QStringList({"r1:03", "r1:02", "r1:01", "r1:00"}),
         3,
         0,
         -1},
        {"per record, the current record 4 times",
         {3, "Current", 4, ""},
         TRunningNumber{.start = 7, .step = 1, .digits = 0, .perCopy = false},
         QStringList({"r1:7", "r1:7", "r1:7", "r1:7"}),
         7,
         7,
         8},
        // Positions leave cells free: the copies printed are numbered one after another, and
        // the records the walk passes over have their own numbers.
        {"per copy, positions",
         {12, "All", 1, "1-3,5,10"},
         TRunningNumber{.start = 1, .step = 1, .digits = 2, .perCopy = true},
         QStringList({"r1:01", "r2:02", "r3:03", "r4:04", "r5:05", "r11:06", "r12:07"}),
         1,
         7,
         8},
        {"per record, positions",
         {12, "All", 1, "1-3,5,10"},
         TRunningNumber{.start = 1, .step = 1, .digits = 2, .perCopy = false},
         QStringList({"r1:01", "r2:02", "r3:03", "r4:04", "r5:05", "r11:11", "r12:12"}),
         1,
         12,
         13},
        // A run that prints nothing announces no numbers.
        {"positions off the sheet", {3, "All", 1, "11-12"}, TRunningNumber{}, QStringList(), 0, 0, 0},
        {"negative numbers keep their sign before the zeros",
         {2, "All", 1, ""},
         TRunningNumber{.start = -1, .step = 1, .digits = 3, .perCopy = false},
         QStringList({"r1:-001", "r2:000"}),
         -1,
         0,
         1},
    };
    for (const Case &c : cases) {
        SetUp();
        QPainter painter(&surface);
        TPatternCanvas canvas(&painter, pattern.get(), pdScreen);
        Prepare(canvas, c.run);
        pattern->SetRunningNumber(c.numbering);
        const TPatternCanvas::TRunNumbers numbers = canvas.RunNumbers();
        for (int page = 1; page <= canvas.PageCount(); ++page) canvas.DrawPage(page);
        EXPECT_EQ(log.numbered, c.drawn) << c.name;
        EXPECT_EQ(numbers.count, c.drawn.size()) << c.name;
        EXPECT_EQ(numbers.first, c.first) << c.name;
        EXPECT_EQ(numbers.last, c.last) << c.name;
        EXPECT_EQ(numbers.next, c.next) << c.name;
        // Between pages and after the run the design shows its first number again.
        EXPECT_EQ(pattern->FieldItem(), 0) << c.name;
        painter.end();
        TearDown();
    }
}

// Sheet copies repeat a sheet as it is, numbers included; the date of the run is the day it began
// on every copy, and afterwards the design shows today's again.
TEST_F(PrintRuns, ARunRepeatsItsSheetsAndKeepsOneDate) {
    TImagePrintJob job;
    TPatternCanvas canvas(nullptr, pattern.get(), pdScreen);
    Prepare(canvas, {3, "All", 1, ""});
    pattern->SetRunningNumber(TRunningNumber{.start = 1, .step = 1, .digits = 0, .perCopy = true});
    canvas.PageCopies = 2;
    ASSERT_TRUE(RunPrint(canvas, job, 1));
    EXPECT_EQ(log.numbered, QStringList({"r1:1", "r2:2", "r3:3", "r1:1", "r2:2", "r3:3"}));
    ASSERT_EQ(log.dates.size(), 6u);
    for (const QDate &date : log.dates) EXPECT_EQ(date, log.dates.front());
    EXPECT_EQ(pattern->FieldItem(), 0);
    EXPECT_EQ(pattern->FieldDate(), QDate::currentDate());
}

}  // namespace
