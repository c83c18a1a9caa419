// The shipped data of the application folder: the four language files, the size-type catalogue
// and the background pictures it names. The program trusts these files (a missing translation
// shows an empty caption, a missing picture ends the loading of a pattern), so they are checked
// here as a whole.

#include "TestSupport.h"
#include "platform/IniFile.h"
#include "settings/LanguageKeys.h"
#include "settings/LanguageStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

QString DataDir() { return TestSupport::SourceDir() + "/data"; }
QString CatalogueFile() { return DataDir() + "/System/SizeTypes.ini"; }

const TIniFile &Catalogue() {
    static const TIniFile ini(CatalogueFile());
    return ini;
}

QStringList PathKeys(const QString &path) {
    QStringList keys;
    for (const QString &k : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty()) keys << k.trimmed();
    return keys;
}

QStringList ListOf(const QString &value) {
    QStringList items;
    for (const QString &k : value.split(QLatin1Char(';'))) items << k.trimmed();
    if (value.trimmed().isEmpty()) items.clear();
    return items;
}

QStringList PatternTypesOf(const QString &sizeType) {
    return ListOf(Catalogue().ReadString(sizeType, "PatternTypes", ""));
}
QStringList BitmapsOf(const QString &sizeType) { return ListOf(Catalogue().ReadString(sizeType, "Bitmaps", "")); }
QString FamilyText(const QString &sizeType) { return Catalogue().ReadString(sizeType, "Path", "") + "\\" + sizeType; }

// The keys the catalogue looks up besides the program's own: section names, the keys of each
// category path and each design name.
QStringList CatalogueKeys() {
    QStringList keys;
    for (const QString &section : Catalogue().SectionNames()) {
        keys << section << PathKeys(Catalogue().ReadString(section, "Path", "")) << PatternTypesOf(section);
    }
    keys.removeDuplicates();
    return keys;
}

// ---------------------------------------------------------------------------------------------
// Language files

struct Language {
    int32_t id;
    const char *abbreviation;
};

void PrintTo(const Language &l, std::ostream *os) { *os << l.abbreviation; }

const Language kLanguages[] = {{1033, "ENU"}, {1045, "PLK"}, {1049, "RUS"}, {1029, "CSY"}};

class LanguageFile : public ::testing::TestWithParam<Language> {
protected:
    QString FileName() const { return DataDir() + "/System/Lang/strings." + GetParam().abbreviation; }
    QString Text(const QString &key) const { return ini.ReadString("ConstStrings", key, QString()); }

    // The keys whose text is missing or empty.
    QStringList Untranslated(const QStringList &keys) const {
        QStringList missing;
        for (const QString &key : keys)
            if (Text(key).trimmed().isEmpty()) missing << key;
        return missing;
    }

    TIniFile ini{FileName()};
};

TEST_P(LanguageFile, GivesATextToEveryKeyTheProgramLooksUp) {
    ASSERT_TRUE(ini.Loaded()) << FileName().toStdString();
    EXPECT_EQ(Untranslated(SystemLanguageKeys()).join(", ").toStdString(), "");
}

TEST_P(LanguageFile, GivesATextToEveryKeyOfTheCatalogue) {
    ASSERT_TRUE(Catalogue().Loaded());
    EXPECT_EQ(Untranslated(CatalogueKeys()).join(", ").toStdString(), "");
}

TEST_P(LanguageFile, IsOneSectionOfUtf8LinesEndingInCrLfWithEachKeyOnce) {
    const QByteArray bytes = TestSupport::ReadFile(FileName());
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    EXPECT_FALSE(decode.hasError()) << "not UTF-8";
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "byte order mark";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool lf = bytes[i] == '\n', cr = bytes[i] == '\r';
        ASSERT_FALSE(lf && (i == 0 || bytes[i - 1] != '\r')) << "bare LF at byte " << i;
        ASSERT_FALSE(cr && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) << "bare CR at byte " << i;
    }
    EXPECT_EQ(ini.SectionNames().join(", ").toStdString(), "ConstStrings");
    // A key given twice keeps its first text, so a later correction would be silently ignored.
    QSet<QString> seen;
    for (const QString &line : text.split("\r\n", Qt::SkipEmptyParts)) {
        if (line.startsWith('[')) continue;
        const QString key = line.section('=', 0, 0).trimmed().toLower();
        EXPECT_FALSE(seen.contains(key)) << "given twice: " << key.toStdString();
        seen.insert(key);
    }
}

TEST_P(LanguageFile, FormatStringsCarryExactlyTheirPlaceholders) {
    // Texts formatted with values; every other text is shown as it is, where a placeholder
    // would appear literally.
    const std::map<QString, QStringList> formatted = {
        {"rsElemAlreadyExists", {"%1"}},                  // the element's name
        {"rsFileNotExists", {"%1"}},                      // the file name
        {"rsPatternWasChanged", {"%1"}},                  // the pattern's file name
        {"fsPageOfPages", {"%1", "%2"}},                  // page number, page count
        {"esWrongZoom", {"%1", "%2", "%3"}},              // the typed text, the smallest and largest zoom
        {"rsRecordRangeBeyondData", {"%1", "%2", "%3"}},  // the range's first and last record, the count
        {"rsLayoutTooLarge", {"%1", "%2"}},               // columns, rows
        {"rsNotAFile", {"%1"}},                           // the path
        {"rsPictureTooLarge", {"%1", "%2"}},              // width, height in pixels
        {"rsNotADesign", {"%1"}},                         // the file name
        {"rsBadRecordCount", {"%1", "%2"}},               // the count the file gives, the records it holds
        {"rsUndoWhat", {"%1"}},                           // what the step changed
        {"rsUserPaperMoreGrids", {"%1"}},                 // the number of groups
        {"rsUserPaperDeleteAsk", {"%1"}},                 // the product's name
        {"rsUserPaperNameTaken", {"%1"}},                 // the product's name
        {"rsUserPaperInUse", {"%1"}},                     // the product's name
        {"rsUserPaperCannotSave", {"%1"}},                // the reason
        {"rsRedoWhat", {"%1"}},                           // what the step changed
        {"rsRecoverUnsaved", {"%1", "%2", "%3", "%4"}},   // design, leftover, backup, kept-aside name
        {"rsPicturesNotFound", {"%1", "%2"}},             // the design, the list of pictures
        {"rsPrintWithoutPictures", {"%1"}},               // the list of pictures
        {"rsSavedAsUtf8", {"%1", "%2", "%3"}},            // the design, the code page, the characters
        {"fsPictureFiles", {"%1"}},                       // a picture format's name
        {"fsLabelProductSize", {"%1", "%2", "%3"}},       // a cell's width and height in mm, cells per sheet
        {"rsImportNoProduct", {"%1", "%2"}},              // the design, its category
        {"rsImportUnsafeName", {"%1"}},                   // the design
        {"rsImportUnsafePicture", {"%1", "%2"}},          // the design, its picture's file name
        {"fsCodePageNamed", {"%1"}},                      // the code page's name
        {"fsHiddenSheet", {"%1"}},                        // the sheet's name
        {"fsCodePageAssumed", {"%1"}},                    // the code page's name
        {"fsCalibrationPrinter", {"%1"}},                 // the printer
        {"fsCalibrationSheetOf", {"%1"}},                 // the printer
        {"fsCalibrationCross", {"%1", "%2"}},             // the cross's position across and down
        // offsets across and down in mm, scales across and down in %
        {"fsCalibrationValues", {"%1", "%2", "%3", "%4"}},
        {"rsSaveUndefinedBytes", {"%1", "%2"}},    // the design, the code page
        {"fsCellsOnSheet", {"%1", "%2"}},          // the cells on the sheet, the layout's cells
        {"fsRunTooLarge", {"%1", "%2"}},           // the run's sheets, the most a run prints
        {"esElemNameNotInFile", {"%1"}},           // the name
        {"rsOrientationRepaired", {"%1", "%2"}},   // the design, the value it gave
        {"rsElementsRenamed", {"%1", "%2"}},       // the design, the list of names
        {"fsImportRenamed", {"%1", "%2", "%3"}},   // the name wanted, the name taken, the folder
        {"fsDesignTooLarge", {"%1", "%2", "%3"}},  // the file, its size and the largest in MB
        {"fsDataFileKept", {"%1"}},                // why the file cannot be read
        {"rsPathIsFolder", {"%1"}},                // the path
        {"rsPathIsDevice", {"%1"}},                // the path
        {"rsPathIsFifo", {"%1"}},                  // the path
        {"rsPathIsSocket", {"%1"}},                // the path
        {"fsUnknownLanguage", {"%1"}},             // the language identifier
        {"fsDataTableEmpty", {"%1"}},              // the data file
        {"fsDiskFull", {"%1"}},                    // the folder
        {"fsRecordPicture", {"%1", "%2"}},         // the records, the picture file
        {"fsMoreRecordPictures", {"%1"}},          // how many more files
        {"fsFieldDateShort", {"%1"}},              // today's date in the form
        {"fsFieldDateLong", {"%1"}},               // today's date in the form
        {"fsFieldDateWords", {"%1"}},              // today's date in the form
        {"fsUnknownFields", {"%1"}},               // the list of names
        {"fsRunNumbers", {"%1", "%2"}},            // the run's first and last numbers
        {"fsKeepNextNumber", {"%1"}},              // the next run's first number
        {"fsRecordBarcode", {"%1", "%2"}},         // the records, the barcode and why it makes no code
        {"fsMoreRecordBarcodes", {"%1"}},          // how many more
        {"rsPrintWithBadBarcodes", {"%1"}},        // the list of barcodes and records
        {"fsBarcodeReads", {"%1"}},                // what a linear code reads
        {"fsBarcodeEmpty", {"%1"}},                // the symbology's name, in each message of bad data
        {"fsBarcodeCharacters", {"%1"}},
        {"fsBarcodeLength", {"%1"}},
        {"fsBarcodeCheckDigit", {"%1"}},
        {"fsBarcodeTooLong", {"%1"}},
        {"fsBarcodeGs1", {"%1"}},
        {"fsBarcodeOther", {"%1"}},
    };
    static const QRegularExpression placeholder(QStringLiteral("%\\d+|%[sdfgxnu]"));
    const QStringList keys = ini.KeyNames("ConstStrings");
    for (const QString &key : keys) {
        QStringList found;
        for (auto it = placeholder.globalMatch(Text(key)); it.hasNext();) found << it.next().captured();
        found.sort();
        const auto expected = formatted.find(key);
        EXPECT_EQ(found.join(' ').toStdString(),
                  (expected == formatted.end() ? QStringList() : expected->second).join(' ').toStdString())
            << key.toStdString() << " = " << Text(key).toStdString();
    }
    for (const auto &[key, marks] : formatted) EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    const QString page = Text("fsPageOfPages").arg(QStringLiteral("7"), QStringLiteral("12"));
    EXPECT_LT(page.indexOf("7"), page.indexOf("12")) << "the page number comes before the count";
}

TEST_P(LanguageFile, NamesUsedInFileNamesAreSafe) {
    // Untitled patterns are named rsNoName + number + ".tqp", and the number is read back after
    // the prefix; the patterns folder is named rsMyPatterns.
    const QString noName = Text("rsNoName");
    for (QChar c : noName) EXPECT_TRUE(c.isLetter()) << "rsNoName = " << noName.toStdString();
    const QString folder = Text("rsMyPatterns");
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|]"));
    EXPECT_FALSE(folder.contains(unsafe)) << "rsMyPatterns = " << folder.toStdString();
    EXPECT_EQ(folder, folder.trimmed());
    EXPECT_FALSE(folder.endsWith('.'));
}

// The product tree puts a category under an existing node of the same caption at the same level,
// wherever that node is. A category whose caption equals another node's would put products under
// the wrong branch; two leaves of one branch with one caption could not be told apart.
TEST_P(LanguageFile, CatalogueTreeCaptionsAreDistinct) {
    struct Node {
        int level;
        QString caption;
        int parent;
        QString id;
    };
    std::vector<Node> nodes;
    const TIniFile &cat = Catalogue();
    for (const QString &sizeType : cat.SectionNames()) {
        int parent = -1;
        QString prefix;
        const QStringList path = PathKeys(cat.ReadString(sizeType, "Path", ""));
        for (int level = 0; level < path.size(); ++level) {
            prefix += "\\" + path[level];
            const QString caption = Text(path[level]);
            int found = -1;
            for (int n = 0; n < int(nodes.size()) && found < 0; ++n)
                if (nodes[n].level == level && nodes[n].caption == caption) found = n;
            if (found >= 0) {
                EXPECT_EQ(nodes[found].id.toStdString(), ("path:" + prefix).toStdString())
                    << "category \"" << caption.toStdString() << "\" of " << sizeType.toStdString();
                parent = found;
            } else {
                nodes.push_back({level, caption, parent, "path:" + prefix});
                parent = int(nodes.size()) - 1;
            }
        }
        int level = int(path.size());
        if (cat.ReadBool(sizeType, "TreeViewVisible", false)) {
            nodes.push_back({level++, Text(sizeType), parent, "size:" + sizeType});
            parent = int(nodes.size()) - 1;
        }
        for (const QString &design : PatternTypesOf(sizeType))
            nodes.push_back({level, Text(design), parent, "design:" + sizeType + "/" + design});
    }
    std::map<std::pair<int, QString>, QString> children;
    for (const Node &n : nodes) {
        const auto [it, inserted] = children.emplace(std::make_pair(n.parent, n.caption), n.id);
        EXPECT_TRUE(inserted) << "\"" << n.caption.toStdString() << "\": " << it->second.toStdString() << " and "
                              << n.id.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile, ::testing::ValuesIn(kLanguages),
                         [](const auto &info) { return std::string(info.param.abbreviation); });

TEST(LanguageFiles, EveryOfferedLanguageIsShipped) {
    std::set<std::string> shipped;
    for (const Language &l : kLanguages) shipped.insert(l.abbreviation);
    std::set<std::string> offered;
    for (int32_t id : OfferedLanguageIds()) {
        const TLanguageInfo *language = FindLanguage(id);
        ASSERT_NE(language, nullptr) << id;
        offered.insert(language->Abbreviation.toStdString());
        EXPECT_TRUE(QFile::exists(DataDir() + "/System/Lang/strings." + language->Abbreviation)) << id;
    }
    EXPECT_EQ(offered, shipped);
}

// ---------------------------------------------------------------------------------------------
// The catalogue

// The families the main window's new-pattern commands offer: each key must select products.
const char *const kFamilies[] = {"ptA4",           "ptDiplomas",    "ptBusinessCards",
                                 "ptCertificates", "ptWhiteLabels", "ptLabels\\ptColoured",
                                 "ptCDLabels",     "ptCardboardA4", "ptOther"};

class ProductFamily : public ::testing::TestWithParam<const char *> {};

TEST_P(ProductFamily, SelectsProductsWithDesigns) {
    const QString key = QString::fromLatin1(GetParam());
    int products = 0;
    for (const QString &sizeType : Catalogue().SectionNames()) {
        if (!FamilyText(sizeType).contains(key)) continue;
        ++products;
        EXPECT_FALSE(PatternTypesOf(sizeType).isEmpty()) << sizeType.toStdString();
    }
    EXPECT_GT(products, 0) << "no size type is selected by " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(NewPatternCommands, ProductFamily, ::testing::ValuesIn(kFamilies), [](const auto &info) {
    std::string name = info.param;
    for (char &c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(ShippedCatalogue, EveryProductIsInExactlyOneFamilyExceptTheUserFormat) {
    ASSERT_TRUE(Catalogue().Loaded());
    ASSERT_TRUE(Catalogue().SectionNames().contains("ptUser"));
    for (const QString &sizeType : Catalogue().SectionNames()) {
        QStringList families;
        for (const char *family : kFamilies)
            if (FamilyText(sizeType).contains(QLatin1String(family))) families << family;
        EXPECT_EQ(families.size(), sizeType == "ptUser" ? 0 : 1)
            << sizeType.toStdString() << ": " << families.join(", ").toStdString();
    }
}

TEST(ShippedCatalogue, DesignsAndPicturesAgree) {
    for (const QString &sizeType : Catalogue().SectionNames()) {
        SCOPED_TRACE(sizeType.toStdString());
        const QStringList designs = PatternTypesOf(sizeType);
        EXPECT_FALSE(designs.isEmpty());
        EXPECT_EQ(designs.size(), BitmapsOf(sizeType).size());
        QSet<QString> names;
        for (const QString &d : designs) {
            EXPECT_FALSE(d.isEmpty());
            EXPECT_FALSE(names.contains(d.toLower())) << "design named twice: " << d.toStdString();
            names.insert(d.toLower());
        }
    }
}

TEST(ShippedCatalogue, NumbersParseAndLayoutsFitOnAnA4Sheet) {
    const TIniFile &cat = Catalogue();
    for (const QString &sizeType : cat.SectionNames()) {
        SCOPED_TRACE(sizeType.toStdString());
        const double nan = std::nan("");
        std::map<QString, double> v;
        for (const char *key : {"Width", "Height", "SpaceX", "SpaceY", "Left", "Top"}) {
            v[key] = cat.ReadFloat(sizeType, key, nan);
            EXPECT_FALSE(std::isnan(v[key])) << key;
            EXPECT_GE(v[key], 0.0) << key;
        }
        const int32_t columns = cat.ReadInteger(sizeType, "Columns", -1);
        const int32_t rows = cat.ReadInteger(sizeType, "Rows", -1);
        const int32_t colour = cat.ReadInteger(sizeType, "Color", -1);
        EXPECT_GE(columns, 1);
        EXPECT_GE(rows, 1);
        EXPECT_TRUE(colour >= 0 && colour <= 0xFFFFFF) << colour;
        EXPECT_GT(v["Width"], 0.0);
        EXPECT_GT(v["Height"], 0.0);
        const double across = v["Left"] + columns * v["Width"] + (columns - 1) * v["SpaceX"];
        const double down = v["Top"] + rows * v["Height"] + (rows - 1) * v["SpaceY"];
        const bool portrait = across <= 210.01 && down <= 297.01;
        const bool landscape = across <= 297.01 && down <= 210.01;
        EXPECT_TRUE(portrait || landscape) << across << " x " << down << " mm";
    }
}

TEST(ShippedCatalogue, TheUserFormatHasOnePlainDesignOfItsOwnName) {
    EXPECT_EQ(PatternTypesOf("ptUser").join(";").toStdString(), "ptUser");
    EXPECT_EQ(BitmapsOf("ptUser").join(";").toStdString(), "null");
    EXPECT_GT(Catalogue().ReadFloat("ptUser", "Width", 0), 0.0);
    EXPECT_GT(Catalogue().ReadFloat("ptUser", "Height", 0), 0.0);
}

TEST(ShippedCatalogue, TemplatesFoldersExistAndSelectTheirOwnProduct) {
    // The pattern-options dialog filters the tree with the size type's TemplatesDir, so it must
    // select at least the size type itself.
    int withTemplates = 0;
    for (const QString &sizeType : Catalogue().SectionNames()) {
        const QString dir = Catalogue().ReadString(sizeType, "TemplatesDir", "");
        if (dir.isEmpty()) continue;
        ++withTemplates;
        EXPECT_TRUE(QFileInfo(DataDir() + "/Templates/" + dir).isDir()) << dir.toStdString();
        EXPECT_TRUE(FamilyText(sizeType).contains(dir)) << sizeType.toStdString() << ": " << dir.toStdString();
    }
    EXPECT_GT(withTemplates, 0);
}

TEST(ShippedCatalogue, EarlierVersionNamesAreUnique) {
    // The import finds a size type by its earlier-version name; the last match would win.
    std::map<QString, QString> owner;
    for (const QString &sizeType : Catalogue().SectionNames()) {
        const QString old = Catalogue().ReadString(sizeType, "Ver3Name", "");
        if (old.isEmpty()) continue;
        const auto [it, inserted] = owner.emplace(old, sizeType);
        EXPECT_TRUE(inserted) << old.toStdString() << ": " << it->second.toStdString() << " and "
                              << sizeType.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// Background pictures: one case per picture the catalogue names

struct Picture {
    std::string file;
    double width = 0, height = 0;  // of the product, mm
};

void PrintTo(const Picture &p, std::ostream *os) { *os << p.file; }

std::vector<Picture> PicturesOfCatalogue() {
    std::vector<Picture> pictures;
    std::set<std::string> seen;
    for (const QString &sizeType : Catalogue().SectionNames()) {
        for (const QString &bitmap : BitmapsOf(sizeType)) {
            if (bitmap.compare("null", Qt::CaseInsensitive) == 0) continue;
            if (!seen.insert(bitmap.toStdString()).second) continue;
            pictures.push_back({bitmap.toStdString(), Catalogue().ReadFloat(sizeType, "Width", 0),
                                Catalogue().ReadFloat(sizeType, "Height", 0)});
        }
    }
    return pictures;
}

class ShippedPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(ShippedPicture, DecodesAsItsExtensionSaysAndCoversOneCopy) {
    const Picture &p = GetParam();
    const QString file = DataDir() + "/System/Graph/" + QString::fromStdString(p.file);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    // The picture loader picks its decoder by the extension.
    QImageReader reader(file);
    const QString suffix = QFileInfo(file).suffix().toLower();
    EXPECT_EQ(reader.format().toStdString(), suffix == "jpg" ? "jpeg" : suffix.toStdString());
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    // The picture is stretched over one copy: the same shape, at least 10 pixels per millimetre.
    EXPECT_GE(image.width(), std::lround(p.width * 10) - 1);
    EXPECT_GE(image.height(), std::lround(p.height * 10) - 1);
    EXPECT_NEAR(double(image.width()) / image.height(), p.width / p.height, 0.01 * p.width / p.height);
}

INSTANTIATE_TEST_SUITE_P(Graph, ShippedPicture, ::testing::ValuesIn(PicturesOfCatalogue()), [](const auto &info) {
    std::string name = info.param.file;
    for (char &c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(ShippedPictures, EveryFileInTheGraphFolderIsUsed) {
    std::set<std::string> named;
    for (const Picture &p : PicturesOfCatalogue()) named.insert(p.file);
    const QStringList files = QDir(DataDir() + "/System/Graph").entryList(QDir::Files);
    for (const QString &f : files) EXPECT_TRUE(named.count(f.toStdString())) << "unused: " << f.toStdString();
}

}  // namespace
