/*
 * Turns the program's arguments into one of four commands and, for a batch print, into a TBatchJob
 * that RunBatchJob carries out. CommandOf scans the raw argv before any application object exists,
 * and help and version are answered from text alone. The argc/argv RunBatchPrint prepares the
 * process: a quiet message handler, an ignored file-size signal and a display-free QGuiApplication
 * if none exists. It then converts the arguments and calls the QStringList overload, which runs
 * ParseArguments and passes the job on. A rejected argument ends the run before any printing, as
 * one line beginning "tessara: " with the bad-arguments exit code.
 */
#include "app/CommandLine.h"

#include "platform/Errors.h"
#include "printing/BatchJob.h"

#include <QGuiApplication>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Every rejection during parsing throws this; RunBatchPrint catches it through its EError base and
// returns beBadArguments.
class EBadArguments : public EError {
public:
    using EError::EError;
};

// The value must convert completely to an int and be at least minimum; for example "--page-copies
// 0" with minimum 1 throws and names the option, the minimum and the text given.
int ParseNumber(const QString &option, const QString &value, int minimum) {
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < minimum)
        throw EBadArguments(
            QStringLiteral("%1 needs a whole number of at least %2, not \"%3\"").arg(option).arg(minimum).arg(value));
    return n;
}

// Any whole number a running number can start at, negative ones included.
int64_t ParseWholeNumber(const QString &option, const QString &value) {
    bool ok = false;
    // Surrounding spaces are trimmed before the conversion, so " -5 " gives -5.
    const qlonglong n = value.trimmed().toLongLong(&ok);
    if (!ok) throw EBadArguments(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(option, value));
    return n;
}

// "X,Y": two numbers within +/-limit, in whole steps (0.1 mm or 0.01 %).
QPointF ParsePair(const QString &option, const QString &value, double limit, double step, const char *unit) {
    // A wrong number of commas ("1", "1,2,3") fails at once, and an empty part ("1,") fails its
    // conversion below.
    const QStringList parts = value.split(QLatin1Char(','));
    // Builds, but does not throw, the one message every failure shares, so each check reads "throw
    // fail()".
    const auto fail = [&] {
        return EBadArguments(QStringLiteral("%1 needs X,Y in %2 within +/-%3 in steps of %4, not \"%5\"")
                                 .arg(option, QLatin1String(unit))
                                 .arg(limit)
                                 .arg(step)
                                 .arg(value));
    };
    if (parts.size() != 2) throw fail();
    std::array<double, 2> xy{};
    for (size_t i = 0; i < xy.size(); ++i) {
        bool ok = false;
        const double v = parts[static_cast<qsizetype>(i)].trimmed().toDouble(&ok);
        // Both checks allow for binary rounding: with a step of 0.1, "0.3" gives
        // 2.9999999999999996 steps, within 1e-6 of 3 and so accepted, while "1.25" gives 12.5
        // steps and is rejected. The 1e-9 lets a value equal to the limit through. isfinite
        // rejects "inf" and "nan" even when the conversion reports success.
        const double steps = v / step;
        if (!ok || !std::isfinite(v) || std::abs(v) > limit + 1e-9 || std::abs(steps - std::round(steps)) > 1e-6)
            throw fail();
        xy[i] = v;
    }
    return {xy[0], xy[1]};
}

// Reads the options in one pass; a repeated option keeps its last value. It then checks the
// combinations: a calibration sheet needs exactly one of PDF or printer and no design, and a
// design print needs a design and exactly one target.
TBatchJob ParseArguments(const QStringList &args) {
    TBatchJob o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Takes the next argument as this option's value by advancing i, so the loop's own ++i
        // moves past it; an option given last with no value throws.
        const auto value = [&]() -> QString {
            if (i + 1 >= args.size()) throw EBadArguments(arg + QStringLiteral(" needs a value"));
            return args.at(++i);
        };
        if (arg == QLatin1String("--print"))
            o.design = value();
        else if (arg == QLatin1String("--output"))
            o.output = value();
        else if (arg == QLatin1String("--printer"))
            o.printer = value();
        else if (arg == QLatin1String("--records"))
            o.records = value();
        else if (arg == QLatin1String("--cells"))
            o.cells = value();
        else if (arg == QLatin1String("--data-copies"))
            o.dataCopies = ParseNumber(arg, value(), 0);
        else if (arg == QLatin1String("--first-number"))
            o.firstNumber = ParseWholeNumber(arg, value());
        else if (arg == QLatin1String("--page-copies"))
            o.pageCopies = ParseNumber(arg, value(), 1);
        else if (arg == QLatin1String("--paper-center"))
            o.paperCenter = true;
        else if (arg == QLatin1String("--page"))
            o.page = ParseNumber(arg, value(), 1);
        else if (arg == QLatin1String("--png"))
            o.png = value();
        else if (arg == QLatin1String("--zoom"))
            o.zoom = ParseNumber(arg, value(), 1);
        else if (arg == QLatin1String("--offset"))
            o.offset = ParsePair(arg, value(), TCalibration::kMaxOffsetMm, TCalibration::kOffsetStep, "mm");
        else if (arg == QLatin1String("--scale"))
            o.scale = ParsePair(arg, value(), TCalibration::kMaxScalePercent, TCalibration::kScaleStep, "%");
        else if (arg == QLatin1String("--calibration-sheet"))
            o.calibrationSheet = true;
        else if (arg == QLatin1String("--calibration")) {
            // Only "none" is accepted, and it only sets noCalibration.
            const QString kind = value();
            if (kind != QLatin1String("none"))
                throw EBadArguments(QStringLiteral("--calibration takes only none, not \"%1\"").arg(kind));
            o.noCalibration = true;
        } else if (arg == QLatin1String("--crop-marks")) {
            const QString kind = value();
            if (kind == QLatin1String("none"))
                o.cropMarks = cmNone;
            else if (kind == QLatin1String("cross"))
                o.cropMarks = cmCross;
            else if (kind == QLatin1String("edge"))
                o.cropMarks = cmEdge;
            else
                throw EBadArguments(QStringLiteral("--crop-marks is none, cross or edge, not \"%1\"").arg(kind));
        } else
            throw EBadArguments(QStringLiteral("unknown argument \"%1\" (see --help)").arg(arg));
    }
    // Each target that was given a non-empty value adds one, so the count runs from 0 to 3.
    const int targets = !o.output.isEmpty() + !o.printer.isEmpty() + !o.png.isEmpty();
    // A calibration sheet returns here, so the design, --png, --page and --zoom checks below never
    // apply to it.
    if (o.calibrationSheet) {
        if (!o.design.isEmpty()) throw EBadArguments(QStringLiteral("--calibration-sheet prints no design"));
        if (!o.png.isEmpty() || targets != 1)
            throw EBadArguments(QStringLiteral("--calibration-sheet needs one of --output FILE.pdf or --printer NAME"));
        return o;
    }
    if (o.design.isEmpty()) throw EBadArguments(QStringLiteral("--print needs a design file"));
    if (targets != 1)
        throw EBadArguments(QStringLiteral("give exactly one of --output FILE.pdf, --printer NAME or --png FILE"));
    // A --png picture rejects offset, scale and noCalibration when any of them is set.
    if (!o.png.isEmpty() && (o.offset || o.scale || o.noCalibration))
        throw EBadArguments(
            QStringLiteral("--png shows the design as designed: no --offset, --scale or --calibration"));
    // 0 means --page was not given, since the option itself demands at least 1. The default is
    // filled in before the next check, so "--output a.pdf --page 2" is rejected, while "--png
    // a.png" alone renders page 1.
    if (!o.png.isEmpty() && o.page == 0) o.page = 1;
    if (o.page > 0 && o.png.isEmpty()) throw EBadArguments(QStringLiteral("--page goes with --png"));
    // ParseNumber has already required at least 1, so zoom runs from 1 to 1000.
    if (o.zoom > 1000) throw EBadArguments(QStringLiteral("--zoom is at most 1000"));
    return o;
}

// An exact comparison, so a joined form such as "--print=a.tqp" is not recognised here.
bool IsOption(const char *arg, const char *option) { return std::strcmp(arg, option) == 0; }

// A batch run says what happened in one line of its own; the toolkit's notes on its environment
// (a missing runtime folder, font fallbacks) would bury it. TESSARA_DEBUG shows them again.
void QuietToolkit(QtMsgType type, const QMessageLogContext &, const QString &message) {
    // Fatal messages are always printed; every other kind is printed only when TESSARA_DEBUG is
    // set.
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("TESSARA_DEBUG"))
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

// Help and version win as soon as they are met, even after --print: "tessara --print a.tqp --help"
// answers Help. Without either, --print or --calibration-sheet anywhere selects the batch print;
// anything else opens the designer.
TCommand CommandOf(int argc, char **argv) {
    TCommand command = TCommand::Designer;
    for (int i = 1; i < argc; ++i) {
        if (IsOption(argv[i], "--help") || IsOption(argv[i], "-h")) return TCommand::Help;
        if (IsOption(argv[i], "--version")) return TCommand::Version;
        if (IsOption(argv[i], "--print") || IsOption(argv[i], "--calibration-sheet")) command = TCommand::BatchPrint;
    }
    return command;
}

// TESSARA_VERSION is pasted into the literal, so it must expand to a string literal.
QString ProgramVersion() { return QStringLiteral("tessara " TESSARA_VERSION "\n"); }

QString ProgramHelp() {
    return QStringLiteral(
        "Usage: tessara [DESIGN.tqp ...]\n"
        "       tessara --print DESIGN.tqp (--output FILE.pdf | --printer NAME | --png FILE) [options]\n"
        "       tessara --calibration-sheet (--output FILE.pdf | --printer NAME) [--offset X,Y] [--scale X,Y]\n"
        "Opens the designer with the designs given, or prints a design without opening a window,\n"
        "as the print dialog would.\n"
        "\n"
        "  --output FILE.pdf      write the sheets into a PDF file (the design's sheet, A4 by default; 600 dpi)\n"
        "  --printer NAME         send them to a printer queue of this machine\n"
        "  --png FILE             write one page as a picture, as the preview shows it\n"
        "  --page N               the page for --png (default 1)\n"
        "  --zoom PERCENT         the scale of the picture for --png (default 100: 5 pixels per mm)\n"
        "  --records RANGE        All, Current, or a list such as 1-5,8,10-12\n"
        "                         (default: All for designs with several records, else Current)\n"
        "  --cells RANGE          the cells of each sheet to fill, numbered row by row (default: all)\n"
        "  --data-copies N        copies of the data (default: as the print dialog offers)\n"
        "  --page-copies N        copies of each sheet, printed one after another (default 1)\n"
        "  --first-number N       the first running number ({#} in texts) of this run, in place of\n"
        "                         the design's; the design file is never changed\n"
        "  --crop-marks KIND      none, cross or edge, for products that are cut (default cross)\n"
        "  --paper-center         centre the sheet's grid on the paper (printers and PDF only)\n"
        "  --calibration none     print without the printer's calibration\n"
        "  --offset X,Y           move the print by X,Y mm for this run (0.1 mm steps, within +/-20)\n"
        "  --scale X,Y            stretch it by X,Y percent for this run (0.01 % steps, within +/-3)\n"
        "                         (a printer's run uses its calibration from the print dialog's\n"
        "                         \"Calibrate...\"; a PDF file only when that asks for it, or with\n"
        "                         --offset or --scale)\n"
        "  --help, -h             this text\n"
        "  --version              the program's version\n"
        "\n"
        "Exit codes: 0 done, 1 bad arguments, 2 a design or data that cannot be read, 3 printing failed.\n");
}

// A parse failure returns before RunBatchJob runs. With a null errors pointer, its message is
// dropped and only the code remains.
int RunBatchPrint(const QStringList &arguments, QString *errors) {
    TBatchJob job;
    try {
        job = ParseArguments(arguments);
    } catch (const EError &e) {
        if (errors) *errors += QStringLiteral("tessara: ") + e.Message() + QLatin1Char('\n');
        return beBadArguments;
    }
    return RunBatchJob(job, errors);
}

int RunBatchPrint(int argc, char **argv) {
    // Installed before the application object is made, so notes printed while the toolkit starts
    // are held back too.
    qInstallMessageHandler(QuietToolkit);
    // A file-size limit makes a write fail (and the run say so) instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::unique_ptr<QGuiApplication> app;
    // An application object is made only when none exists. The unique_ptr keeps it alive for the
    // whole run and deletes it on return.
    if (!QCoreApplication::instance()) {
        // A batch run needs fonts and painting, not a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QStringList arguments;
    // argv[0] is the program's name and is skipped, matching what the QStringList overload
    // expects.
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QString errors;
    const int code = RunBatchPrint(arguments, &errors);
    // Messages are gathered during the run and written to stderr once, at the end.
    if (!errors.isEmpty()) std::fputs(errors.toLocal8Bit().constData(), stderr);
    return code;
}
