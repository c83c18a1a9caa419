/*
 * Looks up pictures named by the data of a pattern's records. Names are searched beside the
 * external data file, then beside the design, through FindDesignPicture. LoadRecordPicture turns a
 * load into a picture or a placeholder. MissingRecordPictures walks a run's records with
 * WalkRunRecords and notes each name in a graphic element's picture column that finds no usable
 * file.
 */
#include "patterns/RecordPictures.h"

#include "patterns/Pattern.h"
#include "patterns/PictureFile.h"
#include "platform/Errors.h"
#include "platform/PictureLoader.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QHash>

#include <algorithm>

QString CurrentRecordValue(TPattern &pattern, const QString &column) {
    TDataTable &data = pattern.CurrentDataSet();
    const int field = data.FieldIndex(column);
    // Empty when the column is not in the data, there are no records, or the data is past its last
    // record.
    if (field < 0 || data.RecordCount() == 0 || data.Eof()) return {};
    return data.Value(field).trimmed();
}

QString FindRecordPictureFile(const QString &name, const QString &dataFile, const QString &designFile) {
    if (name.isEmpty()) return {};
    // The data file comes first, so a picture beside the data wins over one of the same name
    // beside the design.
    for (const QString &beside : {dataFile, designFile}) {
        if (beside.isEmpty()) continue;
        QString found = FindDesignPicture(name, beside);
        if (!found.isEmpty()) return found;
    }
    return {};
}

QString FindRecordPicture(const TPattern &pattern, const QString &name) {
    // The external data path is resolved against the design's file, as stored paths are.
    const QString dataFile = pattern.HasExternalData() ? ResolveDesignPath(pattern.ExtDataFile(), pattern.FileName())
                                                       : QString();
    return FindRecordPictureFile(name, dataFile, pattern.FileName());
}

std::shared_ptr<const TPicture> LoadRecordPicture(const QString &path) {
    const PictureLoader::TLoadResult result = PictureLoader::Load(path);
    // A picture beyond what the run may decode stops it, as any picture of the design does: a
    // placeholder on some labels would pass for a printed sheet.
    if (result.status == PictureLoader::TLoadResult::TooLarge) throw EInputError(PictureLoadMessage(path, result));
    // Any other failure, such as a missing file, gives the placeholder instead of stopping the
    // run.
    return result.status == PictureLoader::TLoadResult::Ok ? result.picture : PictureLoader::NoFilePicture();
}

void ShowRecordPictures(TPattern &pattern) {
    for (TElement *e : pattern.Elements())
        if (TGraphElement *graph = e->AsGraph()) graph->ShowRecordPicture();
}

std::vector<TMissingRecordPicture> MissingRecordPictures(TPattern &pattern, const TRecordSpans &spans) {
    TDataTable &data = pattern.CurrentDataSet();
    std::vector<int> fields;
    for (const TElement *e : pattern.Elements())
        if (const TGraphElement *graph = e->AsGraph(); graph && !graph->PictureColumn().isEmpty())
            if (const int field = data.FieldIndex(graph->PictureColumn()); field >= 0) fields.push_back(field);
    if (fields.empty()) return {};
    // Each name is looked for once.
    QHash<QString, bool> usable;
    TRecordNotes missing;
    WalkRunRecords(pattern, spans, [&](int record) {
        for (const int field : fields) {
            const QString name = data.Value(field).trimmed();
            if (name.isEmpty()) continue;
            auto found = usable.constFind(name);
            if (found == usable.constEnd()) {
                const QString path = FindRecordPicture(pattern, name);
                // The result is cached per name. A name counts as usable when a file is found and
                // its extension is supported; the file is not decoded here.
                found = usable.insert(name, !path.isEmpty() && PictureLoader::IsSupportedExtension(path));
            }
            // The same name in two fields of one record is added once, since Add drops a repeat of
            // the last record.
            if (!*found) missing.Add(name, record);
        }
    });
    return std::move(missing).Finish();
}

QStringList MissingRecordPictureLines(const std::vector<TMissingRecordPicture> &missing) {
    return RecordNoteLines(missing, QStringLiteral("fsRecordPicture"), QStringLiteral("fsMoreRecordPictures"));
}
