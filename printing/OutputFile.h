#pragma once

#include <QString>

// A file a print run writes (a PDF, a page picture), put in place only when it is complete: the
// run writes a temporary file beside the target, and Commit checks it and renames it over the
// target in one step. A run that fails part-way leaves the target as it was (a PDF already there
// stays whole), and a failed write is an error that names the file and the reason.
class TOutputFile {
public:
    // Throws EError when the target cannot take a file: a folder, a device or a pipe (replacing
    // one would break the system), or a folder that cannot be written (with the system's reason).
    explicit TOutputFile(const QString &target);
    ~TOutputFile();
    TOutputFile(const TOutputFile &) = delete;
    TOutputFile &operator=(const TOutputFile &) = delete;

    const QString &Target() const { return target_; }
    // Where the run writes.
    const QString &TemporaryPath() const { return temporary_; }
    // Checks what was written (a PDF must end in its trailer), flushes it to the disk and renames
    // it over the target. Throws EError naming the target and the reason when anything fails.
    void Commit();

    // Whether two paths name the same file (links and relative forms included).
    static bool SameFile(const QString &a, const QString &b);

private:
    [[noreturn]] void Fail(const QString &reason) const;
    QString WriteFailureReason() const;

    QString target_;
    QString temporary_;
    bool committed_ = false;
};
