#include "printing/BatchJob.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "catalogue/StartupSettings.h"
#include "patterns/BarcodeElement.h"
#include "patterns/Pattern.h"
#include "patterns/RecordPictures.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "platform/PathKind.h"
#include "platform/PrinterDevice.h"
#include "printing/Calibration.h"
#include "printing/CalibrationSheet.h"
#include "printing/OutputFile.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace {

// Records what the document reports while the design loads: an error box there means the design
// or its data could not be read.
class TLoadReports : public IMessageBoxes {
public:
    TLoadReports() { SetMessageBoxes(this); }
    ~TLoadReports() override { SetMessageBoxes(nullptr); }
    TModalResult Show(TMsgDlgType type, const QString &text, TMsgDlgButtons buttons) override {
        if (type == TMsgDlgType::mtError && firstError.isEmpty()) firstError = text;
        if (type == TMsgDlgType::mtWarning) warnings << text;
        TMsgDlgBtn answer = DefaultButton(buttons);
        return ResultOfButton(answer ? answer : EscapeButton(buttons));
    }
    QString firstError;
    QStringList warnings;
};

// The run's own boxes ("printing has finished") have no one to read them: the exit code and the
// one-line error say it all.
class TQuietBoxes : public IMessageBoxes {
public:
    TQuietBoxes() { SetMessageBoxes(this); }
    ~TQuietBoxes() override { SetMessageBoxes(nullptr); }
    TModalResult Show(TMsgDlgType, const QString &, TMsgDlgButtons buttons) override {
        TMsgDlgBtn answer = DefaultButton(buttons);
        return ResultOfButton(answer ? answer : EscapeButton(buttons));
    }
};

void SetUpCanvas(TPatternCanvas &canvas, const TBatchJob &o) {
    TPattern &p = *canvas.Pattern;
    canvas.LoadLayoutFromPattern();
    // The cells on the sheet are counted on the paper as the run turns it.
    canvas.TurnPrinterToSheet();
    canvas.CropMarks = o.cropMarks;
    if (o.paperCenter) canvas.Options |= coCenter;
    canvas.PageCopies = o.pageCopies;
    // The print dialog's starting values: all records several to a sheet, or one record on
    // every cell.
    const bool severalRecords = p.DataMode() != dmSingle;
    canvas.SetRecordRange(o.records.value_or(severalRecords ? QStringLiteral("All") : QStringLiteral("Current")));
    canvas.SetPositions(o.cells);
    if (o.firstNumber) {
        TRunningNumber number = p.RunningNumber();
        number.start = *o.firstNumber;
        p.SetRunningNumber(number);
    }
    if (o.dataCopies) {
        canvas.DataCopies = *o.dataCopies;
    } else {
        const int cells = canvas.CellsPerPage();
        const int records = p.CurrentDataSet().RecordCount();
        // More records than cells: one pass over the data rather than a sheet per record.
        canvas.DataCopies = severalRecords && records > 0 ? std::max(1, cells / records) : cells;
    }
}

int Fail(QString *errors, int code, const QString &message) {
    if (errors) *errors += message + QLatin1Char('\n');
    return code;
}

// The printer of a run to a PDF file or to a queue. The job writes a PDF file beside its name and
// puts it in place when complete (TPrinterJob).
std::shared_ptr<TQtPrinterDevice> OpenPrinter(const TBatchJob &o, QString *errors) {
    if (!o.output.isEmpty()) return TQtPrinterDevice::PdfFile(o.output);
    if (o.printer.isEmpty()) return nullptr;
    if (!TQtPrinterDevice::QueueExists(o.printer)) {
        Fail(errors, beBadArguments, QStringLiteral("tessara: there is no printer named \"%1\"").arg(o.printer));
        return nullptr;
    }
    return std::make_shared<TQtPrinterDevice>(o.printer);
}

// The run's printer is the current one until the run ends, whichever way it ends.
class TRunPrinter {
public:
    explicit TRunPrinter(std::shared_ptr<TQtPrinterDevice> device) : device_(std::move(device)) {
        if (device_) SetCurrentPrinter(device_);
    }
    ~TRunPrinter() {
        if (device_) SetCurrentPrinter(nullptr);
    }
    TRunPrinter(const TRunPrinter &) = delete;
    TRunPrinter &operator=(const TRunPrinter &) = delete;
    TQtPrinterDevice *operator->() const { return device_.get(); }
    TQtPrinterDevice &operator*() const { return *device_; }
    explicit operator bool() const { return device_ != nullptr; }

private:
    std::shared_ptr<TQtPrinterDevice> device_;
};

// Every file the run reads: the design, its data file with the memo file a dBase or Paradox table
// keeps beside it, its pictures and the product's picture. An output written over one of them
// would destroy what the run is made from.
QStringList RunInputs(const TPattern &p) {
    QStringList inputs{p.FileName()};
    if (p.HasExternalData()) {
        inputs << p.ExtDataFile();
        for (const char *memo : {".dbt", ".mb"})
            inputs << DataFiles::CompanionFile(p.ExtDataFile(), QLatin1String(memo));
    }
    for (const TElement *e : p.Elements())
        if (const TGraphElement *graph = e->AsGraph()) inputs << graph->GraphValues().picturePath_;
    if (p.PatternType() && !p.PatternType()->IsPlain()) inputs << p.PatternType()->BitmapPath();
    inputs.removeAll(QString());
    return inputs;
}

int RunCalibrationSheet(const TBatchJob &o, QString *errors) {
    if (!o.design.isEmpty() || !o.png.isEmpty() || o.output.isEmpty() == o.printer.isEmpty())
        return Fail(errors, beBadArguments,
                    QStringLiteral("tessara: the calibration sheet goes to one printer or PDF file, without a design"));
    if (!SizeTypeCatalogue()) LoadStartupSettings();
    TQuietBoxes quiet;
    try {
        const TRunPrinter device(OpenPrinter(o, errors));
        if (!device) return beBadArguments;
        TPrinterJob job(*device->Printer());
        PrintCalibrationSheet(job, BatchCalibration(o, *device));
    } catch (const std::exception &e) {
        return Fail(errors, bePrintFailed, QStringLiteral("tessara: printing failed: %1").arg(ErrorMessage(e)));
    }
    return beDone;
}

}  // namespace

TCalibration BatchCalibration(const TBatchJob &o, const IPrinterDevice &printer) {
    TCalibration c = o.noCalibration ? TCalibration{} : CalibrationFor(printer);
    if (o.offset) {
        c.OffsetX = o.offset->x();
        c.OffsetY = o.offset->y();
    }
    if (o.scale) {
        c.ScaleX = o.scale->x();
        c.ScaleY = o.scale->y();
    }
    return c.Normalized();
}

int RunBatchJob(const TBatchJob &o, QString *errors) {
    if (o.calibrationSheet) return RunCalibrationSheet(o, errors);
    const int destinations = !o.output.isEmpty() + !o.printer.isEmpty() + !o.png.isEmpty();
    if (o.design.isEmpty() || destinations != 1)
        return Fail(errors, beBadArguments,
                    QStringLiteral("tessara: a print job needs a design and exactly one destination"));
    if (!o.png.isEmpty() && (o.offset || o.scale))
        return Fail(errors, beBadArguments,
                    QStringLiteral("tessara: a picture shows the design as designed; --offset and --scale go to "
                                   "a printer or a PDF file"));
    const QString design = QFileInfo(o.design).absoluteFilePath();
    switch (PathKind(design)) {
    case TPathKind::Missing:
        return Fail(errors, beUnreadable, QStringLiteral("tessara: the design \"%1\" does not exist").arg(o.design));
    case TPathKind::NotAFile:
        // Said before any language is loaded, as the other messages of the command line are.
        return Fail(errors, beUnreadable,
                    QStringLiteral("tessara: the design \"%1\" is not a file: it is %2")
                        .arg(o.design, QLatin1String(NotAFileKindWords(NotAFileKind(design)))));
    case TPathKind::File: break;
    }
    const QString outputPath = o.output.isEmpty() ? o.png : o.output;
    if (!outputPath.isEmpty() && TOutputFile::SameFile(outputPath, design))
        return Fail(errors, beBadArguments,
                    QStringLiteral("tessara: the output \"%1\" is the design itself").arg(outputPath));
    std::unique_ptr<TPattern> pattern;
    {
        TLoadReports reports;
        if (!SizeTypeCatalogue()) {
            LoadStartupSettings();
            // A warning of the start-up (an unknown language) lets the run go on and is printed.
            if (errors)
                for (const QString &warning : reports.warnings) *errors += QStringLiteral("tessara: ") + warning + '\n';
        }
        if (LanguageQuitRequested())
            return Fail(errors, beUnreadable, QStringLiteral("tessara: ") + reports.firstError);
        try {
            pattern = std::make_unique<TPattern>(design);
            pattern->Load();
        } catch (const std::exception &e) {
            return Fail(errors, beUnreadable, QStringLiteral("tessara: %1: %2").arg(o.design, ErrorMessage(e)));
        }
        if (!reports.firstError.isEmpty())
            return Fail(errors, beUnreadable, QStringLiteral("tessara: %1: %2").arg(o.design, reports.firstError));
    }
    // A table of no rows (a text table with its header only) is input with nothing to print, not a
    // failed print.
    if (pattern->ExternalTable() && pattern->ExternalTable()->RecordCount() == 0)
        return Fail(errors, beUnreadable,
                    QStringLiteral("tessara: %1: %2")
                        .arg(o.design, LangString(QStringLiteral("fsDataTableEmpty")).arg(pattern->ExtDataFile())));
    // A print run asks whether to print without them; here no one can answer, and the output
    // would not be what the design shows.
    const auto picturesNotFound = [&](const QStringList &missing) {
        return Fail(
            errors, beUnreadable,
            QStringLiteral("tessara: %1: pictures not found: %2").arg(o.design, missing.join(QStringLiteral("; "))));
    };
    if (const QStringList missing = pattern->MissingPictures(); !missing.isEmpty()) return picturesNotFound(missing);

    for (const QString &input : RunInputs(*pattern))
        if (!outputPath.isEmpty() && TOutputFile::SameFile(outputPath, input))
            return Fail(errors, beBadArguments,
                        QStringLiteral("tessara: the output \"%1\" is a file the design is printed from: %2")
                            .arg(outputPath, input));

    TQuietBoxes quiet;
    const TRunPrinter device(OpenPrinter(o, errors));
    if (o.png.isEmpty() && !device) return beBadArguments;
    QString notes;
    try {
        TPatternCanvas canvas(nullptr, pattern.get(), pdScreen);
        SetUpCanvas(canvas, o);
        canvas.CheckRecordRange();
        canvas.CheckRunSize();
        // The pictures the run's records name, each file once, with the records that lack it.
        if (const QStringList missing = MissingRecordPictureLines(
                MissingRecordPictures(*pattern, canvas.RunRecordSpans()));
            !missing.isEmpty())
            return picturesNotFound(missing);
        // Nor does it print codes the records' data cannot make.
        if (const QStringList bad = BadRecordBarcodeLines(BadRecordBarcodes(*pattern, canvas.RunRecordSpans()));
            !bad.isEmpty())
            return Fail(errors, beUnreadable,
                        QStringLiteral("tessara: %1: barcodes that cannot be made: %2")
                            .arg(o.design, bad.join(QStringLiteral("; "))));
        if (canvas.CellsPerPage() < canvas.LayoutCells())
            notes = QStringLiteral("tessara: warning: ") + canvas.CellsOnSheetNote() + QLatin1Char('\n');
        const int savedRecNo = pattern->CurrentDataSet().RecNo();
        if (!o.png.isEmpty()) {
            if (o.page > canvas.PageCount())
                return Fail(
                    errors, beBadArguments,
                    QStringLiteral("tessara: the run has %1 pages, not %2").arg(canvas.PageCount()).arg(o.page));
            // The picture goes to a temporary file beside the target, renamed into place only when
            // complete.
            TOutputFile picture(o.png);
            canvas.SetScale(o.zoom);
            canvas.TurnPrinterToSheet();
            const TSinglePoint size = canvas.PageSize();
            QImage image(RoundHalfEven(size.X), RoundHalfEven(size.Y), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::TextAntialiasing);
                canvas.Canvas = &painter;
                canvas.DrawPage(o.page);
            }
            pattern->GoToRecord(savedRecNo);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
                return Fail(errors, bePrintFailed, QStringLiteral("tessara: cannot write \"%1\"").arg(o.png));
            picture.Write(bytes);
            picture.Commit();
        } else {
            TPrinterJob job(*device->Printer());
            canvas.Calibration = BatchCalibration(o, *device);
            RunPrint(canvas, job, savedRecNo);
        }
    } catch (const ERecordRangeError &e) {
        return Fail(errors, beBadArguments, QStringLiteral("tessara: ") + e.Message());
    } catch (const ERunSizeError &e) {
        return Fail(errors, beBadArguments, QStringLiteral("tessara: ") + e.Message());
    } catch (const EInputError &e) {
        return Fail(errors, beUnreadable, QStringLiteral("tessara: %1: %2").arg(o.design, e.Message()));
    } catch (const std::exception &e) {
        return Fail(errors, bePrintFailed, QStringLiteral("tessara: printing failed: %1").arg(ErrorMessage(e)));
    }
    if (errors) *errors += notes;
    return beDone;
}
