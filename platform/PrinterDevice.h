#pragma once

#include <QSizeF>
#include <QString>

#include <memory>

class QPageSize;
class QPrinter;

// The eight device quantities of a printer, in its device pixels (dots per inch for the two
// resolutions). The printable area starts at the physical offsets.
struct TPrinterMetrics {
    int LogPixelsX = 0;
    int LogPixelsY = 0;
    int PhysicalWidth = 0;
    int PhysicalHeight = 0;
    int PhysicalOffsetX = 0;
    int PhysicalOffsetY = 0;
    int HorzRes = 0;
    int VertRes = 0;
};

// The current printer as the geometry code sees it.
class IPrinterDevice {
public:
    virtual ~IPrinterDevice() = default;
    virtual QString Name() const = 0;
    virtual TPrinterMetrics Metrics() const = 0;
    // The printer to print on, or nullptr for a device that cannot print (a test double).
    virtual QPrinter *Printer() { return nullptr; }
    // A printer that writes a file (a PDF file) rather than paper.
    virtual bool WritesFile() const { return false; }
    // The file it writes; empty for paper, or while no file is chosen.
    virtual QString OutputFile() const { return {}; }
    // Turns the paper across (landscape) or upright, so that the geometry follows the sheet.
    virtual void Turn(bool /*landscape*/) {}
    // Takes paper of this size (upright, in mm; `id` a name such as "A4" or "US-Letter" where the
    // size has one), or, for an empty size, the paper the device had when it was made (a queue's
    // own, A4 for a PDF file). The orientation stays as it was turned.
    virtual void SetPaper(const QSizeF & /*uprightMm*/, const QString & /*id*/) {}
    // Sets every option a run relies on, at the start of each run, so that nothing another run
    // left on this shared printer (a turn, a number of copies) carries over into it.
    virtual void PrepareRun(bool landscape, int /*copies*/) { Turn(landscape); }
    // Whether the page now lies turned a quarter anticlockwise on the paper: a queue feeds its
    // paper upright and prints a landscape page across it, while a PDF file has pages across.
    virtual bool PageTurnedOnPaper() const { return false; }
};

// A printer of fixed geometry: the test double, and the metrics of a sheet of paper when no
// printer is involved.
class TFixedPrinterDevice : public IPrinterDevice {
public:
    // A sheet of widthMm x heightMm at `dpi`, with `marginMm` unprintable on every side.
    TFixedPrinterDevice(const QString &name, int dpi, double widthMm, double heightMm, double marginMm);
    explicit TFixedPrinterDevice(const QString &name, const TPrinterMetrics &metrics)
        : name_(name), metrics_(metrics) {}
    QString Name() const override { return name_; }
    TPrinterMetrics Metrics() const override { return metrics_; }
    // The same margins on paper of another size; its own again for an empty size.
    void SetPaper(const QSizeF &uprightMm, const QString &id) override;

private:
    QString name_;
    TPrinterMetrics metrics_;
    TPrinterMetrics own_ = metrics_;  // the size it was made with
};

// A printer of the machine (a CUPS queue), or a PDF file printer (A4, 600 dpi) when the machine
// has none.
class TQtPrinterDevice : public IPrinterDevice {
public:
    // The named queue; an empty name takes the default queue, or the PDF printer without one.
    explicit TQtPrinterDevice(const QString &printerName = QString());
    // A printer that writes a PDF file of A4 sheets at 600 dpi.
    static std::unique_ptr<TQtPrinterDevice> PdfFile(const QString &fileName);
    // Whether the machine has a printer queue of this name.
    static bool QueueExists(const QString &printerName);
    ~TQtPrinterDevice() override;
    QString Name() const override;
    TPrinterMetrics Metrics() const override;
    QPrinter *Printer() override { return printer_.get(); }
    bool WritesFile() const override { return IsPdf(); }
    QString OutputFile() const override;
    void Turn(bool landscape) override;
    void SetPaper(const QSizeF &uprightMm, const QString &id) override;
    void PrepareRun(bool landscape, int copies) override;
    bool PageTurnedOnPaper() const override;
    bool IsPdf() const;

private:
    struct PdfTag {};
    explicit TQtPrinterDevice(PdfTag);
    void MakePdf();
    std::unique_ptr<QPrinter> printer_;
    // The paper the printer had when it was made.
    std::unique_ptr<QPageSize> ownPaper_;
};

// The printer that the geometry queries and print runs use. Until one is set, the machine's
// default printer (or the PDF printer) is made on first use.
IPrinterDevice &CurrentPrinter();
void SetCurrentPrinter(std::shared_ptr<IPrinterDevice> printer);
