// The log-in dialog as it comes up at start-up, beside a bare Qt dialog with
// the same kinds of controls: made, shown and painted, each the first dialog
// of a process of its own (as at start-up), several times over; with the peak
// memory of that process. The goal is at most twice the bare dialog's time.
// Then both again, shown over and over in one process.
//
//   bench_login [--runs N] [benchmark options]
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
            p.waitForFinished(60000);
            const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
            if (v.size() == 2) {
                first[which].push_back(v[0].toDouble());
                peak[which].push_back(v[1].toDouble());
            }
        }
    }
    const double bareFirst = median(first["bare"]);
    const double loginFirst = median(first["login"]);

    int n = argc;
    benchmark::Initialize(&n, argv);
    benchmark::RegisterBenchmark("bare_dialog", Shown, std::string("bare_dialog"), &bareDialog)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("login_dialog", Shown, std::string("login_dialog"), &loginDialog)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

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
