#pragma once

#include "platform/DataTable.h"
#include "ui/common/ToolForms.h"

#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class TPattern;
class TRecordGridModel;

// Chooses a design's external data (a dBase, Paradox, CSV or MS Access file, the table of an Access
// file, the code page of a table whose header names none or a wrong one) and binds each text
// element to a column of it, and each picture element to the column naming its records' pictures;
// a barcode's row lists the columns its fields name.
// The file, table and code page reach the design at once, so that the grids show the chosen data;
// the bindings reach the elements on OK. The names that the fields of the texts and barcodes use and
// the chosen data lacks are listed as the data changes. Close gives the design back the file, table
// and code page it had when the window opened.
class TDataSourceForm : public TModalForm {
    Q_OBJECT
public:
    // The pattern is not owned and outlives the window.
    explicit TDataSourceForm(TPattern &pattern, QWidget *parent = nullptr);
    ~TDataSourceForm() override;

    // Stands in the column lists for "no column".
    static const QString kNoColumn;

    // The file dialog's types, in the order offered: every supported table, each format alone (in
    // the order of DataFiles::Formats()), then any file.
    static QStringList FileFilters();
    // Where the file dialog starts: the folder of the file in the field, else the folder a file was
    // last chosen from (kept between runs), else the user's patterns folder.
    QString StartFolder() const;
    // Takes a file as if chosen in the file dialog (the field, then what a change of it does).
    void ChooseFile(const QString &fileName);

    // The binding of each element in the design's order: its name and the column, or kNoColumn, and
    // for a text the form a date of the column takes (TTextElement::DateFormat).
    struct TBinding {
        QString element;
        QString column;
        QString dateFormat;
    };
    const std::vector<TBinding> &Bindings() const { return bindings_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void cbExtFileClick();
    void feFileChange();
    void cbTableChange();
    void cbCodePageChange();
    void cbHeaderRowClick();
    // The table chosen in the list: its name (the list marks hidden sheets in their text).
    QString ChosenTable() const;
    // The kind of the data file the window shows.
    DataFiles::Kind FileKind() const;
    void Refresh();
    void bOKClick();
    void OpenFileDialog();
    // The code page entries: the one in use when the design names none, then the ones offered.
    void ShowCodePage();
    // The column lists of every row: kNoColumn, then the table's columns; a binding to a column the
    // table lacks stays in its row's list.
    void FillColumnLists(const QStringList &columns);
    // Runs a step that gives the design data; a table that cannot be read is reported, and the
    // design is left without it.
    template <typename Step> void Guarded(Step step);
    bool ExternalDataOpen() const;

    TPattern &pattern_;
    bool hasElements_ = false;
    bool shown_ = false;
    QString oldFile_, oldTable_;
    int oldCodePage_ = 0;
    bool oldHeaderRow_ = true;
    bool oldChanged_ = false;
    std::vector<TBinding> bindings_;
    TRecordGridModel *records_ = nullptr;

    QGroupBox *gbDSFile = nullptr;
    QLabel *lDataSourceFile = nullptr, *lTable = nullptr, *lCodePage = nullptr, *lDataMissing = nullptr;
    // The names the design's fields use that the data shown lacks; hidden when there are none.
    QLabel *lUnknownFields = nullptr;
    QLineEdit *feFile = nullptr;
    QToolButton *feFileButton = nullptr;
    QComboBox *cbTable = nullptr;
    // Which code page the table is read in: the first entry is the file's own (or the assumed one).
    QComboBox *cbCodePage = nullptr;
    QCheckBox *cbExtFile = nullptr;
    // Whether a sheet's first row names its columns; shown for workbooks only.
    QCheckBox *cbHeaderRow = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *tsColumns = nullptr, *tsData = nullptr;
    // One row per element: its name, and the list of columns (a QComboBox in column 1).
    QTableWidget *dbElements = nullptr;
    // The records of the design's current data set.
    QTableView *dbGrid = nullptr;
    QPushButton *bOK = nullptr, *bCancel = nullptr;
};

// Shows the data source window for a design, modally, then lays the design's view out anew. True
// when it closed with OK. Throws EError (esProgramError) without a design.
bool DataSourceDialog(TPattern *pattern, QWidget *parent = nullptr);
