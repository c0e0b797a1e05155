// The cash-patient road on the demo data, through its real windows: a cash
// communication picked, its patient found (a registered cash patient, an
// in-patient on cash basis, a walk-in registered on the way) and charged; the
// road abandoned at each step; communications adjusted and searched. With
// TARQUEL_CASH_SCREENSHOTS set to a folder the windows are saved there.
#include "Session.h"
#include "TestSupport.h"
#include "assessment/CashPatients.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCash.h"
#include "assessment/frmCashCom.h"
#include "assessment/frmCashList.h"
#include "assessment/frmCashWalkIn.h"
#include "assessment/frmCashWalkInPatient.h"
#include "common/CurrentPatient.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "treatment/record/HemoMain.h"
#include "platform/components/PatientSearch.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;

namespace {

// Wraps an action on one window type as a step of the modal script. When the window that opens is
// not a W, the test is failed and Rejected is returned without touching it. Otherwise the action
// runs and the window's own result is returned, so whatever accept or reject the action caused
// becomes the step's outcome.
template <class W> ModalScript::Step on(std::function<void(W*)> act)
{
    return [act](QDialog* d) {
        auto* w = qobject_cast<W*>(d);
        if (!w) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected window %1").arg(d->objectName())), __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        act(w);
        return w->result();
    };
}

// Makes the first line whose column holds the text the current line; false when none does.
bool selectLine(ui::FlexGrid* g, int col, const QString& text)
{
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, col).trimmed() == text) {
            g->setRow(r);
            return true;
        }
    return false;
}

// Grows the window to at least its size hint without shrinking it, and shows it so it is laid out
// before saveScreenShot writes it to the folder named by TARQUEL_CASH_SCREENSHOTS.
void shot(QWidget* w, const QString& name)
{
    w->resize(w->sizeHint().expandedTo(w->size()));
    w->show();
    saveScreenShot(w, "TARQUEL_CASH_SCREENSHOTS", name);
}

// Types as a user would: focus, clear, keys, then Return. The windows' lookups run on that Return;
// the doctor code, zip code, civil code and name searches below depend on it.
void enter(ui::TextBox* box, const QString& text)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Step for the communication window: selects the line whose column 1 holds the reference,
// optionally saves a screenshot, and double-clicks, which moves the road on to the patient list.
ModalScript::Step pickCommunication(const QString& ref, const char* screenshot = nullptr)
{
    return on<frmCashCom>([ref, screenshot](frmCashCom* w) {
        QVERIFY(selectLine(w->MSHFlexCashcom, 1, ref));
        if (screenshot)
            shot(w, QString::fromLatin1(screenshot));
        w->MSHFlexCashcom_DblClick();
    });
}

// Step for the patient list: type indexes optType (0 in-patient, 1 out-patient, 2 cash patient, as
// the rows of pickWithoutTheRecord_data name them). It runs the search, picks the line whose
// column 1 holds the hospital number, and double-clicks to open the charges window.
ModalScript::Step findAndPick(int type, const QString& hosp, const char* screenshot = nullptr)
{
    return on<frmCashList>([type, hosp, screenshot](frmCashList* w) {
        w->optType[type]->setChecked(true);
        w->cmdSearch->click();
        QVERIFY2(selectLine(w->MSHFlexCash, 1, hosp), qPrintable(hosp));
        if (screenshot)
            shot(w, QString::fromLatin1(screenshot));
        w->MSHFlexCash_DblClick();
    });
}

} // namespace

// Each test slot gets a fresh demo database copy and a session on it from init, both dropped in
// cleanup, so charges and updates made by one test never reach the next.
class TestCashRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void registeredCashPatientCharged();
    void inPatientOnCashBasisCharged();
    void walkInRegisteredOnTheRoadAndCharged();
    void abandonedRoadLeavesCashModeOff_data();
    void abandonedRoadLeavesCashModeOff();
    void adjustNeedsALineWithAReference();
    void searchNarrowsTheList();
    void admissionWithoutBillingRowIsNotOnCashBasis();
    void searchUsesTheTextAsItStands();
    void cashMenuOpensTheRoad();
    void assessmentPickFillsTheAssessment();
    void pickWithoutTheRecord_data();
    void pickWithoutTheRecord();
    void inPatientOptionMakesAnInPatientSearch();
    void cashModeSearchFromTheAssessmentCharges();

private:
    // Counts cash charge rows matching a raw SQL condition that is pasted into the query text, so
    // callers quote their own values. The default "1 = 1" counts every row.
    int charges(const QString& where = QStringLiteral("1 = 1"))
    {
        return m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCashCharges WHERE " + where).toInt();
    }
    // Cash mode is switched on before the communication window opens. The steps already queued in
    // the test's ModalScript handle each window as it appears, and the test checks afterwards that
    // all were used.
    void openRoad()
    {
        Global::HemoMain->blnCash(true);   // as the main window's "Cash Patient" does
        frmCashCom::Open();
    }
    // The session is built over *m_db, so it must be destroyed first; cleanup resets them in that
    // order.
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
};

void TestCashRoad::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
}

void TestCashRoad::cleanup()
{
    m_session.reset();
    m_db.reset();
}

// The whole road for a registered cash patient: OR-240001 is picked, the list opens with the
// communication's name filled in and the in-patient option set, the search is switched to cash
// patients, C000001 is picked, and the charges are checked and saved.
void TestCashRoad::registeredCashPatientCharged()
{
    ModalScript modal;
    // No message box is expected anywhere on this road; the check after the road confirms that
    // none was seen.
    MessageScript messages;
    modal.then(on<frmCashCom>([](frmCashCom* w) {
        QVERIFY(w->MSHFlexCashcom->isEnabled());
        QCOMPARE(w->MSHFlexCashcom->TextMatrix(0, 1), QStringLiteral("REFERENCE"));
        QVERIFY(selectLine(w->MSHFlexCashcom, 1, "OR-240001"));
        QCOMPARE(w->MSHFlexCashcom->TextMatrix(w->MSHFlexCashcom->Row(), 2), QStringLiteral("DELA CRUZ, JUAN"));
        shot(w, "cash-communication.png");
        w->MSHFlexCashcom_DblClick();
    }));
    modal.then(on<frmCashList>([](frmCashList* w) {
        QCOMPARE(w->txtCash->text(), QStringLiteral("DELA CRUZ, JUAN"));
        QCOMPARE(Global::HemoMain->strORRef(), QStringLiteral("OR-240001"));
        QVERIFY(w->optType[0]->isChecked());
        // The default option 0 is checked just above; option 2 makes the search run over
        // registered cash patients.
        w->optType[2]->setChecked(true);
        w->cmdSearch->click();
        QVERIFY(selectLine(w->MSHFlexCash, 1, "C000001"));
        shot(w, "cash-patient-pick.png");
        w->MSHFlexCash_DblClick();
    }));
    modal.then(on<frmCash>([](frmCash* w) {
        QCOMPARE(w->txtName[0]->text(), QStringLiteral("DELA CRUZ"));
        QCOMPARE(w->txtName[1]->text(), QStringLiteral("JUAN"));
        QCOMPARE(w->txtName[2]->text(), QStringLiteral("SANTOS"));
        QCOMPARE(w->txtHospital[0]->text(), QStringLiteral("C000001"));
        QCOMPARE(w->txtHospital[1]->text(), QStringLiteral("T000001"));
        QCOMPARE(w->txtHospital[3]->text(), QStringLiteral("OPD"));
        QCOMPARE(w->txtHospital[4]->text(), QStringLiteral("OR-240001"));
        // The doctor is shown as "Last ,First Middle", with the space before the comma, while
        // DoctorId holds the code.
        QCOMPARE(w->txtHospital[2]->text(), QStringLiteral("Ilagan ,Rodolfo Marquez"));
        QCOMPARE(w->DoctorId(), QStringLiteral("295"));
        QCOMPARE(w->txtInfo[0]->text(), QStringLiteral("MARRIED"));
        QVERIFY2(w->txtInfo[1]->text().toInt() > 0, qPrintable(w->txtInfo[1]->text()));
        QVERIFY(w->optSex[0]->isChecked() && w->optSex[0]->isEnabled() && !w->optSex[1]->isEnabled());
        // Three rows: the heading plus two exams, which become the two charge rows counted after
        // the save.
        QCOMPARE(w->MSHFlexPosted->Rows(), 3);
        QCOMPARE(w->MSHFlexPosted->TextMatrix(1, 1), QStringLiteral("HD01"));
        QCOMPARE(w->MSHFlexPosted->TextMatrix(0, 2).trimmed(), QStringLiteral("EXAMINATION"));
        QVERIFY(Global::HemoMain->blnCash());
        shot(w, "cash-charges.png");
        w->cmdSave->click();
        QVERIFY(w->Saved());
    }));
    openRoad();
    // After the save the road has closed every window, cash mode is off again, and a request
    // number starting with "TQ" has been made.
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.seen().isEmpty());
    QVERIFY(!Global::HemoMain->blnCash());
    const QString request = Global::HemoMain->strHnumber();
    QVERIFY(request.startsWith("TQ"));
    // One charge row per posted exam (2 here), all carrying the admission, doctor, receipt,
    // request, user 1001 and charge type C.
    QCOMPARE(charges(QStringLiteral("IdNum = 'T000001' AND DoctorID = '295' AND ORNumber = 'OR-240001' "
                                    "AND RequestNum = '%1' AND UserID = '1001' AND ChargeType = 'C'").arg(request)),
             2);
    // Saving marks every item of the communication with the request, so none is left with
    // ChargedRequest null.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM billing..tbCashCommunicationItem WHERE RefNum = 'OR-240001' "
                          "AND ChargedRequest IS NULL").toInt(), 0);
    // the dialysis sheet finds the cash patient's header by the request
    Global::HemoMain->LoadCashPatient("C000001", request);
    // The last name loaded from the header must match the registered patient.
    QCOMPARE(Global::HemoMain->strLastName(), QStringLiteral("DELA CRUZ"));
}

void TestCashRoad::inPatientOnCashBasisCharged()
{
    const QString id = m_db->scalar("SELECT IdNum FROM billing..tbCashCommunication WHERE RefNum = 'OR-240002'").toString();
    const QString hosp = m_db->scalar("SELECT HospNum FROM billing..tbCashCommunication WHERE RefNum = 'OR-240002'").toString();
    QVERIFY(!id.isEmpty());
    const QString room = m_db->scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { id }).toString();
    ModalScript modal;
    modal.then(pickCommunication("OR-240002"));
    // Option 0 searches in-patients; the line is found by hospital number in column 1.
    modal.then(findAndPick(0, hosp));
    modal.then(on<frmCash>([&](frmCash* w) {
        QCOMPARE(w->txtHospital[1]->text(), id);
        QCOMPARE(w->txtHospital[3]->text(), room);
        QCOMPARE(CurrentPatient::PatientTypeCode, QStringLiteral("I"));
        QCOMPARE(w->MSHFlexPosted->TextMatrix(1, 1), QStringLiteral("HD02"));
        // another doctor looked up: he is the one shown and the one saved
        enter(w->txtHospital[2], "2101");
        // Entering code 2101 and pressing Return looks up the doctor, replacing both the shown
        // name and the id that is saved.
        QCOMPARE(w->DoctorId(), QStringLiteral("2101"));
        QVERIFY(w->txtHospital[2]->text().startsWith("Villanueva ,Ramon"));
        w->cmdSave->click();
    }));
    openRoad();
    QVERIFY(modal.allConsumed());
    // Exactly one charge row, carrying the new doctor and the admission's room.
    QCOMPARE(charges(QStringLiteral("IdNum = '%1' AND DoctorID = '2101' AND RoomID = '%2'").arg(id, room)), 1);
    // the account: "PERSONAL" when he pays himself, else his company
    const QString account = m_db->scalar("SELECT AccountNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", { hosp }).toString();
    // The cash account is taken from the patient's master record.
    QCOMPARE(Global::CashAccountNumber, account);
    // Both values are trimmed before comparing, so padding in either column does not decide the
    // case.
    if (account.trimmed() == hosp.trimmed())
        QCOMPARE(Global::HemoMain->strAccountName(), QStringLiteral("PERSONAL"));
    else
        QVERIFY(Global::HemoMain->strAccountName() != QStringLiteral("PERSONAL"));
    // the workstation's patient record component still holds its own admission
    QVERIFY(Global::PatientSearch->Admission.IDNumber != id);
}

void TestCashRoad::walkInRegisteredOnTheRoadAndCharged()
{
    // A birth date one day short of 30 years, so the age worked out on Return is 29, not 30.
    const QString born = QDate::currentDate().addYears(-30).addDays(1).toString("MM/dd/yyyy");
    ModalScript modal;
    MessageScript messages;
    modal.then(pickCommunication("OR-240004"));
    modal.then(on<frmCashList>([](frmCashList* w) {
        QCOMPARE(w->txtCash->text(), QStringLiteral("SANTOS, MARIA"));
        w->cmdRegister->click();
    }));
    modal.then(on<frmCashWalkInPatient>([&](frmCashWalkInPatient* w) {
        // A new registration starts with no address or civil status code and with Male selected.
        QVERIFY(w->AddressCode.isEmpty() && w->CivilCode.isEmpty());
        QCOMPARE(w->cboSex->currentText(), QStringLiteral("Male"));
        // a save without the names is refused
        messages.expect(CashPatients::NamesMissingMessage);
        // The first save click, made before any name is typed, only raises the expected message;
        // the window stays open for the rest of the step.
        w->cmdOption[0]->click();
        // The last name is typed in lower case and comes back upper case.
        enter(w->txtInfo[0], "santos");
        QCOMPARE(w->txtInfo[0]->text(), QStringLiteral("SANTOS"));
        w->txtInfo[1]->setText("MARIA");
        // Apostrophes in the middle name and the street check that these texts are stored as typed
        // (see the row compared after the road).
        w->txtInfo[2]->setText("O'HARA");
        w->txtInfo[4]->setText("5 SAINT JUDE'S ST.");
        // Index 1 of the sex box is the one stored as "F" and shown as the second sex option on
        // the charges window.
        w->cboSex->setCurrentIndex(1);
        w->mskBirth->setText(born);
        QTest::keyClick(w->mskBirth, Qt::Key_Return);
        QCOMPARE(w->txtInfo[3]->text(), QStringLiteral("29"));
        // Zip code 1100 is turned into the place name shown in the box, while the code itself is
        // kept in AddressCode.
        enter(w->txtInfo[6], "1100");
        QCOMPARE(w->AddressCode, QStringLiteral("1100"));
        QCOMPARE(w->txtInfo[6]->text(), QStringLiteral("QUEZON CITY, METRO MANILA"));
        // Civil status code 1 is stored as CivilStatusid 1 and shown as "SINGLE" on the charges
        // window.
        enter(w->txtInfo[7], "1");
        QCOMPARE(w->CivilCode, QStringLiteral("1"));
        shot(w, "cash-registration.png");
        // The second save click, now with names, registers the patient and opens the walk-in
        // search.
        w->cmdOption[0]->click();
    }));
    modal.then(on<frmCashWalkIn>([](frmCashWalkIn* w) {
        QCOMPARE(CurrentPatient::PatientTypeCode, QStringLiteral("W"));
        QVERIFY(w->cmdRegister->isEnabled());
        QVERIFY(w->txtCash->text().isEmpty());
        // The new registration is listed with its full name in column 3, though the search box
        // itself is empty.
        QCOMPARE(w->MSHFlexCash->TextMatrix(1, 3), QStringLiteral("SANTOS, MARIA O'HARA"));
        shot(w, "cash-walk-in-search.png");
        w->MSHFlexCash_DblClick();
    }));
    modal.then(on<frmCash>([](frmCash* w) {
        // The patient list opened earlier is gone or hidden by the time the charges window shows.
        QVERIFY(!frmCashList::Shown || !frmCashList::Shown->isVisible());
        QCOMPARE(w->txtName[0]->text(), QStringLiteral("SANTOS"));
        QCOMPARE(w->txtName[2]->text(), QStringLiteral("O'HARA"));
        QCOMPARE(w->txtHospital[4]->text(), QStringLiteral("OR-240004"));
        QCOMPARE(w->txtInfo[0]->text(), QStringLiteral("SINGLE"));
        QVERIFY(w->optSex[1]->isChecked());
        QCOMPARE(w->DoctorId(), QStringLiteral("295"));
        QCOMPARE(w->MSHFlexPosted->TextMatrix(1, 1), QStringLiteral("HD01"));
        w->cmdSave->click();
    }));
    openRoad();
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(!Global::HemoMain->blnCash());
    // All the stored fields are joined with "|" into one value, so a single comparison covers
    // every one of them; the birth date is compared in ISO form.
    QCOMPARE(m_db->scalar("SELECT MiddleName || '|' || HouseStreet || '|' || BirthDate || '|' || Age || '|' || ZipCode "
                          "|| '|' || Sex || '|' || CivilStatusid FROM CLINICAL_AREA..tbPTCashPatient WHERE LastName = 'SANTOS'"),
             QVariant(QStringLiteral("O'HARA|5 SAINT JUDE'S ST.|%1|29|1100|F|1")
                          .arg(QDate::fromString(born, "MM/dd/yyyy").toString(Qt::ISODate))));
    const QString id = m_db->scalar("SELECT IdNum FROM CLINICAL_AREA..tbPTCashPatient WHERE LastName = 'SANTOS'").toString();
    QCOMPARE(charges(QStringLiteral("IdNum = '%1' AND ORNumber = 'OR-240004'").arg(id)), 1);
}

void TestCashRoad::abandonedRoadLeavesCashModeOff_data()
{
    // The step of the road at which the user gives up, from 0 (communication list) to 4 (charges
    // window).
    QTest::addColumn<int>("stage");
    QTest::newRow("communication list exited") << 0;
    QTest::newRow("patient pick closed") << 1;
    QTest::newRow("registration cancelled") << 2;
    QTest::newRow("walk-in search closed") << 3;
    QTest::newRow("charges window exited") << 4;
}

// Only the windows reached before leaving are queued. Whichever step is left, cash mode must end
// off and no charge row may exist.
void TestCashRoad::abandonedRoadLeavesCashModeOff()
{
    QFETCH(int, stage);
    ModalScript modal;
    MessageScript messages;
    if (stage == 0) {
        // cmdOption[0] leaves the communication window; the adjust test also uses it to close the
        // window.
        modal.then(on<frmCashCom>([](frmCashCom* w) { w->cmdOption[0]->click(); }));
    } else {
        modal.then(pickCommunication("OR-240001"));
        modal.then(on<frmCashList>([stage](frmCashList* w) {
            // Stage 1 closes the list directly. Stage 4 runs findAndPick's step on the list
            // already shown to reach the charges window. Stages 2 and 3 go on to registration.
            if (stage == 1)
                w->reject();
            else if (stage == 4)
                findAndPick(2, "C000001")(w);
            else
                w->cmdRegister->click();
        }));
    }
    // Stage 2 cancels the registration and answers OK to the close prompt. Stage 3 registers
    // "REYES, LINO" and goes on to the walk-in search.
    if (stage == 2 || stage == 3)
        modal.then(on<frmCashWalkInPatient>([stage, &messages](frmCashWalkInPatient* w) {
            if (stage == 2) {
                messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
                w->cmdOption[1]->click();
                return;
            }
            w->txtInfo[0]->setText("REYES");
            w->txtInfo[1]->setText("LINO");
            w->cmdOption[0]->click();
        }));
    if (stage == 3)
        modal.then(on<frmCashWalkIn>([](frmCashWalkIn* w) { w->Command1->click(); }));
    if (stage == 4)
        modal.then(on<frmCash>([&messages](frmCash* w) {
            // Answers are queued before the click because the prompt appears during it.
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
            w->cmdOptions->click();
            QCOMPARE(w->result(), int(QDialog::Rejected));
            QVERIFY(Global::HemoMain->blnCash());   // Cancel keeps it open
            // A second try answered OK closes the charges window and ends the road.
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            w->cmdOptions->click();
        }));
    openRoad();
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(!Global::HemoMain->blnCash());
    QCOMPARE(charges(), 0);
}

// Adjusting OR-240003: the first try is cancelled at the prompt and leaves the line listed; the
// menu item, answered OK, removes it. Then, with nothing waiting, the window must refuse both pick
// and adjust.
void TestCashRoad::adjustNeedsALineWithAReference()
{
    ModalScript modal;
    MessageScript messages;
    modal.then(on<frmCashCom>([&](frmCashCom* w) {
        QVERIFY(selectLine(w->MSHFlexCashcom, 1, "OR-240003"));
        messages.expect("Are You Sure?", ui::vbCancel);
        w->cmdOption[1]->click();
        QVERIFY(selectLine(w->MSHFlexCashcom, 1, "OR-240003"));
        messages.expect("Are You Sure?", ui::vbOK);
        w->mnuAdjust->trigger();
        // After the adjustment the communication is no longer listed.
        QVERIFY(!selectLine(w->MSHFlexCashcom, 1, "OR-240003"));
        w->cmdOption[0]->click();
    }));
    openRoad();
    QVERIFY(messages.allConsumed());
    // an out-patient's communication is cancelled with the letter "B"
    QCOMPARE(m_db->scalar("SELECT Status || CancelType FROM billing..tbCashCommunication WHERE RefNum = 'OR-240003'"),
             QVariant("CB"));

    // With nothing waiting: one blank, disabled line that neither picks nor adjusts.
    testsupport::exec(m_db->conn(), "UPDATE billing..tbCashCommunication SET Status = 'C'");
    // With every communication set to status C, the grid holds just the heading and one blank
    // line.
    ModalScript empty;
    empty.then(on<frmCashCom>([&](frmCashCom* w) {
        QCOMPARE(w->MSHFlexCashcom->Rows(), 2);
        QVERIFY(!w->MSHFlexCashcom->isEnabled());
        QVERIFY(w->MSHFlexCashcom->TextMatrix(1, 1).isEmpty());
        w->MSHFlexCashcom_DblClick();           // opens nothing
        // Adjusting with no real line selected raises a prompt to select one instead of the
        // confirmation.
        messages.expect("Please select the communication to adjust.");
        w->cmdOption[1]->click();
        w->cmdOption[0]->click();
    }));
    openRoad();
    // shown() counts the windows that opened: only the communication window, because the
    // double-click opened nothing.
    QCOMPARE(empty.shown(), 1);
    QVERIFY(messages.allConsumed());
}

void TestCashRoad::searchNarrowsTheList()
{
    ModalScript modal;
    MessageScript messages;
    modal.then(on<frmCashCom>([&](frmCashCom* w) {
        // Rows counts the heading too; more than three rows means at least three waiting lines
        // before the search.
        const int all = w->MSHFlexCashcom->Rows();
        QVERIFY(all > 3);
        // Every waiting line of a "Dela ..." stays: both of the communication and
        // those of a receipt of a registered Dela Cruz.
        enter(w->txtSearch, "DELA");
        QVERIFY(w->MSHFlexCashcom->Rows() < all);
        QStringList refs;
        for (int r = 1; r < w->MSHFlexCashcom->Rows(); ++r) {
            QVERIFY(w->MSHFlexCashcom->TextMatrix(r, 2).startsWith(QStringLiteral("DELA"), Qt::CaseInsensitive));
            refs << w->MSHFlexCashcom->TextMatrix(r, 1);
        }
        // OR-240001 has two waiting items, one per exam, and each is a line of its own.
        QCOMPARE(refs.count(QStringLiteral("OR-240001")), 2);
        // Rows minus the heading must equal the number of waiting items whose communication's
        // patient name starts with "DELA".
        QCOMPARE(w->MSHFlexCashcom->Rows() - 1,
                 m_db->scalar("SELECT count(*) FROM billing..tbCashCommunicationItem i JOIN billing..tbCashCommunication c "
                              "ON c.RefNum = i.RefNum WHERE c.PatientName LIKE 'DELA%' AND i.ChargedRequest IS NULL")
                     .toInt());
        // a second search runs though the list now shows several lines
        enter(w->txtSearch, "SANTOS");
        // One line plus the heading: only OR-240004 matches "SANTOS".
        QCOMPARE(w->MSHFlexCashcom->Rows(), 2);
        QCOMPARE(w->MSHFlexCashcom->TextMatrix(1, 1), QStringLiteral("OR-240004"));
        // a name with an apostrophe is searched as it stands
        enter(w->txtSearch, "O'BRIEN");
        QVERIFY(w->MSHFlexCashcom->TextMatrix(1, 2).startsWith("O'Brien"));
        // "ZZZ" finds nothing, so the message appears and the grid is left disabled.
        messages.expect(frmCashCom::NoRecordsMessage);
        enter(w->txtSearch, "ZZZ");
        QVERIFY(!w->MSHFlexCashcom->isEnabled());
        w->cmdOption[0]->click();
    }));
    openRoad();
    QVERIFY(messages.allConsumed());
}

void TestCashRoad::admissionWithoutBillingRowIsNotOnCashBasis()
{
    // The first admission, by IdNum, that has no discharge date.
    const QString id = m_db->scalar("SELECT p.IdNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL "
                                    "ORDER BY p.IdNum LIMIT 1").toString();
    const QString last = m_db->scalar("SELECT m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                      "ON m.HospNum = p.HospNum WHERE p.IdNum = ?", { id }).toString();
    // Removing that admission's billing row is what makes it not on cash basis.
    testsupport::exec(m_db->conn(), "DELETE FROM PATIENT_DATA..tbpatient2 WHERE Idnum = ?", { id });
    Global::HemoMain->blnCash(true);
    CurrentPatient::PatientTypeCode = "I";
    Global::WalkInName = last;
    ModalScript modal;
    MessageScript messages;
    frmCashWalkIn w;
    // In this window column 2 holds the admission number.
    QVERIFY(selectLine(w.MSHFlexCash, 2, id));
    messages.expect(CashPatients::NotOnCashBasisMessage);
    w.MSHFlexCash_DblClick();
    QVERIFY(messages.allConsumed());
    QCOMPARE(modal.shown(), 0);
    // The pick is refused: only the message is shown, no window opens, the result stays 0 and
    // registering stays disabled.
    QCOMPARE(w.result(), 0);
    QVERIFY(!w.cmdRegister->isEnabled());
    // Cash mode was switched on here directly rather than through the road, so it is switched off
    // again by hand.
    Global::HemoMain->blnCash(false);
}

void TestCashRoad::searchUsesTheTextAsItStands()
{
    // With type W, the window searches WalkInName as it opens.
    CurrentPatient::PatientTypeCode = "W";
    Global::WalkInName = "DELA";
    frmCashWalkIn w;
    // at opening the opener's name is searched although the box is empty
    QVERIFY(w.txtCash->text().isEmpty());
    QCOMPARE(w.MSHFlexCash->TextMatrix(1, 1), QStringLiteral("C000001"));
    // typed and searched with the button: the whole text
    w.txtCash->setFocus();
    QTest::keyClicks(w.txtCash, "O'NEIL");
    w.cmdSearch->click();
    // The button searches the whole typed text, apostrophe included, and keeps it in
    // WalkInSearchName.
    QCOMPARE(Global::WalkInSearchName, QStringLiteral("O'NEIL"));
    QCOMPARE(w.MSHFlexCash->TextMatrix(1, 1), QStringLiteral("C000002"));
    // nothing found: a blank, disabled line; the next find enables it again
    enter(w.txtCash, "ZZZ");
    QVERIFY(!w.MSHFlexCash->isEnabled());
    enter(w.txtCash, "DELA");
    // A search that finds lines enables the grid again after the empty result disabled it.
    QVERIFY(w.MSHFlexCash->isEnabled());
    shot(&w, "cash-walk-in-list.png");
}

// The test's own copy and session are dropped first, so that DemoRun's signed-in main window works
// on its own demo folder.
void TestCashRoad::cashMenuOpensTheRoad()
{
    // the signed-in program's own main window, on a demo folder of its own
    m_session.reset();
    m_db.reset();
    DemoRun run;
    QVERIFY(run.main);
    QVERIFY(run.main->mnuCash->isEnabled());
    ModalScript modal;
    // Cash mode is read inside the step because it is off again once the road closes.
    bool cashOn = false;
    modal.then(on<frmCashCom>([&](frmCashCom* w) {
        cashOn = Global::HemoMain->blnCash();
        QVERIFY(w->MSHFlexCashcom->isEnabled());
        w->reject();
    }));
    run.main->mnuCash->trigger();
    QCOMPARE(modal.shown(), 1);
    QVERIFY(cashOn);
    QVERIFY(!Global::HemoMain->blnCash());
}

// Picking the out-patient of OR-240003 from the assessment fills the assessment itself and locks
// the name box. Marking him a senior citizen first checks that this flag is carried over too.
void TestCashRoad::assessmentPickFillsTheAssessment()
{
    const QString out = m_db->scalar("SELECT IdNum FROM billing..tbCashCommunication WHERE RefNum = 'OR-240003'").toString();
    const QString hosp = m_db->scalar("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?", { out }).toString();
    const QString last = m_db->scalar("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", { hosp }).toString();
    testsupport::exec(m_db->conn(), "UPDATE PATIENT_DATA..tbMaster SET SeniorCitizen = 1 WHERE HospNum = ?", { hosp });
    frmAssessment w;
    w.show();
    // With the second type option, typing a last name and pressing Return opens the walk-in list
    // searched by that name in upper case, with registering disabled.
    w.optType[1]->click();
    ModalScript modal;
    modal.then(on<frmCashWalkIn>([&](frmCashWalkIn* list) {
        QCOMPARE(Global::WalkInSearchName, last.toUpper());
        QVERIFY(!list->cmdRegister->isEnabled());
        QVERIFY(selectLine(list->MSHFlexCash, 2, out));
        list->MSHFlexCash_DblClick();
    }));
    // The Return opens the list, and the step queued above runs inside this call.
    enter(w.txtSname, last);
    QVERIFY(modal.allConsumed());
    QCOMPARE(w.txtIdnum->text(), out);
    QCOMPARE(w.txtHospNum->text(), hosp);
    QCOMPARE(w.txtRoomID->text(), QStringLiteral("OPD"));
    QCOMPARE(w.RateClass(), QStringLiteral("A"));
    QVERIFY(w.txtSname->Locked());
    QVERIFY(w.txtSname->text().startsWith(last));
    QVERIFY(w.cmdSave->isEnabled() && w.cmdPrint->isEnabled() && w.fraExams->isEnabled());
    QVERIFY(w.chkSenior->isChecked());
}

void TestCashRoad::inPatientOptionMakesAnInPatientSearch()
{
    frmAssessment w;
    CurrentPatient::PatientTypeCode = "W";
    QVERIFY(w.optType[0]->isChecked());
    // With Assessment set, the list takes its patient type from that window: its first option is
    // checked, so the type turns from W to I.
    frmCashWalkIn::Assessment = &w;
    // No name is given, so whatever the in-patient search lists first is checked.
    Global::WalkInName = QString();
    frmCashWalkIn list;
    QCOMPARE(CurrentPatient::PatientTypeCode, QStringLiteral("I"));
    QVERIFY(!list.cmdRegister->isEnabled());
    const QString first = list.MSHFlexCash->TextMatrix(1, 2);
    QVERIFY(CashPatients::IsNumeric(first));   // an admission, not a registration
}

// With cash mode on and a receipt set, the assessment's name search leads through the list to the
// charges window instead of filling the assessment. Rejecting the charges window ends cash mode.
void TestCashRoad::cashModeSearchFromTheAssessmentCharges()
{
    const QString id = m_db->scalar("SELECT IdNum FROM billing..tbCashCommunication WHERE RefNum = 'OR-240002'").toString();
    const QString last = m_db->scalar("SELECT m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                      "ON m.HospNum = p.HospNum WHERE p.IdNum = ?", { id }).toString();
    // The receipt is set as picking communication OR-240002 would set it, so the charges window
    // posts that communication's exam.
    Global::HemoMain->strORRef("OR-240002");
    Global::HemoMain->blnCash(true);
    frmAssessment w;
    ModalScript modal;
    modal.then(on<frmCashWalkIn>([&](frmCashWalkIn* list) {
        QVERIFY(selectLine(list->MSHFlexCash, 2, id));
        list->MSHFlexCash_DblClick();
    }));
    modal.then(on<frmCash>([&](frmCash* c) {
        QCOMPARE(c->txtHospital[1]->text(), id);
        QCOMPARE(c->MSHFlexPosted->TextMatrix(1, 1), QStringLiteral("HD02"));
        c->reject();
    }));
    enter(w.txtSname, last);
    QVERIFY(modal.allConsumed());
    QVERIFY(!Global::HemoMain->blnCash());
    QVERIFY(!w.txtSname->Locked());   // the assessment got no patient
}

void TestCashRoad::pickWithoutTheRecord_data()
{
    // The search type, hospital number and admission number passed to FillCharges, and whether it
    // is expected to fill the charges window. The 999999 numbers have no matching record.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("hosp");
    QTest::addColumn<QString>("adm");
    QTest::addColumn<bool>("opens");
    QTest::newRow("in-patient admission not found") << 0 << "999999" << "999999" << false;
    QTest::newRow("out-patient registration not found") << 1 << "999999" << "999999B" << false;
    QTest::newRow("cash patient without his record") << 2 << "C999999" << "T999999" << true;
}

// FillCharges is called directly with a patient search of its own. For a missing admission or
// registration it shows "No Records Found!" and returns false. For a cash patient without his
// record it returns true.
void TestCashRoad::pickWithoutTheRecord()
{
    QFETCH(int, type);
    QFETCH(QString, hosp);
    QFETCH(QString, adm);
    QFETCH(bool, opens);
    Global::HemoMain->strORRef("OR-240001");
    MessageScript messages;
    if (!opens)
        messages.expect("No Records Found!");
    auto patients = frmCashList::OwnPatientSearch();
    frmCash w;
    // A marker text: if it survives, the missing record filled nothing into that field.
    w.txtHospital[0]->setText("earlier");
    QCOMPARE(frmCashList::FillCharges(w, type, hosp, adm, *patients), opens);
    QVERIFY(messages.allConsumed());
    if (opens) {
        // only the exams and the doctor are filled
        QCOMPARE(w.txtHospital[0]->text(), QStringLiteral("earlier"));
        QCOMPARE(w.MSHFlexPosted->TextMatrix(1, 1), QStringLiteral("HD01"));
        QCOMPARE(w.DoctorId(), QStringLiteral("295"));
    }
}

// QTEST_MAIN creates the application and runs each private slot in turn, with init before it and
// cleanup after it.
QTEST_MAIN(TestCashRoad)
#include "tst_cashroad.moc"
