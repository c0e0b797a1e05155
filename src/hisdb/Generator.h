#pragma once
// Large, believable hospital data for benchmarks: many patients, admissions,
// out-patient visits and request lines on top of the demo data (so the demo
// log-in and the master files are there too).
#include <QString>

namespace hisdb {

struct GeneratorOptions {
    int patients = 100000;
    int admissions = 150000;
    int outPatients = 50000;
    int requestLines = 1000000;
    // Admissions still in the hospital (the most recent ones).
    int currentAdmissions = 300;
    unsigned seed = 1;
};

struct GeneratorResult {
    int patients = 0;
    int admissions = 0;
    int outPatients = 0;
    int requestLines = 0;
    qint64 milliseconds = 0;
};

// Creates the databases in `dataDir`, which must hold none yet, fills them with
// the demo data and then with the generated rows, in one transaction per
// database file set. The same options give the same rows, apart from the dates,
// which are placed relative to today. Throws db::DbError on failure.
GeneratorResult generateLargeData(const QString& dataDir, const GeneratorOptions& options = {});

} // namespace hisdb
