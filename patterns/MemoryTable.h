#pragma once

#include "platform/DataTable.h"

#include <QHash>

#include <cstdint>
#include <vector>

// The pattern's own records: an in-memory table of text fields. Fields can be added, renamed and
// removed while it holds data (values are kept by field name), records appended, edited and
// deleted. Moving the current record, appending and deleting notify the change handler.
class TMemoryTable : public TCursorTable {
public:
    int FieldCount() const override { return static_cast<int>(fields_.size()); }
    QString FieldName(int index) const override { return fields_.at(static_cast<size_t>(index)); }
    // Exact name (field names are element names, which are compared with case); a lookup, so that
    // a design of thousands of texts sets each text's value in constant time.
    int FieldIndex(const QString &name) const override;

    QString Value(int field) const override;
    using TDataTable::Value;

    // Adds a field at the end; every record gets `initial` in it.
    void AddField(const QString &name, const QString &initial);
    // Renames a field and moves it to the end, keeping its values.
    void RenameField(const QString &oldName, const QString &newName);
    void RemoveField(const QString &name);

    // Appends a record of the given values (in field order; missing ones are empty) and makes it
    // current.
    void Append(std::vector<QString> values);
    // Stores a value in the current record (no notification: the current record did not move).
    void SetValue(int field, const QString &value);
    // Deletes the current record; the next one (or the new last one) becomes current.
    void Delete();
    // Removes every record (fields stay).
    void EmptyTable();
    // Removes every field and record.
    void Clear();

    // The current record's values in field order.
    std::vector<QString> CurrentValues() const;

    // Counts every change of fields or values: equal numbers mean equal content.
    uint64_t Revision() const { return revision_; }
    // Puts back fields and rows as a history kept them; the cursor stays on its record number where
    // the table still has one. Nobody is notified: the caller refreshes what shows the records.
    void Restore(std::vector<QString> fields, std::vector<std::vector<QString>> rows);

private:
    void IndexFields();

    std::vector<QString> fields_;
    QHash<QString, int> fieldIndex_;  // name -> the first field of that name
    std::vector<std::vector<QString>> rows_;
    uint64_t revision_ = 0;

    friend struct TRecordsState;
};
