// The roads on years of history: every save at 1, 10 and 50 lines and every
// list a window opens with, run by the program's own code on the generated
// large database, each beside the same SQL run straight on SQLite's C API.
//
//   bench_history [--data DIR] [--generate] [--patients N] ... [--iterations N]
//                 [--plans] [benchmark options]
//
// --iterations: the runs of every case, saves and lists alike (30; at least 5):
// a list's first run meets a cold cache on one side and a warm one on the
// other, and a ratio of one run says nothing. --plans prints, once each, the
// statements that read a whole table or index.
//
// The straight side works on a copy of the data folder made as the run starts
// (DIR-straight), with the same page cache and its statements prepared once and
// reused, each run right after the layer's, so that both meet the disk alike. A
// save's straight side is the same rows written straight: the statements of the
// save that write, with their values, in the same transaction, in the order
// the layer ran them, so the two copies stay alike. A list's straight side is
// every statement the list ran. At the end one line per case gives the medians
// of both and their ratio; a save is to stay within twice its anchor, whatever
// the size of the history. In Google Benchmark's table a case's time is the
// layer's alone, the straight side's mean beside it (sqlite3_ms).
#include "BenchData.h"
#include "assessment/AssessmentSaving.h"
#include "assessment/CashPatients.h"
#include "assessment/PaidRequests.h"
#include "charges/ChargeSaving.h"
#include "hisdb/DemoCashReceipts.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/RequestInquiry.h"
#include "platform/components/ResultInquiry.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/TextFolding.h"
#include "receivables/DischargeOrder.h"
#include "receivables/ReceivableSaving.h"
#include "treatment/record/HemoMain.h"
#include "treatment/record/TreatmentRecordSaving.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include "shell/Module1.h"
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <algorithm>
#include <map>
#include <set>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace {

// The fewest runs a case's medians are taken over.
constexpr int kMinimumRuns = 5;

// ---- what the layer ran ---------------------------------------------------------

struct Statement {
    QString sql;
    QVariantList params;
    bool readOnly = true;
};
using Statements = std::vector<Statement>;

bool transactionControl(const QString& sql)
{
    for (const char* word : { "BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "END" })
        if (sql.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// ---- the same SQL straight on SQLite ---------------------------------------------

void callScalar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* fn = static_cast<db::ScalarFn*>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_INTEGER: args << QVariant(qint64(sqlite3_value_int64(argv[i]))); break;
        case SQLITE_FLOAT: args << QVariant(sqlite3_value_double(argv[i])); break;
        case SQLITE_NULL: args << QVariant(); break;
        default:
            args << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
        }
    }
    QVariant r;
    try {
        r = (*fn)(args);
    } catch (const std::exception& e) {
        // (the statement fails with it, as on the layer's connection)
        sqlite3_result_error(ctx, e.what(), -1);
        return;
    }
    if (r.isNull()) {
        sqlite3_result_null(ctx);
    } else if (r.typeId() == QMetaType::Double) {
        sqlite3_result_double(ctx, r.toDouble());
    } else if (r.typeId() == QMetaType::Int || r.typeId() == QMetaType::LongLong || r.typeId() == QMetaType::Bool) {
        sqlite3_result_int64(ctx, r.toLongLong());
    } else {
        const QByteArray b = r.toString().toUtf8();
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
}

class Straight {
public:
    ~Straight()
    {
        for (auto& [sql, st] : m_cache)
            sqlite3_finalize(st);
        sqlite3_close(m_h);
    }

    bool open(const QString& dir)
    {
        if (sqlite3_open_v2(hisdb::databaseFile(dir, QStringLiteral("Velmora")).toUtf8().constData(), &m_h,
                            SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(m_h, 30000);
        // The layer's text folding: its collation orders the name and key
        // indexes, and its LIKE (tq_like and the bounds of a prefix) is what
        // the layer's SQL calls.
        db::installTextFolding(m_h);
        exec("PRAGMA journal_mode=DELETE");
        exec("PRAGMA foreign_keys=ON");
        QStringList schemas{ QStringLiteral("main") };
        for (const QString& name : hisdb::databaseNames().mid(1)) {
            const QByteArray sql = QStringLiteral("ATTACH DATABASE '%1' AS %2")
                                       .arg(hisdb::databaseFile(dir, name), name).toUtf8();
            exec(sql.constData());
            schemas << name;
        }
        // the layer's page cache
        for (const QString& s : schemas)
            exec(QStringLiteral("PRAGMA %1.cache_size=-65536").arg(s).toUtf8().constData());
        // the functions the layer's SQL calls
        static db::ScalarFn dateAdd = [](const QVariantList& a) { return db::SqlDialect::dateAdd(a[0].toString(), a[1], a[2]); };
        static db::ScalarFn dateDiff = [](const QVariantList& a) { return db::SqlDialect::dateDiff(a[0].toString(), a[1], a[2]); };
        sqlite3_create_function_v2(m_h, "tq_dateadd", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &dateAdd, &callScalar,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(m_h, "tq_datediff", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &dateDiff, &callScalar,
                                   nullptr, nullptr, nullptr);
        for (const auto& f : db::ProcRegistry::instance().functions())
            sqlite3_create_function_v2(m_h, f.sqlName.toUtf8().constData(), f.argCount, SQLITE_UTF8,
                                       const_cast<db::ScalarFn*>(&f.fn), &callScalar, nullptr, nullptr, nullptr);
        return true;
    }

    // Runs the statements as they are, every row read to its last column;
    // answers the rows read, or -1 after an error (in `error`).
    qint64 replay(const Statements& list, QString* error)
    {
        qint64 rows = 0;
        for (const Statement& s : list) {
            const std::string key = s.sql.toStdString();
            sqlite3_stmt*& st = m_cache[key];
            if (!st && sqlite3_prepare_v3(m_h, key.c_str(), int(key.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr)
                           != SQLITE_OK) {
                *error = QString::fromUtf8(sqlite3_errmsg(m_h)) + QStringLiteral(": ") + s.sql;
                return -1;
            }
            for (int i = 0; i < s.params.size(); ++i)
                bind(st, i + 1, s.params[i]);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const int n = sqlite3_column_count(st);
                for (int c = 0; c < n; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, c)); break;
                    case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, c)); break;
                    case SQLITE_NULL: break;
                    default: benchmark::DoNotOptimize(sqlite3_column_text(st, c)); break;
                    }
                }
                ++rows;
            }
            if (rc != SQLITE_DONE) {
                *error = QString::fromUtf8(sqlite3_errmsg(m_h)) + QStringLiteral(": ") + s.sql;
                sqlite3_reset(st);
                return -1;
            }
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        return rows;
    }

    sqlite3* handle() const { return m_h; }

    // How SQLite runs a statement: the steps of its plan that read a whole
    // table (or a whole index) instead of looking rows up.
    QStringList scans(const Statement& s)
    {
        QStringList out;
        const QByteArray sql = ("EXPLAIN QUERY PLAN " + s.sql).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return out;
        for (int i = 0; i < s.params.size(); ++i)
            bind(st, i + 1, s.params[i]);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            if (detail.startsWith(QLatin1String("SCAN ")) && !detail.contains(QLatin1String("CONSTANT ROW")))
                out << detail;
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    void exec(const char* sql) { sqlite3_exec(m_h, sql, nullptr, nullptr, nullptr); }

    // as the layer binds its values
    static void bind(sqlite3_stmt* st, int i, const QVariant& v)
    {
        if (v.isNull()) {
            sqlite3_bind_null(st, i);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            sqlite3_bind_int64(st, i, v.toLongLong());
            return;
        case QMetaType::ULongLong:
            sqlite3_bind_int64(st, i, qint64(v.toULongLong()));
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st, i, v.toDouble());
            return;
        case QMetaType::QDateTime: {
            const QByteArray t = v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
            sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            return;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            return;
        }
        }
    }

    sqlite3* m_h = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_cache;
};

// ---- the fixture -----------------------------------------------------------------

struct Registration {
    QString id, hosp, room, doctor, name;
};

struct Fixture {
    std::unique_ptr<db::Connection> conn;
    Straight straight;
    components::CurrentUser user;
    components::DrugMaster drugs;
    components::RequestInquiry requests;
    components::ResultInquiry results;
    std::unique_ptr<HemoMain> hemo;
    QString connectionString;

    std::vector<Registration> open;        // current in-patients with an open account
    std::vector<Registration> noticeable;  // of those, the ones whose discharge notice the unit may still write
    std::vector<Registration> discharged;  // past admissions
    std::vector<Registration> charged;     // registrations with posted slips
    std::vector<Registration> owing;       // registrations with receivables
    std::vector<Registration> charted;     // registrations with vital signs
    std::vector<Registration> resulted;    // registrations with results
    std::vector<Registration> cashReceipts; // cash patients: hosp, id, and the receipt in `room`
    Registration longStay;
    std::vector<QString> labExams;         // laboratory exam code, name and price: "code|name|price"
    std::vector<QString> namePrefixes;

    // the statements of the case being measured
    bool capturing = false;
    Statements captured;
    // every run's wall time in ms, by case: the summary gives their medians,
    // which a commit kept waiting by the disk does not move
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, double> rows;
    int iterations = 30; // the runs of each case
    bool plans = false;
    std::set<QString> planned;
    // numbers of this run's receipts and requests, after those of earlier runs
    // on the folder: the clock in milliseconds, which the numbers used never
    // overtake, as each takes a save of more than a millisecond (counted in
    // seconds, a second run within minutes drew the first run's receipts again)
    qint64 serial = QDateTime::currentMSecsSinceEpoch();
    QString receipt; // the receipt prepared for the cash charges
    // the crowded draw: the counter's value before the run, and what each run's draw passed
    qint64 crowdFrom = 0;
    std::vector<qint64> crowdPassed;
};
Fixture* F = nullptr;

std::vector<Registration> registrations(const QString& sql, int limit = 200)
{
    std::vector<Registration> out;
    db::Recordset rs = F->conn->Execute(sql);
    for (; !rs.EOF_() && int(out.size()) < limit; rs.MoveNext())
        out.push_back({ rs.Text(0), rs.Text(1), rs.FieldCount() > 2 ? rs.Text(2) : QString(),
                        rs.FieldCount() > 3 ? rs.Text(3) : QString(), rs.FieldCount() > 4 ? rs.Text(4) : QString() });
    return out;
}

// With --plans: every statement of a case that reads a table or an index from
// end to end, once, with the case that ran it.
void printScans(const std::string& name)
{
    if (!F->plans)
        return;
    for (const Statement& s : F->captured) {
        if (!F->planned.insert(s.sql).second)
            continue;
        const QStringList scans = F->straight.scans(s);
        if (!scans.isEmpty())
            fprintf(stderr, "%s: %s\n    %s\n", name.c_str(), qPrintable(scans.join(QStringLiteral("; "))),
                    qPrintable(s.sql.simplified()));
    }
}

// ---- saves -------------------------------------------------------------------------

using SaveFn = std::function<bool(int k, int lines, QString* error)>;
// What a save needs that the history does not hold (written before the save,
// on both sides, and not timed).
using PrepareFn = std::function<void(int k, int lines)>;

QString money(double v) { return QString::number(v, 'f', 2); }

bool saveChargeSlip(int k, int n, QString* error)
{
    const Registration& r = F->open[size_t(k) % F->open.size()];
    ChargeSaving::SlipContext ctx;
    ctx.HospitalNumber = r.hosp;
    ctx.AdmissionNumber = r.id;
    ctx.Room = r.room;
    ctx.UnitCode = QStringLiteral("TQ");
    ctx.DoctorID = r.doctor;
    ctx.DoctorName = QStringLiteral("DR. RAMON VILLANUEVA");
    ctx.EmployeeCode = QStringLiteral("1001");
    ctx.PatientType = QStringLiteral("I");
    ctx.PackageDepartment = QStringLiteral("PK");
    ctx.SlipSuffix = QStringLiteral("K");
    struct Item { const char* dept; const char* code; const char* what; double amount; const char* location; };
    static const Item items[] = { { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", 3500, "" },
                                  { "HY", "MD210", "HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL", 350, "199" },
                                  { "HQ", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", 1800, "200" },
                                  { "TQ", "TQ01", "DIALYSIS CHAIR FEE", 500, "" },
                                  { "HQ", "SP130", "AV FISTULA NEEDLE 16G", 90, "200" } };
    QVector<ChargeSaving::ChargeLine> lines;
    for (int i = 0; i < n; ++i) {
        const Item& it = items[i % 5];
        ChargeSaving::ChargeLine l;
        l.Row = i + 1;
        l.DepartmentCode = QString::fromLatin1(it.dept);
        l.ItemCode = QString::fromLatin1(it.code);
        l.Description = QString::fromLatin1(it.what);
        l.Quantity = QStringLiteral("1");
        l.Amount = money(it.amount);
        l.LocationID = QString::fromLatin1(it.location);
        lines << l;
    }
    return ChargeSaving::SaveChargeSlip(*F->conn, F->drugs, lines, ctx, nullptr, error);
}

bool saveReceivable(int k, int n, QString* error)
{
    const Registration& r = F->open[size_t(k + 7) % F->open.size()];
    const Receivables::Account account{ r.hosp, r.id, QStringLiteral("I"), r.room, QStringLiteral("1001") };
    struct Item { const char* dept; const char* code; const char* what; const char* amount; const char* location; };
    static const Item items[] = { { "TQ", "TQ01", "DIALYSIS CHAIR FEE", "500", "" },
                                  { "HY", "MD240", "SODIUM CHLORIDE 0.9% 1 L", "95", "199" },
                                  { "HM", "HD05", "DOUBLE-LUMEN CATHETER CARE", "300", "" } };
    QList<Receivables::Line> lines;
    for (int i = 0; i < n; ++i) {
        const Item& it = items[i % 3];
        lines << Receivables::Line{ QString::fromLatin1(it.dept), QString::fromLatin1(it.code),
                                    QString::fromLatin1(it.what), QStringLiteral("1"), QString::fromLatin1(it.amount),
                                    QString::fromLatin1(it.location) };
    }
    db::Connection& conn = *F->conn;
    return Receivables::SaveReceivable(
        conn, F->drugs, lines, account, QStringLiteral("K"),
        [&conn](const QString& ref) { return Module1::RefNumExists(conn, ref); }, true, nullptr, error);
}

// A receipt the cashier has just issued for a cash patient, its exams waiting
// to be charged.
void prepareCashReceipt(int k, int n)
{
    const Registration& r = F->cashReceipts[size_t(k) % F->cashReceipts.size()];
    static const char* const codes[][2] = { { "HD01", "3500" }, { "HD05", "300" }, { "TQ01", "500" }, { "TQ02", "400" } };
    QList<hisdb::CashReceiptItem> items;
    for (int i = 0; i < n; ++i)
        items << hisdb::CashReceiptItem{ QStringLiteral("HM"), QString::fromLatin1(codes[i % 4][0]), QStringLiteral("EXAM"),
                                         QByteArray(codes[i % 4][1]).toDouble(), 1 };
    F->receipt = QStringLiteral("OR-B%1").arg(++F->serial);
    F->conn->BeginTrans();
    hisdb::addCashReceipt(*F->conn, F->receipt, r.name, r.hosp, r.id, QDateTime::currentDateTime(), items);
    F->conn->CommitTrans();
}

bool saveCashCharges(int k, int n, QString* error)
{
    const Registration& r = F->cashReceipts[size_t(k) % F->cashReceipts.size()];
    CashPatients::CashCharges c{ r.hosp, r.id, QStringLiteral("HEMO"), QStringLiteral("295"), F->receipt,
                                 QStringLiteral("1001"), QStringLiteral("TQ"), {} };
    static const char* const codes[][2] = { { "HD01", "3500" }, { "HD05", "300" }, { "TQ01", "500" }, { "TQ02", "400" } };
    for (int i = 0; i < n; ++i)
        c.lines << CashPatients::ExamLine{ QString::fromLatin1(codes[i % 4][0]), QString::fromLatin1(codes[i % 4][1]),
                                           QStringLiteral("1") };
    return CashPatients::SaveCashCharges(*F->conn, *F->hemo, c, error);
}

bool saveAssessment(int k, int n, QString* error)
{
    const Registration& r = F->open[size_t(k + 3) % F->open.size()];
    AssessmentSaving::Assessment a;
    a.PatientName = r.name;
    a.AdmissionNumber = r.id;
    a.HospitalNumber = r.hosp;
    a.DoctorCode = r.doctor;
    a.DoctorName = QStringLiteral("DR. RAMON VILLANUEVA");
    static const char* const items[][4] = { { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "3500" },
                                            { "HQ", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", "1700" },
                                            { "TQ", "TQ01", "DIALYSIS CHAIR FEE", "500" } };
    for (int i = 0; i < n; ++i) {
        const auto& it = items[i % 3];
        a.Lines << AssessmentSaving::Line{ QString::fromLatin1(it[0]), QString::fromLatin1(it[1]),
                                           QString::fromLatin1(it[2]), QString::fromLatin1(it[3]), QStringLiteral("1"),
                                           money(QByteArray(it[3]).toDouble()), QString(), QStringLiteral("0"),
                                           QString() };
    }
    QString number;
    AssessmentSaving::Refusal refusal;
    const bool ok = AssessmentSaving::Save(*F->conn, a, &number, &refusal, error);
    if (!ok && refusal.refused())
        *error = refusal.Text;
    return ok;
}

// A paid request of `n` lines; `number` is the one its save drew.
bool paidRequest(int k, int n, QString* number, QString* error)
{
    const Registration& r = F->open[size_t(k + 11) % F->open.size()];
    PaidRequests::Patient p;
    p.AdmissionNumber = r.id;
    p.HospitalNumber = r.hosp;
    p.DoctorCode = r.doctor;
    p.Room = r.room;
    QList<PaidRequests::Line> lines;
    for (int i = 0; i < n; ++i) {
        const QStringList exam = F->labExams[size_t(i) % F->labExams.size()].split(QLatin1Char('|'));
        lines << PaidRequests::Line{ i + 1, QStringLiteral("LB"), exam[0], exam[1], exam[2], QStringLiteral("1"), exam[2] };
    }
    PaidRequests::Refusal refusal;
    const bool ok = PaidRequests::Save(*F->conn, p, lines, QStringLiteral("K"), QStringLiteral("TQ"), number, &refusal,
                                       error);
    if (!ok && refusal.refused())
        *error = refusal.Text;
    return ok;
}

bool savePaidRequest(int k, int n, QString* error)
{
    QString number;
    return paidRequest(k, n, &number, error);
}

// How many numbers in use stand directly ahead of the paid requests' counter
// before each run of the crowded case, one after the other: its draw passes
// them all to the free number after them.
constexpr qint64 kCrowd = 5000;

// A dense block of kCrowd numbers in use put directly ahead of the paid
// requests' counter (not timed), as another road's draws that ran into this
// series: entered in the program's register of drawn numbers, which every
// draw looks in. The block ends at a free number, so that the draw passes the
// block and nothing more; the counter moves on to the block's start (never
// back). Its value is kept to measure what the draw passes.
void prepareCrowdedCounter(int, int)
{
    db::Connection& conn = *F->conn;
    const qint64 counter = conn.Execute(QStringLiteral("SELECT RefNum FROM STATION..tbKidneySlip")).Value(0).toLongLong();
    const QString suffix = QStringLiteral("K");
    const qint64 end = Module1::FirstUnusedSlipNumber(conn, counter + kCrowd, suffix);
    const qint64 from = end - kCrowd;
    conn.BeginTrans();
    try {
        conn.Execute(QStringLiteral("UPDATE STATION..tbKidneySlip SET RefNum = ?"), { from });
        const QString enter = QStringLiteral(
            "INSERT INTO Velmora..tq_SlipNumber (RefNum, Road, DrawnOn) SELECT ?, 'charge slip', GETDATE() "
            "WHERE NOT EXISTS (SELECT 1 FROM Velmora..tq_SlipNumber WHERE RefNum = ?)");
        for (qint64 n = from; n < end; ++n) {
            const QString slip = QStringLiteral("C%1%2").arg(n).arg(suffix);
            conn.Execute(enter, { slip, slip });
        }
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
    F->crowdFrom = from;
}

// The paid request of the crowded case, and how many numbers its draw passed:
// the number it drew less the counter's value before it (the first number the
// draw offers).
bool crowdedPaidRequest(int k, int n, QString* error)
{
    QString number;
    if (!paidRequest(k, n, &number, error))
        return false;
    const QString suffix = QStringLiteral("K");
    bool read = false;
    const qint64 drawn = number.startsWith(QLatin1Char('C')) && number.endsWith(suffix)
        ? number.mid(1, number.size() - 1 - suffix.size()).toLongLong(&read)
        : 0;
    if (!read) {
        *error = QStringLiteral("the paid request drew %1, not a slip number").arg(number);
        return false;
    }
    F->crowdPassed.push_back(drawn - F->crowdFrom);
    return true;
}

bool saveTreatmentSheet(int k, int, QString* error)
{
    const Registration& r = F->open[size_t(k + 5) % F->open.size()];
    clsSaveTreatmentRecord rec;
    rec.HospNum(r.hosp);
    rec.IdNum(r.id);
    rec.RequestNum(QStringLiteral("TQB%1").arg(++F->serial));
    rec.DialysisNumber(QStringLiteral("D-0112"));
    rec.MachineNumber(QStringLiteral("M-04"));
    rec.PatientType(QStringLiteral("I"));
    rec.ResultDate(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    rec.UserId(QStringLiteral("1001"));
    rec.HdStartTime(QStringLiteral("08:15"));
    rec.HdEndTime(QStringLiteral("12:15"));
    rec.DryWeight(QStringLiteral("58.0"));
    rec.WtPreHD(QStringLiteral("60.4"));
    rec.WtPostHD(QStringLiteral("58.3"));
    for (int i = 1; i <= 4; ++i) {
        rec.setValue(QStringLiteral("Time%1").arg(i), QStringLiteral("%1:30").arg(7 + i));
        rec.setValue(QStringLiteral("BP%1").arg(i), QStringLiteral("%1/80").arg(145 - 5 * i));
    }
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        if (f.kind == TreatmentField::Kind::Check && rec.value(f.number).isEmpty())
            rec.setValue(f.number, QStringLiteral("0"));
    const TreatmentRecordSaving::DialysisFile file{ r.hosp, r.id, QStringLiteral("D-0112"), QStringLiteral("F-2031") };
    return TreatmentRecordSaving::SaveTreatment(*F->conn, *F->hemo, rec, file, error);
}

// Only admissions whose notice is unsaved or saved: one billing has printed or
// that was sent as final is refused, as the window refuses it. The case saves
// with "S", so a notice it wrote stays writable for the next run.
bool saveDischargeOrder(int k, int, QString* error)
{
    const Registration& r = F->noticeable[size_t(k + 13) % F->noticeable.size()];
    DischargeOrder::Patient p{ r.id, r.hosp, r.name, QStringLiteral("MARRIED"), false };
    DischargeOrder::Entries e;
    const QDate today = QDate::currentDate();
    e.OrderDate = today.toString(QStringLiteral("MM/dd/yyyy"));
    e.OrderTime = QStringLiteral("10:30 AM");
    e.BillUpTo = today.toString(QStringLiteral("MM/dd/yyyy"));
    e.Diagnosis = QStringLiteral("CHRONIC KIDNEY DISEASE STAGE 5");
    e.Remarks = QStringLiteral("For maintenance dialysis three times a week.");
    return DischargeOrder::Send(*F->conn, p, e, QStringLiteral("1001"), QStringLiteral("S"), error);
}

// Each side's own time in Google Benchmark's table: a case's time is the
// layer's alone (set run by run; its CPU time too, the timers paused over the
// rest), the straight side's mean stands beside it.
void sideCounter(benchmark::State& state, double straightMs)
{
    state.counters["sqlite3_ms"] = benchmark::Counter(straightMs, benchmark::Counter::kAvgIterations);
}

// One run of the save through the layer, and at once the same writes straight
// on the copy: both meet the disk as it is at that moment. What the save needs
// beforehand (`prepare`) is written on both sides and timed on neither.
void SaveCase(benchmark::State& state, std::string name, SaveFn fn, PrepareFn prepare, int lines)
{
    int k = 0;
    QString error;
    double straightMs = 0;
    for (auto _ : state) {
        if (prepare) {
            state.PauseTiming();
            F->captured.clear();
            F->capturing = true;
            try {
                prepare(k, lines);
            } catch (const db::DbError& e) {
                F->capturing = false;
                state.SkipWithError(qPrintable(e.description()));
                break;
            }
            F->capturing = false;
            Statements writes;
            for (Statement& s : F->captured)
                if (!s.readOnly || transactionControl(s.sql))
                    writes.push_back(std::move(s));
            if (F->straight.replay(writes, &error) < 0) {
                state.SkipWithError(qPrintable(QStringLiteral("the straight side: ") + error));
                break;
            }
            state.ResumeTiming();
        }
        F->captured.clear();
        F->capturing = true;
        QElapsedTimer t;
        t.start();
        const bool ok = fn(k++, lines, &error);
        const double layerMs = t.nsecsElapsed() / 1e6;
        F->times[name + "/layer"].push_back(layerMs);
        state.SetIterationTime(layerMs / 1000);
        F->capturing = false;
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the layer: ") + error));
            break;
        }
        state.PauseTiming();
        printScans(name);
        Statements writes;
        for (Statement& s : F->captured)
            if (!s.readOnly || transactionControl(s.sql))
                writes.push_back(std::move(s));
        t.restart();
        const qint64 replayed = F->straight.replay(writes, &error);
        F->times[name + "/sqlite3"].push_back(t.nsecsElapsed() / 1e6);
        straightMs += F->times[name + "/sqlite3"].back();
        if (replayed < 0) {
            state.SkipWithError(qPrintable(QStringLiteral("the straight side: ") + error));
            break;
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    sideCounter(state, straightMs);
}

// ---- lists -------------------------------------------------------------------------

// A list as the window opens it: the call, and every cell of every row read.
using ListFn = std::function<db::Recordset(int k)>;

qint64 walk(db::Recordset& rs)
{
    qint64 rows = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++rows)
        for (int c = 0; c < rs.FieldCount(); ++c)
            benchmark::DoNotOptimize(rs.Value(c));
    return rows;
}

// The list through the layer, every cell read, and at once the same statements
// straight on the copy, every cell read.
void ListCase(benchmark::State& state, std::string name, ListFn fn)
{
    int k = 0;
    qint64 rows = 0;
    QString error;
    double straightMs = 0;
    for (auto _ : state) {
        F->captured.clear();
        F->capturing = true;
        QElapsedTimer t;
        t.start();
        try {
            db::Recordset rs = fn(k++);
            F->capturing = false;
            rows += walk(rs);
        } catch (const db::DbError& e) {
            F->capturing = false;
            state.SkipWithError(qPrintable(QStringLiteral("the layer: ") + e.description()));
            break;
        }
        const double layerMs = t.nsecsElapsed() / 1e6;
        F->times[name + "/layer"].push_back(layerMs);
        state.SetIterationTime(layerMs / 1000);
        state.PauseTiming();
        printScans(name);
        t.restart();
        const qint64 replayed = F->straight.replay(F->captured, &error);
        F->times[name + "/sqlite3"].push_back(t.nsecsElapsed() / 1e6);
        straightMs += F->times[name + "/sqlite3"].back();
        if (replayed < 0) {
            state.SkipWithError(qPrintable(QStringLiteral("the straight side: ") + error));
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    sideCounter(state, straightMs);
    F->rows[name] = state.iterations() ? double(rows) / double(state.iterations()) : 0;
}

db::Recordset call(const char* proc, const QStringList& values)
{
    return F->conn->Execute(db::SpCall(QString::fromLatin1(proc), values));
}

const Registration& at(const std::vector<Registration>& v, int k) { return v[size_t(k) % v.size()]; }

// ---- the summary -------------------------------------------------------------------

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The numbers the runs' draws passed, as measured: one count when every run
// passed the same, else the least and the most.
std::string passedText(const std::vector<qint64>& passed)
{
    if (passed.empty())
        return "no";
    const auto [least, most] = std::minmax_element(passed.begin(), passed.end());
    return *least == *most ? std::to_string(*least) : std::to_string(*least) + " to " + std::to_string(*most);
}

// One line per case: the medians of the layer's and the straight side's runs,
// in ms, their ratio, and a save's goal or a list's rows.
void printSummary()
{
    printf("\nmedian ms: layer, sqlite3, ratio; a save's goal is at most 2.0\n");
    for (const auto& [name, layerTimes] : F->times) {
        const auto slash = name.rfind("/layer");
        if (slash == std::string::npos || slash + 6 != name.size())
            continue;
        const std::string base = name.substr(0, slash);
        const auto raw = F->times.find(base + "/sqlite3");
        if (raw == F->times.end() || raw->second.empty())
            continue;
        const size_t runs = std::min(layerTimes.size(), raw->second.size());
        if (runs < size_t(kMinimumRuns)) {
            printf("  %-30s %zu runs: too few for a median (at least %d)\n", base.c_str(), runs, kMinimumRuns);
            continue;
        }
        const double layer = median(layerTimes);
        const double straight = median(raw->second);
        const double ratio = straight > 0 ? layer / straight : 0;
        if (base.rfind("draw/", 0) == 0)
            printf("  %-30s %9.2f %9.2f %7.2f  (%s numbers in use passed)\n", base.c_str(), layer, straight, ratio,
                   passedText(F->crowdPassed).c_str());
        else if (base.rfind("save/", 0) == 0)
            printf("  %-30s %9.2f %9.2f %7.2f  (goal 2.0) %s\n", base.c_str(), layer, straight, ratio,
                   ratio <= 2.0 ? "ok" : "ABOVE GOAL");
        else
            printf("  %-30s %9.2f %9.2f %7.2f  (%.0f rows, %zu runs)\n", base.c_str(), layer, straight, ratio,
                   F->rows.count(base) ? F->rows[base] : 0.0, runs);
    }
}

bool copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : hisdb::databaseNames())
        if (!QFile::copy(hisdb::databaseFile(from, name), hisdb::databaseFile(to, name)))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    const QString iterations = benchdata::takeOption(args, "--iterations", true);
    bool plans = false;
    benchdata::takeOption(args, "--plans", false, &plans);
    const QString dir = benchdata::largeDatabase(args, true);
    if (dir.isEmpty())
        return 1;

    Fixture fixture;
    F = &fixture;
    if (!iterations.isEmpty())
        fixture.iterations = std::max(kMinimumRuns, iterations.toInt());
    fixture.plans = plans;
    try {
        // the folder brought up to date before it is copied: both sides run the same schema
        QElapsedTimer migrating;
        migrating.start();
        hisdb::prepareDataFolder(dir);
        fprintf(stderr, "Brought the database up to date in %.1f s.\n", migrating.elapsed() / 1000.0);
    } catch (const db::DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    QElapsedTimer copying;
    copying.start();
    const QString straightDir = dir + QStringLiteral("-straight");
    if (!copyFolder(dir, straightDir) || !fixture.straight.open(straightDir)) {
        fprintf(stderr, "Cannot copy the database to %s\n", qPrintable(straightDir));
        return 1;
    }
    fprintf(stderr, "Copied the database for the straight side in %.1f s.\n", copying.elapsed() / 1000.0);
    try {
        fixture.conn = hisdb::openEmbedded(dir);
        db::Connection& conn = *fixture.conn;
        conn.setStatementObserver([](const QString& sql, const QVariantList& params, bool readOnly) {
            if (F->capturing)
                F->captured.push_back({ sql, params, readOnly });
        });
        if (!fixture.user.AttachSession(&conn, QStringLiteral("1001"))) {
            fprintf(stderr, "The database in %s has no employee 1001.\n", qPrintable(dir));
            return 1;
        }
        fixture.connectionString = fixture.user.SQLConnection().ConnectionString();
        fixture.drugs.attach(&conn);
        fixture.hemo = std::make_unique<HemoMain>();
        fixture.hemo->SQLConnection(&conn);

        const QString name = QStringLiteral("m.LastName || ', ' || m.FirstName");
        fixture.open = registrations(QStringLiteral(
            "SELECT p.IdNum, p.HospNum, p.RoomID, p.AttendingDr1, %1 FROM PATIENT_DATA..tbPatient p "
            "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
            "AND p.RoomID IS NOT NULL ORDER BY random()").arg(name));
        fixture.noticeable = registrations(QStringLiteral(
            "SELECT p.IdNum, p.HospNum, p.RoomID, p.AttendingDr1, %1 FROM PATIENT_DATA..tbPatient p "
            "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
            "AND p.RoomID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Velmora..tbKidneyDischargeNotice n "
            "WHERE n.IdNum = p.IdNum AND trim(ifnull(n.RecordStatus, '')) NOT IN ('', 'S')) "
            "ORDER BY random()").arg(name));
        fixture.charged = registrations(QStringLiteral(
            "SELECT IdNum, HospNum FROM (SELECT DISTINCT IdNum, HospNum FROM Velmora..tbKidneyCharges "
            "WHERE StationID = 'TQ' ORDER BY random() LIMIT 200)"));
        fixture.owing = registrations(QStringLiteral(
            "SELECT DISTINCT IdNum, HospNum FROM STATION..tbNursePatientCharges ORDER BY random() LIMIT 200"));
        fixture.charted = registrations(QStringLiteral(
            "SELECT DISTINCT v.IdNum, p.HospNum FROM STATION..tbNurseVitalSigns v JOIN PATIENT_DATA..tbPatient p "
            "ON p.IdNum = v.IdNum ORDER BY random() LIMIT 200"));
        fixture.resulted = registrations(QStringLiteral(
            "SELECT DISTINCT r.IdNum, r.HospNum FROM RADIOLOGY..tbRadioResult r ORDER BY random() LIMIT 200"));
        fixture.cashReceipts = registrations(QStringLiteral(
            "SELECT p.IdNum, p.HospNum, '', '', p.LastName || ', ' || p.FirstName FROM CLINICAL_AREA..tbPTCashPatient p "
            "ORDER BY random() LIMIT 200"));
        db::Recordset exams = conn.Execute(QStringLiteral(
            "SELECT e.Code, e.Description, x.Amount FROM STATION..tbNurseExam e JOIN STATION..tbNurseExamRate x "
            "ON x.RevenueID = e.RevenueID AND x.Code = e.Code AND x.RateClass = 'B' WHERE e.RevenueID = 'LB' "
            "AND e.Status = 'A'"));
        for (; !exams.EOF_(); exams.MoveNext())
            fixture.labExams.push_back(exams.Text(0) + '|' + exams.Text(1) + '|' + money(exams.Num(2)));
        db::Recordset longest = conn.Execute(QStringLiteral(
            "SELECT IdNum, HospNum, count(*) AS n FROM Velmora..tbKidneyCharges WHERE IdNum IN "
            "(SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL) GROUP BY IdNum, HospNum "
            "ORDER BY n DESC LIMIT 1"));
        if (!longest.EOF_())
            fixture.longStay = { longest.Text(0), longest.Text(1), {}, {}, {} };
        for (const char* p : { "D", "SA", "DEL", "M", "CR" })
            fixture.namePrefixes.push_back(QString::fromLatin1(p));
    } catch (const db::DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    if (fixture.open.empty() || fixture.noticeable.empty() || fixture.charged.empty() || fixture.owing.empty() || fixture.charted.empty()
        || fixture.resulted.empty() || fixture.cashReceipts.empty() || fixture.labExams.empty()) {
        fprintf(stderr, "The database in %s holds no history; generate it again (--generate).\n", qPrintable(dir));
        return 1;
    }

    struct Save { const char* name; SaveFn fn; bool lines; PrepareFn prepare; };
    const Save saves[] = { { "charge_slip", saveChargeSlip, true, {} },
                           { "receivable", saveReceivable, true, {} },
                           { "cash_charge", saveCashCharges, true, prepareCashReceipt },
                           { "assessment", saveAssessment, true, {} },
                           { "paid_request", savePaidRequest, true, {} },
                           { "treatment_sheet", saveTreatmentSheet, false, {} },
                           { "discharge_order", saveDischargeOrder, false, {} } };
    for (const Save& s : saves) {
        for (int lines : { 1, 10, 50 }) {
            if (!s.lines && lines > 1)
                continue;
            const std::string base = std::string("save/") + s.name + (s.lines ? "/" + std::to_string(lines) : "");
            benchmark::RegisterBenchmark(base.c_str(), SaveCase, base, s.fn, s.prepare, lines)
                ->Iterations(fixture.iterations)->Unit(benchmark::kMillisecond)->UseManualTime();
        }
    }

    // A save whose draw meets numbers in use: the time it takes to pass them.
    benchmark::RegisterBenchmark("draw/paid_request_through_crowd", SaveCase,
                                 std::string("draw/paid_request_through_crowd"), SaveFn(crowdedPaidRequest),
                                 PrepareFn(prepareCrowdedCounter), 1)
        ->Iterations(fixture.iterations)->Unit(benchmark::kMillisecond)->UseManualTime();

    const QString tq = QStringLiteral("TQ");
    std::vector<std::pair<std::string, ListFn>> lists = {
        { "posted_charges", [&](int k) { const Registration& r = at(F->charged, k);
                                         return call("Velmora..List_All_KidneyCharges", { r.hosp, r.id, tq }); } },
        { "posted_charges/long", [&](int) {
              return call("Velmora..List_All_KidneyCharges", { F->longStay.hosp, F->longStay.id, tq }); } },
        { "receivables", [&](int k) { return call("spHemo_ShowRecievable", { at(F->owing, k).id }); } },
        { "assessment_status", [&](int) { return call("Velmora..spKidney_AssessmentStatus", {}); } },
        { "assessment_status/name", [&](int k) {
              return call("Velmora..spKidney_AssessmentStatusNew",
                          { F->namePrefixes[size_t(k) % F->namePrefixes.size()], QStringLiteral("N") }); } },
        { "results/xray", [&](int k) { return call("Velmora..spkidney_getxray", { at(F->resulted, k).hosp }); } },
        { "results/ultrasound", [&](int k) { return call("Velmora..spkidney_getultra", { at(F->resulted, k).hosp }); } },
        { "results/ct", [&](int k) { return call("Velmora..spKidney_GetCT", { at(F->resulted, k).hosp }); } },
        { "results/laboratory", [&](int k) {
              return F->results.GetResults(F->connectionString, at(F->resulted, k).id,
                                           QString::fromLatin1(components::ResultInquiry::Laboratory)); } },
        { "results/heart", [&](int k) { return call("STATION..Nurse_GetHrt", { at(F->resulted, k).id }); } },
        { "results/therapy", [&](int k) { return call("STATION..Nurse_GetPT", { at(F->resulted, k).id }); } },
        { "results/nuclear", [&](int k) { return call("STATION..Nurse_GetNuclear", { at(F->resulted, k).id }); } },
        { "results/pulmonary", [&](int k) { return call("STATION..Nurse_GetPulmo", { at(F->resulted, k).id }); } },
        { "chart/vital_signs", [&](int k) {
              return F->requests.GetRequests(F->connectionString, at(F->charted, k).id,
                                             QString::fromLatin1(components::RequestInquiry::VitalSigns)); } },
        { "chart/medicines", [&](int k) { return call("Velmora..spKidney_ListOfDrugs", { at(F->charted, k).id }); } },
        { "chart/summary", [&](int k) { return call("Velmora..spKidney_LoadupdatedSummary", { at(F->charted, k).id }); } },
        { "cash_list", [&](int) { return call("Velmora..spKidney_HemoCashList", {}); } },
        { "result_entry_list", [&](int) { return call("Velmora..spKidney_ListKidneyPatient", { QStringLiteral("1") }); } },
        { "cash_search/cash", [&](int k) {
              return call("CLINICAL_AREA..sp_Get_PTCashPatient",
                          { F->namePrefixes[size_t(k) % F->namePrefixes.size()], QStringLiteral("3") }); } },
        { "cash_search/in", [&](int k) {
              return call("CLINICAL_AREA..sp_Get_PTCashPatient",
                          { F->namePrefixes[size_t(k) % F->namePrefixes.size()], QStringLiteral("1") }); } },
        { "cash_search/out", [&](int k) {
              return call("CLINICAL_AREA..sp_Get_PTCashPatient",
                          { F->namePrefixes[size_t(k) % F->namePrefixes.size()], QStringLiteral("2") }); } },
    };
    for (const auto& [name, fn] : lists) {
        const std::string base = "list/" + name;
        benchmark::RegisterBenchmark(base.c_str(), ListCase, base, fn)
            ->Iterations(fixture.iterations)->Unit(benchmark::kMillisecond)->UseManualTime();
    }

    const int rc = benchdata::runBenchmarks(args);
    fixture.conn->setStatementObserver({});
    if (rc != 0)
        return rc;
    printSummary();
    return 0;
}
