// What "Search Request to Cancel" shows while its search reads, on a generated
// hospital with years of requests: a name that none of the unit's requests
// carry is answered at once, even with more registrations than are summed at
// once; a name with only old requests shows them at once; a search read a span
// of days at a time says that it is still reading, under the hourglass, until
// its first row or its end, and never shows an empty list silently.
#include "SmallHospital.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "hisdb/Generator.h"
#include "hisdb/procs/CancelList.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmCancelList.h"
#include "shell/Global.h"
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestRequestCancellationReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstScreenAndEnd_data();
    void firstScreenAndEnd();
    void closedWhileReading();
    void cleanup();
    void cleanupTestCase();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
    const int m_sumAtOnce = hisdb::cancelListSumAtOnce();
};

namespace {

bool hourglass()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

QString note(const frmCancelList& list)
{
    return list.lblFound->isVisible() ? list.lblFound->text() : QString();
}

const QString kReading = QStringLiteral("Still reading the requests...");

// The patient m has no line in the tables the unit posts to (%1 to %3: more
// of what such a line is, per table).
const char* const kNoLineOf =
    "NOT EXISTS (SELECT 1 FROM Velmora..tbKidneyCharges k WHERE k.HospNum = m.HospNum%1) "
    "AND NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientCharges n WHERE n.HospNum = m.HospNum%2) "
    "AND NOT EXISTS (SELECT 1 FROM Velmora..tbKidneyReceivableRequest q WHERE q.HospNum = m.HospNum%3)";

} // namespace

void TestRequestCancellationReading::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString data = m_dir.filePath(QStringLiteral("data"));
    hisdb::generateLargeData(data, testsupport::smallHospitalWithHistory());
    m_conn = hisdb::openEmbedded(data);
    db::Connection& c = *m_conn;
    // "Umali": three registered patients with no line of the unit at all
    const QString none = QString::fromLatin1(kNoLineOf).arg(QString(), QString(), QString());
    testsupport::exec(c, QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'Umali' WHERE HospNum IN "
                                        "(SELECT TOP 3 m.HospNum FROM PATIENT_DATA..tbMaster m WHERE %1 AND EXISTS "
                                        "(SELECT 1 FROM PATIENT_DATA..tbPatient p WHERE p.HospNum = m.HospNum) "
                                        "ORDER BY m.HospNum)")
                             .arg(none));
    // "Obrero": the patient of a request still to cancel whose lines are all
    // two months older than the unit's newest, and three registered patients
    // with none
    const QString newest =
        testsupport::exec(c, QStringLiteral("SELECT MAX(TransDate) FROM Velmora..tbKidneyCharges")).Text(0);
    const QString old = QDateTime::fromString(newest.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                            .addDays(-60)
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(!old.isEmpty());
    const QString since = QStringLiteral(" AND %1.TransDate >= ?");
    const QString noneSince = QString::fromLatin1(kNoLineOf).arg(since.arg(QLatin1Char('k')), since.arg(QLatin1Char('n')),
                                                                 since.arg(QLatin1Char('q')));
    const QString oldPatient =
        testsupport::exec(c, QStringLiteral("SELECT TOP 1 m.HospNum FROM PATIENT_DATA..tbMaster m JOIN "
                                            "Velmora..tbKidneyCharges d ON d.HospNum = m.HospNum WHERE d.TransType = 'D' "
                                            "AND d.CancelDate IS NULL AND ISNULL(d.RequestNum, '') <> '' "
                                            "AND m.LastName <> 'Umali' AND %1 ORDER BY d.TransDate DESC")
                                 .arg(noneSince),
                          { old, old, old })
            .Text(0);
    QVERIFY(!oldPatient.isEmpty());
    testsupport::exec(c, QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'Obrero' WHERE HospNum = ? OR "
                                        "HospNum IN (SELECT TOP 3 m.HospNum FROM PATIENT_DATA..tbMaster m WHERE %1 "
                                        "AND m.LastName <> 'Umali' AND EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient p "
                                        "WHERE p.HospNum = m.HospNum) ORDER BY m.HospNum DESC)")
                             .arg(none),
                      { oldPatient });
    // each name has more registrations than the cases below sum at once (5),
    // and few enough to look each one up (twice that)
    for (const char* name : { "Umali", "Obrero" }) {
        const int registrations =
            testsupport::exec(c, QStringLiteral("SELECT (SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p JOIN "
                                                "PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE m.LastName = ?) "
                                                "+ (SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient o JOIN "
                                                "PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum WHERE m.LastName = ?)"),
                              { QString::fromLatin1(name), QString::fromLatin1(name) })
                .Value(0)
                .toInt();
        QVERIFY2(registrations > 5 && registrations <= 10, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(registrations)));
    }
    Global::DbConnection = m_conn.get();
}

void TestRequestCancellationReading::cleanup()
{
    hisdb::setCancelListSumAtOnce(m_sumAtOnce);
    frmCancelList::setReadingTimes(20, 50);
}

void TestRequestCancellationReading::cleanupTestCase()
{
    Global::DbConnection = nullptr;
}

void TestRequestCancellationReading::firstScreenAndEnd_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sumAtOnce");
    QTest::addColumn<QString>("firstNote");   // what is said under the first screen
    QTest::addColumn<bool>("firstRows");      // whether the first screen shows rows
    QTest::addColumn<QString>("endNote");     // what is said once everything is read
    QTest::addColumn<bool>("endRows");
    const QString noneFound = QStringLiteral("No request was found for \"UMALI\".");
    // more registrations than are summed at once, few or none of them the unit's
    QTest::newRow("no unit request, answered at once") << "umali" << 5 << noneFound << false << noneFound << false;
    QTest::newRow("old requests, shown at once") << "obrero" << 5 << QString() << true << QString() << true;
    // read a span of days at a time
    QTest::newRow("no unit request, by spans") << "umali" << 0 << kReading << false << noneFound << false;
    QTest::newRow("old requests, by spans") << "obrero" << 0 << kReading << false << QString() << true;
}

void TestRequestCancellationReading::firstScreenAndEnd()
{
    QFETCH(QString, typed);
    QFETCH(int, sumAtOnce);
    QFETCH(QString, firstNote);
    QFETCH(bool, firstRows);
    QFETCH(QString, endNote);
    QFETCH(bool, endRows);
    hisdb::setCancelListSumAtOnce(sumAtOnce);
    frmCancelList::setReadingTimes(0, 0); // one step of the reading before the first screen, one per idle turn
    frmCancelList list;
    list.show();
    list.txtSearch->setFocus();
    QTest::keyClicks(list.txtSearch, typed);
    QTest::keyClick(list.txtSearch, Qt::Key_Return);

    QCOMPARE(note(list), firstNote);
    QCOMPARE(list.cmdSelect->isEnabled(), firstRows);
    // the hourglass stays exactly while the list says it reads
    QCOMPARE(hourglass(), firstNote == kReading);

    QElapsedTimer waited;
    waited.start();
    while (!list.AllRead() && waited.elapsed() < 60000) {
        QApplication::processEvents();
        // until the first row, the list says it still reads; after it, nothing
        if (!list.AllRead())
            QCOMPARE(note(list), list.cmdSelect->isEnabled() ? QString() : kReading);
    }
    QVERIFY(list.AllRead());
    QCOMPARE(note(list), endNote);
    QCOMPARE(list.cmdSelect->isEnabled(), endRows);
    QVERIFY(!hourglass());
    if (endRows)
        for (int r = 1; r < list.grdTable->Rows(); ++r)
            QVERIFY2(list.grdTable->TextMatrix(r, 3).startsWith(QStringLiteral("Obrero, ")),
                     qPrintable(list.grdTable->TextMatrix(r, 3)));
}

// A search closed while it still reads takes its hourglass with it.
void TestRequestCancellationReading::closedWhileReading()
{
    hisdb::setCancelListSumAtOnce(0);
    frmCancelList::setReadingTimes(0, 0);
    frmCancelList list;
    list.show();
    list.txtSearch->setText(QStringLiteral("UMALI"));
    QTest::keyClick(list.txtSearch, Qt::Key_Return);
    QCOMPARE(note(list), kReading);
    QVERIFY(hourglass());
    list.cmdClose->click();
    QVERIFY(!list.Valid());
    QVERIFY(!hourglass());
    QApplication::processEvents();
    QVERIFY(!hourglass());
}

QTEST_MAIN(TestRequestCancellationReading)
#include "tst_requestCancellationReading.moc"
