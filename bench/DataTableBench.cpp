// Walking external data tables: a 100,000-row dBase table and a 100,000-row CSV file, every row, three
// columns read in each. "rss_growth_kb" is how much the resident memory grew during the walks (it
// should stay near zero: rows are read on demand, not piled up).

#include "platform/DataTable.h"
#include "platform/TextCodec.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Every generated table has this many rows, and WalkTable rejects a table whose RecordCount
// differs.
constexpr int kRows = 100000;

// Eight entries each, picked by row modulo 8. Their Polish letters make the dBase text pass
// through CP852 and the CSV text stay UTF-8.
const char *const kNames[] = {"Zażółć", "Gęślą", "Jaźń", "Kowalski", "Nowak", "Wiśniewska", "Dąbrowski", "Lewandowska"};
const char *const kCities[] = {"Kraków", "Łódź", "Gdańsk", "Poznań", "Wrocław", "Szczecin", "Bydgoszcz", "Lublin"};

// Reads the resident page count, the second field of /proc/self/statm, and multiplies it by 4 to
// give kilobytes. If the file cannot be opened or parsed, it returns 0.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * 4;
}

void Write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // A failed open or a short write throws, so a benchmark never runs against a partly written
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) throw std::runtime_error("cannot write");
}

// A dBase III table without a language driver (so its text is CP852), written byte by byte.
QByteArray MakeDBase() {
    struct Field {
        const char *name;
        char type;
        int width;
        int decimals;
    };
    const Field fields[] = {
        {"ID", 'N', 8, 0}, {"NAME", 'C', 30, 0}, {"CITY", 'C', 20, 0}, {"AMOUNT", 'N', 10, 2}, {"NOTE", 'C', 60, 0}};
    // One byte per record precedes the fields, so the record is 1 + 8 + 30 + 20 + 10 + 60 = 129
    // bytes.
    int recordLength = 1;
    for (const Field &f : fields) recordLength += f.width;
    // A 32-byte header, five 32-byte field descriptors and one terminating byte make 193 bytes,
    // the point where the records begin.
    const int headerLength = 32 + 32 * 5 + 1;
    QByteArray data(32, '\0');
    data[0] = 0x03;
    const auto put32 = [&data](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
    };
    // The row count, header length and record length are stored least significant byte first;
    // put32 writes 100000 as four bytes starting at offset 4.
    put32(4, kRows);
    data[8] = static_cast<char>(headerLength & 0xFF);
    data[9] = static_cast<char>(headerLength >> 8);
    data[10] = static_cast<char>(recordLength & 0xFF);
    data[11] = static_cast<char>(recordLength >> 8);
    for (const Field &f : fields) {
        QByteArray descriptor(32, '\0');
        // Within a descriptor, the name sits at offset 0, the type letter at 11, the width at 16
        // and the decimals at 17.
        descriptor.replace(0, static_cast<int>(qstrlen(f.name)), f.name);
        descriptor[11] = f.type;
        descriptor[16] = static_cast<char>(f.width);
        descriptor[17] = static_cast<char>(f.decimals);
        data += descriptor;
    }
    data += '\x0D';
    data.reserve(headerLength + qsizetype(kRows) * recordLength + 1);
    for (int r = 0; r < kRows; ++r) {
        // The record's leading byte, counted in recordLength.
        data += ' ';
        // Row 3 gives ID "       4" (8 wide), NAME "Kowalski 3", CITY from kCities[3] and AMOUNT "
        // 3.75" (10 wide, 2 decimals).
        data += QByteArray::number(r + 1).rightJustified(8, ' ');
        // Names are encoded first and then cut to 30 bytes, so the width is counted in CP852
        // bytes, one per character.
        data += TextCodec::Encode(QString::fromUtf8(kNames[r % 8]) + ' ' + QString::number(r), "CP852")
                    .leftJustified(30, ' ', true);
        data += TextCodec::Encode(QString::fromUtf8(kCities[r % 8]), "CP852").leftJustified(20, ' ', true);
        data += QByteArray::number(r * 1.25, 'f', 2).rightJustified(10, ' ');
        data += QByteArray("note for row ").append(QByteArray::number(r)).leftJustified(60, ' ');
    }
    data += '\x1A';
    return data;
}

QByteArray MakeCsv() {
    QByteArray data = "Id;Name;City;Amount;Note\n";
    for (int r = 0; r < kRows; ++r) {
        // Semicolon-separated, with the Note field quoted because it contains a semicolon of its
        // own; names are appended as their UTF-8 bytes.
        data += QByteArray::number(r + 1) + ';' + kNames[r % 8] + ' ' + QByteArray::number(r) + ';' + kCities[r % 8] +
                ';' + QByteArray::number(r * 1.25, 'f', 2) + ";\"note; for row " + QByteArray::number(r) + "\"\n";
    }
    return data;
}

// The generated files, made once for all benchmarks.
struct Files {
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir must stay above dbf and csv, which take
    // their paths from it.
    QString dbf = dir.filePath("walk.dbf");
    QString csv = dir.filePath("walk.csv");
    Files() {
        Write(dbf, MakeDBase());
        Write(csv, MakeCsv());
    }
};

// Both files are written on the first call and shared by all four benchmarks. QTemporaryDir
// deletes them when the static is destroyed at exit.
const Files &GeneratedFiles() {
    static const Files files;
    return files;
}

// Summing the lengths of the three values makes every row's reads produce a result, so they cannot
// be dropped.
qsizetype Walk(TDataTable &table, int a, int b, int c) {
    qsizetype characters = 0;
    for (table.First(); !table.Eof(); table.Next())
        characters += table.Value(a).size() + table.Value(b).size() + table.Value(c).size();
    return characters;
}

void WalkTable(benchmark::State &state, const QString &fileName) {
    const std::unique_ptr<TDataTable> table = DataFiles::OpenTableFile(fileName);
    const int name = table->FieldIndex("NAME"), city = table->FieldIndex("CITY"), amount = table->FieldIndex("AMOUNT");
    // FieldIndex returning a negative index counts as a missing column.
    if (table->RecordCount() != kRows || name < 0 || city < 0 || amount < 0) state.SkipWithError("unexpected table");
    // The first full walk happens before the memory baseline, so one-time buffers are not counted
    // as growth.
    Walk(*table, name, city, amount);  // warm up
    const long before = ResidentKb();
    for (auto _ : state) benchmark::DoNotOptimize(Walk(*table, name, city, amount));
    // The growth across all timed walks together, in kB.
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - before);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Reopening inside the loop makes each iteration time the open and the field lookups along with
// the walk.
void OpenAndWalkTable(benchmark::State &state, const QString &fileName) {
    for (auto _ : state) {
        const std::unique_ptr<TDataTable> table = DataFiles::OpenTableFile(fileName);
        benchmark::DoNotOptimize(
            Walk(*table, table->FieldIndex("NAME"), table->FieldIndex("CITY"), table->FieldIndex("AMOUNT")));
    }
    // Reported as rows per second across all iterations.
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DBaseWalk(benchmark::State &state) { WalkTable(state, GeneratedFiles().dbf); }
void BM_DBaseOpenAndWalk(benchmark::State &state) { OpenAndWalkTable(state, GeneratedFiles().dbf); }
void BM_CsvWalk(benchmark::State &state) { WalkTable(state, GeneratedFiles().csv); }
void BM_CsvOpenAndWalk(benchmark::State &state) { OpenAndWalkTable(state, GeneratedFiles().csv); }

BENCHMARK(BM_DBaseWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DBaseOpenAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvOpenAndWalk)->Unit(benchmark::kMillisecond);

}  // namespace
