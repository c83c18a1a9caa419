// The readers against real files from other projects' test suites: column names, row counts and
// values as the files' documentation gives them, and moving through every table.

#include "DataTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace DataTest;

namespace {

// A value to find: row number (from 1), column name (its first occurrence) or "#index", value.
struct Cell {
    int row;
    // Either a column name, taken at its first occurrence, or "#" followed by a 0-based index. The
    // index form reaches a later column that shares an earlier one's name, such as the second
    // Point_ID of dbase_03.
    QString column;
    QString value;
};

// One parameter of the RealFiles suite. `rows` and `columnCount` are exact totals, while `columns`
// is compared only against the first names of the table.
struct RealTable {
    const char *name;
    const char *file;
    // Empty for single-table files such as .dbf and .db. For Access files it names the table
    // passed to Open.
    QString table;  // of a database
    // Empty leaves the code page to the file itself. A named page overrides it, as for the CP866
    // and CP1251 cases.
    QByteArray codePage;
    int rows;
    int columnCount;
    QStringList columns;  // the first columns, in order
    std::vector<Cell> cells;
};

// googletest calls this, found by argument-dependent lookup in the same namespace, so failure
// messages show the case's name instead of a byte dump of the struct.
void PrintTo(const RealTable &t, std::ostream *os) { *os << t.name; }

// Shared by the Jet 3 and Jet 4 copies of the same project, which are expected to give identical
// names and values.
const QString kMspFirstColumns[] = {"PROJ_ID", "PROJ_NAME", "PROJ_PROP_AUTHOR"};

// Row 1 of MSP_PROJECTS. It covers a non-ASCII currency symbol, a Yes/No column read as True,
// date-times with seconds, and an empty PROJ_VERSION.
const std::vector<Cell> kMspCells = {
    {1, "PROJ_ID", "1"},
    {1, "PROJ_NAME", "Project1"},
    {1, "PROJ_PROP_COMPANY", "T"},
    {1, "PROJ_OPT_CURRENCY_SYMBOL", QString::fromUtf8("£")},
    {1, "PROJ_OPT_CURRENCY_DIGITS", "2"},
    {1, "PROJ_OPT_MINUTES_PER_DAY", "480"},
    {1, "PROJ_OPT_CALC_ACT_COSTS", "True"},
    {1, "PROJ_CREATION_DATE", "2006-02-03 22:11:00"},
    {1, "PROJ_INFO_START_DATE", "2006-02-03 08:00:00"},
    {1, "PROJ_VERSION", ""},
};

// Each entry becomes one instantiation named by its `name`. The generator passes the name through
// unchanged, so names must be unique and made only of letters, digits and underscores.
const RealTable kTables[] = {
    {"dBase3_DuplicateColumnNames",
     "dbase/dbase_03.dbf",
     {},
     {},
     14,
     31,
     {"Point_ID",   "Type",      "Shape",     "Circular_D", "Non_circul", "Flow_prese", "Condition", "Comments",
      "Date_Visit", "Time",      "Max_PDOP",  "Max_HDOP",   "Corr_Type",  "Rcvr_Type",  "GPS_Date",  "GPS_Time",
      "Update_Sta", "Feat_Name", "Datafile",  "Unfilt_Pos", "Filt_Pos",   "Data_Dicti", "GPS_Week",  "GPS_Second",
      "GPS_Height", "Vert_Prec", "Horz_Prec", "Std_Dev",    "Northing",   "Easting",    "Point_ID"},
     {{1, "#0", "0507121"},
      {1, "#1", "CMP"},
      {1, "#2", "circular"},
      {1, "#3", "12"},
      {1, "#4", ""},
      {1, "#5", "no"},
      {1, "#6", "Good"},
      {1, "#7", ""},
      {1, "#8", "2005-07-12"},
      {1, "#9", "10:56:30am"},
      {1, "#10", "5.2"},
      {1, "#11", "2.0"},
      {1, "#12", "Postprocessed Code"},
      {1, "#13", "GeoXT"},
      {1, "#14", "2005-07-12"},
      {1, "#15", "10:56:52am"},
      {1, "#16", "New"},
      {1, "#17", "Driveway"},
      {1, "#18", "050712TR2819.cor"},
      {1, "#19", "2"},
      {1, "#20", "2"},
      {1, "#21", "MS4"},
      {1, "#22", "1331"},
      {1, "#23", "226625.000"},
      {1, "#24", "1131.323"},
      {1, "#25", "3.1"},
      {1, "#26", "1.3"},
      {1, "#27", "0.897088"},
      {1, "#28", "557904.898"},
      {1, "#29", "2212577.192"},
      {1, "#30", "401"},
      {14, "Point_ID", "05071236"},
      {14, "#30", "436"},
      {14, "Condition", "Plugged"},
      {14, "Time", "01:08:40pm"},
      {14, "Std_Dev", ""}}},
    {"dBase3_Memo",
     "dbase/dbase_83.dbf",
     {},
     {},
     67,
     15,
     {"ID", "CATCOUNT", "AGRPCOUNT", "PGRPCOUNT", "ORDER", "CODE", "NAME", "THUMBNAIL", "IMAGE", "PRICE", "COST",
      "DESC", "WEIGHT", "TAXABLE", "ACTIVE"},
     {{1, "ID", "87"},
      {1, "CATCOUNT", "2"},
      {1, "AGRPCOUNT", "0"},
      {1, "PGRPCOUNT", "0"},
      {1, "ORDER", "87"},
      {1, "CODE", "1"},
      {1, "NAME", "Assorted Petits Fours"},
      {1, "THUMBNAIL", "graphics/00000001/t_1.jpg"},
      {1, "IMAGE", "graphics/00000001/1.jpg"},
      {1, "PRICE", "0.00"},
      {1, "COST", "0.00"},
      {1, "WEIGHT", "5.51"},
      {1, "TAXABLE", "True"},
      {1, "ACTIVE", "True"}}},
    {"dBase4_Memo",
     "dbase/dbase_8b.dbf",
     {},
     {},
     10,
     6,
     {"CHARACTER", "NUMERICAL", "DATE", "LOGICAL", "FLOAT", "MEMO"},
     {{1, "CHARACTER", "One"},
      {1, "NUMERICAL", "1.00"},
      {1, "DATE", "1970-01-01"},
      {1, "LOGICAL", "True"},
      {1, "FLOAT", "1.234567890123460000"},
      {1, "MEMO", "First memo\r\n"},
      {10, "CHARACTER", "Ten records stored in this database"},
      {10, "NUMERICAL", "10.00"},
      {10, "DATE", ""},
      {10, "LOGICAL", ""},
      {10, "FLOAT", "0.100000000000000000"},
      {10, "MEMO", ""}}},
    {"dBase4_UpperCaseMemoFile",
     "dbase/BDE_TEST_4_512.dbf",
     {},
     {},
     4,
     7,
     {"C10", "D", "L", "I", "N5", "N10", "B"},
     {{1, "C10", "AAA"},
      {1, "D", "2015-01-01"},
      {1, "L", "True"},
      {1, "I", "111"},
      {1, "N5", "1111"},
      {1, "N10", "11111.11"},
      {1, "B", ">aAaA aAaA aAaA aAaA aAaA aAaA aAaA aAaA>"},
      {2, "C10", "BBB"},
      {2, "D", "2015-02-08"},
      {2, "L", "False"},
      {2, "I", "222"},
      {2, "N10", "22222.22"},
      {3, "C10", "CCC"},
      {3, "D", "2015-03-13"},
      {3, "B", ""},
      {4, "C10", "DDD"},
      {4, "D", "2015-04-24"},
      {4, "B", ""}}},
    {"dBase3_Cp866ChosenByUser",
     "dbase/cbrf_122019N1.dbf",
     {},
     "CP866",
     442,
     4,
     {"REGN", "NAME_B", "PRIZ", "PRIZ_P"},
     {{1, "REGN", "1"},
      {1, "NAME_B", QString::fromUtf8("АО ЮниКредит Банк")},
      {1, "PRIZ", "1"},
      {1, "PRIZ_P", "1"},
      {2, "REGN", "1000"},
      {2, "NAME_B", QString::fromUtf8("Банк ВТБ (ПАО)")},
      {442, "REGN", "990"},
      {442, "NAME_B", QString::fromUtf8("ООО КБ \"Дружба\"")},
      {442, "PRIZ", "1"},
      {442, "PRIZ_P", "1"}}},
    {"FoxPro_Cp1251FromLanguageDriver",
     "dbase/cp1251.dbf",
     {},
     {},
     4,
     2,
     {"RN", "NAME"},
     {{1, "RN", "1"},
      {1, "NAME", QString::fromUtf8("амбулаторно-поликлиническое")},
      {2, "RN", "2"},
      {2, "NAME", QString::fromUtf8("больничное")},
      {3, "NAME", QString::fromUtf8("НИИ")},
      {4, "RN", "4"},
      {4, "NAME", QString::fromUtf8("образовательное медицинское учреждение")}}},
    {"Paradox3",
     "paradox/STATES.DB",
     {},
     {},
     53,
     4,
     {"Abv", "State", "Zip From", "Zip To"},
     {{1, "Abv", "AK"},
      {1, "State", "Alaska"},
      {1, "Zip From", "995"},
      {1, "Zip To", "999"},
      {2, "Abv", "AL"},
      {2, "State", "Alabama"},
      {2, "Zip From", "350"},
      {2, "Zip To", "369"},
      {53, "Abv", "WY"},
      {53, "State", "Wyoming"},
      {53, "Zip From", "820"},
      {53, "Zip To", "831"}}},
    {"Paradox4",
     "paradox/AREACODE.DB",
     {},
     {},
     135,
     4,
     {"Area Code", "Country", "Full State", "State"},
     {{1, "Area Code", "201"},
      {1, "Country", "United States"},
      {1, "Full State", "New Jersey"},
      {1, "State", "NJ"},
      {2, "Area Code", "202"},
      {2, "Full State", "Washington DC"},
      {2, "State", "DC"},
      {135, "Area Code", "919"},
      {135, "Country", "United States"},
      {135, "Full State", "North Carolina"},
      {135, "State", "NC"}}},
    {"Paradox7_Memo",
     "paradox/CUSTOMER.DB",
     {},
     {},
     20,
     10,
     {"CustNo", "FirstName", "LastName", "EMail", "Street", "City", "State/Prov", "Zip/Postal Code", "Comments",
      "DateEntered"},
     {{1, "CustNo", "1"},
      {1, "FirstName", "Luke"},
      {1, "LastName", "Justice"},
      {1, "EMail", "luke@fun.com"},
      {1, "Street", "4-976 Sugarloaf Hwy"},
      {1, "City", "Santa Cruz"},
      {1, "State/Prov", "CA"},
      {1, "Zip/Postal Code", "94766"},
      {1, "Comments", "Small comment (less 100 symbols)"},
      {1, "DateEntered", "1996-02-02"},
      {2, "CustNo", "2"},
      {2, "FirstName", "Frank"},
      {2, "LastName", "Mallory"},
      {2, "EMail", "fmallory@freeport.org"},
      {2, "Street", "PO Box Z-547"},
      {2, "City", "Los Gatos"},
      {2, "DateEntered", "1996-02-16"},
      {20, "CustNo", "20"},
      {20, "FirstName", "Trent"},
      {20, "LastName", "Romar"},
      {20, "EMail", "tromar@bellevue.org"},
      {20, "Street", "PO Box Q-8874"},
      {20, "City", "Santa Cruz"},
      {20, "State/Prov", "CA"},
      {20, "Zip/Postal Code", "90427"},
      {20, "Comments", ""},
      {20, "DateEntered", "1996-04-08"}}},
    {"Paradox7_Cp1251ChosenByUser",
     "paradox/NOTE1251.DB",
     {},
     "CP1251",
     2,
     2,
     {"Id", "Note"},
     {{1, "Id", "1"},
      {2, "Id", "2"},
      {2, "Note", QString::fromUtf8("Удивительное устройство USB-флешки Kingston DataTraveler")}}},
    {"Jet3_ScalarTypes",
     "access/testV1997.mdb",
     "Table1",
     {},
     2,
     9,
     {"A", "B", "C", "D", "E", "F", "G", "H", "I"},
     {{1, "A", "a"},
      {1, "B", "b"},
      {1, "C", "0"},
      {1, "D", "0"},
      {1, "E", "0"},
      {1, "F", "0"},
      {1, "G", "1981-12-12 00:00:00"},
      {1, "H", "0.0000"},
      {1, "I", "False"},
      {2, "A", "abcdefg"},
      {2, "B", "hijklmnop"},
      {2, "C", "2"},
      {2, "D", "222"},
      {2, "E", "333333333"},
      {2, "F", "444.555"},
      {2, "G", "1974-09-21 00:00:00"},
      {2, "H", "3.5000"},
      {2, "I", "True"}}},
    {"Jet3_WideEmptyTable", "access/testV1997.mdb", "Table2", {}, 0, 89, {"column1", "column2"}, {}},
    {"Jet3_EmptyTable", "access/testV1997.mdb", "table3", {}, 0, 2, {"a", "b"}, {}},
    {"Jet3_GuidColumn", "access/testV1997.mdb", "Table4", {}, 0, 2, {"name", "data"}, {}},
    {"Jet3_MemoAndOle",
     "access/test2V1997.mdb",
     "MSP_PROJECTS",
     {},
     1,
     74,
     {std::begin(kMspFirstColumns), std::end(kMspFirstColumns)},
     kMspCells},
    {"Jet4_MemoAndOle",
     "access/test2V2000.mdb",
     "MSP_PROJECTS",
     {},
     1,
     74,
     {std::begin(kMspFirstColumns), std::end(kMspFirstColumns)},
     kMspCells},
    {"Jet4_CompressedUnicode",
     "access/testUnicodeCompV2003.mdb",
     "Table",
     {},
     8,
     2,
     {"ID", "Unicode"},
     {{1, "ID", "1"},
      {1, "Unicode", "only ascii chars"},
      {2, "Unicode", QString::fromUtf8("ääkkösiä")},
      {3, "Unicode", QString::fromUtf8("Мир")},
      // The accented vowels are the compatibility forms U+1F79 and U+1F7B, as stored.
      {4, "Unicode", QString::fromUtf16(u"ϰαὶ τ\u1F79τ' ἐγὼ Κ\u1F7Bϰλωπα")},
      {5, "Unicode", QString::fromUtf8("漢字仮名交じり文")},
      {6, "Unicode",
       QString::fromUtf8("3L9\x1D"
                         "52\x02_AB(¥\x05!!V")},
      {7, "ID", "7"},
      {7, "Unicode", QString::fromUtf8("ümlaut")},
      {8, "ID", "8"}}},
};

class RealFiles : public ::testing::TestWithParam<RealTable> {
protected:
    // Opens the file anew on each call. Each test therefore starts from a freshly opened table,
    // with no position or listener left over from another test.
    std::unique_ptr<TDataTable> OpenCase() const {
        const RealTable &c = GetParam();
        return Open(TestFile(c.file), c.table, c.codePage);
    }
};

TEST_P(RealFiles, HaveTheirColumnsRowsAndValues) {
    const RealTable &c = GetParam();
    const auto table = OpenCase();
    EXPECT_EQ(table->FieldCount(), c.columnCount);
    EXPECT_EQ(table->FieldNames().mid(0, c.columns.size()), c.columns);
    // An assertion, because a wrong row count would make the cell lookups below land on the wrong
    // rows or be clamped.
    ASSERT_EQ(table->RecordCount(), c.rows);
    for (const Cell &cell : c.cells) {
        table->SetRecNo(cell.row);
        // SetRecNo clamps out-of-range numbers, so this check stops a cell list naming a missing
        // row from silently reading another row.
        ASSERT_EQ(table->RecNo(), cell.row);
        // "#30" becomes Value(30). A name lookup would instead find the first column called that
        // name.
        const QString value = cell.column.startsWith('#') ? table->Value(cell.column.mid(1).toInt())
                                                          : table->Value(cell.column);
        EXPECT_EQ(value, cell.value) << "row " << cell.row << ", column " << cell.column.toStdString();
    }
}

TEST_P(RealFiles, StandOnTheFirstRowWhenOpened) {
    const auto table = OpenCase();
    // An empty table stands on record 0 and reports both Bof and Eof. Value(0) still answers with
    // an empty string.
    if (table->RecordCount() == 0) {
        EXPECT_EQ(table->RecNo(), 0);
        EXPECT_TRUE(table->Bof());
        EXPECT_TRUE(table->Eof());
        EXPECT_EQ(table->Value(0), "");
    } else {
        // A table with rows opens on record 1 with Bof already set, before any move.
        EXPECT_EQ(table->RecNo(), 1);
        EXPECT_TRUE(table->Bof());
        EXPECT_FALSE(table->Eof());
    }
}

// The records the listeners were told about, each once, leaving out the one the walk started on:
// First() and Last() may tell about the record the table already stands on.
std::vector<int> Changes(std::vector<int> told, int start) {
    // std::unique folds only neighbouring repeats, so a record reported twice in a row counts
    // once. For example, told {1, 2, 2, 3} with start 1 gives {2, 3}.
    told.erase(std::unique(told.begin(), told.end()), told.end());
    // Only a leading report of the starting record is dropped. A later return to it is kept.
    if (!told.empty() && told.front() == start) told.erase(told.begin());
    return told;
}

// Every row once forwards and once backwards, the listeners told after each move with the table
// already on the new record; the values read on the way back are those read on the way there.
TEST_P(RealFiles, WalkForwardsAndBackwards) {
    const auto table = OpenCase();
    const int count = table->RecordCount();
    std::vector<int> told;
    // The listener reads RecNo when it runs, so a report made before the move completes would
    // record the old record.
    table->SetOnRecordChanged([&] { told.push_back(table->RecNo()); });

    std::vector<QStringList> forwards;
    // Next on the last record sets Eof while the table stays on that record, as the MoveBy test
    // also checks. That Eof ends the loop.
    for (table->First(); !table->Eof(); table->Next()) {
        EXPECT_EQ(table->RecNo(), static_cast<int>(forwards.size()) + 1);
        QStringList row;
        // Both the decoded value and the hex of the raw bytes are kept, so the backward walk must
        // agree byte for byte as well as in text.
        for (int i = 0; i < table->FieldCount(); ++i)
            row << table->Value(i) << QString::fromLatin1(table->Bytes(i).toHex());
        forwards.push_back(row);
    }
    EXPECT_EQ(static_cast<int>(forwards.size()), count);
    std::vector<int> expected;
    // Forwards, the walk reports records 2 to count. The First report of record 1 is dropped by
    // Changes.
    for (int recNo = 2; recNo <= count; ++recNo) expected.push_back(recNo);
    EXPECT_EQ(Changes(told, 1), expected);

    told.clear();
    std::vector<QStringList> backwards;
    for (table->Last(); !table->Bof(); table->Prior()) {
        QStringList row;
        for (int i = 0; i < table->FieldCount(); ++i)
            row << table->Value(i) << QString::fromLatin1(table->Bytes(i).toHex());
        backwards.insert(backwards.begin(), row);
    }
    EXPECT_EQ(backwards, forwards);
    std::reverse(expected.begin(), expected.end());
    // Backwards, the reports are count - 1 down to 1. For example, count 4 gives {2, 3, 4}, which
    // is reversed to {4, 3, 2} and shifted to {3, 2, 1}. Last's report of record 4 is dropped by
    // Changes.
    std::transform(expected.begin(), expected.end(), expected.begin(), [](int recNo) { return recNo - 1; });
    EXPECT_EQ(Changes(told, count), expected);
}

TEST_P(RealFiles, MoveByAndSetRecNoStopAtTheEnds) {
    const auto table = OpenCase();
    const int count = table->RecordCount();
    table->First();
    int notifications = 0;
    table->SetOnRecordChanged([&] { ++notifications; });
    if (count == 0) {
        // MoveBy returns how far the table actually moved, which is 0 when there is no record.
        // SetRecNo leaves an empty table on record 0 and reports no change.
        EXPECT_EQ(table->MoveBy(3), 0);
        table->SetRecNo(1);
        EXPECT_EQ(table->RecNo(), 0);
        EXPECT_EQ(notifications, 0);
        return;
    }
    // The move is clipped at the last record. For example, with 20 rows, MoveBy(25) from record 1
    // returns 19 and lands on record 20.
    EXPECT_EQ(table->MoveBy(count + 5), count - 1);
    EXPECT_EQ(table->RecNo(), count);
    EXPECT_TRUE(table->Eof());
    // Keeps the last row's first value so the clamped SetRecNo below can be shown to land on that
    // same row.
    const QStringList last = table->FieldNames().isEmpty() ? QStringList() : QStringList{table->Value(0)};
    EXPECT_EQ(table->MoveBy(-(count + 5)), -(count - 1));
    EXPECT_EQ(table->RecNo(), 1);
    EXPECT_TRUE(table->Bof());
    // Each MoveBy that changes the record reports once, giving 2 reports. With a single row
    // neither move changes the record, so there are none.
    EXPECT_EQ(notifications, count > 1 ? 2 : 0);

    // SetRecNo clamps to the range 1 to count: count + 10 lands on the last row, and -3 lands on
    // the first.
    table->SetRecNo(count + 10);
    EXPECT_EQ(table->RecNo(), count);
    EXPECT_EQ(QStringList{table->Value(0)}, last);
    table->SetRecNo(-3);
    EXPECT_EQ(table->RecNo(), 1);
    // Needs at least 3 rows, so that these moves stay inside the table and return their full
    // distance.
    if (count > 2) {
        table->SetRecNo(2);
        EXPECT_EQ(table->MoveBy(1), 1);
        EXPECT_EQ(table->RecNo(), 3);
        EXPECT_EQ(table->MoveBy(-2), -2);
        EXPECT_EQ(table->RecNo(), 1);
    }
}

// Each instantiation is named by RealTable::name, so a failure names the file case rather than an
// index.
INSTANTIATE_TEST_SUITE_P(Data, RealFiles, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<RealTable> &info) { return std::string(info.param.name); });

}  // namespace
