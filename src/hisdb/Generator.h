#pragma once
// Large, believable hospital data for benchmarks: many patients, admissions,
// out-patient visits and request lines on top of the demo data (so the demo
// log-in and the master files are there too), and years of the unit's work on
// them: every kind of row a road reads or writes, copied from the demo's own
// rows.
#include <QString>

namespace hisdb {

struct GeneratorOptions {
    int patients = 100000;
    int admissions = 150000;
    int outPatients = 50000;
    int requestLines = 1000000;
    // Admissions still in the hospital (the most recent ones).
    int currentAdmissions = 300;
    // History, spread over the registrations and their stays:
    int dialysisRequests = 300000; // the unit's log book: requests with their treatment records
    int chargeSlips = 100000;      // posted slips: charge lines, stock, billing, package and print rows
    int receivableSlips = 30000;   // receivables: requests, station charges, stock, print rows
    int assessments = 100000;      // priced assessments of a few lines each
    int results = 200000;          // laboratory, heart-station, department, therapy and radiology results
    int charts = 50000;            // registrations with vital signs, nurse profile and summary of medicines
    int dischargeNotices = 50000;  // discharged in-patients with their notice, ward order and clearance
    int wardRequests = 50000;      // the wards' dialysis requests
    int cashPatients = 20000;      // cash and walk-in patients, each with a charged receipt
    int stockMovements = 1000000;  // stock-card rows in all, the other wards' movements included
    // One current in-patient who has stayed for two years, with this many
    // posted charge lines (a long list of the charge window).
    int longStayLines = 10000;
    unsigned seed = 1;
};

struct GeneratorResult {
    int patients = 0;
    int admissions = 0;
    int outPatients = 0;
    int requestLines = 0;
    // rows of the history's main tables
    int dialysisRequests = 0;
    int chargeLines = 0;
    int stockMovements = 0;
    QString longStayAdmission; // the admission with the long list of charge lines
    qint64 milliseconds = 0;
};

// Creates the databases in `dataDir`, which must hold none yet, fills them with
// the demo data and then with the generated rows, in one transaction per
// database file set. The same options give the same rows, apart from the dates,
// which are placed relative to today. Throws db::DbError on failure.
GeneratorResult generateLargeData(const QString& dataDir, const GeneratorOptions& options = {});

} // namespace hisdb
