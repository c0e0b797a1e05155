// No road reads a table of the history from end to end: every statement that a
// list a window opens with, or a save, runs on the tables that grow with the
// years (charges, stock, the log books, assessments, receivables, results) finds
// its rows through an index. Checked by how SQLite plans each statement the
// road ran, on the demo data.
#include "TestSupport.h"
#include "charges/ChargeSaving.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "receivables/ReceivableSaving.h"
#include "shell/Module1.h"
#include <QTest>

using testsupport::TestDb;

class TestHistoryPlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listReadsNoWholeTable_data();
    void listReadsNoWholeTable();
    void saveReadsNoWholeTable_data();
    void saveReadsNoWholeTable();
    void noticeListNeedsNoSort();
    void nameListFindsPackagesInTheirOwnIndex();

private:
    // The plans of the statements that `proc` runs with `values`, one step a line.
    QString plansOf(const QString& proc, const QStringList& values);
    // The steps of the plans of the statements run by `road` that read a whole
    // history table, each with its statement.
    QStringList wholeTableReads(const std::function<void()>& road);
    std::unique_ptr<TestDb> m_db;
    std::vector<std::pair<QString, QVariantList>> m_ran;
    QString m_open;     // a current in-patient with an open account
    QString m_openHosp;
};

namespace {

const char* const kHistoryTables[] = {
    "tbKidneyCharges", "tbvelmoraLogbook", "tbVelmoraResultEntry", "tbVelmoraMonitor", "tbvelmoramasterfile",
    "tbInvStockcard", "tq_StockCardMovement", "tbKidneyAssessment", "tbNursePatientCharges", "tbKidneyReceivableRequest", "tbNurseLogBook",
    "tbCashCommunicationItem", "tbCashCommunication", "tbPatient", "tbOutPatient", "tbMaster", "tbBillDailyBill",
    "tbBillOPDailyOut", "tbNurseVitalSigns", "tbNurseLabResult", "tbRadioResult", "tbHemoNurseRequest",
    "tbKidneyChargePrint", "tbKidneyPackageContent", "tbPTCashPatient", "tbKidneyCashCharges",
};

bool readsWholeHistoryTable(const QString& step, const QString& sql)
{
    // an index of only the few rows a list wants (the open requests) is read whole
    return !step.contains(QLatin1String("_Open")) && testsupport::scansTable(step, sql, kHistoryTables);
}

} // namespace

void TestHistoryPlans::initTestCase()
{
    m_db = std::make_unique<TestDb>(true);
    m_db->conn().setStatementObserver([this](const QString& sql, const QVariantList& params, bool) {
        m_ran.emplace_back(sql, params);
    });
    db::Recordset open = testsupport::exec(m_db->conn(), QStringLiteral(
        "SELECT TOP 1 IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
        "AND RoomID IS NOT NULL ORDER BY IdNum"));
    QVERIFY(!open.EOF_());
    m_open = open.Text(0);
    m_openHosp = open.Text(1);
}

QStringList TestHistoryPlans::wholeTableReads(const std::function<void()>& road)
{
    m_ran.clear();
    road();
    const auto ran = m_ran;
    QStringList out;
    db::Connection& c = m_db->conn();
    c.setStatementObserver({});
    for (const auto& [sql, params] : ran) {
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            && !sql.trimmed().startsWith(QLatin1String("WITH"), Qt::CaseInsensitive)
            && !sql.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)
            && !sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
            continue;
        db::Recordset plan = testsupport::exec(c, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        for (; !plan.EOF_(); plan.MoveNext())
            if (readsWholeHistoryTable(plan.Text(QStringLiteral("detail")), sql))
                out << plan.Text(QStringLiteral("detail")) + QStringLiteral(" in: ") + sql.simplified();
    }
    c.setStatementObserver([this](const QString& sql, const QVariantList& params, bool) {
        m_ran.emplace_back(sql, params);
    });
    return out;
}

void TestHistoryPlans::listReadsNoWholeTable_data()
{
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("posted charges") << "Velmora..List_All_KidneyCharges" << QStringList{ "H", "A", "TQ" };
    QTest::newRow("receivables") << "spHemo_ShowRecievable" << QStringList{ "A" };
    // the account of the unit's charges, as its readers narrow it
    QTest::newRow("charge verification") << "Velmora..spKidney_VerifyCharges" << QStringList{ "A", "HD01", "C1201K", "HM" };
    QTest::newRow("receivable verification") << "Velmora..spHemo_VerifyCharges" << QStringList{ "A", "TQ01", "C1201K" };
    QTest::newRow("charges by patient") << "Velmora..spKidney_ChargesbyPatient" << QStringList{ "A" };
    QTest::newRow("request to cancel") << "Velmora..spKidney_LoadRequest" << QStringList{ "TQ3401" };
    QTest::newRow("requests to cancel by slip") << "Velmora..spKidney_CancelList" << QStringList{ "1", "C12" };
    QTest::newRow("requests to cancel by name") << "Velmora..spKidney_CancelList" << QStringList{ "0", "DE" };
    QTest::newRow("assessment status") << "Velmora..spKidney_AssessmentStatus" << QStringList{};
    QTest::newRow("assessment status by name") << "Velmora..spKidney_AssessmentStatusNew" << QStringList{ "DE", "N" };
    QTest::newRow("previous assessments by a letter") << "Velmora..spKidney_AssessmentStatusNew" << QStringList{ "D", "Y" };
    QTest::newRow("cash patients") << "CLINICAL_AREA..sp_Get_PTCashPatient" << QStringList{ "DE", "3" };
    QTest::newRow("cash patients by full name") << "CLINICAL_AREA..sp_Get_PTCashPatient" << QStringList{ "DE, J", "3" };
    QTest::newRow("waiting cash items") << "Velmora..spKidney_HemoCashList" << QStringList{};
    QTest::newRow("result entry") << "Velmora..spKidney_ListKidneyPatient" << QStringList{ "1" };
    QTest::newRow("day's discharges") << "STATION..Nurse_dischargeList" << QStringList{ "TQ", "01/05/2024" };
}

void TestHistoryPlans::listReadsNoWholeTable()
{
    QFETCH(QString, proc);
    QFETCH(QStringList, values);
    QStringList v = values;
    for (QString& s : v)
        s = s == QLatin1String("A") ? m_open : s == QLatin1String("H") ? m_openHosp : s;
    const QStringList reads = wholeTableReads([&] { m_db->conn().Execute(db::SpCall(proc, v)); });
    QVERIFY2(reads.isEmpty(), qPrintable(reads.join(QStringLiteral("\n"))));
}

void TestHistoryPlans::saveReadsNoWholeTable_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("charge slip") << 0;
    QTest::newRow("receivable") << 1;
}

void TestHistoryPlans::saveReadsNoWholeTable()
{
    QFETCH(int, road);
    db::Connection& c = m_db->conn();
    components::DrugMaster drugs;
    drugs.attach(&c);
    QString error;
    bool saved = false;
    const QStringList reads = wholeTableReads([&] {
        if (road == 0) {
            ChargeSaving::SlipContext ctx;
            ctx.HospitalNumber = m_openHosp;
            ctx.AdmissionNumber = m_open;
            ctx.Room = QStringLiteral("W201");
            ctx.UnitCode = QStringLiteral("TQ");
            ctx.EmployeeCode = QStringLiteral("1001");
            ctx.PatientType = QStringLiteral("I");
            ctx.PackageDepartment = QStringLiteral("PK");
            ctx.SlipSuffix = QStringLiteral("K");
            ChargeSaving::ChargeLine service;
            service.DepartmentCode = QStringLiteral("HM");
            service.ItemCode = QStringLiteral("HD01");
            service.Quantity = QStringLiteral("1");
            service.Amount = QStringLiteral("3500.00");
            ChargeSaving::ChargeLine stock = service;
            stock.DepartmentCode = QStringLiteral("HY");
            stock.ItemCode = QStringLiteral("MD210");
            stock.Amount = QStringLiteral("350.00");
            stock.LocationID = QStringLiteral("199");
            saved = ChargeSaving::SaveChargeSlip(c, drugs, { service, stock }, ctx, nullptr, &error);
        } else {
            const Receivables::Account account{ m_openHosp, m_open, QStringLiteral("I"), QStringLiteral("W201"),
                                                QStringLiteral("1001") };
            saved = Receivables::SaveReceivable(
                c, drugs,
                { { QStringLiteral("TQ"), QStringLiteral("TQ01"), QStringLiteral("CHAIR"), QStringLiteral("1"),
                    QStringLiteral("500"), QString() },
                  { QStringLiteral("HY"), QStringLiteral("MD240"), QStringLiteral("SALINE"), QStringLiteral("1"),
                    QStringLiteral("95"), QStringLiteral("199") } },
                account, QStringLiteral("K"), [&c](const QString& r) { return Module1::RefNumExists(c, r); }, true,
                nullptr, &error);
        }
    });
    QVERIFY2(saved, qPrintable(error));
    QVERIFY2(reads.isEmpty(), qPrintable(reads.join(QStringLiteral("\n"))));
}

QString TestHistoryPlans::plansOf(const QString& proc, const QStringList& values)
{
    m_ran.clear();
    m_db->conn().Execute(db::SpCall(proc, values));
    const auto ran = m_ran;
    QStringList plan;
    for (const auto& [sql, params] : ran)
        for (db::Recordset p = testsupport::exec(m_db->conn(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
             !p.EOF_(); p.MoveNext())
            plan << p.Text(QStringLiteral("detail"));
    return plan.join(QLatin1Char('\n'));
}

// The discharge notices are read in the list's order from an index: the first
// screen waits for no sort of every notice ever written.
void TestHistoryPlans::noticeListNeedsNoSort()
{
    const QString text = plansOf(QStringLiteral("Velmora..spkidney_LoadDischargeNotice"), {});
    QVERIFY(!text.isEmpty());
    QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("ixDischargeNotice_List")), qPrintable(text));
}

// A name's assessments: their lines come from the name's index alone, which
// also tells whether an assessment has package lines; what the packages of
// one that has come to is read from the small index of the package lines,
// never by a search of every line by number once per assessment.
void TestHistoryPlans::nameListFindsPackagesInTheirOwnIndex()
{
    const QString text = plansOf(QStringLiteral("Velmora..spKidney_AssessmentStatusNew"), { "D", "Y" });
    QVERIFY2(text.contains(QLatin1String("COVERING INDEX ixKidneyAssessment_NameList (PatientName>? AND PatientName<?)")),
             qPrintable(text));
    QVERIFY2(text.count(QLatin1String("COVERING INDEX ixKidneyAssessment_PackageLines (AssessmentNum=?)")) == 1,
             qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("ixKidneyAssessment_Num ")), qPrintable(text));
}

QTEST_MAIN(TestHistoryPlans)
#include "tst_historyPlans.moc"
