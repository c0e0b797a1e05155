// The unit's report files: every definition reads, and the period reports add up
// to what the tables hold over the whole demo period.
#include "PageText.h"
#include "TestSupport.h"
#include "assessment/AssessmentSaving.h"
#include "assessment/CashPatients.h"
#include "charges/ChargeSaving.h"
#include "platform/reports/ReportPainter.h"
#include "platform/db/SpCall.h"
#include "platform/components/DrugMaster.h"
#include "receivables/ReceivableSaving.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmLedger.h"
#include "treatment/record/HemoMain.h"
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include "platform/reports/ReportRenderer.h"
#include <QTest>

using namespace testsupport;

class TestUnitReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void everyDefinitionReads();
    void periodTotalsMatchTheTables_data();
    void periodTotalsMatchTheTables();
    void emptyPeriodSaysSo_data();
    void emptyPeriodSaysSo();
    void headingsStandApart_data();
    void headingsStandApart();
    void receivablesAndCashChargesOfTheDay();
    void monthlyCountsByTheHospitalsOwnCodes();
    void monthlyCountsTheSessionsCharged();
    void documentFiguresAgree_data();
    void documentFiguresAgree();

private:
    QString render(const QString& file, const QVariantList& params);
    QString money(const QString& sql);
    std::unique_ptr<TestDb> m_db;
};

void TestUnitReports::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    m_db = std::make_unique<TestDb>(true);
    Global::DbConnection = &m_db->conn();
}

void TestUnitReports::cleanupTestCase()
{
    Module1::CurrentReport.reset();
    Global::DbConnection = nullptr;
    m_db.reset();
}

QString TestUnitReports::render(const QString& file, const QVariantList& params)
{
    Module1::OpenReport(Module1::ReportPath(file), params);
    const QString text = reports::documentText(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    return text;
}

// The parameter values the report range window gives each period report.
static QVariantList periodParams(const QString& file, const QString& start, const QString& end)
{
    if (file == "KidneyAudit.rpt")
        return { start, end };
    if (file == "Monthly_Report.rpt")
        return { "Velmora General Hospital", "12 Riverside Avenue, Velmora", "Velmora Monthly Report", start, end, "K" };
    return { start, end, "12 Riverside Avenue, Velmora", "VELMORA TRANSACTION REPORT", "K" };
}

QString TestUnitReports::money(const QString& sql)
{
    return QLocale(QLocale::English).toString(m_db->scalar(sql).toDouble(), 'f', 2);
}

void TestUnitReports::everyDefinitionReads()
{
    const QDir dir(Module1::ReportsFolder());
    const QStringList files = dir.entryList({ QStringLiteral("*.rpt") }, QDir::Files);
    for (const char* needed : { "KidneyAudit.rpt", "Monthly_Report.rpt", "DailyTransactionReport.rpt",
                                "AdjustmentReport.rpt", "CensusAll.rpt", "CensusStation.rpt" })
        QVERIFY2(files.contains(QString::fromLatin1(needed)), needed);
    for (const QString& f : files) {
        try {
            reports::Report::open(dir.filePath(f));
        } catch (const reports::ReportError& e) {
            QFAIL(qPrintable(e.description()));
        }
    }
}

void TestUnitReports::periodTotalsMatchTheTables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expectedSql");
    QTest::addColumn<QString>("line"); // the report footer's line that holds the total
    // What stands of the unit's charges: the posted lines less the cancelled
    // ones and less the stock returned by a cancelled stock line, and the paid
    // requests processed under their official receipts that were not cancelled.
    const QString standing = QStringLiteral(
        "SELECT sum(CASE WHEN TransType = 'D' THEN Amount ELSE -Amount END) - ifnull((SELECT sum(abs(k.Amount)) "
        "FROM INVENTORY..tq_StockCardMovement k WHERE k.TransType = 'C' AND k.PackageID IS NULL AND EXISTS (SELECT 1 "
        "FROM Velmora..tbKidneyCharges d WHERE d.TransType = 'D' AND d.RefNum = k.Refnum AND d.IdNum = k.IdNum "
        "AND d.ItemID = k.ItemID)), 0) + ifnull((SELECT sum(q.Amount) FROM Velmora..tbKidneyReceivableRequest q "
        "WHERE q.RefNum LIKE 'OR%' AND q.CancelDate IS NULL), 0) FROM Velmora..tbKidneyCharges");
    QTest::newRow("monthly net") << "Monthly_Report.rpt" << standing << "GRAND TOTAL";
    QTest::newRow("transactions standing") << "DailyTransactionReport.rpt" << standing << "GRAND TOTAL:";
    QTest::newRow("charges reversed")
        << "AdjustmentReport.rpt" << "SELECT sum(Amount) FROM Velmora..tbKidneyCharges WHERE TransType = 'C'"
        << "Charge lines cancelled:";
    QTest::newRow("requests")
        << "KidneyAudit.rpt" << "SELECT count(*) FROM STATION..tbNurseLogBook WHERE StationID = 'TQ'"
        << "Requests in the period:";
}

void TestUnitReports::periodTotalsMatchTheTables()
{
    QFETCH(QString, file);
    QFETCH(QString, expectedSql);
    QFETCH(QString, line);
    // The whole demo period, written as the report range window writes dates.
    const QString start = QDate::currentDate().addDays(-60).toString(QStringLiteral("MM/dd/yyyy"));
    const QString end = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QVariantList params = periodParams(file, start, end);
    const QString expected = file == "KidneyAudit.rpt" ? m_db->scalar(expectedSql).toString() : money(expectedSql);
    QVERIFY(expected != "0" && expected != "0.00");
    const QString text = render(file, params);
    const QStringList lines = text.split('\n');
    const auto found = std::find_if(lines.rbegin(), lines.rend(), [&](const QString& l) { return l.startsWith(line); });
    QVERIFY2(found != lines.rend(), qPrintable(text.right(2000)));
    QVERIFY2(found->endsWith(QStringLiteral("  ") + expected) || found->contains(QStringLiteral(": ") + expected + ' '),
             qPrintable(QStringLiteral("%1 not in \"%2\"").arg(expected, *found)));
}

void TestUnitReports::emptyPeriodSaysSo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("audit") << "KidneyAudit.rpt" << "The unit sent no requests in this period.";
    QTest::newRow("monthly") << "Monthly_Report.rpt" << "The unit posted no charges in this period.";
    QTest::newRow("daily transaction") << "DailyTransactionReport.rpt" << "No charges were posted in this period.";
    QTest::newRow("adjustment") << "AdjustmentReport.rpt" << "Nothing was adjusted or cancelled in this period.";
}

void TestUnitReports::emptyPeriodSaysSo()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QString day = QStringLiteral("01/15/2001");
    QVariantList params;
    if (file == "KidneyAudit.rpt")
        params = { day, day };
    else if (file == "Monthly_Report.rpt")
        params = { "H", "A", "T", day, day, "K" };
    else
        params = { day, day, "A", "T", "K" };
    const QString text = render(file, params);
    QVERIFY2(text.contains(message), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("January 15, 2001")), qPrintable(text));
    // Totals of an empty period read 0, never blank.
    const QStringList lines = text.split('\n');
    for (const QString& l : lines)
        if (l.endsWith(QLatin1Char(':')) || l.endsWith(QLatin1String(":  /")) || l.endsWith(QLatin1String(" /")))
            QFAIL(qPrintable(QStringLiteral("a blank total: \"%1\"").arg(l)));
    if (file == "Monthly_Report.rpt") {
        QVERIFY2(text.contains(QStringLiteral("Dialysis sessions charged:  0\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("in-patients / out-patients:  0 / 0\n")), qPrintable(text));
    }
    // The heading still names the hospital (read apart from the rows).
    if (file != "Monthly_Report.rpt")
        QVERIFY2(text.startsWith(QStringLiteral("Velmora General Hospital\n")), qPrintable(text));
}

namespace {

// Where a text op's words stand, in millimetres, in the report's own font.
struct Extent {
    double left, right;
    bool cut;
};

Extent extentOf(const reports::TextOp& t, const QString& text)
{
    static QImage device = [] {
        QImage img(4, 4, QImage::Format_RGB32);
        img.setDotsPerMeterX(int(300 / 0.0254));
        img.setDotsPerMeterY(int(300 / 0.0254));
        return img;
    }();
    QFont f(t.font.family);
    f.setPointSizeF(t.font.size);
    f.setBold(t.font.bold);
    f.setItalic(t.font.italic);
    const double w = QFontMetricsF(f, &device).horizontalAdvance(text) * 25.4 / 300.0;
    const QRectF r = t.rect;
    double left = r.left();
    if (t.align & Qt::AlignRight)
        left = r.right() - w;
    else if (t.align & Qt::AlignHCenter)
        left = r.center().x() - w / 2;
    return { left, left + w, w > r.width() + 0.01 };
}

} // namespace

void TestUnitReports::headingsStandApart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("heading");   // a heading of the row of column headings
    QTest::addColumn<QString>("column");    // a column whose values must never be cut ("" none)
    QTest::newRow("census") << "CensusAll.rpt" << "Sex/Age" << "";
    QTest::newRow("census by station") << "CensusStation.rpt" << "Sex/Age" << "";
    QTest::newRow("audit") << "KidneyAudit.rpt" << "Since / by" << "Since / by";
    QTest::newRow("adjustment") << "AdjustmentReport.rpt" << "Slip" << "";
    QTest::newRow("daily transaction") << "DailyTransactionReport.rpt" << "Posted by" << "";
    QTest::newRow("monthly") << "Monthly_Report.rpt" << "Cancelled" << "";
    // the names of what was requested, charged or cancelled, whole where the page has room for them
    QTest::newRow("audit examinations") << "KidneyAudit.rpt" << "Examination" << "Examination";
    QTest::newRow("adjusted items") << "AdjustmentReport.rpt" << "Item" << "Item";
    QTest::newRow("monthly descriptions") << "Monthly_Report.rpt" << "Description" << "Description";
    QTest::newRow("transaction descriptions") << "DailyTransactionReport.rpt" << "Description" << "Description";
}

void TestUnitReports::headingsStandApart()
{
    QFETCH(QString, file);
    QFETCH(QString, heading);
    QFETCH(QString, column);
    const QString start = QDate::currentDate().addYears(-2).toString(QStringLiteral("MM/dd/yyyy"));
    const QString end = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QVariantList params = file.startsWith("Census") ? QVariantList() : periodParams(file, start, end);
    Module1::OpenReport(Module1::ReportPath(file), params);
    const auto doc = reports::renderReport(Module1::CurrentReport);
    Module1::CurrentReport.reset();
    QVERIFY(!doc->pages.empty());

    // the row of column headings on the first page: each heading whole, and apart
    std::vector<const reports::TextOp*> texts;
    for (const auto& op : doc->pages.front().ops)
        if (const auto* t = std::get_if<reports::TextOp>(&op))
            texts.push_back(t);
    const auto head = std::find_if(texts.begin(), texts.end(), [&](const reports::TextOp* t) { return t->text == heading; });
    QVERIFY2(head != texts.end(), qPrintable(heading));
    std::vector<const reports::TextOp*> row;
    for (const reports::TextOp* t : texts)
        if (qAbs(t->rect.top() - (*head)->rect.top()) < 0.5)
            row.push_back(t);
    std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
    QVERIFY(row.size() >= 4);
    for (size_t i = 0; i < row.size(); ++i) {
        const Extent e = extentOf(*row[i], row[i]->text);
        QVERIFY2(!e.cut, qPrintable(QStringLiteral("\"%1\" is cut").arg(row[i]->text)));
        if (i + 1 < row.size()) {
            const Extent next = extentOf(*row[i + 1], row[i + 1]->text);
            QVERIFY2(next.left - e.right >= 1.0, qPrintable(QStringLiteral("\"%1\" runs into \"%2\" (%3 mm apart)")
                                                                .arg(row[i]->text, row[i + 1]->text)
                                                                .arg(next.left - e.right)));
        }
    }

    // the column's values, on every page, whole
    if (column.isEmpty())
        return;
    const double x = (*head)->rect.left();
    int values = 0;
    for (const auto& page : doc->pages)
        for (const auto& op : page.ops)
            if (const auto* t = std::get_if<reports::TextOp>(&op); t && qAbs(t->rect.left() - x) < 0.01 && t->text != column) {
                ++values;
                QVERIFY2(!extentOf(*t, t->text).cut, qPrintable(QStringLiteral("\"%1\" is cut").arg(t->text)));
            }
    QVERIFY(values > 10);
}

// The day's transactions are every charge the unit made that day: its own
// charge slips, the receivables posted to patients' accounts (services and
// stock), the paid requests processed under their receipts and the cash
// charges of paid exams; the adjustment report lists the receivables cancelled. A folder of its own, so that the totals of the other
// cases stay the demo's.
void TestUnitReports::receivablesAndCashChargesOfTheDay()
{
    TestDb db(true);
    db::Connection& conn = db.conn();
    db::Connection* shared = Global::DbConnection;
    Global::DbConnection = &conn;
    const auto restore = qScopeGuard([&] { Global::DbConnection = shared; });

    db::Recordset patient = exec(conn, "SELECT IdNum, HospNum, ifnull(RoomID, '') FROM PATIENT_DATA..tbPatient "
                                       "WHERE DcrDate IS NULL ORDER BY IdNum");
    QVERIFY(!patient.EOF_());
    const QString adm = patient.Text(0), hosp = patient.Text(1), room = patient.Text(2);
    const QString now = Receivables::ChargeDateText(QDateTime::currentDateTime());
    const QString slip = QStringLiteral("C77001K");

    // a receivable slip: two services, one of them cancelled, and a medicine from stock, one of two returned
    for (const auto& [item, dept, amount] : { std::tuple{ "HD01", "HM", "3500.00" }, std::tuple{ "TQ01", "TQ", "500.00" } })
        exec(conn, db::SpCall("STATION..spGlobal_SaveCharges", { "I", adm, hosp, slip, dept, item, "1", amount, "",
                                                                 "1001", room, "D", "" }));
    exec(conn, db::SpCall("Velmora..spHemo_UpdateCharging", { hosp, adm, "TQ01", "500.00", "1", now, "", "1002", "I",
                                                              "C", "", slip, "" }));
    exec(conn, "INSERT INTO Velmora..tq_SlipNumber (RefNum, Road, DrawnOn) VALUES (?, 'receivable', ?)",
         { slip, QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") });
    exec(conn, db::SpCall("INVENTORY..tq_AppendStockCard", { hosp, adm, "MD210", now, slip, "2", "700", "1001", "",
                                                             "199", room, "PH", "D", "I", "" }));
    exec(conn, db::SpCall("INVENTORY..tq_AppendStockCard", { hosp, adm, "MD210", now, slip, "-1", "-350", "1002", "",
                                                             "199", room, "PH", "C", "I", "" }));
    // a cash charge of an exam paid under a receipt
    db::Recordset paid = exec(conn, "SELECT i.RefNum, i.ItemID, i.Amount FROM billing..tbCashCommunicationItem i "
                                    "JOIN billing..tbCashCommunication c ON c.RefNum = i.RefNum "
                                    "WHERE i.ChargedRequest IS NULL AND ifnull(c.Status, ' ') <> 'C' ORDER BY i.ItemRow");
    QVERIFY(!paid.EOF_());
    const QString receipt = paid.Text(0), exam = paid.Text(1);
    const double cash = paid.Value(2).toDouble();
    exec(conn, db::SpCall("Velmora..spKidney_SaveHemoCashPatient", { hosp, adm, exam, QString::number(cash, 'f', 2),
                                                                     "1", "1001", "C", room, "", receipt, "TQ",
                                                                     "TQ99001" }));

    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const auto renderOn = [&](const QString& file) {
        Module1::OpenReport(Module1::ReportPath(file), { today, today, "12 Riverside Avenue, Velmora",
                                                         "VELMORA TRANSACTION REPORT", "K" });
        const QString text = reports::documentText(*reports::renderReport(Module1::CurrentReport));
        Module1::CurrentReport.reset();
        return text;
    };
    const QString day = renderOn("DailyTransactionReport.rpt");
    for (const QString& shown : QStringList{ "RECEIVABLE: ", slip, "HEMODIALYSIS TREATMENT, 4 HOURS", "DIALYSIS CHAIR FEE",
                                  "HEPARIN SODIUM", "CASH: ", "TQ99001", "O.R. " + receipt })
        QVERIFY2(day.contains(shown), qPrintable(shown + "\n" + day));
    // the whole day's total: what stands of the unit's own slips of the day and
    // of the three others (the cancelled service and the returned medicine off)
    const double unit = db.scalar(
        "SELECT ifnull(sum(d.Amount - ifnull((SELECT sum(x.Amount) FROM Velmora..tbKidneyCharges x WHERE x.TransType = 'C' "
        "AND x.RefNum = d.RefNum AND x.IdNum = d.IdNum AND x.ItemID = d.ItemID AND x.RevenueID = d.RevenueID), 0) "
        "- ifnull((SELECT sum(abs(k.Amount)) FROM INVENTORY..tq_StockCardMovement k WHERE k.TransType = 'C' "
        "AND k.PackageID IS NULL AND k.Refnum = d.RefNum AND k.IdNum = d.IdNum AND k.ItemID = d.ItemID), 0)), 0) "
        "FROM (SELECT RefNum, IdNum, ItemID, RevenueID, sum(Amount) AS Amount FROM Velmora..tbKidneyCharges "
        "WHERE TransType = 'D' AND date(TransDate) = date('now', 'localtime') AND RefNum LIKE '%K' "
        "GROUP BY RefNum, IdNum, ItemID, RevenueID) d").toDouble();
    // and the paid requests the unit processed that day under their receipts
    const double receipts = db.scalar(
        "SELECT ifnull(sum(Amount), 0) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum LIKE 'OR%' "
        "AND CancelDate IS NULL AND date(TransDate) = date('now', 'localtime')").toDouble();
    const QString total = QLocale(QLocale::English).toString(unit + 3500 + 350 + cash + receipts, 'f', 2);
    const QStringList lines = day.split('\n');
    const auto grand = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("GRAND TOTAL:"); });
    QVERIFY2(grand != lines.end(), qPrintable(day));
    QVERIFY2(grand->endsWith("  " + total), qPrintable(*grand + " / " + total));
    // the receivable slip: the cancelled service marked and at nothing, the
    // medicine at what was kept, the slip's total what stands
    const qsizetype at = day.indexOf(slip);
    const QString slipText = day.mid(at, day.indexOf(QStringLiteral("Slip total"), at) - at + 40);
    QVERIFY2(slipText.contains(QRegularExpression("DIALYSIS CHAIR FEE.*0\\.00.*CANCELLED")), qPrintable(slipText));
    QVERIFY2(slipText.contains(QRegularExpression("HEPARIN SODIUM.*350\\.00.*PART CANCELLED")), qPrintable(slipText));
    QVERIFY2(slipText.contains(QRegularExpression("Slip total\\s+3,850\\.00")), qPrintable(slipText));

    // the cancelled service and the returned medicine, at what they reversed
    const QString adjusted = renderOn("AdjustmentReport.rpt");
    QVERIFY2(adjusted.count("RECEIVABLE") >= 2, qPrintable(adjusted));
    QVERIFY2(adjusted.contains("TQ01 DIALYSIS CHAIR FEE"), qPrintable(adjusted));
    QVERIFY2(adjusted.contains("MD210 HEPARIN SODIUM"), qPrintable(adjusted));
    QVERIFY2(adjusted.contains("350.00"), qPrintable(adjusted));
}

// The monthly report reads the hospital's own data: its department names, the
// package department of the unit's settings, and the dialysis requests of its
// log book for the sessions; a session whose charge was cancelled is no session.
void TestUnitReports::monthlyCountsByTheHospitalsOwnCodes()
{
    TestDb db;
    db::Connection& conn = db.conn();
    db::Connection* shared = Global::DbConnection;
    Global::DbConnection = &conn;
    const auto restore = qScopeGuard([&] { Global::DbConnection = shared; });
    exec(conn, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, KidneyActive) "
               "VALUES ('RD', 'RENAL DIALYSIS', 'Y', 0, 'Y'), ('PX', 'DIALYSIS PACKAGES', 'Y', 0, 'N')");
    exec(conn, "DELETE FROM Velmora..tbKidneySettings");
    exec(conn, "INSERT INTO Velmora..tbKidneySettings (HemoPackageId, EnableAssessment) VALUES ('PX', 1)");
    const QString day = QStringLiteral("2026-02-10 ");
    exec(conn, "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
               "UserID, Description, TransType, StationID, RefNum, PatientType) VALUES "
               "('H1','5001','RD100',2000,1,?,'RD','1001','RENAL DIALYSIS, 4 HOURS','D','TQ','C1K','I'),"
               "('H2','5002','PKG9',5000,1,?,'PX','1001','PACKAGE NINE','D','TQ','C2K','O'),"
               "('H1','5001','MD220',1200,1,?,'HY','1001','EPOETIN','D','TQ','C3K','I'),"
               "('H3','5003','RD100',2000,1,?,'RD','1001','RENAL DIALYSIS, 4 HOURS','D','TQ','C4K','I'),"
               "('H3','5003','RD100',2000,1,?,'RD','1001','RENAL DIALYSIS, 4 HOURS','C','TQ','C4K','I')",
         { day + "08:00:00", day + "09:00:00", day + "10:00:00", day + "11:00:00", day + "12:00:00" });
    exec(conn, "INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RefNum, RequestNum, RecordStatus, PatientType, "
               "ExamName, TransDate, UserID) VALUES ('H1','5001','C1K','R1','','I','RENAL DIALYSIS',?,'1001'),"
               "('H2','5002','C2K','R2','','O','PACKAGE NINE',?,'1001'),"
               "('H3','5003','C4K','R4','','I','RENAL DIALYSIS',?,'1001')",
         { day + "08:00:00", day + "09:00:00", day + "11:00:00" });
    Module1::OpenReport(Module1::ReportPath("Monthly_Report.rpt"),
                        { "Velmora General Hospital", "12 Riverside Avenue, Velmora", "Velmora Monthly Report",
                          "02/01/2026", "02/28/2026", "K" });
    const QString text = reports::documentText(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    for (const char* shown : { "RENAL DIALYSIS (RD)", "PACKAGES", "MEDICINES", "Dialysis sessions charged:  2\n" })
        QVERIFY2(text.contains(QLatin1String(shown)), qPrintable(shown + QStringLiteral(" not in:\n") + text));
    QVERIFY2(!text.contains("OTHER CHARGES"), qPrintable(text));
    // the departments in order: the unit's own, then packages, then medicines
    QVERIFY2(text.indexOf("RENAL DIALYSIS (RD)") < text.indexOf("PACKAGES")
                 && text.indexOf("PACKAGES") < text.indexOf("MEDICINES"),
             qPrintable(text));
}

// The demo's unit charged its dialysis sessions without log-book rows of their
// own: every slip on which a dialysis service or a package still stands is a
// session charged, and so is a dialysis paid by official receipt that the unit
// processed as its request.
void TestUnitReports::monthlyCountsTheSessionsCharged()
{
    const QString start = QDate::currentDate().addDays(-60).toString(QStringLiteral("MM/dd/yyyy"));
    const QString end = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const int sessions = m_db->scalar(
        "SELECT count(DISTINCT d.IdNum || '/' || d.RefNum) FROM Velmora..tbKidneyCharges d WHERE d.TransType = 'D' "
        "AND d.RevenueID IN ('HM', 'PK') AND NOT EXISTS (SELECT 1 FROM Velmora..tbKidneyCharges c WHERE "
        "c.TransType = 'C' AND c.RefNum = d.RefNum AND c.IdNum = d.IdNum AND c.ItemID = d.ItemID)").toInt()
        + m_db->scalar("SELECT count(DISTINCT q.IdNum || '/' || q.RefNum) FROM Velmora..tbKidneyReceivableRequest q "
                       "WHERE q.RefNum LIKE 'OR%' AND q.CancelDate IS NULL AND q.RevenueID = 'HM'").toInt();
    QVERIFY(sessions > 50);
    const QString text = render("Monthly_Report.rpt", periodParams("Monthly_Report.rpt", start, end));
    QVERIFY2(text.contains(QStringLiteral("Dialysis sessions charged:  %1\n").arg(QLocale(QLocale::English).toString(sessions))),
             qPrintable(QString::number(sessions) + QStringLiteral(" sessions not in:\n")
                        + text.mid(text.indexOf(QStringLiteral("SUMMARY OF THE PERIOD")), 400)));
}

namespace {

// One figure of a document as one place shows it, and what that place should show.
struct Figure {
    QString where, shown, expected;
};
using Figures = QList<Figure>;
// Makes one document on the connection (the program's too) and reads its figures.
using Document = void (*)(db::Connection&, Figures*);

QString amountText(double v)
{
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

// The pages of a report as printed.
QStringList printed(const QString& file, const QVariantList& params)
{
    Module1::OpenReport(Module1::ReportPath(file), params);
    const QStringList pages = printedPages(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    return pages;
}

// The month's report of today's charges, as the report range window gives it.
QStringList monthOfToday()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    return printed("Monthly_Report.rpt", { "Velmora General Hospital", "12 Riverside Avenue, Velmora",
                                           "Velmora Monthly Report", today, today, "K" });
}

// The patient's statement of account as F11 prints it, with the hospital bill
// total the workstation read when it opened (`billTotal`).
QStringList statementOf(const QString& admission, double billTotal)
{
    Module1::OpenBillingReport(Module1::ReportPath("StatementOfAccountPatientsLedger.rpt"),
                               { admission, "Address", "Patient", "", "", "", "", "", "", "", "", "", "", billTotal });
    Module1::OpenSubreport("HospitalBill", { admission });
    Module1::OpenSubreport("MedicalFee", { admission, billTotal });
    const QStringList pages = printedPages(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    return pages;
}

// The patient's ledger by department as the ledger window prints it.
QStringList ledgerOf(const QString& admission)
{
    Module1::OpenReportOnDatabase(Module1::ReportPath("StatementOfAccountPatientsLedgerByDepartment.rpt"), "BILLING",
                                  frmLedger::StatementParameters(admission, {}, "Address", "Clerk"));
    const QStringList pages = printedPages(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    return pages;
}

// The amount at the end of the first printed line that begins with `label`;
// empty when no such line is printed.
QString printedFigure(const QStringList& pages, const QString& label)
{
    static const QRegularExpression amount(QStringLiteral("(-?[0-9,]*[0-9]\\.[0-9]{2})\\s*$"));
    for (const QString& line : pages.join(QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (squeezed(line).startsWith(squeezed(label)))
            return amount.match(line).captured(1);
    return {};
}

// A charge slip with services, a discount, a medicine from stock, a cancelled
// service and a medicine partly returned, posted through the unit's charge
// procedures: the charge window's list, the slip's re-print, the day's
// transaction report, the month's report and the patient's ledger show what
// stands; the list of medicines posted what stands of the medicine.
void chargeSlip(db::Connection& conn, Figures* out)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString slip = QStringLiteral("C901K");
    exec(conn, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID) VALUES "
               "('HY', 'HEMODIALYSIS MEDICINES', '199')");
    const auto post = [&](const char* procedure, const char* dept, const char* item, const char* description,
                          const char* quantity, const char* amount) {
        exec(conn, db::SpCall(QLatin1String(procedure),
                              { "H1", "5001", item, amount, quantity, now, dept, "X", "1001", description, "I", "D",
                                "301", "TQ", "D1", slip, "", "TQ12", "DR. RAMON VILLANUEVA", "" }));
    };
    post("Velmora..spKidney_Append_Charging", "TQ", "TQ01", "DIALYSIS CHAIR FEE", "1", "500");
    post("Velmora..spKidney_Append_Charging", "LB", "CBC", "COMPLETE BLOOD COUNT", "1", "800");
    post("Velmora..spKidney_Append_Charging", "SM", "", "PATIENT DISCOUNT", "", "200");
    post("Velmora..spkidney_Append_LogBook", "HY", "MD210", "HEPARIN SODIUM", "2", "700");
    exec(conn, db::SpCall("Velmora..spKidney_UpdateCharging",
                          { "H1", "5001", "CBC", "800", "1", now, "LB", "1002", "I", "C", "", slip, "" }));
    exec(conn, db::SpCall("INVENTORY..tq_AppendStockCard", { "H1", "5001", "MD210", now, slip, "1", "-350", "1002", "",
                                                             "199", "301", "PH", "C", "I", "", "HY" }));
    // what stands: 500 - 200 + 350
    const QString standing = QStringLiteral("650.00");

    // the charge window's list, totalled as the window totals it (a discount lowers it)
    double listed = 0;
    for (db::Recordset rs = exec(conn, db::SpCall("Velmora..List_All_KidneyCharges", { "H1", "5001", "TQ" })); !rs.EOF_();
         rs.MoveNext())
        listed += rs.Text(0) == "SM" ? -rs.Value(4).toDouble() : rs.Value(4).toDouble();
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QStringList reprint = printed("Chargeslip.RPT", { "Velmora Slip No.: " + slip, slip, "5001", "TQ" });
    const QStringList day = printed("DailyTransactionReport.rpt", { today, today, "Address", "TRANSACTIONS", "K" });
    *out = { { "the charge window's list", amountText(listed), standing },
             { "the slip's re-print", printedFigure(reprint, "TOTAL"), standing },
             { "the day's report, the slip's total", printedFigure(day, "Slip total"), standing },
             { "the day's report, the grand total", printedFigure(day, "GRAND TOTAL:"), standing },
             { "the month's report, the grand total", printedFigure(monthOfToday(), "GRAND TOTAL"), standing },
             { "the patient's ledger", printedFigure(ledgerOf("5001"), "TOTAL CHARGES"), standing },
             { "the medicines posted, the medicine alone", printedFigure(printed("Posted Medicines.RPT", { "5001" }), "TOTAL"),
               "350.00" } };
}

// A charge slip with a service and a package typed by its code in the charge
// window: the package's contents stand in the grid as the package master loads
// them (at their list prices, 6,500.00 together), each carrying the package's
// code, name and amount (5,000.00). The window's total, the stored charges, the
// slip printed at the save and its re-print, the patient's bill (his statement
// and ledger), the day's and the month's reports all give the package amount;
// the contents leave the stock under the package.
void packageTypedByItsCode(db::Connection& conn, Figures* out)
{
    exec(conn, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID) VALUES "
               "('KM', 'MEDICINES', '199'), ('KU', 'SUPPLIES', '200'), ('PK', 'PACKAGES', NULL)");
    exec(conn, "INSERT INTO Velmora..tbKidneyChargeSlip (ChargeSlip, Labnum) VALUES (901, 1)");
    exec(conn, "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, PackageAmount, RevenueID, "
               "ItemID, ItemDescription, Quantity, Amount) VALUES "
               "('PKG-H', 'HMO DIALYSIS PACKAGE', '1', '5000.00', 'HM', 'HD01', 'HEMODIALYSIS TREATMENT', '1', '3500.00'),"
               "('PKG-H', 'HMO DIALYSIS PACKAGE', '1', '5000.00', 'KU', 'SP110', 'DIALYZER', '1', '1800.00'),"
               "('PKG-H', 'HMO DIALYSIS PACKAGE', '1', '5000.00', 'KM', 'MD220', 'EPOETIN ALFA', '1', '1200.00')");
    components::DrugMaster drugs;
    drugs.attach(&conn);
    const auto content = [](const char* dept, const char* item, const char* amount, const char* location) {
        return ChargeSaving::ChargeLine{ 0, dept, item, QString::fromLatin1(item) + " NAME", "1", amount, location,
                                         "HMO DIALYSIS PACKAGE", "PKG-H", "5000.00" };
    };
    const QVector<ChargeSaving::ChargeLine> lines = {
        { 1, "TQ", "TQ01", "DIALYSIS CHAIR FEE", "1", "500", "", "", "", "" },
        content("HM", "HD01", "3500.00", ""), content("KU", "SP110", "1800.00", "200"),
        content("KM", "MD220", "1200.00", "199") };
    ChargeSaving::SlipContext ctx;
    ctx.HospitalNumber = "H1";
    ctx.AdmissionNumber = "5001";
    ctx.Room = "301";
    ctx.UnitCode = "TQ";
    ctx.DoctorID = "D1";
    ctx.DoctorName = "DR. RAMON VILLANUEVA";
    ctx.EmployeeCode = "1001";
    ctx.PatientType = "I";
    ctx.PackageDepartment = "PK";
    ctx.SlipSuffix = "K";
    const double openingBill = exec(conn, db::SpCall("billing..sp_pars_computehospitalbillsummarized", { "5001" }))
                                   .Num(QStringLiteral("HospitalBillSummarized"));
    QStringList slipPages;
    ctx.ReadPrintRows = [&](const QString& slip) {
        slipPages = printed("Chargeslip_formatted.RPT", { "Velmora Slip No.: " + slip, slip, "5001", "TQ" });
    };
    ChargeSaving::SlipResult saved;
    QString error;
    QVERIFY2(ChargeSaving::SaveChargeSlip(conn, drugs, lines, ctx, &saved, &error), qPrintable(error));
    const QString slip = saved.SlipNumber;
    // the contents moved from the stock under the package, as the package section posts them
    QCOMPARE(exec(conn, "SELECT group_concat(ItemID || ':' || CAST(Quantity AS INT), ',') FROM "
                        "(SELECT ItemID, Quantity FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? "
                        "AND PackageID = 'PKG-H' ORDER BY ItemID)",
                  { slip }).Text(0),
             QStringLiteral("MD220:1,SP110:1"));
    const QString standing = QStringLiteral("5,500.00");
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QStringList day = printed("DailyTransactionReport.rpt", { today, today, "Address", "TRANSACTIONS", "K" });
    const QStringList statement = statementOf("5001", openingBill);
    *out = { { "the window's total", amountText(ChargeSaving::SlipTotal(lines, ctx.PackageDepartment)), standing },
             { "the stored charges",
               amountText(exec(conn, "SELECT sum(Amount) FROM Velmora..tbKidneyCharges WHERE RefNum = ?", { slip })
                              .Value(0).toDouble()),
               standing },
             { "the slip, printed at its save", printedFigure(slipPages, "TOTAL"), standing },
             { "the slip's re-print",
               printedFigure(printed("Chargeslip.RPT", { "Velmora Slip No.: " + slip, slip, "5001", "TQ" }), "TOTAL"),
               standing },
             { "the statement of account, the hospital bill", printedFigure(statement, "TOTAL HOSPITAL BILL"), standing },
             { "the patient's ledger", printedFigure(ledgerOf("5001"), "TOTAL CHARGES"), standing },
             { "the day's report, the slip's total", printedFigure(day, "Slip total"), standing },
             { "the day's report, the grand total", printedFigure(day, "GRAND TOTAL:"), standing },
             { "the month's report, the grand total", printedFigure(monthOfToday(), "GRAND TOTAL"), standing } };
}

// A receivable with two services and a medicine from stock, one service
// cancelled afterwards: the slip printed at its save shows what was saved; the
// list of receivable charges, the patient's printed ledger, his statement of
// account (printed with the bill total a workstation read before the save), the
// day's transaction report and the month's report show what stands. A
// receivable has no discount or package of its own.
void receivable(db::Connection& conn, Figures* out)
{
    exec(conn, "INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES ('155', 'C')");
    exec(conn, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES ('SY10', 'Syringe 10 cc')");
    components::DrugMaster drugs;
    drugs.attach(&conn);
    const Receivables::Account account{ "000123", "24000077", "I", "2101", "1001" };
    // the hospital bill as a workstation opened before the save read it
    const double openingBill = exec(conn, db::SpCall("billing..sp_pars_computehospitalbillsummarized", { "24000077" }))
                                   .Num(QStringLiteral("HospitalBillSummarized"));
    const QList<Receivables::Line> lines = { { "LB", "CBC", "Complete blood count", "1", "1800.00", "" },
                                             { "LB", "FBS", "Fasting blood sugar", "1", "1800.00", "" },
                                             { "HY", "SY10", "Syringe 10 cc", "2", "700.00", "155" } };
    QString slip, error;
    QStringList slipPages;
    QVERIFY2(Receivables::SaveReceivable(conn, drugs, lines, account, "K", {}, true, &slip, &error,
                                         [&](const QString& drawn) {
                                             slipPages = printed("Chargeslip_formatted.RPT",
                                                                 { "Velmora Slip No.: " + drawn, drawn, "24000077", "TQ" });
                                         }),
             qPrintable(error));
    const auto posted = [&] {
        QList<Receivables::PostedLine> lines;
        for (db::Recordset rs = exec(conn, db::SpCall("spHemo_ShowRecievable", { "24000077" })); !rs.EOF_(); rs.MoveNext())
            lines << Receivables::PostedLine{ rs.Text(0), rs.Text(1), rs.Text(3), rs.Text(5), rs.Text(6), rs.Text(7),
                                              rs.Text(2) };
        return lines;
    };
    for (const Receivables::PostedLine& l : posted())
        if (l.ItemCode == QLatin1String("FBS"))
            QVERIFY2(Receivables::CancelCharge(conn, drugs, l, account, "I", &error), qPrintable(error));
    double listed = 0;
    for (const Receivables::PostedLine& l : posted())
        listed += l.Amount.toDouble();
    const QStringList ledger = ledgerOf("24000077");
    const QStringList statement = statementOf("24000077", openingBill);
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QStringList day = printed("DailyTransactionReport.rpt", { today, today, "Address", "TRANSACTIONS", "K" });
    const QString standing = QStringLiteral("2,500.00");
    *out = { { "the slip, printed at its save", printedFigure(slipPages, "TOTAL"), "4,300.00" },
             { "the list of receivable charges", amountText(listed), standing },
             { "the patient's ledger", printedFigure(ledger, "TOTAL CHARGES"), standing },
             { "the statement of account, the hospital bill", printedFigure(statement, "TOTAL HOSPITAL BILL"), standing },
             { "the statement of account, the amount due", printedFigure(statement, "TOTAL AMOUNT DUE"), standing },
             { "the day's report, the slip's total", printedFigure(day, "Slip total"), standing },
             { "the day's report, the grand total", printedFigure(day, "GRAND TOTAL:"), standing },
             { "the month's report, the grand total", printedFigure(monthOfToday(), "GRAND TOTAL"), standing } };
}

// A cash charge: a receipt paying a service, a package and a medicine, charged
// through the cash road, beside a second receipt of the patient adjusted
// (cancelled) while it waited. The cash list's lines of the receipt, the exams
// the charges window shows and saves, and the printed day's transaction report
// show one figure, and the cancelled receipt is on none of them. The cash road
// prints no slip of its own and has no discount of its own.
void cashCharge(db::Connection& conn, Figures* out)
{
    exec(conn, "INSERT INTO billing..tbCashCommunication (RefNum, PatientName, Amount) VALUES "
               "('OR-501', 'REYES, ANA', 10700), ('OR-502', 'REYES, ANA', 800)");
    exec(conn, "INSERT INTO billing..tbCashCommunicationItem (RefNum, RevenueID, ItemID, Description, Quantity, Price, "
               "Amount) VALUES ('OR-501', 'HM', 'HD01', 'HEMODIALYSIS TREATMENT, 4 HOURS', 1, 3500, 3500),"
               "('OR-501', 'PX', 'PKG-A', 'DIALYSIS PACKAGE A', 1, 6500, 6500),"
               "('OR-501', 'KM', 'MD210', 'HEPARIN SODIUM', 2, 350, 700),"
               "('OR-502', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 800, 800)");
    const QString total = QStringLiteral("10,700.00");

    // the second receipt adjusted from the cash list: its line leaves the list
    exec(conn, db::SpCall("velmora..spKidney_SaveCashCancel", { "OR-502", "I" }));
    double listed = 0;
    for (db::Recordset rs = exec(conn, db::SpCall("velmora..spKidney_HemoCashList")); !rs.EOF_(); rs.MoveNext()) {
        QCOMPARE(rs.Text(0), QStringLiteral("OR-501"));
        listed += rs.Value(4).toDouble();
    }
    // the charges window's exams, read and saved as the window reads its grid
    CashPatients::CashCharges charges{ "H1", "T000001", "OPD", "", "OR-501", "1001", "TQ", {} };
    double shown = 0;
    for (db::Recordset rs = exec(conn, db::SpCall("Velmora..spKidney_GetHemodCashExams", { "OR-501" })); !rs.EOF_();
         rs.MoveNext()) {
        charges.lines << CashPatients::ExamLine{ rs.Text(0), rs.Text(4), rs.Text(2) };
        shown += rs.Value(4).toDouble();
    }
    QCOMPARE(charges.lines.size(), 3);
    HemoMain ctx;
    ctx.SQLConnection(&conn);
    QString error;
    QVERIFY2(CashPatients::SaveCashCharges(conn, ctx, charges, &error), qPrintable(error));
    const double saved = exec(conn, "SELECT sum(Amount) FROM Velmora..tbKidneyCashCharges WHERE RequestNum = ?",
                              { ctx.strHnumber() }).Value(0).toDouble();

    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QStringList day = printed("DailyTransactionReport.rpt", { today, today, "Address", "TRANSACTIONS", "K" });
    // each line under its department, as the receipt's items name them
    const QString missing = firstMissing(day, { ctx.strHnumber(), "O.R. OR-501", "HM HD01 HEMODIALYSIS TREATMENT, 4 HOURS",
                                                "PX PKG-A DIALYSIS PACKAGE A", "KM MD210 HEPARIN SODIUM", "6,500.00" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + " not printed:\n" + day.join('\n')));
    for (const char* cancelled : { "COMPLETE BLOOD COUNT", "OR-502" })
        QVERIFY2(firstMissing(day, { cancelled }) == QLatin1String(cancelled), qPrintable(day.join('\n')));
    *out = { { "the cash list, the receipt's lines", amountText(listed), total },
             { "the charges window's exams", amountText(shown), total },
             { "the cash charges saved", amountText(saved), total },
             { "the day's report, the request's total", printedFigure(day, "Slip total"), total },
             { "the day's report, the grand total", printedFigure(day, "GRAND TOTAL:"), total },
             { "the month's report, the grand total", printedFigure(monthOfToday(), "GRAND TOTAL"), total } };
}

// An assessment with services, a doctor's fee, a discount, a medicine and a
// package: the entry window's total, its slip, the slip's re-print from what the
// save kept and the assessment status list show one figure (the package once at
// its amount, the discount taken off). An assessment is revoked whole; no line
// of it is cancelled.
void assessment(db::Connection& conn, Figures* out)
{
    using AssessmentSaving::Line;
    const auto typed = [](const char* dept, const char* item, const char* qty, const char* amount) {
        return Line{ dept, item, QString::fromLatin1(item) + " NAME", amount, qty, amount, "", "0", "" };
    };
    const auto packed = [](const char* dept, const char* item, const char* amount) {
        return Line{ dept, item, QString::fromLatin1(item) + " NAME", amount, "1", amount, "PKG-A", "6500.00",
                     "HEMODIALYSIS PACKAGE A" };
    };
    AssessmentSaving::Assessment a;
    a.PatientName = "DELA CRUZ, JUAN";
    a.AdmissionNumber = "24000077";
    a.HospitalNumber = "000123";
    a.DoctorCode = "D001";
    a.DoctorName = "DR. SANTOS,ANA";
    a.Lines = { typed("LB", "CBC", "1", "1000.00"), typed("MD", "2101", "", "2000.00"), typed("SM", "", "", "200.00"),
                typed("HY", "MD210", "2", "1200.00"), packed("HM", "HD01", "3500.00"), packed("KU", "SP110", "1800.00"),
                packed("KU", "SP120", "650.00"), packed("KU", "SP130", "180.00"), packed("KM", "MD210", "350.00") };
    const QString total = QStringLiteral("10,500.00");
    QString number, error;
    QVERIFY2(AssessmentSaving::Save(conn, a, &number, nullptr, &error), qPrintable(error));
    const auto slip = [&](const QVector<Line>& lines) {
        QString failed;
        const bool ok = AssessmentSaving::PrintSlip(conn, lines, "1001", [&] {
            failed = Module1::OpenAndReadReport(Module1::ReportPath(AssessmentSaving::SlipReportFile()),
                                                AssessmentSaving::SlipParameters(number, a.AdmissionNumber));
        }, &error);
        if (!ok || !failed.isEmpty() || !Module1::CurrentReport)
            return QStringList{ error + failed };
        const QStringList pages = printedPages(*reports::renderReport(Module1::CurrentReport));
        Module1::CurrentReport.reset();
        return pages;
    };
    const QStringList printedAtSave = slip(a.Lines);
    const QStringList reprinted = slip(AssessmentSaving::SlipLines(conn, number, nullptr));
    db::Recordset status = exec(conn, db::SpCall("Velmora..spKidney_AssessmentStatusNew", { "", "N" }));
    QVERIFY(!status.EOF_());
    QCOMPARE(status.Text(4), number);
    *out = { { "the entry window's total", amountText(AssessmentSaving::Total(a.Lines)), total },
             { "the slip", printedFigure(printedAtSave, "TOTAL"), total },
             { "the slip's re-print", printedFigure(reprinted, "TOTAL"), total },
             { "the assessment status list", amountText(status.Value(5).toDouble()), total } };
}

} // namespace

Q_DECLARE_METATYPE(Document)

// One table of documents, each with what it can hold of services, a discount, a
// package, medicines and a cancellation: every place that shows a document's
// figure shows the same one.
void TestUnitReports::documentFiguresAgree_data()
{
    QTest::addColumn<Document>("document");
    QTest::newRow("charge slip") << Document(chargeSlip);
    QTest::newRow("charge slip, a package typed by its code") << Document(packageTypedByItsCode);
    QTest::newRow("assessment") << Document(assessment);
    QTest::newRow("receivable") << Document(receivable);
    QTest::newRow("cash charge") << Document(cashCharge);
}

void TestUnitReports::documentFiguresAgree()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(Document, document);
    TestDb db;
    db::Connection* shared = Global::DbConnection;
    Global::DbConnection = &db.conn();
    const auto restore = qScopeGuard([&] {
        Global::DbConnection = shared;
        Module1::CurrentReport.reset();
    });
    Figures figures;
    document(db.conn(), &figures);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!figures.isEmpty());
    for (const Figure& f : figures)
        QVERIFY2(f.shown == f.expected, qPrintable(QStringLiteral("%1 shows \"%2\" where %3 stands")
                                                       .arg(f.where, f.shown, f.expected)));
}

QTEST_MAIN(TestUnitReports)
#include "tst_unitreports.moc"
