/*
 * Builds the in-memory database and the folders that the legacy-import tests work on.
 * TLegacyTestDatabase keeps each table as a list of field names plus rows of strings, and the Add
 * helpers append rows in that field order. OpenTable copies one table into a new TMemoryTable each
 * time it is called, so a table opened later also sees the rows added before it. ImportFixture
 * builds an application folder and a patterns folder inside the temporary folder and points the
 * application at them. Only then does it read the import folders, which tests check through
 * Template, DataCopy and AllFiles.
 */
#pragma once

#include "PatternFixture.h"
#include "import/LegacyImport.h"
#include "patterns/MemoryTable.h"
#include "settings/AppPaths.h"

#include <QDir>
#include <QDirIterator>

#include <map>

// The earlier version's database in memory: its five tables, reached through the data layer's
// interface as the MS Access reader's are.
class TLegacyTestDatabase : public TDataConnection {
public:
    // All five tables exist from construction with their fields and no rows, so OpenTable finds
    // every name even when a test adds nothing.
    TLegacyTestDatabase() {
        tables[QStringLiteral("Dyplomy")] = {{"ID", "Nazwa", "Kategoria"}, {}};
        tables[QStringLiteral("TekstyDypl")] = {
            {"Dyplom", "Nazwa", "Left", "Top", "Width", "Height", "Tekst", "Czcionka", "Rozmiar", "Kolor", "Bold",
             "Italic", "Underline", "Dopasowanie"},
            {}};
        tables[QStringLiteral("ObrazkiDypl")] = {{"Dyplom", "Nazwa", "Left", "Top", "Width", "Height", "Obrazek"}, {}};
        tables[QStringLiteral("Obrazki")] = {{"ID", "Typ", "Plik"}, {}};
        tables[QStringLiteral("DaneWydruku")] = {{"Dyplom", "Pole1", "Pole2"}, {}};
    }

    void AddDesign(const QString &id, const QString &name, const QString &category = QStringLiteral("Dyplomy")) {
        Rows("Dyplomy").push_back({id, name, category});
    }
    // A text of a design at (left, top), size 5 x 1, Arial 12, black, plain, aligned `alignment`.
    void AddText(const QString &design, const QString &name, const QString &left = QStringLiteral("1"),
                 const QString &alignment = QStringLiteral("0"), const QString &text = QStringLiteral("Jan")) {
        // The values follow the constructor's column order: Left is `left`, Top is 2, Width 5,
        // Height 1, colour 0, and "Nie" for bold, italic and underline.
        Rows("TekstyDypl")
            .push_back({design, name, left, "2", "5", "1", text, "Arial", "12", "0", "Nie", "Nie", "Nie", alignment});
    }
    void AddPicture(const QString &design, const QString &name, const QString &picture,
                    const QString &left = QStringLiteral("1")) {
        // Places the picture at (left, 1) with size 3 x 2.
        Rows("ObrazkiDypl").push_back({design, name, left, "1", "3", "2", picture});
    }
    void AddPictureFile(const QString &id, const QString &type, const QString &content = QStringLiteral("GIF89a")) {
        Rows("Obrazki").push_back({id, type, content});
    }
    void AddData(const QString &design, const QString &first, const QString &second = QString()) {
        Rows("DaneWydruku").push_back({design, first, second});
    }
    // Because this uses operator[], an unknown table name creates an entry with no fields, and
    // TableNames then lists that entry.
    std::vector<QStringList> &Rows(const char *table) { return tables[QLatin1String(table)].second; }

    QString FileName() const override { return QStringLiteral("memory"); }
    // std::map keeps its keys ordered, so the names come out sorted.
    QStringList TableNames() const override {
        QStringList names;
        for (const auto &entry : tables) names << entry.first;
        return names;
    }
    std::unique_ptr<TDataTable> OpenTable(const QString &name) const override {
        const auto found = tables.find(name);
        // A missing name throws here instead of creating an empty table, unlike Rows.
        if (found == tables.end()) throw EDataError("No table " + name);
        auto table = std::make_unique<TMemoryTable>();
        for (const QString &field : found->second.first) table->AddField(field, QString());
        for (const QStringList &row : found->second.second) table->Append({row.begin(), row.end()});
        // Leaves the copy positioned on its first row before it is handed out.
        table->First();
        return table;
    }

    // Maps each table name to its field names and its rows; each row holds one value per field, in
    // field order.
    std::map<QString, std::pair<QStringList, std::vector<QStringList>>> tables;
};

// An application folder of its own (Templates with the diplomas' folder, System/Graph) and a
// patterns folder, both in the temporary folder, over the shipped catalogue and language.
class ImportFixture : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        app = tempDir.path() + "/app/";
        ASSERT_TRUE(QDir().mkpath(app + "Templates/Diplomas"));
        ASSERT_TRUE(QDir().mkpath(app + "System/Graph"));
        // The diploma's face, so that the templates written open as designs.
        const QString face = SizeType("ptDiplomaPortrait")->PatternTypes.front()->BitmapPath();
        ASSERT_TRUE(QFile::copy(face, app + "System/Graph/" + QFileInfo(face).fileName()));
        // The application folder is overridden before OfApplication runs, so the import folders
        // point into the temporary folder.
        OverrideApplicationFolder(app);
        SetPatternsFolder(tempDir.path() + "/patterns/");
        folders = LegacyImport::TImportFolders::OfApplication();
    }
    QString Template(const QString &name) const { return app + "Templates/Diplomas/" + name + ".tqp"; }
    QString DataCopy(const QString &name) const { return tempDir.path() + "/patterns/" + name + ".tqp"; }
    // Every file under the temporary folder, relative to it.
    QStringList AllFiles() const {
        QStringList files;
        // Hidden files are listed too, and the list is sorted so that comparisons do not depend on
        // the order in which folders are walked.
        for (QDirIterator it(tempDir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(tempDir.path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QString app;
    LegacyImport::TImportFolders folders;
    TLegacyTestDatabase db;
};
