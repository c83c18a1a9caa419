#include "NullEditorWindow.h"
#include "PatternFixture.h"
#include "patterns/PatternFileKeys.h"
#include "patterns/PatternHistory.h"
#include "patterns/PatternView.h"
#include "patterns/RecordPictures.h"
#include "platform/PictureLoader.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QDir>
#include <QImage>

namespace {

// Pictures named by the records of a design's data: a picture element bound to a column shows the
// current record's file, found beside the data, then beside the design.
class RecordPictures : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path("design/photos")));
        ASSERT_TRUE(QDir().mkpath(Path("data/photos")));
    }
    // A PNG of its own size, so that a picture tells which file it came from.
    void WritePicture(const QString &file, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(file)) << file.toStdString();
    }
    static QSizeF SizeOf(const TGraphElement &g) { return g.Picture()->Size(); }
    // A design beside its photos with a CSV table in another folder, and a picture bound to PHOTO.
    std::unique_ptr<TPattern> BoundDesign(const QByteArray &rows) {
        TestSupport::WriteFile(Path("data/staff.csv"), "NAME;PHOTO\r\n" + rows);
        WritePicture(Path("design/frame.png"), {30, 40});
        auto p = NewPattern("design/labels.tqp");
        graph = AddGraph(*p);
        EXPECT_TRUE(graph->LoadPicture(Path("design/frame.png")));
        p->SetDataMode(dmDatabase);
        p->SetExtDataFile(Path("data/staff.csv"));
        graph->SetPictureColumn("PHOTO");
        return p;
    }
    TGraphElement *graph = nullptr;
};

// Where a record's name leads: the data file's folder first, then the design's; absolute and "$"
// paths as they are; a Windows path that is not here by its name; nothing for an empty name.
TEST_F(RecordPictures, ANameIsLookedForBesideTheDataThenBesideTheDesign) {
    WritePicture(Path("data/photos/both.png"), {10, 10});
    WritePicture(Path("design/photos/both.png"), {11, 11});
    WritePicture(Path("design/photos/design.png"), {12, 12});
    WritePicture(Path("design/anna.png"), {13, 13});
    const QString data = Path("data/staff.csv"), design = Path("design/labels.tqp");
    struct Case {
        const char *name;
        QString value;
        QString dataFile;
        QString found;  // empty: none
    } cases[] = {
        {"beside the data first", "photos/both.png", data, Path("data/photos/both.png")},
        {"Windows separators", "photos\\both.png", data, Path("data/photos/both.png")},
        {"then beside the design", "photos/design.png", data, Path("design/photos/design.png")},
        {"own records: the design's folder", "photos/both.png", {}, Path("design/photos/both.png")},
        {"absolute", Path("data/photos/both.png"), {}, Path("data/photos/both.png")},
        {"application folder", "$System\\Graph\\Card_GoldCorner.jpg", data,
         ApplicationFolder() + "System/Graph/Card_GoldCorner.jpg"},
        {"a Windows path by its name", "C:\\Fotos\\ANNA.png", data, Path("design/anna.png")},
        {"missing", "photos/nobody.png", data, {}},
        {"empty", "", data, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindRecordPictureFile(c.value, c.dataFile, design), c.found);
    }
}

// Moving between records changes the picture; an empty value shows the element's own file, a
// missing one the placeholder; the binding is undone with the rest, and the file keeps it in a key
// of its own, which a design without a binding never gets.
TEST_F(RecordPictures, TheRecordsPictureIsShownAndTheBindingIsSavedAndUndone) {
    WritePicture(Path("data/photos/anna.png"), {21, 22});
    WritePicture(Path("design/photos/jan.png"), {23, 24});
    auto p = BoundDesign("Anna;photos/anna.png\r\nJan; photos/jan.png \r\nEwa;\r\nOla;photos/gone.png\r\n");
    NullEditorWindow editor;
    const TPatternView view(*p, &editor);
    const QSizeF own(30, 40);
    const struct {
        int record;
        QSizeF size;
    } shown[] = {{1, {21, 22}}, {2, {23, 24}}, {3, own}, {4, {300, 300}}, {1, {21, 22}}};
    for (const auto &s : shown) {
        SCOPED_TRACE(s.record);
        p->GoToRecord(s.record);
        EXPECT_EQ(SizeOf(*graph), s.size);
    }
    p->GoToRecord(4);
    EXPECT_EQ(graph->Picture(), PictureLoader::NoFilePicture());
    EXPECT_EQ(graph->RecordPictureName(), "photos/gone.png");
    EXPECT_TRUE(graph->RecordPicturePath().isEmpty());
    EXPECT_TRUE(p->MissingPictures().isEmpty()) << "the element's own file is here";
    EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();

    // Unbound in one step and undone: the record's picture comes back with the binding.
    p->GoToRecord(2);
    {
        TEditStep step(p.get(), "unbind");
        graph->SetPictureColumn(QString());
    }
    EXPECT_EQ(SizeOf(*graph), own);
    p->History().Undo();
    EXPECT_EQ(graph->PictureColumn(), "PHOTO");
    EXPECT_EQ(SizeOf(*graph), QSizeF(23, 24));

    ASSERT_TRUE(p->Save());
    const TIniFile saved(p->FileName());
    const QString section = PatternKeys::ElementPrefix + graph->Name();
    EXPECT_EQ(saved.ReadString(section, PatternKeys::PictureColumn, ""), "PHOTO");
    TPattern back(p->FileName());
    back.Load();
    auto *read = static_cast<TGraphElement *>(back.FindElement(graph->Name()));
    EXPECT_EQ(read->PictureColumn(), "PHOTO");
    back.GoToRecord(2);
    EXPECT_EQ(SizeOf(*read), QSizeF(23, 24));

    TPattern plain(p->FileName());
    plain.Load();
    static_cast<TGraphElement *>(plain.FindElement(graph->Name()))->SetPictureColumn(QString());
    ASSERT_TRUE(plain.Save());
    EXPECT_FALSE(TIniFile(plain.FileName()).KeyNames(section).contains(PatternKeys::PictureColumn));
}

// What the Windows version sees: the file without the keys it does not know shows the element's
// own picture on every record.
TEST_F(RecordPictures, WithoutTheNewKeyTheElementsOwnPictureShows) {
    WritePicture(Path("data/photos/anna.png"), {21, 22});
    auto p = BoundDesign("Anna;photos/anna.png\r\nJan;photos/anna.png\r\n");
    ASSERT_TRUE(p->Save());
    QByteArray file = TestSupport::ReadFile(p->FileName());
    ASSERT_TRUE(file.contains("\r\nPictureColumn=PHOTO\r\n"));
    file.replace("PictureColumn=PHOTO\r\n", "");
    TestSupport::WriteFile(Path("design/windows.tqp"), file);

    TPattern windows(Path("design/windows.tqp"));
    windows.Load();
    auto *read = static_cast<TGraphElement *>(windows.FindElement(graph->Name()));
    for (int record : {1, 2}) {
        windows.GoToRecord(record);
        EXPECT_EQ(read->FileName(), Path("design/frame.png"));
        EXPECT_EQ(SizeOf(*read), QSizeF(30, 40));
    }
    EXPECT_TRUE(windows.MissingPictures().isEmpty());
}

// In the design's own records a picture takes a text element's column: the text holds the file.
TEST_F(RecordPictures, OwnRecordsNameThePictureThroughAText) {
    WritePicture(Path("design/photos/a.png"), {5, 6});
    WritePicture(Path("design/photos/b.png"), {7, 8});
    auto p = NewPattern("design/own.tqp");
    TTextElement *file = AddText(*p);
    file->SetName("Photo");
    p->SetDataMode(dmMultiple);
    TGraphElement *g = AddGraph(*p);
    file->SetText("photos/a.png");
    p->InsertRecord();
    file->SetText("photos/b.png");
    g->SetPictureColumn("Photo");
    p->GoToRecord(1);
    EXPECT_EQ(SizeOf(*g), QSizeF(5, 6));
    p->GoToRecord(2);
    EXPECT_EQ(SizeOf(*g), QSizeF(7, 8));
}

// The records a run prints are checked before it prints: each name once, the records that name a
// file not here (or not a picture) listed, in runs, in the order of the first.
TEST_F(RecordPictures, MissingFilesAreListedWithTheirRecords) {
    WritePicture(Path("data/photos/ok.png"), {4, 4});
    TestSupport::WriteFile(Path("data/photos/notes.txt"), "not a picture");
    QByteArray rows;
    const QMap<int, QByteArray> names = {{3, "gone.png"},  {5, "notes.txt"}, {17, "gone.png"},  {40, "gone.png"},
                                         {41, "gone.png"}, {42, "gone.png"}, {43, "notes.txt"}, {44, ""}};
    for (int record = 1; record <= 50; ++record) {
        const QByteArray name = names.value(record, "ok.png");
        rows += "r" + QByteArray::number(record) + ";" + (name.isEmpty() ? "" : "photos/" + name) + "\r\n";
    }
    auto p = BoundDesign(rows);
    p->GoToRecord(10);
    const QString shown = graph->RecordPictureName();

    const std::vector<TMissingRecordPicture> all = MissingRecordPictures(*p, {{1, 50}});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "photos/gone.png");
    EXPECT_EQ(all[0].records, (std::vector<int>{3, 17, 40, 41, 42}));
    EXPECT_EQ(all[1].name, "photos/notes.txt");
    EXPECT_EQ(all[1].records, (std::vector<int>{5, 43}));
    EXPECT_EQ(MissingRecordPictureLines(all),
              (QStringList{LangString("fsRecordPicture").arg("3, 17, 40-42", "photos/gone.png"),
                           LangString("fsRecordPicture").arg("5, 43", "photos/notes.txt")}));
    // The data is back where it stood, and the element was not moved with it.
    EXPECT_EQ(p->CurrentDataSet().RecNo(), 10);
    EXPECT_EQ(graph->RecordPictureName(), shown);

    // Only the records of the run; spans in any order, beyond the data skipped.
    const std::vector<TMissingRecordPicture> some = MissingRecordPictures(*p, {{40, 41}, {1, 4}, {60, 70}});
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0].records, (std::vector<int>{3, 40, 41}));
    EXPECT_TRUE(MissingRecordPictures(*p, {{6, 16}}).empty());
    graph->SetPictureColumn("NOSUCH");
    EXPECT_TRUE(MissingRecordPictures(*p, {{1, 50}}).empty());
}

// A message about thousands of records stays readable: runs are joined, and past the most a line
// or a message lists, the rest is counted.
TEST_F(RecordPictures, TheMessageIsBounded) {
    std::vector<TMissingRecordPicture> missing;
    TMissingRecordPicture everyOther{"a.png", {}};
    for (int record = 1; record <= 2000; record += 2) everyOther.records.push_back(record);
    missing.push_back(everyOther);
    for (int i = 0; i < 30; ++i) missing.push_back({QStringLiteral("f%1.png").arg(i), {1000 + i}});
    const QStringList lines = MissingRecordPictureLines(missing);
    ASSERT_EQ(lines.size(), kMaxRecordPictureLines + 1);
    EXPECT_EQ(lines[0],
              LangString("fsRecordPicture").arg("1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, \u2026", "a.png"));
    EXPECT_EQ(lines[1], LangString("fsRecordPicture").arg("1000", "f0.png"));
    EXPECT_EQ(lines.back(), LangString("fsMoreRecordPictures").arg(31 - kMaxRecordPictureLines));
}

}  // namespace
