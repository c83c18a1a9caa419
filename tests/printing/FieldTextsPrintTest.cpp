#include "PatternFixture.h"
#include "TestSupport.h"
#include "printing/BatchJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <map>
#include <tuple>

namespace {

// Texts with fields printed into PDF files and read back with pdftotext.
class FieldTextsPrint : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        if (QProcess::execute("pdftotext", {"-v"}) < 0) GTEST_SKIP() << "pdftotext is not installed";
    }
    // A word of a printed page and where it is, in points.
    struct TWord {
        int page;
        double x, y;
        QString text;
    };
    // The words of a PDF file, page by page.
    static std::vector<TWord> Words(const QString &pdf) {
        QProcess run;
        run.start("pdftotext", {"-bbox", pdf, "-"});
        EXPECT_TRUE(run.waitForFinished(30000));
        const QString html = QString::fromUtf8(run.readAllStandardOutput());
        static const QRegularExpression item(
            R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
        std::vector<TWord> words;
        int page = 0;
        for (auto it = item.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(0) == "<page ") {
                ++page;
                continue;
            }
            words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
        }
        return words;
    }
    // A design of labels; with a text at the top left of each label.
    std::unique_ptr<TPattern> Labels(const QString &name) {
        auto p = NewPattern(name);
        p->SetSizeType(SizeType("ptLabel63x38"));
        p->SetPatternType(p->SizeType()->FindPatternType("ptLabelPlain"));
        return p;
    }
    static TTextElement *TopLeftText(TPattern &p, const QString &name) {
        TTextElement *text = AddText(p, 3, 3, 57, 32);
        text->SetName(name);
        text->SetAlignment(taLeftJustify);
        text->SetLayout(tlTop);
        text->SetFontSize(12);
        return text;
    }
    QString Print(TPattern &p, const QString &pdf) {
        EXPECT_TRUE(p.Save());
        TBatchJob job;
        job.design = p.FileName();
        job.output = Path(pdf);
        job.records = "All";
        job.dataCopies = 1;
        QString errors;
        EXPECT_EQ(RunBatchJob(job, &errors), beDone) << errors.toStdString();
        return job.output;
    }
};

// A three-line address from a CSV whose second record has no street: each label has three lines,
// or two where the empty line is left out. A line counts where it stands: the city of a label
// with its street line kept empty stands two lines below the name.
TEST_F(FieldTextsPrint, AnAddressHasThreeOrTwoLinesAsSet) {
    const QString csv = Path("addresses.csv");
    TestSupport::WriteFile(csv, QString::fromUtf8("Name;Street;City\r\n"
                                                  "Anna;Dluga;Krakow\r\n"
                                                  "Beata;;Lodz\r\n"
                                                  "Celina;Morska;Gdansk\r\n")
                                    .toUtf8());
    struct Person {
        const char *name, *street, *city;
    };
    const Person people[] = {{"Anna", "Dluga", "Krakow"}, {"Beata", "", "Lodz"}, {"Celina", "Morska", "Gdansk"}};
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "empty lines left out" : "empty lines kept");
        auto p = Labels(drop ? "dropped.tqp" : "kept.tqp");
        TTextElement *address = TopLeftText(*p, "Address");
        p->SetDataMode(dmDatabase);
        p->SetExtDataFile(csv);
        ASSERT_TRUE(p->HasExternalData());
        address->SetFieldText("{Name}\r\n{Street}\r\n{City}");
        address->SetHasFields(true);
        address->SetDropEmptyLines(drop);
        const std::vector<TWord> words = Words(Print(*p, drop ? "dropped.pdf" : "kept.pdf"));

        // Every word is one of the records' values: no field shows as written.
        QStringList printed, expected;
        for (const TWord &w : words) printed << w.text;
        for (const Person &person : people)
            for (const char *value : {person.name, person.street, person.city})
                if (*value) expected << value;
        printed.sort();
        expected.sort();
        ASSERT_EQ(printed, expected);

        const auto find = [&](const char *text) {
            const auto it = std::find_if(words.begin(), words.end(), [&](const TWord &w) { return w.text == text; });
            return *it;
        };
        const TWord anna = find("Anna");
        const double line = find("Dluga").y - anna.y;
        ASSERT_GT(line, 5);
        EXPECT_NEAR(find("Krakow").y - anna.y, 2 * line, 0.5);
        for (const Person &person : people) {
            const TWord name = find(person.name), city = find(person.city);
            EXPECT_NEAR(city.x, name.x, 0.5) << person.name;
            const int lines = static_cast<int>(std::lround((city.y - name.y) / line)) + 1;
            const int shown = !*person.street && drop ? 2 : 3;
            EXPECT_EQ(lines, shown) << person.name;
            if (*person.street) {
                EXPECT_NEAR(find(person.street).y - name.y, line, 0.5) << person.name;
            }
        }
    }
}

// The Windows version knows none of the keys of fields: it prints the text as last shown, the
// first record's address, on every label.
TEST_F(FieldTextsPrint, WithoutTheKeysOfFieldsTheTextAsLastShownPrints) {
    const QString csv = Path("addresses.csv");
    TestSupport::WriteFile(csv, QByteArray("Name;City\r\nAnna;Krakow\r\nBeata;Lodz\r\n"));
    auto p = Labels("fields.tqp");
    TTextElement *address = TopLeftText(*p, "Address");
    p->SetDataMode(dmDatabase);
    p->SetExtDataFile(csv);
    address->SetFieldText("{Name}\r\n{City}");
    address->SetHasFields(true);
    ASSERT_TRUE(p->Save());
    QString file = QString::fromUtf8(TestSupport::ReadFile(p->FileName()));
    file.remove(QRegularExpression("(?m)^(Fields|FieldText|DropEmptyLines)=.*\\r?\\n"));
    auto windows = NewPattern("windows.tqp");
    TestSupport::WriteFile(windows->FileName(), file.toUtf8());
    windows->Load();
    QStringList printed;
    for (const TWord &w : Words(Print(*windows, "windows.pdf"))) printed << w.text;
    EXPECT_EQ(printed, QStringList({"Anna", "Krakow", "Anna", "Krakow"}));
}

// An old design whose text holds braces, next to a text named as they name: the braces print.
TEST_F(FieldTextsPrint, BracesOfAnOldDesignPrintAsWritten) {
    auto p = Labels("old.tqp");
    TopLeftText(*p, "Title")->SetText("Doctor");
    TTextElement *braces = TopLeftText(*p, "Braces");
    braces->SetBounds(3, 20, 57, 15);
    braces->SetText("{Title} {#}");
    const std::vector<TWord> words = Words(Print(*p, "old.pdf"));
    QSet<QString> printed;
    for (const TWord &w : words) printed.insert(w.text);
    EXPECT_EQ(printed, QSet<QString>({"Doctor", "{Title}", "{#}"}));
}

// A design bound to a sheet prints the same labels from an Excel workbook, an old Excel file, an
// OpenDocument spreadsheet (the same data saved by each program) and a CSV export of it. The sheet
// has no header row: its columns are named by their letters.
TEST_F(FieldTextsPrint, ASheetPrintsTheSameLabelsFromEveryFormat) {
    const QString csv = Path("issue2.csv");
    TestSupport::WriteFile(csv, "A;B\r\n1;a\r\n2;b\r\n3;c\r\n");
    const auto labels = [&](const QString &data, const QString &sheet) {
        const QString name = QFileInfo(data).suffix();
        auto p = Labels(name + ".tqp");
        TTextElement *text = TopLeftText(*p, "Row");
        p->SetDataMode(dmDatabase);
        p->SetExtDataHeaderRow(sheet.isEmpty());
        p->SetExtDataFile(data, 0, sheet);
        EXPECT_EQ(p->ExtDataTable(), sheet);
        text->SetFieldText("{A} {B}");
        text->SetHasFields(true);
        std::vector<std::tuple<int, long, long, QString>> printed;
        for (const TWord &w : Words(Print(*p, name + ".pdf")))
            printed.emplace_back(w.page, std::lround(w.x * 10), std::lround(w.y * 10), w.text);
        return printed;
    };
    const auto fromCsv = labels(csv, {});
    QStringList texts;
    for (const auto &word : fromCsv) texts << std::get<3>(word);
    ASSERT_EQ(texts, QStringList({"1", "a", "2", "b", "3", "c"}));
    for (const char *workbook : {"issues.xlsx", "issues.ods", "issues.xls"}) {
        SCOPED_TRACE(workbook);
        const QString copy = Path(workbook);
        ASSERT_TRUE(
            QFile::copy(QDir(TestSupport::TestDataDir()).filePath(QStringLiteral("workbooks/") + workbook), copy));
        EXPECT_EQ(labels(copy, "issue2"), fromCsv);
    }
}

}  // namespace
