// Stand-ins refuse bad input as the hospital's procedures do: a clear message,
// nothing changed, and never more than 80 characters of the bad value quoted. A
// value a table's rule would stop is refused naming it, never with the
// database's constraint text.
// The ICD picker takes what the user types literally.
#include "TestSupport.h"
#include "common/RequestLine.h"
#include "platform/components/ICDCodeSearch.h"
#include "platform/db/Contract.h"
#include "platform/db/DbError.h"
#include "shell/frmSearch.h"
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

class TestProcInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The database is built once for the whole class, so rows stored by one case stay for the
    // next, and each case checks row counts against a count it takes itself rather than expecting
    // empty tables.
    void initTestCase() { m_db = std::make_unique<TestDb>(true); }
    void cleanupTestCase() { m_db.reset(); }
    void requestLineNeedsItsKeys_data();
    void requestLineNeedsItsKeys();
    void rightsNeedAKnownEmployee_data();
    void rightsNeedAKnownEmployee();
    void longBadValueIsQuotedShort();
    void tableRulesAreToldInTheProgramsWords_data();
    void tableRulesAreToldInTheProgramsWords();
    void icdPickerTakesTypedTextLiterally_data();
    void icdPickerTakesTypedTextLiterally();

private:
    // Owned here and released in cleanupTestCase, after the last case has run.
    std::unique_ptr<TestDb> m_db;
};

// Every key is filled, so a case that blanks or spoils one field can tie the refusal to that field
// alone; requestLineNeedsItsKeys also stores this line unchanged to show it is accepted.
static RequestLine goodLine()
{
    RequestLine l;
    l.hospitalNumber = "000123";
    l.admissionNumber = "24000077";
    l.patientKind = "I";
    l.itemCode = "12";
    l.amount = "150";
    l.requestDateTime = "03/05/2026 10:15:00 AM";
    l.department = "LB";
    l.encoder = "1001";
    l.unitCode = "TQ";
    l.statFlag = "N";
    return l;
}

// A row names the field to blank, the value to put there and the text the error must contain. The
// blank rows put in spaces only and expect the same message as the empty row, so whitespace counts
// as missing.
void TestProcInput::requestLineNeedsItsKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty admission") << "admission" << "" << "admission number (@IdNum) is required";
    QTest::newRow("blank admission") << "admission" << "   " << "admission number (@IdNum) is required";
    QTest::newRow("empty item") << "item" << "" << "item code (@ItemID) is required";
    QTest::newRow("empty department") << "department" << " " << "serving department (@RevenueID) is required";
}

// The field name selects admissionNumber or itemCode, and any other name writes department. The
// refused call must leave the log book count unchanged, and the error must name both the parameter
// and spKidney_AppendKidneyLogBook.
void TestProcInput::requestLineNeedsItsKeys()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    RequestLine l = goodLine();
    (field == "admission" ? l.admissionNumber : field == "item" ? l.itemCode : l.department) = value;
    // The count is taken before the call, so the check after the catch shows that the refused call
    // stored nothing.
    const QString count = QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook");
    const int before = m_db->scalar(count).toInt();
    try {
        testsupport::exec(m_db->conn(), l.call());
        QFAIL("a request line without its keys was stored");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        QVERIFY(e.description().contains(QStringLiteral("spKidney_AppendKidneyLogBook")));
    }
    QCOMPARE(m_db->scalar(count).toInt(), before);
    // the same line with its keys is stored
    testsupport::exec(m_db->conn(), goodLine().call());
    // Storing goodLine raises the count by exactly one, which shows the refusal came from the
    // blanked key and not from a general failure. Each data row leaves this one row behind in the
    // shared database.
    QCOMPARE(m_db->scalar(count).toInt(), before + 1);
}

// A blank code and a code missing from the employee master get different messages, and the unknown
// code is quoted in its message.
void TestProcInput::rightsNeedAKnownEmployee_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank") << "  " << "employee code is required";
    QTest::newRow("unknown") << "7777" << "employee '7777' is not in the employee master";
}

void TestProcInput::rightsNeedAKnownEmployee()
{
    QFETCH(QString, employee);
    QFETCH(QString, message);
    const QString rows = QStringLiteral("SELECT count(*) FROM STATION..tbNurseUserRights");
    const int before = m_db->scalar(rows).toInt();
    try {
        // Arguments are the employee code, a rights string with '|' separators, and "9001".
        testsupport::exec(m_db->conn(), db::SpCall(QStringLiteral("STATION..spNurse_SaveUserRights"),
                                        { employee, QStringLiteral("|A|B|"), QStringLiteral("9001") }));
        QFAIL("rights were saved for no employee");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(message), qPrintable(e.description()));
    }
    // The count checks that a refusal writes no rights row.
    QCOMPARE(m_db->scalar(rows).toInt(), before);
    // a known employee's rights are saved
    testsupport::exec(m_db->conn(), db::SpCall(QStringLiteral("STATION..spNurse_SaveUserRights"),
                                    { QStringLiteral("1002"), QStringLiteral("|A|"), QStringLiteral("9001") }));
    // Employee 1002 must already be in the employee master loaded by TestDb, or this save would be
    // refused like the "unknown" row.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = '1002'"))
                 .toString(),
             QStringLiteral("|A|"));
}

// The amount is 80 '7's followed by 5000 'x's. The error must quote exactly the first 80
// characters plus "...", contain no 'x' at all, and stay under 200 characters, which leaves less
// than 120 for the rest of the message.
void TestProcInput::longBadValueIsQuotedShort()
{
    RequestLine l = goodLine();
    l.amount = QString(80, QLatin1Char('7')) + QString(5000, QLatin1Char('x'));
    try {
        testsupport::exec(m_db->conn(), l.call());
        QFAIL("a bad amount was stored");
    } catch (const db::DbError& e) {
        QVERIFY(e.description().contains(QString(80, QLatin1Char('7')) + QStringLiteral("...")));
        QVERIFY(!e.description().contains(QLatin1Char('x')));
        QVERIFY(e.description().size() < 200);
    }
}

// The message column is a regular expression, so the walk-in and cash rows can match a six-digit
// number of any value.
void TestProcInput::tableRulesAreToldInTheProgramsWords_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("before");         // a good call of `procedure` made first ("": none)
    QTest::addColumn<QStringList>("beforeArgs");
    QTest::addColumn<QString>("setBack");        // SQL run before the call
    QTest::addColumn<QString>("table");          // the table that must stay as it was
    QTest::addColumn<QString>("message");        // a pattern
    const QStringList chargeLine = { "000123", "24000077", "HD01", "3500", "1", "03/15/2026 02:05:09 PM", "HM", "X",
                                     "1001", "HEMODIALYSIS", "I", "Q", "301", "TQ", "D1", "C900K", "", "TQ12",
                                     "DR. Ramon Villanueva", "" };
    const QStringList charge = { "I", "24000077", "000123", "C900K", "LB", "12", "1", "150", "D1", "1001", "301", "D", "" };
    QStringList chargeWithoutAmount = charge;
    // Position 7 of charge holds "150", so this copy sends the charge with an empty amount.
    chargeWithoutAmount[7] = "";
    const QStringList walkIn = { "DELA CRUZ", "JUAN", "", "1", "M", "", "30", "", "", "" };
    const QStringList cashPatient = { "DELA CRUZ", "JUAN", "", "", "", "", "", "30", "M", "1" };
    // The twelfth value of chargeLine, 'Q', is the transaction type, and the message lists the
    // allowed D and C.
    QTest::newRow("transaction type of a charge line")
        << "Velmora..spKidney_Append_Charging" << chargeLine << "" << QStringList() << "" << "Velmora..tbKidneyCharges"
        << "Procedure spKidney_Append_Charging: the transaction type 'Q' is not one of D, C.";
    QTest::newRow("amount of a receivable request")
        << "Velmora..spKidney_SaveRequest"
        << QStringList{ "24000077", "000123", "C900K", "LB", "12", " ", "D1", "I", "301", "1001" } << "" << QStringList()
        << "" << "Velmora..tbKidneyReceivableRequest" << "Procedure spKidney_SaveRequest: the amount is required";
    QTest::newRow("amount of a posted charge")
        << "STATION..spGlobal_SaveCharges" << chargeWithoutAmount << "" << QStringList() << ""
        << "STATION..tbNursePatientCharges" << "Procedure spGlobal_SaveCharges: the amount is required";
    // A good charge is posted first, so the update finds a line, and it is then refused because
    // its fifth value, the quantity, is empty.
    QTest::newRow("quantity of a cancelled charge")
        << "Velmora..spHemo_UpdateCharging"
        << QStringList{ "000123", "24000077", "12", "150", "", "03/15/2026 02:05:09 PM", "1", "1001", "I", "C", "",
                        "C900K", "" }
        << "STATION..spGlobal_SaveCharges" << charge << "" << "STATION..tbNursePatientCharges"
        << "Procedure spHemo_UpdateCharging: the quantity is required";
    // The first call draws a number and advances the counter. The set-back SQL moves the counter
    // back by one, so the second call draws the same number again and collides with the row
    // already on file.
    QTest::newRow("walk-in number drawn twice")
        << "PATIENT_DATA..spAddCashPatient" << walkIn << "PATIENT_DATA..spAddCashPatient" << walkIn
        << "UPDATE PATIENT_DATA..tbWalkInCounter SET Value = Value - 1" << "PATIENT_DATA..tbWalkIn"
        << "Procedure spAddCashPatient: the walk-in number 'W\\d{6}' drawn from its counter is already on file";
    QTest::newRow("cash patient number drawn twice")
        << "CLINICAL_AREA..sp_Add_PTCashPatient" << cashPatient << "CLINICAL_AREA..sp_Add_PTCashPatient" << cashPatient
        << "UPDATE CLINICAL_AREA..tbCashPatientCounter SET Value = Value - 1" << "CLINICAL_AREA..tbPTCashPatient"
        << "Procedure sp_Add_PTCashPatient: the cash patient number 'C\\d{6}' drawn from its counter is already on "
           "file";
}

// Only the message is checked against the pattern, so the case needs the error text and not just a
// thrown error.
void TestProcInput::tableRulesAreToldInTheProgramsWords()
{
    QFETCH(QString, procedure);
    QFETCH(QStringList, args);
    QFETCH(QString, before);
    QFETCH(QStringList, beforeArgs);
    QFETCH(QString, setBack);
    QFETCH(QString, table);
    QFETCH(QString, message);
    db::Connection& c = m_db->conn();
    // the case's rows go with its transaction
    c.BeginTrans();
    if (!before.isEmpty())
        c.Execute(db::SpCall(before, beforeArgs));
    if (!setBack.isEmpty())
        testsupport::exec(c, setBack);
    const QString count = QStringLiteral("SELECT count(*) FROM %1").arg(table);
    // The rows are counted after the setup, so a row stored by the before call is part of the
    // baseline.
    const int rows = m_db->scalar(count).toInt();
    QString error;
    try {
        c.Execute(db::SpCall(procedure, args));
    } catch (const db::DbError& e) {
        // If nothing is thrown, error stays empty, and the pattern check below fails for every row
        // here.
        error = e.description();
    }
    // The count is read before the rollback, which would hide any row the refused call had stored.
    const int after = m_db->scalar(count).toInt();
    c.RollbackTrans();
    QVERIFY2(error.contains(QRegularExpression(message)), qPrintable(error));
    // The refusal must be the program's own message, not the database's constraint text.
    QVERIFY2(!error.contains(QStringLiteral("constraint"), Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(after, rows);
}

void TestProcInput::icdPickerTakesTypedTextLiterally_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    // '%', '_' and '\' have special meaning in LIKE patterns. Zero rows shows each is matched only
    // as a literal character.
    QTest::newRow("a percent sign matches only itself") << "%" << 0;
    QTest::newRow("an underscore matches only itself") << "N1_" << 0;
    QTest::newRow("a backslash matches only itself") << "\\" << 0;
    // The counts 4 and 3 depend on the ICD rows loaded by TestDb. The description row matches a
    // lower-case prefix.
    QTest::newRow("plain code prefix") << "N18" << 4;
    QTest::newRow("description prefix, any case") << "chronic kidney" << 3;
}

void TestProcInput::icdPickerTakesTypedTextLiterally()
{
    QFETCH(QString, typed);
    QFETCH(int, rows);
    db::contract::ComponentSide component;   // the picker runs the component's own query
    // The typed text goes to frmSearch::runSearch with ICDCodeSearch's own SearchQuery, and the
    // case compares the number of records it returns.
    QCOMPARE(frmSearch::runSearch(m_db->conn(), components::ICDCodeSearch::SearchQuery(), typed).RecordCount(), rows);
}

QTEST_MAIN(TestProcInput)
#include "tst_procinput.moc"
