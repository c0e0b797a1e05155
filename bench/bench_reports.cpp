// The report engine: pages per second laying out the in-patient census and
// writing it as PDF, on a generated hospital with enough patients admitted for a
// census of about sixty pages. Times and rates are by the wall clock (what the
// user waits for); the goal is at least 100 pages/s for the census to PDF.
//
//   bench_reports [--current N] [benchmark options]
//
// The database is generated into a temporary folder on every run (a few seconds).
// The report files come from TARQUEL_REPORTS_DIR or from the Reports folder the
// build copies beside the program.
#include "BenchData.h"
#include "hisdb/Generator.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/DbError.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportRenderer.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <algorithm>

namespace {

QString g_reports;
QString g_out, g_bare;

std::shared_ptr<reports::Report> openCensus(const char* file)
{
    auto report = reports::Report::open(QDir(g_reports).filePath(QString::fromLatin1(file)));
    for (const auto& t : report->tables())
        Module1::SetTableLogOn(*t, QStringLiteral("PATIENT_DATA"));
    return report;
}

std::map<std::string, benchdata::ReportRuns> g_runs; // by report file

// Query, lay-out and PDF of the whole census, as the census window's report
// runs, the lay-out and PDF (the rows read) timed apart; right after, the
// anchor: the same pages and text lines by a bare QPdfWriter.
void censusToPdf(benchmark::State& state, const char* file)
{
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        reports::Renderer renderer(openCensus(file));
        renderer.start();
        const double queried = t.nsecsElapsed() / 1e6;
        renderer.finish();
        const auto doc = renderer.document();
        reports::writePdf(*doc, g_out);
        benchdata::ReportRuns& runs = g_runs[file];
        runs.whole.push_back(t.nsecsElapsed() / 1e6);
        runs.layoutPdf.push_back(t.nsecsElapsed() / 1e6 - queried);
        pages = doc->pageCount();
        state.PauseTiming();
        t.restart();
        if (!benchdata::writeBarePdf(*doc, g_bare)) {
            state.SkipWithError("the bare side: the PDF writer cannot write its file");
            break;
        }
        runs.bare.push_back(t.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    g_runs[file].pages = pages;
    state.counters["pages"] = pages;
    // each side's own rate: the report's over its own time (the table's; the
    // bare writer's runs are not timed there), the bare writer's over its
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bare_pages/s"] = benchdata::pagesPerSecond(pages, g_runs[file].bare);
}

// Lay-out alone (what the viewer does before it shows a page).
void censusLayout(benchmark::State& state, const char* file)
{
    int pages = 0;
    for (auto _ : state) {
        const auto doc = reports::renderReport(openCensus(file));
        pages = doc->pageCount();
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // About thirty patients fit on a census page.
    int current = 1880;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--current") == 0 && i + 1 < argc)
            current = std::atoi(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());

    g_reports = benchdata::reportsFolder();

    QTemporaryDir dir;
    g_out = dir.filePath(QStringLiteral("census.pdf"));
    g_bare = dir.filePath(QStringLiteral("bare.pdf"));
    hisdb::GeneratorOptions opt;
    opt.patients = current + 500;
    opt.admissions = current + 1000;
    opt.outPatients = 0;
    opt.requestLines = 0;
    opt.currentAdmissions = current;
    std::unique_ptr<db::Connection> conn;
    try {
        const QString data = dir.filePath(QStringLiteral("data"));
        hisdb::generateLargeData(data, opt);
        conn = hisdb::openEmbedded(data);
    } catch (const db::DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    Global::DbConnection = conn.get();

    benchmark::RegisterBenchmark("census_alphabetical_to_pdf", censusToPdf, "CensusAll.rpt")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("census_by_station_to_pdf", censusToPdf, "CensusStation.rpt")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("census_alphabetical_layout", censusLayout, "CensusAll.rpt")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    const int rc = benchdata::runBenchmarks(n, args.data());
    Global::DbConnection = nullptr;
    if (rc != 0)
        return rc;
    benchdata::printReportRuns(g_runs);
    return 0;
}
