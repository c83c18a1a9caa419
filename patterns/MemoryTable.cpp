/*
 * An in-memory table of text fields: `fields_` holds the field names in column order, `rows_`
 * holds one value vector per record in that same order, and `fieldIndex_` maps each name to its
 * column. Row count and cursor belong to the `TCursorTable` base and are updated through
 * `SetRowCount` and `SetRecNo`. Every mutating call raises `revision_`.
 */
#include "patterns/MemoryTable.h"

#include <algorithm>

int TMemoryTable::FieldIndex(const QString &name) const { return fieldIndex_.value(name, -1); }

// Rebuilt whole after any erase, because every later column shifts down by one. Where names
// repeat, only the first keeps its index.
void TMemoryTable::IndexFields() {
    fieldIndex_.clear();
    for (size_t i = 0; i < fields_.size(); ++i)
        if (!fieldIndex_.contains(fields_[i])) fieldIndex_.insert(fields_[i], static_cast<int>(i));
}

QString TMemoryTable::Value(int field) const {
    if (rows_.empty() || field < 0 || field >= FieldCount()) return {};
    return rows_[static_cast<size_t>(CurrentRow())][static_cast<size_t>(field)];
}

void TMemoryTable::AddField(const QString &name, const QString &initial) {
    ++revision_;
    // A repeated name stays mapped to its earlier column.
    if (!fieldIndex_.contains(name)) fieldIndex_.insert(name, static_cast<int>(fields_.size()));
    fields_.push_back(name);
    for (auto &row : rows_) row.push_back(initial);
}

void TMemoryTable::RenameField(const QString &oldName, const QString &newName) {
    ++revision_;
    const int index = FieldIndex(oldName);
    if (index < 0) return;
    // Fields A,B,C with B renamed to D become A,C,D; each row's column 1 value moves to the end so
    // the columns stay aligned with `fields_`.
    fields_.erase(fields_.begin() + index);
    fields_.push_back(newName);
    IndexFields();
    for (auto &row : rows_) {
        QString value = std::move(row[static_cast<size_t>(index)]);
        row.erase(row.begin() + index);
        row.push_back(std::move(value));
    }
}

void TMemoryTable::RemoveField(const QString &name) {
    ++revision_;
    const int index = FieldIndex(name);
    if (index < 0) return;
    fields_.erase(fields_.begin() + index);
    IndexFields();
    for (auto &row : rows_) row.erase(row.begin() + index);
}

void TMemoryTable::Append(std::vector<QString> values) {
    ++revision_;
    // Pads missing values with empty strings and drops any beyond the field count.
    values.resize(fields_.size());
    rows_.push_back(std::move(values));
    // The row count must grow before `SetRecNo` can reach the new last record.
    SetRowCount(static_cast<int>(rows_.size()));
    // In an empty table the cursor already stands on the new record's place, so moving there is
    // no move: the listeners are told all the same.
    const bool alreadyThere = CurrentRow() == RecordCount() - 1;
    SetRecNo(RecordCount());
    if (alreadyThere) NotifyRecordChanged();
}

void TMemoryTable::SetValue(int field, const QString &value) {
    if (rows_.empty() || field < 0 || field >= FieldCount()) return;
    rows_[static_cast<size_t>(CurrentRow())][static_cast<size_t>(field)] = value;
    ++revision_;
}

void TMemoryTable::Delete() {
    ++revision_;
    if (rows_.empty()) return;
    const int row = CurrentRow();
    rows_.erase(rows_.begin() + row);
    SetRowCount(static_cast<int>(rows_.size()));
    // Another record now stands where the deleted one was: tell the listeners.
    NotifyRecordChanged();
}

void TMemoryTable::EmptyTable() {
    ++revision_;
    rows_.clear();
    SetRowCount(0);
}

void TMemoryTable::Clear() {
    // Rows go first, so no record keeps values for the removed fields.
    EmptyTable();
    fields_.clear();
    fieldIndex_.clear();
}

std::vector<QString> TMemoryTable::CurrentValues() const {
    if (rows_.empty()) return {};
    return rows_[static_cast<size_t>(CurrentRow())];
}

void TMemoryTable::Restore(std::vector<QString> fields, std::vector<std::vector<QString>> rows) {
    ++revision_;
    // Taken before the rows are replaced: a cursor on record 5 with 3 rows restored lands on 3. An
    // empty table leaves the cursor unset.
    const int recNo = RecNo();
    fields_ = std::move(fields);
    IndexFields();
    rows_ = std::move(rows);
    SetRowCount(static_cast<int>(rows_.size()));
    if (!rows_.empty()) SetRecNo(std::clamp(recNo, 1, static_cast<int>(rows_.size())));
}
