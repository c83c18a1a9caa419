#include "ui/data/DataSourceForm.h"

#include "patterns/BarcodeElement.h"
#include "patterns/Element.h"
#include "patterns/Pattern.h"
#include "platform/DataTable.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"
#include "ui/common/Captions.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/HelpPages.h"
#include "ui/data/DateFormatBox.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

// The code pages offered for tables that name none or a wrong one: those of the languages the
// program speaks, in their DOS, Windows and other forms.
struct TOfferedCodePage {
    int number;
    const char *name;
};
constexpr TOfferedCodePage kCodePages[] = {
    {437, "DOS 437"},       {850, "DOS 850"},       {852, "DOS 852"},      {866, "DOS 866"},  {1250, "Windows 1250"},
    {1251, "Windows 1251"}, {1252, "Windows 1252"}, {28592, "ISO 8859-2"}, {20866, "KOI8-R"}, {65001, "UTF-8"},
};

// A code page as the user knows it: "DOS 866" for the converter's "CP866".
QString CodePageShownName(const QByteArray &codePage) {
    for (const TOfferedCodePage &offered : kCodePages)
        if (DataFiles::CodePageName(offered.number) == codePage) return QLatin1String(offered.name);
    return QString::fromLatin1(codePage);
}

// Where the file dialog started last: kept per user in the window's own section.
const QString kStartFolderValue = QStringLiteral("InitialDir");

// Rows read from the table at a time: a screenful and more, without walking the whole table.
constexpr int kRowBlock = 64;

}  // namespace

// The records of a data set for the grid: column titles, and the values of each row as text. Rows
// are read in blocks as the grid asks for them, with the design's record notifications off, and
// the table is left on the record it stood on.
class TRecordGridModel : public QAbstractTableModel {
public:
    TRecordGridModel(TPattern &pattern, QObject *parent) : QAbstractTableModel(parent), pattern_(pattern) {}

    void SetDataSet(TDataTable *table) {
        beginResetModel();
        table_ = table;
        columns_ = table ? table->FieldNames() : QStringList();
        rows_.assign(table ? static_cast<size_t>(table->RecordCount()) : 0, std::nullopt);
        endResetModel();
    }
    TDataTable *DataSet() const { return table_; }

    int rowCount(const QModelIndex &parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex &parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
        return Row(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Vertical) return section + 1;
        return columns_.value(section);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const QStringList &Row(int row) const {
        auto &cached = rows_[static_cast<size_t>(row)];
        if (cached) return *cached;
        // Moving the table would refresh the design's texts record by record.
        const QScopedValueRollback eventsOff(pattern_.DataEventsEnabled, false);
        const int current = table_->RecNo();
        const int first = row - row % kRowBlock;
        const int last = std::min(first + kRowBlock, static_cast<int>(rows_.size()));
        table_->SetRecNo(first + 1);
        for (int r = first; r < last; ++r) {
            if (r > first) table_->Next();
            if (rows_[static_cast<size_t>(r)]) continue;
            QStringList values;
            for (int c = 0; c < columns_.size(); ++c) values << table_->Value(c);
            rows_[static_cast<size_t>(r)] = std::move(values);
        }
        table_->SetRecNo(current);
        return *cached;
    }

    TPattern &pattern_;
    TDataTable *table_ = nullptr;
    QStringList columns_;
    mutable std::vector<std::optional<QStringList>> rows_;
};

const QString TDataSourceForm::kNoColumn = QStringLiteral("--------------");

TDataSourceForm::TDataSourceForm(TPattern &pattern, QWidget *parent) : TModalForm(parent), pattern_(pattern) {
    setObjectName(QStringLiteral("DataSourceForm"));
    HelpPages::SetPageOf(this, HelpPages::kDataSource);
    auto *layout = new QVBoxLayout(this);

    gbDSFile = new QGroupBox(this);
    gbDSFile->setObjectName(QStringLiteral("gbDSFile"));
    auto *grid = new QGridLayout(gbDSFile);
    lDataSourceFile = new QLabel(gbDSFile);
    lDataSourceFile->setObjectName(QStringLiteral("lDataSourceFile"));
    feFile = new QLineEdit(gbDSFile);
    feFile->setObjectName(QStringLiteral("feFile"));
    // Only the file dialog fills it: a half-typed name would open files letter by letter.
    feFile->setReadOnly(true);
    feFileButton = new QToolButton(gbDSFile);
    feFileButton->setObjectName(QStringLiteral("feFileButton"));
    feFileButton->setText(QStringLiteral("..."));
    lTable = new QLabel(gbDSFile);
    lTable->setObjectName(QStringLiteral("lTable"));
    cbTable = new QComboBox(gbDSFile);
    cbTable->setObjectName(QStringLiteral("cbTable"));
    lCodePage = new QLabel(gbDSFile);
    lCodePage->setObjectName(QStringLiteral("lCodePage"));
    cbCodePage = new QComboBox(gbDSFile);
    cbCodePage->setObjectName(QStringLiteral("cbCodePage"));
    cbHeaderRow = new QCheckBox(gbDSFile);
    cbHeaderRow->setObjectName(QStringLiteral("cbHeaderRow"));
    cbHeaderRow->setVisible(false);
    cbExtFile = new QCheckBox(gbDSFile);
    cbExtFile->setObjectName(QStringLiteral("cbExtFile"));
    cbExtFile->setChecked(true);
    cbExtFile->setVisible(false);
    lDataSourceFile->setBuddy(feFile);
    lTable->setBuddy(cbTable);
    lCodePage->setBuddy(cbCodePage);
    grid->addWidget(lDataSourceFile, 0, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(feFile, 1);
    fileRow->addWidget(feFileButton);
    grid->addLayout(fileRow, 0, 1);
    grid->addWidget(lTable, 1, 0);
    grid->addWidget(cbTable, 1, 1);
    grid->addWidget(lCodePage, 2, 0);
    grid->addWidget(cbCodePage, 2, 1);
    grid->addWidget(cbHeaderRow, 3, 1);
    grid->addWidget(cbExtFile, 4, 1);
    // A file the design names that cannot be reached: said here, kept until another is chosen.
    lDataMissing = new QLabel(gbDSFile);
    lDataMissing->setObjectName(QStringLiteral("lDataMissing"));
    lDataMissing->setWordWrap(true);
    lDataMissing->setVisible(false);
    grid->addWidget(lDataMissing, 5, 0, 1, 2);
    lUnknownFields = new QLabel(gbDSFile);
    lUnknownFields->setObjectName(QStringLiteral("lUnknownFields"));
    lUnknownFields->setWordWrap(true);
    lUnknownFields->setVisible(false);
    grid->addWidget(lUnknownFields, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(gbDSFile);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    tsColumns = new QWidget;
    tsColumns->setObjectName(QStringLiteral("tsColumns"));
    auto *columnsLayout = new QVBoxLayout(tsColumns);
    dbElements = new QTableWidget(0, 3, tsColumns);
    dbElements->setObjectName(QStringLiteral("dbElements"));
    dbElements->verticalHeader()->hide();
    dbElements->horizontalHeader()->setStretchLastSection(true);
    dbElements->setSelectionMode(QAbstractItemView::NoSelection);
    dbElements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Seven rows in view; more scroll.
    const int rowHeight = cbTable->sizeHint().height() + 2;
    dbElements->verticalHeader()->setDefaultSectionSize(rowHeight);
    dbElements->setMinimumHeight(rowHeight * 8 + 4);
    columnsLayout->addWidget(dbElements);
    tsData = new QWidget;
    tsData->setObjectName(QStringLiteral("tsData"));
    auto *dataLayout = new QVBoxLayout(tsData);
    dbGrid = new QTableView(tsData);
    dbGrid->setObjectName(QStringLiteral("dbGrid"));
    dbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGrid->verticalHeader()->setDefaultSectionSize(rowHeight - 4);
    records_ = new TRecordGridModel(pattern_, this);
    dbGrid->setModel(records_);
    dataLayout->addWidget(dbGrid);
    PageControl->addTab(tsColumns, QString());
    PageControl->addTab(tsData, QString());
    PageControl->setVisible(false);
    layout->addWidget(PageControl, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    std::tie(bOK, bCancel) = AddOkCancel(this, buttons);
    layout->addLayout(buttons);
    resize(560, 460);

    connect(feFileButton, &QToolButton::clicked, this, &TDataSourceForm::OpenFileDialog);
    connect(cbTable, &QComboBox::activated, this, [this] { Guarded([this] { cbTableChange(); }); });
    connect(cbCodePage, &QComboBox::activated, this, [this] { Guarded([this] { cbCodePageChange(); }); });
    connect(cbHeaderRow, &QCheckBox::clicked, this, [this] { Guarded([this] { cbHeaderRowClick(); }); });
    connect(cbExtFile, &QCheckBox::clicked, this, [this] { Guarded([this] { cbExtFileClick(); }); });
    connect(bOK, &QPushButton::clicked, this, [this] { Guarded([this] { bOKClick(); }); });
    // A record chosen in the grid becomes the design's current one, as browsing would make it.
    connect(dbGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &index) {
        if (TDataTable *table = records_->DataSet(); table && index.isValid()) table->SetRecNo(index.row() + 1);
    });
}

TDataSourceForm::~TDataSourceForm() {
    // The grid lets go of the table before anything else can free it.
    records_->SetDataSet(nullptr);
}

QStringList TDataSourceForm::FileFilters() {
    const auto filter = [](const char *key, const QStringList &patterns) {
        return QStringLiteral("%1 (%2)").arg(LangString(QLatin1String(key)), patterns.join(QLatin1Char(' ')));
    };
    QStringList filters, every;
    for (const DataFiles::TFormat &format : DataFiles::Formats()) {
        QStringList patterns;
        for (const QString &extension : format.extensions) patterns << QStringLiteral("*.") + extension;
        filters << filter(format.nameKey, patterns);
        every << patterns;
    }
    // Every table at once first, as the dialog opens on it; any file last, for a table named unusually.
    // ".db" is both a Paradox table and an SQLite database: named once.
    every.removeDuplicates();
    filters.prepend(filter("rsAllDataTables", every));
    filters << filter("rsAllFiles", {QStringLiteral("*")});
    return filters;
}

QString TDataSourceForm::StartFolder() const {
    if (const QString current = feFile->text(); !current.isEmpty()) {
        const QFileInfo file(ResolveDesignPath(current, pattern_.FileName()));
        if (file.dir().exists()) return file.absolutePath();
    }
    QString last = SettingsStore::ReadString(PlacementSection(), kStartFolderValue, QString());
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return GetPatternsFolder();
}

void TDataSourceForm::OpenFileDialog() {
    QFileDialog dialog(this, LangString(QStringLiteral("rsDataSourceFile")));
    dialog.setObjectName(QStringLiteral("DataSourceFileDialog"));
    // The toolkit's own dialog: the same on every desktop, and reachable by the tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FileFilters());
    dialog.setDirectory(StartFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().first();
    SettingsStore::WriteString(PlacementSection(), kStartFolderValue, QFileInfo(chosen).absolutePath());
    ChooseFile(QDir::toNativeSeparators(chosen));
}

void TDataSourceForm::ChooseFile(const QString &fileName) {
    feFile->setText(fileName);
    Guarded([this] { feFileChange(); });
}

template <typename Step> void TDataSourceForm::Guarded(Step step) {
    try {
        step();
    } catch (const std::exception &e) {
        // The design has dropped the file it could not read; the window shows what it has now.
        MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
        if (!pattern_.HasExternalData()) {
            feFile->clear();
            cbTable->clear();
            lTable->setEnabled(false);
            cbTable->setEnabled(false);
        }
        Refresh();
    }
}

bool TDataSourceForm::ExternalDataOpen() const { return pattern_.HasExternalData() && pattern_.ExternalTable(); }

void TDataSourceForm::showEvent(QShowEvent *event) {
    TModalForm::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TDataSourceForm::FormShow() {
    // Texts and pictures are bound to columns; barcodes name theirs in their fields.
    hasElements_ = !pattern_.Elements().empty();
    ApplyCaptions(this, {
                            {"", "rsDataSource"},
                            {"lDataSourceFile", "rsDataSourceFile"},
                            {"lTable", "rsTable"},
                            {"lCodePage", "rsCodePage"},
                            {"cbExtFile", "rsFromExternalFile"},
                            {"cbHeaderRow", "rsFirstRowNames"},
                            {"tsColumns", "rsColumns"},
                            {"tsData", "rsData"},
                        });
    dbElements->setHorizontalHeaderLabels({LangString(QStringLiteral("rsBoundElement")),
                                           LangString(QStringLiteral("rsDataColumn")),
                                           LangString(QStringLiteral("rsDateFormat"))});

    oldFile_ = pattern_.ExtDataFile();
    oldTable_ = pattern_.ExtDataTable();
    oldCodePage_ = pattern_.ExtDataCodePage();
    oldHeaderRow_ = pattern_.ExtDataHeaderRow();
    oldChanged_ = pattern_.Changed();

    // The bindings first, so that the column lists the refresh fills have their rows.
    bindings_.clear();
    for (const TElement *e : pattern_.Elements()) {
        const TTextElement *text = e->AsText();
        const TGraphElement *graph = e->AsGraph();
        const QString column = text ? text->DataColumn() : graph ? graph->PictureColumn() : QString();
        bindings_.push_back({e->Name(), column.isEmpty() ? kNoColumn : column, text ? text->DateFormat() : QString()});
    }
    const QStringList fieldColumns = pattern_.FieldColumns();
    const auto hasColumn = [&fieldColumns](const QString &name) { return fieldColumns.contains(name); };
    dbElements->setRowCount(static_cast<int>(bindings_.size()));
    for (int row = 0; row < dbElements->rowCount(); ++row) {
        auto *name = new QTableWidgetItem(bindings_[static_cast<size_t>(row)].element);
        name->setFlags(Qt::ItemIsEnabled);
        dbElements->setItem(row, 0, name);
        // A barcode is bound through the fields of its data: the columns they name, as a list.
        if (const TBarcodeElement *barcode = pattern_.Elements()[static_cast<size_t>(row)]->AsBarcode()) {
            auto *columns = new QTableWidgetItem(barcode->FieldColumns(hasColumn).join(QStringLiteral(", ")));
            columns->setFlags(Qt::ItemIsEnabled);
            dbElements->setItem(row, 1, columns);
            continue;
        }
        auto *columns = new QComboBox(dbElements);
        columns->setObjectName(QStringLiteral("dbDataColumn"));
        dbElements->setCellWidget(row, 1, columns);
        connect(columns, &QComboBox::activated, this, [this, row, columns](int index) {
            bindings_[static_cast<size_t>(row)].column = columns->itemText(index);
        });
        auto *dateFormat = new TDateFormatBox(bindings_[static_cast<size_t>(row)].dateFormat, dbElements);
        dbElements->setCellWidget(row, 2, dateFormat);
        connect(dateFormat, &TDateFormatBox::FormatChanged, this,
                [this, row](const QString &format) { bindings_[static_cast<size_t>(row)].dateFormat = format; });
    }
    dbElements->resizeColumnToContents(0);
    // The column and its date format share the rest of the width.
    dbElements->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    cbExtFile->setChecked(true);
    Guarded([this] { cbExtFileClick(); });
}

void TDataSourceForm::cbExtFileClick() {
    const bool external = cbExtFile->isChecked();
    lDataSourceFile->setEnabled(external);
    feFile->setEnabled(external);
    feFileButton->setEnabled(external);
    if (!external) return;
    feFile->setText(oldFile_);
    feFileChange();
    if (!oldTable_.isEmpty() && cbTable->isEnabled()) {
        cbTable->setCurrentIndex(cbTable->findData(oldTable_));
        cbTableChange();
    }
    Refresh();
}

void TDataSourceForm::feFileChange() {
    records_->SetDataSet(nullptr);
    const QString file = feFile->text();
    pattern_.SetExtDataFile(file);
    if (!file.isEmpty() && !pattern_.HasExternalData()) feFile->clear();
    const bool database = !feFile->text().isEmpty() && DataFiles::HoldsTables(FileKind());
    lTable->setEnabled(database);
    cbTable->setEnabled(database);
    cbTable->clear();
    if (const TDataConnection *connection = pattern_.ExternalDatabase(); database && connection) {
        // Hidden sheets come last, and say that they are hidden.
        for (const QString &table : connection->TableNames())
            cbTable->addItem(
                connection->TableHidden(table) ? LangString(QStringLiteral("fsHiddenSheet")).arg(table) : table, table);
        // A table the file no longer holds selects nothing, and the design keeps reading it.
        cbTable->setCurrentIndex(cbTable->findData(pattern_.ExtDataTable()));
        cbTableChange();
    }
    Refresh();
}

DataFiles::Kind TDataSourceForm::FileKind() const {
    return DataFiles::KindOf(ResolveDesignPath(feFile->text(), pattern_.FileName()));
}

QString TDataSourceForm::ChosenTable() const { return cbTable->currentData().toString(); }

void TDataSourceForm::cbHeaderRowClick() {
    records_->SetDataSet(nullptr);
    pattern_.SetExtDataHeaderRow(cbHeaderRow->isChecked());
    Refresh();
}

void TDataSourceForm::cbTableChange() {
    const QString table = ChosenTable();
    // The table the design reads already: opening it again would only move it to its first record.
    if (table.isEmpty() || (table == pattern_.ExtDataTable() && pattern_.ExternalTable())) {
        Refresh();
        return;
    }
    records_->SetDataSet(nullptr);
    pattern_.SetExtDataTable(table);
    Refresh();
}

void TDataSourceForm::cbCodePageChange() {
    records_->SetDataSet(nullptr);
    pattern_.SetExtDataCodePage(cbCodePage->currentData().toInt());
    Refresh();
}

void TDataSourceForm::ShowCodePage() {
    // Databases and workbooks carry their own encoding: there is nothing to choose.
    const bool ownEncoding = !feFile->text().isEmpty() && DataFiles::HasOwnEncoding(FileKind());
    lCodePage->setVisible(!ownEncoding);
    cbCodePage->setVisible(!ownEncoding);
    cbHeaderRow->setVisible(!feFile->text().isEmpty() && DataFiles::IsWorkbook(FileKind()));
    cbHeaderRow->setChecked(pattern_.ExtDataHeaderRow());
    const bool readable = ExternalDataOpen() && !pattern_.ExternalDatabase();
    const TTextEncoding encoding = readable ? pattern_.ExternalTable()->TextEncoding() : TTextEncoding();
    // What the file itself says is known only while no code page is chosen over it.
    QString own = LangString(QStringLiteral("rsCodePageOfFile"));
    if (encoding.source == TTextEncoding::Source::File)
        own = LangString(QStringLiteral("fsCodePageNamed")).arg(CodePageShownName(encoding.codePage));
    else if (encoding.source == TTextEncoding::Source::Assumed)
        own = LangString(QStringLiteral("fsCodePageAssumed")).arg(CodePageShownName(encoding.codePage));
    if (cbCodePage->count() == 0) {
        cbCodePage->addItem(own, 0);
        for (const TOfferedCodePage &offered : kCodePages)
            if (!DataFiles::CodePageName(offered.number).isEmpty())
                cbCodePage->addItem(QLatin1String(offered.name), offered.number);
    } else if (encoding.source != TTextEncoding::Source::Chosen) {
        cbCodePage->setItemText(0, own);
    }
    const int chosen = readable ? pattern_.ExtDataCodePage() : 0;
    cbCodePage->setCurrentIndex(std::max(0, cbCodePage->findData(chosen)));
    lCodePage->setEnabled(readable);
    cbCodePage->setEnabled(readable);
}

void TDataSourceForm::Refresh() {
    records_->SetDataSet(&pattern_.CurrentDataSet());
    if (const int current = pattern_.CurrentDataSet().RecNo(); current > 0)
        dbGrid->setCurrentIndex(records_->index(current - 1, 0));
    dbGrid->resizeColumnsToContents();
    ShowCodePage();
    lDataMissing->setVisible(pattern_.ExtDataMissing());
    if (pattern_.ExtDataMissing())
        lDataMissing->setText(
            LangString(QStringLiteral("fsDataFileKept"))
                .arg(UnreadablePathText(ResolveDesignPath(pattern_.ExtDataFile(), pattern_.FileName()))));
    const QStringList unknown = pattern_.UnknownFieldNames();
    lUnknownFields->setVisible(!unknown.isEmpty());
    lUnknownFields->setText(LangString(QStringLiteral("fsUnknownFields")).arg(unknown.join(QStringLiteral(", "))));
    if (!ExternalDataOpen() || !hasElements_) {
        PageControl->setVisible(false);
        return;
    }
    PageControl->setVisible(true);
    FillColumnLists(pattern_.ExternalTable()->FieldNames());
}

void TDataSourceForm::FillColumnLists(const QStringList &columns) {
    for (int row = 0; row < dbElements->rowCount(); ++row) {
        auto *list = qobject_cast<QComboBox *>(dbElements->cellWidget(row, 1));
        if (!list) continue;
        const QString &bound = bindings_[static_cast<size_t>(row)].column;
        list->clear();
        list->addItem(kNoColumn);
        list->addItems(columns);
        if (list->findText(bound, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) list->addItem(bound);
        list->setCurrentIndex(list->findText(bound, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void TDataSourceForm::bOKClick() {
    records_->SetDataSet(nullptr);
    pattern_.SetExtDataFile(feFile->text());
    // A file kept while it cannot be reached keeps its table and bindings as the design has them.
    if (pattern_.ExtDataMissing()) {
        accept();
        return;
    }
    // An empty list is a one-table file, which has no table name; the table the design reads
    // already is not opened again.
    if (cbTable->count() == 0)
        pattern_.SetExtDataTable(QString());
    else if (const QString table = ChosenTable(); !table.isEmpty() && table != pattern_.ExtDataTable())
        pattern_.SetExtDataTable(table);
    if (!ExternalDataOpen()) {
        accept();
        return;
    }
    bool bound = false;
    for (const TBinding &binding : bindings_) {
        TElement *e = pattern_.FindElement(binding.element);
        const QString column = binding.column == kNoColumn ? QString() : binding.column;
        if (TTextElement *text = e ? e->AsText() : nullptr) {
            if (text->DateFormat() != binding.dateFormat) {
                text->SetDateFormat(binding.dateFormat);
                bound = true;
            }
            if (text->DataColumn() != column) {
                text->SetDataColumn(column);
                bound = true;
            }
        } else if (TGraphElement *graph = e ? e->AsGraph() : nullptr; graph && graph->PictureColumn() != column) {
            graph->SetPictureColumn(column);
            bound = true;
        }
    }
    // The bindings go into the file: a changed one is a change of the design to save.
    if (bound) pattern_.SetChanged(true);
    // The bound texts show their columns now rather than at the next record.
    if (pattern_.DataEventsEnabled) pattern_.RefreshElementTexts();
    accept();
}

void TDataSourceForm::reject() {
    records_->SetDataSet(nullptr);
    try {
        pattern_.SetExtDataHeaderRow(oldHeaderRow_);
        pattern_.SetExtDataFile(oldFile_, oldCodePage_, oldTable_);
        if (!oldTable_.isEmpty() && pattern_.ExternalDatabase() && pattern_.ExtDataTable() != oldTable_)
            pattern_.SetExtDataTable(oldTable_);
        // Back where it was: a design nobody changed does not ask to be saved.
        if (pattern_.ExtDataFile() == oldFile_ && pattern_.ExtDataTable() == oldTable_ &&
            pattern_.ExtDataCodePage() == oldCodePage_ && pattern_.ExtDataHeaderRow() == oldHeaderRow_)
            pattern_.SetChanged(oldChanged_);
        if (pattern_.DataEventsEnabled) pattern_.RefreshElementTexts();
    } catch (const std::exception &e) {
        MessageDlg(ErrorMessage(e), TMsgDlgType::mtError, mbOK);
    }
    TModalForm::reject();
}

bool DataSourceDialog(TPattern *pattern, QWidget *parent) {
    if (!pattern) throw EError(LangString(QStringLiteral("esProgramError")));
    bool ok = false;
    {
        TDataSourceForm form(*pattern, parent);
        ok = form.exec() == QDialog::Accepted;
    }
    // The views lay the design out again with the texts of the data now chosen.
    pattern->NotifySizeChanged();
    return ok;
}
