// Paid-request processing without its window: the check before a save, the
// save for in- and out-patients under a new slip number (charges) and for a
// cash patient under the receipt number (cash updates), all in one
// transaction; the slip draw skipping used numbers; the header texts.
#include "assessment/PaidRequests.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "ConcurrentSaves.h"
#include "ProcOverride.h"
#include "TestSupport.h"
#include "shell/StoredProcs.h"
#include <QSet>
#include <QTest>

using namespace testsupport;
using PaidRequests::Line;
using PaidRequests::Patient;

// QTest data columns of Patient and of QList<Line> in refused_data need these types registered
// with Qt's meta-type system.
Q_DECLARE_METATYPE(QList<PaidRequests::Line>)
Q_DECLARE_METATYPE(PaidRequests::Patient)

class TestPaidRequestSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test starts from a fresh TestDb that init builds and cleanup drops, so no row or
    // counter value carries from one test to the next.
    void init();
    void cleanup();
    void chargedPatientSavedUnderNewSlip_data();
    void chargedPatientSavedUnderNewSlip();
    void cashPatientSavedUnderReceipt();
    void groupedFiguresGoOnAsRead();
    void itemChargedOnTheCashRoadIsNotProcessedAgain();
    void refused_data();
    void refused();
    void failingLineLeavesNothingWritten();
    void saveAndPrintReadsTheSlipInsideTheSave_data();
    void saveAndPrintReadsTheSlipInsideTheSave();
    void slipRowRefusedLeavesNothingWritten();
    void slipThatCannotBeReadKeepsTheSave();
    void slipSkipsNumbersAlreadyUsed();
    void missingCounterRowIsAnError();
    void twoConnectionsSavingAtOnceDrawDistinctSlips();
    void addresses_data();
    void addresses();
    void listIndexes_data();
    void listIndexes();

private:
    // Four lines as the grid hands them over: two real lines, the entry row with only a department
    // and a blank row. Only the first two are written, as the counts of 2 in the saves below show.
    static QList<Line> typedLines();
    // The room follows the admission number: one ending in B, like 060201B, gets OPD, any other
    // gets 2101. Every patient carries receipt OR77001, and the cash flag picks the receipt road
    // over the slip road.
    static Patient patient(const QString& adm, bool cash = false);
    // Reads the one counter row. After a draw it stands one past the number used: from 125 a save
    // takes C125K and leaves 126.
    qint64 counter() { return m_db->scalar("SELECT RefNum FROM STATION..tbKidneySlip").toLongLong(); }
    int count(const QString& sql, const QVariantList& p = {}) { return m_db->scalar(sql, p).toInt(); }
    // Adds the rows of the three tables any save writes to, so 0 means the save wrote nothing
    // anywhere.
    int written()
    {
        return count("SELECT (SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest) + "
                     "(SELECT COUNT(*) FROM STATION..tbNursePatientCharges) + "
                     "(SELECT COUNT(*) FROM BILLING..tbBillCashUpdate)");
    }
    std::unique_ptr<TestDb> m_db;
};

void TestPaidRequestSaving::init()
{
    m_db = std::make_unique<TestDb>();
    // The counter is pinned at 125, so the first slip drawn in any test is C125K.
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbKidneySlip SET RefNum = 125");
    // Every save here writes this 1001 as its user, as in the UserID of the expected request rows.
    StoredProcs::setEncoderProvider([] { return QStringLiteral("1001"); });
}

void TestPaidRequestSaving::cleanup()
{
    // The provider is cleared so that a later test does not inherit the pinned 1001.
    StoredProcs::setEncoderProvider({});
    m_db.reset();
}

QList<Line> TestPaidRequestSaving::typedLines()
{
    return {
        { 1, "TQ", "TQ01", "DIALYSIS CHAIR FEE", "500.00", "2", "1000.00" },
        { 2, "MD", "D07", "(PF) DR. REYES, JOSE", "", "", "1500.00" },
        { 3, "TQ", "", "", "", "", "" },   // the entry row the editor arrived on
        { 4, "", "", "", "", "", "" },
    };
}

Patient TestPaidRequestSaving::patient(const QString& adm, bool cash)
{
    Patient p;
    p.AdmissionNumber = adm;
    p.HospitalNumber = "000123";
    p.DoctorCode = "D07";
    p.Room = adm.endsWith('B') ? "OPD" : "2101";
    p.ReceiptNumber = "OR77001";
    p.CashPatient = cash;
    return p;
}

void TestPaidRequestSaving::chargedPatientSavedUnderNewSlip_data()
{
    // Both kinds of admission take the slip road. The expected rows hold PatientType O for each of
    // them.
    QTest::addColumn<QString>("admission");
    QTest::newRow("in-patient") << "24000077";
    QTest::newRow("out-patient") << "060201B";
}

void TestPaidRequestSaving::chargedPatientSavedUnderNewSlip()
{
    QFETCH(QString, admission);
    QString number, error;
    PaidRequests::Refusal refusal;
    // Suffix K goes on the slip number and section TQ goes on the charges. A refusal comes back in
    // refusal and a database failure in error.
    QVERIFY2(PaidRequests::Save(m_db->conn(), patient(admission), typedLines(), "K", "TQ", &number, &refusal, &error),
             qPrintable(error + refusal.Text));
    // C, then the counter 125, then the suffix K.
    QCOMPARE(number, QStringLiteral("C125K"));
    QCOMPARE(counter(), 126);

    // One request per line with a department, under the one number, without a quantity.
    QCOMPARE(m_db->scalar("SELECT group_concat(IdNum || ':' || RefNum || ':' || RevenueID || ':' || ItemID || ':' || "
                          "Amount || ':' || DoctorID || ':' || PatientType || ':' || UserID, ',') FROM "
                          "(SELECT * FROM Velmora..tbKidneyReceivableRequest ORDER BY RequestID)").toString(),
             QStringLiteral("%1:C125K:TQ:TQ01:1000.0:D07:O:1001,%1:C125K:MD:D07:1500.0:D07:O:1001").arg(admission));
    // The exam is a department charge of the unit's section, the fee a
    // professional one: sent without a quantity, it is one fee.
    QCOMPARE(m_db->scalar("SELECT group_concat(PatientType || ':' || RefNum || ':' || RevenueID || ':' || Quantity || "
                          "':' || Amount || ':' || ChargeType || ':' || SectionCode || ':' || RoomID, ',') FROM "
                          "(SELECT * FROM STATION..tbNursePatientCharges ORDER BY ChargeID)").toString(),
             QStringLiteral("O:C125K:TQ:2.0:1000.0:D:TQ:%1,O:C125K:MD:1.0:1500.0:P:TQ:%1")
                 .arg(patient(admission).Room));
    // The slip road writes no cash updates.
    QCOMPARE(count("SELECT COUNT(*) FROM BILLING..tbBillCashUpdate"), 0);
}

// Figures typed with grouping commas are taken by the save's check and go on as
// read: the request, the charge and the slip's row hold them.
void TestPaidRequestSaving::groupedFiguresGoOnAsRead()
{
    // The check reads 1,500.00 as 1500, 1,200 as 1200 and 1,800,000.00 as 1800000. The stored
    // amount is the typed amount, read without its commas.
    const QList<Line> lines = { { 1, "TQ", "TQ01", "DIALYSIS CHAIR FEE", "1,500.00", "1,200", "1,800,000.00" } };
    QString number, slipRow, error;
    PaidRequests::Refusal refusal;
    // The reader runs inside the save, while this employee's slip rows are still there, so it
    // captures the slip row before the save removes it.
    const PaidRequests::SlipReader read = [&](const QString&) {
        slipRow = m_db->scalar("SELECT Quantity || ':' || Price || ':' || Amount FROM REPORTS..tbGlobalChargeSlip")
                      .toString();
        return QString();
    };
    // A null slip-error pointer is accepted.
    QVERIFY2(PaidRequests::SaveAndPrint(m_db->conn(), patient("24000077"), lines, "K", "TQ", "1001", read, &number,
                                        nullptr, &refusal, &error),
             qPrintable(error + refusal.Text));
    QCOMPARE(m_db->scalar("SELECT Amount FROM Velmora..tbKidneyReceivableRequest").toDouble(), 1800000.0);
    QCOMPARE(m_db->scalar("SELECT Quantity || ':' || Amount FROM STATION..tbNursePatientCharges").toString(),
             QStringLiteral("1200.0:1800000.0"));
    QCOMPARE(slipRow, QStringLiteral("1200:1500:1800000"));
}

void TestPaidRequestSaving::cashPatientSavedUnderReceipt()
{
    // The receipt holds both lines the grid types: TQ01 twice at 500 and the fee D07 at 1500 with
    // no quantity.
    auto& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO BILLING..tbCashCommunication (RefNum, TransDate, Amount) "
              "VALUES ('OR77001', '2026-12-01 09:00:00', 2500)");
    testsupport::exec(c, "INSERT INTO BILLING..tbCashCommunicationItem (RefNum, RevenueID, ItemID, Description, Quantity, Price, "
              "Amount) VALUES ('OR77001', 'TQ', 'TQ01', 'DIALYSIS CHAIR FEE', 2, 500, 1000), "
              "('OR77001', 'MD', 'D07', 'FEE', NULL, 1500, 1500)");
    // Before the save both receipt lines are still offered for section TQ.
    QCOMPARE(testsupport::exec(c, StoredProcs::CashExamsSql("OR77001", "TQ")).RecordCount(), 2);

    QString number, error;
    // The refusal pointer may be null when no refusal is wanted.
    QVERIFY2(PaidRequests::Save(c, patient("060201B", true), typedLines(), "K", "TQ", &number, nullptr, &error),
             qPrintable(error));
    // On the cash road the receipt number is the number saved under.
    QCOMPARE(number, QStringLiteral("OR77001"));
    QCOMPARE(counter(), 125);   // no slip drawn
    // Two requests under the receipt. The entry row and the blank row are skipped as on the slip
    // road.
    QCOMPARE(count("SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = 'OR77001'"), 2);
    // Each processed line gets a cash update flagged Y, in the grid's order.
    QCOMPARE(m_db->scalar("SELECT group_concat(RefNum || ':' || RevenueID || ':' || ItemID || ':' || Flag, ',') "
                          "FROM BILLING..tbBillCashUpdate").toString(),
             QStringLiteral("OR77001:TQ:TQ01:Y,OR77001:MD:D07:Y"));
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbNursePatientCharges"), 0);
    // Processed lines are not offered again, here nor on the cash charging road.
    QVERIFY(testsupport::exec(c, StoredProcs::CashExamsSql("OR77001", "TQ")).EOF_());
    // The hemodialysis cash-exams procedure no longer returns the receipt either.
    QVERIFY(testsupport::exec(c, db::SpCall("Velmora..spKidney_GetHemodCashExams", { "OR77001" })).EOF_());
}

void TestPaidRequestSaving::itemChargedOnTheCashRoadIsNotProcessedAgain()
{
    auto& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO BILLING..tbCashCommunication (RefNum, TransDate, Amount) "
              "VALUES ('OR77001', '2026-12-01 09:00:00', 2500)");
    testsupport::exec(c, "INSERT INTO BILLING..tbCashCommunicationItem (RefNum, RevenueID, ItemID, Description, Quantity, Price, "
              "Amount) VALUES ('OR77001', 'TQ', 'TQ01', 'DIALYSIS CHAIR FEE', 2, 500, 1000), "
              "('OR77001', 'MD', 'D07', 'FEE', NULL, 1500, 1500)");
    // TQ01 is saved for this receipt through the cash procedure, which leaves only the fee D07 for
    // the paid-request list.
    testsupport::exec(c, db::SpCall("Velmora..spKidney_SaveHemoCashPatient",
                         { "000123", "060201B", "TQ01", "1000", "2", "1001", "C", "OPD", "D07", "OR77001", "TQ", "TQ9" }));
    db::Recordset left = testsupport::exec(c, StoredProcs::CashExamsSql("OR77001", "TQ"));
    QCOMPARE(left.RecordCount(), 1);
    QCOMPARE(left.Text("Code"), QStringLiteral("D07"));
}

void TestPaidRequestSaving::refused_data()
{
    // A row of 0 means the refusal concerns the whole form. Any other row is the 1-based line
    // number of the grid that stops the save.
    QTest::addColumn<Patient>("who");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");

    QTest::newRow("no patient loaded") << patient("") << typedLines() << PaidRequests::NoPatientMessage << 0;
    Patient noHospital = patient("24000077");
    // A hospital number of blanks counts as none.
    noHospital.HospitalNumber = "  ";
    QTest::newRow("no hospital number") << noHospital << typedLines() << PaidRequests::NoPatientMessage << 0;
    Patient cash = patient("060201B", true);
    cash.ReceiptNumber.clear();
    QTest::newRow("cash without receipt") << cash << typedLines() << PaidRequests::NoReceiptMessage << 0;

    QList<Line> noDepartment = typedLines();
    noDepartment[1].Department.clear();
    // A line with a code but no department names the code in its message.
    QTest::newRow("code without department") << patient("24000077") << noDepartment
                                             << "Enter the department of the exam D07." << 2;
    QList<Line> feeWithoutAmount = typedLines();
    feeWithoutAmount[1].Amount = "0.00";
    // The fee line has no quantity, so an amount of 0.00 leaves nothing to charge, and the message
    // asks for a quantity.
    QTest::newRow("fee without amount") << patient("24000077") << feeWithoutAmount
                                        << "Enter the quantity for the exam D07." << 2;
    QList<Line> notNumber = typedLines();
    notNumber[0].Amount = "abc";
    // named as it stands, not taken for 0
    QTest::newRow("amount not a number") << patient("24000077") << notNumber
                                         << "Line 1: \"abc\" cannot be read as an amount: type it in figures, such as 2, 1500 or 1,500.50." << 1;
    QList<Line> twoPoints = typedLines();
    twoPoints[1].Quantity = "1.5.2";
    QTest::newRow("quantity with two points") << patient("24000077") << twoPoints
                                              << "Line 2: \"1.5.2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50." << 2;
    QList<Line> tooLarge = typedLines();
    tooLarge[1].Quantity = "999999999999999";
    // Fifteen nines go past the largest figure taken, 9999999999999.99, so the figure is refused
    // rather than rounded.
    QTest::newRow("quantity of fifteen nines")
        << patient("24000077") << tooLarge
        << "Line 2: \"999999999999999\" is too large for a quantity: the largest figure taken is 9999999999999.99."
        << 2;
    // Lines holding only a department, or only blanks in it, count as nothing to write.
    QTest::newRow("nothing to write") << patient("24000077") << QList<Line>{ { 1, "TQ", "", "", "", "", "" },
                                                                            { 2, "  ", "", "", "", "", "" } }
                                      << PaidRequests::NothingToSaveMessage << 0;
    // An empty list is refused the same way on the cash road.
    QTest::newRow("nothing to write, cash") << patient("060201B", true) << QList<Line>{}
                                            << PaidRequests::NothingToSaveMessage << 0;
}

void TestPaidRequestSaving::refused()
{
    QFETCH(Patient, who);
    QFETCH(QList<Line>, lines);
    QFETCH(QString, message);
    QFETCH(int, row);
    QString number, error;
    PaidRequests::Refusal refusal;
    // A refusal returns false with no number, no counter draw and no row written. Each case checks
    // all three.
    QVERIFY(!PaidRequests::Save(m_db->conn(), who, lines, "K", "TQ", &number, &refusal, &error));
    QCOMPARE(refusal.Text, message);
    QCOMPARE(refusal.Row, row);
    QVERIFY(number.isEmpty());
    QCOMPARE(counter(), 125);   // refused before any number is drawn
    QCOMPARE(written(), 0);
}

void TestPaidRequestSaving::failingLineLeavesNothingWritten()
{
    int calls = 0;
    // The override takes the place of the charges procedure for this test. Its second call throws,
    // after its first call has already written a charge row.
    ProcOverride failing("STATION..spGlobal_SaveCharges",
                         [&calls](db::Connection& conn, const QStringList& args) -> db::Recordset {
                             if (++calls == 2)
                                 throw db::DbError("charge refused");
                             // The arguments go in from index 1 as IdNum, HospNum, RefNum,
                             // RevenueID and ItemID.
                             testsupport::exec(conn, "INSERT INTO STATION..tbNursePatientCharges (IdNum, HospNum, RefNum, "
                                          "RevenueID, ItemID, TransDate) VALUES (?,?,?,?,?,'2026-12-01')",
                                          { args[1], args[2], args[3], args[4], args[5] });
                             return {};
                         });
    QString number, error;
    QVERIFY(!PaidRequests::Save(m_db->conn(), patient("24000077"), typedLines(), "K", "TQ", &number, nullptr, &error));
    // The database error's text reaches error.
    QVERIFY(error.contains("charge refused"));
    QCOMPARE(calls, 2);
    // The first line's charge and the slip draw are undone along with the failing line, so the
    // whole save is one transaction.
    QCOMPARE(counter(), 125);   // the draw is rolled back with the lines
    QCOMPARE(written(), 0);
}

void TestPaidRequestSaving::saveAndPrintReadsTheSlipInsideTheSave_data()
{
    QTest::addColumn<bool>("cash");
    QTest::addColumn<QString>("number");
    // The slip is read under the number the save returns: a new slip number when charged, the
    // receipt when cash.
    QTest::newRow("charged patient") << false << "C125K";
    QTest::newRow("cash patient") << true << "OR77001";
}

void TestPaidRequestSaving::saveAndPrintReadsTheSlipInsideTheSave()
{
    QFETCH(bool, cash);
    QFETCH(QString, number);
    auto& c = m_db->conn();
    if (cash)
        testsupport::exec(c, "INSERT INTO BILLING..tbCashCommunication (RefNum, TransDate, Amount) "
                             "VALUES ('OR77001', '2026-12-01 09:00:00', 2500)");
    // another employee's slip rows, left by another program, are neither read nor removed
    testsupport::exec(c, "INSERT INTO REPORTS..tbGlobalChargeSlip (ItemCode, Description, Quantity, Price, Amount, "
                         "UserID) VALUES ('X1', 'OTHER', 1, 5, 5, '2002')");
    QString readUnder, rowsRead, slipError = "unset", error;
    const PaidRequests::SlipReader read = [&](const QString& n) {
        readUnder = n;
        // Only employee 1001's rows are read, in SlipRow order. A NULL quantity or price shows as
        // a dash.
        rowsRead = m_db->scalar("SELECT group_concat(ItemCode || ':' || Description || ':' || IFNULL(Quantity, '-') || "
                                "':' || IFNULL(Price, '-') || ':' || Amount || ':' || UserID, ',') FROM (SELECT * FROM "
                                "REPORTS..tbGlobalChargeSlip WHERE UserID = '1001' ORDER BY SlipRow)").toString();
        return QString();
    };
    QString saved;
    PaidRequests::Refusal refusal;
    QVERIFY2(PaidRequests::SaveAndPrint(c, patient("24000077", cash), typedLines(), "K", "TQ", "1001", read, &saved,
                                        &slipError, &refusal, &error),
             qPrintable(error + refusal.Text));
    QCOMPARE(saved, number);
    QCOMPARE(readUnder, number);
    QVERIFY(slipError.isEmpty());
    // every line with a code, in the grid's order: code, exam, quantity, price, amount, employee
    QCOMPARE(rowsRead, QStringLiteral("TQ01:DIALYSIS CHAIR FEE:2:500:1000:1001,D07:(PF) DR. REYES, JOSE:-:-:1500:1001"));
    // When the save ends, this employee's slip rows are gone and the other employee's row is left
    // as it was.
    QCOMPARE(count("SELECT COUNT(*) FROM REPORTS..tbGlobalChargeSlip WHERE UserID = '1001'"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM REPORTS..tbGlobalChargeSlip WHERE UserID = '2002'"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ?", { number }), 2);
    // Only the charged case draws a number.
    QCOMPARE(counter(), cash ? 125 : 126);
}

void TestPaidRequestSaving::slipRowRefusedLeavesNothingWritten()
{
    QList<Line> lines = typedLines();
    // The slip row is built inside the save, so a price that is no number fails the whole save.
    lines[0].Price = "five hundred";   // the slip's price must read as a number
    QString number, error;
    bool read = false;
    QVERIFY(!PaidRequests::SaveAndPrint(m_db->conn(), patient("24000077"), lines, "K", "TQ", "1001",
                                        [&](const QString&) { read = true; return QString(); }, &number, nullptr,
                                        nullptr, &error));
    QVERIFY2(error.contains("five hundred"), qPrintable(error));
    // The failure comes before the reader is called, and the counter, the saved rows and the slip
    // rows are all rolled back.
    QVERIFY(!read);
    QCOMPARE(counter(), 125);
    QCOMPARE(written(), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM REPORTS..tbGlobalChargeSlip"), 0);
}

void TestPaidRequestSaving::slipThatCannotBeReadKeepsTheSave()
{
    QString number, slipError, error;
    // The reader's error goes out in slipError while the save still succeeds.
    QVERIFY2(PaidRequests::SaveAndPrint(m_db->conn(), patient("24000077"), typedLines(), "K", "TQ", "1001",
                                        [](const QString&) { return QStringLiteral("no report file"); }, &number,
                                        &slipError, nullptr, &error),
             qPrintable(error));
    QCOMPARE(number, QStringLiteral("C125K"));
    QCOMPARE(slipError, QStringLiteral("no report file"));
    // The two charges stand under the slip number even though no slip was read.
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbNursePatientCharges WHERE RefNum = 'C125K'"), 2);
    // The slip rows are removed even when the read fails.
    QCOMPARE(count("SELECT COUNT(*) FROM REPORTS..tbGlobalChargeSlip"), 0);
}

void TestPaidRequestSaving::slipSkipsNumbersAlreadyUsed()
{
    // Numbers already standing in billing or on the stock card are passed over.
    testsupport::exec(m_db->conn(), "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum) VALUES ('1', 'C125K')");
    testsupport::exec(m_db->conn(), "INSERT INTO INVENTORY..tbInvStockcard (ItemID, Refnum) VALUES ('X', 'C126K')");
    QCOMPARE(StoredProcs::NextSlipNumber(m_db->conn(), "K"), QStringLiteral("C127K"));
    // The counter moves past every number drawn, used ones included.
    QCOMPARE(counter(), 128);
    // One counter serves every suffix: the next draw with suffix Y continues at 128.
    QCOMPARE(StoredProcs::NextSlipNumber(m_db->conn(), "Y"), QStringLiteral("C128Y"));
}

void TestPaidRequestSaving::missingCounterRowIsAnError()
{
    // With the counter row deleted, the save fails with an error naming tbKidneySlip and writes
    // nothing.
    testsupport::exec(m_db->conn(), "DELETE FROM STATION..tbKidneySlip");
    QString number, error;
    QVERIFY(!PaidRequests::Save(m_db->conn(), patient("24000077"), typedLines(), "K", "TQ", &number, nullptr, &error));
    QVERIFY2(error.contains("tbKidneySlip"), qPrintable(error));
    QCOMPARE(written(), 0);
}

void TestPaidRequestSaving::twoConnectionsSavingAtOnceDrawDistinctSlips()
{
    // Fifteen saves on each connection make thirty in all.
    const int perSide = 15;
    auto other = m_db->openAnother();
    const testsupport::ConcurrentSaves saves = testsupport::saveFromTwoConnections(
        m_db->conn(), *other, perSide, [&](db::Connection& conn, QString* number, QString* error) {
            return PaidRequests::Save(conn, patient("24000077"), typedLines(), "K", "TQ", number, nullptr, error);
        });
    QVERIFY2(saves.Errors.isEmpty(), qPrintable(saves.Errors));
    const QSet<QString>& all = saves.Numbers;
    // Thirty distinct numbers mean no draw was given out twice, and the counter ends at 125 + 30 =
    // 155.
    QCOMPARE(all.size(), 2 * perSide);
    QCOMPARE(counter(), 125 + 2 * perSide);
    for (const QString& n : all)
        QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { n }), 2);
}

void TestPaidRequestSaving::addresses_data()
{
    // AddressWithoutEmptyParts drops each empty part. AddressWithTown keeps an empty town as an
    // empty slot between commas, yet drops an empty street and barangay.
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("withoutEmpty");
    QTest::addColumn<QString>("withTown");
    QTest::newRow("all parts") << QStringList{ "12 Rizal St.", "San Roque", "Marikina", "Metro Manila" }
                               << "12 Rizal St., San Roque, Marikina, Metro Manila"
                               << "12 Rizal St., San Roque, Marikina, Metro Manila";
    QTest::newRow("no town") << QStringList{ "12 Rizal St.", "San Roque", "", "Metro Manila" }
                             << "12 Rizal St., San Roque, Metro Manila" << "12 Rizal St., San Roque, , Metro Manila";
    // With only the province, the town's empty slot still leaves a leading comma and a space.
    QTest::newRow("province only") << QStringList{ "", "", "", "Laguna" } << "Laguna" << ", Laguna";
}

void TestPaidRequestSaving::addresses()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, withoutEmpty);
    QFETCH(QString, withTown);
    QCOMPARE(PaidRequests::AddressWithoutEmptyParts(parts[0], parts[1], parts[2], parts[3]), withoutEmpty);
    QCOMPARE(PaidRequests::AddressWithTown(parts[0], parts[1], parts[2], parts[3]), withTown);
}

void TestPaidRequestSaving::listIndexes_data()
{
    // CivilStatusIndex gives 2 for 2 and 5 for 5, 1 for an empty status and -1 for 9. SexIndex
    // gives 0 only for an upper-case M, and 1 for F, for an empty sex and for a lower-case m.
    QTest::addColumn<QString>("civilStatus");
    QTest::addColumn<int>("civilIndex");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<int>("sexIndex");
    QTest::newRow("married man") << "2" << 2 << "M" << 0;
    QTest::newRow("no status, no sex") << "" << 1 << "" << 1;
    QTest::newRow("divorced woman") << "5" << 5 << "F" << 1;
    QTest::newRow("unknown status, lower-case m") << "9" << -1 << "m" << 1;
}

void TestPaidRequestSaving::listIndexes()
{
    QFETCH(QString, civilStatus);
    QFETCH(int, civilIndex);
    QFETCH(QString, sex);
    QFETCH(int, sexIndex);
    QCOMPARE(PaidRequests::CivilStatusIndex(civilStatus), civilIndex);
    QCOMPARE(PaidRequests::SexIndex(sex), sexIndex);
}

QTEST_MAIN(TestPaidRequestSaving)
#include "tst_paidrequestsaving.moc"
