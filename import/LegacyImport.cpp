/*
 * Reads the earlier version's database tables into memory once and turns each stored design into
 * pattern files of this program. The constructor copies the designs, texts, graphics, picture ids
 * and print data into vectors, and it keeps the picture table open because picture bytes are read
 * only on export. ExportPictures is meant to run before ConvertDesign: it records the name each
 * picture was written under, and graphic elements then point at that file. ConvertDesign builds
 * one INI file in memory and writes it as the product's template; when the design has print data,
 * it adds that data and writes the same file again into the patterns folder. Every write goes
 * through WriteNewFile, which never replaces a file, and the Wine helpers find path parts ignoring
 * letter case.
 */
#include "import/LegacyImport.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "platform/IniFile.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <unistd.h>

namespace LegacyImport {

namespace {

const QString kDesigns = QStringLiteral("Dyplomy");
const QString kTexts = QStringLiteral("TekstyDypl");
const QString kGraphics = QStringLiteral("ObrazkiDypl");
const QString kPictures = QStringLiteral("Obrazki");
const QString kData = QStringLiteral("DaneWydruku");
const QString kDesignLink = QStringLiteral("Dyplom");

// The columns read from the element tables, in this order.
enum TextColumn {
    // Each value is an index into a row of texts_, so this order must match the field names the
    // constructor hands to ReadRows; reordering either one shifts every column.
    tcDesign,
    tcName,
    tcLeft,
    tcTop,
    tcWidth,
    tcHeight,
    tcText,
    tcFont,
    tcSize,
    tcColor,
    tcBold,
    tcItalic,
    tcUnderline,
    tcAlignment
};
// Indexes into a row of graphics_, in the order of the names given to ReadRows; gcPicture is the
// seventh name, "Obrazek".
enum GraphColumn { gcDesign, gcName, gcLeft, gcTop, gcWidth, gcHeight, gcPicture };

// The index of each named field; EDataError naming the table and the field when one is missing.
std::vector<int> FieldIndexes(const TDataTable &table, const QString &tableName,
                              std::initializer_list<const char *> names) {
    // Indexes come back in the order of `names`. The first missing field throws, so a caller never
    // gets a shorter vector.
    std::vector<int> indexes;
    for (const char *name : names) {
        const int index = table.FieldIndex(QLatin1String(name));
        if (index < 0)
            throw EDataError(
                QStringLiteral("The table \"%1\" has no field \"%2\".").arg(tableName, QLatin1String(name)));
        indexes.push_back(index);
    }
    return indexes;
}

// The named fields of every row, in table order.
std::vector<QStringList> ReadRows(TDataTable &table, const QString &tableName,
                                  std::initializer_list<const char *> names) {
    const std::vector<int> indexes = FieldIndexes(table, tableName, names);
    std::vector<QStringList> rows;
    // Walks the table from First to Eof; each row holds only the requested fields, in the order of
    // `names`, so the enum values above address them.
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList row;
        for (const int index : indexes) row << table.Value(index);
        rows.push_back(row);
    }
    return rows;
}

// Text that does not parse, an empty cell for instance, counts as 0, so a missing coordinate puts
// the element at the edge.
double Number(const QString &text) {
    double value = 0;
    return TIniFile::ParseFloat(text, &value) ? value : 0;
}

// Identifiers are compared as numbers (an Access number may come as "7" or "7.0"); text that is
// no number is compared as it is.
bool SameId(const QString &a, const QString &b) {
    // Both texts must parse; when only one does, the trimmed texts are compared, so a number never
    // equals a text that is not a number.
    double x = 0, y = 0;
    if (TIniFile::ParseFloat(a, &x) && TIniFile::ParseFloat(b, &y)) return x == y;
    return a.trimmed() == b.trimmed();
}

// The nearest whole number, halves to the even one, kept within 32 bits.
int32_t Rounded(double value) {
    // nearbyint in the default rounding mode sends halves to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4. The clamp comes before the cast because converting an out-of-range double to
    // int is undefined; 1e10 becomes 2147483647.
    return static_cast<int32_t>(std::clamp(std::nearbyint(value), -2147483648.0, 2147483647.0));
}

// Each run of control characters (line breaks, tabs) as one blank.
QString WithoutControls(const QString &name) {
    // \p{Cc} covers the C0 and C1 controls, including CR, LF and tab; U+2028 and U+2029 are the
    // Unicode line and paragraph separators. For example, "a\r\n\tb" becomes "a b".
    static const QRegularExpression controls(QStringLiteral("[\\p{Cc}\\x{2028}\\x{2029}]+"));
    return QString(name).replace(controls, QStringLiteral(" "));
}

// "PatternElement_" + name, or with 1, 2, 3 ... appended when the file has that section already.
QString FreeSection(const TIniFile &file, const QString &name) {
    // Three texts named "Name" get the sections "Name", "Name1" and "Name2", each with the prefix.
    // The part after the prefix is the name the element really has.
    const QString base = PatternKeys::ElementPrefix + name;
    QString section = base;
    for (int n = 1; file.SectionExists(section); ++n) section = base + QString::number(n);
    return section;
}

// Both at once: a name holding "%2" must not be filled in again.
QString Refusal(const char *key, const QString &design, const QString &detail = QString()) {
    // A null detail means the language string takes only %1.
    const QString text = LangString(QLatin1String(key));
    return detail.isNull() ? text.arg(design) : text.arg(design, detail);
}

// A line for the user when `written` is not the file `wanted` named.
void NoteRenamed(const QString &wanted, const QString &written, QStringList *renamed) {
    // Only the file names are compared, since the folder is always the one asked for. The message
    // gives the wanted name, the name actually used and the folder.
    const QFileInfo file(written);
    if (file.fileName() != wanted)
        *renamed << LangString(QStringLiteral("fsImportRenamed")).arg(wanted, file.fileName(), file.path());
}

// A file's name in a folder, ignoring letter case when no file has it exactly: Windows paths and
// file names from a Wine prefix may differ in case from what is on the disk.
QString FindIgnoringCase(const QString &folder, const QString &name) {
    // An exact match is tried first; otherwise the first entry of the listing that matches
    // ignoring case wins. Hidden and system entries are listed so that they count as taken. With
    // no match, the path is built with the name as given and may not exist, so callers check.
    const QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

}  // namespace

// The prefix falls back to ~/.wine when WINEPREFIX is unset or empty. Each step ignores case, so
// "Drive_C/Windows" is found too; the result may not exist.
QString WineWindowsFolder() {
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty()) prefix = QDir::homePath() + QStringLiteral("/.wine");
    return FindIgnoringCase(FindIgnoringCase(prefix, QStringLiteral("drive_c")), QStringLiteral("windows"));
}

// Only the folder part changes; the text after the last backslash is appended unchanged. For
// example, "C:\Data.\base.mdb" loses the dot after "Data", and a path without a backslash is
// returned as it is.
QString TidyWindowsPath(const QString &path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0) return path;
    QString folder = path.left(slash);
    if (folder.endsWith(QLatin1Char('.'))) folder.chop(1);
    return NormalizeFolder(folder) + path.mid(slash + 1);
}

// The pattern takes a drive letter and at most one separator after it. For "C:\Data\base.mdb" the
// letter is "c", the start is <prefix>/dosdevices/c:, and "Data" and then "base.mdb" are each
// found ignoring case. Empty parts from doubled backslashes are skipped. Only drive C falls back
// to drive_c when the dosdevices entry is missing.
QString WinePath(const QString &windowsPath, const QString &prefix) {
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):[\\\\/]?"));
    const QRegularExpressionMatch match = drive.match(windowsPath);
    if (!match.hasMatch()) return NativeSeparators(windowsPath);
    const QString letter = match.captured(1).toLower();
    QString path = QDir(prefix).filePath(QStringLiteral("dosdevices/") + letter + QLatin1Char(':'));
    if (!QFileInfo::exists(path) && letter == QLatin1String("c"))
        path = QDir(prefix).filePath(QStringLiteral("drive_c"));
    for (const QString &part : windowsPath.mid(match.capturedLength()).split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        path = FindIgnoringCase(path, part);
    return path;
}

// Returns an empty string when the settings file is missing or the key is empty.
QString DatabaseFromSettings(const QString &windowsFolder) {
    const QString settingsFile = FindIgnoringCase(windowsFolder, QStringLiteral("tessix.ini"));
    if (!QFileInfo(settingsFile).isFile()) return QString();
    const TIniFile file(settingsFile);
    const QString database = file.ReadString(QStringLiteral("System"), QStringLiteral("Baza"), QString());
    if (database.isEmpty()) return QString();
    // The Windows folder is <prefix>/drive_c/windows.
    const QString prefix = QFileInfo(QFileInfo(windowsFolder).path()).path();
    return WinePath(TidyWindowsPath(database), prefix);
}

// Controls are replaced first, then "#NEWLINE#" in any letter case, then brackets, so "]" can
// never close a section header. The trim comes last and drops blanks that the replacements left at
// the ends: "[Name]\n" becomes "(Name)".
QString ElementName(const QString &name) {
    QString tidy = WithoutControls(name);
    tidy.replace(QLatin1String("#NEWLINE#"), QLatin1String(" "), Qt::CaseInsensitive);
    tidy.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
    return tidy.trimmed();
}

// File systems hold names of at most 255 bytes; the rest leaves room for " (n)" and the suffix.
constexpr qsizetype kMaxFileNamePartBytes = 200;

// The text is first cut to 200 UTF-16 units, then chopped from the end until its UTF-8 form has at
// most 200 bytes; a low surrogate takes its pair with it. A name of 150 two-byte letters (300
// bytes) keeps 100 of them. The result can be empty, and callers refuse that through LeavesFolder.
QString FileNamePart(const QString &name) {
    QString tidy = WithoutControls(name);
    // Cut whole characters, never half of a surrogate pair.
    if (tidy.size() > kMaxFileNamePartBytes) tidy.truncate(kMaxFileNamePartBytes);
    // A cut at 200 units may have split a pair and left its high half at the end.
    if (!tidy.isEmpty() && tidy.back().isHighSurrogate()) tidy.chop(1);
    while (tidy.toUtf8().size() > kMaxFileNamePartBytes) tidy.chop(tidy.back().isLowSurrogate() ? 2 : 1);
    while (!tidy.isEmpty() && (tidy.back().isSpace() || tidy.back() == QLatin1Char('.'))) tidy.chop(1);
    // Trimming also drops blanks at the start.
    return tidy.trimmed();
}

// Tries "base.suffix" first, then "base (2).suffix" and up from there. A taken name whose file has
// the same size and the same bytes is returned without writing anything. A symbolic link counts as
// taken even when it points nowhere, because QFileInfo::exists follows links.
QString WriteNewFile(const QString &folder, const QString &base, const QString &suffix, const QByteArray &bytes) {
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + suffix : QStringLiteral("%1 (%2)%3").arg(base, QString::number(n), suffix);
        QString taken = FindIgnoringCase(folder, name);
        if (QFileInfo::exists(taken) || QFileInfo(taken).isSymLink()) {
            QFile existing(taken);
            if (QFileInfo(taken).isFile() && existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) &&
                existing.readAll() == bytes)
                return taken;
            continue;
        }
        QFile file(QDir(folder).filePath(name));
        // NewOnly fails rather than open a file that appeared meanwhile.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists()) continue;
            throw EError(file.fileName() + QStringLiteral(": ") + file.errorString());
        }
        // On the disk before the import goes on, as a save would be.
        if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
            const QString why = file.errorString();
            file.remove();
            throw EError(file.fileName() + QStringLiteral(": ") + why);
        }
        return file.fileName();
    }
}

// Refuses a blank name, any "..", either separator, and a leading drive such as "C:". Because the
// test is on "..", even "a..b" is refused.
bool LeavesFolder(const QString &name) {
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return name.trimmed().isEmpty() || name.contains(QLatin1String("..")) || name.contains(QLatin1Char('/')) ||
           name.contains(QLatin1Char('\\')) || drive.match(name).hasMatch();
}

// Templates and pictures lie under the application folder; the patterns folder comes from the
// stored setting.
TImportFolders TImportFolders::OfApplication() {
    const QString app = ApplicationFolder();
    return {app + QStringLiteral("Templates/"), app + QStringLiteral("System/Graph/"), GetPatternsFolder()};
}

// Every required field is checked through FieldIndexes, which throws EDataError naming the table
// and field.
TLegacyDatabase::TLegacyDatabase(const TDataConnection &connection) {
    const std::unique_ptr<TDataTable> designs = connection.OpenTable(kDesigns);
    const std::unique_ptr<TDataTable> texts = connection.OpenTable(kTexts);
    const std::unique_ptr<TDataTable> graphics = connection.OpenTable(kGraphics);
    pictureFiles_ = connection.OpenTable(kPictures);
    const std::unique_ptr<TDataTable> data = connection.OpenTable(kData);

    for (const QStringList &row : ReadRows(*designs, kDesigns, {"ID", "Nazwa", "Kategoria"}))
        designs_.push_back({row[0], row[1], row[2]});
    texts_ = ReadRows(*texts, kTexts,
                      {"Dyplom", "Nazwa", "Left", "Top", "Width", "Height", "Tekst", "Czcionka", "Rozmiar", "Kolor",
                       "Bold", "Italic", "Underline", "Dopasowanie"});
    graphics_ = ReadRows(*graphics, kGraphics, {"Dyplom", "Nazwa", "Left", "Top", "Width", "Height", "Obrazek"});
    for (const QStringList &row : ReadRows(*pictureFiles_, kPictures, {"ID", "Typ"}))
        pictures_.push_back({row[0], row[1], {}});
    // The result is unused: the call only makes a missing picture-content field throw here, when
    // the database is opened, rather than during the export.
    FieldIndexes(*pictureFiles_, kPictures, {"Plik"});
    // Only the link column is remembered. Whole rows are kept because ConvertDesign reads their
    // values by position.
    dataDesignField_ = FieldIndexes(*data, kData, {"Dyplom"}).front();
    for (data->First(); !data->Eof(); data->Next()) {
        QStringList row;
        for (int i = 0; i < data->FieldCount(); ++i) row << data->Value(i);
        data_.push_back(row);
    }
}

// at() throws std::out_of_range for an index outside 0..DesignCount()-1.
QString TLegacyDatabase::DesignName(int index) const { return designs_.at(static_cast<size_t>(index)).name; }

// The table is walked again while a counter runs alongside pictures_, so row n of the table
// belongs to pictures_[n]. The walk stops at whichever ends first. A skipped picture keeps an
// empty file name.
QStringList TLegacyDatabase::ExportPictures(const QString &folder) {
    const int content = pictureFiles_->FieldIndex(QStringLiteral("Plik"));
    QStringList renamed;
    size_t row = 0;
    // The rows come in the order they were read in.
    for (pictureFiles_->First(); !pictureFiles_->Eof() && row < pictures_.size(); pictureFiles_->Next(), ++row) {
        TPictureRow &picture = pictures_[row];
        // Such a picture is not written; ConvertDesign refuses any design that uses it.
        if (LeavesFolder(picture.id) || LeavesFolder(picture.type)) continue;
        // Id "12" and type "jpg" give "12.jpg". If that name holds other bytes, the picture
        // becomes "12 (2).jpg" and a line is added to `renamed`.
        const QString base = FileNamePart(picture.id), suffix = QLatin1Char('.') + FileNamePart(picture.type);
        picture.file = WriteNewFile(folder, base, suffix, pictureFiles_->Bytes(content));
        NoteRenamed(base + suffix, picture.file, &renamed);
    }
    return renamed;
}

TImportedDesign TLegacyDatabase::ConvertDesign(int index, const TImportFolders &folders,
                                               const TPatternSizeTypes &catalogue) const {
    const TDesign &design = designs_.at(static_cast<size_t>(index));
    TImportedDesign result{design.name, {}, {}, {}, {}};

    // Everything is checked before anything is written, so that a refused design leaves no file.
    const QString fileName = FileNamePart(design.name);
    // Both forms are checked: tidying can leave nothing, for example a name made only of dots and
    // blanks.
    if (LeavesFolder(design.name) || LeavesFolder(fileName)) {
        result.refusal = Refusal("rsImportUnsafeName", design.name);
        return result;
    }
    // The category is looked up by the earlier version's product name; when none is found, the
    // category is named in the refusal.
    const TPatternSizeType *sizeType = catalogue.FindSizeTypeByVer3Name(design.category);
    if (!sizeType) {
        result.refusal = Refusal("rsImportNoProduct", design.name, design.category);
        return result;
    }
    std::vector<const QStringList *> texts, graphics;
    for (const QStringList &row : texts_)
        if (SameId(row[tcDesign], design.id)) texts.push_back(&row);
    std::vector<const TPictureRow *> pictureOf;
    for (const QStringList &row : graphics_) {
        if (!SameId(row[gcDesign], design.id)) continue;
        graphics.push_back(&row);
        const TPictureRow *picture = nullptr;
        // The loop does not stop at a match, so the last picture with that id wins. When none
        // matches, the element is kept and has no picture.
        for (const TPictureRow &p : pictures_)
            if (SameId(p.id, row[gcPicture])) picture = &p;
        // This is the same test as ExportPictures, applied to the tidied forms too, so a design is
        // refused for any picture the export would have skipped.
        if (picture && (LeavesFolder(picture->id) || LeavesFolder(picture->type) ||
                        LeavesFolder(FileNamePart(picture->id)) || LeavesFolder(FileNamePart(picture->type)))) {
            result.refusal = Refusal("rsImportUnsafePicture", design.name,
                                     picture->id + QLatin1Char('.') + picture->type);
            return result;
        }
        pictureOf.push_back(picture);
    }

    // The whole file is built in memory. The codepage is set only when design files are kept in
    // Windows form.
    TIniFile file;
    TIniFormat format;
    if (WindowsDesignFiles()) format.codePage = DesignCodePage();
    file.SetFormat(format);

    file.WriteString(PatternKeys::Options, PatternKeys::PatternSizeType, sizeType->Name);
    if (!sizeType->PatternTypes.empty())
        file.WriteString(PatternKeys::Options, PatternKeys::PatternType, sizeType->PatternTypes.front()->Name);
    // A product that is wider than tall, such as 297 by 210, is written as orientation 1.
    file.WriteInteger(PatternKeys::Options, PatternKeys::Orientation, sizeType->Width > sizeType->Height ? 1 : 0);

    QStringList textNames;
    for (const QStringList *row : texts) {
        QString name = row->at(tcName).trimmed();
        // "Name:" becomes "Name".
        if (name.endsWith(QLatin1Char(':'))) name.chop(1);
        const QString section = FreeSection(file, ElementName(name));
        // The name is taken as placed after FreeSection, for example "Name1", so the data list
        // below matches the sections.
        textNames << section.mid(PatternKeys::ElementPrefix.size());
        // Values from the database are multiplied by ten: 2.5 becomes 25. Texts keep fractions,
        // while graphics below are rounded to whole numbers.
        file.WriteFloat(section, PatternKeys::Left, Number(row->at(tcLeft)) * 10);
        file.WriteFloat(section, PatternKeys::Top, Number(row->at(tcTop)) * 10);
        file.WriteFloat(section, PatternKeys::Width, Number(row->at(tcWidth)) * 10);
        file.WriteFloat(section, PatternKeys::Height, Number(row->at(tcHeight)) * 10);
        file.WriteString(section, PatternKeys::ClassType, QStringLiteral("TTextElement"));
        // A line break written raw would end the value's line in the file.
        file.WriteString(section, PatternKeys::Text, TPattern::EscapeNewLines(row->at(tcText)));
        file.WriteString(section, PatternKeys::FontName, row->at(tcFont));
        file.WriteInteger(section, PatternKeys::FontSize, Rounded(Number(row->at(tcSize))));
        file.WriteInteger(section, PatternKeys::TextColor, Rounded(Number(row->at(tcColor))));
        // A style is on only when the cell is exactly "Tak"; any other text, including another
        // letter case, leaves it off.
        const auto on = [row](int column) { return row->at(column) == QLatin1String("Tak"); };
        file.WriteBool(section, PatternKeys::FontStylesB, on(tcBold));
        file.WriteBool(section, PatternKeys::FontStylesI, on(tcItalic));
        file.WriteBool(section, PatternKeys::FontStylesU, on(tcUnderline));
        // Every imported text gets the Center layout, whatever the row holds.
        file.WriteString(section, PatternKeys::Layout, QStringLiteral("Center"));
        static const char *const alignments[] = {"Left", "Right", "Center"};
        bool known = false;
        // 0, 1 and 2 give Left, Right and Center. Any other value, or text that is not a number,
        // writes no alignment key.
        const int alignment = row->at(tcAlignment).trimmed().toInt(&known);
        if (known && alignment >= 0 && alignment <= 2)
            file.WriteString(section, PatternKeys::Alignment, QLatin1String(alignments[alignment]));
    }
    for (size_t i = 0; i < graphics.size(); ++i) {
        const QStringList &row = *graphics[i];
        const QString section = FreeSection(file, ElementName(row[gcName]));
        // 1.25 times ten is 12.5, which rounds to 12 because halves go to the even number.
        const auto whole = [&row](int column) { return Rounded(Number(row[column]) * 10); };
        file.WriteInteger(section, PatternKeys::Left, whole(gcLeft));
        file.WriteInteger(section, PatternKeys::Top, whole(gcTop));
        file.WriteInteger(section, PatternKeys::Width, whole(gcWidth));
        file.WriteInteger(section, PatternKeys::Height, whole(gcHeight));
        file.WriteString(section, PatternKeys::ClassType, QStringLiteral("TGraphElement"));
        // A picture the database lacks leaves the element without a file: it shows the placeholder.
        const TPictureRow *picture = pictureOf[i];
        QString pictureFile;
        // Without an exported name (no export run, or the picture was skipped), the plain
        // "<id>.<type>" in the pictures folder is used.
        if (picture)
            pictureFile = picture->file.isEmpty()
                              ? NormalizeFolder(folders.pictures) + picture->id + QLatin1Char('.') + picture->type
                              : picture->file;
        // A graphic without a picture gets an empty FileName.
        file.WriteString(section, PatternKeys::FileName, picture ? ToAppRelativePath(pictureFile) : QString());
        file.WriteBool(section, PatternKeys::Stretch, true);
        file.WriteBool(section, PatternKeys::Center, true);
    }
    const QString suffix = QStringLiteral(".tqp");
    // The template goes into the product's folder under Templates. It is written before the Data
    // section is added, so the template holds no records.
    result.templateFile = WriteNewFile(
        NormalizeFolder(folders.templates) + NativeSeparators(NormalizeFolder(sizeType->TemplatesDir)), fileName,
        suffix, file.ToBytes());
    NoteRenamed(fileName + suffix, result.templateFile, &result.renamed);

    // The print data: rows linked by the design's name, compared as a value (never as query text),
    // ignoring letter case as the database did.
    std::vector<const QStringList *> rows;
    // The case-insensitive comparison means "Design" and "DESIGN" link to the same design.
    for (const QStringList &row : data_)
        if (row.at(dataDesignField_).compare(design.name, Qt::CaseInsensitive) == 0) rows.push_back(&row);
    // Without data rows only the template exists, and dataFile stays empty.
    if (rows.empty()) return result;

    QString names;
    // Two elements give "Name\r\nDate\r\n" before escaping.
    for (const QString &name : textNames) names += name + QStringLiteral("\r\n");
    file.WriteString(PatternKeys::Data, PatternKeys::TextElements, TPattern::EscapeNewLines(names));
    int count = 0;
    for (const QStringList *row : rows) {
        // Twenty-five data rows give Record1 to Record20; the rest are dropped.
        if (count == kMaxRecords) break;
        QString record;
        // The row's second field onward hold the values of the text elements, in their order; a
        // row with fewer fields leaves the rest empty.
        for (int i = 0; i < textNames.size(); ++i)
            record += TPattern::EscapeNewLines(row->value(i + 1)) + PatternKeys::NewRecord;
        // Each value is followed by NewRecord, so three text elements give three separators, and
        // the keys count from 1.
        file.WriteString(PatternKeys::Data, PatternKeys::RecordPrefix + QString::number(++count), record);
    }
    // The count is the number of records actually written, never more than kMaxRecords.
    file.WriteInteger(PatternKeys::Data, PatternKeys::RecordCount, count);
    // The patterns folder may not exist yet; the templates folder is not created here.
    QDir().mkpath(folders.patterns);
    // This is the same in-memory file, now with its Data section, under the same file name.
    result.dataFile = WriteNewFile(folders.patterns, fileName, suffix, file.ToBytes());
    NoteRenamed(fileName + suffix, result.dataFile, &result.renamed);
    return result;
}

}  // namespace LegacyImport
