// The drug master, the drug pick list and the code search on a small inventory:
// look-ups per stock location, the pick lists, stock-card movements.
#include "TestSupport.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ListDrugs.h"
#include "platform/components/ListGeneric.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include <QPushButton>
#include <QTest>

using namespace testsupport;

// Exercises DrugMaster, ListDrugs and CodeSearch together on a small inventory that is seeded anew
// for each test. init builds a fresh TestDb, loads item masters, per-location prices, doctors,
// section revenues, generics and dosages, and attaches all three components to that connection;
// cleanup releases them before the database. The pick-list tests script the PickListDialog through
// ModalScript and read the offered codes from its grid. The stock-card tests append movements
// through DrugMaster::AppendStockCard, or call the stored procedure directly, and then read back
// or count the rows.
class TestDrugMaster : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchDrugByLocation_data();
    void searchDrugByLocation();
    void pickListShowsOnlyTheLocation();
    void pickListCancelledAnswersEmpty();
    void stockMovementsKeepTheirSigns_data();
    void stockMovementsKeepTheirSigns();
    void stockMovementNeedsItemLocationAndReference();
    void stockMovementWithABadNumberLeavesNoRow_data();
    void stockMovementWithABadNumberLeavesNoRow();
    void doctorFoundByCodeWithoutAList();
    void doctorPickedFromTheList();
    void sectionItemWithItsRates();
    void sectionItemOfAnotherDepartmentIsNotFound();
    void genericSearch_data();
    void genericSearch();
    void genericListOffersGenericNames();
    void plainListWithoutLocationOffersEveryStockedItem();
    void dosageWithItsFrequency();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<components::DrugMaster> m_drug;
    std::unique_ptr<components::ListDrugs> m_list;
    std::unique_ptr<components::CodeSearch> m_search;
};

void TestDrugMaster::init()
{
    // A new database for each test keeps stock-card rows from one test out of the next; several
    // tests assert counts of zero or one.
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    // Status 0 is active and 1 inactive; SP999 is stocked at location 200 but never appears in a
    // pick list.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, InventoryCode, Status) VALUES "
              "('MD210','HEPARIN 5000 IU','PH',0), ('SP110','DIALYZER 1.6','CS',0), ('SP999','OLD LINE','CS',1)");
    // MD210 has two locations with different prices, and SP110 and SP999 share location 200; the
    // location tests rely on both facts.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvItemLocation (ItemID, LocationID, SellingPriceIn, SellingPriceOut) VALUES "
              "('MD210','199',350,320), ('MD210','PHR',380,360), ('SP110','200',1800,1700), ('SP999','200',10,10)");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES "
              "('D1','Villanueva','Ramon','Tolentino'), ('D2','Santiago','Carmela','Abad')");
    // HD01 exists under two revenue sections, so the section set through OtherSectionID decides
    // which description and rates come back.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, RateB, RateC, RateD, "
              "RateE) VALUES ('HM','HD01','HEMODIALYSIS 4 HOURS',3500,3700,3900,4200,4500), "
              "('TQ','HD01','CHAIR FEE',500,550,600,650,700)");
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvClassification (ClassificationID, ClassificationName) VALUES "
              "('AN','ANALGESIC')");
    // 500109 is inactive and 500102 has no classification, covering the two edge cases of the
    // generic search.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationID, Status) VALUES "
              "('500101','PARACETAMOL','AN',0), ('500102','AMLODIPINE',NULL,0), ('500109','PHENACETIN','AN',1)");
    // Q4 has status 'I': SearchListing does not take it by its code, though FindListing still
    // finds it.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency, Status) VALUES "
              "('TID','THREE TIMES A DAY','3','A'), ('Q4','EVERY 4 HOURS','6','I')");
    m_drug = std::make_unique<components::DrugMaster>();
    m_drug->attach(&c);
    m_list = std::make_unique<components::ListDrugs>();
    m_list->attach(&c);
    m_search = std::make_unique<components::CodeSearch>();
    m_search->attach(&c);
}

void TestDrugMaster::cleanup()
{
    // The components are released before m_db, so none of them is left attached to a destroyed
    // connection.
    m_search.reset();
    m_list.reset();
    m_drug.reset();
    m_db.reset();
}

void TestDrugMaster::searchDrugByLocation_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("priceIn");
    QTest::addColumn<double>("priceOut");
    QTest::newRow("unit medicines") << "MD210" << "199" << true << 350.0 << 320.0;
    QTest::newRow("same item, pharmacy prices") << "MD210" << "PHR" << true << 380.0 << 360.0;
    // The blanks around both the code and the location are trimmed before the look-up, giving the
    // prices of location 199.
    QTest::newRow("blanks around") << " MD210 " << "199 " << true << 350.0 << 320.0;
    // MD210 has no row at location 200, so the search fails even though the item exists in the
    // master.
    QTest::newRow("not stocked there") << "MD210" << "200" << false << 0.0 << 0.0;
    QTest::newRow("unknown code") << "XX1" << "199" << false << 0.0 << 0.0;
}

void TestDrugMaster::searchDrugByLocation()
{
    QFETCH(QString, code);
    QFETCH(QString, location);
    QFETCH(bool, found);
    QFETCH(double, priceIn);
    QFETCH(double, priceOut);
    // SearchDrug takes the item code and the location, and answers whether the item is stocked
    // there; the item fields are checked only when it is.
    QCOMPARE(m_drug->Drug.SearchDrug(code, location), found);
    if (found) {
        QCOMPARE(m_drug->Drug.DrugCode, QStringLiteral("MD210"));
        QCOMPARE(m_drug->Drug.DrugName, QStringLiteral("HEPARIN 5000 IU"));
        QCOMPARE(m_drug->Drug.Invent.SellingPriceIn, priceIn);
        QCOMPARE(m_drug->Drug.Invent.SellingPriceOut, priceOut);
    }
}

void TestDrugMaster::pickListShowsOnlyTheLocation()
{
    ModalScript modal;
    QStringList listed;
    QString caption;
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::PickListDialog*>(d);
        // The caption is captured to prove that ListTitle reached the dialog.
        caption = dlg->windowTitle();
        for (int r = 1; r < dlg->grdList->Rows(); ++r)
            listed << dlg->grdList->TextMatrix(r, 1);
        dlg->grdList->setRow(1);
        dlg->cmdSelect->click();
        return int(QDialog::Accepted);
    });
    // ListTitle sets the caption used by the next ShowList call.
    m_list->ListTitle(QStringLiteral("Velmora Supplies"));
    // A number (not a name) starts the list with every item of the location.
    QCOMPARE(m_list->ShowList(QStringLiteral("0"), false, QStringLiteral("200")), QStringLiteral("SP110"));
    QCOMPARE(caption, QStringLiteral("Velmora Supplies"));
    // SP999 is at location 200 but inactive, and MD210 is not stocked there, so SP110 is the only
    // entry.
    QCOMPARE(listed, QStringList { "SP110" });   // inactive items and other locations are not offered
    QVERIFY(modal.allConsumed());
}

void TestDrugMaster::pickListCancelledAnswersEmpty()
{
    ModalScript modal;
    modal.then([](QDialog* d) {
        auto* dlg = static_cast<components::PickListDialog*>(d);
        dlg->cmdCancel->click();
        return int(QDialog::Rejected);
    });
    // Cancelling the list makes ShowList return an empty string instead of any code.
    QCOMPARE(m_list->ShowList(QStringLiteral("HEP"), false, QStringLiteral("199")), QString());
}

void TestDrugMaster::stockMovementsKeepTheirSigns_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("storedKind");
    // An empty kind is stored as D, both for a charge and for a package reversal, and the reversal
    // keeps its negative quantity and amount. A cancellation given as C keeps a positive quantity
    // with a negative amount.
    QTest::newRow("charge") << 2.0 << 700.0 << "" << "D";
    QTest::newRow("package reversal") << -2.0 << -700.0 << "" << "D";
    QTest::newRow("cancellation") << 2.0 << -700.0 << "C" << "C";
}

void TestDrugMaster::stockMovementsKeepTheirSigns()
{
    QFETCH(double, quantity);
    QFETCH(double, amount);
    QFETCH(QString, kind);
    QFETCH(QString, storedKind);
    // Only the fields set here are filled; PackageID is left unset and must come back NULL.
    components::StockMovement m;
    m.HospitalNumber = "H1";
    m.AdmissionNumber = "5001";
    m.ItemID = "MD210";
    m.TransDate = QDateTime(QDate(2026, 3, 15), QTime(14, 5, 9));
    m.RefNum = "C1001K";
    m.Quantity = quantity;
    m.Amount = amount;
    m.EmployeeCode = "1001";
    m.LocationID = "199";
    m.RoomID = "301";
    m.StockType = "PH";
    m.MovementKind = kind;
    m.PatientType = "I";
    // The same movement is appended twice to show that each append adds a row and that the
    // returned ids rise by one per append.
    const qint64 first = m_drug->AppendStockCard(m);
    const qint64 second = m_drug->AppendStockCard(m);
    QVERIFY(first > 0);
    QCOMPARE(second, first + 1);
    // The first row is read back by the id that AppendStockCard returned.
    db::Recordset rs = testsupport::exec(m_db->conn(),
        "SELECT ItemID, Refnum, Quantity, Amount, TransType, LocationID, TransDate, PackageID "
        "FROM INVENTORY..tq_StockCardMovement WHERE StockcardID = ?", { first });
    QVERIFY(!rs.EOF_());
    QCOMPARE(rs.Text("ItemID"), QStringLiteral("MD210"));
    QCOMPARE(rs.Text("Refnum"), QStringLiteral("C1001K"));
    QCOMPARE(rs.Num("Quantity"), quantity);
    QCOMPARE(rs.Num("Amount"), amount);
    QCOMPARE(rs.Text("TransType"), storedKind);
    QCOMPARE(rs.Text("LocationID"), QStringLiteral("199"));
    // TransDate comes back as text with the seconds kept.
    QCOMPARE(rs.Text("TransDate"), QStringLiteral("2026-03-15 14:05:09"));
    QVERIFY(rs.IsNull("PackageID"));
}

void TestDrugMaster::stockMovementNeedsItemLocationAndReference()
{
    components::StockMovement m;
    m.ItemID = "MD210";
    m.RefNum = "C1K";
    QVERIFY_THROWS_EXCEPTION(db::DbError, m_drug->AppendStockCard(m));   // no location
    // The refused call leaves no partial movement row behind.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM INVENTORY..tq_StockCardMovement").toInt(), 0);
}

void TestDrugMaster::stockMovementWithABadNumberLeavesNoRow_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    // The database error names the argument that failed and quotes its value; the test matches it
    // by substring.
    QTest::newRow("quantity") << "2 boxes" << "700" << "varchar to numeric (quantity '2 boxes')";
    QTest::newRow("amount") << "2" << "P700" << "varchar to numeric (amount 'P700')";
}

// Called on its own, outside any transaction of the caller's.
void TestDrugMaster::stockMovementWithABadNumberLeavesNoRow()
{
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    db::Connection& c = m_db->conn();
    // With no transaction open on the connection, the zero counts after the error can come only
    // from the procedure discarding its own partial rows in both tables.
    QVERIFY(!c.InTransaction());
    // The arguments are positional strings that the procedure converts itself; index 5 holds the
    // quantity and index 6 the amount.
    QStringList args{ "H1", "5001", "MD210", "03/15/2026 02:05:09 PM", "C1001K", quantity, amount, "1001", "",
                            "199", "301", "PH", "", "I", "" };
    try {
        c.Execute(db::SpCall(QStringLiteral("INVENTORY..tq_AppendStockCard"), args));
        QFAIL("a movement with a value that is not a number was stored");
    } catch (const db::DbError& e) {
        // The full description is printed when the expected part is missing, to show which
        // conversion failed.
        QVERIFY2(e.description().contains(message), qPrintable(e.description()));
    }
    QCOMPARE(m_db->scalar("SELECT count(*) FROM INVENTORY..tbInvStockcard").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM INVENTORY..tq_StockCardMovement").toInt(), 0);
    // The failure must not leave a transaction open on the connection.
    QVERIFY(!c.InTransaction());
    // the same call with numbers stores both rows
    args[5] = QStringLiteral("2");
    args[6] = QStringLiteral("700");
    c.Execute(db::SpCall(QStringLiteral("INVENTORY..tq_AppendStockCard"), args));
    // One successful call writes exactly one row to the stock card and one to the movement table.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM INVENTORY..tbInvStockcard").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM INVENTORY..tq_StockCardMovement").toInt(), 1);
}

void TestDrugMaster::doctorFoundByCodeWithoutAList()
{
    ModalScript modal;   // no dialog expected
    // The lower-case code with a trailing blank still matches D2 exactly, so the doctor is taken
    // without a list.
    QVERIFY(m_search->SearchListing(QStringLiteral("d2 "), components::CodeSearch::ListingDoctor));
    QCOMPARE(modal.shown(), 0);
    QCOMPARE(m_search->DoctorRecord.ResultCode, QStringLiteral("D2"));
    QCOMPARE(m_search->DoctorRecord.LastName, QStringLiteral("Santiago"));
    QCOMPARE(m_search->DoctorRecord.FirstName, QStringLiteral("Carmela"));
    QCOMPARE(m_search->DoctorRecord.MiddleName, QStringLiteral("Abad"));
}

void TestDrugMaster::doctorPickedFromTheList()
{
    ModalScript modal;
    QStringList listed;
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::PickListDialog*>(d);
        for (int r = 1; r < dlg->grdList->Rows(); ++r)
            listed << dlg->grdList->TextMatrix(r, 1);
        dlg->grdList->setRow(1);
        dlg->cmdSelect->click();
        return int(QDialog::Accepted);
    });
    // "VILL" matches only D1's last name; the list still opens for that one doctor, and row 1
    // takes it.
    QVERIFY(m_search->SearchListing(QStringLiteral("VILL"), components::CodeSearch::ListingDoctor));
    QCOMPARE(listed, QStringList { "D1" });
    QCOMPARE(m_search->DoctorRecord.ResultCode, QStringLiteral("D1"));
}

void TestDrugMaster::sectionItemWithItsRates()
{
    // OtherSectionID chooses the revenue section searched by ListingSectionItems, and it must be
    // set before SearchListing.
    m_search->OtherSectionID(QStringLiteral("HM"));
    QVERIFY(m_search->SearchListing(QStringLiteral("HD01"), components::CodeSearch::ListingSectionItems));
    const auto& r = m_search->OtherRevenueRecord;
    QCOMPARE(r.OtherRevenue, QStringLiteral("HEMODIALYSIS 4 HOURS"));
    // All five rates come from the HM row, not from the TQ row with the same item id.
    QCOMPARE(QList<double>({ r.RateA, r.RateB, r.RateC, r.RateD, r.RateE }),
             QList<double>({ 3500, 3700, 3900, 4200, 4500 }));
}

void TestDrugMaster::sectionItemOfAnotherDepartmentIsNotFound()
{
    // A department that lists no services offers no (empty) pick list.
    ModalScript modal;
    m_search->OtherSectionID(QStringLiteral("LB"));
    // LB has no service rows at all, so even an existing item id of another section is not found
    // and no list opens.
    QVERIFY(!m_search->SearchListing(QStringLiteral("HD01"), components::CodeSearch::ListingSectionItems));
    QCOMPARE(modal.shown(), 0);
    // One that lists some offers them for letters of their names; for a code
    // none of them holds it says so, without a list.
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::PickListDialog*>(d);
        dlg->cmdCancel->click();
        return int(QDialog::Rejected);
    });
    m_search->OtherSectionID(QStringLiteral("HM"));
    // Letters of a name open the list; cancelling it makes SearchListing answer false.
    QVERIFY(!m_search->SearchListing(QStringLiteral("H"), components::CodeSearch::ListingSectionItems));
    QCOMPARE(modal.shown(), 1);
    MessageScript messages;
    messages.expect(QStringLiteral("Nothing was found for \"LB1234\"."));
    // A text that is neither a listed code nor a name match gives the message and no list, so the
    // dialog count stays at one.
    QVERIFY(!m_search->SearchListing(QStringLiteral("LB1234"), components::CodeSearch::ListingSectionItems));
    QCOMPARE(modal.shown(), 1);
    QVERIFY(messages.allConsumed());
}

void TestDrugMaster::genericSearch_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("classification");
    // The blanks are trimmed before the look-up, and GenericID is compared with the trimmed text.
    QTest::newRow("with its classification") << " 500101 " << true << "PARACETAMOL" << "ANALGESIC";
    QTest::newRow("without classification") << "500102" << true << "AMLODIPINE" << "";
    QTest::newRow("inactive") << "500109" << false << "" << "";
    // Stock item codes are not looked up as generic ids.
    QTest::newRow("a stock code is no generic") << "MD210" << false << "" << "";
    // A text of blanks only finds nothing.
    QTest::newRow("blank") << "  " << false << "" << "";
}

void TestDrugMaster::genericSearch()
{
    QFETCH(QString, code);
    QFETCH(bool, found);
    QFETCH(QString, name);
    QFETCH(QString, classification);
    QCOMPARE(m_drug->Drug.Generic.Search(code), found);
    if (found) {
        QCOMPARE(m_drug->Drug.Generic.GenericID, code.trimmed());
        QCOMPARE(m_drug->Drug.Generic.GenericName, name);
        QCOMPARE(m_drug->Drug.Generic.ClassificationName, classification);
    }
}

void TestDrugMaster::genericListOffersGenericNames()
{
    // A local ListGeneric on the same connection; it must be attached before ShowList.
    components::ListGeneric generic;
    generic.attach(&m_db->conn());
    ModalScript modal;
    QStringList listed;
    QString caption;
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::PickListDialog*>(d);
        caption = dlg->windowTitle();
        for (int r = 1; r < dlg->grdList->Rows(); ++r)
            listed << dlg->grdList->TextMatrix(r, 1) + " " + dlg->grdList->TextMatrix(r, 2);
        // The list is not in id order, since AMLODIPINE comes first, so grid row 2 is 500101.
        dlg->grdList->setRow(2);
        dlg->cmdSelect->click();
        return int(QDialog::Accepted);
    });
    // No location: generic names are not stocked anywhere.
    QCOMPARE(generic.ShowList(QStringLiteral("0"), false, QString()), QStringLiteral("500101"));
    QCOMPARE(caption, QStringLiteral("Generic Names"));
    // The inactive PHENACETIN is left out of the list.
    QCOMPARE(listed, (QStringList{ "500102 AMLODIPINE", "500101 PARACETAMOL" }));
}

void TestDrugMaster::plainListWithoutLocationOffersEveryStockedItem()
{
    ModalScript modal;
    QStringList listed;
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::PickListDialog*>(d);
        for (int r = 1; r < dlg->grdList->Rows(); ++r)
            listed << dlg->grdList->TextMatrix(r, 1);
        dlg->cmdCancel->click();
        return int(QDialog::Rejected);
    });
    // An empty text with no location opens the list of every active stocked item; cancelling it
    // returns an empty string.
    QCOMPARE(m_list->ShowList(QString(), false, QString()), QString());
    // each item once, though stocked at two locations; inactive ones left out
    QCOMPARE(listed, (QStringList{ "SP110", "MD210" }));
}

void TestDrugMaster::dosageWithItsFrequency()
{
    // The lower-case code is taken as TID, along with its dosage text and frequency.
    QVERIFY(m_search->SearchListing(QStringLiteral("tid"), components::CodeSearch::ListingDosage));
    QCOMPARE(m_search->DosageRecord.ResultCode, QStringLiteral("TID"));
    QCOMPARE(m_search->DosageRecord.Dosage, QStringLiteral("THREE TIMES A DAY"));
    QCOMPARE(m_search->DosageRecord.Frequency, QStringLiteral("3"));
    // An inactive dosage is not taken by its code: nothing is found, and no
    // empty list opens.
    ModalScript modal;
    MessageScript messages;
    messages.expect(QStringLiteral("Nothing was found for \"Q4\"."));
    QVERIFY(!m_search->SearchListing(QStringLiteral("Q4"), components::CodeSearch::ListingDosage));
    QCOMPARE(modal.shown(), 0);
    QVERIFY(messages.allConsumed());
    // Unlike SearchListing, FindListing finds the inactive dosage by its code.
    QVERIFY(m_search->FindListing(QStringLiteral("Q4"), components::CodeSearch::ListingDosage));
}

QTEST_MAIN(TestDrugMaster)
#include "tst_drugmaster.moc"
