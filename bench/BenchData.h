#pragma once
// What the benchmarks on the generated large database share: their own command
// line options, the database folder (generated when missing) and the run of the
// registered cases.
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace db { class Connection; }
namespace reports { struct Document; }

namespace benchmark {
class BenchmarkReporter;
}

namespace benchdata {

// Removes `name` (and its value when `hasValue`) from `args` and returns the
// value; `present` is set when the option was given.
QString takeOption(std::vector<char*>& args, const char* name, bool hasValue, bool* present = nullptr);

// Takes --data DIR and --generate from `args` (with `withCounts` also
// --patients, --admissions, --outpatients, --lines and --history, the history's
// size in percent) and returns the folder of
// the large database: DIR, or bench-data beside the build folder's bench
// directory. The database is generated there when the folder holds none, when
// --generate is given, or when it was generated with other counts than the ones
// given. Returns an empty string after printing why when generating fails.
QString largeDatabase(std::vector<char*>& args, bool withCounts = false);

// Opens the database in `dir` and signs employee 1001 in on it as start-up
// does (data folder, current user, session connection, unit code). Returns
// the connection, or null after printing why; a database error is thrown on.
std::unique_ptr<db::Connection> signedInSession(const QString& dir);

// The report files the benchmarks print: TARQUEL_REPORTS_DIR, else the build's
// copy beside the program.
QString reportsFolder();

// The anchor of a report's PDF: the same pages with the same text lines (each
// line of every text at its place, in its font) written by a bare QPdfWriter
// at the engine's resolution, with QPainter's plainest call for a text. What
// writing that PDF costs at least; a report's lay-out and PDF are measured
// against it. Answers false when the file cannot be written.
bool writeBarePdf(const reports::Document& doc, const QString& fileName);

// The median of the runs' figures (0 for none).
double median(std::vector<double> v);

// A report's runs: its pages and each run's time in ms, of the whole report
// (query, lay-out, PDF), of its lay-out and PDF alone, and of the bare writer.
struct ReportRuns {
    int pages = 0;
    std::vector<double> whole, layoutPdf, bare;
};
// One line per report: the whole report's median and its pages per second
// against the goal of at least kReportPagesPerSecond; the lay-out and PDF's
// median beside the bare writer's, and their ratio against the goal of at most
// twice the anchor. Each figure with a goal is marked "ok" or how it missed.
void printReportRuns(const std::map<std::string, ReportRuns>& reports);

// A report's goal of pages per second, whole (query, lay-out, PDF).
constexpr double kReportPagesPerSecond = 100;

// The pages of every run over the runs' time in ms, per second (0 for none).
double pagesPerSecond(int pages, const std::vector<double>& ms);

// "ok", or how the figure missed its goal: a time or ratio that is to stay at
// most `goal` ("ABOVE GOAL"), a rate that is to reach at least `goal` ("BELOW
// GOAL"), a time that is to stay under `goal` ("ABOVE GOAL").
const char* atMost(double figure, double goal);
const char* atLeast(double figure, double goal);
const char* under(double figure, double goal);

// Hands the remaining arguments to Google Benchmark and runs the registered
// cases, with the heap kept as the program keeps it (ui::keepFreedMemory);
// returns the exit code of the program. A side that fails (a case
// skipped with an error, or an exception out of a case) stops the run at once:
// the error goes to standard error and the answer is 1, and the caller then
// prints no figure, since a figure beside a side that failed says nothing.
int runBenchmarks(std::vector<char*>& args, benchmark::BenchmarkReporter* reporter = nullptr);

// As runBenchmarks with argc and argv as they stand (programs that read their
// own options first).
int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr);

} // namespace benchdata
