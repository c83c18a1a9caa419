// The data source window with real widgets: what it shows for the design's data, choosing a file,
// a table and a code page, the bindings that OK writes and Close drops, the design's data given back
// on Close, the file dialog, and the main window's commands that open it.

#include "Child.h"
#include "UiFixture.h"
#include "patterns/BarcodeElement.h"
#include "patterns/PatternFileKeys.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Picture.h"
#include "ui/data/DataSourceForm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Fourteen hyphens: the entry for no column.
const QString kNone = QStringLiteral("--------------");
const QStringList kDBase8bColumns = {"CHARACTER", "NUMERICAL", "DATE", "LOGICAL", "FLOAT", "MEMO"};

class DataSource : public UiFixture {
protected:
    static QString Fixture(const QString &relative) { return QDir(TestSupport::TestDataDir()).filePath(relative); }
    // A table of the test data copied beside the designs (with its memo file), under another name.
    QString Copy(const QString &relative, const QString &name) {
        const QString target = Path(name);
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(QFile::copy(Fixture(relative), target));
        const QFileInfo from(Fixture(relative));
        for (const char *memo : {"dbt", "DBT"}) {
            const QString companion = from.dir().filePath(from.completeBaseName() + "." + memo);
            const QString beside = QFileInfo(target).dir().filePath(QFileInfo(target).completeBaseName() + "." + memo);
            if (QFileInfo::exists(companion)) {
                EXPECT_TRUE(QFile::copy(companion, beside));
            }
        }
        return target;
    }
    // "X.dbf" beside the design: ten rows of dbase_8b.
    void CopyX() { Copy("dbase/dbase_8b.dbf", "X.dbf"); }
    // A design in database mode reading `file` (and `table`), with `texts` text elements, unchanged.
    std::unique_ptr<TPattern> Design(const QString &file, const QString &table = {}, int texts = 2, int codePage = 0) {
        auto p = NewPattern();
        for (int i = 0; i < texts; ++i) AddText(*p, 5, 5 + 12 * i, 30, 10);
        p->SetDataMode(dmDatabase);
        if (!file.isEmpty()) p->SetExtDataFile(file, codePage);
        if (!table.isEmpty()) p->SetExtDataTable(table);
        p->SetChanged(false);
        return p;
    }
    static void Show(TDataSourceForm &d) {
        d.show();
        QApplication::processEvents();
    }
    static QStringList Items(const QComboBox *list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items;
    }
    static QComboBox *ColumnList(const TDataSourceForm &d, int row) {
        return qobject_cast<QComboBox *>(Child<QTableWidget>(&d, "dbElements")->cellWidget(row, 1));
    }
    static QStringList RowNames(const TDataSourceForm &d) {
        QStringList names;
        for (int row = 0; row < Child<QTableWidget>(&d, "dbElements")->rowCount(); ++row)
            names << Child<QTableWidget>(&d, "dbElements")->item(row, 0)->text();
        return names;
    }
    static QStringList GridTitles(const TDataSourceForm &d) {
        QStringList titles;
        const QAbstractItemModel *model = Child<QTableView>(&d, "dbGrid")->model();
        for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal).toString();
        return titles;
    }
    static QString GridValue(const TDataSourceForm &d, int row, const QString &column) {
        const QAbstractItemModel *model = Child<QTableView>(&d, "dbGrid")->model();
        return model->data(model->index(row, GridTitles(d).indexOf(column))).toString();
    }
    static QStringList TextNames(const TPattern &p) {
        QStringList names;
        for (const TElement *e : p.Elements())
            if (dynamic_cast<const TTextElement *>(e)) names << e->Name();
        return names;
    }
    static TTextElement *Text(const TPattern &p, int index) {
        return static_cast<TTextElement *>(p.FindElement(TextNames(p).value(index)));
    }
};

// What the window shows for the data the design reads when it opens; opening it changes nothing.
TEST_F(DataSource, OpensOnTheDesignsData) {
    CopyX();
    struct Case {
        const char *name;
        QString file;
        QString table;
        int texts;
        QString field;
        QStringList tables;  // the table list; enabled when not empty
        QString table_shown;
        bool grids;
        int rows;
        QStringList columns;
    } cases[] = {
        {"a dBase file and no table", "X.dbf", {}, 2, "X.dbf", {}, {}, true, 10, kDBase8bColumns},
        {"an Access file and its third table",
         Fixture("access/testV1997.mdb"),
         "Table3",
         1,
         Fixture("access/testV1997.mdb"),
         {"Table1", "Table2", "Table3", "Table4"},
         "Table3",
         true,
         0,
         {"a", "b"}},
        {"no text element", "X.dbf", {}, 0, "X.dbf", {}, {}, false, 10, kDBase8bColumns},
        // The grid shows the design's own record, behind the hidden pages.
        {"no file", {}, {}, 1, {}, {}, {}, false, 1, {"Text1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Design(c.file, c.table, c.texts);
        TDataSourceForm d(*p);
        Show(d);
        EXPECT_EQ(d.windowTitle(), LangString("rsDataSource"));
        EXPECT_EQ(Child<QLineEdit>(&d, "feFile")->text(), c.field);
        EXPECT_TRUE(Child<QCheckBox>(&d, "cbExtFile")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(&d, "cbExtFile")->isVisible());
        EXPECT_EQ(Child<QComboBox>(&d, "cbTable")->isEnabled(), !c.tables.isEmpty());
        EXPECT_EQ(Child<QLabel>(&d, "lTable")->isEnabled(), !c.tables.isEmpty());
        EXPECT_EQ(Items(Child<QComboBox>(&d, "cbTable")), c.tables);
        EXPECT_EQ(Child<QComboBox>(&d, "cbTable")->currentText(), c.table_shown);
        EXPECT_EQ(Child<QTabWidget>(&d, "PageControl")->isVisible(), c.grids);
        EXPECT_EQ(Child<QTableView>(&d, "dbGrid")->model()->rowCount(), c.rows);
        EXPECT_EQ(GridTitles(d), c.columns);
        EXPECT_EQ(RowNames(d), TextNames(*p));
        if (c.grids) {
            for (int row = 0; row < c.texts; ++row)
                EXPECT_EQ(Items(ColumnList(d, row)), QStringList{kNone} + c.columns);
            EXPECT_EQ(ColumnList(d, 0)->currentText(), kNone);
        }
        EXPECT_FALSE(p->Changed());
        Child<QPushButton>(&d, "bCancel")->click();
        EXPECT_EQ(p->ExtDataFile(), c.file);
        EXPECT_FALSE(p->Changed());
    }
}

TEST_F(DataSource, AnAccessFileFillsTheTableListAndATableItsColumns) {
    CopyX();
    auto p = Design("X.dbf");
    TDataSourceForm d(*p);
    Show(d);
    d.ChooseFile(Fixture("access/testV1997.mdb"));
    EXPECT_EQ(p->ExtDataFile(), Fixture("access/testV1997.mdb"));
    EXPECT_TRUE(Child<QComboBox>(&d, "cbTable")->isEnabled());
    EXPECT_EQ(Items(Child<QComboBox>(&d, "cbTable")), QStringList({"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_EQ(Child<QComboBox>(&d, "cbTable")->currentText(), "Table1");
    EXPECT_EQ(p->ExtDataTable(), "Table1");
    EXPECT_EQ(Items(ColumnList(d, 0)), QStringList({kNone, "A", "B", "C", "D", "E", "F", "G", "H", "I"}));
    EXPECT_EQ(Child<QTableView>(&d, "dbGrid")->model()->rowCount(), 2);
    EXPECT_EQ(GridValue(d, 1, "A"), "abcdefg");
    EXPECT_EQ(GridValue(d, 1, "B"), "hijklmnop");

    // The keyboard chooses as the mouse does.
    PressKey(Child<QComboBox>(&d, "cbTable"), Qt::Key_End);
    EXPECT_EQ(p->ExtDataTable(), "Table4");
    EXPECT_EQ(Items(ColumnList(d, 1)), QStringList({kNone, "name", "data"}));
    EXPECT_EQ(GridTitles(d), QStringList({"name", "data"}));
    EXPECT_EQ(Child<QTableView>(&d, "dbGrid")->model()->rowCount(), 0);

    // Back to a one-table file: no tables to choose.
    d.ChooseFile("X.dbf");
    EXPECT_FALSE(Child<QComboBox>(&d, "cbTable")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(&d, "cbTable")->count(), 0);
    EXPECT_EQ(GridTitles(d), kDBase8bColumns);
    Child<QPushButton>(&d, "bOK")->click();
    EXPECT_EQ(p->ExtDataFile(), "X.dbf");
    EXPECT_EQ(p->ExtDataTable(), "");
}

// The column lists write the elements' bindings on OK, and only then.
TEST_F(DataSource, BindingsReachTheElementsOnOkOnly) {
    CopyX();
    struct Case {
        const char *name;
        QString bound;
        std::optional<Qt::Key> key;  // pressed on the first element's list
        bool ok;
        QString after;
        bool changed;
    } cases[] = {
        {"a column the table lacks is kept", "NOSUCH", std::nullopt, true, "NOSUCH", false},
        {"the no-column entry clears a binding", "CHARACTER", Qt::Key_Home, true, "", true},
        {"another column", "CHARACTER", Qt::Key_Down, true, "NUMERICAL", true},
        {"a column for an element without one", "", Qt::Key_End, true, "MEMO", true},
        {"Close drops a change", "CHARACTER", Qt::Key_Home, false, "CHARACTER", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Design("X.dbf");
        Text(*p, 0)->SetDataColumn(c.bound);
        Text(*p, 1)->SetDataColumn("DATE");
        p->SetChanged(false);
        TDataSourceForm d(*p);
        Show(d);
        EXPECT_EQ(ColumnList(d, 0)->currentText(), c.bound.isEmpty() ? kNone : c.bound);
        if (c.key) PressKey(ColumnList(d, 0), *c.key);
        (c.ok ? Child<QPushButton>(&d, "bOK") : Child<QPushButton>(&d, "bCancel"))->click();
        EXPECT_EQ(d.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Text(*p, 0)->DataColumn(), c.after);
        EXPECT_EQ(Text(*p, 1)->DataColumn(), "DATE");
        EXPECT_EQ(p->Changed(), c.changed);
        // A bound text shows its column at once.
        if (c.ok && p->ExternalTable()->FieldIndex(c.after) >= 0) {
            EXPECT_EQ(Text(*p, 0)->Text(), p->CurrentDataSet().Value(c.after));
        }
    }
}

// A picture has its row beside the texts: OK binds it to the column naming each record's picture,
// which it shows at once.
TEST_F(DataSource, APictureIsBoundToTheColumnNamingItsRecordsPictures) {
    TestSupport::WriteFile(Path("staff.csv"), "NAME;PHOTO\r\nAnna;anna.png\r\n");
    QImage anna(9, 7, QImage::Format_RGB32);
    anna.fill(Qt::blue);
    ASSERT_TRUE(anna.save(Path("anna.png")));
    auto p = Design(Path("staff.csv"), {}, 1);
    TGraphElement *graph = AddGraph(*p);
    p->SetChanged(false);
    TDataSourceForm d(*p);
    Show(d);
    EXPECT_EQ(Child<QTableWidget>(&d, "dbElements")->horizontalHeaderItem(0)->text(), LangString("rsBoundElement"));
    const QStringList rows = RowNames(d);
    EXPECT_EQ(rows, (QStringList{p->Elements()[0]->Name(), p->Elements()[1]->Name()}));
    QComboBox *list = ColumnList(d, static_cast<int>(rows.indexOf(graph->Name())));
    EXPECT_EQ(Items(list), (QStringList{kNone, "NAME", "PHOTO"}));
    PressKey(list, Qt::Key_End);
    Child<QPushButton>(&d, "bOK")->click();
    EXPECT_EQ(graph->PictureColumn(), "PHOTO");
    EXPECT_TRUE(p->Changed());
    EXPECT_EQ(graph->Picture()->Size(), QSizeF(9, 7));
}

// Whatever the window gave the design while it was open, Close gives back the file, table and code
// page of the moment it opened; OK keeps the new ones.
TEST_F(DataSource, CloseGivesTheDesignBackItsData) {
    CopyX();
    const QString access = Fixture("access/testV1997.mdb");
    const QString banks = Copy("dbase/cbrf_122019N1.dbf", "banks.dbf");
    TestSupport::WriteFile(Path("broken.dbf"), QByteArray(40, '\x03'));
    struct Case {
        const char *name;
        QString file, table;
        int codePage;
        std::function<void(TDataSourceForm &)> act;
        bool ok;
        QString fileAfter, tableAfter;
        int codePageAfter;
        int errors;
    } cases[] = {
        {"another file, Close", access, "Table3", 0, [](TDataSourceForm &d) { d.ChooseFile("X.dbf"); }, false, access,
         "Table3", 0, 0},
        {"another table, Close", access, "Table3", 0,
         [](TDataSourceForm &d) { PressKey(Child<QComboBox>(&d, "cbTable"), Qt::Key_Up); }, false, access, "Table3", 0,
         0},
        {"a file that cannot be read, Close", access, "Table3", 0,
         [&](TDataSourceForm &d) {
             d.ChooseFile(Path("broken.dbf"));
             EXPECT_EQ(Child<QLineEdit>(&d, "feFile")->text(), "");
             EXPECT_FALSE(Child<QComboBox>(&d, "cbTable")->isEnabled());
             EXPECT_FALSE(Child<QTabWidget>(&d, "PageControl")->isVisible());
         },
         false, access, "Table3", 0, 1},
        {"another code page, Close",
         banks,
         {},
         866,
         [](TDataSourceForm &d) {
             const int index = Child<QComboBox>(&d, "cbCodePage")->findData(1251);
             Child<QComboBox>(&d, "cbCodePage")->setCurrentIndex(index);
             emit Child<QComboBox>(&d, "cbCodePage")->activated(index);
         },
         false,
         banks,
         {},
         866,
         0},
        {"another file, OK", access, "Table3", 0, [](TDataSourceForm &d) { d.ChooseFile("X.dbf"); }, true, "X.dbf", "",
         0, 0},
        {"another table, OK", access, "Table3", 0,
         [](TDataSourceForm &d) { PressKey(Child<QComboBox>(&d, "cbTable"), Qt::Key_Up); }, true, access, "Table2", 0,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        auto p = Design(c.file, c.table, 1, c.codePage);
        TDataSourceForm d(*p);
        Show(d);
        c.act(d);
        EXPECT_TRUE(p->ExtDataFile() != c.file || p->ExtDataTable() != c.table || p->ExtDataCodePage() != c.codePage);
        (c.ok ? Child<QPushButton>(&d, "bOK") : Child<QPushButton>(&d, "bCancel"))->click();
        EXPECT_EQ(p->ExtDataFile(), c.fileAfter);
        EXPECT_EQ(p->ExtDataTable(), c.tableAfter);
        EXPECT_EQ(p->ExtDataCodePage(), c.codePageAfter);
        EXPECT_NE(p->ExternalTable(), nullptr);
        // Given back as it was, the design is not one to save.
        EXPECT_EQ(p->Changed(), c.ok);
        EXPECT_EQ(static_cast<int>(boxes.shown.size()), c.errors) << boxes.Texts().join("; ").toStdString();
    }
}

// A design whose data file could not be reached when it opened: the window says so and keeps it on
// Close and on OK, with its table; choosing a file binds the design to that one. The bindings stay.
TEST_F(DataSource, AFileThatCannotBeReachedIsShownMissingAndKeptUntilAnotherIsChosen) {
    CopyX();
    const QString gone = Path("share/base.mdb");
    struct Case {
        const char *name;
        std::function<void(TDataSourceForm &)> act;
        bool ok;
        bool kept;
    } cases[] = {
        {"Close", [](TDataSourceForm &) {}, false, true},
        {"OK", [](TDataSourceForm &) {}, true, true},
        {"another file, OK", [](TDataSourceForm &d) { d.ChooseFile("X.dbf"); }, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::WriteFile(Path("card.tqp"), "[Pattern options]\r\nExtDataFile=" + gone.toUtf8() +
                                                     "\r\nExtDataTable=Table3\r\n[PatternElement_A]\r\n"
                                                     "ClassType=TTextElement\r\nDataColumn=b\r\n");
        TPattern p(Path("card.tqp"));
        p.Load();
        ASSERT_TRUE(p.ExtDataMissing());
        boxes.shown.clear();
        TDataSourceForm d(p);
        Show(d);
        EXPECT_EQ(Child<QLineEdit>(&d, "feFile")->text(), gone);
        EXPECT_TRUE(Child<QLabel>(&d, "lDataMissing")->isVisible());
        EXPECT_EQ(Child<QLabel>(&d, "lDataMissing")->text(),
                  LangString("fsDataFileKept").arg(LangString("rsFileNotExists").arg(gone)));
        c.act(d);
        (c.ok ? Child<QPushButton>(&d, "bOK") : Child<QPushButton>(&d, "bCancel"))->click();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
        EXPECT_EQ(p.ExtDataMissing(), c.kept);
        EXPECT_EQ(p.ExtDataFile(), c.kept ? gone : "X.dbf");
        EXPECT_EQ(p.ExtDataTable(), c.kept ? "Table3" : "");
        EXPECT_EQ(static_cast<TTextElement *>(p.FindElement("A"))->DataColumn(), "b");
        if (!c.kept) {
            EXPECT_FALSE(Child<QLabel>(&d, "lDataMissing")->isVisible());
        }
    }
}

// The file dialog: its title, the types in order (every table at once, each format alone, any file),
// and its start: the patterns folder at first, then the folder a file was last chosen from, or the
// field's file's.
TEST_F(DataSource, TheFileDialogOffersTheTypesInOrderAndStartsWhereTheUserWas) {
    const QString x = Copy("dbase/dbase_8b.dbf", "tables/X.dbf");
    const QString other = Copy("paradox/STATES.DB", "other/STATES.DB");
    const auto folderOf = [](const QString &file) { return QFileInfo(file).absolutePath(); };
    struct Case {
        const char *name;
        QString file;    // the design's
        QString start;   // where the dialog starts
        QString choose;  // empty: cancel
        QString field;   // afterwards
    } cases[] = {
        {"the patterns folder at first", {}, QDir(tempDir.path()).absolutePath(), x, QDir::toNativeSeparators(x)},
        {"the folder last chosen from", {}, folderOf(x), {}, {}},
        {"the folder of the file in the field", other, folderOf(other), {}, other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Design(c.file);
        TDataSourceForm d(*p);
        Show(d);
        QStringList filters;
        QString title, start;
        AnswerWindow<QFileDialog>([&](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            title = dialog->windowTitle();
            start = dialog->directory().absolutePath();
            if (c.choose.isEmpty()) return dialog->reject();
            dialog->selectFile(c.choose);
            // The dialog's own OK: the file must exist, and the dialog takes it.
            static_cast<QDialog *>(dialog)->accept();
        });
        Child<QToolButton>(&d, "feFileButton")->click();
        EXPECT_EQ(filters,
                  QStringList({LangString("rsAllDataTables") +
                                   " (*.dbf *.db *.mdb *.csv *.txt *.xlsx *.xlsm *.ods *.xls *.sqlite *.sqlite3)",
                               LangString("rsDBase") + " (*.dbf)", LangString("rsParadox") + " (*.db)",
                               LangString("rsMSAccess") + " (*.mdb)", LangString("rsCsvTable") + " (*.csv *.txt)",
                               LangString("rsXlsxWorkbook") + " (*.xlsx *.xlsm)",
                               LangString("rsOdsWorkbook") + " (*.ods)", LangString("rsXlsWorkbook") + " (*.xls)",
                               LangString("rsSqliteDatabase") + " (*.sqlite *.sqlite3 *.db)",
                               LangString("rsAllFiles") + " (*)"}));
        EXPECT_EQ(title, LangString("rsDataSourceFile"));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(Child<QLineEdit>(&d, "feFile")->text(), c.field);
        EXPECT_EQ(QDir::toNativeSeparators(p->ExtDataFile()), c.field);
        Child<QPushButton>(&d, "bOK")->click();
    }
}

// A table whose header names no code page shows garbled names until the right one is chosen; the
// grid and the texts show it at once, and the design keeps it.
TEST_F(DataSource, ACodePageChosenShowsTheNamesAtOnceAndIsKept) {
    const QString banks = Copy("dbase/cbrf_122019N1.dbf", "banks.dbf");
    auto p = Design(banks, {}, 1);
    Text(*p, 0)->SetDataColumn("NAME_B");
    TDataSourceForm d(*p);
    Show(d);
    EXPECT_TRUE(Child<QComboBox>(&d, "cbCodePage")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(&d, "cbCodePage")->currentIndex(), 0);
    const QString assumed = LangString("fsCodePageAssumed").arg("DOS 852");
    EXPECT_EQ(Child<QComboBox>(&d, "cbCodePage")->itemText(0), assumed);
    const QString first = QString::fromUtf8("АО ЮниКредит Банк");
    EXPECT_NE(GridValue(d, 0, "NAME_B"), first);

    const int index = Child<QComboBox>(&d, "cbCodePage")->findData(866);
    ASSERT_GT(index, 0);
    EXPECT_EQ(Child<QComboBox>(&d, "cbCodePage")->itemText(index), "DOS 866");
    Child<QComboBox>(&d, "cbCodePage")->setCurrentIndex(index);
    emit Child<QComboBox>(&d, "cbCodePage")->activated(index);
    EXPECT_EQ(GridValue(d, 0, "NAME_B"), first);
    EXPECT_EQ(GridValue(d, 1, "NAME_B"), QString::fromUtf8("Банк ВТБ (ПАО)"));
    EXPECT_EQ(GridValue(d, 441, "NAME_B"), QString::fromUtf8("ООО КБ \"Дружба\""));
    EXPECT_EQ(Text(*p, 0)->Text(), first);
    EXPECT_EQ(Child<QComboBox>(&d, "cbCodePage")->itemText(0), assumed);
    Child<QPushButton>(&d, "bOK")->click();
    EXPECT_EQ(p->ExtDataCodePage(), 866);
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(TIniFile(p->FileName()).ReadString(PatternKeys::Options, PatternKeys::ExtDataCodePage, ""), "866");

    // Opened again, the window shows the choice.
    TDataSourceForm again(*p);
    Show(again);
    EXPECT_EQ(Child<QComboBox>(&again, "cbCodePage")->currentData().toInt(), 866);
    EXPECT_EQ(Child<QComboBox>(&again, "cbCodePage")->itemText(0), LangString("rsCodePageOfFile"));
    EXPECT_EQ(GridValue(again, 0, "NAME_B"), first);
    Child<QPushButton>(&again, "bCancel")->click();
}

// The code page each kind of table is shown with, and whether it can be chosen.
TEST_F(DataSource, TheCodePageInUseIsShownForEachKindOfTable) {
    TestSupport::WriteFile(Path("people.csv"), QString::fromUtf8("Name;City\r\nBeata;Łódź\r\n").toUtf8());
    struct Case {
        const char *name;
        QString file;
        QString table;
        QString shown;
        bool choosable;
    } cases[] = {
        {"dBase naming its code page",
         Fixture("dbase/BDE_TEST_4_512.dbf"),
         {},
         LangString("fsCodePageNamed").arg("DOS 852"),
         true},
        {"Paradox naming one nobody offers",
         Fixture("paradox/NOTE1251.DB"),
         {},
         LangString("fsCodePageNamed").arg("CP936"),
         true},
        {"CSV in UTF-8", Path("people.csv"), {}, LangString("fsCodePageAssumed").arg("UTF-8"), true},
        {"Access", Fixture("access/testUnicodeCompV2003.mdb"), "Table", LangString("rsCodePageOfFile"), false},
        {"no file", {}, {}, LangString("rsCodePageOfFile"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Design(c.file, c.table, 1);
        TDataSourceForm d(*p);
        Show(d);
        EXPECT_EQ(Child<QComboBox>(&d, "cbCodePage")->currentIndex(), 0);
        EXPECT_EQ(Child<QComboBox>(&d, "cbCodePage")->currentText(), c.shown);
        EXPECT_EQ(Child<QComboBox>(&d, "cbCodePage")->isEnabled(), c.choosable);
        EXPECT_EQ(Child<QLabel>(&d, "lCodePage")->text(), LangString("rsCodePage"));
        Child<QPushButton>(&d, "bCancel")->click();
    }
}

// The names that fields use and the chosen data lacks are listed, and the list follows the table.
TEST_F(DataSource, TheFieldsNamesTheDataLacksAreListed) {
    TestSupport::WriteFile(Path("people.csv"), QByteArray("Name;City\r\nBeata;Lodz\r\n"));
    TestSupport::WriteFile(Path("places.csv"), QByteArray("City;Zip\r\nLodz;90-001\r\n"));
    auto p = Design(Path("people.csv"), {}, 1);
    Text(*p, 0)->SetFieldText("{Name} {Zip}\r\n{City} {Zip} {Street}");
    Text(*p, 0)->SetHasFields(true);
    TDataSourceForm d(*p);
    Show(d);
    auto *unknown = Child<QLabel>(&d, "lUnknownFields");
    EXPECT_TRUE(unknown->isVisibleTo(&d));
    EXPECT_EQ(unknown->text(), LangString("fsUnknownFields").arg("Zip, Street"));
    d.ChooseFile(Path("places.csv"));
    EXPECT_EQ(unknown->text(), LangString("fsUnknownFields").arg("Name, Street"));
    Text(*p, 0)->SetFieldText("{City} {Zip}");
    d.ChooseFile(Path("people.csv"));
    EXPECT_EQ(unknown->text(), LangString("fsUnknownFields").arg("Zip"));
    d.ChooseFile(Path("places.csv"));
    EXPECT_FALSE(unknown->isVisibleTo(&d));
    Child<QPushButton>(&d, "bCancel")->click();
}

// A barcode is bound through its fields: its row lists the columns they name, which OK leaves as
// they are, and the names the data lacks join those of the texts.
TEST_F(DataSource, ABarcodeListsTheColumnsItsFieldsName) {
    TestSupport::WriteFile(Path("tickets.csv"), QByteArray("Number;Seat\r\n0001;A1\r\n"));
    auto p = Design(Path("tickets.csv"), {}, 1);
    TBarcodeElement *code = p->AddElement(TElementKind::Barcode, {40, 5}, {20, 20})->AsBarcode();
    code->SetData("https://example.org/t/{Number}/{Seat}/{Row}");
    code->SetHasFields(true);
    p->SetChanged(false);
    TDataSourceForm d(*p);
    Show(d);
    const auto row = static_cast<int>(RowNames(d).indexOf(code->Name()));
    ASSERT_GE(row, 0);
    EXPECT_EQ(ColumnList(d, row), nullptr);
    EXPECT_EQ(Child<QTableWidget>(&d, "dbElements")->item(row, 1)->text(), "Number, Seat, Row");
    EXPECT_EQ(Child<QLabel>(&d, "lUnknownFields")->text(), LangString("fsUnknownFields").arg("Row"));
    Child<QPushButton>(&d, "bOK")->click();
    EXPECT_EQ(code->Data(), "https://example.org/t/{Number}/{Seat}/{Row}");
    EXPECT_EQ(code->ShownData(), "https://example.org/t/0001/A1/{Row}");
    EXPECT_FALSE(p->Changed());
}

// Database mode opens the window at once; the data-source command opens it while the design is in
// that mode.
TEST_F(DataSource, TheMainWindowsCommandsOpenIt) {
    CopyX();
    form->show();
    form->OpenPatternFiles({WriteDesign("design.tqp")});
    TPattern *p = form->ActivePattern();
    ASSERT_NE(p, nullptr);
    form->UpdateActions();
    EXPECT_FALSE(form->Action(Cmd::DataSource)->isEnabled());
    EXPECT_TRUE(form->Action(Cmd::DataModeDb)->isEnabled());

    int opened = 0;
    AnswerWindow<TDataSourceForm>([&](TDataSourceForm *d) {
        ++opened;
        EXPECT_EQ(p->DataMode(), dmDatabase);
        d->ChooseFile("X.dbf");
        Child<QPushButton>(d, "bOK")->click();
    });
    form->Action(Cmd::DataModeDb)->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(p->ExtDataFile(), "X.dbf");
    form->UpdateActions();
    EXPECT_TRUE(form->Action(Cmd::DataSource)->isEnabled());

    AnswerWindow<TDataSourceForm>([&](TDataSourceForm *d) {
        ++opened;
        EXPECT_EQ(Child<QLineEdit>(d, "feFile")->text(), "X.dbf");
        Child<QPushButton>(d, "bCancel")->click();
    });
    form->Action(Cmd::DataSource)->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(p->ExtDataFile(), "X.dbf");

    try {
        DataSourceDialog(nullptr);
        FAIL();
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), LangString("esProgramError"));
    }
}

}  // namespace

namespace {

// The date format is chosen beside the binding: a named form or a pattern typed in goes into the
// text on OK, which shows the date so at once; Close keeps the text's own.
TEST_F(DataSource, TheDateFormatOfABindingReachesTheTextOnOk) {
    CopyX();
    struct Case {
        const char *name;
        int item;  // of the format list; -1: typed
        const char *typed;
        bool ok;
        const char *format;
        const char *shown;  // the first record's DATE, 1970-01-01
    } cases[] = {
        {"the long form", 2, "", true, "long", "January 1, 1970"},
        {"a typed pattern", -1, "d.M.yy", true, "d.M.yy", "1.1.70"},
        {"no format", 0, "", true, "", "1970-01-01"},
        {"Close keeps the text's own", 2, "", false, "dd.MM.yyyy", "01.01.1970"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Design("X.dbf");
        Text(*p, 0)->SetDataColumn("DATE");
        Text(*p, 0)->SetDateFormat("dd.MM.yyyy");
        p->GoToRecord(1);
        p->RefreshElementTexts();
        p->SetChanged(false);
        TDataSourceForm d(*p);
        Show(d);
        auto *format = qobject_cast<QComboBox *>(Child<QTableWidget>(&d, "dbElements")->cellWidget(0, 2));
        ASSERT_TRUE(format);
        EXPECT_EQ(format->currentText(), "dd.MM.yyyy");
        if (c.item >= 0)
            format->setCurrentIndex(c.item);
        else
            format->setEditText(c.typed);
        (c.ok ? Child<QPushButton>(&d, "bOK") : Child<QPushButton>(&d, "bCancel"))->click();
        EXPECT_EQ(Text(*p, 0)->DateFormat(), c.format);
        EXPECT_EQ(Text(*p, 0)->Text(), c.shown);
        EXPECT_EQ(p->Changed(), c.ok && QString(c.format) != "dd.MM.yyyy");
    }
}

}  // namespace

namespace {

// A workbook's sheets are its tables: the list names them (hidden ones last, marked), the code
// page is not offered, and the header-row choice opens the sheet again with letters for names and
// the first row as a record; OK keeps the choice in the design, Close gives the old one back.
TEST_F(DataSource, AWorkbookListsItsSheetsAndTakesTheHeaderRowChoice) {
    const QString sheets = Copy("workbooks/any_sheets.xlsx", "sheets.xlsx");
    {
        auto p = Design(sheets, {}, 1);
        TDataSourceForm d(*p);
        Show(d);
        const QStringList listed = Items(Child<QComboBox>(&d, "cbTable"));
        ASSERT_GE(listed.size(), 3);
        EXPECT_EQ(listed.front(), "Visible");
        EXPECT_TRUE(listed.contains(LangString("fsHiddenSheet").arg("Hidden")));
        EXPECT_TRUE(listed.contains(LangString("fsHiddenSheet").arg("VeryHidden")));
        EXPECT_FALSE(Child<QComboBox>(&d, "cbCodePage")->isVisible());
        EXPECT_FALSE(Child<QLabel>(&d, "lCodePage")->isVisible());
        d.reject();
    }

    const QString book = Copy("workbooks/issues.xlsx", "book.xlsx");
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Close");
        auto p = Design(book, "issue2", 1);
        TDataSourceForm d(*p);
        Show(d);
        auto *header = Child<QCheckBox>(&d, "cbHeaderRow");
        ASSERT_TRUE(header->isVisible());
        EXPECT_TRUE(header->isChecked());
        EXPECT_EQ(Child<QComboBox>(&d, "cbTable")->currentData().toString(), "issue2");
        EXPECT_EQ(GridTitles(d), QStringList({"1", "a"}));
        header->click();
        EXPECT_FALSE(p->ExtDataHeaderRow());
        EXPECT_EQ(GridTitles(d), QStringList({"A", "B"}));
        EXPECT_EQ(p->ExternalTable()->RecordCount(), 3);
        EXPECT_EQ(GridValue(d, 0, "B"), "a");
        EXPECT_EQ(p->ExtDataTable(), "issue2");
        if (ok) {
            Child<QPushButton>(&d, "bOK")->click();
            EXPECT_FALSE(p->ExtDataHeaderRow());
            ASSERT_TRUE(p->Save());
            EXPECT_EQ(TIniFile(p->FileName()).ReadString(PatternKeys::Options, PatternKeys::ExtDataHeaderRow, ""), "0");
            TPattern reopened(p->FileName());
            reopened.Load();
            EXPECT_FALSE(reopened.ExtDataHeaderRow());
            EXPECT_EQ(reopened.ExtDataTable(), "issue2");
            EXPECT_EQ(reopened.ExternalTable()->FieldNames(), QStringList({"A", "B"}));
        } else {
            d.reject();
            EXPECT_TRUE(p->ExtDataHeaderRow());
            EXPECT_EQ(p->ExternalTable()->FieldNames(), QStringList({"1", "a"}));
            EXPECT_FALSE(p->Changed());
        }
    }
}

}  // namespace
