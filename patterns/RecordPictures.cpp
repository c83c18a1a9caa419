#include "patterns/RecordPictures.h"

#include "patterns/Pattern.h"
#include "patterns/PictureFile.h"
#include "platform/Errors.h"
#include "platform/PictureLoader.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QHash>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// "3, 17, 40-45", at most kMaxRecordSpans runs and then "…".
QString SpansText(const std::vector<int> &records) {
    QStringList spans;
    for (size_t i = 0; i < records.size();) {
        size_t j = i;
        while (j + 1 < records.size() && records[j + 1] == records[j] + 1) ++j;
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

QString CurrentRecordValue(TPattern &pattern, const QString &column) {
    TDataTable &data = pattern.CurrentDataSet();
    const int field = data.FieldIndex(column);
    if (field < 0 || data.RecordCount() == 0 || data.Eof()) return {};
    return data.Value(field).trimmed();
}

QString FindRecordPictureFile(const QString &name, const QString &dataFile, const QString &designFile) {
    if (name.isEmpty()) return {};
    for (const QString &beside : {dataFile, designFile}) {
        if (beside.isEmpty()) continue;
        QString found = FindDesignPicture(name, beside);
        if (!found.isEmpty()) return found;
    }
    return {};
}

QString FindRecordPicture(const TPattern &pattern, const QString &name) {
    const QString dataFile = pattern.HasExternalData() ? ResolveDesignPath(pattern.ExtDataFile(), pattern.FileName())
                                                       : QString();
    return FindRecordPictureFile(name, dataFile, pattern.FileName());
}

std::shared_ptr<const TPicture> LoadRecordPicture(const QString &path) {
    const PictureLoader::TLoadResult result = PictureLoader::Load(path);
    // A picture beyond what the run may decode stops it, as any picture of the design does: a
    // placeholder on some labels would pass for a printed sheet.
    if (result.status == PictureLoader::TLoadResult::TooLarge) throw EInputError(PictureLoadMessage(path, result));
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
    std::vector<TMissingRecordPicture> missing;
    if (fields.empty()) return missing;

    // Nothing is shown while the records are walked; the texts stay as they are.
    const QScopedValueRollback eventsOff(pattern.DataEventsEnabled, false);
    const int current = data.RecNo();
    // Each name is looked for once: its place in `missing`, or -1 when it is there.
    QHash<QString, int> checked;
    const int count = data.RecordCount();
    try {
        for (const auto &[first, last] : spans) {
            if (first > count || last < first) continue;
            pattern.GoToRecord(std::max(1, first));
            for (int record = std::max(1, first); record <= std::min(last, count) && !data.Eof(); ++record) {
                for (const int field : fields) {
                    const QString name = data.Value(field).trimmed();
                    if (name.isEmpty()) continue;
                    auto found = checked.constFind(name);
                    if (found == checked.constEnd()) {
                        const QString path = FindRecordPicture(pattern, name);
                        const bool usable = !path.isEmpty() && PictureLoader::IsSupportedExtension(path);
                        found = checked.insert(name, usable ? -1 : static_cast<int>(missing.size()));
                        if (!usable) missing.push_back({name, {}});
                    }
                    if (found.value() < 0) continue;
                    std::vector<int> &records = missing[static_cast<size_t>(found.value())].records;
                    if (records.empty() || records.back() != record) records.push_back(record);
                }
                data.Next();
            }
        }
    } catch (...) {
        pattern.GoToRecord(current);
        throw;
    }
    pattern.GoToRecord(current);
    // Runs of a range list may come in any order ("40-45, 3") and overlap.
    for (TMissingRecordPicture &picture : missing) {
        std::sort(picture.records.begin(), picture.records.end());
        picture.records.erase(std::unique(picture.records.begin(), picture.records.end()), picture.records.end());
    }
    return missing;
}

QStringList MissingRecordPictureLines(const std::vector<TMissingRecordPicture> &missing) {
    QStringList lines;
    for (const TMissingRecordPicture &picture : missing) {
        if (lines.size() == kMaxRecordPictureLines) {
            lines << LangString(QStringLiteral("fsMoreRecordPictures")).arg(missing.size() - lines.size());
            break;
        }
        lines << LangString(QStringLiteral("fsRecordPicture")).arg(SpansText(picture.records), picture.name);
    }
    return lines;
}
