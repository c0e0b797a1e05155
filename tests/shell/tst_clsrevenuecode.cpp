// The revenue-code lookup: exact codes, similar codes through the picker, none.
#include "TestSupport.h"
#include "shell/Global.h"
#include "shell/clsRevenueCode.h"
#include "shell/frmSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include <QTest>

using namespace testsupport;

namespace {

// Seeds five centres in column order ID, name, WithItems, SearchInventory, LocationID,
// KidneyActive; NL has NULLs and DF an apostrophe in its name.
void addCentres(db::Connection& c)
{
    const QVariantList rows[] = {
        { "LB", "LABORATORY", "Y", 0, QVariant(), "Y" },
        { "LD", "LABOR ROOM", "N", 0, QVariant(), "N" },
        { "PH", "PHARMACY", "Y", 1, "PHR", "Y" },
        { "DF", "DOCTOR'S FEE", "N", 0, QVariant(), "Y" },
        { "NL", "UNSET CENTRE", QVariant(), QVariant(), QVariant(), "N" },
    };
    for (const QVariantList& r : rows)
        testsupport::exec(c, QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, WithItems, "
                                 "SearchInventory, LocationID, KidneyActive) VALUES (?,?,?,?,?,?)"),
                  r);
}

// What pickTop saw in the picker before choosing.
struct Shown {
    QString caption;
    QString firstText;
    QStringList codes;
};

// Picks the top row of the picker by Enter in its search box, after looking.
ModalScript::Step pickTop(Shown* seen)
{
    // Records the caption, the search text and column 2 of each grid row from row 1 onward,
    // presses Enter in the search box to take the top row, and returns the dialog's result to
    // ModalScript.
    return [seen](QDialog* d) {
        auto* f = static_cast<frmSearch*>(d);
        seen->caption = f->windowTitle();
        seen->firstText = f->txtSearchStr->text();
        for (int r = 1; r < f->grdDispWindow->Rows(); ++r)
            seen->codes << f->grdDispWindow->TextMatrix(r, 2);
        QTest::keyClick(f->txtSearchStr, Qt::Key_Return);
        return f->result();
    };
}

} // namespace

class TestClsRevenueCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void exactCodeIsTakenWithoutADialog_data();
    void exactCodeIsTakenWithoutADialog();
    void similarCodeOpensThePicker();
    void codeWithAnApostropheFindsItsCentre();
    void unknownCodeIsRefused();
    void cancelledPickerAnswersFalseSilently();
    void typedTextGoesUnchanged();
    void demoCentres();

private:
    std::unique_ptr<TestDb> m_db;
};

// Each test gets a fresh database, so the statement log and the seeded rows start clean.
void TestClsRevenueCode::init()
{
    m_db = std::make_unique<TestDb>();
    addCentres(m_db->conn());
    Global::DbConnection = &m_db->conn();
}

void TestClsRevenueCode::cleanup()
{
    // Forms are unloaded while the connection still exists; the global pointer is cleared before
    // the database is freed, so it never dangles.
    ui::Forms::unloadAll();
    Global::DbConnection = nullptr;
    m_db.reset();
}

void TestClsRevenueCode::exactCodeIsTakenWithoutADialog_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("withItems");
    QTest::addColumn<bool>("inventory");
    QTest::addColumn<QString>("location");
    QTest::newRow("service centre") << "LB" << "LB" << "LABORATORY" << "Y" << false << "";
    QTest::newRow("stock centre") << "PH" << "PH" << "PHARMACY" << "Y" << true << "PHR";
    // Lower case "ph" still finds PH without a dialog, and the ID comes back as stored.
    QTest::newRow("case as stored") << "ph" << "PH" << "PHARMACY" << "Y" << true << "PHR";
    // NL's NULLs read as an empty WithItems, false for SearchInventory and an empty LocationID.
    QTest::newRow("empty fields") << "NL" << "NL" << "UNSET CENTRE" << "" << false << "";
}

void TestClsRevenueCode::exactCodeIsTakenWithoutADialog()
{
    QFETCH(QString, code);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, withItems);
    QFETCH(bool, inventory);
    QFETCH(QString, location);
    MessageScript msgs;
    ModalScript modal; // any dialog fails the test
    clsRevenueCode rc;
    QVERIFY(rc.ValidateRevenue(code));
    QCOMPARE(rc.RevenueID(), id);
    QCOMPARE(rc.Revenue(), name);
    QCOMPARE(rc.WithItems(), withItems);
    QCOMPARE(rc.SearchInventory(), inventory);
    QCOMPARE(rc.LocationID(), location);
    QCOMPARE(modal.shown(), 0);
    QVERIFY(msgs.seen().isEmpty());
}

void TestClsRevenueCode::similarCodeOpensThePicker()
{
    MessageScript msgs;
    Shown seen;
    ModalScript modal;
    modal.then(pickTop(&seen));
    clsRevenueCode rc;
    // "L" matches no code exactly, so the picker opens with "L" in its search box and lists LD
    // then LB; pickTop takes LD.
    const QString typed = QStringLiteral("L");
    QVERIFY(rc.ValidateRevenue(typed));
    QCOMPARE(seen.caption, QStringLiteral("Revenue Codes"));
    QCOMPARE(seen.firstText, QStringLiteral("L"));
    QCOMPARE(seen.codes, (QStringList{ "LD", "LB" }));
    QCOMPARE(rc.RevenueID(), QStringLiteral("LD")); // the picked code, not the typed one
    QCOMPARE(rc.Revenue(), QStringLiteral("LABOR ROOM"));
    QCOMPARE(rc.WithItems(), QStringLiteral("N"));
    QCOMPARE(typed, QStringLiteral("L"));
}

void TestClsRevenueCode::codeWithAnApostropheFindsItsCentre()
{
    MessageScript msgs;
    Shown seen;
    ModalScript modal;
    modal.then(pickTop(&seen));
    clsRevenueCode rc;
    // The apostrophe is searched as typed and finds the name "DOCTOR'S FEE".
    QVERIFY(rc.ValidateRevenue(QStringLiteral("DOCTOR'S")));
    QCOMPARE(seen.codes, (QStringList{ "DF" }));
    QCOMPARE(rc.RevenueID(), QStringLiteral("DF"));
    QCOMPARE(rc.Revenue(), QStringLiteral("DOCTOR'S FEE"));
}

void TestClsRevenueCode::unknownCodeIsRefused()
{
    // A first lookup of PH sets the values that the failed lookup must leave alone.
    clsRevenueCode rc;
    QVERIFY(rc.ValidateRevenue(QStringLiteral("PH")));
    MessageScript msgs;
    msgs.expect(QStringLiteral("Item does not exists."));
    ModalScript modal;
    QVERIFY(!rc.ValidateRevenue(QStringLiteral("ZZ")));
    QCOMPARE(msgs.seen().size(), 1);
    QCOMPARE(msgs.seen().first().text, QStringLiteral("Item does not exists."));
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Tarquel"));
    // The message uses the exclamation icon and an OK button only.
    QCOMPARE(msgs.seen().first().icon(), int(ui::vbExclamation));
    QCOMPARE(msgs.seen().first().buttons(), int(ui::vbOKOnly));
    QCOMPARE(rc.RevenueID(), QStringLiteral("PH")); // unchanged
    QCOMPARE(rc.LocationID(), QStringLiteral("PHR"));
}

void TestClsRevenueCode::cancelledPickerAnswersFalseSilently()
{
    clsRevenueCode rc;
    QVERIFY(rc.ValidateRevenue(QStringLiteral("LB")));
    MessageScript msgs;
    ModalScript modal;
    // Cancelling the picker makes ValidateRevenue return false with no message and keeps LB.
    modal.then([](QDialog* d) {
        static_cast<frmSearch*>(d)->cmdCancel_Click();
        return d->result();
    });
    QVERIFY(!rc.ValidateRevenue(QStringLiteral("LA")));
    QCOMPARE(modal.shown(), 1);
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(rc.RevenueID(), QStringLiteral("LB"));
}

void TestClsRevenueCode::typedTextGoesUnchanged()
{
    MessageScript msgs;
    m_db->conn().setRecording(true);
    Shown seen;
    ModalScript modal;
    modal.then(pickTop(&seen));
    clsRevenueCode rc;
    QVERIFY(rc.ValidateRevenue(QStringLiteral("la ")));
    const QStringList log = m_db->conn().statementLog();
    // Three searches run on the typed text, untrimmed and in its own case, with modes '1', '2' and
    // '0'; after the pick, a last mode '1' search runs on the picked code LD.
    QVERIFY(log.size() >= 4);
    QCOMPARE(log[0], QStringLiteral("Velmora..spKidney_SearchRevenue '1','la '"));
    QCOMPARE(log[1], QStringLiteral("Velmora..spKidney_SearchRevenue '2','la '"));
    QCOMPARE(log[2], QStringLiteral("Velmora..spKidney_SearchRevenue '0','la '"));
    QCOMPARE(seen.firstText, QStringLiteral("la "));
    QCOMPARE(log.last(), QStringLiteral("Velmora..spKidney_SearchRevenue '1','LD'"));
}

void TestClsRevenueCode::demoCentres()
{
    // The demo database brings its own centres, KM and HM, neither seeded by addCentres; cleanup
    // clears the pointer afterwards.
    TestDb demo(true);
    Global::DbConnection = &demo.conn();
    MessageScript msgs;
    ModalScript modal;
    clsRevenueCode rc;
    QVERIFY(rc.ValidateRevenue(QStringLiteral("KM")));
    QCOMPARE(rc.Revenue(), QStringLiteral("HEMODIALYSIS MEDICINES"));
    QVERIFY(rc.SearchInventory());
    QCOMPARE(rc.LocationID(), QStringLiteral("199"));
    // A second lookup on the same object replaces the first: HM has no inventory search and an
    // empty location.
    QVERIFY(rc.ValidateRevenue(QStringLiteral("HM")));
    QVERIFY(!rc.SearchInventory());
    QCOMPARE(rc.LocationID(), QString());
    QCOMPARE(modal.shown(), 0);
}

QTEST_MAIN(TestClsRevenueCode)
#include "tst_clsrevenuecode.moc"
