// The treatment sheet's print (DialysisLoadReport.RPT, one page per treatment
// record) on a generated hospital with N treatment records, against a bare PDF
// writer putting a page of text of the same size in the same run. Goal: the
// sheet's time flat in the number of records (the same ratio at 10k, 100k and
// 300k records).
//
//   bench_treatment_sheet [--records N] [benchmark options]
//
// The database is generated into a temporary folder on every run.
#include "BenchData.h"
#include "hisdb/EmbeddedDatabases.h"
#include "hisdb/Generator.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportRenderer.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <benchmark/benchmark.h>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

QString g_reports;
QString g_out;
std::vector<std::pair<QString, QString>> g_records; // admission, request

void sheetToPdf(benchmark::State& state)
{
    size_t k = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto& [idnum, request] = g_records[k++ % g_records.size()];
        // as the sheet's Print opens it
        Module1::OpenUnitReport(QDir(g_reports).filePath(QStringLiteral("DialysisLoadReport.RPT")),
                                { idnum, request, QStringLiteral("NURSE ON DUTY") });
        const auto doc = reports::renderReport(Module1::CurrentReport);
        reports::writePdf(*doc, g_out);
        pages += doc->pageCount();
    }
    state.counters["pages"] = double(pages) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// A page of text as long as the sheet's, written by QPdfWriter alone.
void barePdfWriter(benchmark::State& state)
{
    for (auto _ : state) {
        QPdfWriter writer(g_out);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter p(&writer);
        if (!p.isActive()) {
            state.SkipWithError("the bare side: the PDF writer cannot write its file");
            break;
        }
        for (int line = 0; line < 60; ++line)
            p.drawText(200, 200 + line * 150, QStringLiteral("Line %1 of the treatment sheet: 120/80 mmHg, 36.5 C").arg(line));
        p.end();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int records = 10000;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc)
            records = std::atoi(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    g_reports = benchdata::reportsFolder();

    QTemporaryDir dir;
    g_out = dir.filePath(QStringLiteral("sheet.pdf"));
    hisdb::GeneratorOptions opt;
    opt.patients = std::max(1000, records / 10);
    opt.admissions = std::max(1000, records / 5);
    opt.outPatients = 0;
    opt.requestLines = 0;
    opt.dialysisRequests = records;
    opt.chargeSlips = 0;
    opt.receivableSlips = 0;
    opt.assessments = 0;
    opt.results = 0;
    opt.charts = 0;
    opt.dischargeNotices = 0;
    opt.wardRequests = 0;
    opt.cashPatients = 0;
    opt.stockMovements = 0;
    opt.longStayLines = 0;
    std::unique_ptr<db::Connection> conn;
    try {
        const QString data = dir.filePath(QStringLiteral("data"));
        hisdb::generateLargeData(data, opt);
        conn = hisdb::openEmbedded(data);
        db::Recordset rs = conn->Execute(QStringLiteral("SELECT IdNum, RequestNum FROM Velmora..tbVelmoraResultEntry "
                                                        "ORDER BY random() LIMIT 200"));
        for (; !rs.EOF_(); rs.MoveNext())
            g_records.emplace_back(rs.Text(QStringLiteral("IdNum")), rs.Text(QStringLiteral("RequestNum")));
        std::printf("%lld treatment records\n", conn->Execute(QStringLiteral("SELECT count(*) FROM "
                                                                            "Velmora..tbVelmoraResultEntry"))
                                                      .Value(0)
                                                      .toLongLong());
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    if (g_records.empty()) {
        std::fprintf(stderr, "The generated hospital has no treatment records.\n");
        return 1;
    }
    Global::DbConnection = conn.get();
    benchmark::RegisterBenchmark("treatment_sheet_to_pdf", sheetToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("bare_pdf_writer", barePdfWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
    const int rc = benchdata::runBenchmarks(n, args.data());
    Module1::CurrentReport.reset();
    Global::DbConnection = nullptr;
    return rc;
}
