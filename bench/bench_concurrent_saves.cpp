// Several workstations of one computer saving back to back on one data folder:
// two post charge slips (ten lines, two of them stock movements) and two save
// paid requests (two lines), each in its own process, for a few seconds. Every
// save's time from its start to its commit is taken; the goal is that the
// waits are served in turn: p99 under 250 ms and no save refused.
//
// The same saves are first run by one process alone (the bare writer, nobody
// to wait for); the report gives both and their ratio.
//
//   bench_concurrent_saves [--seconds N] [benchmark options]
//
// --seconds: how long the four processes save (default 4). The folder is made
// for the run: the schema and the few rows the saves need (the waits come from
// the saves, not from the size of the tables they add to).
#include "BenchData.h"
#include "assessment/PaidRequests.h"
#include "charges/ChargeSaving.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "shell/StoredProcs.h"
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString g_dir;
double g_seconds = 4;

enum class Road { ChargeSlip, PaidRequest };

const char* roadName(Road r) { return r == Road::ChargeSlip ? "charge slip" : "paid request"; }

// What one process saw: the time of each save (ms) and the refused ones.
struct Saves {
    std::vector<double> ms;
    int refused = 0;
    QString firstError;
};

void prepareFolder(const QString& dir)
{
    hisdb::prepareDataFolder(dir);
    auto c = hisdb::openEmbedded(dir);
    c->Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES ('B199','P')"));
    c->Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, KidneyActive) "
                              "VALUES ('BKM','Medicines','B199','Y'), ('BLB','Laboratory',NULL,'Y')"));
}

// One save of the road; false with the error when it was refused.
bool saveOnce(db::Connection& c, const components::DrugMaster& drugs, Road road, int n, QString* error)
{
    if (road == Road::ChargeSlip) {
        QVector<ChargeSaving::ChargeLine> lines;
        for (int i = 0; i < 10; ++i) {
            ChargeSaving::ChargeLine l;
            l.Row = i + 1;
            const bool stock = i < 2;
            l.DepartmentCode = stock ? QStringLiteral("BKM") : QStringLiteral("BLB");
            l.ItemCode = QStringLiteral("B%1").arg(i);
            l.Description = QStringLiteral("ITEM %1").arg(i);
            l.Quantity = QStringLiteral("1");
            l.Amount = QStringLiteral("%1.00").arg(10 + i);
            l.LocationID = stock ? QStringLiteral("B199") : QString();
            lines << l;
        }
        ChargeSaving::SlipContext ctx;
        ctx.HospitalNumber = QStringLiteral("BH%1").arg(n % 50);
        ctx.AdmissionNumber = QStringLiteral("B%1").arg(n % 50);
        ctx.Room = QStringLiteral("301");
        ctx.UnitCode = QStringLiteral("TQ");
        ctx.DoctorID = QStringLiteral("D01");
        ctx.DoctorName = QStringLiteral("DR. ANA CRUZ");
        ctx.EmployeeCode = QStringLiteral("1001");
        ctx.PatientType = QStringLiteral("I");
        ctx.PackageDepartment = QStringLiteral("PK");
        ctx.SlipSuffix = QStringLiteral("K");
        ChargeSaving::SlipResult r;
        return ChargeSaving::SaveChargeSlip(c, drugs, lines, ctx, &r, error);
    }
    PaidRequests::Patient p;
    p.AdmissionNumber = QStringLiteral("P%1").arg(n % 50);
    p.HospitalNumber = QStringLiteral("PH%1").arg(n % 50);
    p.DoctorCode = QStringLiteral("D07");
    p.Room = QStringLiteral("2101");
    const QList<PaidRequests::Line> lines{ { 1, "TQ", "TQ01", "DIALYSIS CHAIR FEE", "500.00", "2", "1000.00" },
                                           { 2, "MD", "D07", "(PF) DR. REYES, JOSE", "", "", "1500.00" } };
    QString number;
    PaidRequests::Refusal refusal;
    const bool ok = PaidRequests::Save(c, p, lines, QStringLiteral("K"), QStringLiteral("TQ"), &number, &refusal, error);
    if (!ok && refusal.refused())
        *error = refusal.Text;
    return ok;
}

// Saves back to back on the road until `seconds` have passed (or `count` saves
// are done, when given).
Saves saveBackToBack(Road road, double seconds, int count)
{
    Saves out;
    StoredProcs::setEncoderProvider([] { return QStringLiteral("1001"); });
    auto c = hisdb::openEmbedded(g_dir);
    components::DrugMaster drugs;
    drugs.attach(c.get());
    QElapsedTimer run;
    run.start();
    for (int n = 0; count > 0 ? n < count : run.elapsed() < seconds * 1000; ++n) {
        QElapsedTimer t;
        t.start();
        QString error;
        const bool ok = saveOnce(*c, drugs, road, n, &error);
        out.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!ok) {
            ++out.refused;
            if (out.firstError.isEmpty())
                out.firstError = error;
        }
    }
    return out;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The saves of each road by four processes at once, two per road; what each
// child saw comes back through a file.
std::vector<std::pair<Road, Saves>> fourProcesses()
{
    const Road roads[] = { Road::ChargeSlip, Road::PaidRequest, Road::ChargeSlip, Road::PaidRequest };
    QTemporaryDir out;
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Saves s;
            try {
                s = saveBackToBack(roads[i], g_seconds, 0);
            } catch (const db::DbError& e) {
                s.firstError = e.description();
                s.refused = 1;
            }
            QFile f(out.filePath(QString::number(i)));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray::number(s.refused) + '\n' + s.firstError.simplified().toUtf8() + '\n');
            for (double ms : s.ms)
                f.write(QByteArray::number(ms, 'f', 3) + '\n');
            f.close();
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children)
        ::waitpid(pid, nullptr, 0);
    std::vector<std::pair<Road, Saves>> all;
    for (int i = 0; i < 4; ++i) {
        QFile f(out.filePath(QString::number(i)));
        f.open(QIODevice::ReadOnly);
        const QList<QByteArray> lines = f.readAll().split('\n');
        Saves s;
        s.refused = lines.value(0).toInt();
        s.firstError = QString::fromUtf8(lines.value(1));
        for (int k = 2; k < lines.size(); ++k)
            if (!lines[k].isEmpty())
                s.ms.push_back(lines[k].toDouble());
        all.emplace_back(roads[i], s);
    }
    return all;
}

void FourWorkstationsSaving(benchmark::State& state)
{
    std::vector<double> aloneMs, allMs;
    int refused = 0;
    QString firstError;
    double worstRoadP99 = 0;
    for (auto _ : state) {
        // the bare writer: the same saves by one process with nobody to wait for
        for (Road r : { Road::ChargeSlip, Road::PaidRequest }) {
            const Saves alone = saveBackToBack(r, 0, 100);
            aloneMs.insert(aloneMs.end(), alone.ms.begin(), alone.ms.end());
        }
        for (const auto& [road, s] : fourProcesses()) {
            allMs.insert(allMs.end(), s.ms.begin(), s.ms.end());
            refused += s.refused;
            if (firstError.isEmpty())
                firstError = s.firstError;
            worstRoadP99 = std::max(worstRoadP99, percentile(s.ms, 0.99));
            std::printf("  %-12s %5zu saves  p50 %7.1f ms  p99 %7.1f ms  max %7.1f ms  refused %d\n", roadName(road),
                        s.ms.size(), percentile(s.ms, 0.5), percentile(s.ms, 0.99),
                        s.ms.empty() ? 0.0 : *std::max_element(s.ms.begin(), s.ms.end()), s.refused);
        }
    }
    const double p99 = percentile(allMs, 0.99), aloneP99 = percentile(aloneMs, 0.99);
    state.counters["saves"] = double(allMs.size());
    state.counters["p50_ms"] = percentile(allMs, 0.5);
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = allMs.empty() ? 0 : *std::max_element(allMs.begin(), allMs.end());
    state.counters["worst_road_p99_ms"] = worstRoadP99;
    state.counters["alone_p99_ms"] = aloneP99;
    state.counters["refused"] = refused;
    std::printf("four processes: p99 %.1f ms (worst road %.1f ms), alone p99 %.1f ms, ratio %.1f; refused %d "
                "(goal: p99 under 250 ms, none refused)%s%s\n",
                p99, worstRoadP99, aloneP99, aloneP99 > 0 ? p99 / aloneP99 : 0.0, refused,
                firstError.isEmpty() ? "" : "; first refusal: ", qPrintable(firstError));
    if (refused > 0)
        state.SkipWithError("saves were refused");
}
BENCHMARK(FourWorkstationsSaving)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    bool given = false;
    const QString seconds = benchdata::takeOption(args, "--seconds", true, &given);
    if (given)
        g_seconds = seconds.toDouble();
    QTemporaryDir dir;
    g_dir = dir.path();
    try {
        prepareFolder(g_dir);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return benchdata::runBenchmarks(args);
}
