// tarquel-test: on-screen
// Down from a search box goes into the list under it, by keys from the
// program's own start-up: on in the list, to the row after the current one, in
// the assessment's patient list, a drug pick list and the patient list; onto
// the top row in the generic picker of a department and the registered
// out-patients, and onto the row already current in the employees of the user
// rights. What Return then takes is what is stored or shown.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCashWalkIn.h"
#include "charges/frmCharge.h"
#include "common/CurrentPatient.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmLedger.h"
#include "shell/frmRegisteredOPD.h"
#include "shell/frmSearch.h"
#include "shell/frmUserRights.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestSearchListRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void assessmentPatientListAndDepartmentPicker();
    void drugPickListTakesTheRowBelow();
    void patientListFromItsSearchBox();
    void registeredOutpatientsFromTheTopRow();
    void userRightsOfTheEmployeeInFocus();
};

namespace {

// The 1-based place of the list's current row; 0 when none is current.
int currentPlace(ui::ListView* rows)
{
    for (int i = 1; i <= rows->ListItemCount(); ++i)
        if (rows->ListItem(i) == rows->SelectedItem())
            return i;
    return 0;
}

} // namespace

void TestSearchListRoad::assessmentPatientListAndDepartmentPicker()
{
    // The second current in-patient by name put on cash basis, as billing puts
    // an admission: the assessment takes him.
    DemoRun run([](db::Connection& c) {
        const QString second = tableRows(c, "SELECT p.IdNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                            "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL "
                                            "ORDER BY m.LastName, m.FirstName, p.IdNum")
                                   .value(1);
        exec(c, "UPDATE PATIENT_DATA..tbpatient2 SET OkeyDI = 1 WHERE Idnum = ?", { second });
    });
    QVERIFY(run.main);
    ModalScript modal;
    MessageScript messages;
    QString second, department;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            // No name: the search lists every patient of the kind.
            typeKeys(QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIdnum->text(), second);
            // A department typed in part: the generic picker lists those it
            // may be; Down and Return take the top one.
            QCOMPARE(keyTarget(), w->txtEntry);
            modal.then(typedInto<frmSearch>([&](frmSearch* s) {
                QCOMPARE(keyTarget(), s->txtSearchStr);
                QVERIFY(s->grdDispWindow->Rows() >= 3);
                QCOMPARE(s->grdDispWindow->Row(), 1);
                department = s->grdDispWindow->TextMatrix(1, 2);
                typeKeys(QStringLiteral("<Down>"));
                QCOMPARE(keyTarget(), s->grdDispWindow);
                QCOMPARE(s->grdDispWindow->Row(), 1);
                typeKeys(QStringLiteral("<Enter>"));
            }));
            typeKeys(QStringLiteral("H<Enter>"));
            QVERIFY(!department.isEmpty());
            QCOMPARE(w->grdTable->TextMatrix(1, 1).trimmed(), department.trimmed());
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    modal.then(typedInto<frmCashWalkIn>([&](frmCashWalkIn* s) {
        QCOMPARE(keyTarget(), s->txtCash);
        QVERIFY2(s->MSHFlexCash->Rows() >= 3, "the demo lists at least two patients");
        QCOMPARE(s->MSHFlexCash->Row(), 1);
        second = s->MSHFlexCash->TextMatrix(2, 2);
        // Down from the search box: into the list, on its second row.
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), s->MSHFlexCash);
        QCOMPARE(s->MSHFlexCash->Row(), 2);
        typeKeys(QStringLiteral("<Enter>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(!second.isEmpty());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

void TestSearchListRoad::drugPickListTakesTheRowBelow()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = firstOpenAdmission(run);
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    frmCharge* w = ui::Forms::get<frmCharge>();
    ModalScript modal;
    MessageScript messages;
    QString second;
    modal.then(typedInto<components::PickListDialog>([&](components::PickListDialog* d) {
        QCOMPARE(keyTarget(), d->txtSearch);
        QVERIFY2(d->grdList->Rows() >= 3, "the demo's medicines begin with M more than once");
        second = d->grdList->TextMatrix(2, 1);
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), d->grdList);
        QCOMPARE(d->grdList->Row(), 2);
        typeKeys(QStringLiteral("<Enter>"));
    }));
    typeKeys(QStringLiteral("HY<Enter>m<Enter>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), second);
    typeKeys(QStringLiteral("1<Enter><Enter><Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(run.rows("SELECT ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ?",
                      { Global::CurrentSlipNumber, admission }),
             QStringList{ second });
}

void TestSearchListRoad::patientListFromItsSearchBox()
{
    DemoRun run;
    QVERIFY(run.main);
    frmSearchPatient* list = patientList();
    QVERIFY(list);
    ui::ListView* rows = list->ListView1;
    // The in-patients found by the start of a number: Return lists them and
    // goes to the list; back in the box, Down goes on to the row after.
    QVERIFY(tabTo(list->txtSearch[2]));
    typeKeys(QStringLiteral("<Enter>"));
    QVERIFY(rows->ListItemCount() >= 3);
    QVERIFY(tabTo(list->txtSearch[2]));
    const int at = currentPlace(rows);
    typeKeys(QStringLiteral("<Down>"));
    QCOMPARE(keyTarget(), rows);
    QCOMPARE(currentPlace(rows), at + 1);
}

void TestSearchListRoad::registeredOutpatientsFromTheTopRow()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString visit = outPatientWithLookAlike(run);
    QVERIFY(!visit.isEmpty());
    if (!patientList() || !patientList()->isVisible())
        QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Velmora Transaction")));
    QVERIFY(choosePatient(visit, PatientTypes::Kind::OutPatient));
    ModalScript modal;
    QStringList offered;
    modal.then(typedInto<frmRegisteredOPD>([&](frmRegisteredOPD* s) {
        QCOMPARE(keyTarget(), s->txtSearch);
        // searched by admission number: the kind chosen by Down, Return in the box
        QVERIFY(tabTo(s->cmbSearch));
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(s->cmbSearch->currentText(), QStringLiteral("Admission #"));
        QVERIFY(tabTo(s->txtSearch));
        typeKeys(QStringLiteral("<Enter>"));
        for (int r = 1; r < s->grdTable->Rows(); ++r)
            offered << s->grdTable->TextMatrix(r, 1);
        QVERIFY2(offered.size() >= 2, qPrintable(offered.join(QLatin1Char(' '))));
        QCOMPARE(keyTarget(), s->txtSearch);
        // Down goes into the list on its first row; Return takes it
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), s->grdTable);
        QCOMPARE(s->grdTable->Row(), 1);
        typeKeys(QStringLiteral("<Enter>"));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Patient's Ledger"), QString()));
    QVERIFY(modal.allConsumed());
    QVERIFY(!offered.isEmpty());
    QVERIFY(ui::Forms::isLoaded<frmLedger>());
    QCOMPARE(ui::Forms::get<frmLedger>()->txtIDNum->text(), offered.first());
}

void TestSearchListRoad::userRightsOfTheEmployeeInFocus()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString rightsOf = QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?");
    const QStringList items
        = run.rows(QStringLiteral("SELECT ItemID FROM STATION..tbNurseUserSettings WHERE Status = 'A'"));
    QVERIFY(!items.isEmpty());
    ModalScript modal;
    MessageScript messages;
    QStringList found;
    QStringList before;
    modal.then(typedInto<QDialog>([](QDialog*) { typeKeys(QStringLiteral("9001<Tab>super123<Enter>")); }));
    modal.then(typedInto<frmUserRights>([&](frmUserRights* w) {
        // The unit's employees whose code begins with 10: the list takes the
        // focus, and Down from the box only goes back to it, on its top row.
        QVERIFY(tabTo(w->txtEmployeeID));
        typeKeys(QStringLiteral("10<Enter>"));
        for (int r = 1; r < w->grdUsers->Rows(); ++r)
            found << w->grdUsers->TextMatrix(r, 1).trimmed();
        QVERIFY2(found.size() >= 2, qPrintable(found.join(QLatin1Char(' '))));
        for (const QString& e : found)
            before << run.scalar(rightsOf, { e }).toString();
        QCOMPARE(keyTarget(), w->grdUsers);
        QVERIFY(tabTo(w->txtEmployeeID));
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), w->grdUsers);
        QCOMPARE(w->grdUsers->Row(), 1);
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(w->txtEmployeeID->text().trimmed(), found.first());
        // every right given to him, saved
        QVERIFY(tabTo(w->chkSelectAll));
        typeKeys(QStringLiteral("<Space>"));
        messages.expect(QStringLiteral("User Rights Updated"));
        QVERIFY(pressByKeys(w->cmdSave));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Maintenance"), QStringLiteral("User Settings")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    QVERIFY(!found.isEmpty());
    QStringList stored = run.scalar(rightsOf, { found.first() }).toString().split(QLatin1Char('|'));
    stored.removeFirst();
    QStringList wanted = items;
    for (QString& i : wanted)
        i = i.trimmed();
    stored.sort();
    wanted.sort();
    QCOMPARE(stored, wanted);
    for (int i = 1; i < found.size(); ++i)
        QCOMPARE(run.scalar(rightsOf, { found[i] }).toString(), before[i]);
}

TARQUEL_ROAD_TEST_MAIN(TestSearchListRoad)
#include "tst_searchListRoad.moc"
