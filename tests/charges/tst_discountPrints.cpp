// A patient's discount is one charge with one name and one figure wherever it
// is printed: the slip it was saved on, the receivable list, the day's
// transaction report and the adjustment report after it is cancelled, whichever
// road (the charge window or the receivable entry) posted it. And the day's
// report prints a slip's number and time on one line, an official receipt's
// included.
#include "PageText.h"
#include "Session.h"
#include "SlipPosting.h"
#include "TestSupport.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargeSaving.h"
#include "charges/frmReprint.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/SpCall.h"
#include "platform/reports/ReportRenderer.h"
#include "receivables/ReceivableSaving.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

namespace {

const QString kPoster = QStringLiteral("1001"), kCanceller = QStringLiteral("1002");

QStringList linesOf(const QStringList& pages) { return pages.join(QLatin1Char('\n')).split(QLatin1Char('\n')); }

QStringList printed(const QString& file, const QVariantList& params)
{
    Module1::OpenReport(Module1::ReportPath(file), params);
    const QStringList pages = printedPages(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    return linesOf(pages);
}

} // namespace

// The printed line of a report that follows the first line holding `slip` and
// holds every one of `needles`; empty when there is none.
QString lineUnder(const QStringList& lines, const QString& slip, const QStringList& needles)
{
    int i = 0;
    while (i < lines.size() && !lines[i].contains(slip))
        ++i;
    for (; i < lines.size(); ++i) {
        bool all = true;
        for (const QString& n : needles)
            all = all && squeezed(lines[i]).contains(squeezed(n));
        if (all)
            return lines[i];
    }
    return {};
}

enum class Road { ChargeWindow, Receivable };
Q_DECLARE_METATYPE(Road)

class TestDiscountPrints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void discountIsOneNameAndOneFigureOnEveryPrint_data();
    void discountIsOneNameAndOneFigureOnEveryPrint();
    void receiptsTimeStandsBesideItsNumber();
};

void TestDiscountPrints::discountIsOneNameAndOneFigureOnEveryPrint_data()
{
    QTest::addColumn<Road>("road");
    QTest::newRow("charge window") << Road::ChargeWindow;
    QTest::newRow("receivable entry") << Road::Receivable;
}

// A service of 750.00 less a discount of 150.00: the discount's line reads
// "PATIENT DISCOUNT" and -150.00 on the slip printed and on the day's report,
// is named so in the receivable list, and reads the same on the adjustment
// report once it is cancelled, whichever road posted it.
void TestDiscountPrints::discountIsOneNameAndOneFigureOnEveryPrint()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(Road, road);
    DemoCopy data;
    Session session{ data };
    db::Connection& conn = data.conn();
    db::Recordset p = exec(conn, "SELECT p.IdNum, p.HospNum, p.RoomID, p.AttendingDr1 FROM PATIENT_DATA..tbPatient p "
                                 "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL ORDER BY p.IdNum LIMIT 1");
    const QString adm = p.Text(0), hosp = p.Text(1), room = p.Text(2), doctor = p.Text(3);
    exec(conn, "INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, RateB, RateC, RateD, "
               "RateE, RateH, Status) VALUES ('TQ', 'TQ79', 'PRINT TEST SERVICE', 750, 750, 750, 750, 750, 750, 'A')");
    const QString name = QStringLiteral("PATIENT DISCOUNT");
    QString error, slip;
    QStringList slipPrinted;
    const Receivables::Account account{ hosp, adm, QStringLiteral("I"), room, kPoster };
    if (road == Road::Receivable) {
        // printed as the receivable entry prints it, inside its save
        QVERIFY2(Receivables::SaveReceivable(
                     conn, *Global::DrugMaster,
                     { { "TQ", "TQ79", "PRINT TEST SERVICE", "1", "750", "" }, { "SM", "", "PATIENT DISCOUNT", "1", "150", "" } },
                     account, QStringLiteral("K"), {}, true, &slip, &error,
                     [&](const QString& drawn) {
                         Module1::OpenAndReadReport(Module1::ReportPath(QStringLiteral("Chargeslip_formatted.RPT")),
                                                    { QStringLiteral("Velmora Slip No.: ") + drawn, drawn, adm,
                                                      QStringLiteral("TQ") });
                         slipPrinted = linesOf(printedPages(*reports::renderReport(Module1::CurrentReport)));
                         Module1::CurrentReport.reset();
                     }),
                 qPrintable(error));
    } else {
        ChargeSaving::SlipResult saved;
        QVERIFY2(ChargeSaving::SaveChargeSlip(conn, *Global::DrugMaster,
                                              { { 1, "TQ", "TQ79", "PRINT TEST SERVICE", "1", "750", "", "", "", "" },
                                                { 2, "SM", "", "PATIENT DISCOUNT", "1", "150", "", "", "", "" } },
                                              inPatientSlip(hosp, adm, room, doctor, kPoster), &saved, &error),
                 qPrintable(error));
        slip = saved.SlipNumber;
        slipPrinted = printed(frmReprint::ReportFile(), frmReprint::SlipParameters(slip, adm, QStringLiteral("Clerk")));
    }
    const QString onSlip = lineUnder(slipPrinted, slip, { name });
    QVERIFY2(onSlip.contains(QStringLiteral("-150.00")), qPrintable(slipPrinted.join('\n')));

    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QVariantList range{ today, today, QStringLiteral("Address"), QStringLiteral("TRANSACTIONS"),
                              QStringLiteral("K") };
    const QStringList day = printed(QStringLiteral("DailyTransactionReport.rpt"), range);
    const QString onDay = lineUnder(day, slip, { QStringLiteral("SM"), QStringLiteral("-150.00") });
    QVERIFY2(squeezed(onDay).contains(squeezed(name)), qPrintable(day.join('\n')));

    // its list, and the cancel from it
    bool cancelled = false;
    if (road == Road::Receivable) {
        for (db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("spHemo_ShowRecievable"), { adm })); !rs.EOF_();
             rs.MoveNext())
            if (rs.Text(1) == slip && rs.Text(2) == QLatin1String("SM")) {
                QCOMPARE(rs.Text(4), name);
                const Receivables::PostedLine line{ rs.Text(0), rs.Text(1), rs.Text(3), rs.Text(5),
                                                    rs.Text(6), rs.Text(7), rs.Text(2) };
                const Receivables::Account canceller{ hosp, adm, QStringLiteral("I"), room, kCanceller };
                QVERIFY2(Receivables::CancelCharge(conn, *Global::DrugMaster, line, canceller, QStringLiteral("I"),
                                                   &error),
                         qPrintable(error));
                cancelled = true;
                break;
            }
    } else {
        for (db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..List_All_KidneyCharges"),
                                                        { hosp, adm, Global::UnitCode }));
             !rs.EOF_(); rs.MoveNext())
            if (rs.Text(5) == slip && rs.Text(0) == QLatin1String("SM")) {
                const ChargeCancelling::PostedCharge line{ rs.Text(0), rs.Text(1), rs.Text(3),
                                                           rs.Text(4), rs.Text(5), rs.Text(8) };
                QVERIFY2(cancelChargeListLine(conn, line, inPatientSlip(hosp, adm, room, doctor, kCanceller), room,
                                              &error),
                         qPrintable(error));
                cancelled = true;
                break;
            }
    }
    QVERIFY2(cancelled, "the discount is listed where its road cancels it");
    const QStringList adjusted = printed(QStringLiteral("AdjustmentReport.rpt"), range);
    const QString onAdjustment = lineUnder(adjusted, slip, { slip, name });
    QVERIFY2(onAdjustment.contains(QStringLiteral("-150.00")), qPrintable(adjusted.join('\n')));
}

// An official receipt's number is longer than a charge slip's: the day's
// report still prints its time beside it, on the slip's own line.
void TestDiscountPrints::receiptsTimeStandsBesideItsNumber()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    DemoCopy data;
    Session session{ data };
    const QString receipt = QStringLiteral("OR0250103");
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QStringList day = printed(QStringLiteral("DailyTransactionReport.rpt"),
                                    { today, today, QStringLiteral("Address"), QStringLiteral("TRANSACTIONS"),
                                      QStringLiteral("K") });
    static const QRegularExpression slipLine(QStringLiteral("^OR0250103\\s+\\d\\d:\\d\\d [AP]M\\s+PAID REQUEST:"));
    bool whole = false;
    for (const QString& l : day)
        whole |= slipLine.match(l.trimmed()).hasMatch();
    QVERIFY2(day.join(QString()).contains(receipt), qPrintable(day.join('\n')));
    QVERIFY2(whole, qPrintable(day.join('\n')));
}

QTEST_MAIN(TestDiscountPrints)
#include "tst_discountPrints.moc"
