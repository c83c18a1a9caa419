/*
 * Keeps the run's list of known paper sizes, starting from the built-in ones, along with the sheet
 * helpers built on that list. Every access to the list goes through SizesMutex. Sizes are only
 * ever appended, and std::deque keeps its elements in place on push_back. A pointer from
 * FindKnownSheetSize therefore stays valid after the lock is released.
 */
#include "catalogue/SheetLayout.h"

#include <QMutex>
#include <QMutexLocker>

#include <deque>

namespace {

constexpr double kInch = 25.4;

// A deque: the sizes added later never move the ones handed out before.
std::deque<TKnownSheetSize> BuiltInSizes() {
    // Upright sizes in millimetres; US Letter at 8.5 x 11 in is 215.9 x 279.4 mm.
    std::deque<TKnownSheetSize> sizes = {
        {QStringLiteral("A4"), QStringLiteral("A4"), 210, 297},
        {QStringLiteral("US-Letter"), QStringLiteral("US Letter"), 8.5 * kInch, 11 * kInch},
        {QStringLiteral("US-Legal"), QStringLiteral("US Legal"), 8.5 * kInch, 14 * kInch},
        {QStringLiteral("US-Executive"), QStringLiteral("US Executive"), 7.25 * kInch, 10.5 * kInch},
        {QStringLiteral("A3"), QStringLiteral("A3"), 297, 420},
        {QStringLiteral("A5"), QStringLiteral("A5"), 148, 210},
        {QStringLiteral("A6"), QStringLiteral("A6"), 105, 148},
        {QStringLiteral("B4"), QStringLiteral("B4"), 250, 353},
        {QStringLiteral("B5"), QStringLiteral("B5"), 176, 250},
        {QStringLiteral("SRA3"), QStringLiteral("SRA3"), 320, 450},
    };
    return sizes;
}

QMutex &SizesMutex() {
    static QMutex mutex;
    return mutex;
}

std::deque<TKnownSheetSize> &Sizes() {
    static std::deque<TKnownSheetSize> sizes = BuiltInSizes();
    return sizes;
}

const TKnownSheetSize *FindIn(const std::deque<TKnownSheetSize> &sizes, const QString &id) {
    for (const TKnownSheetSize &size : sizes)
        if (size.Id.compare(id, Qt::CaseInsensitive) == 0) return &size;
    return nullptr;
}

}  // namespace

QSizeF GridExtent(const TCellGrid &grid, double cellWidth, double cellHeight) {
    // The cells plus one gap fewer than the cells: 3 columns of 63.5 mm with 2.5 mm gaps from Left
    // 7 reach 7 + 190.5 + 5 = 202.5 mm.
    return {grid.Left + grid.Columns * cellWidth + (grid.Columns - 1) * grid.SpaceX,
            grid.Top + grid.Rows * cellHeight + (grid.Rows - 1) * grid.SpaceY};
}

std::vector<TKnownSheetSize> KnownSheetSizes() {
    const QMutexLocker lock(&SizesMutex());
    // A copy made under the lock, so callers can keep it while sizes are being added.
    return {Sizes().begin(), Sizes().end()};
}

const TKnownSheetSize *FindKnownSheetSize(const QString &id) {
    if (id.isEmpty()) return nullptr;
    const QMutexLocker lock(&SizesMutex());
    return FindIn(Sizes(), id);
}

void AddKnownSheetSize(const TKnownSheetSize &size) {
    // The negated comparisons also turn away NaN sizes; a duplicate id, compared ignoring case,
    // leaves the first size in place.
    if (size.Id.isEmpty() || !(size.Width > 0) || !(size.Height > 0)) return;
    const QMutexLocker lock(&SizesMutex());
    if (!FindIn(Sizes(), size.Id)) Sizes().push_back(size);
}

TSheetSize SheetSizeOf(const QString &id) {
    const TKnownSheetSize *known = FindKnownSheetSize(id);
    if (!known) return {};
    return TSheetSize{known->Id, known->Width, known->Height};
}

QString SheetSizeName(const TSheetSize &sheet) {
    if (const TKnownSheetSize *known = FindKnownSheetSize(sheet.Id)) return known->Name;
    // Format 'g' with six significant digits writes 210 as "210" and 215.9 as "215.9".
    return QStringLiteral("%1 x %2 mm").arg(sheet.Width, 0, 'g', 6).arg(sheet.Height, 0, 'g', 6);
}
