// The report range window: its titles, the date check, the parameters each of
// the four period reports receives, and the inclusive range on the demo data.
#include "TestSupport.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"
#include "shell/frmReportRange.h"
#include "shell/frmReportviewer.h"
#include "platform/ui/DatePicker.h"
#include <QPushButton>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// What the viewer was opened with, taken while it is open.
struct Shown {
    QString caption;
    QString file;
    QVariantList values;
    QString text;
    // Tests compare this to 1 to show that exactly one viewer opened for one View click.
    int count = 0;
};

// Builds a ModalScript step that records what the viewer was opened with, then answers Rejected as
// if the user closed it. A dialog that is not a frmReportviewer is rejected without being counted,
// so `count` counts viewers only.
ModalScript::Step capture(Shown* shown)
{
    return [shown](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (!v)
            return int(QDialog::Rejected);
        ++shown->count;
        shown->caption = v->windowTitle();
        // Only the file name is kept, so the expected names do not depend on where the reports
        // folder is.
        shown->file = QFileInfo(Module1::CurrentReport->fileName()).fileName();
        // Only parameters that received a value are recorded, in the report's own order, so the
        // expected lists are compared position by position.
        for (const auto& p : Module1::CurrentReport->parameterFields())
            if (p->hasCurrentValue())
                shown->values << p->currentValue();
        // Rendering is finished first so that the text read next holds what the viewer rendered.
        v->CRViewer1->finishRendering();
        shown->text = v->CRViewer1->text();
        return int(QDialog::Rejected);
    };
}

} // namespace

// QTest runs the slots in declaration order; each `_data` slot supplies the rows its same-named
// test runs once per row.
class TestFrmReportRange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void mainWindowMenuShowsIt();
    void titleAndDatesOnLoad_data();
    void titleAndDatesOnLoad();
    void startAfterEndIsRefused();
    void eachReportGetsItsParameters_data();
    void eachReportGetsItsParameters();
    void oneDayRangeShowsThatDay_data();
    void oneDayRangeShowsThatDay();
    void readyWhileOpenPrintsTheSame_data();
    void readyWhileOpenPrintsTheSame();
    void missingReportFileIsExplained();
    void closeShowsNothing();
    void returnKey_data();
    void returnKey();

private:
    // Fetches the one frmReportRange kept by ui::Forms, sets its type, then shows it.
    frmReportRange* open(int type);
    // One database for the whole run, made in initTestCase; Global::DbConnection points into it,
    // so it must outlive every test.
    std::unique_ptr<TestDb> m_db;
};

void TestFrmReportRange::initTestCase()
{
    // The window looks for its report files in the folder named by this variable;
    // missingReportFileIsExplained swaps it for a while.
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    m_db = std::make_unique<TestDb>(true);
    Global::DbConnection = &m_db->conn();
    // These globals reappear as report parameters, which eachReportGetsItsParameters compares.
    Global::HospitalName = QStringLiteral("Velmora General Hospital");
    Global::HospitalAddress = QStringLiteral("12 Riverside Avenue, Velmora");
    Global::SlipSuffix = QStringLiteral("K");
}

void TestFrmReportRange::cleanupTestCase()
{
    // The global pointer is cleared before the database is destroyed, so it never points at a
    // freed connection.
    Global::DbConnection = nullptr;
    m_db.reset();
}

void TestFrmReportRange::cleanup()
{
    // Unloading every form after each test means the next `open` loads a fresh window.
    ui::Forms::unloadAll();
    // Clearing the report keeps one test's report from meeting the next test's
    // `!Module1::CurrentReport` check.
    Module1::CurrentReport.reset();
}

frmReportRange* TestFrmReportRange::open(int type)
{
    auto* w = ui::Forms::get<frmReportRange>();
    // The type is set before show, because the title is chosen on the first load: type 1 gives
    // "Audit Report", the others "Range".
    w->ReportType = qint16(type);
    w->show();
    return w;
}

void TestFrmReportRange::mainWindowMenuShowsIt()
{
    // The main window's period report items hand their type over and show the one window.
    QVERIFY(frmMain::links().reportRange);
    frmMain::links().reportRange(4);
    QVERIFY(ui::Forms::isLoaded<frmReportRange>());
    frmReportRange* w = ui::Forms::get<frmReportRange>();
    QVERIFY(w->isVisible());
    QCOMPARE(w->ReportType, qint16(4));
    QCOMPARE(w->windowTitle(), QStringLiteral("Range"));
    // A second menu call reuses the same loaded window and only replaces its type.
    frmMain::links().reportRange(1);
    QCOMPARE(ui::Forms::get<frmReportRange>(), w);
    QCOMPARE(w->ReportType, qint16(1));
}

void TestFrmReportRange::titleAndDatesOnLoad_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("audit") << 1 << "Audit Report";
    QTest::newRow("monthly") << 2 << "Range";
    QTest::newRow("daily transaction") << 4 << "Range";
    QTest::newRow("adjustment") << 5 << "Range";
}

void TestFrmReportRange::titleAndDatesOnLoad()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    frmReportRange* w = open(type);
    QCOMPARE(w->windowTitle(), title);
    // On load, both dates start at today.
    QCOMPARE(w->dtpStartDate->Value().date(), QDate::currentDate());
    QCOMPARE(w->dtpEndDate->Value().date(), QDate::currentDate());
    // Another menu item while it is open: the type changes, the title and dates stay.
    w->dtpStartDate->setValue(QDate(2012, 9, 1));
    // Reopening with another type (1 becomes 2, any other becomes 1) finds the window already
    // shown, so load does not run again and the title and the changed start date stay.
    open(type == 1 ? 2 : 1);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->dtpStartDate->Value().date(), QDate(2012, 9, 1));
}

void TestFrmReportRange::startAfterEndIsRefused()
{
    frmReportRange* w = open(1);
    // The start is one day after the end, so the date check must refuse it.
    w->dtpStartDate->setValue(QDate(2012, 9, 14));
    w->dtpEndDate->setValue(QDate(2012, 9, 13));
    MessageScript msgs;
    msgs.expect(QStringLiteral("End date must be greater than start date."));
    // shown() counts the modal dialogs opened while this object exists, so 0 proves the viewer
    // never appeared.
    ModalScript modal; // no viewer may open
    w->cmdView->click();
    QVERIFY(msgs.allConsumed());
    // The refusal is an exclamation box with only an OK button.
    QCOMPARE(msgs.seen().first().icon(), int(ui::vbExclamation));
    QCOMPARE(msgs.seen().first().buttons(), int(ui::vbOKOnly));
    QCOMPARE(modal.shown(), 0);
    // The window stays open with the user's dates untouched, so the range can be corrected.
    QVERIFY(w->isVisible());
    QCOMPARE(w->dtpStartDate->Value().date(), QDate(2012, 9, 14));
}

void TestFrmReportRange::eachReportGetsItsParameters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QVariantList>("values");
    const QDate day(2012, 9, 14);
    // Each row holds the expected parameters in the report's order; the hospital name, address and
    // the trailing suffix come from the globals set in initTestCase.
    QTest::newRow("audit") << 1 << "KidneyAudit.rpt" << "Audit Report" << QVariantList{ day, day };
    QTest::newRow("monthly") << 2 << "Monthly_Report.rpt" << "Monthly Report"
                             << QVariantList{ "Velmora General Hospital", "12 Riverside Avenue, Velmora",
                                              "Velmora Monthly Report", day, day, "K" };
    QTest::newRow("daily transaction") << 4 << "DailyTransactionReport.rpt" << "Audit Report"
                                       << QVariantList{ day, day, "12 Riverside Avenue, Velmora",
                                                        "VELMORA TRANSACTION REPORT", "K" };
    QTest::newRow("adjustment") << 5 << "AdjustmentReport.rpt" << "Adjustment Report"
                                << QVariantList{ day, day, "12 Riverside Avenue, Velmora",
                                                 "VELMORA TRANSACTION REPORT", "K" };
}

void TestFrmReportRange::eachReportGetsItsParameters()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(QVariantList, values);
    frmReportRange* w = open(type);
    // QPointer becomes null once the window is deleted, which the end of the test uses to prove
    // the window removed itself.
    QPointer<frmReportRange> alive(w);
    w->dtpStartDate->setValue(QDate(2012, 9, 14));
    w->dtpEndDate->setValue(QDate(2012, 9, 14));
    Shown shown;
    ModalScript modal;
    modal.then(capture(&shown));
    w->cmdView->click();
    QCOMPARE(shown.count, 1);
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.file, file);
    QCOMPARE(shown.values, values);
    // After the viewer closes, no current report is left behind.
    QVERIFY(!Module1::CurrentReport);
    // The window closes once the viewer is closed.
    QVERIFY(!w->isVisible());
    // Deletions asked for with deleteLater wait for posted DeferredDelete events; sending them
    // here makes them happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
}

void TestFrmReportRange::oneDayRangeShowsThatDay_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("audit") << 1;
    QTest::newRow("monthly") << 2;
    QTest::newRow("daily transaction") << 4;
    QTest::newRow("adjustment") << 5;
}

void TestFrmReportRange::oneDayRangeShowsThatDay()
{
    QFETCH(int, type);
    // A day on which the unit posted, requested and cancelled something, with
    // activity on the days around it.
    const QString day = m_db->scalar(QStringLiteral(
        "SELECT date(c.TransDate) FROM Velmora..tbKidneyCharges c WHERE c.TransType = 'C' "
        "AND EXISTS (SELECT 1 FROM Velmora..tbKidneyCharges b WHERE date(b.TransDate) = date(c.TransDate, '-1 day')) "
        "AND EXISTS (SELECT 1 FROM Velmora..tbKidneyCharges a WHERE date(a.TransDate) = date(c.TransDate, '+1 day')) "
        "ORDER BY c.TransDate LIMIT 1")).toString();
    // ORDER BY with LIMIT 1 takes the earliest such day; if none exists the test fails instead of
    // passing on an empty range.
    QVERIFY2(!day.isEmpty(), "the demo data has no such day");
    const QDate d = QDate::fromString(day, Qt::ISODate);

    frmReportRange* w = open(type);
    w->dtpStartDate->setValue(d);
    w->dtpEndDate->setValue(d);
    Shown shown;
    ModalScript modal;
    modal.then(capture(&shown));
    w->cmdView->click();
    QCOMPARE(shown.count, 1);

    // Lists the distinct slip numbers of one transaction type on one date; used below to check
    // which slips the report shows.
    auto slipsOn = [&](const QDate& at, const char* type) {
        QStringList slips;
        db::Recordset rs = testsupport::exec(m_db->conn(),
            QStringLiteral("SELECT DISTINCT RefNum FROM Velmora..tbKidneyCharges WHERE date(TransDate) = ? AND TransType = ?"),
            { at.toString(Qt::ISODate), QString::fromLatin1(type) });
        for (; !rs.EOF_(); rs.MoveNext())
            slips << rs.Text("RefNum");
        return slips;
    };
    // Type 'D' lines add and all others subtract, e.g. 100.00 posted and 30.00 cancelled gives a
    // net of 70.00. In `posted` below, each group of posted lines loses its matching cancelled
    // charge lines and the absolute amounts of its matching cancelled stock movements outside a
    // package, e.g. 500 − 200 − 50 = 250.
    const double net = m_db->scalar(QStringLiteral(
        "SELECT sum(CASE WHEN TransType = 'D' THEN Amount ELSE -Amount END) FROM Velmora..tbKidneyCharges "
        "WHERE date(TransDate) = ?"), { day }).toDouble();
    // what stands of the day's posted lines after their cancellations, of
    // services and of stock lines alike
    const double posted = m_db->scalar(QStringLiteral(
        "SELECT sum(d.Amount - ifnull((SELECT sum(x.Amount) FROM Velmora..tbKidneyCharges x WHERE x.TransType = 'C' "
        "AND x.RefNum = d.RefNum AND x.IdNum = d.IdNum AND x.ItemID = d.ItemID AND x.RevenueID = d.RevenueID), 0) "
        "- ifnull((SELECT sum(abs(k.Amount)) FROM INVENTORY..tq_StockCardMovement k WHERE k.TransType = 'C' "
        "AND k.PackageID IS NULL AND k.Refnum = d.RefNum AND k.IdNum = d.IdNum AND k.ItemID = d.ItemID), 0)) "
        "FROM (SELECT RefNum, IdNum, ItemID, RevenueID, sum(Amount) AS Amount FROM Velmora..tbKidneyCharges "
        "WHERE date(TransDate) = ? AND TransType = 'D' GROUP BY RefNum, IdNum, ItemID, RevenueID) d"), { day }).toDouble();
    // Counts that day's logbook requests for station 'TQ'; the audit report must show this count.
    const int requests = m_db->scalar(QStringLiteral(
        "SELECT count(*) FROM STATION..tbNurseLogBook WHERE StationID = 'TQ' AND date(RequestDate) = ?"), { day }).toInt();
    // The C locale keeps the month name in English whatever the system locale is, e.g. "September
    // 14, 2012".
    const QString longDay = QLocale::c().toString(d, QStringLiteral("MMMM d, yyyy"));
    const QString text = shown.text;

    switch (type) {
    case 1: // every request of that day, and only those
        // A one-day range prints the same date on both sides of "to".
        QVERIFY2(text.contains(QStringLiteral("Period: %1 to %1").arg(longDay)), qPrintable(text));
        // The trailing space keeps a count of 1 from matching a printed 12.
        QVERIFY2(text.contains(QStringLiteral("Requests in the period: %1 ").arg(requests)), qPrintable(text));
        break;
    case 2:
        QVERIFY2(text.contains(QStringLiteral("For the period %1 to %1").arg(longDay)), qPrintable(text));
        // English formatting adds group separators and two decimals, e.g. 1234.5 becomes
        // "1,234.50".
        QVERIFY2(text.contains(QStringLiteral("GRAND TOTAL")) && text.contains(QLocale(QLocale::English).toString(net, 'f', 2)),
                 qPrintable(text));
        break;
    case 4:
        // Every slip posted that day must be listed, followed by a space.
        for (const QString& slip : slipsOn(d, "D"))
            QVERIFY2(text.contains(slip + QStringLiteral(" ")), qPrintable(slip));
        // Slips posted the day before or the day after must not appear, showing that the range
        // covers that day and no more.
        for (const QString& slip : slipsOn(d.addDays(-1), "D") + slipsOn(d.addDays(1), "D"))
            QVERIFY2(!text.contains(slip), qPrintable(slip));
        QVERIFY2(text.contains(QLocale(QLocale::English).toString(posted, 'f', 2)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("CANCELLED")));
        break;
    case 5:
        // The adjustment report lists the slips cancelled that day.
        for (const QString& slip : slipsOn(d, "C"))
            QVERIFY2(text.contains(slip), qPrintable(slip));
        QVERIFY2(text.contains(QStringLiteral("CHARGE")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Amount of charges reversed:")), qPrintable(text));
        break;
    }
}

void TestFrmReportRange::readyWhileOpenPrintsTheSame_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("gathers"); // whether the report gathers a table of its own
    QTest::newRow("audit") << 1 << false;
    QTest::newRow("monthly") << 2 << true;
    QTest::newRow("daily transaction") << 4 << true;
    QTest::newRow("adjustment") << 5 << false;
}

// While the window stands open, the report's queries are made ready (its
// gathered table made, with no row); the print then shows what a print
// without that shows.
void TestFrmReportRange::readyWhileOpenPrintsTheSame()
{
    QFETCH(int, type);
    QFETCH(bool, gathers);
    // The latest transaction date; its whole month is used so the report has rows to print.
    const QDate first = QDate::fromString(
        m_db->scalar(QStringLiteral("SELECT date(MAX(TransDate)) FROM Velmora..tbKidneyCharges")).toString(),
        Qt::ISODate);
    QVERIFY(first.isValid());
    const auto print = [&](bool readyFirst) {
        frmReportRange* w = open(type);
        // E.g. a latest date of 2012-09-14 gives a range from 2012-09-01 to 2012-09-30.
        w->dtpStartDate->setValue(QDate(first.year(), first.month(), 1));
        w->dtpEndDate->setValue(QDate(first.year(), first.month(), first.daysInMonth()));
        // The raw SQLite handle is used to look at and drop the temporary table directly.
        auto* h = static_cast<sqlite3*>(m_db->conn().sqliteHandle());
        // Dropped before each print so a table left by the previous print can neither satisfy the
        // check below nor change the second print.
        sqlite3_exec(h, "DROP TABLE IF EXISTS temp.scratch_gathered_1", nullptr, nullptr, nullptr);
        if (readyFirst) {
            // Lets the events queued while the window is open run, where the report's queries are
            // made ready.
            QCoreApplication::processEvents();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_temp_master WHERE name = 'scratch_gathered_1'", -1, &st,
                               nullptr);
            // True only when exactly one temporary table of that name exists.
            const bool made = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
            sqlite3_finalize(st);
            // Returning a message instead of failing here lets the final QCOMPARE show what went
            // wrong.
            if (made != gathers)
                return QStringLiteral("the gathered table %1").arg(made ? "made" : "not made");
        }
        Shown shown;
        ModalScript modal;
        modal.then(capture(&shown));
        w->cmdView->click();
        // The window that closed after viewing is deleted before the next print opens one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown.count == 1 ? shown.text : QStringLiteral("no viewer");
    };
    // The ready print runs first; the two texts must match exactly.
    const QString ready = print(true);
    const QString unready = print(false);
    QVERIFY(!ready.trimmed().isEmpty());
    QCOMPARE(ready, unready);
}

void TestFrmReportRange::missingReportFileIsExplained()
{
    // An empty folder that is removed when the test ends.
    QTemporaryDir empty;
    const QByteArray saved = qgetenv("TARQUEL_REPORTS_DIR");
    qputenv("TARQUEL_REPORTS_DIR", empty.path().toUtf8());
    frmReportRange* w = open(2);
    MessageScript msgs;
    msgs.expect(QStringLiteral("\"Monthly_Report.rpt\" was not found"));
    ModalScript modal;
    w->cmdView->click();
    // Restored straight after the click, before any check can return early, so later tests find
    // the real reports folder.
    qputenv("TARQUEL_REPORTS_DIR", saved);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(modal.shown(), 0);
    QVERIFY(w->isVisible()); // the user may try again or close it
    // The cursor is back to the arrow, so a failed view leaves no busy cursor behind.
    QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
}

void TestFrmReportRange::closeShowsNothing()
{
    // Runs once closing with the Close button and once with Escape.
    for (const bool byEscape : { false, true }) {
        frmReportRange* w = open(1);
        QPointer<frmReportRange> alive(w);
        ModalScript modal;
        if (byEscape) {
            w->activateWindow();
            // The key only reaches the window once it is active.
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w, Qt::Key_Escape);
        }
        else
            w->cmdClose->click();
        QCOMPARE(modal.shown(), 0);
        QVERIFY(!w->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Either way of closing deletes the window.
        QVERIFY(!alive);
    }
}

void TestFrmReportRange::returnKey_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("views");
    // Return or keypad Enter in either date views the report, Return on View clicks it, and Return
    // on Close closes without viewing.
    QTest::newRow("Return in the start date") << "dtpStartDate" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter in the end date") << "dtpEndDate" << int(Qt::Key_Enter) << true;
    QTest::newRow("Return on View") << "cmdView" << int(Qt::Key_Return) << true;
    QTest::newRow("Return on Close closes") << "cmdClose" << int(Qt::Key_Return) << false;
}

void TestFrmReportRange::returnKey()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, views);
    frmReportRange* w = open(2);
    QPointer<frmReportRange> alive(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The row names must match the widgets' object names, since findChild searches by them.
    auto* target = w->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    Shown shown;
    ModalScript modal;
    modal.then(capture(&shown));
    // Keypad Enter is sent with KeypadModifier, as a real keypad would send it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(shown.count, views ? 1 : 0);
    if (views)
        QCOMPARE(shown.caption, QStringLiteral("Monthly Report"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window is deleted both after viewing and after closing.
    QVERIFY(!alive);   // viewed and closed, or closed
}

QTEST_MAIN(TestFrmReportRange)
#include "tst_frmReportRange.moc"
