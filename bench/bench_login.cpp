// The log-in dialog as it comes up at start-up, beside a bare Qt dialog with
// the same kinds of controls: made, shown and painted, each the first dialog
// of a process of its own (as at start-up), several times over; with the peak
// memory of that process. The goal is at most twice the bare dialog's time.
// Then both again, shown over and over in one process.
//
//   bench_login [--runs N] [benchmark options]
#include "BenchData.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/LoginDialog.h"
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace {

std::map<std::string, std::vector<double>> g_times;

long peakKb()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void bareDialog()
{
    QDialog d;
    auto* lay = new QVBoxLayout(&d);
    for (const char* caption : { "Employee ID", "Password" }) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromLatin1(caption)));
        row->addWidget(new QLineEdit);
        lay->addLayout(row);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("OK")));
    buttons->addWidget(new QPushButton(QStringLiteral("Cancel")));
    lay->addLayout(buttons);
    d.show();
    d.repaint();
}

void loginDialog()
{
    components::CurrentUser user;
    components::LoginDialog d(&user);
    d.show();
    d.repaint();
}

void Shown(benchmark::State& state, std::string name, void (*show)())
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        show();
        g_times[name].push_back(t.nsecsElapsed() / 1e6);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

// One first showing in this process: "<ms> <peak kB>" on standard output.
int firstShowing(bool login)
{
    QElapsedTimer t;
    t.start();
    login ? loginDialog() : bareDialog();
    printf("%.3f %ld\n", t.nsecsElapsed() / 1e6, peakKb());
    return 0;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the saved choice of database is not the user's
    if (argc == 3 && qstrcmp(argv[1], "--first") == 0)
        return firstShowing(qstrcmp(argv[2], "login") == 0);
    int runs = 11;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--runs") == 0) {
            runs = std::max(1, QByteArray(argv[i + 1]).toInt());
            for (int k = i; k + 2 <= argc; ++k)
                argv[k] = argv[k + 2];
            argc -= 2;
            break;
        }
    // the first showing, each in a process of its own, taken in turns
    std::map<std::string, std::vector<double>> first, peak;
    for (int r = 0; r < runs; ++r) {
        for (const char* which : { "bare", "login" }) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--first"), QString::fromLatin1(which) });
            const bool finished = p.waitForFinished(60000);
            const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
            bool timed = false, measured = false;
            const double ms = v.value(0).toDouble(&timed);
            const double kb = v.value(1).toDouble(&measured);
            if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || v.size() != 2 || !timed
                || !measured) {
                // a side that did not come up gives no figure, nor does the other beside it
                fprintf(stderr, "FAILED: the first %s dialog of a process of its own: %s\n%s", which,
                        finished ? "no time and memory on its output" : "did not finish in 60 s",
                        p.readAllStandardError().constData());
                return 1;
            }
            first[which].push_back(ms);
            peak[which].push_back(kb);
        }
    }
    const double bareFirst = median(first["bare"]);
    const double loginFirst = median(first["login"]);

    benchmark::RegisterBenchmark("bare_dialog", Shown, std::string("bare_dialog"), &bareDialog)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("login_dialog", Shown, std::string("login_dialog"), &loginDialog)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    if (const int rc = benchdata::runBenchmarks(argc, argv); rc != 0)
        return rc;

    const double bare = median(g_times["bare_dialog"]);
    const double login = median(g_times["login_dialog"]);
    printf("\nfirst dialog of a process, median ms: log-in %.2f, bare %.2f, ratio %.2f (goal 2.0) %s\n", loginFirst,
           bareFirst, bareFirst > 0 ? loginFirst / bareFirst : 0,
           bareFirst > 0 && loginFirst / bareFirst <= 2.0 ? "ok" : "ABOVE GOAL");
    printf("peak memory of that process, median kB: log-in %.0f, bare %.0f\n", median(peak["login"]),
           median(peak["bare"]));
    printf("shown again and again, median ms: log-in %.2f, bare %.2f\n", login, bare);
    return 0;
}
