#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TPattern;

// What a print run finds wrong with some of its records before it prints (a picture a record names
// that is not there, a barcode a record's data cannot make), said once for all records in a message
// one can read: "record 3, 17, 40-45: photo.jpg".

// Record numbers from-to, both included.
using TRecordSpans = std::vector<std::pair<int, int>>;

// One thing wrong, and the records it is wrong for (numbers rising, each once).
struct TRecordNote {
    QString name;
    std::vector<int> records;
};

// Walks the records of `spans` of the pattern's current data (numbers beyond the data are skipped;
// spans may overlap and come in any order) and calls `visit` with each record's number while the
// data stands on it. Events are off while it walks: the texts stay as they are, and nothing is
// shown. The data is back on its record afterwards, also when `visit` throws.
void WalkRunRecords(TPattern &pattern, const TRecordSpans &spans, const std::function<void(int record)> &visit);

// Collects notes by name in order of first record; Finish puts each note's records in order.
class TRecordNotes {
public:
    void Add(const QString &name, int record);
    std::vector<TRecordNote> Finish() &&;

private:
    std::vector<TRecordNote> notes_;
    QHash<QString, size_t> index_;
};

// One line a note, `lineKey` a format string of the records and the name ("record %1: %2"): at
// most kMaxRecordNoteLines notes (a last line of `moreKey`, a format string of how many more) and
// kMaxRecordSpans runs of records a line.
QStringList RecordNoteLines(const std::vector<TRecordNote> &notes, const QString &lineKey, const QString &moreKey);
inline constexpr int kMaxRecordNoteLines = 20;
inline constexpr int kMaxRecordSpans = 12;
