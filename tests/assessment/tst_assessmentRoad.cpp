// tarquel-test: on-screen
// The clerk's assessment road on the demo by keys alone: the main window's
// "&Assessment" (Ctrl+A), the patient found by his last name in the patient
// search and picked by keys, the lines typed into the item grid through its
// editor, the requesting doctor reached by Shift+Tab, and the assessment saved;
// the stored lines are read back.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "ProcOverride.h"
#include "assessment/CashPatients.h"
#include "assessment/frmAssessStatus.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCash.h"
#include "assessment/frmCashCom.h"
#include "assessment/frmCashList.h"
#include "assessment/frmCashWalkIn.h"
#include "assessment/frmCashWalkInPatient.h"
#include "platform/db/SpCall.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace testsupport;

class TestAssessmentRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serviceLineSavedByKeys();
    void quotedServicePricedByKeys();
    void escapeClosesOnlyTheEditor();
    void searchAgainAfterAPick();
    void searchShowsDatesInTheProgramsForm();
    void stockDepartmentsLookUpServicesFirst();
    void statusActsOnTheChosenLine();
    void revocationByLettersLeavesTheNewListUnchosen();
    void statusDateWithItsTime();
    void unreadableKeptLinesKeepTheListsTotals();
    void cashPatientRegisteredByKeys();
    void clerksWalkPrintedReprintedAndRevoked();
    void walkInRegisteredAndChargedByKeys();
    void altLetterTypesNothingInTheNameBox();
    void patientTypeByItsLetterAndTheArrows();
    void seniorBoxTickedByHandEmptiesTheTotal();
    void seniorBoxFollowsThePatientPicked();
    void doctorsFeeIsOneFeeOnTheSlip();
    void packageTakenAgainOnceItsLinesAreGone_data();
    void packageTakenAgainOnceItsLinesAreGone();
    void returnOnAnAmountGoesToTheNextLine_data();
    void returnOnAnAmountGoesToTheNextLine();
};

namespace {

// Assesses the patient (admission number and last name) by keys: Ctrl+A, his
// last name and his pick in the search, `lines` typed into the item grid (its
// editor has the keys), then the requesting doctor reached by Shift+Tab and
// Save, with no message on the way. Answers the assessment number saved.
QString assessByKeys(const QStringList& patient, const std::function<void(frmAssessment*)>& lines)
{
    ModalScript modal;
    MessageScript messages;
    QString number;
    modal.then(typedInto<frmAssessment>([&](frmAssessment* w) {
        QCOMPARE(keyTarget(), w->txtSname);
        typeKeys(patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIdnum->text(), patient[0]);
        // The grid takes the focus: its editor lies over the first Department cell.
        QCOMPARE(keyTarget(), w->txtEntry);
        lines(w);
        // Shift+Tab leaves the grid back to the requesting doctor.
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdDoctor);
        typeKeys(QStringLiteral("<Shift+Tab>2101<Enter>"));
        QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. Ramon Villanueva"));
        typeKeys(QStringLiteral("<Alt+S>"));
        number = w->SavedNumber();
    }));
    modal.then(pickAssessmentPatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    if (!modal.allConsumed())
        QTest::qFail("the assessment or the patient search did not open", __FILE__, __LINE__);
    if (!messages.seen().isEmpty())
        QTest::qFail(qPrintable(messages.texts().join(QLatin1Char('\n'))), __FILE__, __LINE__);
    return number;
}

// Current out-patients of the demo, as (admission number, last name): the
// first who is a senior citizen by his record (`senior`) or the first who is not.
QStringList outPatientWhoIs(DemoRun& run, bool senior)
{
    return run
        .rows("SELECT o.IdNum, m.LastName FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m "
              "ON m.HospNum = o.HospNum WHERE o.DcrDate IS NULL AND ifnull(m.SeniorCitizen, 0) = ? ORDER BY o.IdNum",
              { senior ? 1 : 0 })
        .value(0)
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The requesting doctor typed after the lines (Shift+Tab twice from the grid's
// editor), then Save/Print.
void doctorThenSavePrint(frmAssessment* w)
{
    typeKeys(QStringLiteral("<Shift+Tab><Shift+Tab>2101<Enter>"));
    QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. Ramon Villanueva"));
    typeKeys(QStringLiteral("<Alt+P>"));
}

// The clerk's Save/Print road by keys: Ctrl+A, the patient (admission number
// and last name) found and picked (`picks` times: a Clear asks for him again),
// `lines` typed into the item grid, the requesting doctor and Save/Print, with
// no message on the way. Answers the assessment number; the slip as viewed
// goes into `printed`.
QString assessAndPrintByKeys(const QStringList& patient, const std::function<void(frmAssessment*)>& lines,
                             QString* printed, int picks = 1)
{
    ModalScript modal;
    MessageScript messages;
    QString number;
    modal.then(typedInto<frmAssessment>([&](frmAssessment* w) {
        typeKeys(patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIdnum->text(), patient[0]);
        lines(w);
        doctorThenSavePrint(w);
        number = w->SavedNumber();
    }));
    for (int i = 0; i < picks; ++i)
        modal.then(pickAssessmentPatient(patient[0]));
    modal.then(viewedReport(printed));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    if (!modal.allConsumed())
        QTest::qFail("the assessment, the patient search or the slip did not open", __FILE__, __LINE__);
    if (!messages.seen().isEmpty())
        QTest::qFail(qPrintable(messages.texts().join(QLatin1Char('\n'))), __FILE__, __LINE__);
    return number;
}

bool printedTotal(const QString& printed, double amount)
{
    return printed.contains(QRegularExpression(
        QStringLiteral("TOTAL\\s+") + QRegularExpression::escape(QLocale(QLocale::English).toString(amount, 'f', 2))));
}

} // namespace

void TestAssessmentRoad::serviceLineSavedByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    double price = 0;
    const QString number = assessByKeys(patient, [&](frmAssessment* w) {
        // A service by its code: the fixed price is passed over to the quantity.
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("HD01"));
        QCOMPARE(w->grdTable->Col(), 5);
        QCOMPARE(keyTarget(), w->txtEntry);
        price = w->grdTable->TextMatrix(1, 4).toDouble();
        QVERIFY(price > 0);
        // A quantity typed over the one proposed.
        typeKeys(QStringLiteral("2<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 5), QStringLiteral("2"));
        QCOMPARE(w->grdTable->TextMatrix(1, 6), QString::number(2 * price, 'f', 2));
        QCOMPARE(w->txtGross->text(), QString::number(2 * price, 'f', 2));
        QCOMPARE(w->grdTable->Row(), 2);
        QCOMPARE(w->grdTable->Col(), 1);
    });
    QVERIFY(!number.isEmpty());
    QCOMPARE(run.rows("SELECT IdNum, RevenueID, ItemID, Quantity, Amount, DoctorID FROM Velmora..tbKidneyAssessment "
                      "WHERE AssessmentNum = ?",
                      { number }),
             (QStringList{ patient[0] + "|HM|HD01|2|" + QString::number(2 * price) + "|2101" }));
}

void TestAssessmentRoad::quotedServicePricedByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    const QString number = assessByKeys(patient, [&](frmAssessment* w) {
        // A service without a fixed rate: the editor stops on its price.
        typeKeys(QStringLiteral("HM<Enter>HD09<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("HD09"));
        QCOMPARE(w->grdTable->TextMatrix(1, 4), QStringLiteral("0.00"));
        QCOMPARE(w->grdTable->Col(), 4);
        QCOMPARE(keyTarget(), w->txtEntry);
        typeKeys(QStringLiteral("1250<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 4), QStringLiteral("1250.00"));
        QCOMPARE(w->grdTable->Col(), 5);
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(w->grdTable->TextMatrix(1, 6), QStringLiteral("1250.00"));
        QCOMPARE(w->txtGross->text(), QStringLiteral("1250.00"));
    });
    QVERIFY(!number.isEmpty());
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tbKidneyAssessment "
                      "WHERE AssessmentNum = ?",
                      { number }),
             QStringList{ "HM|HD09|1|1250" });
}

void TestAssessmentRoad::escapeClosesOnlyTheEditor()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);

    ModalScript modal;
    MessageScript messages;
    bool stillOpen = false;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            typeKeys(patient[1] + QStringLiteral("<Enter>HM<Esc>"));
            stillOpen = w->isVisible();
            QVERIFY(!w->txtEntry->isVisible());
            // What was typed since the editor opened is dropped: the cell
            // stands as it did.
            QCOMPARE(w->grdTable->TextMatrix(1, 1), QString());
            // What is typed on the grid then goes into the cell's editor: the
            // doctor's department, then Escape on its code with nothing typed
            // there, whose code and fee are typed all the same.
            ui::FlexGrid* g = w->grdTable;
            typeKeys(QStringLiteral("MD<Enter><Esc>"));
            QVERIFY(w->txtEntry->isHidden());
            QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("MD"));
            QCOMPARE(g->Col(), 2);
            typeKeys(QStringLiteral("2101<Enter>500<Enter>"));
            QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2101"));
            QVERIFY(g->TextMatrix(1, 3).contains(QStringLiteral("DR.")));
            QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("500.00"));
            QCOMPARE(w->txtGross->text(), QStringLiteral("500.00"));
            QCOMPARE(keyTarget(), w->txtEntry);
            // The window's own close asks first.
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    modal.then(pickAssessmentPatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(stillOpen);
    QVERIFY2(messages.allConsumed() && messages.seen().size() == 1, qPrintable(messages.texts().join('\n')));
}

void TestAssessmentRoad::searchAgainAfterAPick()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList first = cashInPatient(run);
    QCOMPARE(first.size(), 2);

    ModalScript modal;
    MessageScript messages;
    QStringList picked;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            typeKeys(first[1] + QStringLiteral("<Enter>"));
            picked << w->txtIdnum->text();
            // The search button after a pick: the list opens again.
            QVERIFY(pressByKeys(w->cmdSearch));
            picked << w->txtIdnum->text();
            // Return in the name box too.
            QVERIFY(tabTo(w->txtSname));
            typeKeys(QStringLiteral("<Enter>"));
            picked << w->txtIdnum->text();
            w->cmdClose->setFocus();
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(pickAssessmentPatient(first[0]));
    // each time the list opens and the patient is picked again
    modal.then(pickAssessmentPatient(first[0], first[1]));
    modal.then(pickAssessmentPatient(first[0], first[1]));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(picked, (QStringList{ first[0], first[0], first[0] }));
}

void TestAssessmentRoad::searchShowsDatesInTheProgramsForm()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    const QDate admitted =
        QDate::fromString(run.scalar("SELECT AdmDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { patient[0] })
                              .toString()
                              .left(10),
                          QStringLiteral("yyyy-MM-dd"));
    QVERIFY(admitted.isValid());

    ModalScript modal;
    MessageScript messages;
    QStringList shown;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            typeKeys(patient[1] + QStringLiteral("<Enter>"));
            w->cmdClose->setFocus();
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(typedInto<frmCashWalkIn>([&](frmCashWalkIn* s) {
        QCOMPARE(s->MSHFlexCash->TextMatrix(0, 4).trimmed(), QStringLiteral("ADM. DATE"));
        for (int r = 1; r < s->MSHFlexCash->Rows(); ++r)
            if (s->MSHFlexCash->TextMatrix(r, 2) == patient[0])
                shown << s->MSHFlexCash->TextMatrix(r, 4);
        typeKeys(QStringLiteral("<Esc>"));
    }, true));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    // the admission date as the program writes dates, not as the database keeps them
    QCOMPARE(shown, QStringList{ admitted.toString(QStringLiteral("MM/dd/yyyy")) });
}

void TestAssessmentRoad::stockDepartmentsLookUpServicesFirst()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    // A service listed under the medicines' department.
    exec(run.conn(), "INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, RateB, "
                       "RateC, RateD, RateE) VALUES ('HY', 'HY01', 'MEDICINE ADMINISTRATION', 150, 150, 150, 150, 150)");

    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            typeKeys(patient[1] + QStringLiteral("<Enter>"));
            // the service of the stock department, by its code
            typeKeys(QStringLiteral("HY<Enter>HY01<Enter>"));
            QCOMPARE(w->grdTable->TextMatrix(1, 2), QStringLiteral("HY01"));
            QCOMPARE(w->grdTable->TextMatrix(1, 3), QStringLiteral("MEDICINE ADMINISTRATION"));
            QCOMPARE(w->grdTable->TextMatrix(1, 4), QStringLiteral("150.00"));
            QCOMPARE(w->grdTable->Col(), 5);
            typeKeys(QStringLiteral("<Enter>"));
            // a supply by the start of its name: the department lists no
            // services, the supplies' pick list opens
            typeKeys(QStringLiteral("HQ<Enter>gauze<Enter>"));
            QCOMPARE(offered, QStringList{ QStringLiteral("SP150") });
            QCOMPARE(w->grdTable->TextMatrix(2, 2), QStringLiteral("SP150"));
            QCOMPARE(w->grdTable->Col(), 5);
            w->cmdClose->setFocus();
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(pickAssessmentPatient(patient[0]));
    modal.then(typedInto<components::PickListDialog>([&](components::PickListDialog* d) {
        for (int r = 1; r < d->grdList->Rows(); ++r)
            offered << d->grdList->TextMatrix(r, 1);
        typeKeys(QStringLiteral("<Enter>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
}

namespace {

// Opens Assessment Status from the main window's Reports menu, lets `act` work
// it by keys, then closes it by Esc through its close prompt; fails the test
// when it did not open or a message expected by `messages` did not come.
void inAssessmentStatus(MessageScript& messages, const std::function<void(frmAssessStatus*)>& act)
{
    ModalScript modal;
    modal.then(typedInto<frmAssessStatus>(
        [&](frmAssessStatus* w) {
            act(w);
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            typeKeys(QStringLiteral("<Esc>"));
        },
        true));
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Assessment Status")));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
}

} // namespace

void TestAssessmentRoad::statusActsOnTheChosenLine()
{
    DemoRun run;
    QVERIFY(run.main);
    // assessed by another employee than the one who revokes
    exec(run.conn(), "UPDATE Velmora..tbKidneyAssessment SET UserID = '1002'");
    MessageScript messages;
    QString revoked;
    inAssessmentStatus(messages, [&](frmAssessStatus* w) {
        // The day's assessments are listed; no line is chosen yet.
        QVERIFY(w->grdTable->Rows() > 2);
        QVERIFY(!w->cmdPrint->isEnabled());
        QVERIFY(!w->cmdRevoke->isEnabled());
        // the current cell lies in a shown column
        QVERIFY(w->grdTable->ColWidth(w->grdTable->Col()) > 0);
        // Reaching the list chooses its highlighted line; the next one by the arrow key.
        QVERIFY(tabTo(w->grdTable));
        QVERIFY(w->cmdRevoke->isEnabled());
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(w->grdTable->Row(), 2);
        QVERIFY(w->cmdRevoke->isEnabled());
        QVERIFY(w->grdTable->selectionModel()->isRowSelected(1, {}));
        revoked = w->grdTable->TextMatrix(2, 5).trimmed();
        messages.expect(QStringLiteral("Are you sure to revoke?"), ui::vbYes);
        messages.expect(QStringLiteral("Assessment has been revoked."));
        QVERIFY(pressByKeys(w->cmdRevoke));
        // the list is new: nothing is chosen in it
        QVERIFY(!w->cmdPrint->isEnabled());
        QVERIFY(!w->cmdRevoke->isEnabled());
    });
    QVERIFY(!revoked.isEmpty());
    QCOMPARE(run.rows("SELECT DISTINCT AssessmentNum FROM Velmora..tbKidneyAssessment WHERE Status = 'R' "
                      "AND AssessmentNum <> 'TQ-3'"),
             QStringList{ revoked });
    // the signed-in employee is kept as the one who revoked it
    QCOMPARE(run.rows("SELECT AssessmentNum, RevokedBy FROM Velmora..tq_AssessmentRevocation"),
             QStringList{ revoked + "|1001" });
}

// Revoked by the buttons' letters from the list, its questions answered on the
// real screen: when the boxes close the focus comes back to the reloaded list,
// whose current line is one the clerk never chose; a second Alt+R must not
// revoke it.
void TestAssessmentRoad::revocationByLettersLeavesTheNewListUnchosen()
{
    DemoRun run;
    QVERIFY(run.main);
    MessageScript messages;
    QString revoked;
    inAssessmentStatus(messages, [&](frmAssessStatus* w) {
        QVERIFY(w->grdTable->Rows() > 2);
        QVERIFY(tabTo(w->grdTable));
        typeKeys(QStringLiteral("<Down>"));
        QVERIFY(w->cmdRevoke->isEnabled());
        revoked = w->grdTable->TextMatrix(w->grdTable->Row(), 5).trimmed();
        messages.expectOnScreen(QStringLiteral("Are you sure to revoke?"), ui::vbYes);
        messages.expectOnScreen(QStringLiteral("Assessment has been revoked."), ui::vbOK);
        typeKeys(QStringLiteral("<Alt+R>"));
        QVERIFY(messages.allConsumed());
        // the focus back in the new list after the boxes
        QVERIFY(waitUntil([w] { return w->isActiveWindow() && keyTarget() == w->grdTable; }));
        settle(200);
        QVERIFY(!w->cmdPrint->isEnabled());
        QVERIFY(!w->cmdRevoke->isEnabled());
        // The letters do nothing until a line is chosen.
        typeKeys(QStringLiteral("<Alt+R><Alt+P>"));
        QCOMPARE(messages.seen().size(), 2);
        // Moving onto the one still standing chooses it.
        QCOMPARE(w->grdTable->Row(), 1);
        typeKeys(QStringLiteral("<Down><Up>"));
        QVERIFY(w->grdTable->TextMatrix(1, 7) != QLatin1String("REVOKED"));
        QVERIFY(w->cmdRevoke->isEnabled());
    });
    QVERIFY(!revoked.isEmpty());
    // Only the chosen assessment is revoked.
    QCOMPARE(run.rows("SELECT AssessmentNum FROM Velmora..tq_AssessmentRevocation"), QStringList{ revoked });
    QCOMPARE(run.rows("SELECT DISTINCT AssessmentNum FROM Velmora..tbKidneyAssessment WHERE Status = 'R' "
                      "AND AssessmentNum <> 'TQ-3'"),
             QStringList{ revoked });
}

void TestAssessmentRoad::statusDateWithItsTime()
{
    DemoRun run;
    QVERIFY(run.main);
    // A server that lists the status date with its time of day.
    ProcOverride timed(QStringLiteral("Velmora..spKidney_AssessmentStatusNew"), [](db::Connection& conn, const QStringList&) {
        return conn.Execute(QStringLiteral(
            "SELECT HospNum, PatientName, DoctorID, DoctorName, AssessmentNum, SUM(Amount) AS Amount, "
            "MIN(AssessDate) AS Status, UserID, IdNum FROM Velmora..tbKidneyAssessment WHERE Status IS NULL "
            "GROUP BY AssessmentNum, HospNum, PatientName, DoctorID, DoctorName, UserID, IdNum ORDER BY AssessmentNum"));
    });
    MessageScript messages;
    inAssessmentStatus(messages, [&](frmAssessStatus* w) {
        QVERIFY(w->grdTable->TextMatrix(1, 7).contains(QLatin1Char(':')));
        QVERIFY(tabTo(w->grdTable));
        QVERIFY(w->cmdPrint->isEnabled());
        QVERIFY(w->cmdRevoke->isEnabled());
    });
}

// The lines kept with the slips cannot be read: the list still shows every
// assessment at the total the list itself gives, and the error is told once,
// however often the rows are painted.
void TestAssessmentRoad::unreadableKeptLinesKeepTheListsTotals()
{
    DemoRun run;
    QVERIFY(run.main);
    QStringList listed;
    for (db::Recordset rs = exec(run.conn(), db::SpCall("Velmora..spKidney_AssessmentStatusNew", { "", "N" }));
         !rs.EOF_(); rs.MoveNext())
        listed << rs.Text(4) + "|" + rs.Text(5);
    QVERIFY(listed.size() > 1);
    exec(run.conn(), "DROP TABLE Velmora..tq_AssessmentSlipLine");
    MessageScript messages;
    messages.expect(QStringLiteral("tq_AssessmentSlipLine"));
    inAssessmentStatus(messages, [&](frmAssessStatus* w) {
        QVERIFY(waitUntil([&] { return !messages.seen().isEmpty(); }));
        for (int i = 0; i < 3; ++i) {
            w->grdTable->viewport()->repaint();
            settle(20);
        }
        QCOMPARE(messages.seen().size(), 1);
        QStringList shown;
        for (int r = 1; r < w->grdTable->Rows(); ++r)
            shown << w->grdTable->TextMatrix(r, 5) + "|" + w->grdTable->TextMatrix(r, 6);
        QCOMPARE(shown, listed);
    });
}

void TestAssessmentRoad::cashPatientRegisteredByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString town = run.scalar("SELECT TOP 1 Town FROM BUILD_FILE..tbCoAddress ORDER BY Town").toString().trimmed();
    QVERIFY(town.size() >= 3);
    QCOMPARE(run.scalar("SELECT COUNT(*) FROM BUILD_FILE..tbCoAddress WHERE Town LIKE 'STO%' OR ZipCode LIKE 'STO%'")
                 .toInt(),
             0);
    ModalScript modal;
    MessageScript messages;
    bool registrationShown = false;
    // The cash communications: Return on one opens the cash patient pick.
    modal.then(typedInto<frmCashCom>(
        [&](frmCashCom* c) {
            QVERIFY(c->MSHFlexCashcom->Rows() > 1);
            QVERIFY(tabTo(c->MSHFlexCashcom));
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(typedInto<frmCashList>(
        [&](frmCashList* l) {
            QVERIFY(pressByKeys(l->cmdRegister));
            typeKeys(QStringLiteral("<Esc>"));
        },
        true));
    // The registration: the birth date follows the middle name.
    modal.then(typedInto<frmCashWalkInPatient>(
        [&](frmCashWalkInPatient* r) {
            registrationShown = true;
            QCOMPARE(keyTarget(), r->txtInfo[0]);
            typeKeys(QStringLiteral("DELA CRUZ<Enter>JUAN<Enter>SANTOS<Enter>"));
            QCOMPARE(keyTarget(), r->mskBirth);
            typeKeys(QStringLiteral("01151990<Enter>"));
            QVERIFY(r->txtInfo[3]->text().toInt() >= 36);
            // The town by its pick list: the focus goes on to the civil status,
            // not back to the town's button.
            QVERIFY(tabTo(r->txtInfo[6]));
            // A town the hospital does not know is said once, and the box keeps it.
            messages.expect(QStringLiteral("Code not exist!"));
            typeKeys(QStringLiteral("STO. NINO<Enter>"));
            QCOMPARE(messages.texts(), QStringList{ QStringLiteral("Code not exist!") });
            QCOMPARE(r->txtInfo[6]->text(), QStringLiteral("STO. NINO"));
            QVERIFY(r->AddressCode.isEmpty());
            QCOMPARE(keyTarget(), r->txtInfo[6]);
            modal.then(typedInto<components::PickListDialog>(
                [](components::PickListDialog*) { typeKeys(QStringLiteral("<Enter>")); }));
            typeKeys(QStringLiteral("<Ctrl+A>") + town.left(3) + QStringLiteral("<Enter>"));
            QVERIFY(r->txtInfo[6]->text().contains(QStringLiteral(", ")));
            QCOMPARE(keyTarget(), r->txtInfo[7]);
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(r->cmdOption[1]));
        },
        true));
    QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Cash Patient")));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY(registrationShown);
}

// The clerk's whole walk by keys: a service, a doctor's fee, a discount, a
// medicine from its pick list, a package and a line after it, saved and
// printed; the day's list
// in Assessment Status, the assessment chosen there by the arrow keys,
// printed again and revoked.
void TestAssessmentRoad::clerksWalkPrintedReprintedAndRevoked()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    const auto money = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };

    ModalScript modal;
    MessageScript messages;
    QString number, printed, reprinted;
    double service = 0, medicine = 0, chair = 0;
    modal.then(typedInto<frmAssessment>([&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIdnum->text(), patient[0]);
        // a service by its code, its proposed quantity taken
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        service = g->TextMatrix(1, 6).toDouble();
        QVERIFY(service > 0);
        // a doctor's fee: from the doctor's code on to its amount
        typeKeys(QStringLiteral("MD<Enter>2101<Enter>"));
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("(PF) DR. Villanueva, Ramon"));
        QCOMPARE(g->Col(), 6);
        typeKeys(QStringLiteral("1000<Enter>"));
        QCOMPARE(g->TextMatrix(2, 6), QStringLiteral("1000.00"));
        // the patient's discount, typed as its amount
        typeKeys(QStringLiteral("SM<Enter>"));
        QCOMPARE(g->Col(), 6);
        typeKeys(QStringLiteral("200<Enter>"));
        QCOMPARE(g->TextMatrix(3, 6), QStringLiteral("200.00"));
        // the discount lowers the total
        QCOMPARE(w->txtGross->text(), QString::number(service + 1000 - 200, 'f', 2));
        // a medicine by the start of its name, through its pick list
        typeKeys(QStringLiteral("HY<Enter>hepa<Enter>"));
        QCOMPARE(g->TextMatrix(4, 2), QStringLiteral("MD210"));
        QCOMPARE(g->Col(), 5);
        typeKeys(QStringLiteral("<Enter>"));
        medicine = g->TextMatrix(4, 6).toDouble();
        QVERIFY(medicine > 0);
        // a package by its code in the department column
        typeKeys(QStringLiteral("PKG-A<Enter>"));
        QCOMPARE(g->TextMatrix(5, 0), QStringLiteral("*"));
        QCOMPARE(g->TextMatrix(5, 13), QStringLiteral("HEMODIALYSIS PACKAGE A"));
        QCOMPARE(g->TextMatrix(9, 13), QStringLiteral("HEMODIALYSIS PACKAGE A"));
        // the package counts in the total as soon as it stands, at its package amount
        QCOMPARE(w->txtGross->text(), QString::number(service + 1000 - 200 + medicine + 6500, 'f', 2));
        // the entry goes on at the line after the package, never over its lines
        QCOMPARE(g->Row(), 10);
        QCOMPARE(g->Col(), 1);
        QCOMPARE(keyTarget(), w->txtEntry);
        typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(10, 2), QStringLiteral("TQ01"));
        chair = g->TextMatrix(10, 6).toDouble();
        QVERIFY(chair > 0);
        QCOMPARE(w->txtGross->text(), QString::number(service + 1000 - 200 + medicine + 6500 + chair, 'f', 2));
        QCOMPARE(g->TextMatrix(5, 2), QStringLiteral("HD01"));
        // the requesting doctor, then Save/Print
        typeKeys(QStringLiteral("<Shift+Tab><Shift+Tab>2101<Enter>"));
        QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. Ramon Villanueva"));
        typeKeys(QStringLiteral("<Alt+P>"));
        number = w->SavedNumber();
    }));
    modal.then(pickAssessmentPatient(patient[0]));
    QStringList offered;
    modal.then(pickByKeys(&offered, QStringLiteral("HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL")));
    modal.then(viewedReport(&printed));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(!number.isEmpty());
    // every line stored under the number, the package's contents with its code
    QCOMPARE(run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ?", { number }).toInt(),
             5 + 5);
    QCOMPARE(run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? "
                        "AND PackageAmount = 6500",
                        { number })
                 .toInt(),
             5);
    // the slip: the package at its package amount, the discount taken off,
    // and the total of what is charged
    const QString total = money(service + 1000 - 200 + medicine + 6500 + chair);
    QVERIFY2(printed.contains(money(-200)), qPrintable(printed));
    QVERIFY2(printed.startsWith(QStringLiteral("Print ChargeSlip")), qPrintable(printed));
    QVERIFY2(printed.contains(number), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("HEMODIALYSIS PACKAGE A (package)")), qPrintable(printed));
    QVERIFY2(printed.contains(money(6500)), qPrintable(printed));
    QVERIFY2(printed.contains(total), qPrintable(printed));

    // Assessment Status: the assessment chosen by the arrow keys, printed again, revoked.
    modal.then(typedInto<frmAssessStatus>(
        [&](frmAssessStatus* w) {
            QVERIFY(tabTo(w->grdTable));
            for (int i = 0; i < w->grdTable->Rows() && w->grdTable->TextMatrix(w->grdTable->Row(), 5).trimmed() != number;
                 ++i)
                typeKeys(QStringLiteral("<Down>"));
            QCOMPARE(w->grdTable->TextMatrix(w->grdTable->Row(), 5).trimmed(), number);
            // the list's total is the slip's
            QCOMPARE(w->grdTable->TextMatrix(w->grdTable->Row(), 6),
                     QString::number(service + 1000 - 200 + medicine + 6500 + chair, 'f', 2));
            QVERIFY(w->grdTable->selectionModel()->isRowSelected(w->grdTable->Row() - 1, {}));
            QVERIFY(pressByKeys(w->cmdPrint));
            QVERIFY(tabTo(w->grdTable));
            QCOMPARE(w->grdTable->TextMatrix(w->grdTable->Row(), 5).trimmed(), number);
            messages.expect(QStringLiteral("Are you sure to revoke?"), ui::vbYes);
            messages.expect(QStringLiteral("Assessment has been revoked."));
            QVERIFY(pressByKeys(w->cmdRevoke));
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            typeKeys(QStringLiteral("<Esc>"));
        },
        true));
    modal.then(viewedReport(&reprinted));
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Assessment Status")));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QVERIFY2(reprinted.contains(number), qPrintable(reprinted));
    QVERIFY2(reprinted.contains(total), qPrintable(reprinted));
    QCOMPARE(run.rows("SELECT DISTINCT Status FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ?", { number }),
             QStringList{ "R" });
}

// The cash road by keys: a paid receipt's communication chosen by the arrow
// keys, its walk-in patient registered on the way, picked in the walk-in list
// and charged.
void TestAssessmentRoad::walkInRegisteredAndChargedByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString receipt = QStringLiteral("OR-240004");
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmCashCom>(
        [&](frmCashCom* c) {
            ui::FlexGrid* g = c->MSHFlexCashcom;
            QVERIFY(tabTo(g));
            for (int i = 0; i < g->Rows() && g->TextMatrix(g->Row(), 1).trimmed() != receipt; ++i)
                typeKeys(QStringLiteral("<Down>"));
            QCOMPARE(g->TextMatrix(g->Row(), 1).trimmed(), receipt);
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(typedInto<frmCashList>([&](frmCashList* l) { QVERIFY(pressByKeys(l->cmdRegister)); }, true));
    modal.then(typedInto<frmCashWalkInPatient>([&](frmCashWalkInPatient* r) {
        QCOMPARE(keyTarget(), r->txtInfo[0]);
        typeKeys(QStringLiteral("SANTOS<Enter>MARIA<Enter>REYES<Enter>"));
        QCOMPARE(keyTarget(), r->mskBirth);
        typeKeys(QStringLiteral("03021985<Enter>"));
        QCOMPARE(r->txtInfo[3]->text(), QString::number(CashPatients::AgeInYears(QDate(1985, 3, 2), QDate::currentDate())));
        QVERIFY(tabTo(r->txtInfo[4]));
        typeKeys(QStringLiteral("5 MABINI ST."));
        QVERIFY(tabTo(r->txtInfo[6]));
        typeKeys(QStringLiteral("1100<Enter>"));
        QCOMPARE(r->txtInfo[6]->text(), QStringLiteral("QUEZON CITY, METRO MANILA"));
        QVERIFY(tabTo(r->txtInfo[7]));
        typeKeys(QStringLiteral("1<Enter>"));
        QVERIFY(tabTo(r->cboSex));
        typeKeys(QStringLiteral("F"));
        QCOMPARE(r->cboSex->currentText(), QStringLiteral("Female"));
        QVERIFY(pressByKeys(r->cmdOption[0]));
    }));
    // the walk-in list shows the patient just registered
    modal.then(typedInto<frmCashWalkIn>([&](frmCashWalkIn* s) {
        QVERIFY(tabTo(s->MSHFlexCash));
        for (int i = 0; i < s->MSHFlexCash->Rows()
                        && s->MSHFlexCash->TextMatrix(s->MSHFlexCash->Row(), 3) != QStringLiteral("SANTOS, MARIA REYES");
             ++i)
            typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(s->MSHFlexCash->TextMatrix(s->MSHFlexCash->Row(), 3), QStringLiteral("SANTOS, MARIA REYES"));
        typeKeys(QStringLiteral("<Enter>"));
    }));
    modal.then(typedInto<frmCash>([&](frmCash* w) {
        QCOMPARE(w->txtName[0]->text(), QStringLiteral("SANTOS"));
        QCOMPARE(w->txtHospital[4]->text(), receipt);
        QVERIFY(w->MSHFlexPosted->Rows() > 1);
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Cash Patient")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const QString id = run.scalar("SELECT IdNum FROM CLINICAL_AREA..tbPTCashPatient WHERE LastName = 'SANTOS' "
                                  "AND FirstName = 'MARIA'")
                           .toString();
    QVERIFY(!id.isEmpty());
    QCOMPARE(run.rows("SELECT MiddleName, HouseStreet, ZipCode, Sex, CivilStatusid FROM CLINICAL_AREA..tbPTCashPatient "
                      "WHERE IdNum = ?",
                      { id }),
             QStringList{ "REYES|5 MABINI ST.|1100|F|1" });
    QVERIFY(run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyCashCharges WHERE IdNum = ? AND ORNumber = ?",
                       { id, receipt })
                .toInt()
            > 0);
}

void TestAssessmentRoad::altLetterTypesNothingInTheNameBox()
{
    DemoRun run;
    QVERIFY(run.main);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            QCOMPARE(keyTarget(), w->txtSname);
            // No letter from an Alt key, and no search run with it.
            typeKeys(QStringLiteral("<Alt+K><Alt+Shift+H>"));
            QCOMPARE(w->txtSname->text(), QString());
            QCOMPARE(keyTarget(), w->txtSname);
            typeKeys(QStringLiteral("dela"));
            QCOMPARE(w->txtSname->text(), QStringLiteral("DELA"));
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed() && messages.seen().size() == 1, qPrintable(messages.texts().join('\n')));
}

// The patient types are chosen by their letters and moved between by the
// arrows, as any group of options: Out Patient by its letter lists the
// out-patients in the search, and no one else.
void TestAssessmentRoad::patientTypeByItsLetterAndTheArrows()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList outPatients = run.rows("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL");
    QVERIFY(!outPatients.isEmpty());
    ModalScript modal;
    MessageScript messages;
    QStringList listed;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            QCOMPARE(keyTarget(), w->txtSname);
            QVERIFY(w->optType[0]->isChecked());
            typeKeys(QStringLiteral("<Alt+U>"));
            QVERIFY(w->optType[1]->isChecked());
            QCOMPARE(keyTarget(), w->optType[1]);
            typeKeys(QStringLiteral("<Left>"));
            QVERIFY(w->optType[0]->isChecked());
            QCOMPARE(keyTarget(), w->optType[0]);
            typeKeys(QStringLiteral("<Right>"));
            QVERIFY(w->optType[1]->isChecked());
            typeKeys(QStringLiteral("<Alt+I>"));
            QVERIFY(w->optType[0]->isChecked());
            if (w->optType[2]->isVisible()) {
                typeKeys(QStringLiteral("<Alt+W>"));
                QVERIFY(w->optType[2]->isChecked());
                QCOMPARE(keyTarget(), w->optType[2]);
                typeKeys(QStringLiteral("<Up>"));
                QVERIFY(w->optType[1]->isChecked());
            } else {
                typeKeys(QStringLiteral("<Alt+U>"));
            }
            QCOMPARE(keyTarget(), w->optType[1]);
            // Down and Up go on to the next option and back, as Right and Left do
            typeKeys(QStringLiteral("<Down>"));
            QVERIFY(!w->optType[1]->isChecked());
            QVERIFY(keyTarget() != w->optType[1]);
            typeKeys(QStringLiteral("<Up>"));
            QVERIFY(w->optType[1]->isChecked());
            QCOMPARE(keyTarget(), w->optType[1]);
            // on to the name box, and the search of every out-patient
            typeKeys(QStringLiteral("<Tab>"));
            QCOMPARE(keyTarget(), w->txtSname);
            typeKeys(QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIdnum->text(), QString());
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    modal.then(typedInto<frmCashWalkIn>([&](frmCashWalkIn* s) {
        for (int r = 1; r < s->MSHFlexCash->Rows(); ++r)
            if (!s->MSHFlexCash->TextMatrix(r, 2).trimmed().isEmpty())
                listed << s->MSHFlexCash->TextMatrix(r, 2).trimmed();
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(listed.size(), outPatients.size());
    for (const QString& a : listed)
        QVERIFY2(outPatients.contains(a), qPrintable(a));
}

// Ticking "Senior Citizen" by hand empties the lines, and the total with them:
// what is saved and printed afterwards is what the total then shows.
void TestAssessmentRoad::seniorBoxTickedByHandEmptiesTheTotal()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    QString printed;
    double chair = 0;
    const QString number = assessAndPrintByKeys(patient, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        QVERIFY(g->TextMatrix(1, 6).toDouble() > 0);
        QCOMPARE(w->txtGross->text(), g->TextMatrix(1, 6));
        const bool before = w->chkSenior->isChecked();
        typeKeys(QStringLiteral("<Alt+N>"));
        QVERIFY(waitUntil([&] { return w->chkSenior->isChecked() != before; }));
        QVERIFY(g->TextMatrix(1, 1).isEmpty());
        QCOMPARE(w->txtGross->text(), QStringLiteral("0.00"));
        // back to the grid by Tab, a line typed, saved and printed
        QVERIFY(tabTo(w->txtEntry));
        typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter><Enter>"));
        chair = g->TextMatrix(1, 6).toDouble();
        QVERIFY(chair > 0);
        QCOMPARE(w->txtGross->text(), g->TextMatrix(1, 6));
    }, &printed);
    QVERIFY(!number.isEmpty());
    QCOMPARE(run.rows("SELECT ItemID, Amount FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ?", { number }),
             QStringList{ QStringLiteral("TQ01|%1").arg(chair) });
    QVERIFY2(printedTotal(printed, chair), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("HD01")), qPrintable(printed));
}

// A senior citizen picked, Clear, then an out-patient who is not: the box shows what
// the second patient's record says, and his medicine is charged at the price
// for him (the out-patient selling price, though the site prices a senior's at
// the in-patient one).
void TestAssessmentRoad::seniorBoxFollowsThePatientPicked()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList senior = outPatientWhoIs(run, true);
    const QStringList other = outPatientWhoIs(run, false);
    QCOMPARE(senior.size(), 2);
    QCOMPARE(other.size(), 2);
    QVERIFY(run.scalar("SELECT scdgetipdprice FROM PATIENT_DATA..tbhospitalInfo").toBool());
    const double priceIn = run.scalar("SELECT SellingPriceIn FROM INVENTORY..tbInvItemLocation WHERE ItemID = 'MD210'")
                               .toDouble();
    const double priceOut = run.scalar("SELECT SellingPriceOut FROM INVENTORY..tbInvItemLocation WHERE ItemID = 'MD210'")
                                .toDouble();
    QVERIFY(priceIn != priceOut);
    ModalScript modal;
    MessageScript messages;
    QString number, printed;
    QStringList offered;
    modal.then(typedInto<frmAssessment>([&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        // Out-patients: the arrow keys in the patient type's options.
        QVERIFY(tabTo(w->optType[0]));
        typeKeys(QStringLiteral("<Right>"));
        QVERIFY(w->optType[1]->isChecked());
        QVERIFY(tabTo(w->txtSname));
        typeKeys(senior[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIdnum->text(), senior[0]);
        QVERIFY(w->chkSenior->isChecked());
        typeKeys(QStringLiteral("<Alt+C>"));
        QVERIFY(waitUntil([&] { return !w->txtSname->Locked(); }));
        QCOMPARE(keyTarget(), w->txtSname);
        typeKeys(other[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIdnum->text(), other[0]);
        QVERIFY(!w->chkSenior->isChecked());
        typeKeys(QStringLiteral("HY<Enter>hepa<Enter>"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("MD210"));
        QCOMPARE(g->TextMatrix(1, 4), QString::number(priceOut, 'f', 2));
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(g->TextMatrix(1, 6), QString::number(priceOut, 'f', 2));
        QCOMPARE(w->txtGross->text(), QString::number(priceOut, 'f', 2));
        doctorThenSavePrint(w);
        number = w->SavedNumber();
    }));
    modal.then(pickAssessmentPatient(senior[0]));
    modal.then(pickAssessmentPatient(other[0]));
    modal.then(pickByKeys(&offered, QStringLiteral("HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL")));
    modal.then(viewedReport(&printed));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(!number.isEmpty());
    QCOMPARE(run.rows("SELECT IdNum, ItemID, Amount FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ?",
                      { number }),
             QStringList{ QStringLiteral("%1|MD210|%2").arg(other[0]).arg(priceOut) });
    QVERIFY2(printedTotal(printed, priceOut), qPrintable(printed));
}


// A doctor's fee is its amount, charged once: the arrows pass over its price
// and quantity (none to type there), and the slip prints it as one fee.
void TestAssessmentRoad::doctorsFeeIsOneFeeOnTheSlip()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    QString printed;
    double chair = 0;
    const QString number = assessAndPrintByKeys(patient, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter><Enter>"));
        chair = g->TextMatrix(1, 6).toDouble();
        QVERIFY(chair > 0);
        typeKeys(QStringLiteral("MD<Enter>2101<Enter>"));
        QCOMPARE(g->Col(), 6);
        typeKeys(QStringLiteral("1500<Enter>"));
        QCOMPARE(g->TextMatrix(2, 6), QStringLiteral("1500.00"));
        // Back up to the chair, taken again from its department to its quantity.
        typeKeys(QStringLiteral("<Up><Up><Enter><Enter>"));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 5);
        // Down from the chair's quantity: the fee's quantity is passed over to its amount.
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 6);
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(g->TextMatrix(2, 5), QString());
        QCOMPARE(g->TextMatrix(2, 6), QStringLiteral("1500.00"));
        QCOMPARE(w->txtGross->text(), QString::number(1500 + chair, 'f', 2));
    }, &printed);
    QVERIFY(!number.isEmpty());
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Amount FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? "
                      "ORDER BY RevenueID",
                      { number }),
             (QStringList{ QStringLiteral("MD|2101|1500"), QStringLiteral("TQ|TQ01|%1").arg(chair) }));
    // The fee's line on the slip: quantity 1.00, amount 1,500.00.
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("Villanueva, Ramon\\s+1\\.00\\s+1,500\\.00"))),
             qPrintable(printed));
    QVERIFY2(printedTotal(printed, 1500 + chair), qPrintable(printed));
}

void TestAssessmentRoad::packageTakenAgainOnceItsLinesAreGone_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("senior box ticked") << false;
    QTest::newRow("Clear") << true;
}

// A package whose lines are gone from the grid (the senior box ticked or Clear
// lays the grid out again) no longer counts: typed again it is loaded again,
// saved and printed once.
void TestAssessmentRoad::packageTakenAgainOnceItsLinesAreGone()
{
    QFETCH(bool, clear);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    QString printed;
    const QString number = assessAndPrintByKeys(patient, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("PKG-A<Enter>"));
        QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("*"));
        QCOMPARE(w->txtGross->text(), QStringLiteral("6500.00"));
        if (clear) {
            typeKeys(QStringLiteral("<Alt+C>"));
            QCOMPARE(keyTarget(), w->txtSname);
            typeKeys(patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIdnum->text(), patient[0]);
        } else {
            const bool before = w->chkSenior->isChecked();
            typeKeys(QStringLiteral("<Alt+N>"));
            QVERIFY(waitUntil([&] { return w->chkSenior->isChecked() != before; }));
            QVERIFY(tabTo(w->txtEntry));
        }
        for (int r = 1; r < g->Rows(); ++r)
            QVERIFY(g->TextMatrix(r, 1).isEmpty());
        // Typed again over the empty grid: loaded, without a word.
        typeKeys(QStringLiteral("PKG-A<Enter>"));
        QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("*"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("HD01"));
        QCOMPARE(w->txtGross->text(), QStringLiteral("6500.00"));
    }, &printed, clear ? 2 : 1);
    QVERIFY(!number.isEmpty());
    // the package's lines once, at its amount (a NON-HMO package's lines carry no code)
    QCOMPARE(run.rows("SELECT ItemID, PackageCode, PackageAmount FROM Velmora..tbKidneyAssessment "
                      "WHERE AssessmentNum = ? ORDER BY ItemID",
                      { number }),
             (QStringList{ "HD01||6500", "MD210||6500", "SP110||6500", "SP120||6500", "SP130||6500" }));
    QVERIFY2(printed.contains(QStringLiteral("HEMODIALYSIS PACKAGE A (package)")), qPrintable(printed));
    QVERIFY2(printedTotal(printed, 6500), qPrintable(printed));
}

void TestAssessmentRoad::returnOnAnAmountGoesToTheNextLine_data()
{
    QTest::addColumn<QString>("first");   // the first line, its amount typed, ending on the second line
    QTest::addColumn<QString>("back");    // from the first line's department on to its amount again
    QTest::addColumn<QString>("saved");   // the first line as stored: department, item, amount
    QTest::newRow("a department without items") << "MS<Enter>500<Enter>" << "<Enter>" << "MS||600";
    QTest::newRow("a doctor's fee") << "MD<Enter>2101<Enter>500<Enter>" << "<Enter><Enter>" << "MD|2101|600";
}

// Return on an amount goes on at the next line's department, also when that
// line's own amount is passed over (a service priced from its items): no line
// is skipped, and the line it lands on is the one that gets what is typed.
void TestAssessmentRoad::returnOnAnAmountGoesToTheNextLine()
{
    QFETCH(QString, first);
    QFETCH(QString, back);
    QFETCH(QString, saved);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    const QString number = assessByKeys(patient, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(first);
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 1);
        // The second line: a dialysis, its price and amount passed over.
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("HD01"));
        QCOMPARE(g->Row(), 3);
        QCOMPARE(g->Col(), 1);
        // Back up to the first line, its amount typed again.
        typeKeys(QStringLiteral("<Up><Up>") + back);
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 6);
        typeKeys(QStringLiteral("600<Enter>"));
        QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("600.00"));
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 1);
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("HM"));
        // What is typed next goes into that line: a quantity for the dialysis.
        typeKeys(QStringLiteral("<Enter><Enter>2<Enter>"));
        QCOMPARE(g->TextMatrix(2, 5), QStringLiteral("2"));
        QCOMPARE(g->Row(), 3);
        QCOMPARE(g->Col(), 1);
    });
    QVERIFY(!number.isEmpty());
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Amount FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? "
                      "AND RevenueID <> 'HM'",
                      { number }),
             QStringList{ saved });
    QCOMPARE(run.rows("SELECT ItemID, Quantity FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? "
                      "AND RevenueID = 'HM'",
                      { number }),
             QStringList{ QStringLiteral("HD01|2") });
}

TARQUEL_ROAD_TEST_MAIN(TestAssessmentRoad)
#include "tst_assessmentRoad.moc"
