#include "platform/DataTable.h"

int TDataTable::FieldIndex(const QString &name) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QStringList TDataTable::FieldNames() const {
    QStringList names;
    for (int i = 0; i < FieldCount(); ++i) names << FieldName(i);
    return names;
}

QString TDataTable::Value(const QString &fieldName) const {
    const int index = FieldIndex(fieldName);
    return index < 0 ? QString() : Value(index);
}

void TCursorTable::SetRowCount(int count) {
    rowCount_ = count < 0 ? 0 : count;
    if (rowCount_ == 0) {
        cursor_ = 0;
        bof_ = eof_ = true;
    } else if (cursor_ >= rowCount_) {
        cursor_ = rowCount_ - 1;
    }
}

void TCursorTable::MoveTo(int row, bool bof, bool eof) {
    const bool moved = row != cursor_;
    cursor_ = row;
    bof_ = bof;
    eof_ = eof;
    if (moved) NotifyRecordChanged();
}

void TCursorTable::First() {
    if (rowCount_ == 0) return;
    MoveTo(0, true, false);
}

void TCursorTable::Last() {
    if (rowCount_ == 0) return;
    MoveTo(rowCount_ - 1, false, true);
}

void TCursorTable::Next() { MoveBy(1); }
void TCursorTable::Prior() { MoveBy(-1); }

int TCursorTable::MoveBy(int distance) {
    if (rowCount_ == 0 || distance == 0) return 0;
    long long target = static_cast<long long>(cursor_) + distance;
    bool bof = false, eof = false;
    if (target >= rowCount_) {
        target = rowCount_ - 1;
        eof = true;
    } else if (target < 0) {
        target = 0;
        bof = true;
    }
    const int moved = static_cast<int>(target - cursor_);
    MoveTo(static_cast<int>(target), bof, eof);
    return moved;
}

void TCursorTable::SetRecNo(int recNo) {
    if (rowCount_ == 0) return;
    int row = recNo - 1;
    if (row < 0) row = 0;
    if (row >= rowCount_) row = rowCount_ - 1;
    MoveTo(row, false, false);
}
