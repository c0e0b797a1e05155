#include "BenchData.h"
#include "hisdb/Generator.h"
#include "platform/db/DbError.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "shell/Global.h"
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace benchdata {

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
    return env.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../src/Reports"))
                         : env;
}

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
    QFile marker(QDir(dir).filePath(QStringLiteral("generated.txt")));
    // A folder from before the history was generated is generated again.
    const bool have = marker.exists() && marker.open(QIODevice::ReadOnly)
                      && (custom ? marker.readAll() == sizes.toUtf8() : marker.readAll().contains("dialysis requests"));
    marker.close();
    if (regenerate || !have) {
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

int runBenchmarks(std::vector<char*>& args, benchmark::BenchmarkReporter* reporter)
{
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchdata
