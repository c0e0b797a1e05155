// tarquel-test: on-screen
// What a list hands on is what the user chose there, by keys from the
// program's own start-up: a search that finds nobody empties its list, says so
// and leaves nothing to pick; letters and Escape typed on a list open nothing,
// Return and Space open the row chosen; Return in a search box searches what
// its window's check box asks for; one row found is reached and taken by keys.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "assessment/frmAssessStatus.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCash.h"
#include "assessment/frmCashCom.h"
#include "assessment/frmCashList.h"
#include "assessment/frmCashWalkIn.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "receivables/PendingRequests.h"
#include "receivables/frmARPatients.h"
#include "receivables/frmPendingList.h"
#include "receivables/frmReceivable.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace testsupport;

class TestListChoiceRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void receivableSearchFindingNobodyPicksNobody();
    void receivableSearchPicksTheChosenRowByKeys_data();
    void receivableSearchPicksTheChosenRowByKeys();
    void pendingSearchFindingNothingEmptiesTheList();
    void pendingRequestFoundAloneIsSavedByKeys();
    void patientListOpensOnlyByReturnOrSpace_data();
    void patientListOpensOnlyByReturnOrSpace();
    void patientListReturnSearchesPreviousRegistrations();
    void previousAssessmentsNeedANameOnReturn();
    void assessmentPatientListEscapePicksNobody();
    void assessmentPatientListSaysNobodyWasFound();
    void cashPatientFoundAloneIsPickedByKeys();
};

namespace {

const QString kNoRequestChosen = QStringLiteral("Choose a request in the list first.");

// What a search window says of a search that found nothing: its note's text
// while the note is shown, else empty.
QString foundNote(QWidget* w)
{
    auto* note = w->findChild<QLabel*>(QStringLiteral("lblFound"));
    return note && note->isVisible() ? note->text() : QString();
}

// Last names of patients with nurse requests whose name (as the request
// list's search takes it, by its start) matches exactly one request of all,
// and that one pending.
QStringList loneRequestNames(DemoRun& run)
{
    return run.rows("SELECT m.LastName FROM Velmora..tbHemoNurseRequest r JOIN PATIENT_DATA..tbMaster m "
                    "ON m.HospNum = r.HospNum WHERE r.ChargeSlip IS NULL AND (SELECT count(*) FROM "
                    "Velmora..tbHemoNurseRequest r2 JOIN PATIENT_DATA..tbMaster m2 ON m2.HospNum = r2.HospNum "
                    "WHERE m2.LastName LIKE m.LastName || '%') = 1 ORDER BY r.RequestNum");
}

// The pending request list over the main window, worked by `act`, then left
// by Exit's question (unless `act` closed it); `next` takes the dialog that
// `act` opens (the printed form's viewer).
void inPendingList(DemoRun& run, MessageScript& messages, const std::function<void(frmPendingList*)>& act,
                   ModalScript::Step next = {})
{
    ModalScript modal;
    modal.then(typedInto<frmPendingList>(
        [&](frmPendingList* w) {
            QCOMPARE(keyTarget(), w->txtSearch);
            act(w);
            if (w->isVisible()) {
                messages.expect(QStringLiteral("Are you sure you want to Close Nurse Pending Request?"), ui::vbYes);
                typeKeys(QStringLiteral("<Esc>"));
            }
        },
        true));
    if (next)
        modal.then(next);
    // Nothing of the program opens it: a caller shows it over the main window.
    frmPendingList list(run.main);
    ui::ShowModal(&list);
    QVERIFY(modal.allConsumed());
}

} // namespace

// A second search that finds nobody empties the list and says so: Select then
// hands back nobody, and the receivable window takes no patient.
void TestListChoiceRoad::receivableSearchFindingNobodyPicksNobody()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmReceivable>(
        [&](frmReceivable* w) {
            typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIDNum->text(), QString());
            typeKeys(QStringLiteral("<Esc>"));
        },
        true));
    modal.then(typedInto<frmARPatients>([&](frmARPatients* s) {
        QCOMPARE(keyTarget(), s->txtSearch);
        QVERIFY(!s->grdTable->IsEmpty());
        QCOMPARE(foundNote(s), QString());
        typeKeys(QStringLiteral("<Home><Shift+End>ZZZNOBODY<Enter>"));
        QVERIFY(s->grdTable->IsEmpty());
        QCOMPARE(s->grdTable->TextMatrix(1, 2), QString());
        QCOMPARE(foundNote(s), QStringLiteral("No patient was found for \"ZZZNOBODY\"."));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(s->isVisible());
        QVERIFY(!frmARPatients::Valid);
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(!frmARPatients::Valid);
}

void TestListChoiceRoad::receivableSearchPicksTheChosenRowByKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Return") << QStringLiteral("<Enter>");
    QTest::newRow("Space") << QStringLiteral("<Space>");
}

// From the receivable window's last-name box: Return searches, Down goes into
// the list to its second patient, and Return or Space there picks that one
// patient, whose header the receivable window then shows.
void TestListChoiceRoad::receivableSearchPicksTheChosenRowByKeys()
{
    QFETCH(QString, key);
    DemoRun run;
    QVERIFY(run.main);
    // a first letter of out-patients' names whose list has an open account
    // below its top row, so that the row chosen is not simply the one found
    const QStringList names = run.rows("SELECT m.LastName, a.Latecharges FROM PATIENT_DATA..tbOutPatient a JOIN "
                                       "PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
                                       "ORDER BY a.AdmDate DESC, a.IdNum");
    QString prefix;
    QSet<QString> seen;
    for (const QString& row : names) {
        const QString letter = row.left(1);
        if (seen.contains(letter) && row.section(QLatin1Char('|'), 1) == QLatin1String("1")) {
            prefix = letter;
            break;
        }
        seen.insert(letter);
    }
    QVERIFY(!prefix.isEmpty());
    ModalScript modal;
    MessageScript messages;
    QString chosen;
    QString shown;
    modal.then(typedInto<frmReceivable>(
        [&](frmReceivable* w) {
            QCOMPARE(keyTarget(), w->txtSname);
            typeKeys(prefix + QStringLiteral("<Enter>"));
            shown = w->txtIDNum->text();
            typeKeys(QStringLiteral("<Esc>"));
        },
        true));
    modal.then(typedInto<frmARPatients>([&](frmARPatients* s) {
        QCOMPARE(keyTarget(), s->txtSearch);
        QVERIFY(s->grdTable->Rows() >= 3);
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), s->grdTable);
        QCOMPARE(s->grdTable->Row(), 2);
        // on down to an open account
        while (s->grdTable->TextMatrix(s->grdTable->Row(), 5) != QLatin1String("OPEN")
               && s->grdTable->Row() < s->grdTable->Rows() - 1)
            typeKeys(QStringLiteral("<Down>"));
        chosen = s->grdTable->TextMatrix(s->grdTable->Row(), 2);
        QCOMPARE(s->grdTable->TextMatrix(s->grdTable->Row(), 5), QStringLiteral("OPEN"));
        QVERIFY(chosen != s->grdTable->TextMatrix(1, 2));
        typeKeys(key);
    }));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(frmARPatients::Valid);
    QCOMPARE(frmARPatients::IdNum, chosen);
    QCOMPARE(shown.trimmed(), chosen.trimmed());
}

// Pending and printed requests alike: a search that finds nothing empties the
// list and says so, and Save and Print then saves nothing and says why.
void TestListChoiceRoad::pendingSearchFindingNothingEmptiesTheList()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList names = loneRequestNames(run);
    QVERIFY2(!names.isEmpty(), "the demo has a patient with one pending request");
    const int posted = run.scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt();
    MessageScript messages;
    inPendingList(run, messages, [&](frmPendingList* w) {
        typeKeys(names.first() + QStringLiteral("<Enter>"));
        QCOMPARE(w->grdPendingList->Rows(), 2);
        QVERIFY(!w->grdPendingList->TextMatrix(1, PendingRequests::cIdNum).isEmpty());
        QCOMPARE(foundNote(w), QString());
        // the printed ones: he has none
        typeKeys(QStringLiteral("<Alt+V>"));
        QVERIFY(w->chkView->isChecked());
        QCOMPARE(w->grdPendingList->TextMatrix(1, PendingRequests::cIdNum), QString());
        QVERIFY2(foundNote(w).startsWith(QStringLiteral("No printed request was found")), qPrintable(foundNote(w)));
        // back to the pending ones, then a name that no request has
        typeKeys(QStringLiteral("<Alt+V>"));
        QVERIFY(!w->grdPendingList->TextMatrix(1, PendingRequests::cIdNum).isEmpty());
        QVERIFY(tabTo(w->txtSearch));
        typeKeys(QStringLiteral("<Home><Shift+End>ZZZNOBODY<Enter>"));
        QCOMPARE(w->grdPendingList->Rows(), 2);
        QCOMPARE(w->grdPendingList->TextMatrix(1, PendingRequests::cIdNum), QString());
        QCOMPARE(foundNote(w), QStringLiteral("No pending request was found for \"ZZZNOBODY\"."));
        messages.expect(kNoRequestChosen);
        QVERIFY(pressByKeys(w->cmdPending[0]));
        QVERIFY(w->isVisible());
    });
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), posted);
}

// One request found: Save and Print before choosing it says so; Down from the
// search box highlights it and Return saves it; so does Tab to the list.
void TestListChoiceRoad::pendingRequestFoundAloneIsSavedByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList names = loneRequestNames(run);
    QVERIFY2(names.size() >= 2, "the demo has two patients with one pending request each");
    MessageScript messages;
    for (int i = 0; i < 2; ++i) {
        QString request;
        QString printed;
        inPendingList(run, messages, [&](frmPendingList* w) {
            typeKeys(names[i] + QStringLiteral("<Enter>"));
            QCOMPARE(w->grdPendingList->Rows(), 2);
            request = w->grdPendingList->TextMatrix(1, PendingRequests::cRequestNum);
            // back from the search box to the button, not through the list
            messages.expect(kNoRequestChosen);
            typeKeys(QStringLiteral("<Shift+Tab><Shift+Tab>"));
            QCOMPARE(keyTarget(), w->cmdPending[0]);
            typeKeys(QStringLiteral("<Enter>"));
            QVERIFY(w->isVisible());
            QVERIFY(tabTo(w->txtSearch));
            if (i == 0)
                typeKeys(QStringLiteral("<Down>"));
            else
                QVERIFY(tabTo(w->grdPendingList));
            QCOMPARE(keyTarget(), w->grdPendingList);
            QVERIFY(w->grdPendingList->selectionModel()->isRowSelected(0, {}));
            typeKeys(QStringLiteral("<Enter>"));
        }, viewedReport(&printed));
        QVERIFY2(printed.contains(request), qPrintable(printed));
        QCOMPARE(run.rows("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RequestNum = ?", { request }),
                 QStringList{ "1" });
    }
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

void TestListChoiceRoad::patientListOpensOnlyByReturnOrSpace_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Return") << QStringLiteral("<Enter>");
    QTest::newRow("Space") << QStringLiteral("<Space>");
}

// After Return in the last-name box the focus is on the list: a second name
// typed there, and Escape, open nobody; Return or Space opens the row chosen.
void TestListChoiceRoad::patientListOpensOnlyByReturnOrSpace()
{
    QFETCH(QString, key);
    DemoRun run;
    QVERIFY(run.main);
    // names of one word: a blank typed on the list is Space, which opens
    const QStringList names = run.rows("SELECT DISTINCT m.LastName FROM PATIENT_DATA..tbPatient p JOIN "
                                       "PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL "
                                       "AND m.LastName NOT LIKE '% %' ORDER BY m.LastName");
    QVERIFY(names.size() >= 2);
    frmSearchPatient* list = patientList();
    QVERIFY(list);
    QCOMPARE(keyTarget(), list->txtSearch[0]);
    MessageScript messages;
    typeKeys(names[0].left(3) + QStringLiteral("<Enter>"));
    QCOMPARE(keyTarget(), list->ListView1);
    QVERIFY(list->ListView1->ListItemCount() >= 1);
    typeKeys(names[1] + QStringLiteral("<Esc>"));
    QVERIFY(!ui::Forms::isLoaded<frmFinal>());
    QCOMPARE(keyTarget(), list->ListView1);
    typeKeys(QStringLiteral("<Down>"));
    QTreeWidgetItem* row = list->ListView1->SelectedItem();
    QVERIFY(row);
    const QString admission = ui::ListView::SubItem(row, 1);
    typeKeys(key);
    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    QCOMPARE(ui::Forms::get<frmFinal>()->txtId->text().trimmed(), admission.trimmed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

// With "View Previous Registration" ticked, Return in the last-name box lists
// the discharged patient's registrations as "Search" does, and asks for a text
// when the boxes hold none.
void TestListChoiceRoad::patientListReturnSearchesPreviousRegistrations()
{
    DemoRun run;
    QVERIFY(run.main);
    // a discharged in-patient without a current registration
    const QStringList discharged = run.rows(
        "SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = "
        "p.HospNum WHERE p.DcrDate IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient c JOIN "
        "PATIENT_DATA..tbMaster cm ON cm.HospNum = c.HospNum WHERE c.DcrDate IS NULL AND cm.LastName LIKE "
        "m.LastName || '%') ORDER BY p.IdNum");
    QVERIFY2(!discharged.isEmpty(), "the demo has a discharged in-patient");
    const QStringList patient = discharged.first().split(QLatin1Char('|'));
    frmSearchPatient* list = patientList();
    QVERIFY(list);
    MessageScript messages;
    QVERIFY(tabTo(list->chkPrevious));
    typeKeys(QStringLiteral("<Space>"));
    QVERIFY(list->chkPrevious->isChecked());
    QVERIFY(tabTo(list->txtSearch[0]));
    messages.expect(QStringLiteral("Please enter a search text."));
    typeKeys(QStringLiteral("<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(keyTarget(), list->txtSearch[0]);
    typeKeys(patient[1] + QStringLiteral("<Enter>"));
    QStringList listed;
    for (int i = 1; i <= list->ListView1->ListItemCount(); ++i)
        listed << ui::ListView::SubItem(list->ListView1->ListItem(i), 1).trimmed();
    QVERIFY2(listed.contains(patient[0]), qPrintable(listed.join(QLatin1Char(','))));
    QCOMPARE(keyTarget(), list->ListView1);
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

// "Show Previous Assessments" with an empty name box: Return refuses as the
// check box does, and the list stays as it was.
void TestListChoiceRoad::previousAssessmentsNeedANameOnReturn()
{
    DemoRun run;
    QVERIFY(run.main);
    MessageScript messages;
    ModalScript modal;
    modal.then(typedInto<frmAssessStatus>(
        [&](frmAssessStatus* w) {
            QCOMPARE(keyTarget(), w->txtEntry);
            QStringList before;
            for (int r = 1; r < w->grdTable->Rows(); ++r)
                before << w->grdTable->TextMatrix(r, 5);
            messages.expect(QStringLiteral("Please enter a search text."));
            typeKeys(QStringLiteral("<Alt+S>"));
            QVERIFY(w->chkShowPrevious->isChecked());
            QVERIFY(tabTo(w->txtEntry));
            messages.expect(QStringLiteral("Please enter a search text."));
            typeKeys(QStringLiteral("<Enter>"));
            QVERIFY(messages.allConsumed());
            QStringList after;
            for (int r = 1; r < w->grdTable->Rows(); ++r)
                after << w->grdTable->TextMatrix(r, 5);
            QCOMPARE(after, before);
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            typeKeys(QStringLiteral("<Esc>"));
        },
        true));
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Assessment Status")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

// The assessment's patient list: a letter and Escape on the list pick nobody
// (Escape leaves the list); Space picks the row chosen.
void TestListChoiceRoad::assessmentPatientListEscapePicksNobody()
{
    // The second current in-patient by name put on cash basis: the assessment takes him.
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
    QString second;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            typeKeys(QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIdnum->text(), QString());
            typeKeys(QStringLiteral("<Enter>"));
            QVERIFY(!second.isEmpty());
            QCOMPARE(w->txtIdnum->text(), second);
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    modal.then(typedInto<frmCashWalkIn>([&](frmCashWalkIn* s) {
        QCOMPARE(keyTarget(), s->txtCash);
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), s->MSHFlexCash);
        typeKeys(QStringLiteral("x"));
        QVERIFY(s->isVisible());
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(!s->isVisible());
    }));
    modal.then(typedInto<frmCashWalkIn>([&](frmCashWalkIn* s) {
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), s->MSHFlexCash);
        second = s->MSHFlexCash->TextMatrix(s->MSHFlexCash->Row(), 2);
        typeKeys(QStringLiteral("<Space>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

// The assessment's patient list, searched on a name nobody bears, says so
// under its empty list, as the other patient searches do.
void TestListChoiceRoad::assessmentPatientListSaysNobodyWasFound()
{
    DemoRun run;
    QVERIFY(run.main);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            typeKeys(QStringLiteral("zzznobody<Enter>"));
            QCOMPARE(w->txtIdnum->text(), QString());
            messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
            QVERIFY(pressByKeys(w->cmdClose));
        },
        true));
    modal.then(typedInto<frmCashWalkIn>([&](frmCashWalkIn* s) {
        QVERIFY(s->MSHFlexCash->IsEmpty());
        QCOMPARE(foundNote(s), QStringLiteral("No patient was found for \"ZZZNOBODY\"."));
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

// The cash patient pick with one patient found: Down from the name box goes on
// into the list and Return takes him into the cash charges window.
void TestListChoiceRoad::cashPatientFoundAloneIsPickedByKeys()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString receipt = QStringLiteral("OR-240001");
    ModalScript modal;
    MessageScript messages;
    bool charged = false;
    modal.then(typedInto<frmCashCom>(
        [&](frmCashCom* c) {
            QVERIFY(tabTo(c->MSHFlexCashcom));
            QVERIFY(downToRow(c->MSHFlexCashcom, 1, receipt));
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(typedInto<frmCashList>([&](frmCashList* l) {
        QCOMPARE(keyTarget(), l->txtCash);
        typeKeys(QStringLiteral("<Alt+C><Alt+S>"));
        QVERIFY(l->optType[2]->isChecked());
        QCOMPARE(l->MSHFlexCash->DataRowCount(), 1);
        QVERIFY(tabTo(l->txtCash));
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), l->MSHFlexCash);
        typeKeys(QStringLiteral("<Enter>"));
    }));
    modal.then(typedInto<frmCash>(
        [&](frmCash* w) {
            charged = true;
            QCOMPARE(w->txtName[0]->text(), QStringLiteral("DELA CRUZ"));
            QCOMPARE(w->txtHospital[4]->text(), receipt);
            typeKeys(QStringLiteral("<Esc>"));
            QVERIFY(!w->isVisible());
        }));
    QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Cash Patient")));
    QVERIFY(modal.allConsumed());
    QVERIFY(charged);
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

TARQUEL_ROAD_TEST_MAIN(TestListChoiceRoad)
#include "tst_listChoiceRoad.moc"
