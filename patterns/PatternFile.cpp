// Reading and writing the pattern file: an INI text file with the section "Pattern options", one
// section per element ("PatternElement_" + its name, back-most first) and the "Data" section.

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "patterns/Patterns.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kOptions = QStringLiteral("Pattern options");
const QString kElementPrefix = QStringLiteral("PatternElement_");

const char *const kAlignmentNames[] = {"Left", "Right", "Center"};
const char *const kLayoutNames[] = {"Top", "Center", "Bottom"};

// Restores a flag on every exit, also when an error leaves the scope.
class FlagGuard {
public:
    FlagGuard(bool &flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagGuard() { flag_ = saved_; }

private:
    bool &flag_;
    bool saved_;
};

}  // namespace

QString TPattern::BackupFileName(const QString &fileName) {
    if (fileName.isEmpty()) return fileName;
    return fileName.left(fileName.size() - 1) + QLatin1Char('~');
}

void TPattern::Load() {
    if (!QFileInfo(fileName_).isFile()) {
        MessageDlg(QStringLiteral("File not exists !! \r\n") + fileName_, TMsgDlgType::mtError, mbOK);
        return;
    }
    const TIniFile file(fileName_);
    TPatternSizeTypes *catalogue = SizeTypeCatalogue();
    const QString sizeTypeName = file.ReadString(kOptions, QStringLiteral("PatternSizeType"), QString());
    TPatternSizeType *sizeType = sizeTypeName.isEmpty() || !catalogue ? nullptr : catalogue->FindSizeType(sizeTypeName);
    const auto readWidthAndHeight = [&] {
        SetWidth(file.ReadFloat(kOptions, QStringLiteral("Width"), GetWidth()));
        SetHeight(file.ReadFloat(kOptions, QStringLiteral("Height"), GetHeight()));
    };
    if (sizeType) {
        SetSizeType(sizeType);
        const QString typeName = file.ReadString(kOptions, QStringLiteral("PatternType"), QString());
        SetPatternType(typeName.isEmpty() ? nullptr : sizeType->FindPatternType(typeName));
        if (sizeType->IsUser()) {
            readWidthAndHeight();
            UserColumns = file.ReadInteger(kOptions, QStringLiteral("UserColumns"), sizeType->UserColumns);
            UserRows = file.ReadInteger(kOptions, QStringLiteral("UserRows"), sizeType->UserRows);
            UserSpaceX = file.ReadFloat(kOptions, QStringLiteral("UserSpaceX"), sizeType->UserSpaceX);
            UserSpaceY = file.ReadFloat(kOptions, QStringLiteral("UserSpaceY"), sizeType->UserSpaceY);
            UserLeft = file.ReadFloat(kOptions, QStringLiteral("UserLeft"), sizeType->UserLeft);
            UserTop = file.ReadFloat(kOptions, QStringLiteral("UserTop"), sizeType->UserTop);
        }
    } else {
        // No size type, or one this catalogue does not hold: the file's own size counts, and an
        // unknown name is kept so that saving writes it back unchanged.
        SetSizeType(nullptr);
        unknownSizeTypeName_ = sizeTypeName;
        readWidthAndHeight();
    }
    SetOrientation(static_cast<uint8_t>(file.ReadInteger(kOptions, QStringLiteral("Orientation"), 0)));
    ReadExternalData(file);
    ReadElements(file);
    ReadDataSection(file);
    changed_ = false;
    hasFile_ = true;
}

void TPattern::ReadElements(const TIniFile &file) {
    for (const QString &section : file.SectionNames()) {
        if (!section.startsWith(kElementPrefix, Qt::CaseSensitive)) continue;
        const QString classType = file.ReadString(section, QStringLiteral("ClassType"), QString());
        const QPointF position(file.ReadFloat(section, QStringLiteral("Left"), 0), file.ReadFloat(section, QStringLiteral("Top"), 0));
        const QSizeF size(file.ReadFloat(section, QStringLiteral("Width"), 0), file.ReadFloat(section, QStringLiteral("Height"), 0));
        ElementKind kind;
        if (classType == QLatin1String("TGraphElement")) kind = ElementKind::Graph;
        else if (classType == QLatin1String("TTextElement")) kind = ElementKind::Text;
        else throw EError(QStringLiteral("Nie zdefiniowany element"));
        TElement *element = AddElement(kind, position, size);
        QString name = section;
        element->SetName(name.remove(kElementPrefix));

        if (auto *text = dynamic_cast<TTextElement *>(element)) {
            text->SetDataColumn(file.ReadString(section, QStringLiteral("DataColumn"), QString()));
            text->SetFontName(file.ReadString(section, QStringLiteral("FontName"), QString()));
            text->SetFontSize(file.ReadInteger(section, QStringLiteral("FontSize"), 10));
            text->SetAngle(file.ReadInteger(section, QStringLiteral("TextAngle"), 0));
            text->SetText(UnescapeNewLines(file.ReadString(section, QStringLiteral("Text"), QString())));
            text->SetTextColor(static_cast<uint32_t>(file.ReadInteger(section, QStringLiteral("TextColor"), 0)));
            text->SetTextBColor(static_cast<uint32_t>(file.ReadInteger(section, QStringLiteral("TextBColor"), 16777215)));
            TFontStyles styles = text->FontStyles();
            if (file.ReadBool(section, QStringLiteral("FontStylesB"), false)) styles |= fsBold;
            if (file.ReadBool(section, QStringLiteral("FontStylesI"), false)) styles |= fsItalic;
            if (file.ReadBool(section, QStringLiteral("FontStylesU"), false)) styles |= fsUnderline;
            text->SetFontStyles(styles);
            const QString alignment = file.ReadString(section, QStringLiteral("Alignment"), QStringLiteral("Left"));
            for (uint8_t i = 0; i < 3; ++i)
                if (alignment == QLatin1String(kAlignmentNames[i])) text->SetAlignment(i);
            const QString layout = file.ReadString(section, QStringLiteral("Layout"), QStringLiteral("Center"));
            for (uint8_t i = 0; i < 3; ++i)
                if (layout == QLatin1String(kLayoutNames[i])) text->SetLayout(i);
        } else if (auto *graph = dynamic_cast<TGraphElement *>(element)) {
            const QString picture = file.ReadString(section, QStringLiteral("FileName"), QString());
            graph->LoadPicture(NativeSeparators(FromAppRelativePath(picture)));
            graph->SetStretch(file.ReadBool(section, QStringLiteral("Stretch"), false));
            graph->SetCenter(file.ReadBool(section, QStringLiteral("Center"), false));
        }
    }
}

bool TPattern::Save() {
    if (!hasFile_ && !savingAs_) return SaveAs();

    TIniFile file;
    file.SetFileName(fileName_);
    file.WriteFloat(kOptions, QStringLiteral("Width"), GetWidth());
    file.WriteFloat(kOptions, QStringLiteral("Height"), GetHeight());
    file.WriteInteger(kOptions, QStringLiteral("Orientation"), orientation_);
    if (sizeType_) file.WriteString(kOptions, QStringLiteral("PatternSizeType"), sizeType_->Name);
    else if (!unknownSizeTypeName_.isEmpty()) file.WriteString(kOptions, QStringLiteral("PatternSizeType"), unknownSizeTypeName_);
    if (patternType_) file.WriteString(kOptions, QStringLiteral("PatternType"), patternType_->Name);
    file.WriteString(kOptions, QStringLiteral("ExtDataFile"), extDataFile_);
    file.WriteString(kOptions, QStringLiteral("ExtDataTable"), extDataTable_);
    file.WriteInteger(kOptions, QStringLiteral("UserColumns"), UserColumns);
    file.WriteInteger(kOptions, QStringLiteral("UserRows"), UserRows);
    file.WriteFloat(kOptions, QStringLiteral("UserSpaceX"), UserSpaceX);
    file.WriteFloat(kOptions, QStringLiteral("UserSpaceY"), UserSpaceY);
    file.WriteFloat(kOptions, QStringLiteral("UserLeft"), UserLeft);
    file.WriteFloat(kOptions, QStringLiteral("UserTop"), UserTop);

    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const TElement *e = *it;
        const QString section = kElementPrefix + e->Name();
        file.WriteFloat(section, QStringLiteral("Left"), e->Left());
        file.WriteFloat(section, QStringLiteral("Top"), e->Top());
        file.WriteFloat(section, QStringLiteral("Width"), e->Width());
        file.WriteFloat(section, QStringLiteral("Height"), e->Height());
        file.WriteString(section, QStringLiteral("ClassType"), e->ClassName());
        if (const auto *graph = dynamic_cast<const TGraphElement *>(e)) {
            file.WriteString(section, QStringLiteral("FileName"), ToAppRelativePath(graph->FileName()));
            file.WriteBool(section, QStringLiteral("Stretch"), graph->Stretch());
            file.WriteBool(section, QStringLiteral("Center"), graph->Center());
        } else if (const auto *text = dynamic_cast<const TTextElement *>(e)) {
            file.WriteString(section, QStringLiteral("Text"), EscapeNewLines(text->Text()));
            file.WriteString(section, QStringLiteral("DataColumn"), text->DataColumn());
            file.WriteString(section, QStringLiteral("FontName"), text->FontName());
            file.WriteInteger(section, QStringLiteral("FontSize"), text->FontSize());
            file.WriteInteger(section, QStringLiteral("TextAngle"), text->Angle());
            file.WriteInteger(section, QStringLiteral("TextColor"), static_cast<int32_t>(text->TextColor()));
            file.WriteInteger(section, QStringLiteral("TextBColor"), static_cast<int32_t>(text->TextBColor()));
            file.WriteBool(section, QStringLiteral("FontStylesB"), text->FontStyles() & fsBold);
            file.WriteBool(section, QStringLiteral("FontStylesI"), text->FontStyles() & fsItalic);
            file.WriteBool(section, QStringLiteral("FontStylesU"), text->FontStyles() & fsUnderline);
            file.WriteString(section, QStringLiteral("Alignment"), QLatin1String(kAlignmentNames[text->Alignment() % 3]));
            file.WriteString(section, QStringLiteral("Layout"), QLatin1String(kLayoutNames[text->Layout() % 3]));
        }
    }
    WriteDataSection(file);

    // The new content goes to a temporary file first; only once it is safely on disk does the old
    // file become the backup and the new one take its place.
    const QString backup = BackupFileName(fileName_);
    const QString staged = fileName_ + QStringLiteral(".saving");
    file.SetFileName(staged);
    if (!file.Save()) {
        QFile::remove(staged);
        throw EError(QStringLiteral("%1: %2").arg(fileName_, file.ErrorString()));
    }
    if (QFileInfo::exists(fileName_)) {
        QFile::remove(backup);
        if (!QFile::rename(fileName_, backup)) {
            QFile old(fileName_);
            old.setPermissions(old.permissions() | QFileDevice::WriteOwner);
            if (!QFile::copy(fileName_, backup) || !QFile::remove(fileName_)) {
                QFile::remove(staged);
                throw EError(QStringLiteral("%1: %2").arg(backup, old.errorString()));
            }
        }
    }
    if (!QFile::rename(staged, fileName_)) {
        // Put the old file back so that nothing is lost.
        QFile::copy(backup, fileName_);
        QFile::remove(staged);
        throw EError(fileName_);
    }
    hasFile_ = true;
    changed_ = false;
    return true;
}

bool TPattern::SaveAs() {
    TSaveFileRequest request;
    request.Title = LangString(QStringLiteral("rsSaveFileaAs")) + QStringLiteral(" ... ");
    request.FileName = fileName_;
    if (!hasFile_ && !savingAs_) request.InitialFolder = ApplicationFolder() + QStringLiteral("Templates");
    request.Filter = LangString(QStringLiteral("rsTQFile")) + QStringLiteral(" (*.tqp)");
    request.DefaultSuffix = QStringLiteral("tqp");
    const QString chosen = FileDialogs().AskSaveFileName(request);
    if (chosen.isEmpty()) return false;

    const QString oldName = fileName_;
    SetFileName(chosen);
    bool saved = false;
    try {
        FlagGuard guard(savingAs_, true);
        saved = Save();
    } catch (...) {
        SetFileName(oldName);
        throw;
    }
    if (saved) {
        if (owner_) owner_->ReleaseName(oldName);
    } else {
        SetFileName(oldName);
    }
    return saved;
}

void TPattern::LoadTemplate(const QString &templateFile, TPatternType *patternType, TPatternSizeType *sizeType) {
    FreeElements();
    // The template brings its own records; the old ones (without fields now) would otherwise
    // stay as empty records in front of them.
    records_->EmptyTable();
    const QString remembered = fileName_;
    SetFileName(templateFile);
    Load();
    SetFileName(remembered);
    SetPatternType(patternType);
    SetSizeType(sizeType);
    hasFile_ = false;
    changed_ = false;
}
