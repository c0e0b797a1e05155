// tarquel-test: on-screen
// The nurse's workstation on the demo, by keys alone: an exam typed in the
// X-ray request entry and then ticked in the X-ray list is ordered once; the
// summary of medicines gives each requested medicine how often its dosage is
// given; vital signs typed for one patient are gone when the workstation loads
// another, and Save records nothing for him; Alt+S on the vital signs saves
// the reading; a stored summary line longer than its editor's width is saved
// again whole; a department picker's line found pending when the nurse comes
// back to it leaves the orders and is not sent; a patient whom billing has
// given no clearance is not let into the charges or the pharmacy because the
// patient before him was.
#include "Keyboard.h"
#include "PageText.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "common/ExamCatalogueLine.h"
#include "common/OrderLine.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "requests/ExamPicker.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "results/SummaryOfMedicines.h"
#include "charges/frmCharge.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "platform/reports/ReportViewer.h"
#include "shell/frmReportviewer.h"
#include <QDateTime>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace testsupport;

class TestNurseWorkstationRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void examTypedThenTickedIsOrderedOnce();
    void summaryOfMedicinesGivesTheFrequency();
    void anotherPatientEmptiesTheVitalSigns();
    void vitalSignsSavedByTheirLetter();
    void summaryOfMedicinesKeepsALongStoredValue();
    void summaryEditsStayWhileAnotherTabIsLookedAt();
    void pickerLinePendingOnALaterVisitIsNotSent();
    void patientWithoutClearanceIsNotLetIn_data();
    void patientWithoutClearanceIsNotLetIn();
    void statementHeadingGoesWithItsFirstLine_data();
    void statementHeadingGoesWithItsFirstLine();
};

namespace {

// Current in-patients with open accounts, in admission order.
QStringList openInPatients(DemoRun& run, const QString& condition = QString())
{
    return run.rows("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
                    + condition + " ORDER BY IdNum");
}

// "Summary Of Medicines" has no letter: the tab row reached by Tab, then the
// arrow keys (a tab that puts the focus on its entry is left by Tab again).
bool summaryTabByKeys(frmFinal* f)
{
    for (int i = 0; i < f->tabSSTab1->Tabs() && f->tabSSTab1->Tab() != frmFinal::TabSummaryOfMedicines; ++i) {
        if (!tabTo(f->tabSSTab1->tabBar()))
            return false;
        typeKeys(QStringLiteral("<Right>"));
    }
    return f->tabSSTab1->Tab() == frmFinal::TabSummaryOfMedicines;
}

} // namespace

void TestNurseWorkstationRoad::examTypedThenTickedIsOrderedOnce()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = openInPatients(run, QStringLiteral("AND Okeyxray = 1")).value(0);
    QVERIFY(!admission.isEmpty());
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    QVERIFY(f->lstListXray->ListCount() > 0);
    const int index = f->lstListXray->ListCount() - 1;
    const QString line = f->lstListXray->List(index);
    const QString code = ExamCatalogueLine::trimmedCode(line);

    ModalScript modal;
    MessageScript messages;
    // The exam typed by its code in the X-ray request entry, routine, no remarks.
    modal.then(typedInto<frmRequest>([&](frmRequest* w) {
        QCOMPARE(w->txtDept->text(), QStringLiteral("XR"));
        typeKeys(code + QStringLiteral("<Enter>N<Enter><Enter><Alt+S>"));
    }));
    QVERIFY(pressByKeys(f->cmdXrayMore));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(f->OrderLineCount(), 1);
    QCOMPARE(f->OrderLineAt(1).code.trimmed(), code);

    // The same exam ticked in the X-ray list: it is in the orders already, so
    // no remarks are asked and no second line is added.
    QVERIFY(tabTo(f->lstListXray));
    typeKeys(QStringLiteral("<Home>"));
    for (int i = 0; i < index; ++i)
        typeKeys(QStringLiteral("<Down>"));
    QCOMPARE(f->lstListXray->ListIndex(), index);
    typeKeys(QStringLiteral("<Space>"));
    QVERIFY(f->lstListXray->Selected(index));
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(f->OrderLineCount(), 1);
    // Moving over the line and back leaves the typed order as it is.
    typeKeys(QStringLiteral("<Up><Down>"));
    QCOMPARE(f->OrderLineCount(), 1);

    // Saved once.
    messages.acceptAll();
    QVERIFY(pressByKeys(f->cmdSave));
    QCOMPARE(run.scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE IdNum = ? AND RevenueID = 'XR' "
                        "AND ItemID = ? AND RecordStatus = ' '",
                        { admission, code })
                 .toInt(),
             1);
}

void TestNurseWorkstationRoad::summaryOfMedicinesGivesTheFrequency()
{
    DemoRun run;
    QVERIFY(run.main);
    // An admission without a saved summary: the tab lists its medicines.
    QString admission;
    for (const QString& id : openInPatients(run))
        if (run.scalar("SELECT count(*) FROM Velmora..tbhemosummarymeds WHERE IdNum = ?", { id }).toInt() == 0) {
            admission = id;
            break;
        }
    QVERIFY(!admission.isEmpty());
    const QString hosp = run.scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission })
                             .toString();
    const QString dosage = run.scalar("SELECT Dosage FROM BUILD_FILE..tbCoDosage WHERE DosageID = 'BID'").toString();
    QVERIFY(!dosage.isEmpty());
    // A medicine requested from the pharmacy twice a day, with remarks of its own.
    testsupport::exec(run.conn(),
                      "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Amount, Quantity, "
                      "Dosage, RequestDate, RevenueID, Remarks, Description, StationID, RecordStatus) "
                      "VALUES (?, ?, 'I', 'EPO4', 1250, 2, 'BID', ?, 'PH', 'after the session', "
                      "'EPOETIN ALFA 4000 IU', 'TQ', ' ')",
                      { hosp, admission, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    MessageScript messages;
    QVERIFY(summaryTabByKeys(f));
    int row = -1;
    for (int r = 1; r < f->flxSummary->Rows(); ++r)
        if (f->flxSummary->TextMatrix(r, 3) == QStringLiteral("EPOETIN ALFA 4000 IU"))
            row = r;
    QVERIFY(row > 0);
    QCOMPARE(f->flxSummary->TextMatrix(row, 4), QStringLiteral("BID"));
    QCOMPARE(f->flxSummary->TextMatrix(row, 5), dosage);
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

void TestNurseWorkstationRoad::anotherPatientEmptiesTheVitalSigns()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patients = openInPatients(run).mid(0, 2);
    QCOMPARE(patients.size(), 2);
    frmFinal* f = openPatient(patients[0]);
    QVERIFY(f && f->PatientFound());
    // "Vita&L Signs" by its letter: the entry starts in the blood pressure.
    typeKeys(QStringLiteral("<Alt+L>"));
    QCOMPARE(f->tabSSTab1->Tab(), 3);
    QCOMPARE(keyTarget(), f->mskBloodP);
    typeKeys(QStringLiteral("120080<Enter>3650<Enter>18<Enter>72"));
    QVERIFY(!f->mskBloodP->ClipText().trimmed().isEmpty());
    QVERIFY(!f->mskTemp->ClipText().trimmed().isEmpty());
    QCOMPARE(f->txtRespiratoryrate->text(), QStringLiteral("18"));
    QCOMPARE(f->txtPulserate->text(), QStringLiteral("72"));

    // Not saved; the workstation loads the next patient from the patient list.
    const auto readings = [&](const QString& admission) {
        return run.scalar("SELECT count(*) FROM STATION..tbNurseVitalSigns WHERE IdNum = ?", { admission }).toInt();
    };
    const int before = readings(patients[1]);
    const int all = run.scalar("SELECT count(*) FROM STATION..tbNurseVitalSigns").toInt();
    {
        // the nurse agrees to drop the reading typed for the first patient
        MessageScript discard;
        discard.expect(QStringLiteral("Discard the unsaved entries of "), ui::vbYes);
        QCOMPARE(openPatient(patients[1]), f);
        QVERIFY(discard.allConsumed());
    }
    QCOMPARE(f->txtId->text(), patients[1]);
    QCOMPARE(f->mskBloodP->ClipText().trimmed(), QString());
    QCOMPARE(f->mskTemp->ClipText().trimmed(), QString());
    QCOMPARE(f->txtRespiratoryrate->text(), QString());
    QCOMPARE(f->txtPulserate->text(), QString());

    // Save on his vital signs records nothing.
    MessageScript messages;
    messages.expect(QStringLiteral("Can't Save Incomplete Vital Signs"));
    typeKeys(QStringLiteral("<Alt+L>"));
    QCOMPARE(f->tabSSTab1->Tab(), 3);
    QVERIFY(pressByKeys(f->cmdSaveVitalSign));
    QVERIFY(messages.allConsumed());
    QCOMPARE(readings(patients[1]), before);
    QCOMPARE(run.scalar("SELECT count(*) FROM STATION..tbNurseVitalSigns").toInt(), all);
}

void TestNurseWorkstationRoad::vitalSignsSavedByTheirLetter()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = openInPatients(run).value(0);
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    const int before =
        run.scalar("SELECT count(*) FROM STATION..tbNurseVitalSigns WHERE IdNum = ?", { admission }).toInt();
    typeKeys(QStringLiteral("<Alt+L>"));
    QCOMPARE(f->tabSSTab1->Tab(), 3);
    MessageScript messages;
    // Alt+S on this tab is the reading's Save, not the way to "&Send Requests".
    typeKeys(QStringLiteral("13085<Enter>372<Enter>20<Enter>88<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(f->tabSSTab1->Tab(), 3);
    QCOMPARE(run.scalar("SELECT count(*) FROM STATION..tbNurseVitalSigns WHERE IdNum = ?", { admission }).toInt(),
             before + 1);
    QCOMPARE(run.rows("SELECT TOP 1 BloodPressure, Temperature, RespiratoryRate, PulseRate FROM "
                      "STATION..tbNurseVitalSigns WHERE IdNum = ? AND BloodPressure = '130/85'",
                      { admission }),
             QStringList{ QStringLiteral("130/85|37.2|20|88") });
    QCOMPARE(keyTarget(), f->mskBloodP);
}

void TestNurseWorkstationRoad::summaryOfMedicinesKeepsALongStoredValue()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = openInPatients(run).value(0);
    // A saved summary whose dosage and frequency are longer than the editor's
    // twenty characters.
    const QString dosage = QStringLiteral("4000 IU SUBCUTANEOUSLY");
    const QString frequency = QStringLiteral("EVERY OTHER DAY AFTER DIALYSIS");
    testsupport::exec(run.conn(), "DELETE FROM Velmora..tbhemosummarymeds WHERE IdNum = ?", { admission });
    testsupport::exec(run.conn(),
                      "INSERT INTO Velmora..tbhemosummarymeds (IdNum, DateOrdered, DrugName, Dosage, Freq, DrugDate, "
                      "RowNum) VALUES (?, '01/10/2026', 'EPOETIN ALFA 4000 IU', ?, ?, '01/11/2026', ' 1')",
                      { admission, dosage, frequency });
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    MessageScript messages;
    QVERIFY(summaryTabByKeys(f));
    ui::FlexGrid* g = f->flxSummary;
    QCOMPARE(g->TextMatrix(1, 5), frequency);
    // The dosage's editor opened and left by Return, then the frequency's.
    QVERIFY(tabTo(g));
    for (int i = 0; i < 6 && g->Col() < 4; ++i)
        typeKeys(QStringLiteral("<Right>"));
    QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(1, 4));
    typeKeys(QStringLiteral("<F2>"));
    QCOMPARE(keyTarget(), f->T1);
    QCOMPARE(f->T1->text(), dosage);
    typeKeys(QStringLiteral("<Enter><F2>"));
    QCOMPARE(g->Col(), 5);
    QCOMPARE(f->T1->text(), frequency);
    typeKeys(QStringLiteral("<Enter>"));
    QCOMPARE(g->TextMatrix(1, 4), dosage);
    QCOMPARE(g->TextMatrix(1, 5), frequency);
    messages.expect(SummaryOfMedicines::SavedMessage);
    QVERIFY(pressByKeys(f->cmdSummary[1]));
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.rows("SELECT Dosage, Freq FROM Velmora..tbhemosummarymeds WHERE IdNum = ? AND DrugName = ?",
                      { admission, QStringLiteral("EPOETIN ALFA 4000 IU") }),
             QStringList{ dosage + QLatin1Char('|') + frequency });
}

// A correction of the summary of medicines not yet saved is still there when
// the nurse comes back from a look at another tab, and it is what Save stores.
void TestNurseWorkstationRoad::summaryEditsStayWhileAnotherTabIsLookedAt()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = openInPatients(run).value(0);
    testsupport::exec(run.conn(), "DELETE FROM Velmora..tbhemosummarymeds WHERE IdNum = ?", { admission });
    testsupport::exec(run.conn(),
                      "INSERT INTO Velmora..tbhemosummarymeds (IdNum, DateOrdered, DrugName, Dosage, Freq, DrugDate, "
                      "RowNum) VALUES (?, '01/10/2026', 'EPOETIN ALFA 4000 IU', '4000 IU', 'WEEKLY', '01/11/2026', ' 1')",
                      { admission });
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    MessageScript messages;
    QVERIFY(summaryTabByKeys(f));
    ui::FlexGrid* g = f->flxSummary;
    QVERIFY(tabTo(g));
    for (int i = 0; i < 6 && g->Col() < 4; ++i)
        typeKeys(QStringLiteral("<Right>"));
    QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(1, 4));
    typeKeys(QStringLiteral("2000 IU<Enter>"));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("2000 IU"));
    // A look at the vital signs, and back.
    typeKeys(QStringLiteral("<Alt+L>"));
    QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabVitalSigns));
    QVERIFY(summaryTabByKeys(f));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("2000 IU"));
    QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("WEEKLY"));
    messages.expect(SummaryOfMedicines::SavedMessage);
    QVERIFY(pressByKeys(f->cmdSummary[1]));
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.rows("SELECT Dosage, Freq FROM Velmora..tbhemosummarymeds WHERE IdNum = ?", { admission }),
             QStringList{ QStringLiteral("2000 IU|WEEKLY") });
    // Saved, a visit of the tab shows the stored summary again.
    testsupport::exec(run.conn(), "UPDATE Velmora..tbhemosummarymeds SET Freq = 'DAILY' WHERE IdNum = ?", { admission });
    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(summaryTabByKeys(f));
    QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("DAILY"));
}

void TestNurseWorkstationRoad::pickerLinePendingOnALaterVisitIsNotSent()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = openInPatients(run, QStringLiteral("AND OkeyHS = 1")).value(0);
    QVERIFY(!admission.isEmpty());
    const QString hosp = run.scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission })
                             .toString();
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    int department = -1;
    for (int i = 0; i < f->lstListOthers->ListCount(); ++i)
        if (f->lstListOthers->List(i).startsWith(QStringLiteral("Heart Station")))
            department = i;
    QVERIFY(department >= 0);
    const auto logged = [&] {
        return run.scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE IdNum = ? AND RevenueID = 'HS'",
                          { admission })
            .toInt();
    };

    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<ExamPicker>([&](ExamPicker* p) {
        int exam = -1;
        for (int i = 0; i < p->List->ListCount(); ++i)
            if (p->List->List(i).contains(QStringLiteral("echocardiography"), Qt::CaseInsensitive))
                exam = i;
        QVERIFY(exam > 0);
        // Ticked by Space: routine, no remarks; the line reaches the orders.
        QVERIFY(tabTo(p->List));
        typeKeys(QStringLiteral("<Home>"));
        for (int i = 0; i < exam; ++i)
            typeKeys(QStringLiteral("<Down>"));
        modal.then(typedInto<frmRemarks>([](frmRemarks*) { typeKeys(QStringLiteral("<Enter><Enter>")); }));
        typeKeys(QStringLiteral("<Space>"));
        QVERIFY(p->List->Selected(exam));
        QCOMPARE(f->OrderLineCount(), 1);
        // Sent meanwhile from another workstation: pending when the nurse comes
        // back to the line.
        testsupport::exec(run.conn(),
                          "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, ItemID, RequestDate, RevenueID, "
                          "RecordStatus) VALUES (?, ?, '2', ?, 'HS', ' ')",
                          { hosp, admission,
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
        messages.expect(QStringLiteral("The same exam had been requested at"));
        typeKeys(QStringLiteral("<Up><Down>"));
        QVERIFY(messages.allConsumed());
        QVERIFY(!p->List->Selected(exam));
        QCOMPARE(f->OrderLineCount(), 0);
        typeKeys(QStringLiteral("<Alt+E>"));
    }));
    QVERIFY(tabTo(f->lstListOthers));
    typeKeys(QStringLiteral("<Home>"));
    for (int i = 0; i < department; ++i)
        typeKeys(QStringLiteral("<Down>"));
    typeKeys(QStringLiteral("<Space>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(f->mshflexOrders->IsEmpty());
    const int before = logged();
    messages.expect(QStringLiteral("No data to be saved!"));
    QVERIFY(pressByKeys(f->cmdSave));
    QVERIFY(messages.allConsumed());
    QCOMPARE(logged(), before);
}

// The first patient's clearance lets him into the charges; the next patient,
// the demo's admission that billing has given no clearance record yet, is
// refused by the same buttons and by a tick in the laboratory list on the same
// workstation, told that the record is missing (not that billing put him on
// cash basis), and nothing is charged or requested for him.
void TestNurseWorkstationRoad::patientWithoutClearanceIsNotLetIn_data()
{
    QTest::addColumn<int>("button");   // -1: a tick in the laboratory list
    QTest::newRow("post charges") << int(WorkstationActions::PostCharges);
    QTest::newRow("pharmacy") << int(WorkstationActions::Pharmacy);
    QTest::newRow("central supply") << int(WorkstationActions::CentralSupply);
    QTest::newRow("laboratory tick") << -1;
}

void TestNurseWorkstationRoad::patientWithoutClearanceIsNotLetIn()
{
    QFETCH(int, button);
    DemoRun run;
    QVERIFY(run.main);
    const QString first = run.scalar(
        "SELECT TOP 1 p.IdNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 t ON t.Idnum = p.IdNum "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.RoomID IS NOT NULL AND t.OkeyHM = 1 AND t.OkeyPH = 1 "
        "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseDeptClearance d WHERE d.IdNum = p.IdNum) ORDER BY p.IdNum")
                              .toString();
    const QStringList without = run.rows(
        "SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
        "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbpatient2 t WHERE t.Idnum = p.IdNum) ORDER BY p.IdNum");
    QVERIFY(!first.isEmpty());
    QCOMPARE(without.size(), 1);
    const QString second = without[0].section(QLatin1Char('|'), 0, 0);
    QCOMPARE(without[0].section(QLatin1Char('|'), 1), QStringLiteral("Lopez"));
    const auto charged = [&run](const QString& admission) {
        return run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyCharges WHERE IdNum = ?", { admission }).toInt()
            + run.scalar("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IdNum = ?", { admission }).toInt();
    };
    const int before = charged(second);

    // the first patient passes the gate: his charge window opens
    frmFinal* f = openPatient(first);
    QVERIFY(f && f->PatientFound());
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    ui::Forms::unload<frmCharge>();

    // the next patient on the same workstation: refused, nothing opens
    f = openPatient(second);
    QVERIFY(f && f->PatientFound());
    QCOMPARE(f->txtId->text(), second);
    MessageScript messages;
    messages.expect(WorkstationActions::NoClearanceRecordMessage(second));
    ModalScript modal;   // no entry window may open
    if (button < 0) {
        QVERIFY(tabTo(f->lstListLaboratory));
        typeKeys(QStringLiteral("<Home><Space>"));
        QVERIFY(!f->lstListLaboratory->Selected(0));
        QVERIFY(f->mshflexOrders->IsEmpty());
    } else {
        QVERIFY(pressByKeys(f->cmdNextPatient[button]));
    }
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().first().contains(second));
    QVERIFY(!messages.texts().first().contains(QStringLiteral("cash basis")));
    QCOMPARE(modal.shown(), 0);
    QVERIFY(!ui::Forms::isLoaded<frmCharge>());
    QCOMPARE(charged(second), before);
}

namespace {

// The workstation's statement of account, printed by F11, as the viewer laid it out.
std::shared_ptr<const reports::Document> printedStatement()
{
    std::shared_ptr<const reports::Document> doc;
    ModalScript modal;
    modal.then(typedInto<frmReportviewer>([&](frmReportviewer* v) {
        v->CRViewer1->finishRendering();
        doc = v->CRViewer1->document();
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<F11>"));
    if (!modal.allConsumed())
        QTest::qFail("the statement was not shown", __FILE__, __LINE__);
    return doc;
}

// The texts of a page's body (above its footer), each with its top.
QList<std::pair<double, QString>> bodyTexts(const reports::Page& page)
{
    QList<std::pair<double, QString>> out;
    for (const reports::DrawOp& op : page.ops)
        if (const auto* t = std::get_if<reports::TextOp>(&op); t && t->rect.top() < page.footerTop - 0.01)
            out << std::make_pair(t->rect.top(), t->text.trimmed());
    return out;
}

} // namespace

void TestNurseWorkstationRoad::statementHeadingGoesWithItsFirstLine_data()
{
    QTest::addColumn<QString>("firstFee");   // the first fee's description ("" as it stands)
    QTest::addColumn<double>("company");     // mm the heading, the fees' column headings and a one-line fee take
    QTest::newRow("first line of one line") << QString() << 10.0;
    // Room for the heading, the column headings and the first line as its band
    // is written (4.5 mm), not for the line wrapped over four lines.
    QTest::newRow("first line wrapping")
        << QStringLiteral("PROFESSIONAL FEE FOR THE INSERTION OF A DOUBLE-LUMEN HEMODIALYSIS CATHETER UNDER "
                          "ULTRASOUND GUIDANCE, WITH THE DRESSING AND THE FLUSHING OF BOTH LUMENS AFTERWARDS")
        << 20.5;
}

// A heading of the statement never stands alone at a page's foot: the bill's
// lines that bring "PROFESSIONAL FEES" down to the foot of its page, where it
// has room for itself but not for the fees' column headings and first line,
// send it over to the next page with them; on no page is the lowest line a
// heading (a section's, the columns', a department's). A first line that wraps
// counts as it prints: room for its band's one line is not room for it.
void TestNurseWorkstationRoad::statementHeadingGoesWithItsFirstLine()
{
    QFETCH(QString, firstFee);
    QFETCH(double, company);
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = firstOpenAdmission(run);
    QVERIFY(!admission.isEmpty());
    const QString bill = QStringLiteral("FROM BILLING..tbBillDailyBill b LEFT JOIN BUILD_FILE..tbCoRevenueCode r "
                                        "ON r.RevenueID = b.RevenueID WHERE b.IdNum = ? AND ISNULL(b.RevenueID, '') <> 'MD'");
    // the bill's last department, as the statement orders them, and its last line
    const QStringList last = run.rows(QStringLiteral("SELECT b.RevenueID, b.TransDate, b.Refnum ") + bill
                                          + QStringLiteral(" ORDER BY coalesce(r.ItemName, b.RevenueID) DESC, "
                                                           "b.TransDate DESC, b.LineID DESC"),
                                      { admission });
    QVERIFY(!last.isEmpty());
    const QStringList line = last[0].split(QLatin1Char('|'));
    QStringList headings = { QStringLiteral("HOSPITAL BILL"), QStringLiteral("PROFESSIONAL FEES"),
                             QStringLiteral("Date"), QStringLiteral("Doctor") };
    headings << run.rows(QStringLiteral("SELECT DISTINCT coalesce(r.ItemName, b.RevenueID) ") + bill, { admission });
    if (!firstFee.isEmpty()) {
        // the fee the statement lists first
        const QStringList fees = run.rows(QStringLiteral("SELECT LineID FROM BILLING..tbBillDailyBill WHERE IdNum = ? "
                                                         "AND RevenueID = 'MD' ORDER BY TransDate, LineID"),
                                          { admission });
        QVERIFY(!fees.isEmpty());
        exec(run.conn(), "UPDATE BILLING..tbBillDailyBill SET Description = ? WHERE LineID = ?", { firstFee, fees[0] });
    }

    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    std::shared_ptr<const reports::Document> doc = printedStatement();
    QVERIFY(doc);
    const auto headingAt = [](const reports::Document& d, int* page) -> double {
        for (int p = 0; p < d.pageCount(); ++p)
            for (const auto& [top, text] : bodyTexts(d.pages[size_t(p)]))
                if (text == QLatin1String("PROFESSIONAL FEES")) {
                    *page = p;
                    return top;
                }
        return -1;
    };
    int page = 0;
    const double top = headingAt(*doc, &page);
    QVERIFY(top >= 0);
    // The heading's band is 10 mm, the fees' column headings 6, a line 4.5:
    // lines of 4.5 mm that leave it between `company` and 4.5 mm more at the foot.
    const double room = doc->pages[size_t(page)].footerTop - (top - 3);   // the band starts 3 mm above its text
    const int added = std::max(0, int((room - company) / 4.5));
    for (int i = 0; i < added; ++i)
        exec(run.conn(),
             "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount, "
             "TransDate) VALUES (?, ?, ?, 'TQ99', 'SALINE FLUSH', 1, 10, ?)",
             { admission, line[2], line[0], line[1] });

    doc = printedStatement();
    QVERIFY(doc);
    for (int p = 0; p < doc->pageCount(); ++p) {
        const auto texts = bodyTexts(doc->pages[size_t(p)]);
        double lowest = -1;
        for (const auto& t : texts)
            lowest = std::max(lowest, t.first);
        for (const auto& [y, text] : texts)
            QVERIFY2(y < lowest - 0.5 || !headings.contains(text),
                     qPrintable(QStringLiteral("page %1 ends with the heading \"%2\"").arg(p + 1).arg(text)));
    }
    // the heading stands over the fees' column headings and a first line
    const double moved = headingAt(*doc, &page);
    QVERIFY(moved >= 0);
    int below = 0;
    for (const auto& t : bodyTexts(doc->pages[size_t(page)]))
        below += t.first > moved + 0.5 ? 1 : 0;
    QVERIFY(below >= 2);
    // and the long fee is printed whole under them, wrapped
    if (!firstFee.isEmpty()) {
        const QStringList pages = printedPages(*doc);
        QVERIFY2(firstMissing({ pages.value(page) }, { firstFee }).isEmpty(), qPrintable(pages.value(page)));
        bool wrapped = false;
        for (const auto& t : bodyTexts(doc->pages[size_t(page)]))
            wrapped = wrapped || (t.second.startsWith(firstFee.left(20)) && t.second.contains(QLatin1Char('\n')));
        QVERIFY(wrapped);
    }
}

TARQUEL_ROAD_TEST_MAIN(TestNurseWorkstationRoad)
#include "tst_nurseWorkstationRoad.moc"
