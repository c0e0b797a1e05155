// The report procedures of Module1 and the viewer window they open.
#include "TestSupport.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmReportviewer.h"
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using reports::ReportError;

namespace {

// Five parameter fields of every kind the callers fill, two tables and one sub-report.
const char* kFixture = R"({
  "title": "Fixture",
  "parameters": [ { "name": "P0", "type": "date" }, { "name": "P1", "type": "datetime" }, { "name": "P2" },
                  { "name": "P3", "type": "number" }, { "name": "P4" } ],
  "tables": [ { "name": "T", "location": "A.dbo.T" }, { "name": "U", "location": "A.B.C.D" } ],
  "reportHeader": { "height": 8, "items": [ { "text": "Fixture report {?P2}" } ] },
  "subreports": [ { "name": "HospitalBill",
      "parameters": [ { "name": "Account" }, { "name": "Upto", "type": "date" } ],
      "tables": [ { "name": "Bill", "location": "X.dbo.Bill" } ] } ]
})";

// Tests Module1's four report-opening procedures against JSON .rpt fixtures written to a temporary
// folder. The cases cover how positional values fill parameter fields, which procedures turn text
// into dates, how table locations are relocated, and the log-on the tables receive. They also
// cover the errors for unreadable values and missing pieces, and the viewer window
// ShowReportViewer opens. Tests share Module1::CurrentReport, Global::DbConnection and the log-on
// reader, which init sets and cleanup clears. This fixture has two text fields, so surplus values
// can be seen being dropped.
const char* kTwoFields = R"({
  "parameters": [ { "name": "First" }, { "name": "Second" } ],
  "reportHeader": { "height": 8, "items": [ { "text": "{?First} {?Second}" } ] }
})";

// Selects which opening procedure openWith calls, so that data rows can run the same case through
// each of them.
enum Proc { Open, OnDatabase, Unit, Billing };

void openWith(int proc, const QString& path, const QVariantList& values)
{
    switch (proc) {
    case Open: Module1::OpenReport(path, values); break;
    // OpenReportOnDatabase always gets "BILLING" here, the database the log-on test expects for
    // it.
    case OnDatabase: Module1::OpenReportOnDatabase(path, QStringLiteral("BILLING"), values); break;
    case Unit: Module1::OpenUnitReport(path, values); break;
    case Billing: Module1::OpenBillingReport(path, values); break;
    }
}

QVariantList currentValues(const reports::Report& r)
{
    QVariantList v;
    for (const auto& p : r.parameterFields())
        v << (p->hasCurrentValue() ? p->currentValue() : QVariant(QStringLiteral("<none>")));
    return v;
}

} // namespace

class TestModule1Reports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void parametersByPosition_data();
    void parametersByPosition();
    void datesConvertedOnlyWhereDue_data();
    void datesConvertedOnlyWhereDue();
    void dateValueKinds_data();
    void dateValueKinds();
    void unreadableDateStopsAfterEarlierFields();
    void tableLocations_data();
    void tableLocations();
    void logOnIsTheSessionsOwn_data();
    void logOnIsTheSessionsOwn();
    void locationWithoutDatabasePartIsAnError();
    void subreportNeedsItsReport();
    void missingFileGivesClearMessage();
    void reportPathsLookInReportsFolder();

    void viewerOpensMaximisedModalAtPageWidth();
    void viewerWithGroupTree();
    void directPrintPrintsAndStillOpens();
    void viewerFillsItsWindow();

private:
    // Folder holding the fixture files for the whole run. m_fixture and m_two hold their paths.
    QTemporaryDir m_dir;
    QString m_fixture, m_two;
    std::unique_ptr<TestDb> m_db;
};

void TestModule1Reports::initTestCase()
{
    // Writes a fixture text unchanged and returns the file's path.
    auto write = [&](const QString& name, const char* json) {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(json);
        return f.fileName();
    };
    m_fixture = write(QStringLiteral("Fixture.rpt"), kFixture);
    m_two = write(QStringLiteral("Two.rpt"), kTwoFields);
}

void TestModule1Reports::init()
{
    m_db = std::make_unique<TestDb>();
    Global::DbConnection = &m_db->conn();
    // Each report opened from here logs on with this server, database and user, which
    // logOnIsTheSessionsOwn checks.
    Module1::setReportLogOnReader([] {
        return Module1::ReportLogOn{ QStringLiteral("DBHOST"), QStringLiteral("VELMORA"), QStringLiteral("nurse1") };
    });
}

void TestModule1Reports::cleanup()
{
    // Closes any report left open and clears the reader and the connection, so one test's report
    // never reaches the next.
    Module1::CurrentReport.reset();
    Module1::setReportLogOnReader({});
    Global::DbConnection = nullptr;
    m_db.reset();
}

void TestModule1Reports::parametersByPosition_data()
{
    QTest::addColumn<int>("proc");
    QTest::addColumn<bool>("twoFields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QVariantList>("filled");
    const QVariant none(QStringLiteral("<none>"));
    // Each case runs through all four procedures, and the row name ends with the procedure's
    // number.
    for (int proc : { Open, OnDatabase, Unit, Billing }) {
        const QByteArray p = QByteArray::number(proc);
        QTest::newRow("three values, five fields " + p)
            << proc << false << QVariantList{ QDate(2012, 9, 14), QDateTime(QDate(2012, 9, 14), QTime(8, 0)), "c" }
            << QVariantList{ QDate(2012, 9, 14), QDateTime(QDate(2012, 9, 14), QTime(8, 0)), "c", none, none };
        // Six values for two fields: the four extra values are dropped.
        QTest::newRow("six values, two fields " + p)
            << proc << true << QVariantList{ "a", "b", "c", "d", "e", "f" } << QVariantList{ "a", "b" };
        // An empty list fills nothing.
        QTest::newRow("upper bound -1 " + p) << proc << false << QVariantList{}
                                             << QVariantList{ none, none, none, none, none };
    }
}

void TestModule1Reports::parametersByPosition()
{
    QFETCH(int, proc);
    QFETCH(bool, twoFields);
    QFETCH(QVariantList, values);
    QFETCH(QVariantList, filled);
    openWith(proc, twoFields ? m_two : m_fixture, values);
    QVERIFY(Module1::CurrentReport);
    QCOMPARE(currentValues(*Module1::CurrentReport), filled);
}

void TestModule1Reports::datesConvertedOnlyWhereDue_data()
{
    QTest::addColumn<int>("proc");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("dateTime");
    const QVariant asDate(QDate(2012, 9, 14));
    const QVariant asDateTime(QDateTime(QDate(2012, 9, 14), QTime(0, 0)));
    const QVariant asText(QStringLiteral("09/14/2012"));
    QTest::newRow("OpenReport") << int(Open) << asDate << asDateTime;
    QTest::newRow("OpenReportOnDatabase") << int(OnDatabase) << asDate << asDateTime;
    QTest::newRow("OpenUnitReport") << int(Unit) << asDate << asDateTime;
    // The first three procedures are expected to turn the text into a QDate or a QDateTime by
    // field type. OpenBillingReport leaves the text as it is.
    QTest::newRow("OpenBillingReport") << int(Billing) << asText << asText;
}

void TestModule1Reports::datesConvertedOnlyWhereDue()
{
    QFETCH(int, proc);
    QFETCH(QVariant, date);
    QFETCH(QVariant, dateTime);
    openWith(proc, m_fixture, { "09/14/2012", "09/14/2012", "09/14/2012" });
    const QVariantList got = currentValues(*Module1::CurrentReport);
    QCOMPARE(got[0], date);
    // The type id is compared too, so a value that arrives as text or as the other date kind
    // fails.
    QCOMPARE(got[0].typeId(), date.typeId());
    QCOMPARE(got[1], dateTime);
    QCOMPARE(got[1].typeId(), dateTime.typeId());
    QCOMPARE(got[2], QVariant(QStringLiteral("09/14/2012"))); // a text field takes the text itself
}

void TestModule1Reports::dateValueKinds_data()
{
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("received");
    const QDate d(2012, 9, 14);
    // The result depends on both the value and the type code. Text without a time gives a QDate or
    // a QDateTime according to the code, and text with a time gives a QDateTime even under code
    // 10. Single-digit month and day are read, and a QDate or QDateTime already given comes back
    // unchanged whatever the code.
    QTest::newRow("text for a date") << QVariant("09/14/2012") << 10 << QVariant(d);
    QTest::newRow("text for a date-time") << QVariant("09/14/2012") << 16 << QVariant(QDateTime(d, QTime(0, 0)));
    QTest::newRow("text with time for a date") << QVariant("09/14/2012 08:30:00 AM") << 10
                                               << QVariant(QDateTime(d, QTime(8, 30)));
    QTest::newRow("single-digit text") << QVariant("9/4/2012") << 10 << QVariant(QDate(2012, 9, 4));
    QTest::newRow("date stays") << QVariant(d) << 16 << QVariant(d);
    QTest::newRow("date-time stays") << QVariant(QDateTime(d, QTime(13, 5))) << 10
                                     << QVariant(QDateTime(d, QTime(13, 5)));
}

void TestModule1Reports::dateValueKinds()
{
    QFETCH(QVariant, given);
    QFETCH(int, type);
    QFETCH(QVariant, received);
    const QVariant got = Module1::ReportDateValue(given, reports::ValueType(type), QStringLiteral("P"));
    QCOMPARE(got, received);
    QCOMPARE(got.typeId(), received.typeId());
}

void TestModule1Reports::unreadableDateStopsAfterEarlierFields()
{
    // An empty string, malformed text and an integer are each expected to throw a ReportError
    // naming field P1.
    for (const QVariant& bad : { QVariant(QString()), QVariant("14/09/2012x"), QVariant(42) }) {
        Module1::CurrentReport.reset();
        try {
            Module1::OpenReport(m_fixture, { "09/14/2012", bad, "c" });
            QFAIL("a value that is no date went into a date field");
        } catch (const ReportError& e) {
            QVERIFY2(e.description().contains(QStringLiteral("P1")), qPrintable(e.description()));
        }
        // The report is open and the field before the failing one keeps its value.
        QVERIFY(Module1::CurrentReport);
        const QVariantList got = currentValues(*Module1::CurrentReport);
        QCOMPARE(got[0], QVariant(QDate(2012, 9, 14)));
        QCOMPARE(got[1], QVariant(QStringLiteral("<none>")));
        // P2 is never reached once P1 fails, so it stays empty even though "c" was a valid value.
        QCOMPARE(got[2], QVariant(QStringLiteral("<none>")));
    }
}

void TestModule1Reports::tableLocations_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("locations");
    QTest::newRow("OpenReport") << "open" << QStringList{ "A.dbo.T", "A.B.C.D" };
    QTest::newRow("OpenReportOnDatabase") << "ondb" << QStringList{ "A.dbo.T", "A.B.C.D" };
    // OpenUnitReport replaces the part before the first dot with "velmora", SetTableLogOn uses the
    // given database, and OpenSubreport uses "billing" for the sub-report's tables. The other
    // procedures keep the locations as stored.
    QTest::newRow("OpenUnitReport") << "unit" << QStringList{ "velmora.dbo.T", "velmora.B.C.D" };
    QTest::newRow("OpenBillingReport") << "billing" << QStringList{ "A.dbo.T", "A.B.C.D" };
    QTest::newRow("SetTableLogOn") << "settable" << QStringList{ "PATIENT_DATA.dbo.T", "PATIENT_DATA.B.C.D" };
    QTest::newRow("OpenSubreport") << "sub" << QStringList{ "billing.dbo.Bill" };
}

void TestModule1Reports::tableLocations()
{
    QFETCH(QString, how);
    QFETCH(QStringList, locations);
    const reports::Report* r = nullptr;
    if (how == "open" || how == "settable")
        Module1::OpenReport(m_fixture, {});
    else if (how == "ondb")
        Module1::OpenReportOnDatabase(m_fixture, QStringLiteral("BILLING"), {});
    else if (how == "unit")
        Module1::OpenUnitReport(m_fixture, {});
    else if (how == "billing")
        Module1::OpenBillingReport(m_fixture, {});
    else if (how == "sub") {
        Module1::OpenBillingReport(m_fixture, {});
        Module1::OpenSubreport(QStringLiteral("HospitalBill"), { "A-1", "09/14/2012" });
    }
    r = Module1::CurrentReport.get();
    // SetTableLogOn is applied to each table of the report that OpenReport opened.
    if (how == "settable")
        for (const auto& t : r->tables())
            Module1::SetTableLogOn(*t, QStringLiteral("PATIENT_DATA"));
    if (how == "sub") {
        // the main report stays current and untouched
        QCOMPARE(r->tables()[0]->location(), QStringLiteral("A.dbo.T"));
        // openSubreport returns the sub-report whose values and tables are checked from here on.
        r = Module1::CurrentReport->openSubreport(QStringLiteral("HospitalBill"));
        QCOMPARE(currentValues(*r), QVariantList({ "A-1", "09/14/2012" })); // not converted
    }
    QStringList got;
    for (const auto& t : r->tables())
        got << t->location();
    QCOMPARE(got, locations);
}

void TestModule1Reports::logOnIsTheSessionsOwn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("database");
    QTest::newRow("OpenReport") << "open" << "VELMORA";
    QTest::newRow("OpenReportOnDatabase") << "ondb" << "BILLING";
    QTest::newRow("OpenUnitReport") << "unit" << "VELMORA";
    // The expected database depends on the procedure. OpenReport and OpenUnitReport get the
    // reader's VELMORA, OpenReportOnDatabase and SetTableLogOn get the name passed,
    // OpenBillingReport gets "Billing" and its sub-report "billing". Case is compared exactly.
    QTest::newRow("OpenBillingReport") << "billing" << "Billing";
    QTest::newRow("OpenSubreport") << "sub" << "billing";
    QTest::newRow("SetTableLogOn") << "settable" << "PATIENT_DATA";
}

void TestModule1Reports::logOnIsTheSessionsOwn()
{
    QFETCH(QString, how);
    QFETCH(QString, database);
    const reports::Report* r = nullptr;
    if (how == "ondb")
        Module1::OpenReportOnDatabase(m_fixture, QStringLiteral("BILLING"), {});
    else if (how == "unit")
        Module1::OpenUnitReport(m_fixture, {});
    else if (how == "billing" || how == "sub")
        Module1::OpenBillingReport(m_fixture, {});
    else
        Module1::OpenReport(m_fixture, {});
    r = Module1::CurrentReport.get();
    if (how == "sub") {
        // The sub-report name is given in lower case and is expected to be found anyway.
        Module1::OpenSubreport(QStringLiteral("hospitalbill"), {});
        r = Module1::CurrentReport->openSubreport(QStringLiteral("HospitalBill"));
    }
    if (how == "settable")
        Module1::SetTableLogOn(*r->tables()[0], QStringLiteral("PATIENT_DATA"));
    const reports::LogOnInfo& l = r->tables()[0]->logOnInfo();
    QCOMPARE(l.server, QStringLiteral("DBHOST"));
    QCOMPARE(l.database, database);
    // Even the billing reports read as the signed-in user, through the session.
    QCOMPARE(l.user, QStringLiteral("nurse1"));
    // The connection is the same pointer that init stored in Global::DbConnection.
    QCOMPARE(l.connection, Global::DbConnection);
}

void TestModule1Reports::locationWithoutDatabasePartIsAnError()
{
    // A location with no dot has no database part to replace and is expected to throw. An empty
    // first part, as in ".dbo.T", is still replaced.
    QVERIFY_THROWS_EXCEPTION(ReportError, Module1::RelocateTable(QStringLiteral("tbNoDots"), QStringLiteral("velmora")));
    QCOMPARE(Module1::RelocateTable(QStringLiteral(".dbo.T"), QStringLiteral("billing")), QStringLiteral("billing.dbo.T"));
}

void TestModule1Reports::subreportNeedsItsReport()
{
    // With no report open there is nothing to hold the sub-report. Once a report is open, a name
    // the fixture lacks throws as well.
    QVERIFY_THROWS_EXCEPTION(ReportError, Module1::OpenSubreport(QStringLiteral("HospitalBill"), {}));
    Module1::OpenReport(m_fixture, {});
    QVERIFY_THROWS_EXCEPTION(ReportError, Module1::OpenSubreport(QStringLiteral("MedicalFee"), {}));
}

void TestModule1Reports::missingFileGivesClearMessage()
{
    Module1::OpenReport(m_fixture, {});
    // Keeps the shared pointer, so the final comparison can show that the same report is still
    // current.
    const auto before = Module1::CurrentReport;
    MessageScript msgs;
    msgs.expect(QStringLiteral("The report file \"KidneyAudit.rpt\" was not found"));
    // guarded is expected to catch the error, show it in a box naming only the file name, and
    // return false.
    QVERIFY(!ui::guarded([&] { Module1::OpenReport(m_dir.filePath(QStringLiteral("KidneyAudit.rpt")), { "a" }); }));
    QVERIFY(msgs.allConsumed());
    QCOMPARE(Module1::CurrentReport, before); // nothing was opened in its place
}

void TestModule1Reports::reportPathsLookInReportsFolder()
{
    // The environment variable points ReportPath at the fixture folder, where "FIXTURE.RPT" is
    // expected to resolve to the file spelled "Fixture.rpt".
    qputenv("TARQUEL_REPORTS_DIR", m_dir.path().toUtf8());
    // The callers spell some names differently from the files.
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("FIXTURE.RPT")), {});
    QCOMPARE(QFileInfo(Module1::CurrentReport->fileName()).fileName(), QStringLiteral("Fixture.rpt"));
    qunsetenv("TARQUEL_REPORTS_DIR");
    // Without the variable, paths resolve under Reports beside the executable.
    QCOMPARE(Module1::ReportPath(QStringLiteral("X.rpt")),
             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Reports/X.rpt")));
}

void TestModule1Reports::viewerOpensMaximisedModalAtPageWidth()
{
    Module1::OpenReport(m_fixture, { QDate(2012, 9, 14), QDate(2012, 9, 14), "shown" });
    const auto report = Module1::CurrentReport;
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (!v)
            return int(QDialog::Rejected);
        // The checks run inside an inner lambda, so a failing QCOMPARE or QVERIFY returns only
        // from it. The dialog is then still rejected, and ShowReportViewer can return.
        [&] {
            QCOMPARE(v->windowTitle(), QStringLiteral("Audit Report"));
            QVERIFY(v->isModal());
            QVERIFY(v->windowState() & Qt::WindowMaximized);
            QVERIFY(!v->parentWidget());
            // The viewer shows the very report that was current.
            QCOMPARE(v->CRViewer1->reportSource(), report);
            QCOMPARE(v->CRViewer1->zoom(), int(reports::ReportViewer::PageWidth));
            QVERIFY(!v->CRViewer1->displayGroupTree());
            QVERIFY(!v->CRViewer1->enableGroupTree());
            QVERIFY(v->CRViewer1->pageCount() >= 1);
            QVERIFY(v->CRViewer1->text().contains(QStringLiteral("Fixture report shown")));
        }();
        return int(QDialog::Rejected);
    });
    Module1::ShowReportViewer(false, QStringLiteral("Audit Report"), false);
    QCOMPARE(modal.shown(), 1);
    // Once the viewer closes, the current report is expected to be released.
    QVERIFY(!Module1::CurrentReport);
}

// With the first argument true, the group tree is both shown and enabled.
void TestModule1Reports::viewerWithGroupTree()
{
    Module1::OpenReport(m_fixture, {});
    bool shown = false;
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* v = static_cast<frmReportviewer*>(d);
        shown = v->CRViewer1->displayGroupTree() && v->CRViewer1->enableGroupTree();
        return int(QDialog::Rejected);
    });
    Module1::ShowReportViewer(true, QStringLiteral("Patient Ledger"), false);
    QVERIFY(shown);
}

void TestModule1Reports::directPrintPrintsAndStillOpens()
{
    Module1::OpenReport(m_fixture, { QDate(2012, 9, 14), QDate(2012, 9, 14), "printed" });
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("direct.pdf"));
    QStringList order;
    ModalScript modal;
    // Direct printing is expected to show the print dialog before the viewer. Accepting it with
    // PDF output into a temporary file lets the print be checked through the file's size.
    modal.then([&](QDialog* d) {
            order << (qobject_cast<QPrintDialog*>(d) ? "print dialog" : d->metaObject()->className());
            if (auto* pd = qobject_cast<QPrintDialog*>(d)) {
                pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                pd->printer()->setOutputFileName(pdf);
            }
            return int(QDialog::Accepted);
        })
        .then([&](QDialog* d) {
            order << d->metaObject()->className();
            return int(QDialog::Rejected);
        });
    Module1::ShowReportViewer(false, QStringLiteral("Radiology Test"), true);
    // The order shows that printing comes first and that the viewer still opens afterwards.
    QCOMPARE(order, QStringList({ "print dialog", "frmReportviewer" }));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(!Module1::CurrentReport);
}

// Form_Load is called by hand before showing. The viewer control must cover the whole client area
// at the start and after each resize.
void TestModule1Reports::viewerFillsItsWindow()
{
    Module1::OpenReport(m_fixture, {});
    frmReportviewer v;
    v.Form_Load();
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QCOMPARE(v.CRViewer1->geometry(), v.rect());
    for (const QSize s : { QSize(640, 480), QSize(1200, 900) }) {
        v.resize(s);
        // Posted events are delivered before the geometry is read, so any queued resize handling
        // has taken effect.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(v.CRViewer1->geometry(), QRect(QPoint(0, 0), s));
    }
}

QTEST_MAIN(TestModule1Reports)
#include "tst_module1reports.moc"
