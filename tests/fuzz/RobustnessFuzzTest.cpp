// Mutated designs, tables and pictures through the whole program: each mutant is loaded and one
// page is printed by the program itself (a batch run into a picture), in a process of its own with
// a time limit, so that a crash, a hang or a sanitizer report fails the case it came from. Every
// run must end with one of the documented exit codes, and a failure with one line that says why.
// In this process, with a fixed seed too: rows of the earlier version's database through the
// import, and generated designs saved, read back and saved again.

#include "../data/DataTestHelpers.h"
#include "../import/LegacyDatabase.h"
#include "MetafileBytes.h"
#include "TestSupport.h"
#include "patterns/Element.h"
#include "patterns/ElementProperties.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace {

constexpr unsigned kSeed = 20261216;
constexpr int kMutantsPerSource = 24;
constexpr int kSecondsPerRun = 60;  // a sanitizer build starts slowly; a hang takes far longer

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

RunResult RunBatch(const QString &design, const QString &png) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Sanitizer reports end the run with a code of their own, never one of the program's.
    env.insert("ASAN_OPTIONS", "exitcode=86:detect_leaks=0");
    env.insert("UBSAN_OPTIONS", "halt_on_error=1:exitcode=87:print_stacktrace=1");
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + "/tessara",
                  {"--print", design, "--png", png, "--zoom", "20"});
    RunResult r;
    r.finished = process.waitForFinished(kSecondsPerRun * 1000);
    if (!r.finished) {
        process.kill();
        process.waitForFinished();
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return r;
}

void ExpectOrdinaryEnd(const RunResult &r, const std::string &what) {
    ASSERT_TRUE(r.finished) << what << ": no result within " << kSecondsPerRun << " s";
    EXPECT_TRUE(r.exitCode >= 0 && r.exitCode <= 3) << what << ": exit " << r.exitCode << "\n"
                                                    << r.errors.toStdString();
    if (r.exitCode == 0) {
        // A run that succeeds says nothing but a warning (a layout larger than the paper).
        EXPECT_TRUE(r.errors.isEmpty() || (r.errors.count('\n') == 1 && r.errors.startsWith("tessara: warning: ")))
            << what << ": " << r.errors.toStdString();
    } else if (r.exitCode > 0 && r.exitCode <= 3) {
        EXPECT_EQ(r.errors.count('\n'), 1) << what << ": " << r.errors.toStdString();
        EXPECT_GT(r.errors.trimmed().size(), 12) << what << ": an empty message";
    }
}

// Byte-level damage of a binary file: flipped bits, overwritten runs, extreme header values,
// truncation and stretches of garbage, as a damaged disk or a hostile sender makes them.
QByteArray MutateBytes(QByteArray bytes, std::mt19937 &random) {
    if (bytes.isEmpty()) return bytes;
    std::uniform_int_distribution<int> kind(0, 4);
    const auto at = [&](qsizetype limit) {
        return std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(0, limit - 1))(random);
    };
    const int edits = std::uniform_int_distribution<int>(1, 6)(random);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        switch (kind(random)) {
        case 0:
            bytes[at(bytes.size())] ^= static_cast<char>(1 << std::uniform_int_distribution<int>(0, 7)(random));
            break;
        case 1: {
            const qsizetype from = at(bytes.size());
            for (qsizetype i = from; i < std::min(bytes.size(), from + 8); ++i) bytes[i] = '\xFF';
            break;
        }
        case 2:
            bytes[at(std::min<qsizetype>(bytes.size(), 64))] = static_cast<char>(random() & 0xFF);
            break;  // headers
        case 3: bytes.truncate(at(bytes.size()) + 1); break;
        default: {
            const qsizetype from = at(bytes.size());
            for (qsizetype i = from; i < std::min(bytes.size(), from + 32); ++i)
                bytes[i] = static_cast<char>(random() & 0xFF);
        }
        }
    }
    return bytes;
}

// Line-level damage of a design: values replaced by extreme or malformed ones, lines dropped,
// doubled or cut, as a hand edit or a broken transfer leaves them.
QByteArray MutateDesign(const QByteArray &design, std::mt19937 &random) {
    static const char *const values[] = {"-1e300",
                                         "1e308",
                                         "2147483647",
                                         "-2147483648",
                                         "100000000",
                                         "0",
                                         "-1",
                                         "nan",
                                         "",
                                         "$FFFFFFFF",
                                         "1,5",
                                         "abc",
                                         "65536",
                                         "#NEWREC##NEWREC#",
                                         "PatternElement_",
                                         "Tekst1",
                                         "C:\\no\\such\\logo.jpg",
                                         "/dev/zero",
                                         "."};
    QList<QByteArray> lines = design.split('\n');
    const int edits = std::uniform_int_distribution<int>(1, 5)(random);
    for (int e = 0; e < edits && !lines.isEmpty(); ++e) {
        const qsizetype i = std::uniform_int_distribution<qsizetype>(0, lines.size() - 1)(random);
        QByteArray &line = lines[i];
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0: {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0) line = line.left(eq + 1) + values[random() % std::size(values)] + "\r";
            break;
        }
        case 1: lines.removeAt(i); break;
        case 2: lines.insert(i, line); break;
        case 3: line.truncate(std::uniform_int_distribution<qsizetype>(0, line.size())(random)); break;
        default: line = MutateBytes(line, random);
        }
    }
    return lines.join('\n');
}

QByteArray DesignBoundTo(const QString &table, const QString &tableName) {
    // A text bound to each of the first columns, so that printing reads every kind of value.
    QByteArray text = "[Pattern options]\r\nWidth=85\r\nHeight=55\r\nPatternSizeType=ptBusinessCards\r\nExtDataFile=" +
                      table.toUtf8() + "\r\nExtDataTable=" + tableName.toUtf8() + "\r\n";
    QStringList columns;
    try {
        const auto data = DataTest::Open(table, tableName);
        for (int i = 0; i < std::min(5, data->FieldCount()); ++i) columns << data->FieldName(i);
    } catch (const std::exception &) {
    }
    for (int i = 0; i < columns.size(); ++i)
        text += "[PatternElement_T" + QByteArray::number(i) +
                "]\r\nClassType=TTextElement\r\nLeft=1\r\nTop=" + QByteArray::number(1 + 10 * i) +
                "\r\nWidth=80\r\nHeight=9\r\nDataColumn=" + columns[i].toUtf8() + "\r\n";
    return text;
}

struct Source {
    const char *name;
    const char *design;  // a design of the project's, mutated itself; or empty
    const char *table;   // a real table whose file (or memo file) is mutated; or empty
    const char *memo;
    const char *tableName;
};

void PrintTo(const Source &source, std::ostream *out) { *out << source.name; }

class RobustnessFuzz : public ::testing::TestWithParam<Source> {};

TEST_P(RobustnessFuzz, MutantsEndInAnOrdinaryWay) {
    const Source &s = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(kSeed + static_cast<unsigned>(qHash(QByteArray(s.name))));
    const QString png = dir.filePath("page.png");
    for (int m = 0; m < kMutantsPerSource; ++m) {
        const std::string what = std::string(s.name) + " mutant " + std::to_string(m);
        QString design = dir.filePath("design.tqp");
        if (*s.design) {
            TestSupport::WriteFile(
                design, MutateDesign(TestSupport::ReadFile(QString(TESSARA_SOURCE_DIR) + "/" + s.design), random));
        } else {
            QString original = DataTest::TestFile(s.table);
            if (QString(s.table).endsWith(".csv")) {
                // No outside CSV file is needed: a small one in both code pages' letters.
                original = dir.filePath("source/" + QString(s.table));
                QDir().mkpath(dir.filePath("source"));
                TestSupport::WriteFile(
                    original, QString::fromUtf8("Name;City;Note\r\n\"Zofia Żak\";Kraków;\"a \"\"quoted\"\" note\"\r\n"
                                                "Jan;Łódź;\r\nEwa;\"Gdańsk\";x;y\r\n")
                                  .toUtf8());
            }
            const QString table = dir.filePath(QFileInfo(original).fileName());
            QByteArray tableBytes = TestSupport::ReadFile(original);
            QByteArray memoBytes = *s.memo ? TestSupport::ReadFile(DataTest::TestFile(s.memo)) : QByteArray();
            // Damage the memo file in every other mutant where there is one: that is where the
            // readers follow pointers.
            if (*s.memo && m % 2 == 1)
                memoBytes = MutateBytes(memoBytes, random);
            else
                tableBytes = MutateBytes(tableBytes, random);
            TestSupport::WriteFile(table, tableBytes);
            if (*s.memo) TestSupport::WriteFile(dir.filePath(QFileInfo(QString(s.memo)).fileName()), memoBytes);
            // The design names its columns from the undamaged table.
            const QString pristine = dir.filePath("pristine");
            QDir().mkpath(pristine);
            QFile::copy(original, pristine + "/" + QFileInfo(original).fileName());
            if (*s.memo)
                QFile::copy(DataTest::TestFile(s.memo), pristine + "/" + QFileInfo(QString(s.memo)).fileName());
            QByteArray text = DesignBoundTo(pristine + "/" + QFileInfo(original).fileName(), s.tableName);
            text.replace((pristine + "/").toUtf8(), (dir.path() + "/").toUtf8());
            TestSupport::WriteFile(design, text);
        }
        ExpectOrdinaryEnd(RunBatch(design, png), what);
        if (HasFatalFailure()) return;
    }
}

const Source kSources[] = {
    {"WindowsCard", "tests/patterns/fixtures/windows-business-card.tqp", "", "", ""},
    {"DBase", "", "dbase/cp1251.dbf", "", ""},
    {"DBaseMemo", "", "dbase/dbase_83.dbf", "dbase/dbase_83.dbt", ""},
    {"DBaseIVMemo", "", "dbase/BDE_TEST_4_512.dbf", "dbase/BDE_TEST_4_512.DBT", ""},
    {"Paradox", "", "paradox/AREACODE.DB", "", ""},
    {"ParadoxMemo", "", "paradox/CUSTOMER.DB", "paradox/CUSTOMER.MB", ""},
    {"Access", "", "access/testV1997.mdb", "", ""},
    {"Csv", "", "people.csv", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Sources, RobustnessFuzz, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source> &info) { return std::string(info.param.name); });

// ---- pictures ----

constexpr int kMutantsPerPicture = 12;

QByteArray Encoded(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Halves() {
    QImage image(48, 24, QImage::Format_RGB32);
    image.fill(Metafiles::kBlue);
    QPainter(&image).fillRect(QRect(0, 0, 24, 24), Metafiles::kRed);
    return image;
}

// An SVG with a picture of its own, one beside it and shapes: damage reaches the references too.
QByteArray RichSvg() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"48\" "
           "height=\"24\" viewBox=\"0 0 48 24\"><rect x=\"0\" y=\"0\" width=\"24\" height=\"24\" fill=\"red\"/>"
           "<path d=\"M24 0 L48 0 L48 24 Z\" stroke=\"blue\" stroke-dasharray=\"1 1\"/>"
           "<image x=\"24\" y=\"0\" width=\"24\" height=\"24\" xlink:href=\"beside.png\"/>"
           "<image x=\"0\" y=\"12\" width=\"8\" height=\"8\" xlink:href=\"data:image/png;base64," +
           Encoded(Halves(), "png").toBase64() + "\"/></svg>";
}

struct PictureSource {
    const char *name;
    const char *extension;
    QByteArray (*bytes)();
};

void PrintTo(const PictureSource &source, std::ostream *out) { *out << source.name; }

class PictureFuzz : public ::testing::TestWithParam<PictureSource> {};

// A design with one picture element showing the damaged picture, printed into a page picture: the
// decoders, the converters of metafiles and the drawing all see the damage.
TEST_P(PictureFuzz, MutantsEndInAnOrdinaryWay) {
    const PictureSource &s = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(kSeed + static_cast<unsigned>(qHash(QByteArray(s.name))));
    const QByteArray original = s.bytes();
    ASSERT_FALSE(original.isEmpty());
    TestSupport::WriteFile(dir.filePath("beside.png"), Encoded(Halves(), "png"));
    const QString picture = QStringLiteral("picture.") + QLatin1String(s.extension);
    const QString design = dir.filePath("design.tqp");
    TestSupport::WriteFile(design, "[Pattern options]\r\nWidth=85\r\nHeight=55\r\nPatternSizeType=ptBusinessCards\r\n"
                                   "[PatternElement_Picture]\r\nClassType=TGraphElement\r\nLeft=2\r\nTop=2\r\n"
                                   "Width=80\r\nHeight=50\r\nFileName=" +
                                       picture.toUtf8() + "\r\nStretch=1\r\n");
    for (int m = 0; m < kMutantsPerPicture; ++m) {
        const std::string what = std::string(s.name) + " mutant " + std::to_string(m);
        TestSupport::WriteFile(dir.filePath(picture), MutateBytes(original, random));
        ExpectOrdinaryEnd(RunBatch(design, dir.filePath("page.png")), what);
        if (HasFatalFailure()) return;
    }
}

const PictureSource kPictures[] = {
    {"Bmp", "bmp", [] { return Encoded(Halves(), "bmp"); }},
    {"IndexedBmp", "bmp", [] { return Encoded(Halves().convertToFormat(QImage::Format_Indexed8), "bmp"); }},
    {"Png", "png", [] { return Encoded(Halves(), "png"); }},
    {"Jpeg", "jpg", [] { return Encoded(Halves(), "jpg"); }},
    // A real GIF, of a kind the loader does not take: every mutant is refused in an ordinary way.
    {"Gif", "gif",
     [] {
         return QByteArray::fromHex(
             "474946383961010001008000000000000000ffffff21f90401000000002c00000000010001000002024401003b");
     }},
    {"Svg", "svg", RichSvg},
    {"Wmf", "wmf", Metafiles::RichWmf},
    {"Emf", "emf", Metafiles::RichEmf},
    {"DescribedEmf", "emf", Metafiles::DescribedEmf},
};

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFuzz, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureSource> &info) {
                             return std::string(info.param.name);
                         });

// ---- values a hand edit, a damaged database or a hostile sender gives ----

// Values a design file or a database may hold: numbers at and past their limits, paths, the file
// format's own words and characters, blanks and quotes at the ends, brackets and line breaks.
const char *const kHostileTexts[] = {"",
                                     "-1",
                                     "0",
                                     "1e308",
                                     "-1e308",
                                     "nan",
                                     "2147483647",
                                     "-2147483648",
                                     "4294967296",
                                     "1,5",
                                     "abc",
                                     "..",
                                     "../..",
                                     "a/b",
                                     "a\\b",
                                     "C:x",
                                     "C:\\Windows\\logo.png",
                                     "$System\\Graph\\none.png",
                                     "/dev/zero",
                                     "key=value",
                                     "tab\tstop",
                                     "#NEWREC#",
                                     "\xc5\xbc\xc3\xb3\xc5\x82w \xd0\x96 \xe2\x82\xac",
                                     "\xef\xbf\xbd",
                                     "PatternElement_",
                                     ";",
                                     " lead",
                                     "trail ",
                                     "\"quoted\"",
                                     "'single'",
                                     "Na]me",
                                     "[Pattern options]",
                                     "line\r\nbreak",
                                     "\xc2\xa0"};

QString HostileText(std::mt19937 &random) {
    const QString text = QString::fromUtf8(kHostileTexts[random() % std::size(kHostileTexts)]);
    // Now and then a long one.
    if (random() % 8 == 0) return text.repeated(int(1 + random() % 300));
    return text;
}

// ---- the import of the earlier version ----

class ImportFuzz : public ImportFixture {};

// Designs of random rows, every value taken from the hostile ones: each design is converted or
// refused with a reason, nothing is written outside the folders of the import, and every template
// and data copy written opens as a design.
TEST_F(ImportFuzz, RowsOfHostileValuesConvertOrAreRefused) {
    std::mt19937 random(kSeed);
    constexpr int kDatabases = 6;
    for (int d = 0; d < kDatabases; ++d) {
        SCOPED_TRACE("database " + std::to_string(d));
        db = TLegacyTestDatabase();
        const int designs = int(1 + random() % 4);
        for (int i = 0; i < designs; ++i) {
            const QString id = QString::number(i + 1);
            db.AddDesign(id, HostileText(random));
            for (int t = int(random() % 4); t > 0; --t) {
                db.AddText(id, HostileText(random), HostileText(random), HostileText(random), HostileText(random));
                QStringList &row = db.Rows("TekstyDypl").back();
                for (int field = 2; field < row.size(); ++field)
                    if (random() % 3 == 0) row[field] = HostileText(random);
            }
            for (int g = int(random() % 3); g > 0; --g) {
                const QString picture = random() % 2 ? QString::number(random() % 4) : HostileText(random);
                db.AddPicture(id, HostileText(random), picture, HostileText(random));
                db.AddPictureFile(picture, random() % 2 ? QStringLiteral("png") : HostileText(random),
                                  HostileText(random));
            }
            for (int r = int(random() % 25); r > 0; --r)
                db.AddData(random() % 2 ? db.Rows("Dyplomy").back()[1] : HostileText(random), HostileText(random),
                           HostileText(random));
        }
        LegacyImport::TLegacyDatabase database(db);
        try {
            database.ExportPictures(folders.pictures);
        } catch (const EError &) {
        }
        for (int i = 0; i < database.DesignCount(); ++i) {
            LegacyImport::TImportedDesign done;
            try {
                done = database.ConvertDesign(i, folders, *SizeTypeCatalogue());
            } catch (const EError &e) {
                ADD_FAILURE() << "design " << i << ": " << e.what();
                continue;
            }
            EXPECT_NE(done.templateFile.isEmpty(), done.refusal.isEmpty()) << done.refusal.toStdString();
            for (const QString &file : {done.templateFile, done.dataFile}) {
                if (file.isEmpty()) continue;
                EXPECT_TRUE(QFileInfo(file).absolutePath().startsWith(tempDir.path())) << file.toStdString();
                TPattern pattern(file);
                EXPECT_NO_THROW(pattern.Load()) << file.toStdString();
            }
        }
        for (const QString &file : AllFiles())
            EXPECT_FALSE(file.startsWith(QStringLiteral(".."))) << file.toStdString();
    }
}

// ---- designs saved and read back ----

class RoundTripFuzz : public PatternFixture {};

const double kHostileNumbers[] = {0,    1,     -1,         0.5,           0.1,          1e-7,  12.345678,
                                  1000, -1000, 2147483647, -2147483648.0, 4294967295.0, 65535, 16777215,
                                  360,  -359,  1e6,        -1e6,          1e30,         3.4e38};

// Designs of random elements with every property set to a random value: the first save and a save of
// the file read back are the same bytes, whatever the values became on the way in.
TEST_F(RoundTripFuzz, AGeneratedDesignSavedReadAndSavedAgainIsTheSameFile) {
    std::mt19937 random(kSeed);
    constexpr int kDesigns = 40;
    for (int d = 0; d < kDesigns; ++d) {
        SCOPED_TRACE("design " + std::to_string(d));
        const QString first = Path(QStringLiteral("first%1.tqp").arg(d));
        const QString second = Path(QStringLiteral("second%1.tqp").arg(d));
        {
            TPattern pattern(first);
            pattern.SetWidth(kHostileNumbers[random() % std::size(kHostileNumbers)]);
            pattern.SetHeight(kHostileNumbers[random() % std::size(kHostileNumbers)]);
            for (int e = int(random() % 6); e > 0; --e) {
                const auto kind = random() % 2 ? TPattern::ElementKind::Text : TPattern::ElementKind::Graph;
                TElement *element = pattern.AddElement(kind, {float(random() % 50), float(random() % 50)},
                                                       {float(1 + random() % 40), float(1 + random() % 40)});
                try {
                    element->SetName(HostileText(random));
                } catch (const EError &) {
                }
                element->SetAngle(int32_t(kHostileNumbers[random() % std::size(kHostileNumbers)]));
                for (const TElementProperty &row : element->Properties()) {
                    if (row.setText) {
                        row.setText(*element, HostileText(random));
                    } else if (!row.choices.empty()) {
                        row.setNumber(*element, double(random() % row.choices.size()));
                    } else if (row.format == TPropertyFormat::Bool) {
                        row.setNumber(*element, double(random() % 2));
                    } else {
                        row.setNumber(*element, kHostileNumbers[random() % std::size(kHostileNumbers)]);
                    }
                }
            }
            ASSERT_TRUE(pattern.Save());
        }
        ASSERT_TRUE(QFile::copy(first, second));
        {
            TPattern back(second);
            back.Load();
            back.SetChanged(true);
            ASSERT_TRUE(back.Save());
        }
        EXPECT_EQ(TestSupport::ReadFile(second), TestSupport::ReadFile(first));
    }
}

}  // namespace
