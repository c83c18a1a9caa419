#pragma once

#include "catalogue/SheetLayout.h"
#include "patterns/BarcodeElement.h"
#include "patterns/Element.h"
#include "patterns/RunningNumber.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TPattern;
class TPatternSizeType;
class TPatternType;
class TPicture;

// Everything a design file keeps of one element, and which element it was (its id lives as long as
// the pattern; an element made again from its state gets its old id back). The values are the
// element's own structs, copied whole: a property added to them is kept without a change here.
struct TElementState {
    uint64_t id = 0;
    TElementKind kind = TElementKind::Text;
    TElementValues values;
    TTextValues textValues;        // a text's
    TGraphValues graphValues;      // a picture's
    TBarcodeValues barcodeValues;  // a barcode's
    // A text that shows a record's value (or a column of the external data) is kept by the records:
    // moving to another record changes what it shows, not the design.
    bool textFromData = false;
    QString textValue;

    // `fields`: the own records' fields, when the pattern has no external data.
    static TElementState Of(const TElement &element, const QHash<QString, int> *fields);
    // Gives the element these properties as they are, without the side effects of the setters
    // (naming checks, record fields, picture messages): the state was a valid one when taken.
    void ApplyTo(TElement &element) const;
    // Whether the element still is in this state, compared in place (`fromData` as TextFromData says).
    bool Matches(const TElement &element, bool fromData) const;
    static bool TextFromData(const TElement &element, const QHash<QString, int> *fields);
};

// What a design file keeps of the design as a whole: product, size, sheet layout and data source.
struct TPatternSettings {
    TPatternSizeType *sizeType = nullptr;
    TPatternType *patternType = nullptr;
    QString unknownSizeTypeName;
    double nominalWidth = 0, nominalHeight = 0;
    uint8_t orientation = 0;
    int32_t userColumns = 0, userRows = 0;
    std::vector<TCellGrid> userMoreGrids;
    TCellOutline userOutline;
    TSheetSize sheet;
    QStringList absentProductKeys;
    double userSpaceX = 0, userSpaceY = 0, userLeft = 0, userTop = 0;
    bool placesTextByLayout = true;
    uint8_t dataMode = 0;
    QString extDataFile, extDataTable;
    int extDataCodePage = 0;
    TRunningNumber runningNumber;

    static TPatternSettings Of(const TPattern &pattern);
    void ApplyTo(TPattern &pattern) const;
    bool operator==(const TPatternSettings &other) const = default;
};

// The design's own records. Rows are shared between the states of a history, so a change of one
// value keeps one row more, not the whole table.
struct TRecordsState {
    using TRow = std::shared_ptr<const std::vector<QString>>;
    std::vector<QString> fields;
    std::vector<TRow> rows;

    // `previous` lends its rows where they are equal.
    static std::shared_ptr<const TRecordsState> Of(const TPattern &pattern, const TRecordsState *previous);
    void ApplyTo(TPattern &pattern) const;
};

// A whole design as the history knows it: settings, the elements front to back, the records.
struct TDesignSnapshot {
    TPatternSettings settings;
    std::vector<std::shared_ptr<const TElementState>> elements;
    std::shared_ptr<const TRecordsState> records;
    uint64_t recordsRevision = 0;
    std::shared_ptr<const QHash<QString, int>> fields;  // the records' field numbers by name
    int recNo = 0;                                      // the record shown
    // Texts shown from the data that differ from what the record shown holds, by element id.
    std::vector<std::pair<uint64_t, QString>> strayTexts;

    // The design now; parts equal to `previous` are shared with it (cheap when little changed).
    static TDesignSnapshot Of(const TPattern &pattern, const TDesignSnapshot *previous);
};

// The parts of a design one step of the history changed, as they were on one side of the step.
struct TDesignDelta {
    std::optional<TPatternSettings> settings;
    // Elements to be as given (made again when missing), and elements to delete.
    std::vector<std::shared_ptr<const TElementState>> elements;
    std::vector<uint64_t> removed;
    // The element order front to back, when the step changed it.
    std::optional<std::vector<uint64_t>> order;
    std::shared_ptr<const TRecordsState> records;
    // The record shown, when the step changed the records, the data or which record is shown: the
    // texts of the design (and so its file) are those of that record.
    std::optional<int> recNo;
    std::vector<std::pair<uint64_t, QString>> strayTexts;

    // Only what matters to the design counts: a step that only moved to another record is none.
    bool Empty() const { return !settings && elements.empty() && removed.empty() && !order && !records; }
    // Whether the delta changes at most one element (`element` its id, or 0) and the records with the
    // record shown, and nothing else: a step that a later one of its kind may join.
    bool Joinable(uint64_t *element) const;
    // Joins a later step to this one (both Joinable, of one element): the undo side keeps what was
    // before this step and takes what only the later one changed; the redo side takes the later
    // one's and keeps what only this one changed.
    static void Join(TDesignDelta &undo, TDesignDelta &redo, const TDesignDelta &laterUndo,
                     const TDesignDelta &laterRedo);
    // Bytes held beyond what other states share: an estimate for the history's size.
    size_t OwnBytes() const;

    // The deltas that take `before` to `after` and back.
    static void Between(const TDesignSnapshot &before, const TDesignSnapshot &after, TDesignDelta &undo,
                        TDesignDelta &redo);
    // Puts the pattern into this side of the step. Returns the elements deleted (their pointers only
    // to be compared: windows showing them turn away).
    std::vector<const TElement *> ApplyTo(TPattern &pattern) const;
};
