// Every member of the dialysis context behind HemoMain on a small fixture: the
// current patient and modes, the dialysis sheet and monitor records, the dialysis
// file, the cash patient and its cancel, the request-number draw and the record
// status; and the demo data's dialysis road.
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "platform/db/DbError.h"
#include "treatment/record/HemoMain.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include <QTest>

using namespace testsupport;

namespace {

// The 25 values of a dialysis sheet, each named after its place.
QStringList sheetValues(const QString& id, const QString& request)
{
    // Values 0 to 2 are the hospital number, the id and the request; values 3 to 24 are
    // placeholders "s3" to "s24" named after their index, so each loaded member shows which slot
    // it came from: for example, hDialyzer reading "s16" means slot 16. That makes 3 + 22 = 25
    // values.
    QStringList v = { QStringLiteral("H1"), id, request };
    for (int i = 3; i < 25; ++i)
        v << QStringLiteral("s%1").arg(i);
    return v;
}

// Fourteen values for one monitor reading: hospital number, id, request and time, then fixed
// readings. Only the request and time vary between calls, so a test tells readings apart by those
// two.
QStringList monitorValues(const QString& id, const QString& request, const QString& time)
{
    return { QStringLiteral("H1"), id,        request,          time,          QStringLiteral("120/80"),
             QStringLiteral("78"), QStringLiteral("-150"), QStringLiteral("140"), QStringLiteral("300"),
             QStringLiteral("np"), QStringLiteral("60"),   QStringLiteral("none"), QStringLiteral("1"),
             QStringLiteral("1") };
}

} // namespace

// Each test runs on a new TestDb and a new HemoMain bound to it, both made in init and dropped in
// cleanup, so no rows or member values carry over between tests.
class TestDialysisContext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsEmpty();
    void currentRequestIsOverwritten();
    void sharedValues();
    void variantMembersKeepText();
    void sheetRecordSavedAndLoaded();
    void sheetLoadWithoutRowChangesNothing();
    void monitorReadings();
    void countsArePlainIntegers();
    void dialysisFile();
    void dialysisFileClearedBeforeLookup();
    void cashPatientLoaded();
    void cashPatientClearedBeforeLookup();
    void cashCancelLetter_data();
    void cashCancelLetter();
    void cashCancelAsksThenSends();
    void cashCancelAnsweredCancelSendsNothing();
    void cashCancelWithoutCommunicationSaysSo();
    void cashCancelProcedureRefuses_data();
    void cashCancelProcedureRefuses();
    void requestNumberDraw();
    void requestNumberDrawWithoutCounterRow();
    void recordStatus_data();
    void recordStatus();
    void demoDialysisRoad();

private:
    // Valid only between init and cleanup, while m_h is set.
    HemoMain& h() { return *m_h; }
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<HemoMain> m_h;
};

void TestDialysisContext::init()
{
    m_db = std::make_unique<TestDb>();
    m_h = std::make_unique<HemoMain>();
    m_h->SQLConnection(&m_db->conn());
    // CurrentPatient::PatientTypeCode is static and outlives each HemoMain (sharedValues shows
    // hPatienttype reads and writes it), so it is cleared here to keep one test's patient type out
    // of the next.
    CurrentPatient::PatientTypeCode.clear();
}

void TestDialysisContext::cleanup()
{
    // The HemoMain goes before the TestDb whose connection it was given.
    m_h.reset();
    m_db.reset();
}

void TestDialysisContext::startsEmpty()
{
    // A local object with no connection set, so the defaults are checked apart from init's
    // SQLConnection call.
    HemoMain fresh;
    for (const QString& v : { fresh.strGlobalIdnum(), fresh.strGlobalHospnum(), fresh.strGlobalPatientType(),
                              fresh.strRequestNumber(), fresh.hDialysisNumber(), fresh.hFlowRate(), fresh.HospNum(),
                              fresh.IdNum(), fresh.DialysisNumber(), fresh.filenumber(), fresh.strName(),
                              fresh.strORRef(), fresh.strLastName(), fresh.strTransdate(), fresh.strHnumber(),
                              fresh.Recordstatus(), fresh.GetCashPatient() })
        QVERIFY(v.isEmpty());
    // The QVariant members start empty: their text is a null string.
    QCOMPARE(fresh.strDoctorId().toString(), QString());
    QCOMPARE(fresh.hUpdateMonitor().toString(), QString());
    QVERIFY(!fresh.Dialysis());
    QVERIFY(!fresh.blnCash());
    QCOMPARE(fresh.HMonitor(), 0);
}

void TestDialysisContext::currentRequestIsOverwritten()
{
    h().strGlobalIdnum(QStringLiteral("100"));
    h().strGlobalHospnum(QStringLiteral("H1"));
    h().strRequestNumber(QStringLiteral("TQ1"));
    h().strGlobalPatientType(QStringLiteral("C"));
    // The trailing blank is kept: the id is stored as given, not trimmed.
    h().strGlobalIdnum(QStringLiteral("200 "));
    h().strGlobalHospnum(QStringLiteral("H2"));
    h().strRequestNumber(QStringLiteral("TQ2"));
    h().strGlobalPatientType(QStringLiteral("X"));   // stored as given
    QCOMPARE(h().strGlobalIdnum(), QStringLiteral("200 "));
    QCOMPARE(h().strGlobalHospnum(), QStringLiteral("H2"));
    QCOMPARE(h().strRequestNumber(), QStringLiteral("TQ2"));
    QCOMPARE(h().strGlobalPatientType(), QStringLiteral("X"));
    h().Dialysis(true);
    QVERIFY(h().Dialysis());
}

void TestDialysisContext::sharedValues()
{
    // HospNum and StrHospNum share one value, as do IdNum and StrIdnum: a write through either
    // name shows through the other.
    h().HospNum(QStringLiteral("H7"));
    QCOMPARE(h().StrHospNum(), QStringLiteral("H7"));
    h().StrHospNum(QStringLiteral("H8"));
    QCOMPARE(h().HospNum(), QStringLiteral("H8"));
    h().IdNum(QStringLiteral("77"));
    QCOMPARE(h().StrIdnum().toString(), QStringLiteral("77"));
    h().StrIdnum(QStringLiteral("78"));
    QCOMPARE(h().IdNum(), QStringLiteral("78"));
    // hPatienttype has no store of its own; it reads and writes the static
    // CurrentPatient::PatientTypeCode in both directions.
    h().hPatienttype(QStringLiteral("O"));
    QCOMPARE(CurrentPatient::PatientTypeCode, QStringLiteral("O"));
    CurrentPatient::PatientTypeCode = QStringLiteral("I");
    QCOMPARE(h().hPatienttype(), QStringLiteral("I"));
}

void TestDialysisContext::variantMembersKeepText()
{
    // An int passed in comes back as a QString-typed variant ("1234"), and the double 12.5 reads
    // "12.5".
    h().strDoctorId(1234);
    QCOMPARE(h().strDoctorId().typeId(), QMetaType::QString);
    QCOMPARE(h().strDoctorId().toString(), QStringLiteral("1234"));
    h().hUpdateMonitor(12.5);
    QCOMPARE(h().hUpdateMonitor().toString(), QStringLiteral("12.5"));
    h().strCivilStatus(QStringLiteral("Married"));
    QCOMPARE(h().strCivilStatus().toString(), QStringLiteral("Married"));
}

void TestDialysisContext::sheetRecordSavedAndLoaded()
{
    // The save writes the row for id "100" and request "TQ1"; UpdateDialysis then loads that row
    // back into the members.
    h().SaveVelmoraSheet(sheetValues(QStringLiteral("100"), QStringLiteral("TQ1")));
    h().UpdateDialysis(QStringLiteral("100"), QStringLiteral("TQ1"));
    // The twenty sheet values in order: dialysis and machine numbers (values 3
    // and 4), then, past the patient type (value 5), the eighteen from the
    // previous dry weight to the flow rate.
    QCOMPARE(h().hDialysisNumber(), QStringLiteral("s3"));
    QCOMPARE(h().hMachineNumber(), QStringLiteral("s4"));
    // These are spot checks on the eighteen values: s6 is the first after the skipped patient type
    // (s5), and s23 is the flow rate, the last.
    QCOMPARE(h().hPreviousDryWt(), QStringLiteral("s6"));
    QCOMPARE(h().hDialyzer(), QStringLiteral("s16"));
    QCOMPARE(h().HNew(), QStringLiteral("s17"));
    QCOMPARE(h().hHeparin(), QStringLiteral("s19"));
    QCOMPARE(h().hFlowRate(), QStringLiteral("s23"));
    // the patient type and the numbers are not loaded
    QVERIFY(h().hPatienttype().isEmpty());
    QVERIFY(h().HospNum().isEmpty());

    // a NULL dialyzer empties its value; a second save updates the same row
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE Velmora..tbVelmoraResultEntry SET Dialyzer = NULL"));
    h().UpdateDialysis(QStringLiteral("100"), QStringLiteral("TQ1"));
    QCOMPARE(h().hDialyzer(), QString());
    // Saving the same id and request again leaves one row, so the save updates that row rather
    // than adding a second one.
    h().SaveVelmoraSheet(sheetValues(QStringLiteral("100"), QStringLiteral("TQ1")));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbVelmoraResultEntry")).toInt(), 1);
    // a value short: the server refuses the call
    testsupport::ExpectedViolations refused;
    // mid(1) drops the first value and sends only 24. The call must throw db::DbError, and the
    // ExpectedViolations guard must have captured that refusal exactly once.
    QVERIFY_THROWS_EXCEPTION(db::DbError, h().SaveVelmoraSheet(sheetValues(QStringLiteral("100"), QStringLiteral("TQ1")).mid(1)));
    QCOMPARE(refused.reported().size(), 1);
}

void TestDialysisContext::sheetLoadWithoutRowChangesNothing()
{
    // Request TQ404 has no sheet, so the values set beforehand survive: this load does not clear
    // members first, unlike checkdialysisfile and LoadCashPatient.
    h().hDialyzer(QStringLiteral("kept"));
    h().hFlowRate(QStringLiteral("kept too"));
    h().UpdateDialysis(QStringLiteral("100"), QStringLiteral("TQ404"));
    QCOMPARE(h().hDialyzer(), QStringLiteral("kept"));
    QCOMPARE(h().hFlowRate(), QStringLiteral("kept too"));
}

void TestDialysisContext::monitorReadings()
{
    // The preset 5 becomes 0 when no readings exist, so the count is replaced, not added to.
    h().HMonitor(5);
    h().CheckMonitor(QStringLiteral("100"), QStringLiteral("TQ1"));
    QCOMPARE(h().HMonitor(), 0);
    h().SaveVelmoraMonitor(monitorValues(QStringLiteral("100"), QStringLiteral("TQ1"), QStringLiteral("08:30")));
    h().SaveVelmoraMonitor(monitorValues(QStringLiteral("100"), QStringLiteral("TQ1"), QStringLiteral("09:30")));
    h().SaveVelmoraMonitor(monitorValues(QStringLiteral("100"), QStringLiteral("TQ2"), QStringLiteral("08:30")));
    h().CheckMonitor(QStringLiteral("100"), QStringLiteral("TQ1"));
    // Three readings are saved but only the two for TQ1 are counted: the count filters on both id
    // and request.
    QCOMPARE(h().HMonitor(), 2);
    // RowNum and CheckFlag are joined as text: "11" means the stored reading has RowNum 1 and
    // CheckFlag 1.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT RowNum || CheckFlag FROM Velmora..tbVelmoraMonitor LIMIT 1")).toString(),
             QStringLiteral("11"));

    // Ten values: the id, the time that picks the reading, then the new readings. Only the 09:30
    // row gets the new blood pressure.
    h().UpdateVelmoraMonitor({ QStringLiteral("100"), QStringLiteral("09:30"), QStringLiteral("100/60"),
                               QStringLiteral("90"), QStringLiteral("-100"), QStringLiteral("120"),
                               QStringLiteral("250"), QString(), QStringLiteral("50"), QStringLiteral("NSS given") });
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT DialysisBP FROM Velmora..tbVelmoraMonitor WHERE DialysisTime = '09:30'"))
                 .toString(),
             QStringLiteral("100/60"));
    // There is no reading at 23:00, so the update is refused with db::DbError.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             h().UpdateVelmoraMonitor({ QStringLiteral("100"), QStringLiteral("23:00"), {}, {}, {}, {},
                                                        {}, {}, {}, {} }));

    // UpdateMonitor("100") leaves both hUpdateMonitor and the reading count as they were.
    h().hUpdateMonitor(QStringLiteral("x"));
    h().UpdateMonitor(QStringLiteral("100"));
    QCOMPARE(h().hUpdateMonitor().toString(), QStringLiteral("x"));
    QCOMPARE(h().HMonitor(), 2);
}

void TestDialysisContext::countsArePlainIntegers()
{
    // more readings and summary lines than a 16-bit count holds
    testsupport::exec(m_db->conn(), QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000) "
        "INSERT INTO Velmora..tbVelmoraMonitor (IdNum, RequestNum, DialysisTime) SELECT '100', 'TQ1', i FROM n"));
    testsupport::exec(m_db->conn(), QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 33000) "
        "INSERT INTO Velmora..tbhemosummarymeds (IdNum, DrugName, RowNum) SELECT '100', 'Epoetin', i FROM n"));
    h().CheckMonitor(QStringLiteral("100"), QStringLiteral("TQ1"));
    // 33000 is more than 32767, the largest signed 16-bit value. Getting exactly 33000 for both
    // counts shows they are not wrapped or cut to 16 bits.
    QCOMPARE(h().HMonitor(), 33000);
    h().CheckSummary(QStringLiteral("100"));
    QCOMPARE(h().CountSummary(), 33000);
}

void TestDialysisContext::dialysisFile()
{
    // The dialysis number with blanks around it and the file number with an apostrophe come back
    // unchanged.
    h().hemofilemaster(QStringLiteral("H1"), QStringLiteral("100"), QStringLiteral(" D-1 "), QStringLiteral("F'1"));
    h().checkdialysisfile(QStringLiteral("H1"));
    QCOMPARE(h().DialysisNumber(), QStringLiteral(" D-1 "));
    QCOMPARE(h().filenumber(), QStringLiteral("F'1"));
    // written anew by the next save: still one file per patient
    h().hemofilemaster(QStringLiteral("H1 "), QStringLiteral("101"), QStringLiteral("D-2"), QString());
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbvelmoramasterfile")).toInt(), 1);
    // empty (NULL) columns read "0"
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE Velmora..tbvelmoramasterfile SET DialysisNumber = NULL, filenumber = NULL"));
    h().checkdialysisfile(QStringLiteral("H1"));
    QCOMPARE(h().DialysisNumber(), QStringLiteral("0"));
    QCOMPARE(h().filenumber(), QStringLiteral("0"));
    // An empty hospital number is refused with db::DbError.
    QVERIFY_THROWS_EXCEPTION(db::DbError, h().hemofilemaster(QString(), QStringLiteral("1"), QString(), QString()));
}

void TestDialysisContext::dialysisFileClearedBeforeLookup()
{
    h().hemofilemaster(QStringLiteral("H1"), QStringLiteral("100"), QStringLiteral("D-1"), QStringLiteral("F-1"));
    h().checkdialysisfile(QStringLiteral("H1"));
    QCOMPARE(h().filenumber(), QStringLiteral("F-1"));
    // a patient without a file does not get the previous patient's numbers
    h().checkdialysisfile(QStringLiteral("H2"));
    QCOMPARE(h().DialysisNumber(), QString());
    QCOMPARE(h().filenumber(), QString());
}

void TestDialysisContext::cashPatientLoaded()
{
    // The fixture gives a NULL middle name. Civil status code 'M' maps through the lookup table to
    // "Married". Doctor D1 resolves to "SANTOS, ANA", in last-name, comma, first-name order.
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                        "BirthDate, CivilStatus) VALUES ('C1', 'DELA CRUZ', 'JUAN', NULL, 'M', '1960-05-01', 'M')"));
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, Description) "
                                        "VALUES ('M', 'Married')"));
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) "
                                        "VALUES ('D1', 'SANTOS', 'ANA')"));
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO billing..tbCashCommunication (RefNum, HospNum, IdNum, RequestNum, "
                                        "TransDate, DoctorID, RoomID) VALUES ('CC1', 'C1', 'T55', 'TQ5', "
                                        "'2026-03-02 09:00:00', 'D1', 'HEMO')"));
    // It is set beforehand so that the NULL middle name can be seen to overwrite it with an empty
    // string.
    h().strMiddleName(QStringLiteral("old"));
    h().LoadCashPatient(QStringLiteral("C1"), QStringLiteral("TQ5"));
    QCOMPARE(h().strLastName(), QStringLiteral("DELA CRUZ"));
    QCOMPARE(h().strFirstName(), QStringLiteral("JUAN"));
    QCOMPARE(h().strMiddleName(), QString());
    QCOMPARE(h().strSex(), QStringLiteral("M"));
    QCOMPARE(h().strCivilStatus().toString(), QStringLiteral("Married"));
    QCOMPARE(h().strAge(), QStringLiteral("65"));
    // The hospital number, id ("T55") and room come from the cash communication row that matches
    // C1 and TQ5.
    QCOMPARE(h().StrHospNum(), QStringLiteral("C1"));
    QCOMPARE(h().IdNum(), QStringLiteral("T55"));
    QCOMPARE(h().strRoom(), QStringLiteral("HEMO"));
    QCOMPARE(h().strDoctor(), QStringLiteral("SANTOS, ANA"));
    QCOMPARE(h().strTransdate(), QStringLiteral("2026-03-02 09:00:00"));
}

void TestDialysisContext::cashPatientClearedBeforeLookup()
{
    // No communication matches C9 and TQ404, and the values left from earlier are emptied rather
    // than kept.
    h().strLastName(QStringLiteral("PREVIOUS"));
    h().StrHospNum(QStringLiteral("C0"));
    h().strTransdate(QStringLiteral("01/01/2026"));
    h().LoadCashPatient(QStringLiteral("C9"), QStringLiteral("TQ404"));
    QCOMPARE(h().strLastName(), QString());
    QCOMPARE(h().HospNum(), QString());
    QCOMPARE(h().strTransdate(), QString());
}

void TestDialysisContext::cashCancelLetter_data()
{
    QTest::addColumn<QString>("idnum");
    QTest::addColumn<QString>("letter");
    // The letter is "B" when the id begins with upper-case T or ends with upper-case B, and "I"
    // otherwise. The match is case-sensitive, and an empty id gives "I".
    QTest::newRow("begins with T") << "T123" << "B";
    QTest::newRow("ends with B") << "123B" << "B";
    QTest::newRow("neither") << "123" << "I";
    QTest::newRow("lower-case t does not count") << "t123" << "I";
    QTest::newRow("lower-case b does not count") << "123b" << "I";
    QTest::newRow("empty") << "" << "I";
}

void TestDialysisContext::cashCancelLetter()
{
    QFETCH(QString, idnum);
    QFETCH(QString, letter);
    QCOMPARE(clsGlobal::cashCancelLetter(idnum), letter);
}

void TestDialysisContext::cashCancelAsksThenSends()
{
    // CC1's id "T55" gives letter B; CC2's NULL id gives letter I, as an empty id does. Each
    // cancel asks "Are You Sure?" once, and OK sends it, so each row ends as status C plus that
    // letter.
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO billing..tbCashCommunication (RefNum, HospNum, IdNum) "
                                        "VALUES ('CC1', 'C1', 'T55'), ('CC2', 'C2', NULL)"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("Are You Sure?"), ui::vbOK).expect(QStringLiteral("Are You Sure?"), ui::vbOK);
    h().GetPatientIdnum(QStringLiteral("CC1"));
    h().GetPatientIdnum(QStringLiteral("CC2"));
    QVERIFY(msgs.allConsumed());
    // The confirmation box carries the title "Adjust".
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Adjust"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT Status || CancelType FROM billing..tbCashCommunication WHERE RefNum = 'CC1'"))
                 .toString(),
             QStringLiteral("CB"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT Status || CancelType FROM billing..tbCashCommunication WHERE RefNum = 'CC2'"))
                 .toString(),
             QStringLiteral("CI"));
}

void TestDialysisContext::cashCancelAnsweredCancelSendsNothing()
{
    // Answering Cancel leaves Status NULL. The recorded statement log must show no call to the
    // cancel procedure at all.
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO billing..tbCashCommunication (RefNum, HospNum, IdNum) VALUES ('CC1', 'C1', '5')"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("Are You Sure?"), ui::vbCancel);
    m_db->conn().setRecording(true);
    h().GetPatientIdnum(QStringLiteral("CC1"));
    QVERIFY(msgs.allConsumed());
    QVERIFY(m_db->scalar(QStringLiteral("SELECT Status FROM billing..tbCashCommunication")).isNull());
    QVERIFY(!m_db->conn().statementLog().join(QLatin1Char('\n')).contains(QLatin1String("SaveCashCancel"),
                                                                          Qt::CaseInsensitive));
}

void TestDialysisContext::cashCancelWithoutCommunicationSaysSo()
{
    MessageScript msgs;
    // An unknown reference gives exactly one message, which names the reference, and no cancel
    // call is made.
    msgs.expect(QStringLiteral("No cash communication found for reference CC404"));
    m_db->conn().setRecording(true);
    h().GetPatientIdnum(QStringLiteral("CC404"));
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), 1);
    QVERIFY(!m_db->conn().statementLog().join(QLatin1Char('\n')).contains(QLatin1String("SaveCashCancel"),
                                                                          Qt::CaseInsensitive));
}

void TestDialysisContext::cashCancelProcedureRefuses_data()
{
    QTest::addColumn<QString>("refnum");
    QTest::addColumn<QString>("letter");
    // The procedure, called directly, refuses three cases: a letter other than B or I, a
    // communication whose Status is already 'C', and a reference with no row.
    QTest::newRow("unknown letter") << "CC1" << "X";
    QTest::newRow("already cancelled") << "CC2" << "I";
    QTest::newRow("no such communication") << "CC9" << "B";
}

void TestDialysisContext::cashCancelProcedureRefuses()
{
    QFETCH(QString, refnum);
    QFETCH(QString, letter);
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO billing..tbCashCommunication (RefNum, HospNum, IdNum, Status) "
                                        "VALUES ('CC1', 'C1', '5', NULL), ('CC2', 'C2', '6', 'C')"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(m_db->conn(), db::SpCall(QStringLiteral("velmora..spKidney_SaveCashCancel"),
                                                                          { refnum, letter })));
    // After each refusal CC1's CancelType is still NULL, so the failed call wrote nothing to it.
    QVERIFY(m_db->scalar(QStringLiteral("SELECT CancelType FROM billing..tbCashCommunication WHERE RefNum = 'CC1'"))
                .isNull());
}

void TestDialysisContext::requestNumberDraw()
{
    // The draw returns the counter prefixed with "TQ" (15 gives "TQ15") and stores the counter
    // plus one (16).
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE Velmora..tbKidneyChargeSlip SET Labnum = 15"));
    h().strHemoRequesNum();
    QCOMPARE(h().strHnumber(), QStringLiteral("TQ15"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT Labnum FROM Velmora..tbKidneyChargeSlip")).toInt(), 16);
    // a second workstation's draw on its own connection gets the next number
    auto other = m_db->openAnother();
    HemoMain second;
    second.SQLConnection(other.get());
    second.strHemoRequesNum();
    QCOMPARE(second.strHnumber(), QStringLiteral("TQ16"));
    h().strHemoRequesNum();
    QCOMPARE(h().strHnumber(), QStringLiteral("TQ17"));
}

void TestDialysisContext::requestNumberDrawWithoutCounterRow()
{
    testsupport::exec(m_db->conn(), QStringLiteral("DELETE FROM Velmora..tbKidneyChargeSlip"));
    h().strHnumber(QStringLiteral("TQ3"));
    // With the counter row gone the draw throws db::DbError, and the previous "TQ3" is left in
    // place.
    QVERIFY_THROWS_EXCEPTION(db::DbError, h().strHemoRequesNum());
    QCOMPARE(h().strHnumber(), QStringLiteral("TQ3"));
}

void TestDialysisContext::recordStatus_data()
{
    QTest::addColumn<QString>("refnum");
    QTest::addColumn<QString>("status");
    // C100K has status "R". C101K's NULL status reads empty. C999K belongs to id 200, so looking
    // it up for id 100 finds nothing. "C100K" with trailing blanks still matches its row.
    QTest::newRow("result entered") << "C100K" << "R";
    QTest::newRow("empty status") << "C101K" << "";
    QTest::newRow("no log-book row") << "C999K" << "";
    QTest::newRow("reference with trailing blanks") << "C100K  " << "R";
}

void TestDialysisContext::recordStatus()
{
    QFETCH(QString, refnum);
    QFETCH(QString, status);
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbvelmoraLogbook (IdNum, RefNum, RequestNum, RecordStatus) "
                                        "VALUES ('100', 'C100K', 'TQ1', 'R'), ('100', 'C101K', 'TQ2', NULL), "
                                        "('200', 'C999K', 'TQ3', 'R')"));
    // an earlier check's "R" is never left behind
    h().Recordstatus(QStringLiteral("R"));
    h().CheckRecordstatus(QStringLiteral("100"), refnum);
    QCOMPARE(h().Recordstatus(), status);
}

void TestDialysisContext::demoDialysisRoad()
{
    // This is a separate database built with the demo data; it is not the per-test fixture.
    TestDb demo(true);
    HemoMain d;
    d.SQLConnection(&demo.conn());
    d.CheckHemologbook();
    // CheckHemologbook and CheckHemoTBResult store their results in checkLogbook and
    // checkTBResult, which are read back here.
    QVERIFY(d.checkLogbook().toInt() >= 4);
    d.CheckHemoTBResult();
    QCOMPARE(d.checkTBResult(), QStringLiteral("1"));

    // A logbook row with a result entered is loaded through clsSaveTreatmentRecord. Its
    // physicians' orders should hold more than one line.
    db::Recordset entered = testsupport::exec(demo.conn(), QStringLiteral(
        "SELECT HospNum, IdNum, RequestNum FROM Velmora..tbvelmoraLogbook WHERE RecordStatus = 'R'"));
    QVERIFY(!entered.EOF_());
    clsSaveTreatmentRecord r;
    QVERIFY(r.UpdateDialysisTreatmentRecord(demo.conn(), entered.Text(QStringLiteral("IdNum")),
                                            entered.Text(QStringLiteral("RequestNum"))));
    QCOMPARE(r.HospNum(), entered.Text(QStringLiteral("HospNum")));
    QVERIFY(r.PhysiciansOrders().contains(QLatin1Char('\n')));
    // The dialysis number reached through the patient's file matches the one on the treatment
    // record, and that request has monitor readings.
    d.checkdialysisfile(r.HospNum());
    QCOMPARE(d.DialysisNumber(), r.DialysisNumber());
    d.CheckMonitor(r.IdNum(), r.RequestNum());
    QVERIFY(d.HMonitor() > 0);

    // out-patients wait for their sheets too
    QVERIFY(demo.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbvelmoraLogbook l "
                                       "JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = l.IdNum "
                                       "WHERE ifnull(l.RecordStatus, '') <> 'R'"))
                .toInt()
            > 0);

    // Only communications with a request number are picked, since LoadCashPatient matches on both
    // the hospital number and the request.
    db::Recordset cash = testsupport::exec(demo.conn(), QStringLiteral("SELECT HospNum, RequestNum FROM billing..tbCashCommunication "
                                                            "WHERE RequestNum IS NOT NULL"));
    QVERIFY(!cash.EOF_());
    d.LoadCashPatient(cash.Text(QStringLiteral("HospNum")), cash.Text(QStringLiteral("RequestNum")));
    QVERIFY(!d.strLastName().isEmpty());
    QCOMPARE(d.StrHospNum(), cash.Text(QStringLiteral("HospNum")));

    // new request numbers do not repeat the demo's
    d.strHemoRequesNum();
    QCOMPARE(demo.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE RequestNum = ?"),
                         { d.strHnumber() })
                 .toInt(),
             0);
}

// QTEST_MAIN builds the application and runs every private slot in turn, with init before each
// test and cleanup after it.
QTEST_MAIN(TestDialysisContext)
#include "tst_dialysiscontext.moc"
