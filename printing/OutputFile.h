#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A file a print run writes (a PDF, a page picture), put in place only when it is complete: the
// run writes a temporary file beside the target, and Commit checks it and renames it over the
// target in one step. A run that fails part-way leaves the target as it was (a PDF already there
// stays whole), and a failed write is an error that names the file and the reason. Every file the
// program prints into goes through here, whatever its name: the print dialog's and pack printing's
// PDF files (see TPrinterJob), and the batch's PDF files and pictures.
class TOutputFile {
public:
    // Throws EError when the target cannot take a file: a folder, a device or a pipe (replacing
    // one would break the system), or a folder that cannot be written (with the system's reason).
    explicit TOutputFile(const QString &target);
    ~TOutputFile();
    TOutputFile(const TOutputFile &) = delete;
    TOutputFile &operator=(const TOutputFile &) = delete;

    const QString &Target() const { return target_; }
    // Where a printer writes a PDF file.
    const QString &TemporaryPath() const { return temporary_; }
    // Writes content of the program's own (a picture's bytes) into the temporary file, checking
    // every step up to the disk: a full disk may show only when the last buffer goes out. Throws
    // EError naming the target and the reason.
    void Write(const QByteArray &content);
    // Checks what was written (content given to Write must be there whole; anything else is a PDF
    // a printer wrote, which must end in its trailer), flushes it to the disk and renames it over
    // the target. Throws EError naming the target and the reason when anything fails.
    void Commit();

    // Tests install a function called with the temporary file when Commit is about to check it:
    // it may cut the file short, as a disk that filled up part-way leaves it. An empty function
    // removes it.
    static void SetWrittenHook(std::function<void(const QString &temporary)> hook);

    // Whether two paths name the same file (links and relative forms included).
    static bool SameFile(const QString &a, const QString &b);

private:
    [[noreturn]] void Fail(const QString &reason) const;
    QString WriteFailureReason() const;

    QString target_;
    QString temporary_;
    qint64 written_ = -1;  // the size given to Write; -1 for a PDF a printer wrote
    bool committed_ = false;
};
