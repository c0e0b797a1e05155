// Command texts of the shared stored procedures.
#include "Session.h"
#include "TestSupport.h"
#include "platform/db/ProcRegistry.h"
#include "shell/StoredProcs.h"
#include <QTest>

using namespace testsupport;

// Captures the values a call delivers to a procedure.
static QStringList g_received;
// Registers a procedure under this name whose body records the delivered values in g_received and
// returns an empty result, so the test can compare what actually arrived.
TQ_PROC("BILLING..spTest_CaptureValues")
{
    g_received = args;
    return {};
}

// Maps a builder name to its StoredProcs function and passes p's entries by position; p.value(i)
// returns an empty string past the end, and an unknown name aborts the run.
static db::SpCall build(const QString& builder, const QStringList& p)
{
    auto at = [&](int i) { return p.value(i); };
    if (builder == "assessment")
        return StoredProcs::AssessmentSql(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10),
                                          at(11));
    if (builder == "charges")
        return StoredProcs::SaveChargesSql(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9));
    if (builder == "cash")
        return StoredProcs::CashUpdateSql(at(0), at(1), at(2), at(3));
    if (builder == "request")
        return StoredProcs::SaveRequestSql(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9));
    qFatal("unknown builder");
}

class TestStoredProcs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The provider lambda reads m_encoder at each call, so changing m_encoder mid-test changes the
    // encoder of every later build; each test starts with "EMP1".
    void init() { StoredProcs::setEncoderProvider([this] { return m_encoder; }); m_encoder = "EMP1"; }
    // Clears the provider so no later code calls back into this test object.
    void cleanup() { StoredProcs::setEncoderProvider({}); }

    void commandText_data();
    void commandText();
    void encoderIsReadForEveryCall();
    void encoderIsEmptyWithoutLogIn();
    void encoderIsTheSignedInEmployee();
    void apostropheIsDoubledInTextAndReachesTheProcedureUnchanged_data();
    void apostropheIsDoubledInTextAndReachesTheProcedureUnchanged();

private:
    QString m_encoder;
};

void TestStoredProcs::commandText_data()
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("text");

    // Twelve inputs give fourteen values: after the sixth come the constant 'TQ' and the encoder,
    // then the eighth input before the seventh (250236 before 104501), then the rest in order.
    QTest::newRow("assessment: admission number before hospital number")
        << "assessment"
        << QStringList{ "TQ-0012", "DELA CRUZ ,JUAN M", "21", "LB", "1", "200.00", "104501", "250236", "", "0", "2101",
                        "DR. RAMON VILLANUEVA" }
        << "Velmora..spKidney_Assessment 'TQ-0012','DELA CRUZ ,JUAN M','21','LB','1','200.00','TQ','EMP1','250236',"
           "'104501','','0','2101','DR. RAMON VILLANUEVA'";
    // Only the eleventh input is trimmed ("  2102  " becomes '2102'); every other value keeps its
    // blanks.
    QTest::newRow("assessment: only the doctor code is trimmed")
        << "assessment"
        << QStringList{ " TQ-0013", "REYES ,ROSARIO ", " 21", "LB ", " 2", "400.00 ", " 104508", "250221 ", "PK01",
                        "1500.00", "  2102  ", " DR. CARMELA SANTIAGO " }
        << "Velmora..spKidney_Assessment ' TQ-0013','REYES ,ROSARIO ',' 21','LB ',' 2','400.00 ','TQ','EMP1',"
           "'250221 ',' 104508','PK01','1500.00','2102',' DR. CARMELA SANTIAGO '";
    // Empty inputs stay '', and 'TQ' and the encoder are still added.
    QTest::newRow("assessment: empty values stay empty")
        << "assessment" << QStringList{ "", "", "", "", "", "", "", "", "", "", "", "" }
        << "Velmora..spKidney_Assessment '','','','','','','TQ','EMP1','','','','','',''";

    // Ten inputs give thirteen values: the first nine, the encoder, the tenth, then a type letter
    // and an empty section.
    const QStringList charge = { "I", "250236", "104501", "C57K", "MD", "2101", "1", "1500.00", "2101", "W201" };
    // The type letter is 'P' when the fifth input is exactly "MD".
    QTest::newRow("charges: doctor's fee is P with empty section")
        << "charges" << charge
        << "STATION..spGlobal_SaveCharges 'I','250236','104501','C57K','MD','2101','1','1500.00','2101','EMP1','W201',"
           "'P',''";
    QStringList lower = charge;
    lower[4] = "md";
    // The test is case-sensitive: "md" gives 'D'.
    QTest::newRow("charges: lower-case md is D")
        << "charges" << lower
        << "STATION..spGlobal_SaveCharges 'I','250236','104501','C57K','md','2101','1','1500.00','2101','EMP1','W201',"
           "'D',''";
    QStringList padded = charge;
    padded[4] = "MD ";
    // The test is not trimmed: "MD " gives 'D'.
    QTest::newRow("charges: MD with a blank is D")
        << "charges" << padded
        << "STATION..spGlobal_SaveCharges 'I','250236','104501','C57K','MD ','2101','1','1500.00','2101','EMP1','W201',"
           "'D',''";
    // A department code gives 'D', and the empty ninth input stays ''.
    QTest::newRow("charges: department charge, no doctor, out-patient")
        << "charges" << QStringList{ "O", "060201B", "104704", "C58K", "LB", "21", "2", "400.00", "", "OPD" }
        << "STATION..spGlobal_SaveCharges 'O','060201B','104704','C58K','LB','21','2','400.00','','EMP1','OPD','D',''";

    // The four inputs pass through in order, with no encoder.
    QTest::newRow("cash update") << "cash" << QStringList{ "C57K", "LB", "21", "Y" }
                                 << "BILLING..spGlobal_CashUpdate 'C57K','LB','21','Y'";

    // Output order is inputs 2, 1, 3, 10, 4, 6, 8, 7, 9, then the encoder; the fifth input (the
    // quantity "7") is left out.
    QTest::newRow("request: reordered, quantity dropped")
        << "request" << QStringList{ "104501", "250236", "C57K", "21", "7", "200.00", "I", "2101", "W201", "LB" }
        << "Velmora..spKidney_SaveRequest '250236','104501','C57K','LB','21','200.00','2101','I','W201','EMP1'";
    QTest::newRow("request: empty doctor")
        << "request" << QStringList{ "104704", "060201B", "C58K", "1", "1", "350.00", "O", "", "OPD", "XR" }
        << "Velmora..spKidney_SaveRequest '060201B','104704','C58K','XR','1','350.00','','O','OPD','EMP1'";
}

void TestStoredProcs::commandText()
{
    QFETCH(QString, builder);
    QFETCH(QStringList, params);
    QFETCH(QString, text);
    // The command text is the procedure name, a blank, then each value in single quotes, separated
    // by commas.
    QCOMPARE(build(builder, params).commandText(), text);
}

void TestStoredProcs::encoderIsReadForEveryCall()
{
    const QStringList p = { "C57K", "LB", "21", "Y" };
    const QStringList r = { "104501", "250236", "C57K", "21", "1", "200.00", "I", "2101", "W201", "LB" };
    // In a request the encoder is the last value.
    QCOMPARE(build("request", r).values.last(), QStringLiteral("EMP1"));
    m_encoder = "1002";
    QCOMPARE(build("request", r).values.last(), QStringLiteral("1002"));
    // In an assessment the encoder is at index 7, right after 'TQ'.
    QCOMPARE(build("assessment", QStringList(12, "x")).values.at(7), QStringLiteral("1002"));
    // The cash values equal the inputs exactly.
    QCOMPARE(build("cash", p).values, p); // no encoder in the cash update
}

void TestStoredProcs::encoderIsEmptyWithoutLogIn()
{
    // With no provider the encoder is an empty string, and the cash text is unchanged.
    StoredProcs::setEncoderProvider({});
    QCOMPARE(build("cash", { "a", "b", "c", "d" }).commandText(), QStringLiteral("BILLING..spGlobal_CashUpdate 'a','b','c','d'"));
    QCOMPARE(build("charges", QStringList(10, "v")).values.at(9), QString());
}

void TestStoredProcs::encoderIsTheSignedInEmployee()
{
    StoredProcs::setEncoderProvider({});
    // Inside the block s is signed in as "1002"; with no provider set, the charges builder takes
    // that employee as encoder (index 9).
    TestDb t(true);
    {
        Session s(t, QStringLiteral("1002"));
        QCOMPARE(build("charges", QStringList(10, "v")).values.at(9), QStringLiteral("1002"));
    }
}

void TestStoredProcs::apostropheIsDoubledInTextAndReachesTheProcedureUnchanged_data()
{
    QTest::addColumn<bool>("asText");
    QTest::newRow("call value") << false;
    QTest::newRow("command text") << true;
}

void TestStoredProcs::apostropheIsDoubledInTextAndReachesTheProcedureUnchanged()
{
    QFETCH(bool, asText);
    // Both the name and the doctor contain an apostrophe.
    const QStringList params = { "TQ-0014", "O'BRIEN ,CATHERINE L", "21", "LB", "1", "200.00", "104760", "250200",
                                 "", "0", "2101", "DR. D'ANGELO" };
    db::SpCall call = build("assessment", params);
    // In the command text each apostrophe is doubled.
    QVERIFY(call.commandText().startsWith(
        QStringLiteral("Velmora..spKidney_Assessment 'TQ-0014','O''BRIEN ,CATHERINE L','21'")));
    QVERIFY(call.commandText().endsWith(QStringLiteral(",'2101','DR. D''ANGELO'")));

    TestDb t;
    g_received.clear();
    // Renaming the call sends the same values to the capture procedure; the data row runs it
    // either as a call with values or as its command text, and both must deliver single
    // apostrophes.
    call.name = QStringLiteral("BILLING..spTest_CaptureValues");
    if (asText)
        testsupport::exec(t.conn(), call.commandText());
    else
        testsupport::exec(t.conn(), call);
    // Fourteen values arrive, with 'TQ' and "EMP1" inserted as in the command text.
    QCOMPARE(g_received, (QStringList{ "TQ-0014", "O'BRIEN ,CATHERINE L", "21", "LB", "1", "200.00", "TQ", "EMP1",
                                       "250200", "104760", "", "0", "2101", "DR. D'ANGELO" }));
}

QTEST_MAIN(TestStoredProcs)
#include "tst_StoredProcs.moc"
