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
#include <QSet>

#include <algorithm>
#include <optional>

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

// Whether the Windows version knows the kind. Its reader stops at a "PatternElement_" section of
// a class it does not know, so the other kinds go in sections of our own prefix, which it skips.
bool WindowsKnows(TElementKind kind) { return kind == TElementKind::Text || kind == TElementKind::Graph; }

QString SectionOf(const TElement &e) {
    return (WindowsKnows(e.Kind()) ? PatternKeys::ElementPrefix : PatternKeys::OwnElementPrefix) + e.Name();
}

// The box and the kind, then the kind's properties. A kind of our own also says where it stands
// among all elements, `stackIndex` counted from the back-most.
void WriteElementSection(TIniFile &file, const QString &section, const TElement &e, int stackIndex) {
    file.WriteSingle(section, PatternKeys::Left, e.Left());
    file.WriteSingle(section, PatternKeys::Top, e.Top());
    file.WriteSingle(section, PatternKeys::Width, e.Width());
    file.WriteSingle(section, PatternKeys::Height, e.Height());
    file.WriteString(section, PatternKeys::ClassType, e.ClassName());
    if (!WindowsKnows(e.Kind())) file.WriteInteger(section, PatternKeys::StackIndex, stackIndex);
    WriteElementProperties(file, section, e);
}

// An element section of the file and the kind it makes.
struct TElementSection {
    QString name;
    TElementKind kind;
};

// The element sections in the order of the stack, back-most first: the Windows version's in the
// order of the file, with ours at the places their StackIndex gives (in the order of the file when
// the index is missing, taken or beyond the elements). A "PatternElement_" section of a class the
// program does not know stops the reading there, as in the Windows version (`stopped`: the
// sections before it are read, then the reading fails); one of ours is kept as a section of no
// known kind (a newer version's kind), so that it goes back into the file.
std::vector<TElementSection> ElementSections(const TIniFile &file, bool &stopped) {
    std::vector<TElementSection> windows;
    std::vector<std::pair<TElementSection, int>> own;
    stopped = false;
    for (const QString &section : file.SectionNames()) {
        const bool isWindows = section.startsWith(PatternKeys::ElementPrefix, Qt::CaseSensitive);
        if (!isWindows && !section.startsWith(PatternKeys::OwnElementPrefix, Qt::CaseSensitive)) continue;
        const std::optional<TElementKind> kind = TPattern::KindOfClass(
            file.ReadString(section, PatternKeys::ClassType, QString()));
        if (isWindows) {
            if (!kind || !WindowsKnows(*kind)) {
                stopped = true;
                break;
            }
            windows.push_back({section, *kind});
        } else if (kind && !WindowsKnows(*kind)) {
            own.emplace_back(TElementSection{section, *kind}, file.ReadInteger(section, PatternKeys::StackIndex, -1));
        }
    }
    const size_t count = windows.size() + own.size();
    std::vector<std::optional<TElementSection>> stack(count);
    std::vector<TElementSection> unplaced;
    for (auto &[section, index] : own) {
        if (index >= 0 && static_cast<size_t>(index) < count && !stack[static_cast<size_t>(index)])
            stack[static_cast<size_t>(index)] = std::move(section);
        else
            unplaced.push_back(std::move(section));
    }
    // The free places take the Windows version's sections in order, then ours that found none.
    auto next = windows.begin();
    auto nextUnplaced = unplaced.begin();
    std::vector<TElementSection> ordered;
    ordered.reserve(count);
    for (std::optional<TElementSection> &place : stack) {
        if (!place) place = next != windows.end() ? std::move(*next++) : std::move(*nextUnplaced++);
        ordered.push_back(std::move(*place));
    }
    return ordered;
}

// A key of a section as the program knows it: `known` false for a key it does not know, which is
// written back as it was; `kept` the format of a value that goes back as the file wrote it when
// reading could not take it so (none: the key says what the design holds, and the design writes it).
struct TKnownKey {
    bool known = false;
    std::optional<TKeyFormat> kept;
};

bool IsKey(const QString &key, const QString &name) { return key.compare(name, Qt::CaseInsensitive) == 0; }

TKnownKey ElementKey(const TElement &e, const QString &key) {
    for (const QString *box : {&PatternKeys::Left, &PatternKeys::Top, &PatternKeys::Width, &PatternKeys::Height})
        if (IsKey(key, *box)) return {true, TKeyFormat{TPropertyFormat::Single}};
    if (IsKey(key, PatternKeys::ClassType) || IsExactKey(e, key) ||
        (!WindowsKnows(e.Kind()) && IsKey(key, PatternKeys::StackIndex)))
        return {true, std::nullopt};
    if (const std::optional<TKeyFormat> format = KeyFormat(e, key)) return {true, format};
    return {};
}

TKnownKey OptionsKey(const QString &key) {
    using F = TPropertyFormat;
    // The external data (its file, table and code page) is what the user chose, or none when the
    // file is not there or its code page unknown (which reading reports or ignores), and the
    // orientation is repaired: those are always written as the design holds them.
    static const std::pair<const QString *, std::optional<F>> keys[] = {
        {&PatternKeys::Width, F::Number},         {&PatternKeys::Height, F::Number},
        {&PatternKeys::Orientation, {}},          {&PatternKeys::PatternSizeType, {}},
        {&PatternKeys::PatternType, F::Text},     {&PatternKeys::ExtDataFile, {}},
        {&PatternKeys::ExtDataTable, {}},         {&PatternKeys::ExtDataCodePage, {}},
        {&PatternKeys::ExtDataHeaderRow, {}},     {&PatternKeys::UserColumns, F::Integer},
        {&PatternKeys::UserRows, F::Integer},     {&PatternKeys::UserSpaceX, F::Number},
        {&PatternKeys::UserSpaceY, F::Number},    {&PatternKeys::UserLeft, F::Number},
        {&PatternKeys::UserTop, F::Number},       {&PatternKeys::TextPlacement, F::Text},
        {&PatternKeys::NumberStart, F::Text},     {&PatternKeys::NumberStep, F::Text},
        {&PatternKeys::NumberDigits, F::Integer}, {&PatternKeys::NumberPerCopy, F::Bool},
        {&PatternKeys::NumberKeepNext, F::Bool},
    };
    for (const auto &[name, format] : keys)
        if (IsKey(key, *name)) return {true, format ? std::optional<TKeyFormat>(TKeyFormat{*format}) : std::nullopt};
    // Always written as the design holds them: a product chosen again takes its own.
    if (PatternKeys::IsSheetLayoutKey(key)) return {true, std::nullopt};
    return {};
}

// Record<n> and ExactRecord<n>.
bool IsRecordKey(const QString &key) {
    QStringView rest(key);
    if (rest.startsWith(PatternKeys::ExactPrefix, Qt::CaseInsensitive))
        rest = rest.mid(PatternKeys::ExactPrefix.size());
    if (!rest.startsWith(PatternKeys::RecordPrefix, Qt::CaseInsensitive)) return false;
    bool isNumber = false;
    (void)rest.mid(PatternKeys::RecordPrefix.size()).toUInt(&isNumber);
    return isNumber;
}

TKnownKey DataKey(const QString &key) {
    return {IsKey(key, PatternKeys::TextElements) || IsKey(key, PatternKeys::RecordCount) || IsRecordKey(key), {}};
}

// What to keep of a section of the file: the keys `known` does not know, and the values that read
// otherwise than what the design, having read them, writes (`written`, a section of that name).
template <typename Known> TKeptFileParts::TSectionParts KeptParts(const TIniFile &file, const QString &section,
                                                                  const TIniFile &written, Known known) {
    TKeptFileParts::TSectionParts parts;
    for (const QString &key : file.KeyNames(section)) {
        const QString value = file.ReadString(section, key, QString());
        const TKnownKey k = known(key);
        if (!k.known) {
            parts.unknown.push_back({key, value});
            continue;
        }
        if (!k.kept) continue;
        // A key the design does not write reads as an empty value would.
        const QString taken = written.ReadString(section, key, QString());
        const std::optional<QString> read = ValueRead(*k.kept, value);
        if (!read || read != ValueRead(*k.kept, taken)) parts.values.push_back({key, value, taken, *k.kept});
    }
    return parts;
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
    // A design on a maker's or the user's product is saved as the user-defined size (what the
    // Windows version prints) naming the product, which is taken again when it is here.
    if (sizeType && sizeType->IsUser())
        if (TPatternSizeType *product = FindProductOfFile(file)) sizeType = product;
    if (sizeType && sizeType->Source != TProductSource::Shipped) {
        SetSizeType(sizeType);
        SetPatternType(sizeType->PatternTypes.empty() ? nullptr : sizeType->PatternTypes.front().get());
    } else if (sizeType) {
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
    // The Windows version writes 0 or 1. Any other value leaves a design without a size there, and
    // every element then shrinks to nothing: the design is read as portrait and saved so, and the
    // user is told.
    const int32_t orientation = file.ReadInteger(PatternKeys::Options, PatternKeys::Orientation, orPortrait);
    const bool orientationRepaired = orientation != orPortrait && orientation != orLandscape;
    SetOrientation(orientation == orLandscape ? orLandscape : orPortrait);
    ReadSheetLayout(file);
    SetPlacesTextByLayout(file.ReadString(PatternKeys::Options, PatternKeys::TextPlacement, QString())
                              .compare(PatternKeys::TextPlacementByLayout, Qt::CaseInsensitive) == 0);
    runningNumber_ = TRunningNumber::Read(file, PatternKeys::Options);
    kept_ = TKeptFileParts();
    ReadExternalData(file);
    std::vector<std::pair<QString, QString>> renamed;
    QHash<QString, uint64_t> sectionIds;
    ReadElements(file, renamed, sectionIds);
    QHash<QString, QString> newNames;
    for (const auto &[stored, name] : renamed) newNames.insert(stored, name);
    ReadDataSection(file, newNames);
    // A field may name a text read after its own.
    RefreshFieldTexts();
    KeepFileParts(file, sectionIds);
    // Taken after every float was read: the format then holds the separator they showed.
    fileFormat_ = file.Format();
    hasFile_ = true;
    const QString shownName = QFileInfo(fileName_).fileName();
    // A repair is a change to be saved; closing asks about it.
    changed_ = orientationRepaired || !renamed.empty();
    if (orientationRepaired)
        MessageDlg(LangString(QStringLiteral("rsOrientationRepaired"))
                       .arg(shownName, file.ReadString(PatternKeys::Options, PatternKeys::Orientation, QString())),
                   TMsgDlgType::mtWarning, mbOK);
    if (!renamed.empty()) {
        QString list;
        for (const auto &[stored, name] : renamed) list += QStringLiteral("\n\"%1\" \u2192 \"%2\"").arg(stored, name);
        MessageDlg(LangString(QStringLiteral("rsElementsRenamed")).arg(shownName, list), TMsgDlgType::mtWarning, mbOK);
    }
    const QStringList missing = MissingPictures();
    if (!missing.isEmpty())
        MessageDlg(LangString(QStringLiteral("rsPicturesNotFound"))
                       .arg(shownName, QLatin1Char('\n') + missing.join(QLatin1Char('\n'))),
                   TMsgDlgType::mtWarning, mbOK);
}

TIniFormat TPattern::FileFormat() const {
    if (fileFormat_) return *fileFormat_;
    TIniFormat format;
    if (WindowsDesignFiles()) format.codePage = DesignCodePage();
    return format;
}

void TPattern::ReadElements(const TIniFile &file, std::vector<std::pair<QString, QString>> &renamed,
                            QHash<QString, uint64_t> &sectionIds) {
    // Each element is made with its name and checked against the names so far by a lookup, and
    // the list is put in order once: thousands of elements load in linear time.
    QSet<QString> names;
    for (const TElement *e : elements_) names.insert(e->Name().toCaseFolded());
    const size_t before = elements_.size();
    // The file holds them back-most first; the list is front-most first, before those it had. Also
    // when a section stops the reading: what was read stays, in its order.
    struct Order {
        TPattern &pattern;
        size_t before;
        ~Order() {
            auto &list = pattern.elements_;
            const auto first = list.begin() + static_cast<std::ptrdiff_t>(before);
            std::reverse(first, list.end());
            std::rotate(list.begin(), first, list.end());
            if (list.size() > before) pattern.NotifyOrderChanged();
        }
    } order{*this, before};
    TIniFile written;
    written.SetFormat(file.Format());
    int stackIndex = 0;
    bool stopped = false;
    for (const auto &[section, kind] : ElementSections(file, stopped)) {
        // A name the file cannot hold apart or whole (written by hand, or by an older version)
        // gets one it can: what is left of it when that is free, else with a number.
        const QString stored = section.mid(
            (WindowsKnows(kind) ? PatternKeys::ElementPrefix : PatternKeys::OwnElementPrefix).size());
        QString name = TElement::RuleName(stored);
        if (!TElement::NameFitsFile(name)) name = TElement::FileNameMended(name);
        if (!name.isEmpty() && names.contains(name.toCaseFolded())) {
            const QString base = name;
            for (int n = 2; names.contains(name.toCaseFolded()); ++n)
                name = base + QLatin1Char('_') + QString::number(n);
        }
        // Empty: the element names itself as a new one.
        TElement *element = MakeElement(kind, name);
        names.insert(element->Name().toCaseFolded());
        if (element->Name() != TElement::RuleName(stored)) renamed.emplace_back(stored, element->Name());
        sectionIds.insert(section, element->Id());
        element->SetBounds(static_cast<float>(file.ReadFloat(section, PatternKeys::Left, 0)),
                           static_cast<float>(file.ReadFloat(section, PatternKeys::Top, 0)),
                           static_cast<float>(file.ReadFloat(section, PatternKeys::Width, 0)),
                           static_cast<float>(file.ReadFloat(section, PatternKeys::Height, 0)));
        ReadElementProperties(file, section, *element);
        // What the element took, written as a save writes it, against what the file gave.
        written.Clear();
        WriteElementSection(written, section, *element, stackIndex++);
        TKeptFileParts::TSectionParts parts = KeptParts(
            file, section, written, [element](const QString &key) { return ElementKey(*element, key); });
        if (!parts.Empty()) kept_.elements[element->Id()] = std::move(parts);
    }
    if (stopped) throw EError(QStringLiteral("Nie zdefiniowany element"));
}

void TPattern::KeepFileParts(const TIniFile &file, const QHash<QString, uint64_t> &sectionIds) {
    TIniFile written;
    written.SetFormat(file.Format());
    WriteOptions(written);
    kept_.options = KeptParts(file, PatternKeys::Options, written, OptionsKey);
    // The records' keys are all written as the records are: nothing to compare.
    kept_.data = KeptParts(file, PatternKeys::Data, TIniFile(), DataKey);
    // Sections of no known kind: each after the known section it followed.
    TKeptFileParts::TAfter after = TKeptFileParts::TAfter::Start;
    uint64_t elementId = 0;
    for (const QString &section : file.SectionNames()) {
        const auto id = sectionIds.constFind(section);
        if (id != sectionIds.constEnd()) {
            after = TKeptFileParts::TAfter::Element;
            elementId = *id;
        } else if (section.compare(PatternKeys::Options, Qt::CaseInsensitive) == 0) {
            after = TKeptFileParts::TAfter::Options;
        } else if (section.compare(PatternKeys::Data, Qt::CaseInsensitive) == 0) {
            after = TKeptFileParts::TAfter::Data;
        } else {
            TKeptFileParts::TSection kept{section, {}, after, elementId};
            for (const QString &key : file.KeyNames(section))
                kept.entries.push_back({key, file.ReadString(section, key, QString())});
            kept_.sections.push_back(std::move(kept));
        }
    }
}

void TKeptFileParts::TSectionParts::PutBack(TIniFile &file, const QString &section) const {
    for (const TValue &v : values)
        if (ValueRead(v.format, file.ReadString(section, v.key, QString())) == ValueRead(v.format, v.taken))
            file.WriteString(section, v.key, v.file);
    for (const TEntry &e : unknown)
        if (!file.ValueExists(section, e.key)) file.WriteString(section, e.key, e.value);
}

void TPattern::WriteOptions(TIniFile &file) const {
    file.WriteFloat(PatternKeys::Options, PatternKeys::Width, GetWidth());
    file.WriteFloat(PatternKeys::Options, PatternKeys::Height, GetHeight());
    file.WriteInteger(PatternKeys::Options, PatternKeys::Orientation, orientation_);
    // A maker's or the user's product goes as the user-defined size with the product's layout.
    const bool product = sizeType_ && sizeType_->Source != TProductSource::Shipped;
    const TCellGrid grid = CellGrids().front();
    if (product) {
        file.WriteString(PatternKeys::Options, PatternKeys::PatternSizeType, kUserSizeTypeName);
        file.WriteString(PatternKeys::Options, PatternKeys::PatternType, kUserSizeTypeName);
    } else {
        if (sizeType_)
            file.WriteString(PatternKeys::Options, PatternKeys::PatternSizeType, sizeType_->Name);
        else if (!unknownSizeTypeName_.isEmpty())
            file.WriteString(PatternKeys::Options, PatternKeys::PatternSizeType, unknownSizeTypeName_);
        if (patternType_) file.WriteString(PatternKeys::Options, PatternKeys::PatternType, patternType_->Name);
    }
    file.WriteString(PatternKeys::Options, PatternKeys::ExtDataFile, StoredExtDataFile());
    file.WriteString(PatternKeys::Options, PatternKeys::ExtDataTable, extDataTable_);
    // Only a chosen code page: a Windows design saved here keeps exactly its own keys.
    if (extDataCodePage_ != 0) file.WriteInteger(PatternKeys::Options, PatternKeys::ExtDataCodePage, extDataCodePage_);
    if (!extDataHeaderRow_) file.WriteBool(PatternKeys::Options, PatternKeys::ExtDataHeaderRow, false);
    file.WriteInteger(PatternKeys::Options, PatternKeys::UserColumns, product ? grid.Columns : UserColumns);
    file.WriteInteger(PatternKeys::Options, PatternKeys::UserRows, product ? grid.Rows : UserRows);
    file.WriteFloat(PatternKeys::Options, PatternKeys::UserSpaceX, product ? grid.SpaceX : UserSpaceX);
    file.WriteFloat(PatternKeys::Options, PatternKeys::UserSpaceY, product ? grid.SpaceY : UserSpaceY);
    file.WriteFloat(PatternKeys::Options, PatternKeys::UserLeft, product ? grid.Left : UserLeft);
    file.WriteFloat(PatternKeys::Options, PatternKeys::UserTop, product ? grid.Top : UserTop);
    WriteSheetLayout(file);
    // Written only when on, so that a Windows design saved here keeps exactly its own keys.
    if (placesTextByLayout_)
        file.WriteString(PatternKeys::Options, PatternKeys::TextPlacement, PatternKeys::TextPlacementByLayout);
    runningNumber_.Write(file, PatternKeys::Options);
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
    // Sections the program does not know go where they stood: after the known section they
    // followed, or at the end when that one is gone.
    std::vector<bool> sectionWritten(kept_.sections.size(), false);
    const auto writeSectionsAfter = [&](TKeptFileParts::TAfter after, uint64_t elementId, bool all) {
        for (size_t i = 0; i < kept_.sections.size(); ++i) {
            const TKeptFileParts::TSection &kept = kept_.sections[i];
            if (sectionWritten[i] || (!all && (kept.after != after || kept.elementId != elementId))) continue;
            sectionWritten[i] = true;
            // Into a section of the same name only what it lacks: the first of two counts.
            for (const TKeptFileParts::TEntry &e : kept.entries)
                if (!file.ValueExists(kept.name, e.key)) file.WriteString(kept.name, e.key, e.value);
        }
    };
    writeSectionsAfter(TKeptFileParts::TAfter::Start, 0, false);
    WriteOptions(file);
    kept_.options.PutBack(file, PatternKeys::Options);
    writeSectionsAfter(TKeptFileParts::TAfter::Options, 0, false);
    int stackIndex = 0;
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const TElement *e = *it;
        const QString section = SectionOf(*e);
        WriteElementSection(file, section, *e, stackIndex++);
        const auto kept = kept_.elements.constFind(e->Id());
        if (kept != kept_.elements.constEnd()) kept->PutBack(file, section);
        writeSectionsAfter(TKeptFileParts::TAfter::Element, e->Id(), false);
    }
    WriteDataSection(file);
    // Keys of the records' section go with the records: without them (one record) there is none.
    if (file.SectionExists(PatternKeys::Data)) kept_.data.PutBack(file, PatternKeys::Data);
    writeSectionsAfter(TKeptFileParts::TAfter::Data, 0, true);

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
