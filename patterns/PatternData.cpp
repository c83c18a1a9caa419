// The pattern's data: its own records, the data modes, external tables, and the "Data" section.

#include "patterns/FileText.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"
#include "patterns/RecordPictures.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/PathKind.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"

#include <QFileInfo>
#include <QHash>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Splits text into lines at CR LF, LF or CR; a final line break does not start another line.
QStringList SplitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

// The "Record<n>" lines of the "Data" section.
int RecordLineCount(const TIniFile &file) {
    int count = 0;
    for (const QString &key : file.KeyNames(PatternKeys::Data)) {
        if (!key.startsWith(PatternKeys::RecordPrefix, Qt::CaseInsensitive)) continue;
        bool isNumber = false;
        (void)QStringView(key).mid(PatternKeys::RecordPrefix.size()).toUInt(&isNumber);
        if (isNumber) ++count;
    }
    return count;
}

// The values of a record's line, each ended by "#NEWREC#" (a file line holds no line break, so
// this is the same as splitting the text with "#NEWREC#" turned into line breaks); at most `count`.
std::vector<QString> RecordValues(const QString &line, qsizetype count) {
    std::vector<QString> values;
    qsizetype start = 0;
    while (static_cast<qsizetype>(values.size()) < count && start < line.size()) {
        qsizetype end = line.indexOf(PatternKeys::NewRecord, start);
        if (end < 0) end = line.size();
        values.push_back(line.mid(start, end - start));
        start = end + PatternKeys::NewRecord.size();
    }
    return values;
}

// A record's line: each value in the form `form` gives, followed by "#NEWREC#".
template <typename Form> QString RecordLine(const std::vector<QString> &values, Form form) {
    QString line;
    line.reserve(qsizetype{24} * static_cast<qsizetype>(values.size()));
    for (const QString &value : values) {
        line += form(value, FileText::TUse::RecordValue);
        line += PatternKeys::NewRecord;
    }
    return line;
}

}  // namespace

TDataTable &TPattern::CurrentDataSet() {
    if (HasExternalData() && externalTable_) return *externalTable_;
    return *records_;
}

QString TPattern::DataModeText() const {
    if (ExtDataMissing()) return LangString(QStringLiteral("rsDataModeDbMissing"));
    static const char *const keys[] = {"rsDataModeSingle", "rsDataModeMultiple", "rsDataModeDb"};
    return dataMode_ <= dmDatabase ? LangString(QLatin1String(keys[dataMode_])) : QString();
}

void TPattern::SetDataMode(TDataMode mode) {
    if (mode == dataMode_) return;
    dataMode_ = mode;
    emit notifier_->RecordMoved();
    SetExtDataFile(QString());
    CurrentDataSet().First();
    UpdateRecordIndicator();
}

template <typename Change> void TPattern::ChangeRecordFields(Change change) {
    const QScopedValueRollback eventsOff(DataEventsEnabled, false);
    change(*records_);
}

void TPattern::AddRecordField(const QString &name) {
    const QString initial = LangString(QStringLiteral("rsEnterText"));
    if (records_->RecordCount() == 0) {
        records_->AddField(name, initial);
        InsertRecord();
        return;
    }
    ChangeRecordFields([&](TMemoryTable &table) {
        table.AddField(name, initial);
        table.Last();
    });
}

void TPattern::RenameRecordField(const QString &oldName, const QString &newName) {
    ChangeRecordFields([&](TMemoryTable &table) {
        table.RenameField(oldName, newName);
        table.Last();
    });
}

void TPattern::DeleteRecordField(const QString &name) {
    ChangeRecordFields([&](TMemoryTable &table) {
        const int current = table.RecNo();
        table.RemoveField(name);
        table.SetRecNo(current);
    });
}

void TPattern::InsertRecord() {
    std::vector<QString> values;
    const std::vector<QString> current = records_->CurrentValues();
    const size_t fields = static_cast<size_t>(records_->FieldCount());
    if (records_->RecordCount() > 0 && current.size() == fields) {
        values = current;
    } else {
        values.assign(fields, LangString(QStringLiteral("rsEnterText")));
    }
    records_->Append(std::move(values));
    changed_ = true;
    RefreshElementTexts();
    UpdateRecordIndicator();
}

void TPattern::DeleteRecord() {
    if (records_->RecordCount() <= 1) return;
    if (MessageDlg(LangString(QStringLiteral("rsDeletData")), TMsgDlgType::mtConfirmation, mbYes | mbNo) !=
        TModalResult::mrYes)
        return;
    records_->Delete();
    changed_ = true;
    UpdateRecordIndicator();
}

void TPattern::WriteCurrentValue(const QString &fieldName, const QString &text) {
    const int field = records_->FieldIndex(fieldName);
    if (field < 0 || records_->RecordCount() == 0) return;
    if (records_->Value(field) != text) records_->SetValue(field, text);
}

void TPattern::RefreshElementTexts() {
    // The texts show what the data holds: moving to another record changes nothing the file keeps
    // (the records are in it anyway), so it does not make the design a changed one. A question on
    // closing when nothing changed teaches users to answer No, and then they lose real changes.
    const QScopedValueRollback keepChanged(changed_);
    ShowRecordPictures(*this);
    if (HasExternalData() && externalTable_) {
        for (TElement *e : elements_) {
            auto *text = e->AsText();
            if (!text || text->DataColumn().isEmpty() || text->HasFields()) continue;
            const int column = externalTable_->FieldIndex(text->DataColumn());
            if (column >= 0) text->SetText(ColumnText(*text, externalTable_->Value(column)));
        }
        RefreshFieldTexts();
        return;
    }
    // Setting a text writes the record back; take the values first. Looked up by name once, so a
    // design of many texts moves between records in linear time; a text already showing its value
    // is left alone.
    const std::vector<QString> values = records_->CurrentValues();
    QHash<QString, TTextElement *> texts;
    // A text with fields shows them expanded, never the value its own column held when the record
    // was last shown.
    for (TElement *e : elements_)
        if (auto *text = e->AsText(); text && !text->HasFields()) texts.insert(text->Name(), text);
    for (int i = 0; i < records_->FieldCount() && static_cast<size_t>(i) < values.size(); ++i) {
        TTextElement *text = texts.value(records_->FieldName(i));
        const QString &value = values[static_cast<size_t>(i)];
        if (text && text->Text() != value) text->SetText(value);
    }
    RefreshFieldTexts();
}

void TPattern::RefreshFieldTexts() {
    const QScopedValueRollback keepChanged(changed_);
    std::optional<TTextFields::TValues> values;
    for (TElement *e : elements_) {
        if (!e->ShowsFields()) continue;
        if (!values) values = FieldValues();
        e->ShowFields(*values);
    }
}

void TPattern::RefreshFieldText(TTextElement &text) { text.ShowFields(FieldValues()); }

int TPattern::FieldColumn(const QString &name) {
    TDataTable &data = CurrentDataSet();
    const int field = data.FieldIndex(name);
    if (field < 0 || &data != records_.get()) return field;
    const TElement *e = FindElement(name);
    return e && e->AsText() && e->AsText()->HasFields() ? -1 : field;
}

QStringList TPattern::FieldColumns() {
    QStringList columns;
    for (const QString &name : CurrentDataSet().FieldNames())
        if (FieldColumn(name) >= 0) columns << name;
    return columns;
}

QStringList TPattern::UnknownFieldNames() {
    const auto known = [this](const QString &name) { return FieldColumn(name) >= 0; };
    QStringList unknown;
    for (const TElement *e : elements_)
        for (const QString &name : e->FieldColumns(known))
            if (!known(name) && !unknown.contains(name)) unknown << name;
    return unknown;
}

void TPattern::SetRunningNumber(const TRunningNumber &number) {
    if (runningNumber_ == number) return;
    runningNumber_ = number;
    SetChanged(true);
}

QDate TPattern::FieldDate() const { return fieldDate_.isValid() ? fieldDate_ : QDate::currentDate(); }

TTextFields::TValues TPattern::FieldValues() {
    TTextFields::TValues values;
    TDataTable &data = CurrentDataSet();
    values.column = [this, &data](const QString &column) -> std::optional<QString> {
        const int field = FieldColumn(column);
        if (field < 0) return std::nullopt;
        return data.Value(field);
    };
    values.number = [this] { return runningNumber_.Text(runningNumber_.ValueAt(fieldItem_)); };
    values.date = FieldDate();
    values.locale = FieldLocale();
    return values;
}

QLocale TPattern::FieldLocale() {
    const TLanguageInfo *language = FindLanguage(CurrentLanguageId());
    return language ? QLocale(language->QtName) : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString TPattern::ColumnText(const TTextElement &text, const QString &value) {
    if (text.DateFormat().isEmpty()) return value;
    // A value that is no date (an empty one, a column of names bound by mistake) shows as it is.
    const QDate date = ParseFieldDate(value);
    return date.isValid() ? FormatFieldDate(date, text.DateFormat(), FieldLocale()) : value;
}

QString TPattern::RecordPositionText() {
    if (dataMode_ == dmSingle) return QStringLiteral("1/1");
    TDataTable &data = CurrentDataSet();
    return QStringLiteral("%1/%2").arg(data.RecNo()).arg(data.RecordCount());
}

void TPattern::UpdateRecordIndicator() {
    if (ViewUpdatesEnabled) emit notifier_->RecordMoved();
}

void TPattern::GoToRecord(int n) {
    TDataTable &data = CurrentDataSet();
    data.First();
    data.MoveBy(n - 1);
}

void TPattern::OnRecordChanged(TDataTable *dataSet) {
    if (dataSet != &CurrentDataSet() || !DataEventsEnabled) return;
    RefreshElementTexts();
    UpdateRecordIndicator();
}

// --- external data ---------------------------------------------------------------------------

void TPattern::CloseExternalData() {
    externalTable_.reset();
    externalDatabase_.reset();
}

void TPattern::SetExtDataFile(const QString &fileName) {
    SetExtDataFile(fileName, fileName == extDataFile_ ? extDataCodePage_ : 0);
}

bool TPattern::ExtDataMissing() const { return HasExternalData() && !externalTable_ && !externalDatabase_; }

void TPattern::SetExtDataFile(const QString &fileName, int codePage, const QString &tableName) {
    const QString path = ResolveDesignPath(fileName, fileName_);
    const bool reachable = fileName.isEmpty() || PathKind(path) == TPathKind::File;
    // The file kept while it cannot be reached, named again (the data source window showing or
    // closing): it stays kept, and the window says it is missing.
    if (!reachable && ExtDataMissing() && fileName == extDataFile_) return;
    if (!reachable) {
        // Nothing of the previous file stays half-open: the pattern has no external data now.
        CloseExternalData();
        extDataFile_.clear();
        extDataTable_.clear();
        extDataCodePage_ = 0;
        MessageDlg(UnreadablePathText(path), TMsgDlgType::mtError, mbOK);
        return;
    }
    // A kept file that can be reached again opens with the table the design named.
    const QString keptTable = !tableName.isEmpty()                           ? tableName
                              : ExtDataMissing() && fileName == extDataFile_ ? extDataTable_
                                                                             : QString();
    const DataFiles::Kind kind = DataFiles::KindOf(path);
    const bool database = DataFiles::HoldsTables(kind);
    DataFiles::OpenOptions options;
    // Databases and workbooks keep their text as Unicode, or say its code page themselves; a number
    // the converter does not know (a damaged or hand-made design) reads what the file says.
    if (!fileName.isEmpty() && !DataFiles::HasOwnEncoding(kind)) options.codePage = DataFiles::CodePageName(codePage);
    if (options.codePage.isEmpty()) codePage = 0;
    // A table that names no code page was most likely written on a Windows system of one of our
    // languages, which its bytes tell better than the interface language.
    options.likelyCodePages = LanguageCodePages();
    options.tieBreak = DesignCodePage();
    // A workbook's dates and numbers show as the spreadsheet would show them in the design's language.
    options.locale = FieldLocale();
    options.firstRowNames = extDataHeaderRow_;
    if (fileName == extDataFile_ && codePage == extDataCodePage_ && !ExtDataMissing()) return;
    if (fileName.isEmpty() || HasExternalData()) CloseExternalData();
    if (fileName.isEmpty()) {
        // Leaving the external data is a change of the design like choosing it.
        extDataFile_.clear();
        extDataCodePage_ = 0;
        changed_ = true;
        return;
    }
    try {
        if (database) {
            std::unique_ptr<TDataConnection> connection = DataFiles::OpenDatabase(path, options);
            const QStringList tables = connection->TableNames();
            if (tables.isEmpty()) {
                extDataFile_.clear();
                extDataCodePage_ = 0;
                MessageDlg(LangString(QStringLiteral("rsDBnotIncludeAnyTables")), TMsgDlgType::mtInformation, mbOK);
                return;
            }
            externalDatabase_ = std::move(connection);
            extDataFile_ = fileName;
            SetExtDataTable(tables.contains(keptTable) ? keptTable : tables.first());
        } else {
            externalTable_ = DataFiles::OpenTableFile(path, options);
            externalTable_->SetOnRecordChanged([this, table = externalTable_.get()] { OnRecordChanged(table); });
        }
    } catch (...) {
        CloseExternalData();
        extDataFile_.clear();
        extDataTable_.clear();
        extDataCodePage_ = 0;
        throw;
    }
    extDataFile_ = fileName;
    extDataPath_ = path;
    extDataCodePage_ = codePage;
    changed_ = true;
}

void TPattern::SetExtDataHeaderRow(bool headerRow) {
    if (headerRow == extDataHeaderRow_) return;
    extDataHeaderRow_ = headerRow;
    changed_ = true;
    if (!externalDatabase_) return;
    const int recNo = externalTable_ ? externalTable_->RecNo() : 0;
    const QString file = extDataFile_;
    const QString table = extDataTable_;
    // Closed first: SetExtDataFile keeps a file that is open already as it is.
    CloseExternalData();
    extDataFile_.clear();
    SetExtDataFile(file, 0, table);
    if (!externalTable_) return;
    externalTable_->SetRecNo(recNo);
    if (DataEventsEnabled) RefreshElementTexts();
}

void TPattern::SetExtDataCodePage(int codePage) {
    if (!HasExternalData() || externalDatabase_) return;
    const int recNo = externalTable_ ? externalTable_->RecNo() : 0;
    // A copy: the name is cleared when the file cannot be read any more.
    const QString file = extDataFile_;
    SetExtDataFile(file, codePage);
    if (!externalTable_) return;
    externalTable_->SetRecNo(recNo);
    // The texts were taken in the old code page; moving to the same record tells nobody.
    if (DataEventsEnabled) RefreshElementTexts();
}

QString TPattern::StoredExtDataFile() const {
    // The name stays as it was given (relative, "$" or full) while it still leads to the same
    // file from where the design is saved; saved into another folder, a relative name would lead
    // elsewhere, and the full path is written instead.
    if (!HasExternalData() || ResolveDesignPath(extDataFile_, fileName_) == extDataPath_) return extDataFile_;
    return extDataPath_;
}

void TPattern::SetExtDataTable(const QString &tableName) {
    if (tableName.isEmpty()) {
        extDataTable_.clear();
        return;
    }
    if (!externalDatabase_) throw EError(QStringLiteral("Database object not exists"));
    externalTable_.reset();
    externalTable_ = externalDatabase_->OpenTable(tableName);
    externalTable_->SetOnRecordChanged([this, table = externalTable_.get()] { OnRecordChanged(table); });
    extDataTable_ = tableName;
    changed_ = true;
}

// --- the file's data part --------------------------------------------------------------------

void TPattern::ReadExternalData(const TIniFile &file) {
    const QString name = file.ReadString(PatternKeys::Options, PatternKeys::ExtDataFile, QString());
    const int codePage = file.ReadInteger(PatternKeys::Options, PatternKeys::ExtDataCodePage, 0);
    extDataHeaderRow_ = file.ReadBool(PatternKeys::Options, PatternKeys::ExtDataHeaderRow, true);
    const QString path = ResolveDesignPath(name, fileName_);
    if (!name.isEmpty() && PathKind(path) != TPathKind::File) {
        // Not there now (a network share not mounted yet) need not mean gone: the design keeps
        // the file, its table and code page, and saves them as they were, until the user chooses
        // the file again or clears it in the data source window.
        CloseExternalData();
        extDataFile_ = name;
        extDataPath_ = path;
        extDataTable_ = file.ReadString(PatternKeys::Options, PatternKeys::ExtDataTable, QString());
        extDataCodePage_ = codePage;
        dataMode_ = dmDatabase;
        MessageDlg(LangString(QStringLiteral("fsDataFileKept")).arg(UnreadablePathText(path)), TMsgDlgType::mtError,
                   mbOK);
        return;
    }
    const QString table = file.ReadString(PatternKeys::Options, PatternKeys::ExtDataTable, QString());
    SetExtDataFile(name, codePage, table);
    if (HasExternalData()) {
        // Opened on it already unless the file no longer has it, which SetExtDataTable reports.
        if (!externalDatabase_ || extDataTable_ != table) SetExtDataTable(table);
        dataMode_ = dmDatabase;
    } else {
        SetExtDataTable(QString());
    }
}

void TPattern::ReadDataSection(const TIniFile &file, const QHash<QString, QString> &renamed) {
    const QScopedValueRollback eventsOff(DataEventsEnabled, false);
    const QStringList fields = SplitLines(
        UnescapeNewLines(file.ReadString(PatternKeys::Data, PatternKeys::TextElements, QString())));
    const int recordCount = file.ReadInteger(PatternKeys::Data, PatternKeys::RecordCount, 0);
    // The design holds the records its file holds: a count beyond its record lines (a damaged or
    // made-up file) would otherwise make that many records, millions of empty ones without fields.
    const int lines = RecordLineCount(file);
    if (recordCount < 0 || recordCount > lines)
        throw EInputError(LangString(QStringLiteral("rsBadRecordCount")).arg(recordCount).arg(lines));
    if (recordCount == 0) return;
    std::vector<int> columns;
    for (const QString &field : fields) {
        // An element the file named otherwise has its field under its new name; a name an older
        // version wrote with blanks at its end lost them in the section's header.
        const int column = records_->FieldIndex(renamed.value(field, TElement::RuleName(field)));
        if (column < 0) throw EError(QStringLiteral("Data: \"%1\" is not a text element of the pattern").arg(field));
        columns.push_back(column);
    }
    // Every record is checked before any is taken, so a damaged section leaves the records as they
    // were instead of mixing read values with defaults.
    std::vector<std::vector<QString>> rows;
    rows.reserve(static_cast<size_t>(recordCount));
    for (int k = 1; k <= recordCount; ++k) {
        const QString key = PatternKeys::RecordPrefix + QString::number(k);
        const QString raw = file.ReadString(PatternKeys::Data, key, QString());
        std::vector<QString> values = RecordValues(raw, fields.size());
        if (static_cast<qsizetype>(values.size()) < fields.size())
            throw EError(
                QStringLiteral("Data: %1 holds %2 of %3 values").arg(key).arg(values.size()).arg(fields.size()));
        for (QString &value : values) value = FileText::FromWindowsForm(value);
        // The record as written beside it when the Windows form could not hold it, while that form
        // is still the one written with it.
        const QString exactKey = PatternKeys::ExactPrefix + key;
        if (file.ValueExists(PatternKeys::Data, exactKey)) {
            std::vector<QString> exact = RecordValues(file.ReadString(PatternKeys::Data, exactKey, QString()),
                                                      fields.size());
            for (QString &value : exact) value = FileText::FromExact(value);
            if (exact.size() == values.size() && RecordLine(exact, FileText::WindowsForm) == raw)
                values = std::move(exact);
        }
        std::vector<QString> row(static_cast<size_t>(records_->FieldCount()));
        for (size_t j = 0; j < values.size(); ++j) row[static_cast<size_t>(columns[j])] = std::move(values[j]);
        rows.push_back(std::move(row));
    }
    records_->EmptyTable();
    dataMode_ = dmMultiple;
    for (auto &row : rows) records_->Append(std::move(row));
    records_->First();
    RefreshElementTexts();
}

void TPattern::WriteDataSection(TIniFile &file) {
    if (records_->RecordCount() < 2) return;
    QString names;
    for (int i = 0; i < records_->FieldCount(); ++i) names += records_->FieldName(i) + QStringLiteral("\r\n");
    file.WriteString(PatternKeys::Data, PatternKeys::TextElements, EscapeNewLines(names));
    file.WriteInteger(PatternKeys::Data, PatternKeys::RecordCount, records_->RecordCount());
    const QScopedValueRollback eventsOff(DataEventsEnabled, false);
    const int remembered = records_->RecNo();
    struct Return {
        TMemoryTable &table;
        int recNo;
        ~Return() { table.SetRecNo(recNo); }
    } restore{*records_, remembered};
    // A text with fields keeps in each record what it shows there, which is what the Windows version
    // prints for it; a record not shown since a change would hold the text as it was.
    std::vector<std::pair<size_t, const TTextElement *>> expanded;
    for (const TElement *e : elements_)
        if (const TTextElement *text = e->AsText(); text && text->HasFields())
            if (const int field = records_->FieldIndex(text->Name()); field >= 0)
                expanded.emplace_back(static_cast<size_t>(field), text);
    const bool ownRecords = &CurrentDataSet() == records_.get();
    const QScopedValueRollback keepItem(fieldItem_);
    const TTextFields::TValues fieldValues = FieldValues();
    records_->First();
    for (int k = 1; k <= records_->RecordCount(); ++k) {
        records_->SetRecNo(k);
        std::vector<QString> values = records_->CurrentValues();
        fieldItem_ = k - 1;
        if (ownRecords)
            for (const auto &[field, text] : expanded)
                if (field < values.size()) values[field] = text->Expanded(fieldValues);
        const QString key = PatternKeys::RecordPrefix + QString::number(k);
        file.WriteString(PatternKeys::Data, key, RecordLine(values, FileText::WindowsForm));
        const bool exact = std::all_of(values.begin(), values.end(), [](const QString &value) {
            return FileText::WindowsFormIsExact(value, FileText::TUse::RecordValue);
        });
        if (!exact)
            file.WriteString(
                PatternKeys::Data, PatternKeys::ExactPrefix + key,
                RecordLine(values, [](const QString &value, FileText::TUse) { return FileText::Exact(value); }));
    }
}
