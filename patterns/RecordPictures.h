#pragma once

#include "patterns/RecordNotes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TPattern;
class TPicture;

// Pictures named by the records of a design's data: a picture element bound to a data column
// (TGraphElement::PictureColumn) shows, for each record, the file that the record's value names.

// The value of `column` in the current record of the pattern's data (its external table, else its
// own records, whose columns are its texts), without the blanks at its ends; empty when the data
// has no such column or no record is current.
QString CurrentRecordValue(TPattern &pattern, const QString &column);

// The file a record's value names: an absolute path (or the "$" form of the application folder) as
// it is; a relative one in the data file's folder, then in the design's. A Windows drive or network
// path that is not here is looked for by its name there (as FindDesignPicture does). Empty for an
// empty name and when nothing is found. `dataFile` or `designFile` empty: that folder is skipped.
QString FindRecordPictureFile(const QString &name, const QString &dataFile, const QString &designFile);
// The same for the pattern's data file and its own file.
QString FindRecordPicture(const TPattern &pattern, const QString &name);

// The picture of a file found for a record, or the "no file" placeholder when it is not there or
// does not decode: the run's records were checked before it began. One too large for what the
// run may decode throws EInputError with the message of PictureLoadMessage, as the design's own
// pictures stop a run.
std::shared_ptr<const TPicture> LoadRecordPicture(const QString &path);

// Each bound picture element takes the current record's picture (TGraphElement::ShowRecordPicture).
void ShowRecordPictures(TPattern &pattern);

// A picture that some records of a run name and that is not there, or not of a picture format: its
// name as the records give it, and the records.
using TMissingRecordPicture = TRecordNote;

// Walks the records of `spans` (see WalkRunRecords) and checks the file each bound picture
// element's column names, each name once. In order of first record.
std::vector<TMissingRecordPicture> MissingRecordPictures(TPattern &pattern, const TRecordSpans &spans);

// What a message says of them, one line a file ("record 3, 17, 40-45: photo.jpg"); see
// RecordNoteLines.
QStringList MissingRecordPictureLines(const std::vector<TMissingRecordPicture> &missing);
inline constexpr int kMaxRecordPictureLines = kMaxRecordNoteLines;
