#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>
#include <vector>

class QPrinter;
class TOutputFile;

// A print job: pages drawn one after another onto a surface whose origin is the corner of the
// printer's printable area, in the printer's device pixels.
class IPrintJob {
public:
    virtual ~IPrintJob() = default;
    // Starts the job; throws EError when the printer cannot be opened.
    virtual void Begin(const QString &title) = 0;
    // The surface of the current page.
    virtual QPainter &Page() = 0;
    virtual void NewPage() = 0;
    virtual void End() = 0;
    virtual void Abort() = 0;
    // A job sent to a printer queue (as opposed to a file or pictures).
    virtual bool IsPrinterQueue() const = 0;
};

// A job on the current printer (a CUPS queue, or a PDF file when it prints to a file). A PDF file
// is written beside its name and put in its place only when the job ends complete (TOutputFile):
// a full disk or a failed run leaves an earlier file of that name as it was, and End throws.
class TPrinterJob : public IPrintJob {
public:
    explicit TPrinterJob(QPrinter &printer);
    ~TPrinterJob() override;
    void Begin(const QString &title) override;
    QPainter &Page() override { return painter_; }
    void NewPage() override;
    void End() override;
    void Abort() override;
    bool IsPrinterQueue() const override;

private:
    // Gives the printer back its file's name, and drops the temporary file unless committed.
    void LetGoOfFile();

    QPrinter &printer_;
    QPainter painter_;
    std::unique_ptr<TOutputFile> file_;
    QString fileName_;  // the printer's file as the user named it, while the job writes beside it
};

// A job that keeps each page as a picture of the current printer's printable area: what the
// printer would receive, for tests and for checks without paper.
class TImagePrintJob : public IPrintJob {
public:
    void Begin(const QString &title) override;
    QPainter &Page() override { return painter_; }
    void NewPage() override;
    void End() override;
    void Abort() override;
    bool IsPrinterQueue() const override { return false; }

    const QString &Title() const { return title_; }
    const std::vector<QImage> &Pages() const { return pages_; }
    bool Ended() const { return ended_; }
    bool Aborted() const { return aborted_; }

private:
    void StartPage();
    void FinishPage();

    QString title_;
    std::vector<QImage> pages_;
    QImage current_;
    QPainter painter_;
    bool ended_ = false;
    bool aborted_ = false;
};
