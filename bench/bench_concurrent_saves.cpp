// Four workstations of one computer saving at once on one data folder, each in
// its own process, back to back for a few seconds, each going round roads of
// its own as the unit's nurses and clerks do:
//
//   1. a charge slip of ten lines (two of them stock), then a package;
//   2. a paid request, then a paid request saved and printed (its charge slip
//      read from the report inside the save, as the window prints it);
//   3. a receivable, then a posted charge cancelled (the slip it stands on is
//      posted first; that posting is not timed);
//   4. an assessment, a cash patient's charges (the cashier's receipt is written
//      first, not timed), then the assessment revoked.
//
// Every few rounds a workstation opens the folder again, as a log-in does (its
// start-up checks run while the others save; that time is not counted). Every
// save's time from its start to its commit is taken, per road. The goal: p99
// under 250 ms on every road and no save refused. A refused save, or a
// workstation's process that dies, is a side that failed: the run says which
// and why, gives no figure and ends with exit code 1.
//
// The same rounds are first run by one process alone (nobody to wait for): the
// bare writer's p99 per road, in the same run. A save refused there fails the
// run as one refused beside the others would, before they start.
//
// The second case runs the same four while a fifth process prints, back to
// back, the month's daily transaction report and the monthly report of the
// busiest month of the unit's charges (query, lay-out and PDF, as the report
// window's View and the viewer's print do). Its goal: p99 under 1 s on every
// road, no save refused, and every print finished.
//
//   bench_concurrent_saves [--seconds N] [--kill-workstation N] [--refuse ROAD]
//                          [--data DIR [--patients N] ...] [benchmark options]
//
// --data: the saves and prints run on the large database in DIR (generated
// when missing, as bench_dblayer's; the count options as there) instead of a
// demo folder made for the run; the saves add their rows to it.
//
// --seconds: how long the four processes save (default 4). --kill-workstation:
// the process of workstation N (1 to 4) kills itself after its first round, to
// check that a dead process stops the run (no figure is given then).
// --refuse: every save of the road named ("cash charge") is taken as refused,
// on every side, to check that a refused save stops the run. The load
// average of the machine is printed as the run starts and ends: saves wait on
// synchronous disk flushes, which a loaded machine slows. The folder is a demo
// folder made for the run: the waits come from the saves, not from the size of
// the tables they add to.
#include "BenchData.h"
#include "assessment/AssessmentSaving.h"
#include "assessment/CashPatients.h"
#include "assessment/PaidRequests.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargeSaving.h"
#include "hisdb/DemoCashReceipts.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportRenderer.h"
#include "receivables/ReceivableSaving.h"
#include "shell/Global.h"
#include "platform/reports/ReportPainter.h"
#include "shell/Module1.h"
#include "shell/StoredProcs.h"
#include "treatment/record/HemoMain.h"
#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString g_dir;
QString g_reports;
double g_seconds = 4;
int g_refused = 0;
int g_dead = 0;
int g_killWorkstation = 0; // --kill-workstation: 1 to 4, 0 for none
std::string g_refuseRoad;  // --refuse: the road whose every save is taken as refused
constexpr int kRoundsBetweenLogIns = 4;
constexpr int kRoundsAlone = 12; // of each workstation, by one process alone
// The goal: every road's p99 under this, and under the second while another
// workstation prints.
constexpr double kGoalP99Ms = 250;
constexpr double kGoalP99WhilePrintingMs = 1000;
// The reports the fifth workstation prints: file and values.
std::vector<std::pair<QString, QVariantList>> g_prints;

// What the roads save for: read from the demo folder once, before the processes start.
struct Admission {
    QString id, hosp, room, doctor, name;
};
// An item as the grids carry it: department, code, name, price, and the stock
// location of a medicine or supply (empty for a service).
struct Item {
    QString dept, code, name, price, location;
};
struct Fixture {
    std::vector<Admission> open; // current in-patients
    std::vector<Admission> cash; // registered cash patients
    std::vector<Item> stock;     // the medicines and supplies of the unit's first package
    std::vector<Item> services;  // laboratory exams
};
Fixture g_data;

// One workstation: its connection and what its roads carry from one save to the next.
struct Workstation {
    std::unique_ptr<db::Connection> conn;
    components::DrugMaster drugs;
    std::unique_ptr<HemoMain> hemo;
    QString slipToCancel; // posted for the cancellation
    Item cancelled;       // ... its stock line
    QString receipt;      // issued for the cash charges
    QString receiptError; // why it was not
    QString assessment;   // saved, to be revoked
    QString assessedHosp;

    void open()
    {
        hemo.reset();
        drugs.attach(nullptr);
        conn.reset();
        conn = hisdb::openEmbedded(g_dir); // the start-up checks of a log-in
        conn->setCommandTimeout(120);       // as the session sets it
        drugs.attach(conn.get());
        hemo = std::make_unique<HemoMain>();
        hemo->SQLConnection(conn.get());
        Global::DbConnection = conn.get();
    }
};

template <class T> const T& pick(const std::vector<T>& from, int n) { return from[size_t(n) % from.size()]; }

ChargeSaving::SlipContext slipContext(const Admission& a)
{
    return { .HospitalNumber = a.hosp, .AdmissionNumber = a.id, .Room = a.room, .UnitCode = QStringLiteral("TQ"),
             .DoctorID = a.doctor, .DoctorName = QStringLiteral("DR. RAMON VILLANUEVA"),
             .EmployeeCode = QStringLiteral("1001"), .PatientType = QStringLiteral("I"),
             .PackageDepartment = QStringLiteral("PK"), .SlipSuffix = QStringLiteral("K") };
}

// `stock` lines from stock, then services, `count` in all, from the n-th on.
std::vector<Item> items(int n, int stock, int count)
{
    std::vector<Item> out;
    for (int i = 0; i < count; ++i)
        out.push_back(i < stock ? pick(g_data.stock, n + i) : pick(g_data.services, n + i));
    return out;
}

QVector<ChargeSaving::ChargeLine> chargeLines(const std::vector<Item>& from)
{
    QVector<ChargeSaving::ChargeLine> lines;
    for (const Item& it : from)
        lines << ChargeSaving::ChargeLine{ .Row = int(lines.size()) + 1, .DepartmentCode = it.dept, .ItemCode = it.code,
                                           .Description = it.name, .Quantity = QStringLiteral("1"), .Amount = it.price,
                                           .LocationID = it.location };
    return lines;
}

// ---- the roads: each answers false with the error when its save was refused ----

bool saveChargeSlip(Workstation& w, int n, QString* error)
{
    return ChargeSaving::SaveChargeSlip(*w.conn, w.drugs, chargeLines(items(n, 2, 10)), slipContext(pick(g_data.open, n)),
                                        nullptr, error);
}

bool savePackage(Workstation& w, int n, QString* error)
{
    ChargeSaving::ChargeLine l;
    l.Row = 1;
    l.DepartmentCode = QStringLiteral("PK");
    l.ItemCode = l.PackageCode = n % 2 ? QStringLiteral("PKG-A") : QStringLiteral("PKG-H");
    l.Description = l.PackageName = QStringLiteral("HEMODIALYSIS PACKAGE");
    l.Quantity = QStringLiteral("1");
    // each package at the master's amount, as the charge window fills it
    l.Amount = l.PackageAmount = n % 2 ? QStringLiteral("6500.00") : QStringLiteral("5000.00");
    return ChargeSaving::SaveChargeSlip(*w.conn, w.drugs, { l }, slipContext(pick(g_data.open, n + 3)), nullptr, error);
}

// A paid request of two exams, saved alone or with its slip read from the report
// inside the save, as the window does before it prints.
bool savePaidRequest(Workstation& w, int n, bool printed, QString* error)
{
    const Admission& a = pick(g_data.open, n + 5);
    PaidRequests::Patient p;
    p.AdmissionNumber = a.id;
    p.HospitalNumber = a.hosp;
    p.DoctorCode = a.doctor;
    p.Room = a.room;
    QList<PaidRequests::Line> lines;
    for (const Item& it : items(n, 0, 2))
        lines << PaidRequests::Line{ int(lines.size()) + 1, it.dept, it.code, it.name, it.price, QStringLiteral("1"), it.price };
    const PaidRequests::SlipReader read = [](const QString& number) {
        try {
            auto report = reports::Report::open(QDir(g_reports).filePath(QStringLiteral("ChargeSlip.rpt")));
            for (const auto& table : report->tables())
                Module1::SetTableLogOn(*table, QStringLiteral("REPORTS"));
            for (const auto& formula : report->formulaFields())
                if (formula->name().compare(QLatin1String("TITLE"), Qt::CaseInsensitive) == 0)
                    formula->setText(QStringLiteral("CC. NO. ") + number);
            reports::prefetch(report);
            return QString();
        } catch (const db::DbError& e) {
            return e.description();
        }
    };
    QString number, slipError;
    PaidRequests::Refusal refusal;
    const bool ok = printed ? PaidRequests::SaveAndPrint(*w.conn, p, lines, QStringLiteral("K"), QStringLiteral("TQ"),
                                                         QStringLiteral("1001"), read, &number, &slipError, &refusal, error)
                            : PaidRequests::Save(*w.conn, p, lines, QStringLiteral("K"), QStringLiteral("TQ"), &number,
                                                 &refusal, error);
    if (!ok && refusal.refused())
        *error = refusal.Text;
    if (ok && !slipError.isEmpty())
        *error = QStringLiteral("the slip was not read: ") + slipError;
    return ok && slipError.isEmpty();
}

bool savePaidRequestAlone(Workstation& w, int n, QString* error) { return savePaidRequest(w, n, false, error); }
bool savePaidRequestPrinted(Workstation& w, int n, QString* error) { return savePaidRequest(w, n, true, error); }

bool saveReceivable(Workstation& w, int n, QString* error)
{
    const Admission& a = pick(g_data.open, n + 7);
    const Receivables::Account account{ a.hosp, a.id, QStringLiteral("I"), a.room, QStringLiteral("1001") };
    QList<Receivables::Line> lines;
    for (const Item& it : items(n, 1, 3))
        lines << Receivables::Line{ it.dept, it.code, it.name, QStringLiteral("1"), it.price, it.location };
    db::Connection& conn = *w.conn;
    QString slip;
    return Receivables::SaveReceivable(
        conn, w.drugs, lines, account, QStringLiteral("K"),
        [&conn](const QString& ref) { return Module1::RefNumExists(conn, ref); }, true, &slip, error);
}

// The slip whose stock line the cancellation takes back.
void postSlipToCancel(Workstation& w, int n)
{
    const std::vector<Item> posted = items(n, 1, 2);
    ChargeSaving::SlipResult r;
    QString error;
    w.slipToCancel.clear();
    if (ChargeSaving::SaveChargeSlip(*w.conn, w.drugs, chargeLines(posted), slipContext(pick(g_data.open, n + 9)), &r,
                                     &error)) {
        w.slipToCancel = r.SlipNumber;
        w.cancelled = posted.front();
    }
}

bool cancelCharge(Workstation& w, int n, QString* error)
{
    if (w.slipToCancel.isEmpty()) {
        *error = QStringLiteral("the slip to cancel was not posted");
        return false;
    }
    const Admission& a = pick(g_data.open, n + 9);
    ChargeCancelling::CancelContext ctx;
    static_cast<ChargeSaving::SlipContext&>(ctx) = slipContext(a);
    ctx.EmployeeCode = QStringLiteral("1002");
    ctx.ChargeRoom = a.room;
    const Item& it = w.cancelled;
    const ChargeCancelling::PostedCharge line{ it.dept, it.code, QStringLiteral("1"), it.price, w.slipToCancel, it.location };
    ChargeCancelling::Refusal refused = ChargeCancelling::Refusal::None;
    const bool ok = ChargeCancelling::CancelCharge(
        *w.conn, w.drugs, line, ctx, [](const QString&, const QString&) { return QString(); }, &refused, error);
    w.slipToCancel.clear();
    return ok;
}

bool saveAssessment(Workstation& w, int n, QString* error)
{
    const Admission& a = pick(g_data.open, n + 11);
    AssessmentSaving::Assessment as{ a.name, a.id, a.hosp, a.doctor, QStringLiteral("DR. RAMON VILLANUEVA"), {} };
    for (const Item& it : items(n, 0, 3))
        as.Lines << AssessmentSaving::Line{ it.dept, it.code, it.name, it.price, QStringLiteral("1"), it.price,
                                            QString(), QStringLiteral("0"), QString() };
    AssessmentSaving::Refusal refusal;
    w.assessment.clear();
    w.assessedHosp = a.hosp;
    const bool ok = AssessmentSaving::Save(*w.conn, as, &w.assessment, &refusal, error);
    if (!ok && refusal.refused())
        *error = refusal.Text;
    return ok;
}

// The receipt the cashier has just issued, its exams waiting to be charged.
void issueReceipt(Workstation& w, int n)
{
    const Admission& a = pick(g_data.cash, n);
    // Numbered through the process's life: the rounds alone of the second case
    // run in the same process as those of the first, and a receipt number
    // issued again is refused.
    static int issued = 0;
    w.receipt = QStringLiteral("OR-C%1-%2").arg(::getpid()).arg(++issued);
    QList<hisdb::CashReceiptItem> receipt;
    for (const Item& it : items(n, 0, 2))
        receipt << hisdb::CashReceiptItem{ it.dept, it.code, it.name, it.price.toDouble(), 1 };
    try {
        w.conn->BeginTrans();
        hisdb::addCashReceipt(*w.conn, w.receipt, a.name, a.hosp, a.id, QDateTime::currentDateTime(), receipt);
        w.conn->CommitTrans();
    } catch (const db::DbError& e) {
        w.conn->RollbackTrans();
        w.receipt.clear();
        w.receiptError = e.description();
    }
}

bool saveCashCharges(Workstation& w, int n, QString* error)
{
    if (w.receipt.isEmpty()) {
        *error = QStringLiteral("the receipt was not issued: ") + w.receiptError;
        return false;
    }
    const Admission& a = pick(g_data.cash, n);
    CashPatients::CashCharges c{ a.hosp, a.id, QStringLiteral("HEMO"), QStringLiteral("295"), w.receipt,
                                 QStringLiteral("1001"), QStringLiteral("TQ"), {} };
    for (const Item& it : items(n, 0, 2))
        c.lines << CashPatients::ExamLine{ it.code, it.price, QStringLiteral("1") };
    return CashPatients::SaveCashCharges(*w.conn, *w.hemo, c, error);
}

bool revokeAssessment(Workstation& w, int, QString* error)
{
    if (w.assessment.isEmpty()) {
        *error = QStringLiteral("no assessment was saved to revoke");
        return false;
    }
    return AssessmentSaving::Revoke(*w.conn, w.assessedHosp, w.assessment, QStringLiteral("1001"),
                                    QStringLiteral("1002"), error);
}

struct Road {
    const char* name;
    void (*prepare)(Workstation&, int); // untimed work the save stands on
    bool (*save)(Workstation&, int, QString*);
};
const std::vector<std::vector<Road>> kWorkstations = {
    { { "charge slip", nullptr, saveChargeSlip }, { "package", nullptr, savePackage } },
    { { "paid request", nullptr, savePaidRequestAlone }, { "paid + print", nullptr, savePaidRequestPrinted } },
    { { "receivable", nullptr, saveReceivable }, { "charge cancel", postSlipToCancel, cancelCharge } },
    { { "assessment", nullptr, saveAssessment }, { "cash charge", issueReceipt, saveCashCharges },
      { "revoke", nullptr, revokeAssessment } },
};

// What one process saw on each of its roads: the time of each save (ms) and the
// refused ones.
struct Saves {
    std::vector<double> ms;
    int refused = 0;
    QString firstError;
};
using Seen = std::map<std::string, Saves>;

// Goes round the workstation's roads until `seconds` have passed (or `rounds`
// rounds are done, when given), opening the folder again every few rounds.
// `killAfterFirstRound`: the process dies as a kill would stop it.
Seen goRound(int workstation, double seconds, int rounds, bool killAfterFirstRound = false)
{
    Seen seen;
    Workstation w;
    w.open();
    QElapsedTimer run;
    run.start();
    for (int n = 0; rounds > 0 ? n < rounds : run.elapsed() < seconds * 1000; ++n) {
        if (n > 0 && n % kRoundsBetweenLogIns == 0)
            w.open();
        for (const Road& road : kWorkstations[size_t(workstation)]) {
            Saves& s = seen[road.name];
            if (road.prepare)
                road.prepare(w, n);
            QElapsedTimer t;
            t.start();
            QString error;
            bool ok = false;
            try {
                if (g_refuseRoad == road.name)
                    error = QStringLiteral("refused as --refuse asks");
                else
                    ok = road.save(w, n, &error);
            } catch (const db::DbError& e) {
                error = e.description();
            }
            s.ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!ok) {
                ++s.refused;
                if (s.firstError.isEmpty())
                    s.firstError = error.simplified();
            }
        }
        if (killAfterFirstRound)
            ::raise(SIGKILL);
    }
    Global::DbConnection = nullptr;
    return seen;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void writeSeen(const QString& file, const Seen& seen)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    for (const auto& [road, s] : seen) {
        f.write(QByteArray("road ") + road.c_str() + '\n');
        f.write("refused " + QByteArray::number(s.refused) + ' ' + s.firstError.toUtf8() + '\n');
        for (double ms : s.ms)
            f.write(QByteArray::number(ms, 'f', 3) + '\n');
    }
}

Seen readSeen(const QString& file)
{
    Seen seen;
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    Saves* s = nullptr;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("road ")) {
            s = &seen[line.mid(5).toStdString()];
        } else if (s && line.startsWith("refused ")) {
            const QByteArray rest = line.mid(8);
            const int blank = int(rest.indexOf(' '));
            s->refused = rest.left(blank).toInt();
            s->firstError = blank < 0 ? QString() : QString::fromUtf8(rest.mid(blank + 1));
        } else if (s && !line.isEmpty()) {
            s->ms.push_back(line.toDouble());
        }
    }
    return seen;
}

// The roads of workstation i, as the messages name it.
QString workstationName(size_t i)
{
    QStringList roads;
    for (const Road& r : kWorkstations[i])
        roads << QString::fromLatin1(r.name);
    return QStringLiteral("workstation %1 (%2)").arg(i + 1).arg(roads.join(QStringLiteral(", ")));
}

// The fifth workstation: prints the reports one after another until `seconds`
// have passed, each to a PDF file of `dir` (query, lay-out and PDF). What it saw
// goes back as a road of its own ("print"): each print's time, and a print that
// failed as refused.
Seen printReports(double seconds, const QString& dir)
{
    Seen seen;
    Saves& s = seen["print"];
    seen["print query"];
    auto conn = hisdb::openEmbedded(g_dir);
    conn->setCommandTimeout(120);
    Global::DbConnection = conn.get();
    QElapsedTimer run;
    run.start();
    for (size_t n = 0; run.elapsed() < seconds * 1000; ++n) {
        const auto& [file, values] = g_prints[n % g_prints.size()];
        QElapsedTimer t;
        t.start();
        try {
            Module1::OpenReport(Module1::ReportPath(file), values);
            reports::Renderer renderer(Module1::CurrentReport);
            renderer.start();
            seen["print query"].ms.push_back(double(t.nsecsElapsed()) / 1e6);
            renderer.finish();
            reports::writePdf(*renderer.document(), QDir(dir).filePath(QStringLiteral("print.pdf")));
            Module1::CurrentReport.reset();
        } catch (const db::DbError& e) {
            ++s.refused;
            if (s.firstError.isEmpty())
                s.firstError = file + QStringLiteral(": ") + e.description().simplified();
        }
        s.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    Global::DbConnection = nullptr;
    return seen;
}

// The four workstations at once, each in a process of its own, and with
// `printing` a fifth that prints meanwhile; what each saw comes back through a
// file. A process that did not end by itself is named in `deaths` with how it
// ended (what it saw is not used).
std::vector<Seen> fourProcesses(bool printing, QStringList* deaths)
{
    QTemporaryDir out;
    QDir(out.path()).mkpath(QStringLiteral("pdf"));
    std::vector<pid_t> children;
    const int processes = int(kWorkstations.size()) + (printing ? 1 : 0);
    for (int i = 0; i < processes; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Seen seen;
            try {
                seen = i < int(kWorkstations.size()) ? goRound(i, g_seconds, 0, g_killWorkstation == i + 1)
                                                     : printReports(g_seconds, out.path() + QStringLiteral("/pdf"));
            } catch (const db::DbError& e) {
                seen["opening the folder"] = Saves{ {}, 1, e.description().simplified() };
            }
            writeSeen(out.filePath(QString::number(i)), seen);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    std::vector<Seen> all;
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        ::waitpid(children[i], &status, 0);
        const QString who = i < kWorkstations.size() ? workstationName(i)
                                                     : QStringLiteral("workstation %1 (print)").arg(i + 1);
        if (WIFSIGNALED(status))
            *deaths << QStringLiteral("%1: its process was killed by signal %2 (%3)")
                           .arg(who)
                           .arg(WTERMSIG(status))
                           .arg(QString::fromLocal8Bit(::strsignal(WTERMSIG(status))));
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            *deaths << QStringLiteral("%1: its process ended with exit code %2").arg(who).arg(WEXITSTATUS(status));
        else
            all.push_back(readSeen(out.filePath(QString::number(i))));
    }
    return all;
}

// The machine's load average over the last minute, and its cores.
QString machineLoad()
{
    double load[1] = { -1 };
    if (::getloadavg(load, 1) < 1)
        return QStringLiteral("load average unknown");
    return QStringLiteral("load average %1 on %2 cores").arg(load[0], 0, 'f', 1).arg(::sysconf(_SC_NPROCESSORS_ONLN));
}

void FourWorkstationsSaving(benchmark::State& state, bool printing)
{
    const double goal = printing ? kGoalP99WhilePrintingMs : kGoalP99Ms;
    Saves prints;
    std::vector<double> printQueries; // the time of each print's query (its rows read)
    std::map<std::string, std::vector<double>> alone;
    std::vector<double> allMs;
    std::map<std::string, double> roadP99;
    QStringList failures;
    std::vector<Seen> all;
    QString loadAtStart, loadAtEnd;
    for (auto _ : state) {
        loadAtStart = machineLoad();
        // the bare writer: the same rounds by one process with nobody to wait for;
        // a save it had refused would make its figure that of the refusals
        for (int i = 0; i < int(kWorkstations.size()); ++i)
            for (const auto& [road, s] : goRound(i, 0, kRoundsAlone)) {
                alone[road].insert(alone[road].end(), s.ms.begin(), s.ms.end());
                if (s.refused > 0) {
                    g_refused += s.refused;
                    failures << QStringLiteral("%1, alone: %2 of %3 saves refused, the first: %4")
                                    .arg(QString::fromStdString(road)).arg(s.refused).arg(s.ms.size()).arg(s.firstError);
                }
            }
        if (!failures.isEmpty())
            continue; // the four would be measured against no bare writer
        QStringList deaths;
        all = fourProcesses(printing, &deaths);
        loadAtEnd = machineLoad();
        g_dead = int(deaths.size());
        failures << deaths;
    }
    // A side that failed gives no figure: a p99 over the saves of the ones left,
    // beside a dead or refused workstation, says nothing of the four at once.
    for (Seen& seen : all)
        if (auto p = seen.find("print"); p != seen.end()) {
            prints = p->second;
            seen.erase(p);
            printQueries = seen["print query"].ms;
            seen.erase("print query");
        }
    if (printing && prints.ms.empty() && !all.empty())
        failures << QStringLiteral("the printing workstation printed nothing");
    if (prints.refused > 0)
        failures << QStringLiteral("print: %1 prints failed, the first: %2").arg(prints.refused).arg(prints.firstError);
    for (const Seen& seen : all)
        for (const auto& [road, s] : seen)
            if (s.refused > 0) {
                g_refused += s.refused;
                failures << QStringLiteral("%1: %2 saves refused, the first: %3")
                                .arg(QString::fromStdString(road)).arg(s.refused).arg(s.firstError);
            }
    if (!failures.isEmpty()) {
        state.SkipWithError(qPrintable(failures.join(QStringLiteral("; "))));
        return;
    }
    std::printf("  %s as the run started, %s as it ended\n", qPrintable(loadAtStart), qPrintable(loadAtEnd));
    std::printf("  %-14s %6s %9s %9s %-10s %9s %9s\n", "road", "saves", "p50 ms", "p99 ms", "(goal)", "max ms",
                "alone p99");
    double worstRoadP99 = 0;
    for (const Seen& seen : all) {
        for (const auto& [road, s] : seen) {
            allMs.insert(allMs.end(), s.ms.begin(), s.ms.end());
            const double p99 = percentile(s.ms, 0.99);
            roadP99[road] = p99;
            worstRoadP99 = std::max(worstRoadP99, p99);
            std::printf("  %-14s %6zu %9.1f %9.1f %-10s %9.1f %9.1f\n", road.c_str(), s.ms.size(),
                        percentile(s.ms, 0.5), p99, benchdata::under(p99, goal),
                        s.ms.empty() ? 0.0 : *std::max_element(s.ms.begin(), s.ms.end()), percentile(alone[road], 0.99));
        }
    }
    std::vector<double> aloneAll;
    for (const auto& [road, ms] : alone)
        aloneAll.insert(aloneAll.end(), ms.begin(), ms.end());
    const double p99 = percentile(allMs, 0.99), aloneP99 = percentile(aloneAll, 0.99);
    state.counters["saves"] = double(allMs.size());
    state.counters["p50_ms"] = percentile(allMs, 0.5);
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = allMs.empty() ? 0 : *std::max_element(allMs.begin(), allMs.end());
    state.counters["worst_road_p99_ms"] = worstRoadP99;
    state.counters["alone_p99_ms"] = aloneP99;
    QStringList perRoad;
    for (const auto& [road, ms] : roadP99)
        perRoad << QStringLiteral("%1 %2 %3").arg(QString::fromStdString(road)).arg(ms, 0, 'f', 1)
                       .arg(QLatin1String(benchdata::under(ms, goal)));
    if (printing) {
        std::printf("  %-14s %6zu %9.1f %9s %-10s %9.1f   (the fifth workstation's prints, ms each)\n", "print",
                    prints.ms.size(), percentile(prints.ms, 0.5), "", "",
                    *std::max_element(prints.ms.begin(), prints.ms.end()));
        std::printf("  %-14s %6zu %9.1f %9s %-10s %9.1f   (their queries, the rows read)\n", "print query",
                    printQueries.size(), percentile(printQueries, 0.5), "", "",
                    printQueries.empty() ? 0.0 : *std::max_element(printQueries.begin(), printQueries.end()));
        state.counters["prints"] = double(prints.ms.size());
    }
    std::printf("four processes%s: p99 %.1f ms (worst road %.1f ms, %s), alone p99 %.1f ms; none refused (goal: p99 "
                "under %.0f ms on every road, none refused)\np99 per road, ms: %s\n%s as the run started, %s as it "
                "ended\n",
                printing ? QStringLiteral(" while a fifth prints (%1 prints, median %2 ms)")
                               .arg(prints.ms.size()).arg(percentile(prints.ms, 0.5), 0, 'f', 0).toUtf8().constData()
                         : "",
                p99, worstRoadP99, worstRoadP99 < goal ? "within the goal" : "ABOVE GOAL", aloneP99, goal,
                qPrintable(perRoad.join(QStringLiteral(", "))), qPrintable(loadAtStart), qPrintable(loadAtEnd));
}
BENCHMARK_CAPTURE(FourWorkstationsSaving, saves_only, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FourWorkstationsSaving, while_one_prints, true)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<Admission> admissions(db::Connection& c, const QString& sql)
{
    std::vector<Admission> out;
    for (db::Recordset rs = c.Execute(sql); !rs.EOF_(); rs.MoveNext())
        out.push_back({ rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3), rs.Text(4) });
    return out;
}

// The demo folder (made when `makeDemo`), and what the roads save for and the
// fifth workstation prints read from it.
void prepareFolder(const QString& dir, bool makeDemo)
{
    if (makeDemo) {
        hisdb::FolderOptions o;
        o.createFolder = true;
        o.demo = true;
        hisdb::prepareDataFolder(dir, o);
    }
    auto c = hisdb::openEmbedded(dir);
    // the month of the busiest day of the unit's charges: its daily transactions
    // and its monthly report
    const QDate day = QDate::fromString(
        c->Execute(QStringLiteral("SELECT TOP 1 CONVERT(date, TransDate) AS d, count(*) AS n FROM "
                                  "Velmora..tbKidneyCharges GROUP BY CONVERT(date, TransDate) ORDER BY n DESC"))
            .Text(0),
        Qt::ISODate);
    if (!day.isValid())
        throw db::DbError(QStringLiteral("The folder %1 holds no posted charges to report.").arg(dir));
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    const QString first = text(QDate(day.year(), day.month(), 1));
    const QString last = text(QDate(day.year(), day.month(), day.daysInMonth()));
    g_prints = { { QStringLiteral("DailyTransactionReport.rpt"),
                   { first, last, QStringLiteral("ADDRESS"), QStringLiteral("TRANSACTION REPORT"), QString() } },
                 { QStringLiteral("Monthly_Report.rpt"),
                   { QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS"), QStringLiteral("Monthly Report"), first, last,
                     QString() } } };
    g_data.open = admissions(*c, QStringLiteral(
        "SELECT p.IdNum, p.HospNum, p.RoomID, p.AttendingDr1, m.LastName + ', ' + m.FirstName FROM "
        "PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.RoomID IS NOT NULL ORDER BY p.IdNum"));
    g_data.cash = admissions(*c, QStringLiteral(
        "SELECT IdNum, HospNum, '', '', LastName + ', ' + FirstName FROM CLINICAL_AREA..tbPTCashPatient ORDER BY IdNum"));
    for (db::Recordset rs = c->Execute(db::SpCall(QStringLiteral("VELMORA..spKidney_GetPackageItems"), { "PKG-A" }));
         !rs.EOF_(); rs.MoveNext())
        if (!rs.Text(QStringLiteral("LocationID")).trimmed().isEmpty())
            g_data.stock.push_back({ rs.Text(QStringLiteral("RevenueID")), rs.Text(QStringLiteral("ItemID")),
                                     rs.Text(QStringLiteral("ItemDescription")),
                                     QString::number(rs.Num(QStringLiteral("Amount")), 'f', 2),
                                     rs.Text(QStringLiteral("LocationID")) });
    for (db::Recordset rs = c->Execute(QStringLiteral(
             "SELECT e.Code, e.Description, x.Amount FROM STATION..tbNurseExam e JOIN STATION..tbNurseExamRate x "
             "ON x.RevenueID = e.RevenueID AND x.Code = e.Code AND x.RateClass = 'B' WHERE e.RevenueID = 'LB' "
             "AND e.Status = 'A' ORDER BY e.Code"));
         !rs.EOF_(); rs.MoveNext())
        g_data.services.push_back({ QStringLiteral("LB"), rs.Text(0), rs.Text(1), QString::number(rs.Num(2), 'f', 2), {} });
    if (g_data.open.empty() || g_data.cash.empty() || g_data.stock.empty() || g_data.services.empty())
        throw db::DbError(QStringLiteral("The demo folder %1 lacks in-patients, cash patients, package stock items or "
                                         "laboratory exams.")
                              .arg(dir));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the slip's report lays its first page out
    std::vector<char*> args(argv, argv + argc);
    bool given = false;
    const QString seconds = benchdata::takeOption(args, "--seconds", true, &given);
    if (given)
        g_seconds = seconds.toDouble();
    bool kill = false;
    const QString killed = benchdata::takeOption(args, "--kill-workstation", true, &kill);
    if (kill) {
        g_killWorkstation = killed.toInt();
        if (g_killWorkstation < 1 || g_killWorkstation > int(kWorkstations.size())) {
            std::fprintf(stderr, "--kill-workstation takes 1 to %d.\n", int(kWorkstations.size()));
            return 1;
        }
    }
    g_refuseRoad = benchdata::takeOption(args, "--refuse", true).toStdString();
    g_reports = benchdata::reportsFolder();
    qputenv("TARQUEL_REPORTS_DIR", g_reports.toUtf8());
    StoredProcs::setEncoderProvider([] { return QStringLiteral("1001"); });
    bool large = false;
    for (char* a : args)
        large = large || std::strcmp(a, "--data") == 0;
    QTemporaryDir dir;
    g_dir = large ? benchdata::largeDatabase(args, true) : dir.filePath(QStringLiteral("data"));
    if (g_dir.isEmpty())
        return 1;
    try {
        prepareFolder(g_dir, !large);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    const int rc = benchdata::runBenchmarks(args);
    return rc != 0 ? rc : g_refused > 0 || g_dead > 0 ? 1 : 0;
}
