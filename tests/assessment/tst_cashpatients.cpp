// The logic of the cash-patient road without its windows: the search class,
// the cash-basis check, ages and birth dates, the registration checks, the
// stand-ins of the cash and walk-in records, and the save of a cash patient's
// charges in one transaction under one request number.
#include "ProcOverride.h"
#include "TestSupport.h"
#include "assessment/CashPatients.h"
#include "platform/db/DbError.h"
#include "treatment/record/HemoMain.h"
#include <QSet>
#include <QTest>

using namespace testsupport;

class TestCashPatients : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchArgument_data();
    void searchArgument();
    void cashBasis_data();
    void cashBasis();
    void ageInYears_data();
    void ageInYears();
    void birthDate_data();
    void birthDate();
    void registrationChecks_data();
    void registrationChecks();
    void civilStatusText_data();
    void civilStatusText();
    void registrationStoredVerbatim();
    void registrationRefusals_data();
    void registrationRefusals();
    void walkInUpdateNeedsAKnownNumber();
    void chargesUnderOneRequestNumber();
    void blankLinesAreNotWritten();
    void groupedFiguresGoOnAsRead();
    void failingLineKeepsNothing();
    void missingCounterRefusesTheSave();
    void figureTooLargeRefusesTheSave_data();
    void figureTooLargeRefusesTheSave();
    void onlyWaitingExamsCanBeCharged();

private:
    void communication(const QString& ref, const QStringList& codes);
    CashPatients::CashCharges charges(const QString& ref, const QList<CashPatients::ExamLine>& lines) const;
    int count(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params).toInt(); }
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<HemoMain> m_ctx;
};

// Runs before every test slot. The plain-value tests named in the set skip all setup; every other
// test gets a new TestDb and a HemoMain context bound to that database's connection.
void TestCashPatients::init()
{
    // The checks of plain values need no database.
    static const QSet<QByteArray> plain = { "searchArgument", "ageInYears", "birthDate", "registrationChecks",
                                            "civilStatusText" };
    // The plain tests return here before anything is built, so m_db and m_ctx stay null for them
    // and those tests must not touch either member.
    if (plain.contains(QTest::currentTestFunction()))
        return;
    m_db = std::make_unique<TestDb>();
    m_ctx = std::make_unique<HemoMain>();
    // The context is handed the address of m_db's connection, which is why cleanup destroys the
    // context before the database.
    m_ctx->SQLConnection(&m_db->conn());
}

void TestCashPatients::cleanup()
{
    // Goes first because m_ctx was given the address of m_db's connection and must not outlive it.
    // Resetting a null pointer does nothing, so the plain tests that skipped setup pass through
    // here unharmed.
    m_ctx.reset();
    m_db.reset();
}

// Seeds one receipt header under ref and one item row per code. Each item has quantity 1, price
// 100 and amount 100. The save tests charge exams against these rows, matched by the receipt
// number that charges() puts in orNumber.
void TestCashPatients::communication(const QString& ref, const QStringList& codes)
{
    // The values travel as bound parameters, so the apostrophe in the patient name needs no
    // escaping.
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO billing..tbCashCommunication (RefNum, PatientName) VALUES (?, ?)"),
                         { ref, QStringLiteral("O'NEIL, GRACE") });
    for (const QString& code : codes)
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO billing..tbCashCommunicationItem (RefNum, ItemID, Description, "
                                            "Quantity, Price, Amount) VALUES (?, ?, 'EXAM', 1, 100, 100)"),
                             { ref, code });
}

// Builds a charge set with fixed hospital, admission, doctor, employee and unit values. The
// hospital and admission numbers C000001 and T000001 are the ones the first registered cash
// patient receives in registrationStoredVerbatim. With unit TQ, chargesUnderOneRequestNumber
// expects the request number TQ41.
CashPatients::CashCharges TestCashPatients::charges(const QString& ref,
                                                    const QList<CashPatients::ExamLine>& lines) const
{
    CashPatients::CashCharges c;
    c.hospitalNumber = QStringLiteral("C000001");
    c.admissionNumber = QStringLiteral("T000001");
    c.room = QStringLiteral("OPD");
    c.doctorId = QStringLiteral("295");
    c.orNumber = ref;
    c.employeeCode = QStringLiteral("1001");
    c.unitCode = QStringLiteral("TQ");
    c.lines = lines;
    return c;
}

void TestCashPatients::searchArgument_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("argument");
    QTest::newRow("in-patient") << "I" << "1";
    QTest::newRow("out-patient") << "O" << "2";
    QTest::newRow("walk-in") << "W" << "3";
    QTest::newRow("cash letter of the treatment sheet") << "C" << "";
    QTest::newRow("none") << "" << "";
}

void TestCashPatients::searchArgument()
{
    QFETCH(QString, type);
    QFETCH(QString, argument);
    QCOMPARE(CashPatients::SearchArgument(type), argument);
}

// Only purely numeric admission numbers are looked up. 5001 has OkeyDI 1 and is on cash; 5002 has
// 0 and is not; 5003 has no row and counts as not on cash. 5002B is taken as cash even though its
// digits match an account row, and so are T000001 and an empty number.
void TestCashPatients::cashBasis_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<bool>("onCash");
    QTest::newRow("in-patient on cash basis") << "5001" << true;
    QTest::newRow("in-patient charged on account") << "5002" << false;
    QTest::newRow("numeric admission without its billing row") << "5003" << false;
    QTest::newRow("out-patient number is not checked") << "5002B" << true;
    QTest::newRow("cash patient number is not checked") << "T000001" << true;
    QTest::newRow("no number") << "" << true;
}

void TestCashPatients::cashBasis()
{
    QFETCH(QString, admission);
    QFETCH(bool, onCash);
    // Inserted at the start of every data row, so each case sees the same two billing rows.
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, OkeyDI) VALUES ('5001', 1), ('5002', 0)"));
    QCOMPARE(CashPatients::OnCashBasis(m_db->conn(), admission), onCash);
}

// Age counts whole years completed. 365 days before 12 Dec 2026 is 12 Dec 2025, which gives 1; 364
// days falls a day short and gives 0. A birth date after today gives 0 rather than a negative age.
void TestCashPatients::ageInYears_data()
{
    const QDate today(2026, 12, 12);
    QTest::addColumn<QDate>("born");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("age");
    QTest::newRow("365 days ago") << today.addDays(-365) << today << 1;
    QTest::newRow("364 days ago") << today.addDays(-364) << today << 0;
    QTest::newRow("birthday today") << QDate(1980, 12, 12) << today << 46;
    QTest::newRow("birthday tomorrow") << QDate(1980, 12, 13) << today << 45;
    // The year changes between the birth month and today: 2027 minus 1980 is 47, and 20 December
    // has not yet come by 5 January, so the age is 46.
    QTest::newRow("born in December, asked in January") << QDate(1980, 12, 20) << QDate(2027, 1, 5) << 46;
    // With no 29 February in 2026, the birthday counts as reached on 28 February, giving 26 and
    // not 25.
    QTest::newRow("born on 29 February, 28 February of a common year") << QDate(2000, 2, 29) << QDate(2026, 2, 28) << 26;
    QTest::newRow("after today") << today.addDays(1) << today << 0;
}

void TestCashPatients::ageInYears()
{
    QFETCH(QDate, born);
    QFETCH(QDate, today);
    QFETCH(int, age);
    QCOMPARE(CashPatients::AgeInYears(born, today), age);
}

// Text is read as MM/dd/yyyy, so 03/05/1961 is 5 March. A blank mask, with or without spaces, and
// an empty string are accepted with a null date. A day that does not exist, a partial year or a
// date after today is refused and also yields a null date.
void TestCashPatients::birthDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QDate>("date");
    QTest::newRow("typed") << "03/05/1961" << true << QDate(1961, 3, 5);
    QTest::newRow("untouched mask") << "  /  /    " << true << QDate();
    QTest::newRow("mask without blanks") << "/  /" << true << QDate();
    QTest::newRow("empty") << "" << true << QDate();
    QTest::newRow("no such day") << "02/30/1990" << false << QDate();
    QTest::newRow("incomplete") << "03/05/19  " << false << QDate();
    // Built from the current date so the case stays in the future on whatever day the test runs.
    QTest::newRow("after today") << QDate::currentDate().addDays(1).toString("MM/dd/yyyy") << false << QDate();
}

void TestCashPatients::birthDate()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QDate, date);
    // Seeded with a real date so the comparison proves that ParseBirthDate writes the output on
    // every path, refusals and blanks included.
    QDate parsed(2000, 1, 1);
    QCOMPARE(CashPatients::ParseBirthDate(text, &parsed), accepted);
    QCOMPARE(parsed, date);
}

// CheckRegistration returns an empty string when the data pass, and a message otherwise. A blank
// birth date passes, a last name of only spaces counts as missing, and month 13 gives the
// bad-birth-date message.
void TestCashPatients::registrationChecks_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("message");
    QTest::newRow("complete") << "O'NEIL" << "GRACE" << "03/05/1961" << "";
    QTest::newRow("no birth date") << "O'NEIL" << "GRACE" << "" << "";
    QTest::newRow("no last name") << "  " << "GRACE" << "" << CashPatients::NamesMissingMessage;
    QTest::newRow("no first name") << "O'NEIL" << "" << "" << CashPatients::NamesMissingMessage;
    QTest::newRow("bad birth date") << "O'NEIL" << "GRACE" << "13/45/1961" << CashPatients::BadBirthDateMessage;
}

void TestCashPatients::registrationChecks()
{
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, birth);
    QFETCH(QString, message);
    CashPatients::Registration r;
    r.lastName = last;
    r.firstName = first;
    r.birthDate = birth;
    QCOMPARE(CashPatients::CheckRegistration(r), message);
}

void TestCashPatients::civilStatusText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("child") << "0" << "CHILD";
    QTest::newRow("widow") << "3" << "WIDOW";
    QTest::newRow("divorced") << "5" << "DIVORCED";
    QTest::newRow("outside 0-5") << "6" << QString();
    QTest::newRow("empty") << "" << QString();
}

// Codes 0 to 5 have text. Any other code, the empty one included, must give a null QString.
// Null-ness is compared on its own because QString equality treats null and empty strings as
// equal.
void TestCashPatients::civilStatusText()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QCOMPARE(CashPatients::CivilStatusText(code).isNull(), text.isNull());
    QCOMPARE(CashPatients::CivilStatusText(code), text);
}

void TestCashPatients::registrationStoredVerbatim()
{
    // Last name, middle name and street all carry apostrophes. The age is 65, the sex F and the
    // civil status 3; the birth date sits at the same position the refusal tests spoil.
    CashPatients::Registration r{ "O'NEIL", "GRACE", "D'ANGELO", "4 RIZAL'S AVE.", "POBLACION", "4027",
                                  "03/05/1961", "65", "F", "3" };
    // The first cash registration must receive hospital number C000001 and admission number
    // T000001.
    db::Recordset cash = testsupport::exec(m_db->conn(), CashPatients::AddCashPatientCall(r));
    QCOMPARE(cash.Text("HospNum"), QStringLiteral("C000001"));
    QCOMPARE(cash.Text("IdNum"), QStringLiteral("T000001"));
    // The birth date typed as 03/05/1961 is stored as 1961-03-05. The names and street keep their
    // apostrophes unaltered.
    QCOMPARE(m_db->scalar("SELECT LastName || '|' || MiddleName || '|' || HouseStreet || '|' || BirthDate || '|' || "
                          "CivilStatusid FROM CLINICAL_AREA..tbPTCashPatient"),
             QVariant("O'NEIL|D'ANGELO|4 RIZAL'S AVE.|1961-03-05|3"));
    // The lookup key carries a trailing space and must still find the patient.
    db::Recordset info = testsupport::exec(m_db->conn(), db::SpCall("CLINICAL_AREA..sp_GetPTCashInfo", { "C000001 " }));
    QCOMPARE(info.Text("FirstName"), QStringLiteral("GRACE"));

    // The same registration saved as a walk-in receives its own number series, starting at
    // W000001.
    db::Recordset walkIn = testsupport::exec(m_db->conn(), CashPatients::AddWalkInCall(r));
    QCOMPARE(walkIn.Text("HospNum"), QStringLiteral("W000001"));
    db::Recordset loaded = testsupport::exec(m_db->conn(), db::SpCall("PATIENT_DATA..spGlobal_LoadWalkIn", { "W000001" }));
    QCOMPARE(loaded.Text("LastName"), QStringLiteral("O'NEIL"));
    QCOMPARE(loaded.Text("Address1"), QStringLiteral("4 RIZAL'S AVE."));
    // the search by a name with an apostrophe finds him, in both records
    QCOMPARE(testsupport::exec(m_db->conn(), CashPatients::SearchCall("O'NE", "3")).RecordCount(), 1);
    // The first argument selects the kind of search: 0 with a partial name, 1 with a walk-in
    // number. Each finds the single walk-in.
    QCOMPARE(testsupport::exec(m_db->conn(), db::SpCall("PATIENT_DATA..spGlobal_WalkIn", { "0", "O'NE" })).RecordCount(), 1);
    QCOMPARE(testsupport::exec(m_db->conn(), db::SpCall("PATIENT_DATA..spGlobal_WalkIn", { "1", "W000001" })).RecordCount(), 1);
}

// good is a valid argument list for the cash registration procedure, with only last name, first
// name and sex F set. Each case spoils one position (1 first name, 6 birth date, 8 sex, 9 civil
// status) and names the word the database error must contain.
void TestCashPatients::registrationRefusals_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("error");
    const QStringList good = { "CRUZ", "ANA", "", "", "", "", "", "", "F", "" };
    QStringList noFirst = good;
    noFirst[1] = " ";
    QStringList badDate = good;
    // Month 31 makes the date impossible.
    badDate[6] = "31/31/1990";
    QStringList future = good;
    future[6] = QDate::currentDate().addYears(1).toString("MM/dd/yyyy");
    QStringList badSex = good;
    badSex[8] = "X";
    QStringList badCivil = good;
    // Just past the 0 to 5 range that CivilStatusText knows.
    badCivil[9] = "6";
    QTest::newRow("first name") << noFirst << "first name";
    QTest::newRow("birth date") << badDate << "birth date";
    QTest::newRow("birth date after today") << future << "birth date";
    QTest::newRow("sex") << badSex << "sex";
    QTest::newRow("civil status") << badCivil << "civil status";
}

void TestCashPatients::registrationRefusals()
{
    QFETCH(QStringList, values);
    QFETCH(QString, error);
    // Each refusal must surface as a DbError whose description names the faulty field.
    try {
        testsupport::exec(m_db->conn(), db::SpCall("CLINICAL_AREA..sp_Add_PTCashPatient", values));
        QFAIL("the registration was accepted");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(error), qPrintable(e.description()));
    }
    // A refused call must leave no row behind.
    QCOMPARE(count("SELECT count(*) FROM CLINICAL_AREA..tbPTCashPatient"), 0);
}

// Updating W000009, a number never registered, and updating with a blank number must both raise
// DbError rather than succeed silently.
void TestCashPatients::walkInUpdateNeedsAKnownNumber()
{
    const QStringList update = { "W000009", "CRUZ", "ANA", "", "", "", "F", "", "", "", "" };
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(m_db->conn(), db::SpCall("PATIENT_DATA..spGlobal_UpdateWalkIn", update)));
    QStringList blank = update;
    blank[0] = "";
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(m_db->conn(), db::SpCall("PATIENT_DATA..spGlobal_UpdateWalkIn", blank)));
}

void TestCashPatients::chargesUnderOneRequestNumber()
{
    communication("OR-1", { "HD01", "HD05", "LB01" });
    // Sets the counter to 41 so the drawn request number is predictable; afterwards the counter
    // must read 42.
    testsupport::exec(m_db->conn(), "UPDATE Velmora..tbKidneyChargeSlip SET Labnum = 41");
    // the patient: a cash patient registered with his age only
    testsupport::exec(m_db->conn(), CashPatients::AddCashPatientCall({ "O'NEIL", "GRACE", "", "", "", "", "", "63", "F", "3" }));
    QString error;
    QVERIFY2(CashPatients::SaveCashCharges(m_db->conn(), *m_ctx,
                                           charges("OR-1", { { "HD01", "3500", "1" }, { "HD05", "300", "1" },
                                                             { "LB01", "100", "2" } }),
                                           &error),
             qPrintable(error));
    // The context receives the request number TQ41, built from the unit code and the counter's
    // value before its increment.
    QCOMPARE(m_ctx->strHnumber(), QStringLiteral("TQ41"));
    // Every written line, LB01 with its quantity 2 included, carries TQ41 and doctor 295. The
    // lines are listed in ChargeID order.
    QCOMPARE(m_db->scalar("SELECT group_concat(ItemID || ':' || RequestNum || ':' || DoctorID, ',') FROM "
                          "(SELECT * FROM Velmora..tbKidneyCashCharges ORDER BY ChargeID)"),
             QVariant("HD01:TQ41:295,HD05:TQ41:295,LB01:TQ41:295"));
    QCOMPARE(m_db->scalar("SELECT Labnum FROM Velmora..tbKidneyChargeSlip").toInt(), 42);
    QCOMPARE(count("SELECT count(*) FROM billing..tbCashCommunicationItem WHERE ChargedRequest = 'TQ41'"), 3);
    // The receipt header is stamped with the patient's hospital and admission numbers and the
    // request number.
    QCOMPARE(m_db->scalar("SELECT HospNum || '|' || IdNum || '|' || RequestNum FROM billing..tbCashCommunication"),
             QVariant("C000001|T000001|TQ41"));
    // one log-book line for the request, as a cash patient's
    QCOMPARE(m_db->scalar("SELECT count(*) || PatientType FROM Velmora..tbvelmoraLogbook WHERE RequestNum = 'TQ41'"),
             QVariant("1C"));
    // nothing waits any more under the receipt
    QCOMPARE(testsupport::exec(m_db->conn(), db::SpCall("Velmora..spKidney_GetHemodCashExams", { "OR-1" })).RecordCount(), 0);
    // After the save, neither the receipt's exam list nor the cash waiting list has anything left.
    QCOMPARE(testsupport::exec(m_db->conn(), db::SpCall("Velmora..spKidney_HemoCashList")).RecordCount(), 0);
    // the dialysis sheet's header of the request
    m_ctx->LoadCashPatient("C000001", "TQ41");
    QCOMPARE(m_ctx->strLastName(), QStringLiteral("O'NEIL"));
    QCOMPARE(m_ctx->strAge(), QStringLiteral("63"));
    QCOMPARE(m_ctx->StrIdnum().toString(), QStringLiteral("T000001"));
}

// Figures typed with grouping commas are taken by the save's check and go on
// as read.
void TestCashPatients::groupedFiguresGoOnAsRead()
{
    communication("OR-1", { "HD01" });
    QString error;
    QVERIFY2(CashPatients::SaveCashCharges(m_db->conn(), *m_ctx, charges("OR-1", { { "HD01", "3,500.50", "1,200" } }),
                                           &error),
             qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT Quantity || ':' || Amount FROM Velmora..tbKidneyCashCharges"),
             QVariant("1200.0:3500.5"));
}

void TestCashPatients::blankLinesAreNotWritten()
{
    communication("OR-1", { "HD01" });
    QString error;
    // The empty line and the line whose code is a single space with amount 0 are skipped; only
    // HD01 is written.
    QVERIFY2(CashPatients::SaveCashCharges(m_db->conn(), *m_ctx,
                                           charges("OR-1", { { "", "", "" }, { "HD01", "3500", "1" }, { " ", "0", "" } }),
                                           &error),
             qPrintable(error));
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCashCharges"), 1);

    // nothing at all with a code: refused before a number is drawn
    m_ctx->strHnumber("TQ-before");
    QVERIFY(!CashPatients::SaveCashCharges(m_db->conn(), *m_ctx, charges("OR-1", { { "", "", "" } }), &error));
    QCOMPARE(error, CashPatients::BlankChargesMessage);
    QCOMPARE(m_ctx->strHnumber(), QStringLiteral("TQ-before"));
    // The first save in this test moved the counter from 0 to 1. It still reads 1, so the refused
    // save drew no number.
    QCOMPARE(m_db->scalar("SELECT Labnum FROM Velmora..tbKidneyChargeSlip").toInt(), 1);
}

void TestCashPatients::failingLineKeepsNothing()
{
    communication("OR-1", { "HD01", "HD05" });
    int calls = 0;
    // For this scope, replaces the per-line save procedure with a wrapper that passes the first
    // call through and throws on the second, so one line is written before the failure. saved is
    // captured when the lambda is built, before the override is installed, so the wrapper reaches
    // the registered procedure and not itself.
    ProcOverride failing("Velmora..spKidney_SaveHemoCashPatient",
                         [&calls, saved = *db::ProcRegistry::instance().find("Velmora..spKidney_SaveHemoCashPatient")](
                             db::Connection& conn, const QStringList& args) {
                             if (++calls == 2)
                                 throw db::DbError(QStringLiteral("Deadlock on the second line"));
                             return saved(conn, args);
                         });
    m_ctx->strHnumber("TQ-before");
    QString error;
    QVERIFY(!CashPatients::SaveCashCharges(m_db->conn(), *m_ctx,
                                           charges("OR-1", { { "HD01", "3500", "1" }, { "HD05", "300", "1" } }), &error));
    QVERIFY(error.contains("Deadlock on the second line"));
    QCOMPARE(calls, 2);
    // The first line's row is gone too. No item is marked charged, no log-book line exists, the
    // counter is back at 0 and the context keeps its old number: the whole save is undone
    // together.
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCashCharges"), 0);
    QCOMPARE(count("SELECT count(*) FROM billing..tbCashCommunicationItem WHERE ChargedRequest IS NOT NULL"), 0);
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbvelmoraLogbook"), 0);
    QCOMPARE(m_db->scalar("SELECT Labnum FROM Velmora..tbKidneyChargeSlip").toInt(), 0);
    QCOMPARE(m_ctx->strHnumber(), QStringLiteral("TQ-before"));
}

void TestCashPatients::figureTooLargeRefusesTheSave_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::newRow("an amount of 1.0e+26 in figures")
        << "100000000000000000000000000" << "1"
        << "Line 2: \"100000000000000000000000000\" is too large for an amount: the largest figure taken is "
           "9999999999999.99.";
    QTest::newRow("a quantity of fifteen nines")
        << "300" << "999999999999999"
        << "Line 2: \"999999999999999\" is too large for a quantity: the largest figure taken is 9999999999999.99.";
}

void TestCashPatients::figureTooLargeRefusesTheSave()
{
    QFETCH(QString, amount);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    communication("OR-1", { "HD01", "HD05" });
    m_ctx->strHnumber("TQ-before");
    QString error;
    // The first line is valid, so the refusal comes from the second. Nothing is written, not even
    // the valid first line, and no number is drawn.
    QVERIFY(!CashPatients::SaveCashCharges(m_db->conn(), *m_ctx,
                                           charges("OR-1", { { "HD01", "3500", "1" }, { "HD05", amount, quantity } }),
                                           &error));
    QCOMPARE(error, message);
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCashCharges"), 0);
    QCOMPARE(count("SELECT count(*) FROM billing..tbCashCommunicationItem WHERE ChargedRequest IS NOT NULL"), 0);
    QCOMPARE(m_db->scalar("SELECT Labnum FROM Velmora..tbKidneyChargeSlip").toInt(), 0);
    QCOMPARE(m_ctx->strHnumber(), QStringLiteral("TQ-before"));
}

void TestCashPatients::missingCounterRefusesTheSave()
{
    communication("OR-1", { "HD01" });
    // Without the counter row no request number can be drawn.
    testsupport::exec(m_db->conn(), "DELETE FROM Velmora..tbKidneyChargeSlip");
    QString error;
    QVERIFY(!CashPatients::SaveCashCharges(m_db->conn(), *m_ctx, charges("OR-1", { { "HD01", "3500", "1" } }), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCashCharges"), 0);
    // The context keeps the empty request number it started with.
    QCOMPARE(m_ctx->strHnumber(), QString());
}

void TestCashPatients::onlyWaitingExamsCanBeCharged()
{
    communication("OR-1", { "HD01" });
    // Status C takes the receipt out of the waiting state, so its exam cannot be charged and the
    // message must say it is not waiting.
    testsupport::exec(m_db->conn(), "UPDATE billing..tbCashCommunication SET Status = 'C'");
    QString error;
    QVERIFY(!CashPatients::SaveCashCharges(m_db->conn(), *m_ctx, charges("OR-1", { { "HD01", "3500", "1" } }), &error));
    QVERIFY2(error.contains("not waiting"), qPrintable(error));
    // OR-9 was never seeded, so there is nothing under it to charge.
    QVERIFY(!CashPatients::SaveCashCharges(m_db->conn(), *m_ctx, charges("OR-9", { { "HD01", "3500", "1" } }), &error));
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCashCharges"), 0);
}

// Generates main, which runs every private slot with init and cleanup around each. The moc include
// is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCashPatients)
#include "tst_cashpatients.moc"
