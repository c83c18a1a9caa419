/*
 * Runs a print without any window from a command line. The arguments are parsed into options and
 * checked first. The design then loads while a temporary message-box handler records any error
 * box. A second handler then answers the run's own boxes with their default buttons. The options
 * set up a screen canvas, which either paints one page into a PNG image or drives the shared print
 * run on a PDF file or printer queue made the current printer. Every failure adds one line to the
 * error text and returns one of the TBatchExit codes, and the argc/argv entry makes an offscreen
 * application when none exists yet.
 */
#include "printing/BatchPrint.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"
#include "settings/AppPaths.h"
#include "settings/LanguageStrings.h"
#include "settings/UserSettings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The command line as parsed; `page` stays 0 until given or defaulted for a picture, and `help`
// skips every check that follows the loop.
struct TBatchOptions {
    QString design;
    QString output;
    QString printer;
    std::optional<QString> records;
    QString cells;
    std::optional<int> dataCopies;
    int pageCopies = 1;
    uint8_t cropMarks = cmCross;
    bool paperCenter = false;
    int page = 0;
    QString png;
    int zoom = 100;
    bool help = false;
};

class EBadArguments : public EError {
public:
    using EError::EError;
};

// toInt fails on anything but a whole number, including one too large for int; for example
// "--page-copies 0" is refused because its minimum is 1.
int ParseNumber(const QString &option, const QString &value, int minimum) {
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < minimum) throw EBadArguments(QStringLiteral("%1 needs a whole number of at least %2, not \"%3\"").arg(option).arg(minimum).arg(value));
    return n;
}

// An option that takes a value consumes the next argument through `value`, which advances `i`, so
// "--cells --zoom" reads "--zoom" as the cell list; an option given twice keeps its last value.
TBatchOptions ParseArguments(const QStringList &args) {
    TBatchOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto value = [&]() -> QString {
            // An option at the very end of the list has no value to take, which is an error rather
            // than an empty value.
            if (i + 1 >= args.size()) throw EBadArguments(arg + QStringLiteral(" needs a value"));
            return args.at(++i);
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) o.help = true;
        else if (arg == QLatin1String("--print")) o.design = value();
        else if (arg == QLatin1String("--output")) o.output = value();
        else if (arg == QLatin1String("--printer")) o.printer = value();
        else if (arg == QLatin1String("--records")) o.records = value();
        else if (arg == QLatin1String("--cells")) o.cells = value();
        else if (arg == QLatin1String("--data-copies")) o.dataCopies = ParseNumber(arg, value(), 0);
        else if (arg == QLatin1String("--page-copies")) o.pageCopies = ParseNumber(arg, value(), 1);
        else if (arg == QLatin1String("--paper-center")) o.paperCenter = true;
        else if (arg == QLatin1String("--page")) o.page = ParseNumber(arg, value(), 1);
        else if (arg == QLatin1String("--png")) o.png = value();
        else if (arg == QLatin1String("--zoom")) o.zoom = ParseNumber(arg, value(), 1);
        else if (arg == QLatin1String("--crop-marks")) {
            const QString kind = value();
            if (kind == QLatin1String("none")) o.cropMarks = cmNone;
            else if (kind == QLatin1String("cross")) o.cropMarks = cmCross;
            else if (kind == QLatin1String("edge")) o.cropMarks = cmEdge;
            else throw EBadArguments(QStringLiteral("--crop-marks is none, cross or edge, not \"%1\"").arg(kind));
        } else throw EBadArguments(QStringLiteral("unknown argument \"%1\" (see --help)").arg(arg));
    }
    // Help returns before the checks, so "--help" with no design or destination is still valid.
    if (o.help) return o;
    if (o.design.isEmpty()) throw EBadArguments(QStringLiteral("--print needs a design file"));
    // The booleans are summed as 0 or 1, so "--output a.pdf --png b.png" counts 2 and is refused,
    // as is giving none.
    const int targets = !o.output.isEmpty() + !o.printer.isEmpty() + !o.png.isEmpty();
    if (targets != 1) throw EBadArguments(QStringLiteral("give exactly one of --output FILE.pdf, --printer NAME or --png FILE"));
    // Defaulting the page before the next check keeps a picture without --page valid, while an
    // explicit --page without --png is refused; ParseNumber already keeps an explicit page at 1 or
    // more.
    if (!o.png.isEmpty() && o.page == 0) o.page = 1;
    if (o.page > 0 && o.png.isEmpty()) throw EBadArguments(QStringLiteral("--page goes with --png"));
    if (o.zoom > 1000) throw EBadArguments(QStringLiteral("--zoom is at most 1000"));
    return o;
}

// Records what the document reports while the design loads: an error box there means the design
// or its data could not be read.
class LoadReports : public IMessageBoxes {
public:
    // Registration is global and the destructor clears it rather than restoring a previous
    // handler, so this object's scope must end before another handler is registered.
    LoadReports() { SetMessageBoxes(this); }
    ~LoadReports() override { SetMessageBoxes(nullptr); }
    // Only the first error box is kept. Each box is answered with its default button, or its
    // escape button when the default is none, so nothing waits for a user.
    TModalResult Show(TMsgDlgType type, const QString &text, TMsgDlgButtons buttons) override {
        if (type == TMsgDlgType::mtError && firstError.isEmpty()) firstError = text;
        TMsgDlgBtn answer = DefaultButton(buttons);
        return ResultOfButton(answer ? answer : EscapeButton(buttons));
    }
    QString firstError;
};

// The run's own boxes ("printing has finished") have no one to read them: the exit code and the
// one-line error say it all.
class QuietBoxes : public IMessageBoxes {
public:
    QuietBoxes() { SetMessageBoxes(this); }
    ~QuietBoxes() override { SetMessageBoxes(nullptr); }
    TModalResult Show(TMsgDlgType, const QString &, TMsgDlgButtons buttons) override {
        TMsgDlgBtn answer = DefaultButton(buttons);
        return ResultOfButton(answer ? answer : EscapeButton(buttons));
    }
};

// DataCopies is worked out last, after the record range and the cells are set, because it reads
// CellsPerPage and the record count.
void SetUpCanvas(TPatternCanvas &canvas, const TBatchOptions &o) {
    TPattern &p = *canvas.Pattern;
    canvas.LoadLayoutFromPattern();
    canvas.CropMarks = o.cropMarks;
    if (o.paperCenter) canvas.Options |= coCenter;
    canvas.PageCopies = o.pageCopies;
    // The print dialog's starting values: all records several to a sheet, or one record on
    // every cell.
    const bool severalRecords = p.DataMode() != dmSingle;
    canvas.SetRecordRange(o.records.value_or(severalRecords ? QStringLiteral("All") : QStringLiteral("Current")));
    canvas.SetPositions(o.cells);
    if (o.dataCopies) {
        canvas.DataCopies = *o.dataCopies;
    } else {
        const int cells = canvas.CellsPerPage();
        const int records = p.CurrentDataSet().RecordCount();
        // More records than cells: one pass over the data rather than a sheet per record.
        canvas.DataCopies = severalRecords && records > 0 ? std::max(1, cells / records) : cells;
    }
}

// Appends one line and hands the code back, so callers can write `return Fail(...)`.
int Fail(QString *errors, int code, const QString &message) {
    if (errors) *errors += message + QLatin1Char('\n');
    return code;
}

}  // namespace

// Only "--print" is looked for, anywhere in the list; "--help" on its own is not a batch command.
bool IsBatchPrintCommand(const QStringList &arguments) {
    return arguments.contains(QStringLiteral("--print"));
}

QString BatchPrintHelp() {
    return QStringLiteral(
        "Usage: tessara --print DESIGN.tqp (--output FILE.pdf | --printer NAME | --png FILE) [options]\n"
        "Prints a design without opening a window, as the print dialog would.\n"
        "\n"
        "  --output FILE.pdf      write the sheets into a PDF file (A4, 600 dpi)\n"
        "  --printer NAME         send them to a printer queue of this machine\n"
        "  --png FILE             write one page as a picture, as the preview shows it\n"
        "  --page N               the page for --png (default 1)\n"
        "  --zoom PERCENT         the scale of the picture for --png (default 100: 5 pixels per mm)\n"
        "  --records RANGE        All, Current, or a list such as 1-5,8,10-12\n"
        "                         (default: All for designs with several records, else Current)\n"
        "  --cells RANGE          the cells of each sheet to fill, numbered row by row (default: all)\n"
        "  --data-copies N        copies of the data (default: as the print dialog offers)\n"
        "  --page-copies N        copies of each sheet, printed one after another (default 1)\n"
        "  --crop-marks KIND      none, cross or edge, for products that are cut (default cross)\n"
        "  --paper-center         centre the sheet's grid on the paper (printers and PDF only)\n"
        "  --help                 this text\n"
        "\n"
        "Exit codes: 0 done, 1 bad arguments, 2 a design or data that cannot be read, 3 printing failed.\n");
}

int RunBatchPrint(const QStringList &arguments, QString *errors) {
    TBatchOptions o;
    try {
        o = ParseArguments(arguments);
    } catch (const EError &e) {
        return Fail(errors, beBadArguments, QStringLiteral("tessara: ") + e.Message());
    }
    if (o.help) {
        std::fputs(BatchPrintHelp().toLocal8Bit().constData(), stdout);
        return beDone;
    }

    // Made absolute before the existence check; the messages still quote the name as the user gave
    // it.
    const QString design = QFileInfo(o.design).absoluteFilePath();
    if (!QFileInfo(design).isFile())
        return Fail(errors, beUnreadable, QStringLiteral("tessara: the design \"%1\" does not exist").arg(o.design));
    std::unique_ptr<TPattern> pattern;
    {
        LoadReports reports;
        // Startup settings load only when the catalogue is not loaded yet, inside `reports`, so
        // error boxes raised while loading them are recorded too.
        if (!SizeTypeCatalogue()) LoadStartupSettings();
        if (LanguageQuitRequested())
            return Fail(errors, beUnreadable, QStringLiteral("tessara: ") + reports.firstError);
        // A design can fail by throwing or by showing an error box while it loads; both give exit
        // code 2.
        try {
            pattern = std::make_unique<TPattern>(design);
            pattern->Load();
        } catch (const std::exception &e) {
            return Fail(errors, beUnreadable, QStringLiteral("tessara: %1: %2").arg(o.design, ErrorMessage(e)));
        }
        if (!reports.firstError.isEmpty())
            return Fail(errors, beUnreadable, QStringLiteral("tessara: %1: %2").arg(o.design, reports.firstError));
    }

    // Registered only after the scope of `reports` has ended, whose destructor would otherwise
    // clear this registration.
    QuietBoxes quiet;
    std::shared_ptr<TQtPrinterDevice> device;
    // A picture leaves `device` null; that is safe because the picture branch returns before
    // `device` is used.
    if (!o.output.isEmpty()) {
        device = TQtPrinterDevice::PdfFile(QFileInfo(o.output).absoluteFilePath());
    } else if (!o.printer.isEmpty()) {
        // An unknown queue is treated as a bad argument (1), not as a print failure.
        if (!TQtPrinterDevice::QueueExists(o.printer))
            return Fail(errors, beBadArguments, QStringLiteral("tessara: there is no printer named \"%1\"").arg(o.printer));
        device = std::make_shared<TQtPrinterDevice>(o.printer);
    }
    if (device) SetCurrentPrinter(device);

    try {
        TPatternCanvas canvas(nullptr, pattern.get(), pdScreen);
        SetUpCanvas(canvas, o);
        // The record that is current once the canvas is set up, put back after a picture is drawn
        // and handed to RunPrint.
        const int savedRecNo = pattern->CurrentDataSet().RecNo();
        if (!o.png.isEmpty()) {
            if (o.page > canvas.PageCount())
                return Fail(errors, beBadArguments, QStringLiteral("tessara: the run has %1 pages, not %2").arg(canvas.PageCount()).arg(o.page));
            // The scale is set before PageSize is read, so the image's pixel size follows the
            // zoom.
            canvas.SetScale(o.zoom);
            const TSinglePoint size = canvas.PageSize();
            // The image is filled with white first, so anything the page does not paint shows as
            // white paper.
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
            if (!image.save(o.png, "PNG"))
                return Fail(errors, bePrintFailed, QStringLiteral("tessara: cannot write \"%1\"").arg(o.png));
            return beDone;
        }
        // Exactly one destination was allowed and the picture branch returned, so `device` is a
        // PDF file or a printer here.
        TPrinterJob job(*device->Printer());
        RunPrint(canvas, job, savedRecNo);
    } catch (const std::exception &e) {
        return Fail(errors, bePrintFailed, QStringLiteral("tessara: printing failed: %1").arg(ErrorMessage(e)));
    }
    return beDone;
}

namespace {
// A batch run says what happened in one line of its own; the toolkit's notes on its environment
// (a missing runtime folder, font fallbacks) would bury it. TESSARA_DEBUG shows them again.
void QuietToolkit(QtMsgType type, const QMessageLogContext &, const QString &message) {
    // Everything except fatal messages is dropped unless TESSARA_DEBUG is set.
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("TESSARA_DEBUG"))
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
}  // namespace

int RunBatchPrint(int argc, char **argv) {
    // The handler is installed before the application is made, so notes raised while it starts are
    // muted too.
    qInstallMessageHandler(QuietToolkit);
    std::unique_ptr<QGuiApplication> app;
    // Offscreen is chosen only when no platform is named and neither an X11 nor a Wayland display
    // is set; an existing application object is reused as it is.
    if (!QCoreApplication::instance()) {
        // A batch run needs fonts and painting, not a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QStringList arguments;
    // argv[0] is the program and is skipped; the rest are decoded from the local 8-bit encoding.
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QString errors;
    const int code = RunBatchPrint(arguments, &errors);
    // The collected errors go to stderr once, after the run, one line each.
    if (!errors.isEmpty()) std::fputs(errors.toLocal8Bit().constData(), stderr);
    return code;
}
