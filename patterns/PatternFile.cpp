// Reading and writing the pattern file: an INI text file with the section "Pattern options", one
// section per element ("PatternElement_" + its name, back-most first) and the "Data" section.

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/ElementProperties.h"
#include "patterns/FileReplace.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "patterns/PatternHistory.h"
#include "patterns/Patterns.h"
#include "patterns/PictureFile.h"
#include "platform/Errors.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

// The file as a design. Any file may be named as one (a picture dropped on the window, a wrong
// argument of a batch run): one that holds NUL bytes is no text, and every design has the section
// "Pattern options", which the Windows version writes as well. Reading anything else as a design
// would give an empty page instead of saying what is wrong.
TIniFile ReadDesign(const QString &fileName) {
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) throw EInputError(QStringLiteral("%1: %2").arg(fileName, in.errorString()));
    // The size is known before anything is read: a huge (or sparse) file named as a design is
    // refused at once rather than read whole first. The read is bounded as well, for a file that
    // grows meanwhile.
    const auto tooLarge = [&fileName](qint64 size) {
        return EInputError(LangString(QStringLiteral("fsDesignTooLarge"))
                               .arg(fileName)
                               .arg(size / (qint64{1024} * 1024))
                               .arg(TPattern::kMaxFileSize / (qint64{1024} * 1024)));
    };
    if (in.size() > TPattern::kMaxFileSize) throw tooLarge(in.size());
    const QByteArray bytes = in.read(TPattern::kMaxFileSize + 1);
    if (bytes.size() > TPattern::kMaxFileSize) throw tooLarge(bytes.size());
    TIniFile file;
    file.SetFileName(fileName);
    // A file that is not UTF-8 comes from the Windows version, written in the code page of the
    // system it ran on, which its bytes show better than the language the user works in here.
    if (!bytes.contains('\0')) file.ParseBytes(bytes, LegacyCodePageOf(bytes).constData(), LanguageCodePages());
    if (!file.SectionExists(PatternKeys::Options))
        throw EInputError(LangString(QStringLiteral("rsNotADesign")).arg(fileName));
    return file;
}

// A save that was stopped before it finished leaves its new content, complete, beside the design
// (see FileReplace). Opening the design offers it back. Neither answer deletes anything: Yes puts
// the content in place and the design becomes the backup, as the save would have done; No sets
// the content aside under a name of its own. The box cannot tell a person's No from a box closed
// unanswered (Esc and the title bar give No), and a batch run takes the default (Yes) with no one
// to read the question, so deleting on either answer could lose the last thing a user saved.
void OfferUnsavedContent(const QString &fileName) {
    if (!FileReplace::HasLeftover(fileName)) return;
    const QString staged = FileReplace::StagedName(fileName);
    try {
        ReadDesign(staged);
    } catch (const EInputError &) {
        return;  // not something a save wrote: not ours to move
    }
    const QString backup = TPattern::BackupFileName(fileName);
    const QString aside = FileReplace::AsideName(fileName);
    const auto shown = [](const QString &name) { return QFileInfo(name).fileName(); };
    const QString question = LangString(QStringLiteral("rsRecoverUnsaved"))
                                 .arg(shown(fileName), shown(staged), shown(backup), shown(aside));
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) == TModalResult::mrYes) {
        FileReplace::CommitStaged(fileName, backup);
    } else {
        // QFile::rename never overwrites: should the name be taken meanwhile, the content stays
        // where it is and is offered again next time.
        QFile::rename(staged, aside);
    }
}

// "CP1250" as the user knows it: "Windows-1250".
QString ShownCodePage(const QByteArray &codePage) {
    return QString::fromLatin1(codePage).replace(QStringLiteral("CP"), QStringLiteral("Windows-"));
}

}  // namespace

QString TPattern::BackupFileName(const QString &fileName) {
    if (fileName.isEmpty()) return fileName;
    return fileName.left(fileName.size() - 1) + QLatin1Char('~');
}

void TPattern::Load() {
    OfferUnsavedContent(fileName_);
    if (!QFileInfo(fileName_).isFile()) {
        // A FIFO or a device is there: saying it does not exist would send the user looking for it.
        MessageDlg(QFileInfo::exists(fileName_) ? UnreadablePathText(fileName_)
                                                : QStringLiteral("File not exists !! \r\n") + fileName_,
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    const TIniFile file = ReadDesign(fileName_);
    TPatternSizeTypes *catalogue = SizeTypeCatalogue();
    const QString sizeTypeName = file.ReadString(PatternKeys::Options, PatternKeys::PatternSizeType, QString());
    TPatternSizeType *sizeType = sizeTypeName.isEmpty() || !catalogue ? nullptr : catalogue->FindSizeType(sizeTypeName);
    const auto readWidthAndHeight = [&] {
        SetWidth(file.ReadFloat(PatternKeys::Options, PatternKeys::Width, GetWidth()));
        SetHeight(file.ReadFloat(PatternKeys::Options, PatternKeys::Height, GetHeight()));
    };
    if (sizeType) {
        SetSizeType(sizeType);
        const QString typeName = file.ReadString(PatternKeys::Options, PatternKeys::PatternType, QString());
        SetPatternType(typeName.isEmpty() ? nullptr : sizeType->FindPatternType(typeName));
        if (sizeType->IsUser()) {
            readWidthAndHeight();
            UserColumns = file.ReadInteger(PatternKeys::Options, PatternKeys::UserColumns, sizeType->UserColumns);
            UserRows = file.ReadInteger(PatternKeys::Options, PatternKeys::UserRows, sizeType->UserRows);
            UserSpaceX = file.ReadFloat(PatternKeys::Options, PatternKeys::UserSpaceX, sizeType->UserSpaceX);
            UserSpaceY = file.ReadFloat(PatternKeys::Options, PatternKeys::UserSpaceY, sizeType->UserSpaceY);
            UserLeft = file.ReadFloat(PatternKeys::Options, PatternKeys::UserLeft, sizeType->UserLeft);
            UserTop = file.ReadFloat(PatternKeys::Options, PatternKeys::UserTop, sizeType->UserTop);
        }
    } else {
        // No size type, or one this catalogue does not hold: the file's own size counts, and an
        // unknown name is kept so that saving writes it back unchanged.
        SetSizeType(nullptr);
        unknownSizeTypeName_ = sizeTypeName;
        readWidthAndHeight();
    }
    // The Windows version writes 0 or 1; any other value would leave the design without a size.
    SetOrientation(file.ReadInteger(PatternKeys::Options, PatternKeys::Orientation, orPortrait) == orLandscape
                       ? orLandscape
                       : orPortrait);
    SetPlacesTextByLayout(file.ReadString(PatternKeys::Options, PatternKeys::TextPlacement, QString())
                              .compare(PatternKeys::TextPlacementByLayout, Qt::CaseInsensitive) == 0);
    ReadExternalData(file);
    ReadElements(file);
    ReadDataSection(file);
    // Taken after every float was read: the format then holds the separator they showed.
    fileFormat_ = file.Format();
    changed_ = false;
    hasFile_ = true;
    const QStringList missing = MissingPictures();
    if (!missing.isEmpty())
        MessageDlg(LangString(QStringLiteral("rsPicturesNotFound"))
                       .arg(QFileInfo(fileName_).fileName(), QLatin1Char('\n') + missing.join(QLatin1Char('\n'))),
                   TMsgDlgType::mtWarning, mbOK);
}

TIniFormat TPattern::FileFormat() const {
    if (fileFormat_) return *fileFormat_;
    TIniFormat format;
    if (WindowsDesignFiles()) format.codePage = DesignCodePage();
    return format;
}

void TPattern::ReadElements(const TIniFile &file) {
    for (const QString &section : file.SectionNames()) {
        if (!section.startsWith(PatternKeys::ElementPrefix, Qt::CaseSensitive)) continue;
        const QString classType = file.ReadString(section, PatternKeys::ClassType, QString());
        const QPointF position(file.ReadFloat(section, PatternKeys::Left, 0),
                               file.ReadFloat(section, PatternKeys::Top, 0));
        const QSizeF size(file.ReadFloat(section, PatternKeys::Width, 0),
                          file.ReadFloat(section, PatternKeys::Height, 0));
        ElementKind kind;
        if (classType == QLatin1String("TGraphElement"))
            kind = ElementKind::Graph;
        else if (classType == QLatin1String("TTextElement"))
            kind = ElementKind::Text;
        else
            throw EError(QStringLiteral("Nie zdefiniowany element"));
        TElement *element = AddElement(kind, position, size);
        QString name = section;
        element->SetName(name.remove(PatternKeys::ElementPrefix));

        ReadElementProperties(file, section, *element);
    }
}

bool TPattern::Save() {
    if (!hasFile_ && !savingAs_) return SaveAs();

    TIniFormat format = FileFormat();
    if (format.undefinedBytes) {
        // Those bytes show as U+FFFD and would be written so: the text they held is lost for good,
        // most likely because the design was read in the wrong code page.
        const QString question = LangString(QStringLiteral("rsSaveUndefinedBytes"))
                                     .arg(QFileInfo(fileName_).fileName(), ShownCodePage(format.codePage));
        if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes) return false;
        format.undefinedBytes = false;
    }
    TIniFile file;
    file.SetFormat(format);
    file.WriteFloat(PatternKeys::Options, PatternKeys::Width, GetWidth());
    file.WriteFloat(PatternKeys::Options, PatternKeys::Height, GetHeight());
    file.WriteInteger(PatternKeys::Options, PatternKeys::Orientation, orientation_);
    if (sizeType_)
        file.WriteString(PatternKeys::Options, PatternKeys::PatternSizeType, sizeType_->Name);
    else if (!unknownSizeTypeName_.isEmpty())
        file.WriteString(PatternKeys::Options, PatternKeys::PatternSizeType, unknownSizeTypeName_);
    if (patternType_) file.WriteString(PatternKeys::Options, PatternKeys::PatternType, patternType_->Name);
    file.WriteString(PatternKeys::Options, PatternKeys::ExtDataFile, StoredExtDataFile());
    file.WriteString(PatternKeys::Options, PatternKeys::ExtDataTable, extDataTable_);
    // Only a chosen code page: a Windows design saved here keeps exactly its own keys.
    if (extDataCodePage_ != 0) file.WriteInteger(PatternKeys::Options, PatternKeys::ExtDataCodePage, extDataCodePage_);
    file.WriteInteger(PatternKeys::Options, PatternKeys::UserColumns, UserColumns);
    file.WriteInteger(PatternKeys::Options, PatternKeys::UserRows, UserRows);
    file.WriteFloat(PatternKeys::Options, PatternKeys::UserSpaceX, UserSpaceX);
    file.WriteFloat(PatternKeys::Options, PatternKeys::UserSpaceY, UserSpaceY);
    file.WriteFloat(PatternKeys::Options, PatternKeys::UserLeft, UserLeft);
    file.WriteFloat(PatternKeys::Options, PatternKeys::UserTop, UserTop);
    // Written only when on, so that a Windows design saved here keeps exactly its own keys.
    if (placesTextByLayout_)
        file.WriteString(PatternKeys::Options, PatternKeys::TextPlacement, PatternKeys::TextPlacementByLayout);

    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const TElement *e = *it;
        const QString section = PatternKeys::ElementPrefix + e->Name();
        file.WriteFloat(section, PatternKeys::Left, e->Left());
        file.WriteFloat(section, PatternKeys::Top, e->Top());
        file.WriteFloat(section, PatternKeys::Width, e->Width());
        file.WriteFloat(section, PatternKeys::Height, e->Height());
        file.WriteString(section, PatternKeys::ClassType, e->ClassName());
        WriteElementProperties(file, section, *e);
    }
    WriteDataSection(file);

    QString unfit;
    const QByteArray bytes = file.ToBytes(&unfit);
    FileReplace::Replace(fileName_, bytes, BackupFileName(fileName_));
    hasFile_ = true;
    changed_ = false;
    history_->MarkSaved();
    fileFormat_ = format;
    if (!unfit.isEmpty()) {
        // The design went out as UTF-8 rather than with "?" for what its code page cannot hold; it
        // stays UTF-8 from now on, so this is said once.
        fileFormat_ = TIniFormat{QByteArray(), false, format.decimalSeparator, false};
        MessageDlg(LangString(QStringLiteral("rsSavedAsUtf8"))
                       .arg(QFileInfo(fileName_).fileName(), ShownCodePage(format.codePage), unfit),
                   TMsgDlgType::mtInformation, mbOK);
    }
    return true;
}

bool TPattern::SaveAs() {
    TSaveFileRequest request;
    request.Title = LangString(QStringLiteral("rsSaveFileaAs")) + QStringLiteral(" ... ");
    request.FileName = fileName_;
    request.InitialFolder = DesignSaveFolder(fileName_, hasFile_);
    request.Filter = LangString(QStringLiteral("rsTQFile")) + QStringLiteral(" (*.tqp)");
    request.DefaultSuffix = QStringLiteral("tqp");
    const QString chosen = FileDialogs().AskSaveFileName(request);
    if (chosen.isEmpty()) return false;

    const QString oldName = fileName_;
    SetFileName(chosen);
    bool saved = false;
    try {
        const QScopedValueRollback savingAs(savingAs_, true);
        saved = Save();
    } catch (...) {
        SetFileName(oldName);
        throw;
    }
    if (saved) {
        RememberDesignFolder(QFileInfo(chosen).absolutePath());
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
    {
        // The pattern never keeps the template's name, also when the template cannot be read: a
        // later save would write over the shipped template.
        struct Restore {
            TPattern &pattern;
            const QString &name;
            ~Restore() { pattern.SetFileName(name); }
        } restore{*this, remembered};
        SetFileName(templateFile);
        Load();
    }
    // A design made from a template is a new one: it is written as new designs are.
    fileFormat_.reset();
    SetPatternType(patternType);
    SetSizeType(sizeType);
    // A design made from a template is a new design, whatever placement the template was made with.
    SetPlacesTextByLayout(true);
    hasFile_ = false;
    changed_ = false;
}

void TPattern::ChangeTemplate(const QString &templateFile, TPatternType *patternType, TPatternSizeType *sizeType) {
    const bool hadFile = hasFile_;
    const std::optional<TIniFormat> format = fileFormat_;
    LoadTemplate(templateFile, patternType, sizeType);
    hasFile_ = hadFile;
    fileFormat_ = format;
    SetChanged(true);
}
