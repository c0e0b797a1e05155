/*
 * Shows a window while a start-up damage check runs on a worker thread, reading the shared
 * hisdb::DamageCheckProgress. The constructor builds the labels and the bar and starts a 100 ms
 * timer. On each tick, refresh() rewrites the bar, the file count and one line for each file under
 * way. runShowingNotice shows the notice, runs the check on its own QThread and serves events in a
 * local loop until that thread finishes, then hides the notice. closeEvent never lets the window
 * close; it can only ask the progress object to stop.
 */
#include "DamageCheckNotice.h"
#include "hisdb/DamageCheck.h"
#include "platform/ui/MsgBox.h"
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

DamageCheckNotice::DamageCheckNotice(const QString& text, hisdb::DamageCheckProgress& progress)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_progress(progress)
{
    setObjectName(QStringLiteral("DamageCheckNotice"));
    setWindowTitle(QStringLiteral("Tarquel"));
    lblNotice = new QLabel(text, this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    pbrCheck = new QProgressBar(this);
    pbrCheck->setObjectName(QStringLiteral("pbrCheck"));
    // The range 0..1000 matches permille(), so a value of 250 fills a quarter of the bar.
    pbrCheck->setRange(0, 1000);
    pbrCheck->setValue(0);
    lblFiles = new QLabel(this);
    lblFiles->setObjectName(QStringLiteral("lblFiles"));
    lblPages = new QLabel(this);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(lblNotice);
    layout->addWidget(pbrCheck);
    layout->addWidget(lblFiles);
    layout->addWidget(lblPages);
    // room for a line per file under way (as many as are checked at once), so
    // that the notice keeps its size while the lines come and go
    lblPages->setMinimumHeight(4 * lblPages->fontMetrics().lineSpacing());
    lblPages->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height is taken from the layout at the fixed 560 width after lblPages got its four-line
    // minimum, so wrapped notice text and the page lines both fit and the window does not resize
    // later.
    setFixedWidth(560);
    setFixedHeight(layout->heightForWidth(560));
    m_refresh.setInterval(100);
    connect(&m_refresh, &QTimer::timeout, this, &DamageCheckNotice::refresh);
    m_refresh.start();
    // Called once here so the first paint already shows the progress instead of waiting 100 ms for
    // the timer.
    refresh();
}

void DamageCheckNotice::refresh()
{
    using Stage = hisdb::DamageCheckProgress::Stage;
    const QLocale figures(QLocale::English);
    // Held as a local value, so the lines and the total of files come from the same list.
    const auto files = m_progress.files();
    QStringList underWay;
    for (const auto& f : files) {
        // Counts are clamped to the file's page total and written with English group separators,
        // so 1234 pages read of 1000 shows as "1,000 of 1,000".
        const QString of = QStringLiteral("%1 of %2").arg(figures.toString(std::min(f.pagesRead, f.pages)),
                                                          figures.toString(f.pages));
        const QString checked = QStringLiteral("%1 of %2").arg(figures.toString(std::min(f.pagesChecked, f.pages)),
                                                               figures.toString(f.pages));
        // Files in any other stage get no line, so only files under way are listed.
        if (f.stage == Stage::Opening)
            underWay << QStringLiteral("%1: opening").arg(f.name);
        else if (f.stage == Stage::Queued)
            underWay << QStringLiteral("%1: waiting to be read").arg(f.name);
        else if (f.stage == Stage::Reading)
            underWay << QStringLiteral("%1: reading page %2").arg(f.name, of);
        else if (f.stage == Stage::Checking)
            underWay << QStringLiteral("%1: checking page %2").arg(f.name, checked);
    }
    pbrCheck->setValue(m_progress.permille());
    // A requested stop takes the place of the file count; an empty list means the files are not
    // known yet.
    if (m_progress.stopRequested())
        lblFiles->setText(QStringLiteral("Stopping the check..."));
    else
        lblFiles->setText(files.isEmpty() ? QStringLiteral("Looking at the files...")
                                          : QStringLiteral("%1 of %2 files checked")
                                                .arg(m_progress.filesDone())
                                                .arg(files.size()));
    lblPages->setText(underWay.join(QLatin1Char('\n')));
}

void DamageCheckNotice::closeEvent(QCloseEvent* e)
{
    // The notice goes with the check; stopping the check ends the program, which
    // cannot start on a folder it has not checked.
    e->ignore();
    // Once a stop is requested, further close attempts ask nothing.
    if (m_progress.stopRequested())
        return;
    // vbDefaultButton2 makes No the default, so pressing Enter does not stop the check.
    if (ui::MsgBox(QStringLiteral("Stop the check and end the program? The data folder is checked again at the "
                                  "next start."),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Tarquel"))
        == ui::vbYes) {
        m_progress.requestStop();
        // Refreshed at once so "Stopping the check..." shows without waiting for the timer.
        refresh();
    }
}

void runShowingNotice(DamageCheckNotice& notice, const std::function<void()>& check)
{
    notice.show();
    // The local loop keeps the timer and painting running while the caller waits here.
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create(check));
    // finished is emitted on the worker thread and queued to the loop's thread, so even an early
    // end is seen once exec runs.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // Waits for the thread to have fully ended before the unique_ptr destroys the QThread.
    worker->wait();
    notice.hide();
}
