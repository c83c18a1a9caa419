#pragma once

#include "patterns/ElementProperties.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

class TIniFile;

// What a design's file holds beyond what the pattern models, kept from reading the file to write
// it back (PatternFile.cpp): keys and sections the program does not know (the Windows version's, a
// later version's), and values that reading could not take as the file wrote them (a word it does
// not know, a number that does not parse, a box the design made fit). The Windows version reads
// the file again, so a save never loses more than reading did.
struct TKeptFileParts {
    struct TEntry {
        QString key;
        QString value;
    };
    // A value as the file gave it, and as the design wrote what reading took of it (empty: the
    // design did not write the key), read in `format`. The file's value goes back while the design
    // still writes what reads as that: once the user changes the value, the new one counts.
    struct TValue {
        QString key;
        QString file;
        QString taken;
        TKeyFormat format;
    };
    struct TSectionParts {
        std::vector<TEntry> unknown;
        std::vector<TValue> values;
        bool Empty() const { return unknown.empty() && values.empty(); }
        // Into a section the design has just written.
        void PutBack(TIniFile &file, const QString &section) const;
    };
    // Which known section a section the program does not know followed in the file; it is written
    // after that one again, or at the end when that one is gone.
    enum class TAfter : uint8_t { Start, Options, Element, Data };
    struct TSection {
        QString name;
        std::vector<TEntry> entries;
        TAfter after = TAfter::Start;
        uint64_t elementId = 0;
    };

    TSectionParts options, data;
    QHash<uint64_t, TSectionParts> elements;  // by element id, which outlives an undone deletion
    std::vector<TSection> sections;
};
