#include "platform/BarcodeSymbologies.h"

#include <QString>

#include <array>

namespace {

// The matrix codes first, as most designs (certificates, tickets) carry a link or a code to check;
// then the general linear codes, then the retail numbers.
constexpr std::array kSymbologies = {
    TSymbologyInfo{TSymbology::QrCode, "QRCode", "QR Code", false, 4},
    TSymbologyInfo{TSymbology::DataMatrix, "DataMatrix", "Data Matrix", false, 0},
    TSymbologyInfo{TSymbology::Pdf417, "PDF417", "PDF417", false, 9},
    TSymbologyInfo{TSymbology::Aztec, "Aztec", "Aztec Code", false, 4},
    TSymbologyInfo{TSymbology::Code128, "Code128", "Code 128", true, 0},
    TSymbologyInfo{TSymbology::Gs1128, "GS1-128", "GS1-128", true, 0},
    TSymbologyInfo{TSymbology::Code39, "Code39", "Code 39", true, 0},
    TSymbologyInfo{TSymbology::Ean13, "EAN-13", "EAN-13", true, 0},
    TSymbologyInfo{TSymbology::Ean8, "EAN-8", "EAN-8", true, 0},
    TSymbologyInfo{TSymbology::UpcA, "UPC-A", "UPC-A", true, 0},
    TSymbologyInfo{TSymbology::UpcE, "UPC-E", "UPC-E", true, 0},
    TSymbologyInfo{TSymbology::Itf14, "ITF-14", "ITF-14", true, 0},
    TSymbologyInfo{TSymbology::Codabar, "Codabar", "Codabar", true, 0},
};

}  // namespace

std::span<const TSymbologyInfo> Symbologies() { return kSymbologies; }

const TSymbologyInfo &SymbologyInfo(TSymbology symbology) {
    for (const TSymbologyInfo &info : kSymbologies)
        if (info.id == symbology) return info;
    return kSymbologies.front();
}

std::optional<TSymbology> SymbologyByFileName(QStringView fileName) {
    for (const TSymbologyInfo &info : kSymbologies)
        if (fileName.compare(QLatin1String(info.fileName), Qt::CaseInsensitive) == 0) return info.id;
    return std::nullopt;
}

QStringList ErrorLevelNames(TSymbology symbology) {
    switch (symbology) {
    // The share of the code words that may be lost.
    case TSymbology::QrCode: return {"L (7 %)", "M (15 %)", "Q (25 %)", "H (30 %)"};
    // The share of the symbol's code words that correct errors (and 3 code words more).
    case TSymbology::Aztec: return {"10 %", "23 %", "36 %", "50 %"};
    // The security levels of the standard, each doubling the correction code words.
    case TSymbology::Pdf417: return {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
    default: return {};
    }
}
