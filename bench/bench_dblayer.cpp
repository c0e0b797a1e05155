// The database layer beside the SQLite C API, on a generated large database.
//
// Each case runs twice in the same process: through db::Connection (statement
// rewriting, bound values, materialised recordset, stored-procedure stand-in)
// and as the same SQL straight on sqlite3. At the end the ratio of the two is
// printed per case with its goal: at most 1.0 for the key lookup, 1.2 for the
// searches and the result of 10,000 rows, 1.5 for the transaction.
//
//   bench_dblayer [--data DIR] [--generate] [--patients N] [--admissions N]
//                 [--outpatients N] [--lines N] [benchmark options]
//
// Without --data the database is generated once into bench-data beside the
// build folder's bench directory and reused on later runs.
#include "BenchData.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/TextFolding.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <map>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The request log-book line as a unit's procedure stores it: 18 values.
const char* const kInsertLine =
    "INSERT INTO STATION.tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Amount, Quantity, Dosage, SectionCode, "
    "RequestDate, RevenueID, DoctorID, Reference, UserID, Remarks, Description, StationID, Stat, IsGeneric) "
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Turns the request time of a line into the yyyy-MM-dd HH:mm:ss text that both sides store, so the
// two sides write the same RequestDate.
QString isoTime(const QString& requestTime)
{
    return db::parseDateTimeText(requestTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Stand-in of a log-book append procedure, kept apart from the program's own so
// that the measurement does not move when those change.
TQ_PROC("STATION..spBench_AppendLogBook")
{
    // Collects the 18 values in column order, each trimmed: the " " given for Dosage and Reference
    // is stored as an empty string.
    QVariantList v;
    for (int i = 0; i < 18; ++i)
        v << db::argAt(args, i).trimmed();
    // Index 8 is RequestDate, the ninth column of kInsertLine.
    v[8] = isoTime(v[8].toString());
    // kInsertLine names the table with the one-dot schema that the raw sqlite3 side uses. Swapping
    // in the two-dot form gives the same statement in the layer's own spelling.
    conn.Execute(QString::fromLatin1(kInsertLine).replace(QStringLiteral("STATION."), QStringLiteral("STATION..")), v);
    return {};
}

namespace {

// Holds both connections to the same generated files, plus the keys drawn from them that the cases
// cycle through.
struct Fixture {
    QString dir;
    std::unique_ptr<db::Connection> conn;
    sqlite3* raw = nullptr;
    std::vector<QString> admissionIds;
    std::vector<QString> hospNums;
    // The first LogID that this run's inserts can take; the destructor deletes from here upward.
    qint64 firstNewLine = 0;
    // This is max(rowid), not a row count. rangeStart draws its windows below it.
    qint64 admissionRows = 0;

    // Deletes every log-book line that either transaction case added, so the next run on the
    // folder starts from the generated rows. Failures here are not checked.
    ~Fixture()
    {
        if (raw) {
            // leave the database as it was generated
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, "DELETE FROM STATION.tbNurseLogBook WHERE LogID >= ?", -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, firstNewLine);
            sqlite3_step(st);
            sqlite3_finalize(st);
            sqlite3_close(raw);
        }
    }
};
// The registered benchmarks are plain functions, so they reach the fixture through this pointer.
// main sets it before it registers any of them.
Fixture* F = nullptr;

sqlite3_stmt* prepare(const char* sql)
{
    sqlite3_stmt* st = nullptr;
    // A statement that fails to prepare prints its SQL and aborts. Every handle returned is
    // therefore usable, and the caller must finalize it.
    if (sqlite3_prepare_v2(F->raw, sql, -1, &st, nullptr) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(F->raw));
        std::abort();
    }
    return st;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary from toUtf8() may die as soon as
// the call returns.
void bindText(sqlite3_stmt* st, int i, const QByteArray& v) { sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT); }

// Reads every column of every row, as the layer's recordset does.
int drain(sqlite3_stmt* st)
{
    int rows = 0;
    int rc;
    // Steps until SQLite stops answering SQLITE_ROW. Any end other than SQLITE_DONE is an error,
    // thrown below.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            // Fetches each column by its stored type, so text columns pay for the text conversion
            // just as the recordset does.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, i)); break;
            case SQLITE_NULL: break;
            default: benchmark::DoNotOptimize(sqlite3_column_text(st, i)); break;
            }
        }
        ++rows;
    }
    if (rc != SQLITE_DONE) // the run stops with it (benchdata::runBenchmarks)
        throw std::runtime_error(std::string("the sqlite3 side: ") + sqlite3_errmsg(F->raw));
    return rows;
}

// ---- opening a recordset by an indexed key ------------------------------------

const char* const kByKey = "SELECT * FROM PATIENT_DATA..tbPatient WHERE IdNum = ?";
// The same query as kByKey, but with the one-dot schema name that the attached databases answer to
// on the raw handle.
const char* const kByKeyRaw = "SELECT * FROM PATIENT_DATA.tbPatient WHERE IdNum = ?";

void OpenByKeyLayer(benchmark::State& state)
{
    size_t k = 0;
    const QString sql = QString::fromLatin1(kByKey);
    for (auto _ : state) {
        // Cycles through the up-to-2000 random admission ids. Reading one field keeps the
        // recordset's result from being optimised away.
        db::Recordset rs = F->conn->Execute(sql, { F->admissionIds[k++ % F->admissionIds.size()] });
        benchmark::DoNotOptimize(rs.Text(QStringLiteral("HospNum")));
    }
}

void OpenByKeySqlite(benchmark::State& state)
{
    size_t k = 0;
    for (auto _ : state) {
        // Preparing and finalizing inside the loop puts statement compilation in every timed
        // iteration, just as the layer pays for it inside Execute.
        sqlite3_stmt* st = prepare(kByKeyRaw);
        bindText(st, 1, F->admissionIds[k++ % F->admissionIds.size()].toUtf8());
        benchmark::DoNotOptimize(drain(st));
        sqlite3_finalize(st);
    }
}

// ---- the patient list's search: last-name prefix, any case, current in-patients --

const char* const kNameSearch =
    "SELECT m.HospNum AS [hospital #], a.IdNum AS [Admission #], m.LastName || ' ,' || m.FirstName || ' ' || "
    "ifnull(m.MiddleName, '') AS [Patient Name], a.AdmDate AS [admission date], a.BillingDate AS [Billing Date] "
    "FROM %1tbMaster m JOIN %1tbPatient a ON a.HospNum = m.HospNum "
    "WHERE m.LastName LIKE ? AND a.DcrDate IS NULL ORDER BY m.LastName, m.FirstName";
// k % 8 in both search cases matches these eight prefixes. Their mixed case exercises the any-case
// match named in the heading.
const char* const kPrefixes[] = { "dela c", "SANTOS", "re", "Ma", "villa", "gar", "tol", "cruz" };

void NameSearchLayer(benchmark::State& state)
{
    size_t k = 0;
    // %1 is the only difference between the two sides: "PATIENT_DATA.." here and "PATIENT_DATA."
    // on the sqlite3 side.
    const QString sql = QString::fromLatin1(kNameSearch).arg(QStringLiteral("PATIENT_DATA.."));
    int rows = 0;
    for (auto _ : state) {
        db::Recordset rs = F->conn->Execute(sql, { QString::fromLatin1(kPrefixes[k++ % 8]) + '%' });
        rows += rs.RecordCount();
    }
    // kAvgIterations divides the total by the iteration count, so the column shows rows per
    // search.
    state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}

void NameSearchSqlite(benchmark::State& state)
{
    size_t k = 0;
    const QByteArray sql = QString::fromLatin1(kNameSearch).arg(QStringLiteral("PATIENT_DATA.")).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = prepare(sql.constData());
        bindText(st, 1, QByteArray(kPrefixes[k++ % 8]) + '%');
        rows += drain(st);
        sqlite3_finalize(st);
    }
    state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}

// ---- a result of 10,000 rows: every column of a range of admissions ------------

const char* const kRange = "SELECT * FROM PATIENT_DATA..tbPatient WHERE rowid BETWEEN ? AND ?";
const char* const kRangeRaw = "SELECT * FROM PATIENT_DATA.tbPatient WHERE rowid BETWEEN ? AND ?";
constexpr qint64 kRangeRows = 10000;

// Spreads the windows over the table by stepping 7919 each time. With 50,000 rows the modulus is
// 40,000: k=0 starts at 1, k=1 at 7920, and k=6 at 1 + 47514 % 40000 = 7515. With 10,000 rows or
// fewer, qMax makes the modulus 1 and every window starts at 1.
qint64 rangeStart(size_t k) { return 1 + qint64((k * 7919) % size_t(qMax<qint64>(1, F->admissionRows - kRangeRows))); }

void TenThousandRowsLayer(benchmark::State& state)
{
    size_t k = 0;
    const QString sql = QString::fromLatin1(kRange);
    qint64 rows = 0;
    for (auto _ : state) {
        const qint64 first = rangeStart(k++);
        // BETWEEN is inclusive, so first to first + 9,999 spans 10,000 rowids. Gaps in rowid give
        // fewer rows.
        db::Recordset rs = F->conn->Execute(sql, { first, first + kRangeRows - 1 });
        // Only moves the cursor: the recordset is materialised, so its rows were already fetched
        // when Execute returned.
        for (; !rs.EOF_(); rs.MoveNext())
            ++rows;
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void TenThousandRowsSqlite(benchmark::State& state)
{
    size_t k = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const qint64 first = rangeStart(k++);
        sqlite3_stmt* st = prepare(kRangeRaw);
        sqlite3_bind_int64(st, 1, first);
        sqlite3_bind_int64(st, 2, first + kRangeRows - 1);
        rows += drain(st);
        sqlite3_finalize(st);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// ---- a ten-call transaction: ten request lines saved as one --------------------

QStringList lineValues(size_t k, const QString& time)
{
    const QString id = F->admissionIds[k % F->admissionIds.size()];
    // The pair at index k comes from the same row of the sample. ItemID cycles through 20 to 29.
    return { F->hospNums[k % F->hospNums.size()], id, "I", QString::number(20 + int(k % 10)), "200", "1", " ", "CHE",
             time, "LB", "2101", " ", "1001", "Please fast for 8 hours", "CREATININE", "TQ", "N", "0" };
}

void TenCallTransactionLayer(benchmark::State& state)
{
    size_t k = 0;
    for (auto _ : state) {
        // Uses the 12-hour form with AM/PM that isoTime turns back into ISO text on both sides.
        const QString time = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        F->conn->BeginTrans();
        for (int i = 0; i < 10; ++i)
            F->conn->Execute(db::SpCall(QStringLiteral("STATION..spBench_AppendLogBook"), lineValues(k++, time)));
        F->conn->CommitTrans();
    }
}

void TenCallTransactionSqlite(benchmark::State& state)
{
    size_t k = 0;
    for (auto _ : state) {
        const QString time = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        // IMMEDIATE takes the write lock at the start. The 30-second busy timeout lets this wait
        // while the layer's connection holds the lock.
        sqlite3_exec(F->raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < 10; ++i) {
            sqlite3_stmt* st = prepare(kInsertLine);
            const QStringList v = lineValues(k++, time);
            for (int c = 0; c < 18; ++c)
                bindText(st, c + 1, (c == 8 ? isoTime(v[c]) : v[c].trimmed()).toUtf8());
            const bool stored = sqlite3_step(st) == SQLITE_DONE;
            if (!stored)
                state.SkipWithError((std::string("the sqlite3 side: ") + sqlite3_errmsg(F->raw)).c_str());
            sqlite3_finalize(st);
            if (!stored)
                break;
        }
        sqlite3_exec(F->raw, "COMMIT", nullptr, nullptr, nullptr);
    }
}

// ---- ratio report ------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The console table is still printed. The times are kept by registered name for the ratio
    // lines.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the mean stands for the case; otherwise its one run.
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.run_name.function_name;
            // Once a case has a mean it is recorded in m_mean, so a later single run of that name
            // cannot replace it.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") {
                m_times[name] = r.GetAdjustedRealTime();
                m_mean.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !m_mean.count(name)) {
                m_times[name] = r.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        out << "\nlayer / sqlite3 (goal per case)\n";
        // The map is ordered by name, so the lines come out alphabetically by case.
        for (const auto& [name, t] : m_times) {
            // For "open_by_key/layer" the base is "open_by_key", and its partner is
            // "open_by_key/sqlite3". Names without "/layer" are the sqlite3 entries themselves.
            const auto slash = name.rfind("/layer");
            if (slash == std::string::npos)
                continue;
            const std::string base = name.substr(0, slash);
            const auto raw = m_times.find(base + "/sqlite3");
            // Skips a case whose sqlite3 side failed or measured zero, which would divide by zero.
            if (raw == m_times.end() || raw->second <= 0)
                continue;
            const double ratio = t / raw->second;
            // a key lookup at least as fast as the plain C API; long results
            // within a fifth of it; the transaction, which waits for the disk,
            // within half
            const double goal = base == "open_by_key" ? 1.0 : base == "ten_call_transaction" ? 1.5 : 1.2;
            char line[160];
            snprintf(line, sizeof line, "  %-24s %6.2f  (goal %.1f) %s\n", base.c_str(), ratio, goal,
                     ratio <= goal ? "ok" : "ABOVE GOAL");
            out << line;
        }
    }

private:
    std::map<std::string, double> m_times;
    std::set<std::string> m_mean;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    // An empty folder answer means no database is available, and the program ends with 1.
    const QString dir = benchdata::largeDatabase(args, true);
    if (dir.isEmpty())
        return 1;

    Fixture fixture;
    F = &fixture;
    fixture.dir = dir;
    fixture.conn = hisdb::openEmbedded(dir);
    // A second connection, on the same Velmora file that the layer opened, serves every sqlite3
    // case.
    if (sqlite3_open_v2(hisdb::databaseFile(dir, QStringLiteral("Velmora")).toUtf8().constData(), &fixture.raw,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        fprintf(stderr, "Cannot open the database in %s\n", qPrintable(dir));
        return 1;
    }
    sqlite3_busy_timeout(fixture.raw, 30000);
    db::installTextFolding(fixture.raw);   // the indexes are ordered by it
    // Attaches every database named after the first under its own name. These are the schemas the
    // one-dot raw SQL refers to.
    for (const QString& name : hisdb::databaseNames().mid(1)) {
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(name).toUtf8();
        sqlite3_stmt* st = prepare(sql.constData());
        bindText(st, 1, hisdb::databaseFile(dir, name).toUtf8());
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    {
        // Takes 2000 random admissions. Ids and hospital numbers are pushed in pairs, so index k
        // names one registration in both vectors.
        db::Recordset rs = fixture.conn->Execute(
            QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient ORDER BY random() LIMIT 2000"));
        for (; !rs.EOF_(); rs.MoveNext()) {
            fixture.admissionIds.push_back(rs.Text(0));
            fixture.hospNums.push_back(rs.Text(1));
        }
        fixture.admissionRows =
            fixture.conn->Execute(QStringLiteral("SELECT max(rowid) FROM PATIENT_DATA..tbPatient")).Value(0).toLongLong();
        // One past the highest LogID. For example, 500000 gives 500001; an empty table gives 1, so
        // every line this run adds is later deleted.
        fixture.firstNewLine =
            fixture.conn->Execute(QStringLiteral("SELECT ifnull(max(LogID), 0) + 1 FROM STATION..tbNurseLogBook")).Value(0).toLongLong();
    }

    benchmark::RegisterBenchmark("open_by_key/layer", OpenByKeyLayer);
    benchmark::RegisterBenchmark("open_by_key/sqlite3", OpenByKeySqlite);
    benchmark::RegisterBenchmark("name_search/layer", NameSearchLayer);
    benchmark::RegisterBenchmark("name_search/sqlite3", NameSearchSqlite);
    benchmark::RegisterBenchmark("ten_thousand_rows/layer", TenThousandRowsLayer);
    benchmark::RegisterBenchmark("ten_thousand_rows/sqlite3", TenThousandRowsSqlite);
    benchmark::RegisterBenchmark("ten_call_transaction/layer", TenCallTransactionLayer);
    benchmark::RegisterBenchmark("ten_call_transaction/sqlite3", TenCallTransactionSqlite);

    RatioReporter reporter;
    // The Fixture is destroyed after this returns, which deletes the added lines and closes the
    // raw handle.
    return benchdata::runBenchmarks(args, &reporter);
}
