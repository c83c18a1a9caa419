#include "patterns/Pattern.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/BarcodeElement.h"
#include "patterns/PatternHistory.h"
#include "patterns/Patterns.h"
#include "patterns/PictureFile.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <vector>

TPattern::TPattern(const QString &fileName, TPatterns *owner)
    : owner_(owner),
      records_(std::make_unique<TMemoryTable>()),
      history_(std::make_unique<TPatternHistory>(*this)),
      notifier_(std::make_unique<TPatternNotifier>()) {
    records_->SetOnRecordChanged([this] { OnRecordChanged(records_.get()); });
    SetFileName(fileName);
    changed_ = false;
}

TPattern::~TPattern() {
    emit notifier_->Closing();
    history_.reset();
    // The records go with the pattern: emptied first, the elements' fields leave them cheaply.
    records_->SetOnRecordChanged(nullptr);
    records_->EmptyTable();
    FreeElements();
    CloseExternalData();
}

void TPattern::FreeElements() {
    // The texts' fields go with them all: dropped at once, each text finds none to remove.
    records_->Clear();
    // Each element leaves the list as it is destroyed, from its end.
    while (!elements_.empty()) delete elements_.back();
}

QString TPattern::ShownFileName() const {
    const QString folder = ApplicationFolder();
    const QString ownFolder = NormalizeFolder(QFileInfo(fileName_).path());
    if (ownFolder.startsWith(folder, Qt::CaseInsensitive)) return fileName_.mid(folder.size(), 1000);
    return fileName_;
}

void TPattern::SetFileName(const QString &fileName) {
    const QString name = fileName.isEmpty() ? QStringLiteral("NoName") : fileName;
    const bool renamed = name != fileName_;
    fileName_ = name;
    if (!renamed) return;
    SetChanged(true);
    emit notifier_->FileNameChanged();
}

QString TPattern::Caption() const {
    return LangString(QStringLiteral("rsPattern")) + QStringLiteral(" [ ") + ShownFileName() + QStringLiteral(" ]");
}

void TPattern::SetChanged(bool changed) {
    if (changed_ == changed) return;
    changed_ = changed;
    emit notifier_->ModifiedChanged(changed);
}

// --- product and size ------------------------------------------------------------------------

double TPattern::GetWidth() const {
    if (orientation_ == orPortrait) return std::min(nominalWidth_, nominalHeight_);
    if (orientation_ == orLandscape) return std::max(nominalWidth_, nominalHeight_);
    return 0;
}

double TPattern::GetHeight() const {
    if (orientation_ == orPortrait) return std::max(nominalWidth_, nominalHeight_);
    if (orientation_ == orLandscape) return std::min(nominalWidth_, nominalHeight_);
    return 0;
}

bool TPattern::IsUserSize() const { return sizeType_ && sizeType_->IsUser(); }

void TPattern::SetWidth(double width) {
    if (nominalWidth_ != width) SetChanged(true);
    nominalWidth_ = width;
    NotifySizeChanged();
}

void TPattern::SetHeight(double height) {
    if (nominalHeight_ != height) SetChanged(true);
    nominalHeight_ = height;
    NotifySizeChanged();
}

void TPattern::SetOrientation(TOrientation orientation) {
    if (orientation_ != orientation) SetChanged(true);
    orientation_ = orientation;
    NotifySizeChanged();
}

void TPattern::SetSizeType(TPatternSizeType *sizeType) {
    sizeType_ = sizeType;
    unknownSizeTypeName_.clear();
    absentProductKeys_.clear();
    if (sizeType) {
        nominalWidth_ = sizeType->Width;
        nominalHeight_ = sizeType->Height;
        // A product is printed on its own sheet; the user-defined size keeps the one chosen.
        if (!sizeType->IsUser()) sheet_ = sizeType->Sheet;
    }
    NotifySizeChanged();
}

std::vector<TCellGrid> TPattern::CellGrids() const {
    if (sizeType_ && !sizeType_->IsUser()) return sizeType_->Grids();
    std::vector<TCellGrid> grids{TCellGrid{UserColumns, UserRows, UserLeft, UserTop, UserSpaceX, UserSpaceY}};
    grids.insert(grids.end(), UserMoreGrids.begin(), UserMoreGrids.end());
    return grids;
}

TCellOutline TPattern::CellOutline() const {
    if (sizeType_ && !sizeType_->IsUser()) return sizeType_->Outline;
    return UserOutline;
}

void TPattern::SetSheetSize(const TSheetSize &sheet) {
    if (sheet_ == sheet) return;
    sheet_ = sheet;
    SetChanged(true);
}

uint32_t TPattern::FaceColor() const { return sizeType_ ? sizeType_->Color : kWhite; }

void TPattern::SetPatternType(TPatternType *patternType) {
    patternType_ = patternType;
    ShowBackground();
}

void TPattern::ShowBackground() {
    background_.reset();
    if (patternType_ && !patternType_->IsPlain()) {
        background_ = RequirePicture(patternType_->BitmapPath());
    }
    emit notifier_->BackgroundChanged();
}

uint32_t TPattern::PanelColor() const { return patternType_ && patternType_->IsPlain() ? FaceColor() : kWhite; }

void TPattern::FillRecord(TPatternRecord &record) const {
    record.SizeType = sizeType_;
    record.PatternType = patternType_;
    record.Width = GetWidth();
    record.Height = GetHeight();
    record.Orientation = orientation_;
    record.Sheet = sheet_;
    record.FileName = QFileInfo(fileName_).completeBaseName();
}

void TPattern::ApplyRecord(const TPatternRecord &record) {
    SetSizeType(record.SizeType);
    SetPatternType(record.PatternType);
    if (IsUserSize()) {
        SetWidth(record.Width);
        SetHeight(record.Height);
    }
    SetOrientation(static_cast<TOrientation>(record.Orientation));
    SetSheetSize(record.Sheet);
    // The dialogs pass a bare name: the design stays in its folder with its extension.
    QString name = record.FileName;
    if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))) {
        const QFileInfo current(fileName_);
        const QString suffix = current.suffix().isEmpty() ? QStringLiteral("tqp") : current.suffix();
        name = NormalizeFolder(current.path()) + name + QLatin1Char('.') + suffix;
    }
    SetFileName(name);
}

// --- elements --------------------------------------------------------------------------------

TElement *TPattern::FindElement(const QString &name) const {
    for (TElement *e : elements_)
        if (e->Name() == name) return e;
    return nullptr;
}

TElement *TPattern::FindElementById(uint64_t id) const {
    for (TElement *e : elements_)
        if (e->Id() == id) return e;
    return nullptr;
}

QStringList TPattern::MissingPictures() const {
    QStringList missing;
    QSet<QString> listed;
    // In the order of the file, back-most first.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const auto *graph = (*it)->AsGraph();
        if (!graph || !graph->PictureMissing() || listed.contains(graph->FileName())) continue;
        listed.insert(graph->FileName());
        missing << graph->FileName();
    }
    return missing;
}

void TPattern::NameElement(TElement *element, const QString &wordKey, const QString &fallback) {
    // The name is also the element's file section and the column of its text in the records: the
    // word keeps only its letters and digits, and no digit at its end, which would run into the
    // number ("Label2" + 1 would read as "Label21").
    QString prefix;
    if (CurrentLanguageId() != 0)
        for (const QChar c : LangString(wordKey))
            if (c.isLetterOrNumber()) prefix += c;
    while (!prefix.isEmpty() && prefix.back().isDigit()) prefix.chop(1);
    if (prefix.isEmpty()) prefix = fallback;
    // Among the numbers 1 to count + 1 one is always free: mark the ones the other elements use
    // (names ignore letter case) and take the first that is not. One pass, so that a design of
    // thousands of elements named like the defaults still loads at once.
    const size_t count = elements_.size();
    std::vector<bool> taken(count + 2, false);
    for (const TElement *other : elements_) {
        if (other == element || !other->Name().startsWith(prefix, Qt::CaseInsensitive)) continue;
        bool isNumber = false;
        const qsizetype n = QStringView(other->Name()).mid(prefix.size()).toLongLong(&isNumber);
        if (isNumber && n >= 1 && static_cast<size_t>(n) <= count + 1 &&
            other->Name().compare(prefix + QString::number(n), Qt::CaseInsensitive) == 0)
            taken[static_cast<size_t>(n)] = true;
    }
    size_t n = 1;
    while (taken[n]) ++n;
    element->SetName(prefix + QString::number(n));
}

TElement *TPattern::AddElement(ElementKind kind, QPointF position, QSizeF size) {
    SetChanged(true);
    TElement *element = MakeElement(kind, QString());
    element->SetBounds(static_cast<float>(position.x()), static_cast<float>(position.y()),
                       static_cast<float>(size.width()), static_cast<float>(size.height()));
    BringToFront(element);
    return element;
}

TElement *TPattern::MakeElement(ElementKind kind, const QString &name) {
    switch (kind) {
    case ElementKind::Text: return new TTextElement(this, name);
    case ElementKind::Graph: return new TGraphElement(this, name);
    case ElementKind::Barcode: return new TBarcodeElement(this, name);
    }
    return nullptr;
}

std::optional<TPattern::ElementKind> TPattern::KindOfClass(const QString &classType) {
    for (const ElementKind kind : {ElementKind::Text, ElementKind::Graph, ElementKind::Barcode}) {
        static const QString names[] = {QStringLiteral("TTextElement"), QStringLiteral("TGraphElement"),
                                        QStringLiteral("TBarcodeElement")};
        if (classType == names[static_cast<size_t>(kind)]) return kind;
    }
    return std::nullopt;
}

void TPattern::SetPlacesTextByLayout(bool byLayout) {
    if (placesTextByLayout_ == byLayout) return;
    placesTextByLayout_ = byLayout;
    SetChanged(true);
    for (TElement *e : elements_) NotifyElementChanged(e);
}

void TPattern::DeleteElement(TElement *element) {
    delete element;
    SetChanged(true);
}

void TPattern::BringToFront(TElement *element) { MoveInStack(element, true); }

void TPattern::SendToBack(TElement *element) { MoveInStack(element, false); }

void TPattern::RestoreOrder(const std::vector<uint64_t> &ids) {
    std::vector<TElement *> sorted;
    sorted.reserve(ids.size());
    for (uint64_t id : ids)
        if (TElement *e = FindElementById(id)) sorted.push_back(e);
    // Anything not named keeps its place at the back (there should be none).
    for (TElement *e : elements_)
        if (std::find(sorted.begin(), sorted.end(), e) == sorted.end()) sorted.push_back(e);
    elements_ = std::move(sorted);
}

void TPattern::MoveInStack(TElement *element, bool toFront) {
    auto it = std::find(elements_.begin(), elements_.end(), element);
    if (it == elements_.end()) return;
    elements_.erase(it);
    elements_.insert(toFront ? elements_.begin() : elements_.end(), element);
    SetChanged(true);
    NotifyOrderChanged();
}

QString TPattern::EscapeNewLines(const QString &text) {
    // CR LF is the line break of the files; a lone CR or LF (typed on this system) is escaped too,
    // since written raw it would end the line of the file and lose the rest of the text.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("#NEWLINE#");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("#NEWLINE#");
        } else {
            out += c;
        }
    }
    return out;
}

QString TPattern::UnescapeNewLines(const QString &text) {
    if (!text.contains(QLatin1Char('#'))) return text;
    QString out = text;
    out.replace(QStringLiteral("#NEWLINE#"), QStringLiteral("\r\n"));
    return out;
}

// --- observers -------------------------------------------------------------------------------

void TPattern::NotifyElementChanged(TElement *element) const {
    if (ViewUpdatesEnabled) emit notifier_->ElementChanged(element);
}

void TPattern::NotifySizeChanged() const {
    if (ViewUpdatesEnabled) emit notifier_->SizeChanged();
}

void TPattern::NotifyOrderChanged() const {
    if (ViewUpdatesEnabled) emit notifier_->OrderChanged();
}
