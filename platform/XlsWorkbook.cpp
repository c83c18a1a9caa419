#include "platform/Workbook.h"
#include "platform/XlsReply.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <functional>

// Old binary Excel workbooks (.xls) are read by libfreexl (platform/XlsFreexl) in a program of their
// own, tessara-xls: freexl reads past its own buffers on some damaged files, and a fault there must
// cost that program only, never the designer and the design open in it. This reader runs the
// program once for the list of sheets and once per sheet read, and streams its reply (XlsReply.h)
// into the sheet as it arrives. A reading that crashes, fails or takes too long refuses the file as
// damaged; what the program itself refuses (a password, no .xls) comes with its own message.

namespace DataFiles {

namespace {

// How long one run of the reading program may take; past it, the file counts as damaged. freexl
// reads the whole workbook before answering, so this bounds the largest sheets' reading too.
constexpr int kReadSeconds = 60;

// The program beside the running one, unless TESSARA_XLS_READER names another.
QString ReaderProgram() {
    QString named = qEnvironmentVariable("TESSARA_XLS_READER");
    if (!named.isEmpty()) return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tessara-xls"));
}

EDataError MalformedReply(const QString &fileName) {
    return FileError(fileName, QStringLiteral("is damaged: the reader of .xls files gave a malformed reply"));
}

// One record of the reply.
struct TRecord {
    quint8 tag = 0;
    qint32 row = 0;
    qint32 column = 0;
    QString text;
};

// One run of the reading program over a file.
class TXlsRun {
public:
    TXlsRun(const QString &fileName, const QString &what, const QLocale &locale)
        : fileName_(fileName), program_(ReaderProgram()), deadline_(std::chrono::seconds(kReadSeconds)) {
        if (!QFileInfo(program_).isExecutable())
            throw FileError(fileName_, QStringLiteral("cannot be read: the reader of .xls files (%1) is missing")
                                           .arg(QDir::toNativeSeparators(program_)));
        process_.setProgram(program_);
        process_.setArguments({fileName_, what, locale.name()});
        process_.setStandardInputFile(QProcess::nullDevice());
        // What it writes there is for its developers (a sanitizer's report on a damaged file);
        // the file's user gets the message below.
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QIODevice::ReadOnly);
        if (!process_.waitForStarted(static_cast<int>(deadline_.remainingTime())))
            throw FileError(fileName_, QStringLiteral("cannot be read: the reader of .xls files (%1) does not start")
                                           .arg(QDir::toNativeSeparators(program_)));
        reply_.setDevice(&process_);
        reply_.setVersion(XlsReply::kVersion);
    }
    TXlsRun(const TXlsRun &) = delete;
    TXlsRun &operator=(const TXlsRun &) = delete;
    ~TXlsRun() {
        // Left early (a sheet past its limits): the program has nothing more to say.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Hands each sheet or cell record to `take` as it arrives, until the end mark. Throws EDataError
    // naming the file for what the program refuses and for a reading that does not end well.
    void Read(const std::function<void(const TRecord &)> &take) {
        TRecord record;
        for (;;) {
            if (!NextRecord(record)) {
                WaitForMore();
                continue;
            }
            if (record.tag == XlsReply::kSheet || record.tag == XlsReply::kCell) {
                take(record);
                continue;
            }
            Finish();
            if (record.tag == XlsReply::kError) throw EDataError(record.text);
            if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) throw Stopped();
            return;
        }
    }

private:
    // Reads the next whole record, or nothing when only part of it has come yet.
    bool NextRecord(TRecord &record) {
        reply_.startTransaction();
        reply_ >> record.tag;
        switch (record.tag) {
        case XlsReply::kSheet:
        case XlsReply::kError: reply_ >> record.text; break;
        case XlsReply::kCell: reply_ >> record.row >> record.column >> record.text; break;
        case XlsReply::kEnd: break;
        default:
            if (reply_.status() == QDataStream::ReadPastEnd) break;
            throw Malformed();
        }
        if (reply_.commitTransaction()) return true;
        if (reply_.status() != QDataStream::ReadPastEnd) throw Malformed();
        return false;
    }

    // Waits for more of the reply; throws when none can come.
    void WaitForMore() {
        const qint64 before = process_.bytesAvailable();
        if (process_.waitForReadyRead(static_cast<int>(deadline_.remainingTime()))) return;
        // The program's last words may have come with its end.
        if (process_.bytesAvailable() > before) return;
        if (process_.state() != QProcess::NotRunning) throw Overdue();
        if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) throw Stopped();
        throw Malformed();
    }

    // Waits for the program to end after its last record.
    void Finish() {
        if (process_.waitForFinished(static_cast<int>(deadline_.remainingTime()))) return;
        if (process_.state() != QProcess::NotRunning) throw Overdue();
    }

    EDataError Stopped() const {
        if (process_.exitStatus() != QProcess::NormalExit)
            return FileError(fileName_, QStringLiteral("is damaged: the reader of .xls files crashed on it"));
        return FileError(fileName_, QStringLiteral("is damaged: the reader of .xls files failed on it (exit code %1)")
                                        .arg(process_.exitCode()));
    }
    EDataError Malformed() const { return MalformedReply(fileName_); }
    // Ends a reading past its time.
    EDataError Overdue() {
        process_.kill();
        process_.waitForFinished();
        return FileError(fileName_,
                         QStringLiteral("is damaged: reading it took longer than %1 seconds").arg(kReadSeconds));
    }

    QString fileName_;
    QString program_;
    QDeadlineTimer deadline_;
    QProcess process_;
    QDataStream reply_;
};

class TXlsReader : public TWorkbookReader {
public:
    TXlsReader(QString fileName, const OpenOptions &options) : fileName_(std::move(fileName)), locale_(options.locale) {
        TXlsRun run(fileName_, QString::fromLatin1(XlsReply::kListArgument), locale_);
        run.Read([this](const TRecord &record) {
            if (record.tag != XlsReply::kSheet) throw Malformed();
            sheets_.push_back({record.text, false});
        });
    }

    std::vector<TSheetInfo> Sheets() const override { return sheets_; }

    void ReadSheet(int index, TSheetBuilder &sheet) const override {
        TXlsRun run(fileName_, QString::number(index), locale_);
        run.Read([this, &sheet](const TRecord &record) {
            if (record.tag != XlsReply::kCell) throw Malformed();
            sheet.AddCell(record.row, record.column, record.text);
        });
    }

private:
    EDataError Malformed() const { return MalformedReply(fileName_); }

    QString fileName_;
    QLocale locale_;
    std::vector<TSheetInfo> sheets_;
};

}  // namespace

std::unique_ptr<TWorkbookReader> OpenXlsReader(const QString &fileName, const OpenOptions &options) {
    return std::make_unique<TXlsReader>(fileName, options);
}

}  // namespace DataFiles
