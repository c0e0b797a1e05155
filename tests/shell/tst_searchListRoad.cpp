// tarquel-test: on-screen
// Down from a search box goes on in the list under it, as Down in the list
// does: to the row after the current one, by keys from the program's own
// start-up, in the assessment's patient list, the generic picker of a
// department, a drug pick list and the patient list; what Return then takes
// is what is stored.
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
#include "shell/frmSearch.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestSearchListRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void assessmentPatientListAndDepartmentPicker();
    void drugPickListTakesTheRowBelow();
    void patientListFromItsSearchBox();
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
            // may be; Down and Return take the second.
            QCOMPARE(keyTarget(), w->txtEntry);
            modal.then(typedInto<frmSearch>([&](frmSearch* s) {
                QCOMPARE(keyTarget(), s->txtSearchStr);
                QVERIFY(s->grdDispWindow->Rows() >= 3);
                QCOMPARE(s->grdDispWindow->Row(), 1);
                department = s->grdDispWindow->TextMatrix(2, 2);
                typeKeys(QStringLiteral("<Down>"));
                QCOMPARE(keyTarget(), s->grdDispWindow);
                QCOMPARE(s->grdDispWindow->Row(), 2);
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

TARQUEL_ROAD_TEST_MAIN(TestSearchListRoad)
#include "tst_searchListRoad.moc"
