// The central-supply and pharmacy request entries in their windows: amounts
// that follow the code, the quantity and the dosage; quantities; the generic
// flag; Save refusing unfinished rows, closing with nothing to save, after a failure;
// the patient values of the saved lines.
#include "Session.h"
#include "TestSupport.h"
#include "ProcOverride.h"
#include "common/CurrentPatient.h"
#include "platform/components/ListGeneric.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "requests/frmCSREntry.h"
#include "requests/frmPHEntry.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// Cancels a pick list.
int cancelPick(QDialog* d)
{
    // Only a PickListDialog gets its Cancel clicked, and Rejected is returned in every case.
    if (auto* p = qobject_cast<components::PickListDialog*>(d))
        p->cmdCancel->click();
    return QDialog::Rejected;
}

// Columns 1 to 5 of a row, and the generic flag of the pharmacy grid.
QString rowText(const SupplyEntryForm* w, int row)
{
    QStringList cells;
    for (int c = SupplyEntryForm::ColCode; c <= SupplyEntryForm::ColAmount; ++c)
        cells << w->mshflexEntry->TextMatrix(row, c);
    if (w->kind() == SupplyRequests::Kind::Pharmacy)
        cells << w->mshflexEntry->TextMatrix(row, frmPHEntry::ColGeneric);
    return cells.join('|');
}

} // namespace

// Drives frmCSREntry and frmPHEntry, both through SupplyEntryForm, with scripted keys and scripted
// message-box answers, then checks the grid cells and the lines written to
// STATION..tbNurseLogBook.
class TestFrmSupplyEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void amounts_data();
    void amounts();
    void genericFlag_data();
    void genericFlag();
    void freeItem();
    void exemptCellsTakeNoEditor();
    void homeAndEnd_data();
    void homeAndEnd();
    void incompleteRowsAreRefusedByName();
    void nothingToSaveClosesTheWindow_data();
    void nothingToSaveClosesTheWindow();
    void closeAsksBeforeLeaving();
    void aFailedSaveKeepsEverything();
    void savedLinesCarryTheWorkstationsPatient();

private:
    template <class W> W* open();
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    // Owns the open entry window, so cleanup can destroy it before the workstation form, session
    // and database.
    std::unique_ptr<SupplyEntryForm> m_entry;
};

// Seeds two admissions in one room, three central-supply items (GLOVES has Status 1), two pharmacy
// items, one generic with a classification, and dosages whose frequencies are 3, 2 and NOW.
void TestFrmSupplyEntry::init()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
              "('1001','Maria','Reyes','MSR')");
    testsupport::exec(c, "INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('1001','|1|')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('000123','Dela Cruz','Juan'), "
              "('000456','Santos','Ana')");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('301','C','3S')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AttendingDr1) VALUES "
              "('24000077','000123','2024-03-01 08:00:00','301','2101'), "
              "('24000088','000456','2024-03-02 08:00:00','301','2202')");
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, InventoryCode, Status) VALUES "
              "('300101','SYRINGE 10 ML','CS',0), ('300102','IV CANNULA G18','CS',0), ('300105','GLOVES','CS',1), "
              "('400101','PARACETAMOL 500 MG','PH',0), ('400102','AMLODIPINE 5 MG','PH',0)");
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvItemLocation (ItemID, LocationID, SellingPriceIn, SellingPriceOut) VALUES "
              "('300101','21',12.5,12), ('300102','21',45,40), ('300105','21',250,240), "
              "('400101','PHR',5.5,5), ('400102','PHR',12,11)");
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvClassification (ClassificationID, ClassificationName) VALUES ('AN','ANALGESIC')");
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationID) VALUES "
              "('500101','PARACETAMOL','AN')");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES ('TID','THREE TIMES A DAY','3'), "
              "('BID','TWICE A DAY','2'), ('STAT','AT ONCE','NOW')");
    m_session = std::make_unique<Session>(*m_db);
    // The first admission is selected as an in-patient and loaded into frmFinal; its timer is
    // stopped first so it cannot fire during a test.
    CurrentPatient::SelectedAdmissionNumber = "24000077";
    CurrentPatient::SelectedHospitalNumber = "000123";
    CurrentPatient::SelectedKind = PatientTypes::Kind::InPatient;
    frmFinal* f = ui::Forms::get<frmFinal>();
    f->Timer1->stop();
    f->LoadPatient();
}

void TestFrmSupplyEntry::cleanup()
{
    // Teardown runs in reverse order of creation: entry window, workstation form, session, then
    // database.
    m_entry.reset();
    ui::Forms::unload<frmFinal>();
    m_session.reset();
    m_db.reset();
}

// Replacing m_entry deletes any earlier window. A nullptr is returned when activation times out,
// so the caller's QVERIFY fails.
template <class W> W* TestFrmSupplyEntry::open()
{
    auto* w = new W();
    m_entry.reset(w);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    return w;
}

// Plain strings are typed and bracketed names are special keys. The amount is the quantity times
// SellingPriceIn, or the unit price when there is no quantity: 3 x 12.5 = 37.5, 2.5 x 12.5 =
// 31.25, 1000 x 12.5 = 12500, and TID's 3 x 5.5 = 16.5.
void TestFrmSupplyEntry::amounts_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<QStringList>("keys");
    // code|description|dosage|quantity|amount, and the generic flag of the pharmacy grid
    QTest::addColumn<QString>("row1");
    QTest::addColumn<QString>("message");
    QTest::newRow("supply: code: the unit price") << false
        << QStringList{ "300101", "<Enter>" } << "300101|SYRINGE 10 ML|||12.5" << "";
    QTest::newRow("supply: quantity 3") << false
        << QStringList{ "300101", "<Enter>", "3", "<Enter>" } << "300101|SYRINGE 10 ML||3|37.5"
        << "";
    // Home from the remarks goes back to the quantity, so the second quantity replaces the first:
    // 2 x 12.5 = 25.
    QTest::newRow("supply: quantity entered again") << false
        << QStringList{ "300101", "<Enter>", "3", "<Enter>", "<Home>", "<Clear>", "2", "<Enter>" }
        << "300101|SYRINGE 10 ML||2|25" << "";
    // Two Homes reach the code; the new item keeps quantity 3 and is priced again: 3 x 45 = 135.
    QTest::newRow("supply: a new code keeps the quantity and prices it") << false
        << QStringList{ "300101", "<Enter>", "3", "<Enter>", "<Home>", "<Home>", "<Clear>", "300102", "<Enter>" }
        << "300102|IV CANNULA G18||3|135" << "";
    // End from an empty code jumps to the quantity; the quantity typed first is priced once the
    // code arrives: 4 x 12.5 = 50.
    QTest::newRow("supply: quantity typed before the code") << false
        << QStringList{ "<End>", "4", "<Enter>", "<Home>", "<Home>", "300101", "<Enter>" }
        << "300101|SYRINGE 10 ML||4|50" << "";
    QTest::newRow("supply: decimal quantity, stored normalised") << false
        << QStringList{ "300101", "<Enter>", "02.50", "<Enter>" } << "300101|SYRINGE 10 ML||2.5|31.25" << "";
    QTest::newRow("supply: zero refused") << false
        << QStringList{ "300101", "<Enter>", "0", "<Enter>" } << "300101|SYRINGE 10 ML|||12.5"
        << "Line 1: Quantity should be greater than zero!";
    // figures that are none are named as typed
    QTest::newRow("supply: fraction refused") << false
        << QStringList{ "300101", "<Enter>", "1/2", "<Enter>" }
        << "300101|SYRINGE 10 ML|||12.5" << "Line 1: \"1/2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
    // A refused quantity leaves the stored 3 and its amount 37.5 unchanged.
    QTest::newRow("supply: a refused quantity leaves the stored one") << false
        << QStringList{ "300101", "<Enter>", "3", "<Enter>", "<Home>", "<Clear>", "3/", "<Enter>" }
        << "300101|SYRINGE 10 ML||3|37.5" << "Line 1: \"3/\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
    QTest::newRow("supply: thousands separated") << false
        << QStringList{ "300101", "<Enter>", "1,000", "<Enter>" } << "300101|SYRINGE 10 ML||1000|12500" << "";
    QTest::newRow("supply: unknown code") << false
        << QStringList{ "999999", "<Enter>" } << "999999||||" << "Line 1: Code Not Exists!";
    QTest::newRow("supply: inactive item") << false
        << QStringList{ "300105", "<Enter>" } << "300105||||"
        << "Line 1: Record is inactive...please reenter...";
    // 400101 is stocked only at the pharmacy location, so central supply reports it as unknown.
    QTest::newRow("supply: not stocked by central supply") << false
        << QStringList{ "400101", "<Enter>" } << "400101||||"
        << "Line 1: Code Not Exists!";
    QTest::newRow("medicine: stock item: price, flag 0, then the dosage") << true
        << QStringList{ "400101", "<Enter>" } << "400101|PARACETAMOL 500 MG|||5.5|0" << "";
    QTest::newRow("medicine: the dosage's frequency is the quantity and prices it") << true
        << QStringList{ "400101", "<Enter>", "TID", "<Enter>" } << "400101|PARACETAMOL 500 MG|TID|3|16.5|0" << "";
    QTest::newRow("medicine: another dosage replaces the quantity and the amount") << true
        << QStringList{ "400101", "<Enter>", "TID", "<Enter>", "<Home>", "<Clear>", "BID", "<Enter>" }
        << "400101|PARACETAMOL 500 MG|BID|2|11|0" << "";
    QTest::newRow("medicine: a quantity typed after the dosage") << true
        << QStringList{ "400101", "<Enter>", "TID", "<Enter>", "<Clear>", "2.5", "<Enter>" }
        << "400101|PARACETAMOL 500 MG|TID|2.5|13.75|0" << "";
    // NOW is not a number, so the quantity is left empty and the amount stays at the unit price,
    // 5.5.
    QTest::newRow("medicine: a frequency that is no quantity leaves it to the nurse") << true
        << QStringList{ "400101", "<Enter>", "STAT", "<Enter>" } << "400101|PARACETAMOL 500 MG|STAT||5.5|0" << "";
    // One refusal, one box: the dosage's pick list finding nothing says
    // nothing of its own.
    QTest::newRow("medicine: a dosage nothing is found for") << true
        << QStringList{ "400101", "<Enter>", "ZZQ", "<Enter>" } << "400101|PARACETAMOL 500 MG|||5.5|0"
        << "Line 1: Dosage Code Does not Exist !";
    // The dosage and its quantity 3 stay on the row while the new item is priced: 3 x 12 = 36.
    QTest::newRow("medicine: a new code on a dosed row") << true
        << QStringList{ "400101", "<Enter>", "TID", "<Enter>", "<Home>", "<Home>", "<Clear>", "400102", "<Enter>" }
        << "400102|AMLODIPINE 5 MG|TID|3|36|0" << "";
}

// With a message expected, exactly one box must appear and match it; otherwise no box may appear
// at all.
void TestFrmSupplyEntry::amounts()
{
    QFETCH(bool, pharmacy);
    QFETCH(QStringList, keys);
    QFETCH(QString, row1);
    QFETCH(QString, message);
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);
    // The static_cast gives both branches of the conditional the same pointer type.
    SupplyEntryForm* w = pharmacy ? static_cast<SupplyEntryForm*>(open<frmPHEntry>()) : open<frmCSREntry>();
    QVERIFY(w);
    QCOMPARE(QApplication::focusWidget(), w->txtEntry);
    playKeys(w->txtEntry, keys);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), message.isEmpty() ? 0 : 1);
    QCOMPARE(rowText(w, 1), row1);
}

// With the by-generic setting, a generic code shows its name with the classification, amount 0 and
// flag 1. A stock item gets dosage PRN, quantity 1 and an empty flag, unlike the "0" it gets
// without the setting.
void TestFrmSupplyEntry::genericFlag_data()
{
    QTest::addColumn<bool>("byGeneric");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("row1");
    QTest::newRow("generic entry: flag 1, no price") << true << QStringList{ "500101", "<Enter>" }
                                                     << "500101|PARACETAMOL(ANALGESIC)|||0|1";
    QTest::newRow("stock item by generic: PRN, one, no flag") << true << QStringList{ "400101", "<Enter>" }
                                                               << "400101|PARACETAMOL 500 MG|PRN|1|5.5|";
    QTest::newRow("generic, then a stock item on the same row: the generic flag does not stay")
        << true << QStringList{ "500101", "<Enter>", "<Home>", "<Clear>", "400102", "<Enter>" }
        << "400102|AMLODIPINE 5 MG|PRN|1|12|";
    QTest::newRow("stock item, then a generic entry on the same row: flag 1, no price")
        << true << QStringList{ "400102", "<Enter>", "<Home>", "<Clear>", "500101", "<Enter>" }
        << "500101|PARACETAMOL(ANALGESIC)|PRN|1|0|1";
    // F3 on row 1 empties every cell, the flag included.
    QTest::newRow("F3 on the first row clears the flag")
        << true << QStringList{ "500101", "<Enter>", "<F3>" } << "|||||";
    QTest::newRow("without the setting the generic code is unknown") << false << QStringList{ "500101", "<Enter>" }
                                                                     << "500101|||||";
}

// The ListGeneric picker is installed and attached to the test connection only when the setting is
// on. acceptAll answers every box: with the setting on none may appear, and with it off at least
// one must.
void TestFrmSupplyEntry::genericFlag()
{
    QFETCH(bool, byGeneric);
    QFETCH(QStringList, keys);
    QFETCH(QString, row1);
    Global::PharmacyByGeneric = byGeneric;
    if (byGeneric) {
        Global::DrugPicker = std::make_unique<components::ListGeneric>();
        Global::DrugPicker->attach(&m_db->conn());
    }
    MessageScript msgs;
    msgs.acceptAll();
    frmPHEntry* w = open<frmPHEntry>();
    QVERIFY(w);
    playKeys(w->txtEntry, keys);
    QCOMPARE(rowText(w, 1), row1);
    QCOMPARE(msgs.seen().isEmpty(), byGeneric);
}

// After a stock row dosed TID, three Enters end on row 2 at the code. The free item 00 then stops
// at the description, which a stock row skips.
void TestFrmSupplyEntry::freeItem()
{
    MessageScript msgs;
    frmPHEntry* w = open<frmPHEntry>();
    QVERIFY(w);
    // A stock item first makes the description exempt on stock rows...
    playKeys(w->txtEntry, { "400101", "<Enter>", "TID", "<Enter>", "<Enter>", "<Enter>" });
    QCOMPARE(w->mshflexEntry->Row(), 2);
    QCOMPARE(w->mshflexEntry->Col(), int(SupplyEntryForm::ColCode));
    // ...but a free item's description and amount are typed.
    playKeys(w->txtEntry, { "00", "<Enter>" });
    QCOMPARE(w->mshflexEntry->Col(), int(SupplyEntryForm::ColDescription));
    playKeys(w->txtEntry, { "patient's own insulin", "<Enter>", "BID", "<Enter>", "<Enter>" });
    // A free item has no price: its amount stays 0 and takes no editor, so
    // nothing typed there is silently dropped; Enter goes on to the remarks.
    QCOMPARE(w->mshflexEntry->Col(), int(SupplyEntryForm::ColRemarks));
    // The 999 lands in the remarks, which shows the amount took no editor. The remarks are emptied
    // again before Save.
    playKeys(w->txtEntry, { "999", "<Enter>" });
    QCOMPARE(w->mshflexEntry->TextMatrix(2, SupplyEntryForm::ColRemarks), QStringLiteral("999"));
    w->mshflexEntry->setTextMatrix(2, SupplyEntryForm::ColRemarks, QString());
    QCOMPARE(rowText(w, 2), QStringLiteral("00|PATIENT'S OWN INSULIN|BID|2|0|"));
    // The stored lines keep the upper-cased description and amounts 16.5 and 0; the stock line's
    // generic flag is 0 and the free item's is empty.
    w->cmdMedOption[0]->click();
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    db::Recordset rs = testsupport::exec(m_db->conn(),
        "SELECT ItemID, Description, Amount, IsGeneric FROM STATION..tbNurseLogBook ORDER BY LogID");
    QStringList stored;
    for (; !rs.EOF_(); rs.MoveNext())
        stored << QStringList{ rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3) }.join(':');
    QCOMPARE(stored, (QStringList{ "400101:PARACETAMOL 500 MG:16.5:0", "00:PATIENT'S OWN INSULIN:0:" }));
}

// With the item priced, moving to the amount hides the editor, and moving to the remarks shows it
// again with the focus.
void TestFrmSupplyEntry::exemptCellsTakeNoEditor()
{
    MessageScript msgs;
    frmCSREntry* w = open<frmCSREntry>();
    QVERIFY(w);
    playKeys(w->txtEntry, { "300101", "<Enter>" });
    w->mshflexEntry->setCol(SupplyEntryForm::ColAmount);
    QVERIFY(!w->txtEntry->isVisible());
    w->mshflexEntry->setCol(SupplyEntryForm::ColRemarks);
    QVERIFY(w->txtEntry->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->txtEntry);
    QVERIFY(msgs.seen().isEmpty());
}

// col is the expected grid column after the keys: 4 is the quantity and 1 is the code.
void TestFrmSupplyEntry::homeAndEnd_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("col");
    QTest::newRow("supply: End from the code goes to the quantity") << false << QStringList{ "<End>" } << 4;
    QTest::newRow("supply: End stays in the quantity") << false << QStringList{ "<End>", "<End>" } << 4;
    QTest::newRow("supply: Home from the remarks goes to the quantity")
        << false << QStringList{ "300101", "<Enter>", "3", "<Enter>", "<Home>" } << 4;
    QTest::newRow("supply: Home stays in the code") << false << QStringList{ "<Home>" } << 1;
    QTest::newRow("medicine: End stays in the quantity of a stock row")
        << true << QStringList{ "400101", "<Enter>", "<End>", "<End>" } << 4;
    // A free item's amount takes no typing: End stops before it, where the
    // editor still stands.
    QTest::newRow("medicine: End stops at the quantity of a free item")
        << true << QStringList{ "00", "<Enter>", "<End>", "<End>", "<End>" } << 4;
}

void TestFrmSupplyEntry::homeAndEnd()
{
    QFETCH(bool, pharmacy);
    QFETCH(QStringList, keys);
    QFETCH(int, col);
    MessageScript msgs;
    SupplyEntryForm* w = pharmacy ? static_cast<SupplyEntryForm*>(open<frmPHEntry>()) : open<frmCSREntry>();
    QVERIFY(w);
    playKeys(w->txtEntry, keys);
    QCOMPARE(w->mshflexEntry->Col(), col);
    QVERIFY(msgs.seen().isEmpty());
}

// Typed letters are upper-cased. When they find nothing, a box says so and the letters stay in the
// code cell. Save then names only the incomplete row 2 and what it lacks, writes nothing and keeps
// the window open.
void TestFrmSupplyEntry::incompleteRowsAreRefusedByName()
{
    MessageScript msgs;
    frmCSREntry* w = open<frmCSREntry>();
    QVERIFY(w);
    playKeys(w->txtEntry, { "300101", "<Enter>", "3", "<Enter>", "<Enter>" });
    // Row 2: letters typed that find nothing to pick: it is said, the letters stay.
    msgs.expect("Nothing was found for \"ALC\"");
    playKeys(w->txtEntry, { "alc", "<Enter>" });
    QVERIFY(msgs.allConsumed());
    QCOMPARE(w->mshflexEntry->TextMatrix(2, SupplyEntryForm::ColCode), QStringLiteral("ALC"));
    msgs.expect("Row 2 (ALC): nothing was found for its code; no quantity, amount");
    w->cmdMedOption[0]->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(!msgs.seen().last().text.contains("Row 1"));
    QVERIFY(w->isVisible());
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
    // Deleted, the rest is saved.
    msgs.expect("Are you sure to delete the request?", ui::vbYes);
    w->cmdMedOption[2]->click();
    w->cmdMedOption[0]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 1);
}

void TestFrmSupplyEntry::nothingToSaveClosesTheWindow_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::newRow("central supply") << false;
    QTest::newRow("pharmacy") << true;
}

// Save with only the empty row writes nothing, says nothing and closes.
void TestFrmSupplyEntry::nothingToSaveClosesTheWindow()
{
    QFETCH(bool, pharmacy);
    MessageScript msgs;
    SupplyEntryForm* w = pharmacy ? static_cast<SupplyEntryForm*>(open<frmPHEntry>()) : open<frmCSREntry>();
    QVERIFY(w);
    w->cmdMedOption[0]->click();
    QVERIFY(msgs.seen().isEmpty());
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
    // Nothing to save must leave no transaction open.
    QVERIFY(!m_db->conn().InTransaction());
}

// Close asks; Cancel keeps the window, OK closes it without saving.
void TestFrmSupplyEntry::closeAsksBeforeLeaving()
{
    MessageScript msgs;
    frmPHEntry* w = open<frmPHEntry>();
    QVERIFY(w);
    // cmdMedOption[1] asks first: Cancel keeps the window, and OK closes it as Rejected.
    msgs.expect("Are you sure to close this program?", ui::vbCancel);
    w->cmdMedOption[1]->click();
    QVERIFY(w->isVisible());
    msgs.expect("Are you sure to close this program?", ui::vbOK);
    w->cmdMedOption[1]->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TestFrmSupplyEntry::aFailedSaveKeepsEverything()
{
    // The registered procedure is copied before the override so the lambda can pass every other
    // call through to it; find is dereferenced without a check, so the name must already be
    // registered.
    const db::ProcFn original = *db::ProcRegistry::instance().find("Velmora..spKidney_AppendKidneyLogBook");
    int calls = 0;
    ProcOverride failSecond("Velmora..spKidney_AppendKidneyLogBook", [&](db::Connection& c, const QStringList& args) {
        if (++calls == 2)
            throw db::DbError("the log book is locked");
        return original(c, args);
    });
    MessageScript msgs;
    frmCSREntry* w = open<frmCSREntry>();
    QVERIFY(w);
    // Two complete rows make Save call the append procedure twice, and the second call throws.
    playKeys(w->txtEntry, { "300101", "<Enter>", "3", "<Enter>", "<Enter>", "300102", "<Enter>", "1", "<Enter>" });
    msgs.expect("Error While Saving Pharmacy Requests  the log book is locked");
    w->cmdMedOption[0]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(calls, 2);
    QVERIFY(w->isVisible());
    // The count stays 0 even though the first append ran, no transaction is left open, and both
    // rows stay in the grid for another try.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
    QVERIFY(!m_db->conn().InTransaction());
    QCOMPARE(rowText(w, 1), QStringLiteral("300101|SYRINGE 10 ML||3|37.5"));
    QCOMPARE(rowText(w, 2), QStringLiteral("300102|IV CANNULA G18||1|45"));
}

// The saved line carries the admission loaded into frmFinal in init (24000077, type I, its
// attending doctor 2101), not the out-patient kind set later nor the admission validated in
// PatientSearch. Its quantity is 3 from TID, and 3 x 5.5 = 16.5.
void TestFrmSupplyEntry::savedLinesCarryTheWorkstationsPatient()
{
    // After the workstation opened its in-patient, the list turns to out-patients
    // and the patient component holds another admission.
    CurrentPatient::SelectedKind = PatientTypes::Kind::OutPatient;
    QVERIFY(Global::PatientSearch->ValidateAdmission("24000088"));
    MessageScript msgs;
    frmPHEntry* w = open<frmPHEntry>();
    QVERIFY(w);
    playKeys(w->txtEntry, { "400101", "<Enter>", "TID", "<Enter>" });
    w->cmdMedOption[0]->click();
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    db::Recordset rs = testsupport::exec(m_db->conn(), "SELECT HospNum, IdNum, PatientType, DoctorID, RevenueID, Dosage, Quantity, "
                                            "Amount, Stat, UserID, StationID FROM STATION..tbNurseLogBook");
    QVERIFY(!rs.EOF_());
    QStringList v;
    // Reads the eleven columns of the SELECT above, in order.
    for (int i = 0; i < 11; ++i)
        v << rs.Text(i);
    QCOMPARE(v, (QStringList{ "000123", "24000077", "I", "2101", "PH", "TID", "3", "16.5", "Y", "1001", "TQ" }));
}

// QTEST_MAIN runs the slots under a QApplication; the moc include covers the Q_OBJECT class
// defined in this file.
QTEST_MAIN(TestFrmSupplyEntry)
#include "tst_frmsupplyentry.moc"
