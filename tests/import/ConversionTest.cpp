// The conversion of the earlier version's designs, on a database in memory with its five tables:
// the template and its keys, the lengths, the alignment, the data copy, and names that would leave
// their folders.

#include "LegacyDatabase.h"

#include "patterns/Element.h"

using LegacyImport::TImportedDesign;
using LegacyImport::TLegacyDatabase;

namespace {

// Each test fills the fixture's db with designs, texts, pictures and data rows, then converts it
// with ConvertAll or with TLegacyDatabase directly, and checks the files written into the
// fixture's folders through Template, DataCopy and AllFiles.
class Conversion : public ImportFixture {
protected:
    // Exports the pictures and converts every design.
    std::vector<TImportedDesign> ConvertAll() {
        // A new TLegacyDatabase on each call, so each ConvertAll sees db as it is now; its
        // constructor throws EDataError when a table or field is missing (see
        // AMissingTableOrFieldIsNamed).
        TLegacyDatabase database(db);
        // Pictures are exported before any design is converted, so a design's FileName can name
        // the exported file, including a free name such as "7 (2).png" when the first was taken.
        database.ExportPictures(folders.pictures);
        std::vector<TImportedDesign> done;
        // Designs are converted by index in the order they were added, so done[i] belongs to the
        // i-th AddDesign, which CategoryOfNoProductRefusesTheDesign relies on.
        for (int i = 0; i < database.DesignCount(); ++i)
            done.push_back(database.ConvertDesign(i, folders, *SizeTypeCatalogue()));
        // One result per design, refused ones included; a refused design carries a non-empty
        // refusal and an empty templateFile.
        return done;
    }
    // An empty database, and none of the files an earlier conversion wrote: the import never
    // replaces a file, so a case's template would otherwise take another name.
    void NewDatabase() {
        db = TLegacyTestDatabase();
        // Only *.tqp files are removed, from the diploma templates and the patterns folder;
        // exported pictures in System/Graph stay, so the tests that count files clear that folder
        // themselves.
        for (const QString &folder : {app + "Templates/Diplomas", tempDir.path() + "/patterns"})
            for (const QString &file : QDir(folder).entryList({"*.tqp"}, QDir::Files))
                QFile::remove(folder + "/" + file);
    }
    static QString Value(const QString &file, const QString &section, const QString &key) {
        // "(none)" marks a key that was not written, so a case can tell an absent key from an
        // empty value, as the alignment cases "3" and "" do.
        return TIniFile(file).ReadString(section, key, "(none)");
    }
};

// One design with a bold text and a picture: the template goes to the folder of the design's
// product, the picture is exported as System/Graph/<id>.<type>, and no data copy is made because
// no data rows were added.
TEST_F(Conversion, WritesTheTemplateOfTheDesignsProduct) {
    db.AddDesign("1", "Dyplom sportowy");
    db.AddText("1", "Imię:", "1", "2", "Anna");
    db.Rows("TekstyDypl").back()[10] = "Tak";  // bold
    db.AddPicture("1", "Logo", "7");
    db.AddPictureFile("7", "png", "PNGDATA");
    const std::vector<TImportedDesign> done = ConvertAll();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].refusal, "");
    EXPECT_EQ(done[0].templateFile, Template("Dyplom sportowy"));
    // No AddData row exists for this design, so no data copy is written and dataFile stays empty.
    EXPECT_EQ(done[0].dataFile, "");
    EXPECT_EQ(TestSupport::ReadFile(app + "System/Graph/7.png"), "PNGDATA");

    const TIniFile file(Template("Dyplom sportowy"));
    EXPECT_EQ(file.SectionNames(), QStringList({"Pattern options", "PatternElement_Imię", "PatternElement_Logo"}));
    // AddDesign without a category gives a design that converts to the portrait diploma size type,
    // and PatternType is that size type's first pattern type.
    EXPECT_EQ(file.ReadString("Pattern options", "PatternSizeType", ""), "ptDiplomaPortrait");
    EXPECT_EQ(file.ReadString("Pattern options", "PatternType", ""),
              SizeType("ptDiplomaPortrait")->PatternTypes.front()->Name);
    // 0 is portrait; business cards get 1 (see CategoryOfNoProductRefusesTheDesign).
    EXPECT_EQ(file.ReadString("Pattern options", "Orientation", ""), "0");
    // The element is named after the stored label without its trailing colon ("Imię:" becomes
    // "Imię"), while Text holds the value "Anna"; FontStylesB is 1 from the "Tak" set above.
    const struct {
        const char *section, *key, *value;
    } keys[] = {
        {"PatternElement_Imię", "ClassType", "TTextElement"},
        {"PatternElement_Imię", "Text", "Anna"},
        {"PatternElement_Imię", "FontName", "Arial"},
        {"PatternElement_Imię", "FontSize", "12"},
        {"PatternElement_Imię", "TextColor", "0"},
        {"PatternElement_Imię", "FontStylesB", "1"},
        {"PatternElement_Imię", "FontStylesI", "0"},
        {"PatternElement_Imię", "Layout", "Center"},
        {"PatternElement_Imię", "Alignment", "Center"},
        {"PatternElement_Logo", "ClassType", "TGraphElement"},
        {"PatternElement_Logo", "FileName", "$System\\Graph\\7.png"},
        {"PatternElement_Logo", "Stretch", "1"},
        {"PatternElement_Logo", "Center", "1"},
    };
    // The streamed section and key name the failing entry in the test output.
    for (const auto &k : keys)
        EXPECT_EQ(file.ReadString(k.section, k.key, "(none)"), k.value) << k.section << " " << k.key;

    // The program reads the template back as the design it describes, the picture from the export.
    TPattern pattern(Template("Dyplom sportowy"));
    // Loading through TPattern checks that the written file is one the program itself accepts.
    pattern.Load();
    QStringList names = Names(pattern);
    // Sorted, because only the set of names is checked, not the order Names returns them in.
    names.sort();
    EXPECT_EQ(names, QStringList({"Imię", "Logo"}));
    // "$System\Graph\7.png" resolves to the file ExportPictures wrote, so no picture is missing.
    EXPECT_TRUE(pattern.MissingPictures().isEmpty());
}

// Texts lose a trailing colon, so "Imię:", "Imię:" and "Imię" all want "Imię" and get "Imię",
// "Imię1" and "Imię2" in turn; the picture keeps its colon and so its own section "Imię:".
TEST_F(Conversion, TextsOfOneNameGetNumberedSectionsAndElementNames) {
    db.AddDesign("1", "Dyplom");
    db.AddText("1", "Imię:");
    db.AddText("1", "Imię:");
    db.AddText("1", "Imię");  // the colon is gone, so this name is taken twice over
    db.AddPicture("1", "Imię:", "9");
    db.AddData("Dyplom", "x");
    ConvertAll();
    EXPECT_EQ(TIniFile(Template("Dyplom")).SectionNames(),
              QStringList({"Pattern options", "PatternElement_Imię", "PatternElement_Imię1", "PatternElement_Imię2",
                           "PatternElement_Imię:"}));
    // TextElements lists the text elements only, each followed by #NEWLINE#; the picture is not in
    // it.
    EXPECT_EQ(Value(DataCopy("Dyplom"), "Data", "TextElements"), "Imię#NEWLINE#Imię1#NEWLINE#Imię2#NEWLINE#");
}

// Stored lengths are multiplied by ten; a comma is read as the decimal point, and picture lengths
// are rounded: 2.54 gives 25.4 and so 25, 2.56 gives 25.6 and so 26.
TEST_F(Conversion, LengthsAreTenTimesTheStoredOnesPicturesRoundedToWholeNumbers) {
    const struct {
        bool picture;
        const char *stored, *written;
    } cases[] = {
        {false, "2.5", "25"}, {false, "2,5", "25"}, {false, "0", "0"},
        {true, "2.54", "25"}, {true, "2.56", "26"}, {true, "3", "30"},
    };
    for (const auto &c : cases) {
        // A new database per case also removes the previous case's template, so this case writes
        // "Dyplom" again and not "Dyplom (2)".
        NewDatabase();
        db.AddDesign("1", "Dyplom");
        if (c.picture)
            db.AddPicture("1", "Element", "1", c.stored);
        else
            db.AddText("1", "Element", c.stored);
        ConvertAll();
        EXPECT_EQ(Value(Template("Dyplom"), "PatternElement_Element", "Left"), c.written) << c.stored;
    }
    // Lengths that are not whole stay exact for texts.
    NewDatabase();
    db.AddDesign("1", "Dyplom");
    db.AddText("1", "Element", "1.25");
    ConvertAll();
    // 1.25 times ten is 12.5, read as a float because text lengths are not rounded.
    EXPECT_DOUBLE_EQ(TIniFile(Template("Dyplom")).ReadFloat("PatternElement_Element", "Left", 0), 12.5);
}

// Stored 0, 1 and 2 become Left, Right and Center; any other value, the empty one included, writes
// no Alignment key and the loaded element falls back to taLeftJustify.
TEST_F(Conversion, AlignmentMapsZeroOneTwoAndLeavesOtherValuesToTheReader) {
    const struct {
        const char *stored, *written;
        int read;
    } cases[] = {{"0", "Left", taLeftJustify},
                 {"1", "Right", taRightJustify},
                 {"2", "Center", taCenter},
                 {"3", "(none)", taLeftJustify},
                 {"", "(none)", taLeftJustify}};
    for (const auto &c : cases) {
        NewDatabase();
        db.AddDesign("1", "Dyplom");
        db.AddText("1", "Element", "1", c.stored);
        ConvertAll();
        // "(none)" here means no Alignment key was written.
        EXPECT_EQ(Value(Template("Dyplom"), "PatternElement_Element", "Alignment"), c.written) << c.stored;
        TPattern pattern(Template("Dyplom"));
        pattern.Load();
        // The cast checks that the element loaded as a text element; the ASSERT stops the case
        // before a null pointer is used.
        const auto *text = dynamic_cast<const TTextElement *>(pattern.FindElement("Element"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->Alignment(), c.read) << c.stored;
    }
}

// Rows are copied up to twenty: 25 stored rows give RecordCount 20; no rows give no copy at all.
TEST_F(Conversion, DataCopyTakesAtMostTwentyRecordsOfTheDesignsRows) {
    const struct {
        int rows;
        int written;
    } cases[] = {{0, 0}, {1, 1}, {20, 20}, {25, 20}};
    for (const auto &c : cases) {
        // Clearing the whole patterns folder leaves no file of the previous case for the existence
        // checks below.
        QDir(tempDir.path() + "/patterns").removeRecursively();
        NewDatabase();
        db.AddDesign("1", "Dyplom");
        db.AddText("1", "Imię:");
        db.AddText("1", "Nazwisko:");
        // A row of another design, which must not be copied.
        db.AddData("Inny", "not", "this");
        for (int i = 1; i <= c.rows; ++i)
            db.AddData("Dyplom", QString("Anna %1").arg(i), QString("Nowak\r\n%1").arg(i));
        const TImportedDesign done = ConvertAll().front();
        EXPECT_TRUE(QFileInfo::exists(Template("Dyplom")));
        if (c.rows == 0) {
            // Only the template: no copy, and the template has no data of its own.
            EXPECT_EQ(done.dataFile, "");
            EXPECT_FALSE(QFileInfo::exists(DataCopy("Dyplom")));
            EXPECT_FALSE(TIniFile(Template("Dyplom")).SectionExists("Data"));
            continue;
        }
        EXPECT_EQ(done.dataFile, DataCopy("Dyplom"));
        const TIniFile copy(DataCopy("Dyplom"));
        // -1 shows a missing RecordCount apart from a count of 0.
        EXPECT_EQ(copy.ReadInteger("Data", "RecordCount", -1), c.written) << c.rows;
        EXPECT_EQ(copy.ReadString("Data", "Record1", ""), "Anna 1#NEWREC#Nowak#NEWLINE#1#NEWREC#");
        // The last record is present and the next one absent: for 25 rows, Record20 exists and
        // Record21 does not.
        EXPECT_TRUE(copy.ValueExists("Data", QString("Record%1").arg(c.written)));
        EXPECT_FALSE(copy.ValueExists("Data", QString("Record%1").arg(c.written + 1)));
        // The copy holds the template, so that it opens as the same design with its records.
        EXPECT_EQ(copy.ReadString("PatternElement_Nazwisko", "ClassType", ""), "TTextElement");
        TPattern pattern(DataCopy("Dyplom"));
        pattern.Load();
        // The loaded copy holds the same number of records as the file says.
        EXPECT_EQ(pattern.Records().RecordCount(), c.written);
    }
}

// Each name holds a quote, a percent sign, an underscore or an asterisk, characters a query built
// from text or a pattern match would treat specially; only rows of exactly that name may be
// copied, not those of "Dyplom X" or "Dyplom".
TEST_F(Conversion, DataRowsAreFoundByTheNameAsAValue) {
    for (const char *name : {"Dyplom O'Brien", "Dyplom \"A\" or 1=1", "Dyplom %", "Dyplom_*"}) {
        NewDatabase();
        db.AddDesign("1", name);
        db.AddText("1", "Imię");
        db.AddData(name, "Anna");
        db.AddData("Dyplom X", "Not this one");
        db.AddData("Dyplom", "Nor this one");
        const TImportedDesign done = ConvertAll().front();
        EXPECT_EQ(done.refusal, "") << name;
        EXPECT_EQ(Value(DataCopy(name), "Data", "RecordCount"), "1") << name;
        EXPECT_EQ(Value(DataCopy(name), "Data", "Record1"), "Anna#NEWREC#") << name;
    }
}

// Design names with a separator, a drive prefix, ".." or nothing at all refuse with
// rsImportUnsafeName; a picture id or type that would leave System/Graph refuses with
// rsImportUnsafePicture. In each case no template or data copy is written.
TEST_F(Conversion, NamesThatWouldLeaveTheirFoldersRefuseTheDesignAndWriteNothing) {
    const struct {
        const char *design, *pictureId, *pictureType;
        const char *message;  // the key of the refusal
    } cases[] = {
        {"..\\..\\x", "1", "png", "rsImportUnsafeName"},
        {"../../x", "1", "png", "rsImportUnsafeName"},
        {"a/b", "1", "png", "rsImportUnsafeName"},
        {"C:x", "1", "png", "rsImportUnsafeName"},
        {"..", "1", "png", "rsImportUnsafeName"},
        {"", "1", "png", "rsImportUnsafeName"},
        {"Dyplom", "..\\..\\..\\x", "png", "rsImportUnsafePicture"},
        {"Dyplom", "../../../x", "png", "rsImportUnsafePicture"},
        {"Dyplom", "1", "png/../../../../x", "rsImportUnsafePicture"},
        {"Dyplom", "1", "\\x", "rsImportUnsafePicture"},
        {"Dyplom", "D:x", "png", "rsImportUnsafePicture"},
    };
    for (const auto &c : cases) {
        // An empty System/Graph per case, so AllFiles compares only what this case writes.
        QDir(app + "System/Graph").removeRecursively();
        QDir().mkpath(app + "System/Graph");
        NewDatabase();
        db.AddDesign("1", c.design);
        db.AddText("1", "Imię");
        db.AddPicture("1", "Logo", c.pictureId);
        db.AddPictureFile(c.pictureId, c.pictureType);
        db.AddData(c.design, "Anna");
        // The files present before conversion, which must be all that remains apart from the
        // exported picture.
        QStringList expected = AllFiles();
        // A picture of a plain name is exported whatever its design's name.
        if (!LegacyImport::LeavesFolder(c.pictureId) && !LegacyImport::LeavesFolder(c.pictureType))
            expected << QString("app/System/Graph/%1.%2").arg(c.pictureId, c.pictureType);
        expected.sort();
        const TImportedDesign done = ConvertAll().front();
        // Only the start of the refusal is compared with the first ten characters of the message,
        // and the line below checks that the design's name is in it.
        EXPECT_TRUE(done.refusal.startsWith(LangString(c.message).left(10))) << done.refusal.toStdString();
        EXPECT_TRUE(done.refusal.contains(c.design)) << c.design;
        EXPECT_EQ(done.templateFile, "");
        EXPECT_EQ(AllFiles(), expected) << c.design << " " << c.pictureId << " " << c.pictureType;
    }
    // A hostile picture no design uses is only skipped.
    NewDatabase();
    db.AddDesign("1", "Dyplom");
    // "../x" is a picture no design refers to; with Graph cleared below, only "2.png" may appear
    // and the design is not refused.
    db.AddPictureFile("../x", "png");
    db.AddPictureFile("2", "png");
    QDir(app + "System/Graph").removeRecursively();
    QDir().mkpath(app + "System/Graph");
    EXPECT_EQ(ConvertAll().front().refusal, "");
    EXPECT_EQ(QDir(app + "System/Graph").entryList(QDir::Files), QStringList({"2.png"}));
}

// Line breaks and tabs become spaces, square brackets become parentheses, trailing blanks go and
// "#NEWLINE#" becomes a space; the text takes the tidied name and the picture of the same name
// gets it with "1" appended.
TEST_F(Conversion, NamesFromTheDatabaseStartNoLineOrSectionAndTheCopiesOpen) {
    // A name is data: whatever it holds, the files get the sections and keys of the import only,
    // and the template and the data copy open with the element under its tidied name.
    const struct {
        const char *stored, *element;
    } cases[] = {
        {"Imię\r\nExtDataFile=/etc/passwd\r\n[Pattern options]\r\nExtDataFile=/etc/passwd",
         "Imię ExtDataFile=/etc/passwd (Pattern options) ExtDataFile=/etc/passwd"},
        {"a\nb\rc", "a b c"},
        {"Imię ", "Imię"},
        {"Imię] [Data", "Imię) (Data"},
        {"a#NEWLINE#b", "a b"},
        {"tab\there", "tab here"},
    };
    for (const auto &c : cases) {
        NewDatabase();
        db.AddDesign("1", "Dyplom");
        db.AddText("1", c.stored);
        db.AddPicture("1", c.stored, "1");
        db.AddData("Dyplom", "Anna");
        const TImportedDesign done = ConvertAll().front();
        ASSERT_EQ(done.refusal, "") << c.stored;
        const QString text = QString("PatternElement_") + c.element;
        EXPECT_EQ(TIniFile(done.templateFile).SectionNames(), QStringList({"Pattern options", text, text + "1"}))
            << c.stored;
        const TIniFile copy(done.dataFile);
        EXPECT_EQ(copy.SectionNames(), QStringList({"Pattern options", text, text + "1", "Data"})) << c.stored;
        // The stored names hold "ExtDataFile=", yet no such key is in the options.
        EXPECT_FALSE(copy.ValueExists("Pattern options", "ExtDataFile")) << c.stored;
        // Data holds exactly these three keys in this order, nothing from the stored name.
        EXPECT_EQ(copy.KeyNames("Data"), QStringList({"TextElements", "Record1", "RecordCount"})) << c.stored;
        for (const QString &file : {done.templateFile, done.dataFile}) {
            TPattern pattern(file);
            pattern.Load();
            ASSERT_TRUE(pattern.FindElement(c.element)) << c.stored << " " << file.toStdString();
            EXPECT_FALSE(pattern.HasExternalData()) << c.stored;
        }
        TPattern pattern(done.dataFile);
        pattern.Load();
        EXPECT_EQ(pattern.Records().RecordCount(), 1) << c.stored;
        // After loading the data copy, the element shows the record's value "Anna" as its text.
        EXPECT_EQ(dynamic_cast<const TTextElement *>(pattern.FindElement(c.element))->Text(), "Anna") << c.stored;
    }
}

TEST_F(Conversion, DesignNamesBecomeFileNamesWithoutControlCharactersOrTrailingBlanksAndDots) {
    // A name longer than a file system holds is cut to 200 bytes, whole letters kept.
    const QString longName = QStringLiteral("ż").repeated(150);
    const struct {
        QString stored, file;
    } cases[] = {{"Dyplom ", "Dyplom"},
                 {"Dyplom.", "Dyplom"},
                 {"Dyp\r\nlom", "Dyp lom"},
                 {"[Dyplom]", "[Dyplom]"},
                 {longName, longName.left(100)}};
    for (const auto &c : cases) {
        NewDatabase();
        db.AddDesign("1", c.stored);
        db.AddText("1", "Imię");
        // Data rows are found under the stored name, not under the file name it becomes.
        db.AddData(c.stored, "Anna");
        const TImportedDesign done = ConvertAll().front();
        EXPECT_EQ(done.templateFile, Template(c.file)) << c.stored.toStdString();
        EXPECT_EQ(done.dataFile, DataCopy(c.file)) << c.stored.toStdString();
        TPattern pattern(done.dataFile);
        pattern.Load();
        EXPECT_EQ(pattern.Records().RecordCount(), 1) << c.stored.toStdString();
    }
}

TEST_F(Conversion, NothingIsReplacedTakenNamesGiveFreeOnesAndTheUserIsTold) {
    // A user's design, a shipped template and a shipped background under the database's names.
    const QString face = SizeType("ptDiplomaPortrait")->PatternTypes.front()->BitmapPath();
    const QString background = app + "System/Graph/" + QFileInfo(face).fileName();
    const QString pictureId = QFileInfo(face).completeBaseName(), pictureType = QFileInfo(face).suffix();
    const QByteArray shipped = TestSupport::ReadFile(background);
    // Without a non-empty background the comparison after the import would prove nothing.
    ASSERT_FALSE(shipped.isEmpty());
    QDir().mkpath(tempDir.path() + "/patterns");
    TestSupport::WriteFile(DataCopy("Dyplom"), "[Pattern options]\r\nmine\r\n");
    // Lower case "dyplom" still takes the name: the import reports "Dyplom.tqp" as taken and
    // writes "Dyplom (2).tqp".
    TestSupport::WriteFile(Template("dyplom"), "[Pattern options]\r\nshipped\r\n");
    db.AddDesign("1", "Dyplom");
    db.AddText("1", "Imię");
    db.AddPicture("1", "Logo", pictureId);
    db.AddPictureFile(pictureId, pictureType, "NOT THE BACKGROUND");
    db.AddData("Dyplom", "Anna");
    // The second design of the same name gets "(3)", and it reads the rows of that name too, so
    // its Record1 is "Anna".
    db.AddDesign("2", "Dyplom");  // twice in the database
    db.AddText("2", "Nazwisko");
    db.AddData("Dyplom", "Nowak");

    TLegacyDatabase database(db);
    const QStringList pictures = database.ExportPictures(folders.pictures);
    // A taken picture name gets " (2)" before its suffix.
    const QString freePicture = QString("%1 (2).%2").arg(pictureId, pictureType);
    // ExportPictures returns one message for each renamed picture.
    EXPECT_EQ(pictures,
              QStringList(
                  {LangString("fsImportRenamed").arg(QFileInfo(face).fileName(), freePicture, app + "System/Graph")}));
    const TImportedDesign first = database.ConvertDesign(0, folders, *SizeTypeCatalogue());
    const TImportedDesign second = database.ConvertDesign(1, folders, *SizeTypeCatalogue());

    EXPECT_EQ(TestSupport::ReadFile(background), shipped);
    EXPECT_EQ(TestSupport::ReadFile(app + "System/Graph/" + freePicture), "NOT THE BACKGROUND");
    EXPECT_EQ(TestSupport::ReadFile(DataCopy("Dyplom")), "[Pattern options]\r\nmine\r\n");
    EXPECT_EQ(TestSupport::ReadFile(Template("dyplom")), "[Pattern options]\r\nshipped\r\n");
    EXPECT_EQ(first.templateFile, Template("Dyplom (2)"));
    EXPECT_EQ(first.dataFile, DataCopy("Dyplom (2)"));
    EXPECT_EQ(second.templateFile, Template("Dyplom (3)"));
    EXPECT_EQ(second.dataFile, DataCopy("Dyplom (3)"));
    // Both renamings of the first design are listed, the template's and the data copy's, each with
    // the folder it is in.
    EXPECT_EQ(
        first.renamed,
        QStringList({LangString("fsImportRenamed").arg("Dyplom.tqp", "Dyplom (2).tqp", app + "Templates/Diplomas"),
                     LangString("fsImportRenamed").arg("Dyplom.tqp", "Dyplom (2).tqp", tempDir.path() + "/patterns")}));
    // The template refers to the picture under its free name.
    EXPECT_EQ(Value(first.templateFile, "PatternElement_Logo", "FileName"), "$System\\Graph\\" + freePicture);
    EXPECT_EQ(Value(second.dataFile, "Data", "Record1"), "Anna#NEWREC#");
    EXPECT_TRUE(second.dataFile != first.dataFile);

    // The same import again finds its own files as they are and writes nothing more.
    const QStringList files = AllFiles();
    // A second import of the same database gives design 0 the file "Dyplom (2)" again, still
    // reports one picture message and adds no file.
    TLegacyDatabase again(db);
    EXPECT_EQ(again.ExportPictures(folders.pictures).size(), 1);
    EXPECT_EQ(again.ConvertDesign(0, folders, *SizeTypeCatalogue()).templateFile, first.templateFile);
    EXPECT_EQ(AllFiles(), files);
}

// A category that maps to no product refuses the design with its name and category; an empty
// category is refused the same way with an empty second argument.
TEST_F(Conversion, CategoryOfNoProductRefusesTheDesign) {
    db.AddDesign("1", "Nieznany", "NieMaTakiej");
    db.AddDesign("2", "Wizytówka", "Wizytowki");
    // No category at all is no product either, not the user-defined size (of which the database
    // knows no width or height).
    db.AddDesign("3", "Bez kategorii", "");
    // The business cards folder must exist for the second design's template.
    ASSERT_TRUE(QDir().mkpath(app + "Templates/BusinessCards"));
    const std::vector<TImportedDesign> done = ConvertAll();
    EXPECT_EQ(done[0].refusal,
              LangString("rsImportNoProduct").arg(QStringLiteral("Nieznany"), QStringLiteral("NieMaTakiej")));
    EXPECT_EQ(done[2].refusal, LangString("rsImportNoProduct").arg(QStringLiteral("Bez kategorii"), QString()));
    EXPECT_EQ(done[1].templateFile, app + "Templates/BusinessCards/Wizytówka.tqp");
    // Business cards lie landscape.
    EXPECT_EQ(Value(done[1].templateFile, "Pattern options", "Orientation"), "1");
}

TEST_F(Conversion, AMissingTableOrFieldIsNamed) {
    const struct {
        const char *table, *field;
    } cases[] = {{"Obrazki", nullptr}, {"DaneWydruku", nullptr}, {"TekstyDypl", "Dopasowanie"},
                 {"Obrazki", "Plik"},  {"Dyplomy", "Kategoria"}, {"DaneWydruku", "Dyplom"}};
    for (const auto &c : cases) {
        NewDatabase();
        if (c.field)
            db.tables[c.table].first.removeAll(c.field);
        else
            db.tables.erase(c.table);
        try {
            TLegacyDatabase database(db);
            // Reaching this line means the constructor did not throw.
            ADD_FAILURE() << c.table;
        } catch (const EDataError &e) {
            // The message names the removed field, or the table when the whole table was erased.
            EXPECT_TRUE(QString(e.what()).contains(c.field ? c.field : c.table)) << e.what();
        }
    }
}

}  // namespace
