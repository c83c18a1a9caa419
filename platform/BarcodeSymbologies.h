#pragma once

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

// The kinds of barcode the program draws, and what the element window and the design files need to
// know of each: its name in files, its name on screen, whether it is a row of bars, and how many
// error correction levels the user may choose from.

enum class TSymbology : uint8_t {
    QrCode,
    DataMatrix,
    Pdf417,
    Aztec,
    Code128,
    Gs1128,
    Code39,
    Ean13,
    Ean8,
    UpcA,
    UpcE,
    Itf14,
    Codabar
};

struct TSymbologyInfo {
    TSymbology id;
    // Written in design files ("QRCode", "EAN-13", ...); read back with the letter case ignored.
    const char *fileName;
    // Shown in the windows: the name of the standard, the same in every language.
    const char *shownName;
    // A row of bars, which may have its human-readable text under it; otherwise a 2-D symbol.
    bool linear;
    // 0: the symbology has no choice of error correction; else the levels 1..errorLevels.
    int errorLevels;
};

// Every symbology, in the order the element window lists them.
std::span<const TSymbologyInfo> Symbologies();
const TSymbologyInfo &SymbologyInfo(TSymbology symbology);
// The symbology a design file names, the letter case ignored; nothing for a name no symbology has.
std::optional<TSymbology> SymbologyByFileName(QStringView fileName);
// The names of a symbology's error correction levels 1..errorLevels, for the window: percentages or
// level numbers, the same in every language. Empty for a symbology without a choice.
QStringList ErrorLevelNames(TSymbology symbology);
