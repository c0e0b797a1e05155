/*
 * Helpers shared by the benchmark programs: they pull the programs' own options out of the
 * argument list before Google Benchmark reads it, find or generate the large database folder, sign
 * a session in through the Global state, write a bare PDF as the baseline for report timings, and
 * summarise report runs as medians with goal verdicts. takeOption and largeDatabase must run
 * before runBenchmarks, which exits with 1 on any argument still left. runBenchmarks wraps the
 * chosen reporter so that the first case that failed ends the whole run.
 */
#include "BenchData.h"
#include "hisdb/Generator.h"
#include "platform/db/DbError.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/ui/TarquelApplication.h"
#include "shell/Global.h"
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace benchdata {

// Global::DbConnection keeps only a raw pointer, so the caller must keep the returned connection
// alive for as long as anything reads the globals.
std::unique_ptr<db::Connection> signedInSession(const QString& dir)
{
    std::unique_ptr<db::Connection> conn = hisdb::openEmbedded(dir);
    Global::DataFolder = dir;
    Global::CurrentUser = std::make_unique<components::CurrentUser>();
    if (!Global::CurrentUser->AttachSession(conn.get(), QStringLiteral("1001"))) {
        fprintf(stderr, "The database in %s has no employee 1001.\n", qPrintable(dir));
        return nullptr;
    }
    Global::DbConnection = conn.get();
    Global::UnitCode = QStringLiteral("TQ");
    return conn;
}

QString reportsFolder()
{
    const QString env = qEnvironmentVariable("TARQUEL_REPORTS_DIR");
    // With no variable set, a program in build/bench reads build/bench/../src/Reports.
    return env.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../src/Reports"))
                         : env;
}

// Starts at index 1 so argv[0] is never taken. Only the first match is removed. Example: {prog,
// --data, /x, --v} with hasValue gives "/x" and leaves {prog, --v}. A trailing name with no value
// is still removed and marked present, and it returns an empty string.
QString takeOption(std::vector<char*>& args, const char* name, bool hasValue, bool* present)
{
    for (size_t i = 1; i < args.size(); ++i) {
        if (qstrcmp(args[i], name) != 0)
            continue;
        QString value;
        size_t n = 1;
        if (hasValue && i + 1 < args.size()) {
            value = QString::fromLocal8Bit(args[i + 1]);
            n = 2;
        }
        // Erasing in place keeps the vector contiguous, so args.data() can then serve as argv with
        // args.size() as argc.
        args.erase(args.begin() + long(i), args.begin() + long(i + n));
        if (present)
            *present = true;
        return value;
    }
    return QString();
}

QString largeDatabase(std::vector<char*>& args, bool withCounts)
{
    bool regenerate = false;
    QString dir = takeOption(args, "--data", true);
    takeOption(args, "--generate", false, &regenerate);
    hisdb::GeneratorOptions opt;
    bool custom = false;
    if (withCounts) {
        // A value that is not a number still marks the counts as custom; toInt reads it as 0.
        auto count = [&](const char* name, int* target) {
            const QString v = takeOption(args, name, true);
            if (!v.isEmpty()) {
                *target = v.toInt();
                custom = true;
            }
        };
        count("--patients", &opt.patients);
        count("--admissions", &opt.admissions);
        count("--outpatients", &opt.outPatients);
        count("--lines", &opt.requestLines);
        // The years of history in percent of their usual size: a small
        // hospital for a quick run, or the benchmarks' own checks.
        const QString history = takeOption(args, "--history", true);
        if (!history.isEmpty()) {
            // Negative percentages clamp to 0, and each count is rounded and kept at least 1. For
            // example, --history 50 turns 1000 into 500, while --history 0 turns every count into
            // 1.
            const double share = std::max(0.0, history.toDouble()) / 100.0;
            for (int* n : { &opt.dialysisRequests, &opt.chargeSlips, &opt.receivableSlips, &opt.assessments,
                            &opt.results, &opt.charts, &opt.dischargeNotices, &opt.wardRequests, &opt.cashPatients,
                            &opt.stockMovements, &opt.longStayLines })
                *n = std::max(1, int(*n * share + 0.5));
            custom = true;
        }
    }
    if (dir.isEmpty())
        dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bench-data"));
    dir = QDir::cleanPath(dir);

    // The marker holds the counts the folder was generated with; without counts
    // of its own any generated folder will do.
    const QString sizes = QStringLiteral("%1 patients, %2 admissions, %3 out-patient visits, %4 request lines, "
                                         "%5 dialysis requests, %6 charge slips, %7 stock movements")
                              .arg(opt.patients).arg(opt.admissions).arg(opt.outPatients).arg(opt.requestLines)
                              .arg(opt.dialysisRequests).arg(opt.chargeSlips).arg(opt.stockMovements);
    // The marker is written only after a generation succeeds, so a failed or interrupted one
    // leaves no marker and the next run generates again.
    QFile marker(QDir(dir).filePath(QStringLiteral("generated.txt")));
    // A folder from before the history was generated is generated again.
    const bool have = marker.exists() && marker.open(QIODevice::ReadOnly)
                      && (custom ? marker.readAll() == sizes.toUtf8() : marker.readAll().contains("dialysis requests"));
    marker.close();
    if (regenerate || !have) {
        // The folder is wiped first so that no tables from an older generation remain beside the
        // new ones.
        QDir(dir).removeRecursively();
        fprintf(stderr, "Generating %s into %s ...\n", qPrintable(sizes), qPrintable(dir));
        try {
            const hisdb::GeneratorResult r = hisdb::generateLargeData(dir, opt);
            fprintf(stderr, "Generated in %.1f s.\n", r.milliseconds / 1000.0);
        } catch (const db::DbError& e) {
            fprintf(stderr, "%s\n", qPrintable(e.description()));
            return QString();
        }
        if (marker.open(QIODevice::WriteOnly))
            marker.write(sizes.toUtf8());
        marker.close();
    }
    return dir;
}

bool writeBarePdf(const reports::Document& doc, const QString& fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setPageSize(doc.pageSize);
    writer.setPageOrientation(doc.orientation);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&writer))
        return false;
    // Dots per millimetre of the document's coordinates: 600 / 25.4 ≈ 23.6.
    const double k = writer.resolution() / 25.4;
    struct Font {
        reports::FontSpec spec;
        QFont font;
        double ascent;
    };
    std::vector<Font> fonts;
    // Caches one QFont and ascent per distinct spec by linear search. The size handed to printFont
    // is spec.size times the resolution over the writer's logical DPI.
    const auto fontOf = [&](const reports::FontSpec& spec) -> const Font& {
        for (const Font& f : fonts)
            if (f.spec == spec)
                return f;
        const QFont font = reports::printFont(spec, spec.size * k * 25.4 / writer.logicalDpiY());
        fonts.push_back(Font{ spec, font, QFontMetricsF(font, &writer).ascent() });
        return fonts.back();
    };
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const reports::DrawOp& op : doc.pages[size_t(i)].ops) {
            // Only text ops are drawn; every other drawing op is skipped, so the baseline costs no
            // more than writing the text.
            const auto* t = std::get_if<reports::TextOp>(&op);
            if (!t)
                continue;
            const Font& f = fontOf(t->font);
            if (p.font() != f.font)
                p.setFont(f.font);
            const QStringList lines = doc.resolve(t->text).split(QLatin1Char('\n'));
            // A line height of zero or less falls back to the rect's height. Line l's top is
            // rect.top + l × lineHeight, and the ascent moves it to the baseline that drawText
            // expects.
            const double lineHeight = t->lineHeight > 0 ? t->lineHeight : t->rect.height();
            for (int l = 0; l < lines.size(); ++l)
                p.drawText(QPointF(t->rect.left() * k, (t->rect.top() + l * lineHeight) * k + f.ascent), lines[l]);
        }
    }
    return p.end();
}

// Takes a copy so the caller's order is untouched. For example, {3, 1, 2, 4} sorts to 1 2 3 4 and
// gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

const char* atMost(double figure, double goal) { return figure <= goal ? "ok" : "ABOVE GOAL"; }
const char* atLeast(double figure, double goal) { return figure >= goal ? "ok" : "BELOW GOAL"; }
// Unlike atMost, a figure equal to the goal counts here as ABOVE GOAL.
const char* under(double figure, double goal) { return figure < goal ? "ok" : "ABOVE GOAL"; }

double pagesPerSecond(int pages, const std::vector<double>& ms)
{
    double total = 0;
    for (double m : ms)
        total += m;
    // Every run prints the same pages, so total pages are pages × runs. For example, 10 pages with
    // runs {200, 300} ms give 10 × 2 × 1000 / 500 = 40 pages/s.
    return total > 0 ? double(pages) * double(ms.size()) * 1000.0 / total : 0;
}

void printReportRuns(const std::map<std::string, ReportRuns>& reports)
{
    if (reports.empty())
        return;
    printf("\nreports, median ms: the whole report (query, lay-out, PDF) and its pages per second (goal at least "
           "%.0f); its lay-out and PDF, a bare QPdfWriter writing the same pages and text lines, their ratio (goal at "
           "most 2.0)\n",
           kReportPagesPerSecond);
    for (const auto& [name, r] : reports) {
        const double whole = median(r.whole), ms = median(r.layoutPdf), bare = median(r.bare);
        // Ratio and rate read 0 when the median they divide by is 0.
        const double ratio = bare > 0 ? ms / bare : 0;
        const double rate = whole > 0 ? r.pages * 1000.0 / whole : 0;
        printf("  %-36s %9.2f %7.1f pages/s %-10s  %9.2f %9.2f %7.2f %-10s  (%d pages)\n", name.c_str(), whole, rate,
               atLeast(rate, kReportPagesPerSecond), ms, bare, ratio, atMost(ratio, 2.0), r.pages);
    }
}

namespace {

// A case that failed: the run stops with it.
struct Failed {
    std::string what;
};

// Passes every report on to the program's own reporter (or the console's), and
// stops the run at the first case that failed.
class StopAtFailure : public benchmark::BenchmarkReporter {
public:
    explicit StopAtFailure(benchmark::BenchmarkReporter* inner) : m_inner(inner) {}

    bool ReportContext(const Context& context) override { return m_inner->ReportContext(context); }
    // The runs are forwarded before the check, so the failed case's line is already printed when
    // the throw ends RunSpecifiedBenchmarks.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        m_inner->ReportRuns(runs);
        for (const Run& r : runs)
            if (r.error_occurred)
                throw Failed{ r.benchmark_name() + ": " + r.error_message };
    }
    void Finalize() override { m_inner->Finalize(); }

private:
    // Not owned; it must outlive this wrapper.
    benchmark::BenchmarkReporter* m_inner;
};

} // namespace

int runBenchmarks(std::vector<char*>& args, benchmark::BenchmarkReporter* reporter)
{
    return runBenchmarks(int(args.size()), args.data(), reporter);
}

int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter)
{
    ui::keepFreedMemory(); // the heap as the program keeps it
    int n = argc;
    // Initialize removes the flags it recognises and lowers n. Anything still left is an option
    // nobody took, which fails the program.
    benchmark::Initialize(&n, argv);
    if (benchmark::ReportUnrecognizedArguments(n, argv))
        return 1;
    // (as Google Benchmark's own console output: colours only on a terminal)
    benchmark::ConsoleReporter console(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Color
                                                              : benchmark::ConsoleReporter::OO_None);
    // The console reporter serves only when no reporter is given.
    StopAtFailure stop(reporter ? reporter : &console);
    std::string failed;
    try {
        benchmark::RunSpecifiedBenchmarks(&stop);
    } catch (const Failed& f) {
        failed = f.what;
    } catch (const db::DbError& e) {
        failed = e.description().toStdString();
    } catch (const std::exception& e) {
        failed = e.what();
    }
    // Reached on success and on each caught failure, so shutdown always happens.
    benchmark::Shutdown();
    if (failed.empty())
        return 0;
    // Flushing stdout first keeps the reporter's lines ahead of the failure message when both
    // streams go to one terminal.
    fflush(stdout);
    fprintf(stderr, "\nFAILED: %s\nThe run stopped there; no figures are given.\n", failed.c_str());
    return 1;
}

} // namespace benchdata
