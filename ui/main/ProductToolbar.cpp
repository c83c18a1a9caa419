/*
 * Keeps two boxes of the main window in line with the active pattern: one lists the catalogue
 * sizes of the pattern's size family, the other the designs of the chosen size. Update refills
 * both on each refresh and sets updating_, so filling the size box never re-shapes the pattern. A
 * size the user picks runs UpdateDesigns with apply, which builds a record from the pattern and
 * applies it. A design the user picks sets the pattern's type. Both user choices run through
 * RunCommand, so an error is shown in a box and the program goes on.
 */
#include "ui/main/ProductToolbar.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "ui/main/MainForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QVariant>

namespace {

// The text before the first backslash: "Cards\Large" gives "Cards", and a path without a backslash
// comes back whole.
QString FirstSegment(const QString &path) { return path.section(QLatin1Char('\\'), 0, 0); }

}  // namespace

TProductToolbar::TProductToolbar(TMainForm &main, QComboBox *sizeList, QComboBox *designList)
    : QObject(&main), main_(main), sizeList_(sizeList), designList_(designList) {
    sizeList_->view()->setMinimumWidth(200);
    designList_->view()->setMinimumWidth(161);
    // Clearing and filling the box in Update also fires this signal; updating_ keeps those changes
    // from applying a size.
    connect(sizeList_, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_) main_.RunCommand([this] { UpdateDesigns(true); });
    });
    connect(designList_, &QComboBox::activated, this,
            [this](int index) { main_.RunCommand([this, index] { DesignChosen(index); }); });
}

TPatternSizeType *TProductToolbar::ChosenSize() const {
    // Each item holds its size type as a void pointer; with no current item the data is empty and
    // this gives null.
    return static_cast<TPatternSizeType *>(sizeList_->currentData().value<void *>());
}

void TProductToolbar::Update() {
    // The rollback resets updating_ on every way out of Update, an exception included.
    const QScopedValueRollback updating(updating_, true);
    TPattern *p = main_.ActivePattern();
    const TPatternSizeType *own = p ? p->SizeType() : nullptr;
    sizeList_->clear();
    // The user's own size has no family to choose from.
    bool enabled = own && !own->IsUser();
    if (enabled && SizeTypeCatalogue()) {
        for (const auto &item : SizeTypeCatalogue()->Items()) {
            TPatternSizeType *s = item.get();
            // An own size with an empty path matches only by name, never by family.
            const bool sameFamily = !own->Path.isEmpty() && FirstSegment(s->Path) == FirstSegment(own->Path);
            if ((s->Name == own->Name || sameFamily) && !s->IsUser())
                sizeList_->addItem(s->GetDisplayPath(), QVariant::fromValue(static_cast<void *>(s)));
        }
        // If the own size is not listed, findText gives -1, nothing is selected and ChosenSize is
        // null.
        sizeList_->setCurrentIndex(sizeList_->findText(own->GetDisplayPath()));
    }
    enabled = enabled && sizeList_->count() > 0;
    sizeList_->setEnabled(enabled);
    designList_->setEnabled(enabled);
    UpdateDesigns(false);
}

void TProductToolbar::UpdateDesigns(bool apply) {
    designList_->clear();
    TPattern *p = main_.ActivePattern();
    if (!sizeList_->isEnabled()) {
        sizeList_->clear();
        return;
    }
    TPatternSizeType *size = ChosenSize();
    if (!p || !size) return;
    TPatternRecord record;
    p->FillRecord(record);
    record.SizeType = size;
    record.Width = size->Width;
    record.Height = size->Height;
    // Sides of 210 by 99 give landscape; equal sides give portrait.
    record.Orientation = size->Width > size->Height ? orLandscape : orPortrait;
    record.PatternType = nullptr;
    for (const auto &type : size->PatternTypes) {
        designList_->addItem(type->Caption, QVariant::fromValue(static_cast<void *>(type.get())));
        // The design of the same key in the new size, if it has one (the last match wins).
        if (p->PatternType() && p->PatternType()->Name.compare(type->Name, Qt::CaseInsensitive) == 0)
            record.PatternType = type.get();
    }
    // Without a same-key design the size's first design is used.
    if (!record.PatternType && !size->PatternTypes.empty()) record.PatternType = size->PatternTypes.front().get();
    record.FileName = p->FileName();
    // Only a size the user chose re-shapes the pattern. Applying the pattern's own size again at
    // every refresh would turn a portrait card to landscape (the orientation comes from the size's
    // sides) without anyone asking.
    if (apply && !p->IsUserSize()) p->ApplyRecord(record);
    if (designList_->count() > 0) {
        designList_->setEnabled(true);
        // If the pattern's type is not in this size's list, findData gives -1 and no design is
        // selected.
        designList_->setCurrentIndex(designList_->findData(QVariant::fromValue(static_cast<void *>(p->PatternType()))));
    } else {
        designList_->setEnabled(false);
    }
}

void TProductToolbar::DesignChosen(int index) {
    TPattern *p = main_.ActivePattern();
    if (!p) return;
    p->SetPatternType(index < 0 ? nullptr : static_cast<TPatternType *>(designList_->itemData(index).value<void *>()));
}
