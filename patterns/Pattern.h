#pragma once

#include "catalogue/SheetLayout.h"
#include "patterns/Element.h"
#include "patterns/KeptFileParts.h"
#include "patterns/MemoryTable.h"
#include "patterns/PatternNotifier.h"
#include "patterns/RunningNumber.h"
#include "patterns/TextFields.h"
#include "platform/DataTable.h"
#include "platform/IniFile.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPatternHistory;
class TPatterns;
class TPatternSizeType;
class TPatternType;
class TPicture;

// The parameters that create or re-shape a pattern, filled by the dialogs.
struct TPatternRecord {
    QString FileName;
    double Width = 0, Height = 0;
    bool AsTemplate = false;
    uint8_t Orientation = 0;
    TPatternSizeType *SizeType = nullptr;
    TPatternType *PatternType = nullptr;
    // The sheet the copies are printed on; not set: the default paper. A product with a sheet of
    // its own (a maker's label sheet) brings it; the user-defined size lets the user choose.
    TSheetSize Sheet;
};

enum TDataMode : uint8_t { dmSingle = 0, dmMultiple = 1, dmDatabase = 2 };
enum TOrientation : uint8_t { orPortrait = 0, orLandscape = 1 };

// One design for one paper product: its product and size, its elements, its data, and its file.
class TPattern {
public:
    explicit TPattern(const QString &fileName, TPatterns *owner = nullptr);
    ~TPattern();
    TPattern(const TPattern &) = delete;
    TPattern &operator=(const TPattern &) = delete;

    // --- identity and file -------------------------------------------------------------------
    TPatterns *Owner() const { return owner_; }
    void SetOwner(TPatterns *owner) { owner_ = owner; }
    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &fileName);
    // The file name shown in captions: relative to the application folder when inside it.
    QString ShownFileName() const;
    bool HasFile() const { return hasFile_; }
    bool Changed() const { return changed_; }
    // Observers hear of it when it turns (ModifiedChanged), once.
    void SetChanged(bool changed);
    // The design's undo history: the user's changes as steps, and which of them was last saved.
    TPatternHistory &History() const { return *history_; }

    // Reads FileName. A missing file is reported in a box and nothing changes; a file that is no
    // design throws EInputError before anything is read; a damaged file throws EError after what
    // was read so far. Content that a stopped save left beside the file is offered back first.
    void Load();
    // Writes FileName (asks for a name first when the pattern has none); false when cancelled.
    // Throws EError when the file cannot be written; the file on disk and Changed stay as they were.
    bool Save();
    bool SaveAs();
    // Replaces the content by a template's, keeping this pattern's name and the given product.
    void LoadTemplate(const QString &templateFile, TPatternType *patternType, TPatternSizeType *sizeType);
    // The same for a design already open: it stays the file it was (its name, its code page and
    // separator), and it is changed, so that closing asks before the template's content is lost.
    void ChangeTemplate(const QString &templateFile, TPatternType *patternType, TPatternSizeType *sizeType);
    // The backup name: the file name with its last character replaced by "~".
    static QString BackupFileName(const QString &fileName);
    // How the design's file is written: as it was read (code page, decimal separator), or for a
    // new design UTF-8, or the Windows code page when the user asks for Windows files.
    TIniFormat FileFormat() const;

    // --- product and size --------------------------------------------------------------------
    uint8_t UnitOfMeasure() const { return 0; }
    double NominalWidth() const { return nominalWidth_; }
    double NominalHeight() const { return nominalHeight_; }
    double GetWidth() const;
    double GetHeight() const;
    TOrientation Orientation() const { return static_cast<TOrientation>(orientation_); }
    TPatternSizeType *SizeType() const { return sizeType_; }
    TPatternType *PatternType() const { return patternType_; }
    // A size type named in the file that the catalogue does not hold; written back unchanged.
    const QString &UnknownSizeTypeName() const { return unknownSizeTypeName_; }
    bool IsUserSize() const;
    void SetWidth(double width);
    void SetHeight(double height);
    void SetOrientation(TOrientation orientation);
    void SetSizeType(TPatternSizeType *sizeType);
    void SetPatternType(TPatternType *patternType);
    void FillRecord(TPatternRecord &record) const;
    void ApplyRecord(const TPatternRecord &record);
    // The background picture of the product (null for none or a plain face).
    std::shared_ptr<const TPicture> BackgroundPicture() const { return background_; }
    // The face colour of a plain product (0x00BBGGRR); white without a size type.
    uint32_t FaceColor() const;

    // Sheet layout of the user-defined size: the first grid, the grids after it, the cells' outline.
    int32_t UserColumns = 0, UserRows = 0;
    double UserSpaceX = 0, UserSpaceY = 0, UserLeft = 0, UserTop = 0;
    std::vector<TCellGrid> UserMoreGrids;
    TCellOutline UserOutline;
    // Every grid of the sheet: the product's, or the user-defined size's.
    std::vector<TCellGrid> CellGrids() const;
    // The outline of a cell, drawn on screen as a guide.
    TCellOutline CellOutline() const;
    // The sheet the copies are printed on; not set: the default paper (A4 for a PDF file, the
    // printer's own paper), as every design without one has always printed. A product that
    // brings a sheet sets it when chosen.
    const TSheetSize &SheetSize() const { return sheet_; }
    void SetSheetSize(const TSheetSize &sheet);

    // --- elements ----------------------------------------------------------------------------
    // Index 0 is the front-most element.
    const std::vector<TElement *> &Elements() const { return elements_; }
    TElement *FindElement(const QString &name) const;
    TElement *FindElementById(uint64_t id) const;
    using ElementKind = TElementKind;
    TElement *AddElement(ElementKind kind, QPointF position, QSizeF size);
    // A new element of the kind named `name` (empty: the pattern names it), the front-most; not
    // yet a change of the design (loading and undoing make elements too).
    TElement *MakeElement(ElementKind kind, const QString &name);
    // The kind a design file's ClassType names; none for a class this program does not know.
    static std::optional<ElementKind> KindOfClass(const QString &classType);
    void DeleteElement(TElement *element);
    void BringToFront(TElement *element);
    void SendToBack(TElement *element);
    // Puts the elements into this order, front to back, by id (the undo history's order); any not
    // named keep theirs behind.
    void RestoreOrder(const std::vector<uint64_t> &ids);
    // The picture files the design names that are not here, each once (see TGraphElement).
    QStringList MissingPictures() const;
    // Gives a new element the first free name of the interface language's word for its kind (the
    // language key `wordKey`; "Tekst<n>" or "Grafika<n>" in Polish), or of `fallback` before a
    // language is loaded.
    void NameElement(TElement *element, const QString &wordKey, const QString &fallback);
    // How unrotated texts sit in their boxes. True: as their layout says, line breaks kept, words
    // wrapped and the block at the top, centre or bottom. False: as the Windows version prints
    // them, a text laid out in the centre or at the bottom as one line at the top of its box.
    // New designs place by layout; a file without the key keeps the placement it was tuned to.
    bool PlacesTextByLayout() const { return placesTextByLayout_; }
    void SetPlacesTextByLayout(bool byLayout);

    // The largest file read as a design: some thousand times what a design with its records
    // holds, far below what would exhaust the memory.
    static constexpr qint64 kMaxFileSize = qint64{64} * 1024 * 1024;

    static QString EscapeNewLines(const QString &text);
    static QString UnescapeNewLines(const QString &text);

    // --- data --------------------------------------------------------------------------------
    TDataMode DataMode() const { return static_cast<TDataMode>(dataMode_); }
    void SetDataMode(TDataMode mode);
    TMemoryTable &Records() { return *records_; }
    const TMemoryTable &Records() const { return *records_; }
    bool HasExternalData() const { return !extDataFile_.isEmpty(); }
    // The design names a data file that was not there when it was read (a network share not
    // mounted yet): it keeps the name, table and code page and saves them unchanged, and shows its
    // own records, until the file is chosen again (SetExtDataFile) or cleared.
    bool ExtDataMissing() const;
    TDataTable *ExternalTable() const { return externalTable_.get(); }
    TDataConnection *ExternalDatabase() const { return externalDatabase_.get(); }
    TDataTable &CurrentDataSet();
    const QString &ExtDataFile() const { return extDataFile_; }
    const QString &ExtDataTable() const { return extDataTable_; }
    // Opens a data file; another file than the current one is read in the code page it names.
    void SetExtDataFile(const QString &fileName);
    // Opens a data file, a dBase, Paradox or CSV table in the given code page (0: the one the file
    // names, or its format's default); databases and workbooks keep their own. A file of several
    // tables opens on `tableName` when it has one of that name, else on its first, so that a sheet
    // of a million rows is read once.
    void SetExtDataFile(const QString &fileName, int codePage, const QString &tableName = {});
    void SetExtDataTable(const QString &tableName);
    // The code page the external table is read in, as a number (866, 1250, 65001 for UTF-8); 0 when
    // it is what the file says.
    int ExtDataCodePage() const { return extDataCodePage_; }
    // Reads the external table again in another code page, on the record it stood on; the texts
    // follow at once.
    void SetExtDataCodePage(int codePage);
    // Whether the first row of a sheet names its columns (else they are "A", "B", ... and the
    // first row is a record). Changing it opens the sheet again, on the same record number.
    bool ExtDataHeaderRow() const { return extDataHeaderRow_; }
    void SetExtDataHeaderRow(bool headerRow);
    void AddRecordField(const QString &name);
    void RenameRecordField(const QString &oldName, const QString &newName);
    void DeleteRecordField(const QString &name);
    void InsertRecord();
    // Asks before deleting; the last record is never deleted.
    void DeleteRecord();
    void WriteCurrentValue(const QString &fieldName, const QString &text);
    void RefreshElementTexts();
    void UpdateRecordIndicator();
    void GoToRecord(int n);
    void OnRecordChanged(TDataTable *dataSet);
    bool DataEventsEnabled = true;
    // The record position as the editor shows it ("3/10"; "1/1" in single mode).
    QString RecordPositionText();
    QString DataModeText() const;

    // --- what the fields of texts show besides the data (see TTextFields) -------------------
    // The running number's settings, kept in the design; a change is a change of the design.
    const TRunningNumber &RunningNumber() const { return runningNumber_; }
    void SetRunningNumber(const TRunningNumber &number);
    // The item being drawn, counted from 0 the way the running number counts (records or printed
    // copies). A print run sets it for every item; outside a run it is 0, and the editor shows the
    // first number.
    int64_t FieldItem() const { return fieldItem_; }
    void SetFieldItem(int64_t item) { fieldItem_ = item; }
    // The date of printing that the fields show: a print run sets it once, so that a run going past
    // midnight keeps one date; invalid (the default) stands for today.
    QDate FieldDate() const;
    void SetFieldDate(const QDate &date) { fieldDate_ = date; }
    // The values the fields of a text show for the current record and item, month names in the
    // interface language.
    TTextFields::TValues FieldValues();
    // Shows every text with fields expanded for the current record and item (texts without fields
    // are left alone, so a print run may call it for every item it draws). Showing the next item is
    // no change of the design.
    void RefreshFieldTexts();
    // Shows one text's fields expanded.
    void RefreshFieldText(TTextElement &text);
    // The columns fields may name: the external table's, or the design's own texts that have no
    // fields themselves (a text made of fields is none: what it showed would depend on which
    // text was expanded first).
    QStringList FieldColumns();
    // The names the texts' fields use that the current data does not have, each once.
    QStringList UnknownFieldNames();
    // The language the fields' dates are written in: the interface language's.
    static QLocale FieldLocale();
    // What a text bound to a data column shows of the column's value: a date in the text's date
    // format, anything else as it is.
    static QString ColumnText(const TTextElement &text, const QString &value);

    // --- observers ---------------------------------------------------------------------------
    // The signals that views and windows follow; the pattern calls no window itself.
    TPatternNotifier &Notifier() const { return *notifier_; }
    // Off while something walks the records without showing them (a print run): the signals about
    // what is drawn stay silent until it is back on.
    bool ViewUpdatesEnabled = true;
    // Whether some view shows the pattern: a shown pattern decodes a picture as soon as it is
    // chosen (and reports one that does not decode); one that is only printed decodes it when drawn.
    bool IsShown() const { return viewCount_ > 0; }
    // Views count themselves in and out (TPatternView).
    void AddView() { ++viewCount_; }
    void RemoveView() { --viewCount_; }
    // The caption of a window showing the pattern: "Pattern [ file ]".
    QString Caption() const;
    // The colour under the background: the face colour of a plain product, else white.
    uint32_t PanelColor() const;
    // Tell the observers (only while ViewUpdatesEnabled, for what is drawn).
    void NotifyElementChanged(TElement *element) const;
    void NotifySizeChanged() const;
    void NotifyOrderChanged() const;

private:
    friend class TElement;
    friend class TTextElement;
    friend class TGraphElement;
    friend struct TPatternSettings;
    friend struct TRecordsState;

    // Reads the element sections; `renamed` gets the names the file gave that the elements could
    // not keep, in file order (file name, element name), `sectionIds` each section's element.
    void ReadElements(const TIniFile &file, std::vector<std::pair<QString, QString>> &renamed,
                      QHash<QString, uint64_t> &sectionIds);
    // Keeps what the file holds beyond the pattern (kept_), once everything is read.
    void KeepFileParts(const TIniFile &file, const QHash<QString, uint64_t> &sectionIds);
    void ReadDataSection(const TIniFile &file, const QHash<QString, QString> &renamed);
    void WriteOptions(TIniFile &file) const;
    // The sheet, the product and the layout beyond the user-defined size's first grid
    // (SheetLayoutFile.cpp); read once the size type is set.
    void ReadSheetLayout(const TIniFile &file);
    void WriteSheetLayout(TIniFile &file) const;
    // The maker's or the user's product a file of the user-defined size names, when it is here.
    static TPatternSizeType *FindProductOfFile(const TIniFile &file);
    void WriteDataSection(TIniFile &file);
    void ReadExternalData(const TIniFile &file);
    // ExtDataFile as the file is to name it (PatternData.cpp).
    QString StoredExtDataFile() const;
    void CloseExternalData();
    void ShowBackground();
    void FreeElements();
    // Moves an element to index 0 (front) or to the last index (back).
    void MoveInStack(TElement *element, bool toFront);
    // Rebuilds the record fields with data events off (restored on every exit).
    template <typename Change> void ChangeRecordFields(Change change);

    TPatterns *owner_;
    std::vector<TElement *> elements_;
    uint8_t dataMode_ = dmSingle;
    QString fileName_;
    double nominalHeight_ = 60.0;
    double nominalWidth_ = 40.0;
    TPatternSizeType *sizeType_ = nullptr;
    TPatternType *patternType_ = nullptr;
    QString unknownSizeTypeName_;
    TSheetSize sheet_;
    // The product keys of a file whose product is not here (templates not installed, a user
    // product of another machine): written back as read, until another product is chosen.
    QStringList absentProductKeys_;
    bool hasFile_ = false;
    bool changed_ = false;
    bool placesTextByLayout_ = true;
    uint8_t orientation_ = orPortrait;
    std::unique_ptr<TMemoryTable> records_;
    std::unique_ptr<TDataTable> externalTable_;
    std::unique_ptr<TDataConnection> externalDatabase_;
    QString extDataFile_;
    QString extDataPath_;  // the file extDataFile_ named when it was opened
    QString extDataTable_;
    int extDataCodePage_ = 0;
    bool extDataHeaderRow_ = true;
    bool savingAs_ = false;
    // The form the file was read or last written in; none for a new design.
    std::optional<TIniFormat> fileFormat_;
    TKeptFileParts kept_;
    std::shared_ptr<const TPicture> background_;
    uint64_t lastElementId_ = 0;
    std::unique_ptr<TPatternHistory> history_;
    std::unique_ptr<TPatternNotifier> notifier_;
    int viewCount_ = 0;
    // The index of a column fields may name (see FieldColumns) in the current data set, or -1.
    int FieldColumn(const QString &name);
    TRunningNumber runningNumber_;
    int64_t fieldItem_ = 0;
    QDate fieldDate_;
};
