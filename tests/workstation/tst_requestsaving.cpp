// Turning order lines into request lines and storing them in one transaction.
#include "workstation/RequestSaving.h"
#include "common/ExamCatalogueLine.h"
#include "TestSupport.h"
#include <QTest>

using namespace testsupport;

// This registration lets OrderLine serve as a QTest data column.
Q_DECLARE_METATYPE(OrderLine)

class TestRequestSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineFromOrder_data();
    void lineFromOrder();
    void threeOrdersAreThreeLinesInRowOrder();
    void anErrorAtTheThirdStoresNone();
    void amountsBeyondWhatIsKeptStoreNothing_data();
    void amountsBeyondWhatIsKeptStoreNothing();
    void roomTransfer();

private:
    static RequestSaving::Context context();
    static OrderLine order(const QString& dept, const QString& code, const QString& desc);
};

// These shared values appear in every line as v[0], v[1], v[2], v[10], v[12] and v[15].
RequestSaving::Context TestRequestSaving::context()
{
    return { "000123", "24000077", "I", "2101", "1001", "TQ" };
}

// The defaults are quantity "1", amount " 250" with a leading space, and stat "N". Individual rows
// then change only what they test.
OrderLine TestRequestSaving::order(const QString& dept, const QString& code, const QString& desc)
{
    OrderLine o;
    o.dept = dept;
    o.code = code;
    o.description = desc;
    o.qty = "1";
    o.amount = " 250";
    o.stat = "N";
    return o;
}

void TestRequestSaving::lineFromOrder_data()
{
    QTest::addColumn<OrderLine>("order");
    QTest::addColumn<QStringList>("expected"); // values 4, 5, 6, 8, 10, 14, 15, 17

    const QString catalogueLine = ExamCatalogueLine::laboratory("Complete blood count", "HEM", "1");
    // The catalogue line's code, group and department come out trimmed, " 250" becomes "250", "
    // fasting " becomes "fasting", and the stat flag "Y" passes through.
    QTest::newRow("catalogue line")
        << OrderLine::fromCatalogue(catalogueLine, "lstListLaboratory", 3, " 250", "Y", " fasting ")
        << QStringList{ "1", "250", "1", "HEM", "LB", "fasting", "Complete blood count", "Y" };

    // The department, the code "  10" and the padded description are all trimmed. The typed
    // quantity " 3 " is still sent as "1", and an empty amount stays "".
    OrderLine typed = order(" XR ", "  10", "Plain abdomen (kub)                          ");
    typed.qty = " 3 ";
    typed.amount = "";
    QTest::newRow("typed quantity sent as one, no price")
        << typed << QStringList{ "10", "", "1", "", "XR", "", "Plain abdomen (kub)", "N" };

    OrderLine noQty = order("US", "2", "Kidneys");
    noQty.qty = "   ";
    // A blank quantity is also sent as "1".
    QTest::newRow("empty quantity is one") << noQty << QStringList{ "2", "250", "1", "", "US", "", "Kidneys", "N" };

    OrderLine quotes = order("LB", "21", "Creatinine (pt's own)");
    quotes.remarks = "bring O'Neil's form";
    QTest::newRow("apostrophes unchanged")
        << quotes << QStringList{ "21", "250", "1", "", "LB", "bring O'Neil's form", "Creatinine (pt's own)", "N" };

    OrderLine grouped = order("XR", "10", "CT scan");
    grouped.amount = " 12,500.00 ";
    // " 12,500.00 " loses its spaces and grouping comma but keeps the decimals, giving "12500.00".
    QTest::newRow("grouped amount sent as read")
        << grouped << QStringList{ "10", "12500.00", "1", "", "XR", "", "CT scan", "N" };
}

void TestRequestSaving::lineFromOrder()
{
    QFETCH(OrderLine, order);
    QFETCH(QStringList, expected);
    // A fixed time of 14:05:09 on 7 March 2024 makes v[8] predictable: "03/07/2024 02:05:09 PM".
    const RequestLine l = RequestSaving::lineFromOrder(order, context(), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    const QStringList v = l.values();
    // These zero-based positions are the 1-based values listed on the expected column.
    QCOMPARE((QStringList{ v[3], v[4], v[5], v[7], v[9], v[13], v[14], v[16] }), expected);
    // the values every line of the save shares
    QCOMPARE(v[0], QStringLiteral("000123"));
    QCOMPARE(v[1], QStringLiteral("24000077"));
    QCOMPARE(v[2], QStringLiteral("I"));
    QCOMPARE(v[6], QStringLiteral(" "));
    QCOMPARE(v[8], QStringLiteral("03/07/2024 02:05:09 PM"));
    QCOMPARE(v[10], QStringLiteral("2101"));
    QCOMPARE(v[11], QStringLiteral(" "));
    QCOMPARE(v[12], QStringLiteral("1001"));
    QCOMPARE(v[15], QStringLiteral("TQ"));
    QCOMPARE(v[17], QStringLiteral("0"));
}

void TestRequestSaving::threeOrdersAreThreeLinesInRowOrder()
{
    TestDb t;
    // Recording captures every statement so that the order of the save can be checked.
    t.conn().setRecording(true);
    const QList<OrderLine> orders = { order("LB", "   1", "Complete blood count"), order("XR", "   1", "Chest pa"),
                                      order("US", "  12", "Whole abdomen") };
    QString error;
    QVERIFY(RequestSaving::SaveRequests(t.conn(), orders, context(), &error));
    QVERIFY(error.isEmpty());
    const QStringList log = t.conn().statementLog();
    // Five statements are expected: BEGIN, one call per order in row order, then COMMIT.
    QCOMPARE(log.size(), 5);
    QVERIFY(log.first().startsWith("BEGIN"));
    QVERIFY(log[1].contains("'LB'") && log[1].startsWith("Velmora..spKidney_AppendKidneyLogBook '000123'"));
    QVERIFY(log[2].contains("'XR'"));
    QVERIFY(log[3].contains("'12'") && log[3].contains("'US'"));
    QCOMPARE(log.last(), QStringLiteral("COMMIT"));
    db::Recordset rs = testsupport::exec(t.conn(), "SELECT RevenueID, ItemID, RecordStatus FROM STATION..tbNurseLogBook ORDER BY LogID");
    QStringList stored;
    for (; !rs.EOF_(); rs.MoveNext())
        stored << rs.Text("RevenueID") + ":" + rs.Text("ItemID") + ":" + rs.Text("RecordStatus");
    // The lines are stored in row order, each with a blank RecordStatus.
    QCOMPARE(stored, (QStringList{ "LB:1: ", "XR:1: ", "US:12: " }));
}

void TestRequestSaving::anErrorAtTheThirdStoresNone()
{
    TestDb t;
    // The log book refuses the third line.
    testsupport::exec(t.conn(), "CREATE TEMP TRIGGER refuse_third BEFORE INSERT ON STATION.tbNurseLogBook "
                     "WHEN NEW.ItemID = '13' BEGIN SELECT RAISE(ABORT, 'log book refused the line'); END");
    const QList<OrderLine> orders = { order("LB", "11", "A"), order("LB", "12", "B"), order("LB", "13", "C") };
    QString error;
    QVERIFY(!RequestSaving::SaveRequests(t.conn(), orders, context(), &error));
    QVERIFY2(error.contains("log book refused the line"), qPrintable(error));
    // After the refusal, no transaction is left open and none of the three lines is stored.
    QVERIFY(!t.conn().InTransaction());
    QCOMPARE(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
    // the connection stays usable
    testsupport::exec(t.conn(), "DROP TRIGGER refuse_third");
    QVERIFY(RequestSaving::SaveRequests(t.conn(), orders, context(), &error));
    QCOMPARE(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 3);
}

void TestRequestSaving::amountsBeyondWhatIsKeptStoreNothing_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal"); // "" when the line is stored as given
    // Thirteen integer digits with two decimals is the largest figure that is kept exactly.
    QTest::newRow("the largest figure") << "9999999999999.99" << "";
    QTest::newRow("no price") << "" << "";
    // One more than the thirteen-digit limit is refused as too large.
    QTest::newRow("ten thousand billion") << "10000000000000" << "too large";
    // Exponent notation is refused as unreadable, not converted.
    QTest::newRow("exponent form") << "1e15" << "cannot be read";
    QTest::newRow("written out") << "1000000000000000" << "too large";
    QTest::newRow("below zero, beyond") << "-10000000000000" << "too large";
    // Any amount below zero is refused, however small.
    QTest::newRow("below zero") << "-250" << "below zero";
    // held as a double it would be stored as 9999999999999.994
    QTest::newRow("half a cent over") << "9999999999999.995" << "too large";
}

// Every save refuses what the log book could not keep as given, naming the
// line; nothing of the save is stored.
void TestRequestSaving::amountsBeyondWhatIsKeptStoreNothing()
{
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    TestDb t;
    OrderLine second = order("XR", "2", "Chest pa");
    second.amount = amount;
    QString error;
    // The amount under test sits on the second line and the first line is valid, so a refusal must
    // also keep the first line out of storage.
    const bool saved =
        RequestSaving::SaveRequests(t.conn(), { order("LB", "1", "Complete blood count"), second }, context(), &error);
    if (refusal.isEmpty()) {
        QVERIFY2(saved, qPrintable(error));
        // The stored amount is printed with two decimals, or "" when it is NULL. It must then
        // equal the given text exactly, e.g. "9999999999999.99".
        const QString stored = t.scalar("SELECT CASE WHEN Amount IS NULL THEN '' ELSE printf('%.2f', Amount) END FROM STATION..tbNurseLogBook "
                                        "WHERE ItemID = '2'").toString();
        QCOMPARE(stored, amount);
        return;
    }
    QVERIFY(!saved);
    QVERIFY2(error.startsWith(QStringLiteral("Line 2: \"%1\"").arg(amount)) && error.contains(refusal),
             qPrintable(error));
    QCOMPARE(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
    QVERIFY(!t.conn().InTransaction());
}

void TestRequestSaving::roomTransfer()
{
    TestDb t;
    // Room 301 belongs to station 3S, and the patient's record places them in 301.
    testsupport::exec(t.conn(), "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('301','B','3S')");
    testsupport::exec(t.conn(), "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) VALUES "
                     "('24000077','000123','2024-03-01 08:00:00','301')");
    // When the given room matches the stored one, there is no transfer.
    QVERIFY(!RequestSaving::CheckPatientRoom(t.conn(), "24000077", "000123", "301"));
    const auto moved = RequestSaving::CheckPatientRoom(t.conn(), "24000077", "000123", "205");
    QVERIFY(moved);
    // The message joins the stored room and that room's station.
    QCOMPARE(RequestSaving::transferMessage(*moved), QStringLiteral("Patient is transfered to room 301  -3S"));
}

QTEST_MAIN(TestRequestSaving)
#include "tst_requestsaving.moc"
