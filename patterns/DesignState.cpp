/*
 * Takes snapshots of a pattern's design for the undo history: its settings, one state for each
 * element, its own records and the record shown. It works out the pair of deltas between two
 * snapshots and puts a delta back into the pattern. A snapshot shares every part that is unchanged
 * since the previous one through shared pointers: element states that still match, equal rows at
 * the same index, and the whole records while their revision stands. Between compares element
 * states and records by pointer, so this sharing is what keeps unchanged parts out of a delta. A
 * delta is applied as settings, deletions, element states, order, records, record shown, then
 * field texts.
 */
#include "patterns/DesignState.h"

#include "patterns/Element.h"
#include "patterns/Pattern.h"

#include <QHash>
#include <QScopedValueRollback>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

// --- elements -------------------------------------------------------------------------------------

TElementState TElementState::Of(const TElement &element, const QHash<QString, int> *fields) {
    // Copies the id, the common values and the kind, then only the value struct of the element's
    // own kind.
    TElementState s;
    s.id = element.Id();
    s.values = element.Values();
    s.kind = element.Kind();
    if (const auto *t = element.AsText()) {
        s.textValues = t->TextValues();
        // A text from data keeps no text of its own: moving to another record changes it, and the
        // records already hold it.
        s.textFromData = TextFromData(element, fields);
        if (!s.textFromData) s.textValue = t->Text();
    } else if (const auto *g = element.AsGraph()) {
        s.graphValues = g->GraphValues();
    } else if (const auto *b = element.AsBarcode()) {
        s.barcodeValues = b->BarcodeValues();
    }
    return s;
}

void TElementState::ApplyTo(TElement &element) const {
    // A text from data gets a null text, so it keeps what it shows until the records and the
    // record shown set it.
    if (auto *t = element.AsText())
        t->Restore(id, values, textValues, textFromData ? nullptr : &textValue);
    else if (auto *g = element.AsGraph())
        g->Restore(id, values, graphValues);
    else if (auto *b = element.AsBarcode())
        b->Restore(id, values, barcodeValues);
}

namespace {
// Equal texts, at once when both share their characters (the usual case for a state kept from the
// element itself).
bool Same(const QString &a, const QString &b) {
    // Sizes are compared first. Equal pointers with equal sizes mean the same characters, so the
    // character comparison is skipped.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}
}  // namespace

bool TElementState::TextFromData(const TElement &element, const QHash<QString, int> *fields) {
    const auto *t = element.AsText();
    if (!t) return false;
    // With own records, the text counts as from data when a field carries its name. For example, a
    // text named "Price" and a field "Price" give true. With no map, as the snapshot passes under
    // external data, a non-empty data column decides.
    return fields ? fields->contains(t->Name()) : !t->DataColumn().isEmpty();
}

bool TElementState::Matches(const TElement &e, bool fromData) const {
    // Id, kind and common values are checked first. A text from data is not compared on its shown
    // text, since that changes with the record.
    if (id != e.Id() || kind != e.Kind() || !(values == e.Values())) return false;
    if (const auto *t = e.AsText())
        return textFromData == fromData && (fromData || Same(textValue, t->Text())) && textValues == t->TextValues();
    if (const auto *g = e.AsGraph()) return graphValues == g->GraphValues();
    const auto *b = e.AsBarcode();
    // An element that is none of the three kinds never matches, so it gets a new state in each
    // snapshot.
    return b && barcodeValues == b->BarcodeValues();
}

// --- the design as a whole ------------------------------------------------------------------------

TPatternSettings TPatternSettings::Of(const TPattern &p) {
    TPatternSettings s;
    s.sizeType = p.sizeType_;
    s.patternType = p.patternType_;
    s.unknownSizeTypeName = p.unknownSizeTypeName_;
    s.nominalWidth = p.nominalWidth_;
    s.nominalHeight = p.nominalHeight_;
    s.orientation = p.orientation_;
    s.userColumns = p.UserColumns;
    s.userRows = p.UserRows;
    s.userSpaceX = p.UserSpaceX;
    s.userSpaceY = p.UserSpaceY;
    s.userLeft = p.UserLeft;
    s.userTop = p.UserTop;
    s.userMoreGrids = p.UserMoreGrids;
    s.userOutline = p.UserOutline;
    s.sheet = p.sheet_;
    s.absentProductKeys = p.absentProductKeys_;
    s.placesTextByLayout = p.placesTextByLayout_;
    s.dataMode = p.dataMode_;
    s.extDataFile = p.extDataFile_;
    s.extDataTable = p.extDataTable_;
    s.extDataCodePage = p.extDataCodePage_;
    s.runningNumber = p.runningNumber_;
    return s;
}

void TPatternSettings::ApplyTo(TPattern &p) const {
    // Size and pattern type go through their setters only when they differ, so their side effects
    // run only on a real change.
    if (p.sizeType_ != sizeType) p.SetSizeType(sizeType);
    if (p.patternType_ != patternType) p.SetPatternType(patternType);
    p.unknownSizeTypeName_ = unknownSizeTypeName;
    p.nominalWidth_ = nominalWidth;
    p.nominalHeight_ = nominalHeight;
    p.orientation_ = orientation;
    p.UserColumns = userColumns;
    p.UserRows = userRows;
    p.UserSpaceX = userSpaceX;
    p.UserSpaceY = userSpaceY;
    p.UserLeft = userLeft;
    p.UserTop = userTop;
    p.UserMoreGrids = userMoreGrids;
    p.UserOutline = userOutline;
    p.sheet_ = sheet;
    p.absentProductKeys_ = absentProductKeys;
    p.SetPlacesTextByLayout(placesTextByLayout);
    p.runningNumber_ = runningNumber;
    // A changed data mode tells the views through RecordMoved, as though the record had moved.
    if (p.dataMode_ != dataMode) {
        p.dataMode_ = dataMode;
        emit p.Notifier().RecordMoved();
    }
    // The file is opened again only when its name or code page changed.
    if (p.extDataFile_ != extDataFile || p.extDataCodePage_ != extDataCodePage)
        p.SetExtDataFile(extDataFile, extDataCodePage);
    // The table is chosen through the setter only with an open external database. It is then
    // assigned directly anyway, so the field matches the state even with no database.
    if (p.externalDatabase_ && !extDataTable.isEmpty() && p.extDataTable_ != extDataTable)
        p.SetExtDataTable(extDataTable);
    p.extDataTable_ = extDataTable;
    // Views are told of the new size once, after every value is in place.
    p.NotifySizeChanged();
}

std::shared_ptr<const TRecordsState> TRecordsState::Of(const TPattern &p, const TRecordsState *previous) {
    auto s = std::make_shared<TRecordsState>();
    const TMemoryTable &table = p.Records();
    s->fields = table.fields_;
    s->rows.reserve(table.rows_.size());
    for (size_t i = 0; i < table.rows_.size(); ++i) {
        // A row equal to the previous state's row at the same index shares that row. For example,
        // with 100 rows and one value changed in row 5, 99 rows are shared and one new vector is
        // made.
        if (previous && i < previous->rows.size() && *previous->rows[i] == table.rows_[i])
            s->rows.push_back(previous->rows[i]);
        else
            s->rows.push_back(std::make_shared<const std::vector<QString>>(table.rows_[i]));
    }
    return s;
}

void TRecordsState::ApplyTo(TPattern &p) const {
    std::vector<std::vector<QString>> values;
    values.reserve(rows.size());
    for (const TRow &row : rows) values.push_back(*row);
    // Data events stay off while the table is refilled, and the rollback turns them back on when
    // the scope ends.
    const QScopedValueRollback eventsOff(p.DataEventsEnabled, false);
    p.Records().Restore(fields, std::move(values));
}

TDesignSnapshot TDesignSnapshot::Of(const TPattern &p, const TDesignSnapshot *previous) {
    TDesignSnapshot s;
    s.settings = TPatternSettings::Of(p);
    // The record shown comes from the external table when there is one, and otherwise from the own
    // records.
    s.recNo = p.HasExternalData() && p.ExternalTable() ? p.ExternalTable()->RecNo() : p.Records().RecNo();
    const std::vector<TElement *> &elements = p.Elements();
    s.elements.reserve(elements.size());
    std::unordered_map<uint64_t, const std::shared_ptr<const TElementState> *> earlier;
    const bool sameOrder = previous && previous->elements.size() == elements.size() &&
                           std::equal(elements.begin(), elements.end(), previous->elements.begin(),
                                      [](const TElement *e, const std::shared_ptr<const TElementState> &state) {
                                          return e->Id() == state->id;
                                      });
    if (previous && !sameOrder)
        for (const auto &state : previous->elements) earlier[state->id] = &state;
    s.recordsRevision = p.Records().Revision();
    // An unchanged revision shares both the records and the field map. Otherwise rows are lent
    // from the previous records, and each field name is mapped to its column index.
    const bool sameRecords = previous && previous->recordsRevision == s.recordsRevision && previous->records;
    if (sameRecords) {
        s.records = previous->records;
        s.fields = previous->fields;
    } else {
        s.records = TRecordsState::Of(p, previous ? previous->records.get() : nullptr);
        auto fields = std::make_shared<QHash<QString, int>>();
        for (size_t i = 0; i < s.records->fields.size(); ++i) fields->insert(s.records->fields[i], int(i));
        s.fields = std::move(fields);
    }
    // A null map makes TextFromData go by data columns. This holds while external data is in use
    // and present.
    const QHash<QString, int> *fields = p.HasExternalData() && !p.ExtDataMissing() ? nullptr : s.fields.get();
    // RecNo counts from 1, so RecNo 0 gives row -1 and no shown row.
    const int row = p.Records().RecNo() - 1;
    const std::vector<QString> *shown = row >= 0 && size_t(row) < s.records->rows.size()
                                            ? s.records->rows[size_t(row)].get()
                                            : nullptr;
    for (size_t i = 0; i < elements.size(); ++i) {
        const TElement &e = *elements[i];
        const std::shared_ptr<const TElementState> *old = nullptr;
        if (sameOrder) {
            old = &previous->elements[i];
        } else if (const auto it = earlier.find(e.Id()); it != earlier.end()) {
            old = it->second;
        }
        const bool fromData = TElementState::TextFromData(e, fields);
        if (fromData && fields) {
            // A text that does not show its field's value (a field just added, before the texts
            // were shown anew) is kept as it is.
            const auto &t = static_cast<const TTextElement &>(e);
            const int field = fields->value(t.Name(), -1);
            // The text is kept as a stray text when there is no shown row, when its field is out
            // of range, or when it differs from the row's value.
            if (!shown || field < 0 || size_t(field) >= shown->size() || !Same((*shown)[size_t(field)], t.Text()))
                s.strayTexts.emplace_back(e.Id(), t.Text());
        }
        // Reusing the old pointer for a matching element is what makes Between skip it.
        if (old && (*old)->Matches(e, fromData))
            s.elements.push_back(*old);
        else
            s.elements.push_back(std::make_shared<const TElementState>(TElementState::Of(e, fields)));
    }
    return s;
}

// --- steps ----------------------------------------------------------------------------------------

bool TDesignDelta::Joinable(uint64_t *element) const {
    // Records and the record shown may change in a joinable step. Settings, deletions, reordering
    // or more than one element may not.
    if (settings || !removed.empty() || order || elements.size() > 1) return false;
    *element = elements.empty() ? 0 : elements.front()->id;
    return true;
}

void TDesignDelta::Join(TDesignDelta &undo, TDesignDelta &redo, const TDesignDelta &laterUndo,
                        const TDesignDelta &laterRedo) {
    // A part the first step left alone was, before it, as the later step found it.
    if (undo.elements.empty()) undo.elements = laterUndo.elements;
    // The undo side keeps this step's records and record shown, and takes the later step's only
    // where this step had none. Stray texts always travel with the record shown.
    if (!undo.records) undo.records = laterUndo.records;
    if (!undo.recNo) {
        undo.recNo = laterUndo.recNo;
        undo.strayTexts = laterUndo.strayTexts;
    }
    // The redo side takes whatever the later step set, and keeps its own where the later step set
    // nothing.
    if (!laterRedo.elements.empty()) redo.elements = laterRedo.elements;
    if (laterRedo.records) redo.records = laterRedo.records;
    if (laterRedo.recNo) {
        redo.recNo = laterRedo.recNo;
        redo.strayTexts = laterRedo.strayTexts;
    }
}

size_t TDesignDelta::OwnBytes() const {
    // Removed ids count 8 bytes each. Each element state counts its size plus two bytes a
    // character of its text and name.
    size_t bytes = sizeof(*this) + elements.capacity() * sizeof(elements.front()) + removed.capacity() * 8;
    for (const auto &e : elements)
        bytes += sizeof(TElementState) + 2 * size_t(e->textValue.capacity() + e->values.name_.capacity());
    if (order) bytes += order->capacity() * sizeof(uint64_t);
    if (records) {
        bytes += sizeof(TRecordsState) + records->rows.capacity() * sizeof(TRecordsState::TRow);
        // Rows count their QString slots, not the characters of their values.
        for (const auto &row : records->rows) bytes += row->capacity() * sizeof(QString);
    }
    return bytes;
}

namespace {
std::vector<uint64_t> Order(const TDesignSnapshot &s) {
    std::vector<uint64_t> ids;
    ids.reserve(s.elements.size());
    for (const auto &e : s.elements) ids.push_back(e->id);
    return ids;
}

// Elements made, deleted or restacked: matched by id.
void ElementsById(const TDesignSnapshot &before, const TDesignSnapshot &after, TDesignDelta &undo, TDesignDelta &redo) {
    // Every element of after that is new is made by redo and removed by undo. Every element only
    // in before is made again by undo and removed by redo.
    std::unordered_map<uint64_t, const std::shared_ptr<const TElementState> *> was;
    for (const auto &e : before.elements) was[e->id] = &e;
    std::unordered_set<uint64_t> kept;
    for (const auto &e : after.elements) {
        const auto it = was.find(e->id);
        if (it == was.end()) {
            redo.elements.push_back(e);
            undo.removed.push_back(e->id);
            continue;
        }
        kept.insert(e->id);
        // An element in both snapshots joins both sides only when its state pointer changed.
        if (*it->second != e) {
            undo.elements.push_back(*it->second);
            redo.elements.push_back(e);
        }
    }
    for (const auto &e : before.elements) {
        if (kept.count(e->id)) continue;
        undo.elements.push_back(e);
        redo.removed.push_back(e->id);
    }
    // Both orders are always kept on this path, since the ids differ in number or position.
    undo.order = Order(before);
    redo.order = Order(after);
}
}  // namespace

void TDesignDelta::Between(const TDesignSnapshot &before, const TDesignSnapshot &after, TDesignDelta &undo,
                           TDesignDelta &redo) {
    // Settings are compared by value; element states and records are compared by pointer.
    if (!(before.settings == after.settings)) {
        undo.settings = before.settings;
        redo.settings = after.settings;
    }
    const bool sameOrder = before.elements.size() == after.elements.size() &&
                           std::equal(before.elements.begin(), before.elements.end(), after.elements.begin(),
                                      [](const auto &a, const auto &b) { return a->id == b->id; });
    if (sameOrder) {
        // The usual step: the same elements in the same order, a few of them changed.
        for (size_t i = 0; i < after.elements.size(); ++i) {
            if (before.elements[i] == after.elements[i]) continue;
            undo.elements.push_back(before.elements[i]);
            redo.elements.push_back(after.elements[i]);
        }
    } else {
        ElementsById(before, after, undo, redo);
    }
    if (before.records != after.records) {
        undo.records = before.records;
        redo.records = after.records;
    }
    // The record shown and the stray texts join only a step that already changes the design. A
    // move to another record alone leaves both deltas empty.
    if (!redo.Empty() &&
        (redo.records || redo.settings || before.recNo != after.recNo || before.strayTexts != after.strayTexts)) {
        undo.recNo = before.recNo;
        redo.recNo = after.recNo;
        undo.strayTexts = before.strayTexts;
        redo.strayTexts = after.strayTexts;
    }
}

std::vector<const TElement *> TDesignDelta::ApplyTo(TPattern &p) const {
    std::vector<const TElement *> deleted;
    // Settings come first, so the product and the data source are in place before any element is
    // touched.
    if (settings) settings->ApplyTo(p);
    // Pointers are collected before deletion, and callers only compare them.
    for (uint64_t id : removed) {
        if (TElement *e = p.FindElementById(id)) {
            deleted.push_back(e);
            delete e;
        }
    }
    for (const auto &state : elements) {
        TElement *e = p.FindElementById(state->id);
        if (!e) {
            // Made under its own name: a text's record field is set right by the records below.
            e = p.MakeElement(state->kind, state->values.name_);
        }
        state->ApplyTo(*e);
    }
    // The order is restored only once every element exists.
    if (order) p.RestoreOrder(*order);
    if (records) records->ApplyTo(p);
    if (recNo) {
        {
            // The record is moved to with data events off. The texts are then refreshed, the stray
            // texts are laid over the refreshed values, and the indicator is updated last.
            const QScopedValueRollback eventsOff(p.DataEventsEnabled, false);
            p.GoToRecord(*recNo);
        }
        p.RefreshElementTexts();
        for (const auto &[id, text] : strayTexts)
            if (TElement *e = p.FindElementById(id); e && e->AsText()) e->AsText()->RestoreText(text);
        p.UpdateRecordIndicator();
    }
    // The texts with fields show what the restored values and records make of them.
    p.RefreshFieldTexts();
    return deleted;
}
