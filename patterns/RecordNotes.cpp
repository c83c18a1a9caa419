/*
 * Walks the records of a print run and gathers, per name, the record numbers it applies to, then
 * formats them as short lines. WalkRunRecords moves the pattern's current data over the spans with
 * data events off and puts it back afterwards. TRecordNotes collects names and records during such
 * a walk, and RecordNoteLines formats the finished notes, capping the lines and the runs per line.
 */
#include "patterns/RecordNotes.h"

#include "patterns/Pattern.h"
#include "settings/LanguageStrings.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {
// "3, 17, 40-45", at most kMaxRecordSpans runs and then "…".
QString SpansText(const std::vector<int> &records) {
    QStringList spans;
    for (size_t i = 0; i < records.size();) {
        size_t j = i;
        while (j + 1 < records.size() && records[j + 1] == records[j] + 1) ++j;
        // Checked before a run is appended, so at most kMaxRecordSpans runs appear and the
        // ellipsis stands for the rest.
        if (spans.size() == kMaxRecordSpans) {
            spans << QStringLiteral("\u2026");
            break;
        }
        spans << (i == j ? QString::number(records[i]) : QStringLiteral("%1-%2").arg(records[i]).arg(records[j]));
        i = j + 1;
    }
    return spans.join(QStringLiteral(", "));
}
}  // namespace

void WalkRunRecords(TPattern &pattern, const TRecordSpans &spans, const std::function<void(int record)> &visit) {
    TDataTable &data = pattern.CurrentDataSet();
    // Restored when the function leaves, including when an exception escapes.
    const QScopedValueRollback eventsOff(pattern.DataEventsEnabled, false);
    const int current = data.RecNo();
    const int count = data.RecordCount();
    try {
        for (const auto &[first, last] : spans) {
            // With 3 records, the span (0, 5) visits 1, 2 and 3, while (7, 9) and (4, 2) are
            // skipped.
            if (first > count || last < first) continue;
            pattern.GoToRecord(std::max(1, first));
            for (int record = std::max(1, first); record <= std::min(last, count) && !data.Eof(); ++record) {
                visit(record);
                data.Next();
            }
        }
    } catch (...) {
        // The data goes back to its record before the exception goes on.
        pattern.GoToRecord(current);
        throw;
    }
    pattern.GoToRecord(current);
}

void TRecordNotes::Add(const QString &name, int record) {
    auto found = index_.constFind(name);
    if (found == index_.constEnd()) {
        found = index_.insert(name, notes_.size());
        notes_.push_back({name, {}});
    }
    std::vector<int> &records = notes_[*found].records;
    // Only a repeat of the last record is dropped here; Finish sorts the records and removes any
    // other duplicates.
    if (records.empty() || records.back() != record) records.push_back(record);
}

std::vector<TRecordNote> TRecordNotes::Finish() && {
    for (TRecordNote &note : notes_) {
        std::sort(note.records.begin(), note.records.end());
        note.records.erase(std::unique(note.records.begin(), note.records.end()), note.records.end());
    }
    // Callable only on an rvalue, because it moves notes_ out and leaves the collector used up.
    return std::move(notes_);
}

QStringList RecordNoteLines(const std::vector<TRecordNote> &notes, const QString &lineKey, const QString &moreKey) {
    QStringList lines;
    for (const TRecordNote &note : notes) {
        if (lines.size() == kMaxRecordNoteLines) {
            // 25 notes give 20 lines plus one line saying 5 more.
            lines << LangString(moreKey).arg(notes.size() - static_cast<size_t>(lines.size()));
            break;
        }
        lines << LangString(lineKey).arg(SpansText(note.records), note.name);
    }
    return lines;
}
