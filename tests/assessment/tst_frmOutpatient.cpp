// The paid-request window on the demo data: a cash patient's receipt loaded
// locked and processed under the receipt number; an in-patient's exam and
// doctor's fee typed and charged under a new slip; an out-patient's header; the
// refusals; the grid's department, duplicate and key checks; the abandon
// question.
#include "PageText.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/ExamEntryGrid.h"
#include "assessment/PaidRequests.h"
#include "common/EntryLine.h"
#include "assessment/frmOutpatient.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/PickListDialog.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Module1.h"
#include <QDate>
#include <QScopeGuard>
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QComboBox>
#include <QPushButton>
#include "hisdb/DemoValues.h"
#include <QTest>

using namespace testsupport;

class TestFrmOutpatient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cashReceiptProcessedUnderItsNumber();
    void inPatientExamAndFeeChargedUnderNewSlip();
    void outPatientHeader();
    void saveAndPrintPrintsTheSlipAtOnce_data();
    void saveAndPrintPrintsTheSlipAtOnce();
    void saveRefused_data();
    void saveRefused();
    void departmentChecked_data();
    void departmentChecked();
    void sameExamTwiceIsRefused();
    void quantityKeysFiltered_data();
    void quantityKeysFiltered();
    void closingAsksWhileANameIsShown();
    void cashHeaderFromAnIncompleteRow();
    void doctorSearchOpensTheWholeList_data();
    void doctorSearchOpensTheWholeList();
    void refusedFeeLineKeepsItsDepartment();
    void examLookupErrorLeavesTheLine();
    void examGridKeysAsEveryItemGrid();

private:
    frmOutpatient* open(const QString& type, const QString& id, const QString& receipt = QString(), bool cash = false);
    void type(const QString& text);
    QString cellText(int row, int col) { return m_w->grdTable->TextMatrix(row, col); }
    QString demoInPatient();
    QString demoOutPatient();
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
    frmOutpatient* m_w = nullptr;
};

void TestFrmOutpatient::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
    Global::SlipSuffix = QStringLiteral("K");
}

void TestFrmOutpatient::cleanup()
{
    ui::Forms::unloadAll();
    m_w = nullptr;
    m_session.reset();
    m_db.reset();
}

frmOutpatient* TestFrmOutpatient::open(const QString& type, const QString& id, const QString& receipt, bool cash)
{
    m_w = frmOutpatient::Open(type, id, receipt, cash);
    return m_w;
}

void TestFrmOutpatient::type(const QString& text)
{
    // erased by keys, as a clerk does; a text put in whole
    m_w->txtEntry->selectAll();
    QTest::keyClick(m_w->txtEntry, Qt::Key_Backspace);
    m_w->txtEntry->setText(text);
    QTest::keyClick(m_w->txtEntry, Qt::Key_Return);
}

QString TestFrmOutpatient::demoInPatient()
{
    return m_db->scalar("SELECT IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250102'").toString();
}

QString TestFrmOutpatient::demoOutPatient()
{
    return m_db->scalar("SELECT IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250101'").toString();
}

void TestFrmOutpatient::cashReceiptProcessedUnderItsNumber()
{
    const QString id = demoOutPatient();
    QVERIFY(!id.isEmpty());
    const qint64 counter = m_db->scalar("SELECT RefNum FROM STATION..tbKidneySlip").toLongLong();
    open("C", id, "OR0250101", true);

    QCOMPARE(m_w->txtAdmNo->text(), id);
    QVERIFY(!m_w->txtSname->text().isEmpty());
    QCOMPARE(m_w->txtRoomNo->text(), QStringLiteral("OPD"));
    QCOMPARE(m_w->txtORNum->text(), QStringLiteral("OR0250101"));
    QVERIFY(m_w->txtORNum->isVisibleTo(m_w));
    QCOMPARE(m_w->PatientCompany(),
             m_db->scalar("SELECT Company FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?", { id }).toString());
    QVERIFY(!m_w->PatientCompany().isEmpty());
    // the receipt's lines, locked, ending with an empty row
    QVERIFY(!m_w->grdTable->isEnabled());
    QCOMPARE(m_w->grdTable->Rows(), 6);
    QCOMPARE(cellText(3, 2), QStringLiteral("TQ02"));
    QCOMPARE(cellText(3, 4), QStringLiteral("400.00"));
    QCOMPARE(cellText(3, 5), QStringLiteral("2.00"));
    QCOMPARE(cellText(4, 1), QStringLiteral("MD"));
    QCOMPARE(cellText(4, 4), QString());   // a fee has no price and no quantity
    QCOMPARE(cellText(4, 5), QString());
    QCOMPARE(cellText(4, 6), QStringLiteral("1000.00"));
    QVERIFY(cellText(5, 1).isEmpty());

    MessageScript none;
    m_w->cmdSave->click();
    QVERIFY(!ui::Forms::isLoaded<frmOutpatient>());   // saved: closed without the abandon question
    QCOMPARE(m_w->SavedNumber(), QStringLiteral("OR0250101"));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = 'OR0250101' "
                          "AND IdNum = ?", { id }).toInt(), 4);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM BILLING..tbBillCashUpdate WHERE RefNum = 'OR0250101' AND Flag = 'Y'")
                 .toInt(), 4);
    QCOMPARE(m_db->scalar("SELECT RefNum FROM STATION..tbKidneySlip").toLongLong(), counter);

    // processed once: opened again, the receipt has nothing left and the grid is open
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open("C", id, "OR0250101", true);
    QVERIFY(m_w->grdTable->isEnabled());
    QCOMPARE(m_w->grdTable->Rows(), 2);
}

void TestFrmOutpatient::inPatientExamAndFeeChargedUnderNewSlip()
{
    const QString id = demoInPatient();
    QVERIFY(!id.isEmpty());
    // the workstation's current admission stays its own
    const QString other = m_db->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE IdNum <> ? LIMIT 1", { id })
                              .toString();
    QVERIFY(Global::PatientSearch->ValidateAdmission(other));
    const QString doctor = m_db->scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 1")
                               .toString();

    open("I", id);
    QCOMPARE(Global::PatientSearch->Admission.IDNumber, other);
    QCOMPARE(m_w->txtAdmNo->text(), id);
    QCOMPARE(m_w->txtHospNo->text(),
             m_db->scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { id }).toString());
    QCOMPARE(m_w->txtRoomNo->text(),
             m_db->scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { id }).toString());
    QCOMPARE(m_w->txtDoctorID->text(),
             m_db->scalar("SELECT AttendingDr1 FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { id }).toString());
    QVERIFY(m_w->grdTable->isEnabled());

    // an exam of the section: entering the line gives it the section code
    m_w->Grid()->EnterCellAt(1, 1);
    QCOMPARE(cellText(1, 1), QStringLiteral("TQ"));
    type("TQ");
    QCOMPARE(m_w->grdTable->Col(), 2);
    type("TQ01");
    QCOMPARE(cellText(1, 3), QStringLiteral("DIALYSIS CHAIR FEE"));
    QCOMPARE(cellText(1, 4), QStringLiteral("500.00"));
    QCOMPARE(m_w->grdTable->Col(), 5);
    type("2");
    QCOMPARE(cellText(1, 6), QStringLiteral("1000.00"));
    QCOMPARE(m_w->grdTable->Row(), 2);
    QCOMPARE(m_w->grdTable->Col(), 1);
    // a doctor's fee: "MD", the doctor, then the amount typed
    type("MD");
    type(doctor);
    QVERIFY(cellText(2, 3).startsWith("(PF) DR. "));
    QCOMPARE(m_w->grdTable->Col(), 6);
    type("1500");
    QCOMPARE(cellText(2, 6), QStringLiteral("1500.00"));
    QCOMPARE(cellText(2, 5), QString());
    QCOMPARE(m_w->grdTable->Row(), 3);

    MessageScript none;
    m_w->cmdSave->click();
    QVERIFY(!ui::Forms::isLoaded<frmOutpatient>());
    const QString slip = QStringLiteral("C%1K").arg(hisdb::demo::kPaidRequestFirstSlip);
    QCOMPARE(m_w->SavedNumber(), slip);
    QCOMPARE(m_db->scalar("SELECT RefNum FROM STATION..tbKidneySlip").toLongLong(), hisdb::demo::kPaidRequestFirstSlip + 1);
    QCOMPARE(m_db->scalar("SELECT group_concat(RevenueID || ':' || ItemID || ':' || Amount || ':' || ChargeType || ':' "
                          "|| SectionCode, ',') FROM (SELECT * FROM STATION..tbNursePatientCharges WHERE RefNum = "
                          "? AND IdNum = ? ORDER BY ChargeID)", { slip, id }).toString(),
             QStringLiteral("TQ:TQ01:1000.0:D:TQ,MD:%1:1500.0:P:TQ").arg(doctor));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ?", { slip }).toInt(), 2);
    // the number is entered in the register of numbers handed out
    QCOMPARE(m_db->scalar("SELECT Road FROM Velmora..tq_SlipNumber WHERE RefNum = ?", { slip }).toString(),
             QStringLiteral("paid request"));
}

void TestFrmOutpatient::saveAndPrintPrintsTheSlipAtOnce_data()
{
    QTest::addColumn<bool>("printerThere");
    QTest::newRow("printed") << true;
    QTest::newRow("no printer") << false;
}

// No control starts the save and print: it is run as the window's own function.
void TestFrmOutpatient::saveAndPrintPrintsTheSlipAtOnce()
{
    QFETCH(bool, printerThere);
    const QString id = demoInPatient();
    const QString doctor = m_db->scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 1")
                               .toString();
    PrinterStandIn printer(printerThere);

    // a slip row of another employee, left by another program, is not his
    testsupport::exec(m_db->conn(), "INSERT INTO REPORTS..tbGlobalChargeSlip (ItemCode, Description, Quantity, Price, Amount, UserID) "
                      "VALUES ('XR99', 'SOMEONE ELSE''S LINE', 1, 5, 5, 'OTHER')");
    open("I", id);
    const QString surname = m_w->txtSname->text();
    const QString first = m_w->txtFname->text();
    m_w->Grid()->EnterCellAt(1, 1);
    type("TQ");
    type("TQ01");
    type("2");
    type("MD");
    type(doctor);
    const QString feeName = cellText(2, 3);
    type("1500");

    MessageScript messages;
    if (!printerThere)
        messages.expect("its charge slip could not be printed: No printer is set up on this computer.");
    QVERIFY(QMetaObject::invokeMethod(m_w, "SaveAndPrint"));
    QVERIFY(messages.allConsumed());
    QVERIFY(!ui::Forms::isLoaded<frmOutpatient>());
    const QString slip = QStringLiteral("C%1K").arg(hisdb::demo::kPaidRequestFirstSlip);
    QCOMPARE(m_w->SavedNumber(), slip);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { slip }).toInt(), 2);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM REPORTS..tbGlobalChargeSlip WHERE UserID <> 'OTHER'").toInt(), 0);
    QCOMPARE(printer.prints, 1);
    if (!printerThere)
        return;
    // the page as it went to the printer
    QCOMPARE(printer.printed->pageCount(), 1);
    const QString printed = reports::documentText(*printer.printed);
    QVERIFY2(!printed.contains("SOMEONE ELSE"), qPrintable(printed));
    for (const QString& expected :
         { QStringLiteral("TARQUEL CC. NO. ") + slip, QStringLiteral("Patient: ") + surname + ", " + first,
           QStringLiteral("ADM. NO. #") + id, QStringLiteral("TQ01"), QStringLiteral("DIALYSIS CHAIR FEE"),
           QStringLiteral("1,000.00"), doctor, feeName, QStringLiteral("1,500.00"), QStringLiteral("2,500.00"),
           QStringLiteral("Issued by: ") + Global::CurrentUser->EmployeeName(),
           QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")) })
        QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" not on the page:\n") + printed));
}

void TestFrmOutpatient::outPatientHeader()
{
    const QString id = demoOutPatient();
    open("O", id);
    QCOMPARE(m_w->txtAdmNo->text(), id);
    QCOMPARE(m_w->txtRoomNo->text(), QStringLiteral("OPD"));
    QVERIFY(m_w->txtDoctorID->text().isEmpty());
    QVERIFY(m_w->txtDoctor->text().isEmpty());
    QVERIFY(!m_w->txtSname->text().isEmpty());
    QVERIFY(m_w->txtAddress->text().contains(", "));
    QVERIFY(m_w->PatientCompany().isEmpty());
    QCOMPARE(m_w->cmbSex->currentIndex(),
             m_db->scalar("SELECT Sex FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbOutPatient o ON o.HospNum = "
                          "m.HospNum WHERE o.IdNum = ?", { id }).toString() == "M" ? 0 : 1);
    QVERIFY(m_w->txtDoctorID->hasFocus() || !QApplication::focusWidget());
}

void TestFrmOutpatient::saveRefused_data()
{
    QTest::addColumn<QString>("patientType");
    QTest::addColumn<bool>("typeALine");
    QTest::addColumn<QString>("quantity");   // typed after the code; "" none (the editor waits there)
    QTest::addColumn<QString>("message");
    QTest::newRow("no patient (unknown type)") << "X" << true << "1" << PaidRequests::NoPatientMessage;
    QTest::newRow("nothing to write") << "I" << false << "" << PaidRequests::NothingToSaveMessage;
    // Refused where it waits, before the save's own check.
    QTest::newRow("exam without quantity") << "I" << true << "" << QStringLiteral("Input quantity.");
}

void TestFrmOutpatient::saveRefused()
{
    QFETCH(QString, patientType);
    QFETCH(bool, typeALine);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    open(patientType, demoInPatient());
    QCOMPARE(m_w->grdTable->Rows(), 2);   // laid out, header or not
    if (typeALine) {
        m_w->Grid()->EnterCellAt(1, 1);
        type("TQ");
        type("TQ01");   // the cursor waits in Quantity; no amount yet
        if (!quantity.isEmpty())
            type(quantity);
    }
    const qint64 counter = m_db->scalar("SELECT RefNum FROM STATION..tbKidneySlip").toLongLong();
    MessageScript msgs;
    msgs.expect(message);
    m_w->cmdSave->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(ui::Forms::isLoaded<frmOutpatient>());
    QCOMPARE(m_db->scalar("SELECT RefNum FROM STATION..tbKidneySlip").toLongLong(), counter);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM STATION..tbNursePatientCharges WHERE RefNum LIKE 'C12%'").toInt(), 0);
    if (typeALine && patientType == "I") {
        // the editor waits on the line to correct
        QCOMPARE(m_w->grdTable->Row(), 1);
        QVERIFY(m_w->txtEntry->isVisibleTo(m_w));
    }
}

void TestFrmOutpatient::departmentChecked_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("section") << "TQ" << true;
    QTest::newRow("doctor's fee") << "MD" << true;
    QTest::newRow("fee, lower case") << "md" << true;
    QTest::newRow("other department") << "LB" << false;
    QTest::newRow("part of the section") << "T" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFrmOutpatient::departmentChecked()
{
    QFETCH(QString, department);
    QFETCH(bool, accepted);
    open("I", demoInPatient());
    m_w->Grid()->EnterCellAt(1, 1);
    MessageScript msgs;
    if (!accepted)
        msgs.expect("Line 1: Invalid Department Code");
    type(department);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(m_w->grdTable->Col(), accepted ? 2 : 1);
    QCOMPARE(m_w->grdTable->Row(), 1);
}

void TestFrmOutpatient::sameExamTwiceIsRefused()
{
    open("I", demoInPatient());
    m_w->Grid()->EnterCellAt(1, 1);
    type("TQ");
    type("TQ01");
    type("1");
    type("TQ");
    MessageScript msgs;
    msgs.expect("Line 2: Exam already selected.");
    type("TQ01");
    QVERIFY(msgs.allConsumed());
    // one refusal, one box: no "Invalid Code" after the look-up's own words
    QCOMPARE(msgs.texts(), QStringList{ QStringLiteral("Line 2: Exam already selected.") });
    QCOMPARE(m_w->grdTable->Row(), 2);
    QCOMPARE(m_w->grdTable->Col(), 2);
    QVERIFY(cellText(2, 2).isEmpty());
    QVERIFY(m_w->txtEntry->isVisibleTo(m_w));
    QCOMPARE(cellText(1, 2), QStringLiteral("TQ01"));
}

void TestFrmOutpatient::quantityKeysFiltered_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed");
    QTest::newRow("digits, point and plus pass") << "1.5+" << "1.5+";
    QTest::newRow("minus and letter dropped, a thousands comma kept") << "2-a,300" << "2,300";
    QTest::newRow("blank passes") << "1 2" << "1 2";
}

void TestFrmOutpatient::quantityKeysFiltered()
{
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    open("I", demoInPatient());
    m_w->Grid()->EnterCellAt(1, 1);
    type("TQ");
    type("TQ01");
    QCOMPARE(m_w->grdTable->Col(), 5);
    m_w->txtEntry->clear();
    QTest::keyClicks(m_w->txtEntry, keys);
    QCOMPARE(m_w->txtEntry->text(), typed);
}

void TestFrmOutpatient::closingAsksWhileANameIsShown()
{
    open("I", demoInPatient());
    QVERIFY(!m_w->txtSname->text().isEmpty());
    {
        MessageScript msgs;
        msgs.expect("Abandon current entry?", ui::vbNo);
        m_w->cmdClose->click();
        QVERIFY(msgs.allConsumed());
        QVERIFY(ui::Forms::isLoaded<frmOutpatient>());
        QCOMPARE(msgs.seen().first().title, QStringLiteral("Process Paid Request"));
    }
    {
        MessageScript msgs;
        msgs.expect("Abandon current entry?", ui::vbYes);
        m_w->close();
        QVERIFY(msgs.allConsumed());
        QVERIFY(!ui::Forms::isLoaded<frmOutpatient>());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // no patient, no name: closed at once
    open("X", QString());
    QVERIFY(m_w->txtSname->text().isEmpty());
    MessageScript none;
    m_w->cmdClose->click();
    QVERIFY(!ui::Forms::isLoaded<frmOutpatient>());
}

void TestFrmOutpatient::cashHeaderFromAnIncompleteRow()
{
    const QString id = demoOutPatient();
    testsupport::exec(m_db->conn(), "UPDATE PATIENT_DATA..tbMaster SET CivilStatus = NULL, Sex = NULL, Town = '', "
                         "HouseStreet = '5 Luna St.', Barangay = 'Poblacion', Province = 'Laguna' WHERE HospNum = "
                         "(SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?)", { id });
    testsupport::exec(m_db->conn(), "UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = NULL, Company = 'ACME FOODS' "
                         "WHERE IdNum = ?", { id });
    open("C", id, "OR0250101", true);
    QCOMPARE(m_w->cmbCivilStatus->currentText(), QStringLiteral("Single"));
    QCOMPARE(m_w->cmbSex->currentText(), QStringLiteral("Female"));
    QCOMPARE(m_w->txtAddress->text(), QStringLiteral("5 Luna St., Poblacion, Laguna"));
    QVERIFY(m_w->PatientCompany().isEmpty());   // no account: no company on the slip
}

void TestFrmOutpatient::doctorSearchOpensTheWholeList_data()
{
    QTest::addColumn<bool>("pick");
    QTest::newRow("a doctor picked") << true;
    QTest::newRow("the list closed") << false;
}

void TestFrmOutpatient::doctorSearchOpensTheWholeList()
{
    QFETCH(bool, pick);
    open("O", demoOutPatient());
    m_w->txtDoctorID->setText("ZZ9");
    const int doctors = m_db->scalar("SELECT COUNT(*) FROM BUILD_FILE..tbCoDoctor WHERE Status = 'A'").toInt();
    QString offered, chosen;
    int listed = 0;
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* list = qobject_cast<components::PickListDialog*>(d);
        if (!list)
            return int(QDialog::Rejected);
        offered = list->txtSearch->text();
        listed = list->grdList->Rows() - 1;
        if (!pick) {
            list->cmdCancel->click();
            return int(QDialog::Rejected);
        }
        list->grdList->setRow(2);
        chosen = list->grdList->TextMatrix(2, 1);
        list->cmdSelect->click();
        return int(QDialog::Accepted);
    });
    QTest::keyClick(m_w->txtDoctorID, Qt::Key_Return);
    QVERIFY(offered.isEmpty());   // whatever was typed, the whole list
    QCOMPARE(listed, doctors);
    if (!pick) {
        QCOMPARE(m_w->txtDoctorID->text(), QStringLiteral("ZZ9"));
        QVERIFY(m_w->txtDoctor->text().isEmpty());
        return;
    }
    QCOMPARE(m_w->txtDoctorID->text(), chosen);
    QCOMPARE(m_w->txtDoctor->text(),
             m_db->scalar("SELECT FirstName || ' ' || LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?",
                          { chosen }).toString());
    QVERIFY(m_w->txtEntry->isVisibleTo(m_w));   // the work goes on in the grid
    QCOMPARE(m_w->grdTable->Col(), 1);
}

void TestFrmOutpatient::refusedFeeLineKeepsItsDepartment()
{
    open("I", demoInPatient());
    const QString doctor = m_w->txtDoctorID->text();
    QVERIFY(!doctor.isEmpty());
    m_w->Grid()->EnterCellAt(1, 1);
    type("MD");
    type(doctor);
    QCOMPARE(m_w->grdTable->Col(), 6);
    MessageScript msgs;
    // Refused where the fee waits, naming its line.
    msgs.expect(EntryLine::FeeRefusal(1));
    m_w->cmdSave->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(m_w->grdTable->Row(), 1);
    QCOMPARE(m_w->grdTable->Col(), 6);
    QCOMPARE(cellText(1, 1), QStringLiteral("MD"));   // not turned into an exam line
    QVERIFY(m_w->txtEntry->isVisibleTo(m_w));
}

void TestFrmOutpatient::examLookupErrorLeavesTheLine()
{
    open("I", demoInPatient());
    m_w->Grid()->EnterCellAt(1, 1);
    type("TQ");
    // the code search loses its connection
    Global::CodeSearch->Connection(nullptr);
    MessageScript msgs;
    msgs.expect("Unknown error occurred.");
    type("TQ01");
    QVERIFY(msgs.allConsumed());
    // the failure said, the code is not called invalid as well
    QCOMPARE(msgs.texts(), QStringList{ QStringLiteral("Unknown error occurred.") });
    QCOMPARE(m_w->grdTable->Col(), 2);
    QCOMPARE(cellText(1, 2), QStringLiteral("TQ01"));
    QVERIFY(cellText(1, 3).isEmpty());
    QVERIFY(m_w->txtEntry->isVisibleTo(m_w));
}

// The exam grid's keys are the item grids' own: the section proposed on a new
// line is offered whole for typing over, and Up and Down move between lines.
void TestFrmOutpatient::examGridKeysAsEveryItemGrid()
{
    open("I", demoInPatient());
    m_w->Grid()->EnterCellAt(1, 1);
    QCOMPARE(m_w->txtEntry->text(), QStringLiteral("TQ"));
    QCOMPARE(m_w->txtEntry->selectedText(), QStringLiteral("TQ"));
    QTest::keyClicks(m_w->txtEntry, QStringLiteral("md"));
    QCOMPARE(m_w->txtEntry->text(), QStringLiteral("MD"));
    type("TQ");
    type("TQ01");
    type("2");
    QCOMPARE(m_w->grdTable->Row(), 2);
    QTest::keyClick(m_w->txtEntry, Qt::Key_Up);
    QCOMPARE(m_w->grdTable->Row(), 1);
    QCOMPARE(m_w->grdTable->Col(), 1);
    QCOMPARE(m_w->txtEntry->text(), QStringLiteral("TQ"));
    QTest::keyClick(m_w->txtEntry, Qt::Key_Down);
    QCOMPARE(m_w->grdTable->Row(), 2);
    QCOMPARE(cellText(1, 6), QStringLiteral("1000.00"));
}

QTEST_MAIN(TestFrmOutpatient)
#include "tst_frmOutpatient.moc"
