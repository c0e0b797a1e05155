// tarquel-test: on-screen
// The treatment sheet's road as the nurse walks it on the demo, by keys alone:
// a dialysis charged in charge posting waits in Result Entry and opens its
// sheet on the patient; a walk-in cash patient is listed and printed under his
// name; a stored sheet whose date the hospital wrote in another form shows that
// date, and an update leaves a date the program cannot read as it stands; a
// new sheet of an in- or out-patient shows him, is today's under his file's
// number and keeps what the nurse typed until she saves it, asking before a
// close drops it; a text kept only with its box ticked takes typing only then;
// a long event is stored and printed whole; a namesake's requests are not
// listed with the patient's; Return or Space on a request opens that one.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/SpCall.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmReportviewer.h"
#include "treatment/record/HemoMain.h"
#include "treatment/record/TreatmentRecordSaving.h"
#include "treatment/sheet/frmHemoResultEntry.h"
#include "treatment/sheet/frmHemoSheet.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QTemporaryDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QMessageBox>
#include <QTest>

using namespace testsupport;

class TestSheetRoadByKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chargedDialysisOpensInResultEntry();
    void walkInCashPatientListedAndPrintedByName();
    void storedDateInTheHospitalsFormsIsShownAndKept_data();
    void storedDateInTheHospitalsFormsIsShownAndKept();
    void newSheetByKeys_data();
    void newSheetByKeys();
    void shownParticularsTakeNoTyping();
    void dialysisNumberAsTyped_data();
    void dialysisNumberAsTyped();
    void secondSaveOfTheNursesOwnSheet();
    void storedLineBreaksKept_data();
    void storedLineBreaksKept();
    void textsKeptOnlyWithTheirBoxTakeTypingOnlyThen();
    void namesakesRequestsAreNotListed();
    void longEventStoredAndPrintedWhole();
    void closingAsksBeforeDroppingEntries();
    void keyOnTheChosenRequestOpensIt_data();
    void keyOnTheChosenRequestOpensIt();
};

namespace {

int rowHolding(ui::FlexGrid* grid, int col, const QString& text)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, col).trimmed() == text)
            return r;
    return -1;
}

// In the open list: the patient of hospital number `hosp` chosen by the arrow
// keys and Return, the result list reached by Tab and the request `request`
// chosen there by the arrow keys. False when either is not listed.
bool goToRequest(frmHemoResultEntry* w, const QString& hosp, const QString& request)
{
    if (keyTarget() != w->MSHKidneyPatient)
        return false;
    const int patient = rowHolding(w->MSHKidneyPatient, 1, hosp);
    if (patient < 1)
        return false;
    for (int r = w->MSHKidneyPatient->Row(); r < patient; ++r)
        typeKeys(QStringLiteral("<Down>"));
    typeKeys(QStringLiteral("<Enter>"));
    const int row = rowHolding(w->MSHFlexKidneyList, 3, request);
    if (row < 1 || !tabTo(w->MSHFlexKidneyList))
        return false;
    for (int r = w->MSHFlexKidneyList->Row(); r < row; ++r)
        typeKeys(QStringLiteral("<Down>"));
    return w->MSHFlexKidneyList->Row() == row;
}

// The hospital and request numbers of the first stored sheet of the demo.
QStringList firstStoredSheet(DemoRun& run)
{
    const QStringList entered = run.rows("SELECT TOP 1 HospNum, RequestNum FROM Velmora..tbVelmoraResultEntry "
                                         "ORDER BY RequestNum");
    return entered.size() == 1 ? entered[0].split(QLatin1Char('|')) : QStringList();
}

} // namespace

void TestSheetRoadByKeys::chargedDialysisOpensInResultEntry()
{
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL ORDER BY IdNum")
                                  .toString();
    const QString hosp = run.scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission })
                             .toString();
    const QString lastName = run.scalar("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", { hosp })
                                 .toString();
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    ModalScript modal;
    MessageScript messages;

    // A dialysis, saved by its button's letter.
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter><Alt+S>"));
    const QString dialysisSlip = Global::CurrentSlipNumber;
    const QString request = run.scalar("SELECT RequestNum FROM Velmora..tbKidneyCharges WHERE RefNum = ?",
                                       { dialysisSlip })
                                .toString();
    QVERIFY(request.startsWith(QStringLiteral("TQ")));
    // Its request waits in the log book whole: patient type, exam, when and who.
    QCOMPARE(run.rows("SELECT HospNum, IdNum, RefNum, PatientType, ExamName, UserID FROM Velmora..tbvelmoraLogbook "
                      "WHERE RequestNum = ? AND ISNULL(RecordStatus, '') <> 'R'",
                      { request }),
             QStringList{ QStringLiteral("%1|%2|%3|I|HEMODIALYSIS TREATMENT, 4 HOURS|1001")
                              .arg(hosp, admission, dialysisSlip) });
    QVERIFY(!run.scalar("SELECT TransDate FROM Velmora..tbvelmoraLogbook WHERE RequestNum = ?", { request })
                 .toString()
                 .isEmpty());

    // A slip of a medicine alone is no dialysis request.
    modal.then(typedInto<components::PickListDialog>(
        [](components::PickListDialog*) { typeKeys(QStringLiteral("<Enter>")); }));
    typeKeys(QStringLiteral("HY<Enter>md210<Enter>1<Enter><Enter><Alt+S>"));
    QVERIFY(modal.allConsumed());
    const QString medicineSlip = Global::CurrentSlipNumber;
    QVERIFY(medicineSlip != dialysisSlip);
    const QString medicineRequest = run.scalar("SELECT RequestNum FROM Velmora..tbKidneyCharges WHERE RefNum = ?",
                                               { medicineSlip })
                                        .toString();
    QVERIFY(!medicineRequest.isEmpty());
    QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE RequestNum = ?", { medicineRequest })
                 .toInt(),
             0);
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));

    // Result Entry lists the dialysis, not the medicine, and opens its sheet on the patient.
    QString sheetName, sheetAdmission;
    modal.then(typedInto<frmHemoResultEntry>([&](frmHemoResultEntry* w) {
        QVERIFY(goToRequest(w, hosp, request));
        QCOMPARE(rowHolding(w->MSHFlexKidneyList, 3, medicineRequest), -1);
        const int row = w->MSHFlexKidneyList->Row();
        QCOMPARE(w->MSHFlexKidneyList->TextMatrix(row, 5), QStringLiteral("HEMODIALYSIS TREATMENT, 4 HOURS"));
        QCOMPARE(w->MSHFlexKidneyList->TextMatrix(row, 7), QStringLiteral("I"));
        QCOMPARE(w->MSHFlexKidneyList->TextMatrix(row, 8), QStringLiteral("1001"));
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    modal.then(typedInto<frmHemoSheet>([&](frmHemoSheet* w) {
        sheetName = w->txtName[0]->text();
        sheetAdmission = w->txtHospital[1]->text();
        typeKeys(QStringLiteral("<Alt+E>"));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(sheetName, lastName.trimmed());
    QCOMPARE(sheetAdmission, admission);
}

void TestSheetRoadByKeys::walkInCashPatientListedAndPrintedByName()
{
    DemoRun run;
    QVERIFY(run.main);
    // A walk-in registered among the cash patients, his paid dialysis charged
    // as the cash charging window charges it.
    const QStringList walkIn = run.rows("SELECT TOP 1 c.RefNum, c.PatientName, k.HospNum, k.IdNum, i.ItemID "
                                        "FROM billing..tbCashCommunication c "
                                        "JOIN CLINICAL_AREA..tbPTCashPatient k ON k.HospNum = c.HospNum "
                                        "JOIN billing..tbCashCommunicationItem i ON i.RefNum = c.RefNum "
                                        "WHERE c.RequestNum IS NULL AND i.ItemID = 'HD01' ORDER BY c.RefNum");
    QCOMPARE(walkIn.size(), 1);
    const QStringList v = walkIn[0].split(QLatin1Char('|'));
    const QString ref = v[0], name = v[1], hosp = v[2], id = v[3];
    QVERIFY(!name.isEmpty());
    QCOMPARE(run.scalar("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", { hosp }).toInt(), 0);
    const QString request = QStringLiteral("TQ8801");
    testsupport::exec(run.conn(), db::SpCall(QStringLiteral("Velmora..spKidney_SaveHemoCashPatient"),
                                             { hosp, id, QStringLiteral("HD01"), QStringLiteral("3500"),
                                               QStringLiteral("1"), QStringLiteral("1001"), QStringLiteral("C"),
                                               QStringLiteral("HEMO"), QStringLiteral("295"), ref,
                                               QStringLiteral("TQ"), request }));

    ModalScript modal;
    MessageScript messages;
    messages.expect(TreatmentRecordSaving::SavedMessage);
    QString listed, printed, sheetName;
    modal.then(typedInto<frmHemoResultEntry>([&](frmHemoResultEntry* w) {
        const int patient = rowHolding(w->MSHKidneyPatient, 1, hosp);
        QVERIFY(patient > 0);
        listed = w->MSHKidneyPatient->TextMatrix(patient, 3);
        QVERIFY(goToRequest(w, hosp, request));
        QCOMPARE(w->MSHFlexKidneyList->TextMatrix(w->MSHFlexKidneyList->Row(), 4), name);
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    modal.then(typedInto<frmHemoSheet>([&](frmHemoSheet* w) {
        sheetName = w->txtName[0]->text() + QStringLiteral(", ") + w->txtName[1]->text();
        typeKeys(QStringLiteral("<Alt+P>"));
        typeKeys(QStringLiteral("<Alt+E>"));
    }));
    modal.then([&](QDialog* d) {
        if (auto* viewer = qobject_cast<frmReportviewer*>(d))
            printed = viewer->CRViewer1->text();
        return int(QDialog::Rejected);
    });
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(listed, name);
    QVERIFY2(name.startsWith(sheetName), qPrintable(sheetName));
    QVERIFY2(printed.contains(QStringLiteral("Patient: ") + name), qPrintable(printed.left(400)));
}

void TestSheetRoadByKeys::storedDateInTheHospitalsFormsIsShownAndKept_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("shown");   // invalid: not readable, the load's date stays
    QTest::newRow("month and day without zeros") << "3/5/2026" << QDate(2026, 3, 5);
    QTest::newRow("with a 24-hour time") << "03/05/2026 10:30:00" << QDate(2026, 3, 5);
    QTest::newRow("with a 12-hour time") << "03/05/2026 10:30:00 AM" << QDate(2026, 3, 5);
    QTest::newRow("not a date") << "after the 2nd session" << QDate();
}

void TestSheetRoadByKeys::storedDateInTheHospitalsFormsIsShownAndKept()
{
    QFETCH(QString, stored);
    QFETCH(QDate, shown);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList entered = firstStoredSheet(run);
    QCOMPARE(entered.size(), 2);
    const QString hosp = entered[0], request = entered[1];
    testsupport::exec(run.conn(), "UPDATE Velmora..tbVelmoraResultEntry SET ResultDate = ? WHERE RequestNum = ?",
                      { stored, request });

    ModalScript modal;
    MessageScript messages;
    messages.expect(TreatmentRecordSaving::SavedMessage);
    QDate onScreen;
    QString updateCaption;
    modal.then(typedInto<frmHemoResultEntry>([&](frmHemoResultEntry* w) {
        QVERIFY(goToRequest(w, hosp, request));
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    modal.then(typedInto<frmHemoSheet>([&](frmHemoSheet* w) {
        onScreen = w->dtpDate[0]->Value().date();
        updateCaption = w->cmdDialysis[1]->text();
        typeKeys(QStringLiteral("<Alt+U>"));
        typeKeys(QStringLiteral("<Alt+E>"));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Inquiry")));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(updateCaption, QStringLiteral("&Update"));
    if (shown.isValid())
        QCOMPARE(onScreen, shown);
    // The update leaves the date as the hospital wrote it.
    QCOMPARE(run.scalar("SELECT ResultDate FROM Velmora..tbVelmoraResultEntry WHERE RequestNum = ?", { request })
                 .toString(),
             stored);
}

void TestSheetRoadByKeys::newSheetByKeys_data()
{
    QTest::addColumn<QString>("patientType");
    QTest::newRow("in-patient") << QStringLiteral("I");
    QTest::newRow("out-patient") << QStringLiteral("O");
}

namespace {

// The first demo request of `patientType` that waits for its sheet:
// request, hospital number, the file's dialysis number, last and first name,
// sex, civil status.
QStringList waitingRequest(DemoRun& run, const QString& patientType)
{
    const QStringList waiting =
        run.rows("SELECT TOP 1 l.RequestNum, l.HospNum, f.DialysisNumber, m.LastName, m.FirstName, m.Sex, "
                 "c.Description FROM Velmora..tbvelmoraLogbook l "
                 "JOIN Velmora..tbvelmoramasterfile f ON f.HospNum = l.HospNum "
                 "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = l.HospNum "
                 "LEFT JOIN BUILD_FILE..tbCoCivilStatus c ON c.CivilStatusID = m.CivilStatus "
                 "WHERE l.PatientType = ? AND ISNULL(l.RecordStatus, '') <> 'R' ORDER BY l.RequestNum",
                 { patientType });
    return waiting.size() == 1 ? waiting[0].split(QLatin1Char('|')) : QStringList();
}

// Result Entry opened from the menu on the request, its sheet worked by `work`.
void onNewSheet(ModalScript& modal, const QString& hosp, const QString& request,
                const std::function<void(frmHemoSheet*)>& work)
{
    modal.then(typedInto<frmHemoResultEntry>([=](frmHemoResultEntry* w) {
        QVERIFY(goToRequest(w, hosp, request));
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    modal.then(typedInto<frmHemoSheet>(work));
}

// A new sheet of the request, worked by `fill`, then saved and printed by
// "&Print/Save" and left by Exit's letter: the printed page's text, its
// ligatures ("ff") read back as their letters; empty when pdftotext is missing.
QString printNewSheet(const QString& hosp, const QString& request, const std::function<void(frmHemoSheet*)>& fill)
{
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
    ModalScript modal;
    MessageScript messages;
    onNewSheet(modal, hosp, request, [&](frmHemoSheet* w) {
        fill(w);
        messages.expect(TreatmentRecordSaving::SavedMessage);
        typeKeys(QStringLiteral("<Alt+P>"));
        typeKeys(QStringLiteral("<Alt+E>"));
    });
    modal.then([&](QDialog* d) {
        if (auto* viewer = qobject_cast<frmReportviewer*>(d))
            viewer->CRViewer1->exportPdf(pdf);
        return int(QDialog::Rejected);
    });
    [&] {
        QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
        QVERIFY(modal.allConsumed());
        QVERIFY(messages.allConsumed());
    }();
    if (pdfReaderMissing())
        return QString();
    return pdfText(pdf).normalized(QString::NormalizationForm_KC);
}

// The sheet's tab `index` shown by the arrow keys on its tab row.
void toTab(frmHemoSheet* w, int index)
{
    QVERIFY(tabTo(w->SSTab1->tabBar()));
    for (int i = 0; i < 3 && w->SSTab1->Tab() != index; ++i)
        typeKeys(QStringLiteral("<Right>"));
    QCOMPARE(w->SSTab1->Tab(), index);
}

// Replaces what `box` holds by `text`, typed.
void retype(QLineEdit* box, const QString& text)
{
    QVERIFY(tabTo(box));
    typeKeys(QStringLiteral("<End>"));
    while (!box->text().isEmpty())
        typeKeys(QStringLiteral("<Back>"));
    if (!text.isEmpty())
        typeKeys(text);
}

} // namespace

// A new sheet for a demo dialysis request waiting for it: the patient's
// particulars and today's date are shown; Return on the date, the tab row or a
// check box presses no button; an "other" text takes typing once its box is
// ticked.
void TestSheetRoadByKeys::newSheetByKeys()
{
    QFETCH(QString, patientType);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList v = waitingRequest(run, patientType);
    QCOMPARE(v.size(), 7);
    const QString request = v[0], hosp = v[1];
    QVERIFY(!v[5].trimmed().isEmpty() && !v[6].trimmed().isEmpty());

    ModalScript modal;
    MessageScript messages;
    onNewSheet(modal, hosp, request, [&](frmHemoSheet* w) {
        QCOMPARE(w->txtName[0]->text(), v[3].trimmed());
        QCOMPARE(w->txtName[1]->text(), v[4].trimmed());
        QCOMPARE(w->txtHospital[5]->text().trimmed(), v[5].trimmed());
        QCOMPARE(w->txtHospital[4]->text().trimmed(), v[6].trimmed());
        QVERIFY2(w->txtHospital[6]->text().trimmed().toInt() > 0, qPrintable(w->txtHospital[6]->text()));
        QCOMPARE(w->dtpDate[0]->Value().date(), QDate::currentDate());

        // Return on the date, on the tab row and on a check box: the sheet stays.
        QVERIFY(tabTo(w->dtpDate[0]));
        typeKeys(QStringLiteral("<Enter>"));
        QVERIFY(w->isVisible());
        QVERIFY(tabTo(w->SSTab1->tabBar()));
        typeKeys(QStringLiteral("<Right><Enter>"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->SSTab1->Tab(), 1);
        QVERIFY(tabTo(w->chkArrived[0]));
        typeKeys(QStringLiteral("<Space><Enter>"));
        QVERIFY(w->isVisible());
        QVERIFY(w->chkArrived[0]->isChecked());

        // The "other" text of the row takes typing once its box is ticked.
        QVERIFY(!w->txtPreDialysis[1]->isEnabled());
        QVERIFY(tabTo(w->chkArrived[2]));
        typeKeys(QStringLiteral("<Space>"));
        QVERIFY(w->txtPreDialysis[1]->isEnabled());
        QVERIFY(tabTo(w->txtPreDialysis[1]));
        typeKeys(QStringLiteral("stretcher"));
        messages.expect(TreatmentRecordSaving::SavedMessage);
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());
        QVERIFY(w->isVisible());
        typeKeys(QStringLiteral("<Alt+E>"));
    });
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(run.rows("SELECT ResultDate, ArrAmbulatory, ArrText FROM Velmora..tbVelmoraResultEntry "
                      "WHERE RequestNum = ?",
                      { request }),
             QStringList{ QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))
                          + QStringLiteral("|1|stretcher") });
}

// The last name and the doctor of the header are shown, never stored: reached
// by Tab they take no typing, so no name typed there vanishes at the next
// opening, and the sheet closes without a question over them.
void TestSheetRoadByKeys::shownParticularsTakeNoTyping()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList v = waitingRequest(run, QStringLiteral("I"));
    QCOMPARE(v.size(), 7);
    ModalScript modal;
    MessageScript messages;
    bool closed = false;
    onNewSheet(modal, v[1], v[0], [&](frmHemoSheet* w) {
        QCOMPARE(w->txtName[0]->text(), v[3].trimmed());
        const QString doctor = w->txtHospital[2]->text();
        QVERIFY(!doctor.isEmpty());
        for (QLineEdit* box : { static_cast<QLineEdit*>(w->txtName[0]), static_cast<QLineEdit*>(w->txtHospital[2]) }) {
            QVERIFY(tabTo(box));
            typeKeys(QStringLiteral("<End> JR<Home>DR "));
            QVERIFY2(box->isReadOnly(), qPrintable(box->objectName()));
        }
        QCOMPARE(w->txtName[0]->text(), v[3].trimmed());
        QCOMPARE(w->txtHospital[2]->text(), doctor);
        typeKeys(QStringLiteral("<Alt+E>"));
        closed = !w->isVisible();
    });
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY(closed);
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

void TestSheetRoadByKeys::dialysisNumberAsTyped_data()
{
    QTest::addColumn<bool>("retyped");
    QTest::addColumn<QString>("typed");   // what the nurse leaves in the box when she retypes it
    QTest::newRow("left as it opened") << false << QString();
    QTest::newRow("typed over") << true << QStringLiteral("D-0457");
    QTest::newRow("emptied") << true << QString();
}

// The "Dialysis No." of a new sheet opens with the number of the patient's
// file; what the nurse leaves in it is the number of the file, of the stored
// sheet and of the printed one alike.
void TestSheetRoadByKeys::dialysisNumberAsTyped()
{
    QFETCH(bool, retyped);
    QFETCH(QString, typed);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList v = waitingRequest(run, QStringLiteral("I"));
    QCOMPARE(v.size(), 7);
    const QString request = v[0], hosp = v[1], onFile = v[2];
    QVERIFY(!onFile.trimmed().isEmpty());   // the file has a number
    const QString expected = retyped ? typed : onFile;

    QString shownAtLoad = QStringLiteral("not opened");
    const QString text = printNewSheet(hosp, request, [&](frmHemoSheet* w) {
        shownAtLoad = w->txtPreDialysis[39]->text();
        if (retyped)
            retype(w->txtPreDialysis[39], typed);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shownAtLoad, onFile);
    QCOMPARE(run.scalar("SELECT DialysisNumber FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?", { hosp })
                 .toString(),
             expected);
    QCOMPARE(run.scalar("SELECT DialysisNumber FROM Velmora..tbVelmoraResultEntry WHERE RequestNum = ?", { request })
                 .toString(),
             expected);
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QRegularExpression printed(QStringLiteral("Dialysis No\\.: ?(\\S*)"));
    const QRegularExpressionMatch m = printed.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text.left(600)));
    QCOMPARE(m.captured(1), expected);
}

// The nurse saves her sheet, types the end of the treatment and saves again in
// the same window: her second save is stored without a question. When another
// window stores the sheet in between, she is asked; No says that nothing was
// saved and keeps her typing, Yes stores it.
void TestSheetRoadByKeys::secondSaveOfTheNursesOwnSheet()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList v = waitingRequest(run, QStringLiteral("I"));
    QCOMPARE(v.size(), 7);
    const QString request = v[0], hosp = v[1];
    const auto stored = [&] {
        return run.rows("SELECT HdStartTime, HdEndTime, PostHDRemarks FROM Velmora..tbVelmoraResultEntry "
                        "WHERE RequestNum = ?",
                        { request });
    };

    ModalScript modal;
    MessageScript messages;
    QStringList afterSecondSave, afterNo;
    QString keptInWindow;
    onNewSheet(modal, hosp, request, [&](frmHemoSheet* w) {
        QVERIFY(tabTo(w->txtVelmora[0]));
        typeKeys(QStringLiteral("0730"));
        messages.expect(TreatmentRecordSaving::SavedMessage);
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());

        QVERIFY(tabTo(w->txtVelmora[1]));
        typeKeys(QStringLiteral("1130"));
        messages.expect(TreatmentRecordSaving::SavedMessage);
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());
        afterSecondSave = stored();

        // Another window stores the sheet of the same request.
        testsupport::exec(run.conn(), "UPDATE Velmora..tbVelmoraResultEntry SET PostHDRemarks = 'other window' "
                                      "WHERE RequestNum = ?",
                          { request });
        QVERIFY(tabTo(w->txtVelmora[5]));
        typeKeys(QStringLiteral("stable"));
        messages.expect(QStringLiteral("saved for request %1 in another window").arg(request), ui::vbNo);
        messages.expect(TreatmentRecordSaving::NotSavedMessage);
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());
        afterNo = stored();
        keptInWindow = frmHemoSheet::textOf(w->txtVelmora[5]);

        messages.expect(QStringLiteral("saved for request %1 in another window").arg(request), ui::vbYes);
        messages.expect(TreatmentRecordSaving::SavedMessage);
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());
        typeKeys(QStringLiteral("<Alt+E>"));
    });
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().size() == 6, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(afterSecondSave, QStringList{ QStringLiteral("0730|1130|") });
    QCOMPARE(afterNo, QStringList{ QStringLiteral("0730|1130|other window") });
    QCOMPARE(keptInWindow, QStringLiteral("stable"));
    QCOMPARE(stored(), QStringList{ QStringLiteral("0730|1130|stable") });
}

void TestSheetRoadByKeys::storedLineBreaksKept_data()
{
    QTest::addColumn<QString>("before");  // the physician's order as stored
    QTest::addColumn<QString>("typed");   // typed at the end of the physician's order
    QTest::addColumn<QString>("order");   // the order stored after the update
    const QString crlf = QStringLiteral("HD 4 hours\r\nHeparin 2000 u");
    QTest::newRow("left as shown") << crlf << QString() << crlf;
    QTest::newRow("typed into") << crlf << QStringLiteral("<Enter>UF 2 L")
                                << QStringLiteral("HD 4 hours\r\nHeparin 2000 u\r\nUF 2 L");
    QTest::newRow("typed into a text joined by LF")
        << QStringLiteral("HD 4 hours\nHeparin 2000 u") << QStringLiteral("<Enter>UF 2 L")
        << QStringLiteral("HD 4 hours\nHeparin 2000 u\nUF 2 L");
    // a new text is joined as the hospital's other programs join lines
    QTest::newRow("typed into an empty box") << QString() << QStringLiteral("HD 4 hours<Enter>UF 2 L")
                                             << QStringLiteral("HD 4 hours\r\nUF 2 L");
}

// A stored sheet whose multi-line boxes hold line breaks, opened in Result
// Inquiry and updated: the line breaks are stored as they were, and new lines
// are joined by CR LF unless the stored text joined them by LF alone.
void TestSheetRoadByKeys::storedLineBreaksKept()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, order);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList entered = firstStoredSheet(run);
    QCOMPARE(entered.size(), 2);
    const QString hosp = entered[0], request = entered[1];
    const QString significant = QStringLiteral("Hb 9.8\r\nK 5.9\r\n");
    testsupport::exec(run.conn(), "UPDATE Velmora..tbVelmoraResultEntry SET PhysiciansOrders = ?, "
                                  "SignificantData = ? WHERE RequestNum = ?",
                      { before, significant, request });

    ModalScript modal;
    MessageScript messages;
    messages.expect(TreatmentRecordSaving::SavedMessage);
    modal.then(typedInto<frmHemoResultEntry>([&](frmHemoResultEntry* w) {
        QVERIFY(goToRequest(w, hosp, request));
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    modal.then(typedInto<frmHemoSheet>([&](frmHemoSheet* w) {
        if (!typed.isEmpty()) {
            QVERIFY(tabTo(w->findChild<QWidget*>(QStringLiteral("txtVelmora(20)"))));
            typeKeys(QStringLiteral("<Ctrl+End>") + typed);
        }
        typeKeys(QStringLiteral("<Alt+U>"));
        typeKeys(QStringLiteral("<Alt+E>"));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Inquiry")));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.scalar("SELECT PhysiciansOrders FROM Velmora..tbVelmoraResultEntry WHERE RequestNum = ?",
                        { request })
                 .toString(),
             order);
    QCOMPARE(run.scalar("SELECT SignificantData FROM Velmora..tbVelmoraResultEntry WHERE RequestNum = ?",
                        { request })
                 .toString(),
             significant);
}

// The texts that the sheet keeps only with their box ticked are greyed until
// the box is ticked: the nurse ticks it, types, and what she typed is stored.
void TestSheetRoadByKeys::textsKeptOnlyWithTheirBoxTakeTypingOnlyThen()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList v = waitingRequest(run, QStringLiteral("I"));
    QCOMPARE(v.size(), 7);
    const QString request = v[0], hosp = v[1];

    ModalScript modal;
    MessageScript messages;
    onNewSheet(modal, hosp, request, [&](frmHemoSheet* w) {
        const auto tickAndType = [&](QCheckBox* box, QLineEdit* text, const QString& typed) {
            QVERIFY2(!text->isEnabled(), qPrintable(text->objectName()));
            QVERIFY(tabTo(box));
            typeKeys(QStringLiteral("<Space>"));
            QVERIFY(box->isChecked());
            QVERIFY(text->isEnabled());
            QVERIFY(tabTo(text));
            typeKeys(typed);
        };
        // the pre-dialysis assessment: the texts after "Rales" and "Lower Ext."
        toTab(w, 1);
        tickAndType(w->chkLungs[1], w->txtPreDialysis[6], QStringLiteral("bibasal"));
        tickAndType(w->chkEdema[4], w->txtPreDialysis[9], QStringLiteral("+2"));
        // the post-dialysis evaluation: "Access Care" and "EPO Dose"
        toTab(w, 2);
        tickAndType(w->chkAccessCare, w->txtPreDialysis[31], QStringLiteral("dressing changed"));
        tickAndType(w->chkEPO, w->txtPreDialysis[32], QStringLiteral("4000 u SC"));
        messages.expect(TreatmentRecordSaving::SavedMessage);
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());
        typeKeys(QStringLiteral("<Alt+E>"));
    });
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(run.rows("SELECT LungsRales, LungsRalesText, EdemaLowerExt, EdemaText, PDEvalAccessCare, "
                      "PDEvalAccessText, PDEvalEPO, PDEvalEPOText FROM Velmora..tbVelmoraResultEntry "
                      "WHERE RequestNum = ?",
                      { request }),
             QStringList{ QStringLiteral("1|bibasal|1|+2|1|dressing changed|1|4000 u SC") });
}

// Two patients of one name, each with a dialysis waiting: a click on one's
// name lists his requests only, and Select opens his sheet.
void TestSheetRoadByKeys::namesakesRequestsAreNotListed()
{
    QStringList first, second;   // request, hospital number
    DemoRun run([&](db::Connection& c) {
        const QStringList waiting = tableRows(c, "SELECT l.RequestNum, l.HospNum FROM Velmora..tbvelmoraLogbook l "
                                                 "WHERE l.PatientType = 'I' AND ISNULL(l.RecordStatus, '') <> 'R' "
                                                 "ORDER BY l.RequestNum");
        QVERIFY(waiting.size() >= 2);
        first = waiting[0].split(QLatin1Char('|'));
        second = waiting[1].split(QLatin1Char('|'));
        QVERIFY(first[1] != second[1]);
        testsupport::exec(c, "UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA CRUZ', FirstName = 'JUAN', "
                             "MiddleName = 'SANTOS' WHERE HospNum IN (?, ?)",
                          { first[1], second[1] });
    });
    QVERIFY(run.main);
    QCOMPARE(first.size(), 2);

    ModalScript modal;
    MessageScript messages;
    QStringList listedPatients, listedRequests;
    QString clickedName, sheetHosp;
    modal.then(typedInto<frmHemoResultEntry>([&](frmHemoResultEntry* w) {
        ui::FlexGrid* patients = w->MSHKidneyPatient;
        QCOMPARE(keyTarget(), patients);
        const int row = rowHolding(patients, 1, second[1]);
        QVERIFY(row > 0);
        for (int r = patients->Row(); r < row; ++r)
            typeKeys(QStringLiteral("<Down>"));
        while (patients->Col() < 3)
            typeKeys(QStringLiteral("<Right>"));
        clickedName = patients->TextMatrix(patients->Row(), patients->Col());
        typeKeys(QStringLiteral("<Enter>"));
        for (int r = 1; r < w->MSHFlexKidneyList->Rows(); ++r) {
            listedPatients << w->MSHFlexKidneyList->TextMatrix(r, 1);
            listedRequests << w->MSHFlexKidneyList->TextMatrix(r, 3);
        }
        QVERIFY(tabTo(w->MSHFlexKidneyList));
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    modal.then(typedInto<frmHemoSheet>([&](frmHemoSheet* w) {
        sheetHosp = w->txtHospital[0]->text();
        typeKeys(QStringLiteral("<Alt+E>"));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(clickedName, QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    QVERIFY(listedRequests.contains(second[0]));
    QVERIFY2(!listedRequests.contains(first[0]), qPrintable(listedRequests.join(QLatin1Char(' '))));
    QCOMPARE(QSet<QString>(listedPatients.begin(), listedPatients.end()), QSet<QString>{ second[1] });
    QCOMPARE(sheetHosp, second[1]);
}

// An intradialytic event longer than twenty characters, typed in the events
// grid's editor, is stored and printed whole.
void TestSheetRoadByKeys::longEventStoredAndPrintedWhole()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList v = waitingRequest(run, QStringLiteral("I"));
    QCOMPARE(v.size(), 7);
    const QString request = v[0], hosp = v[1];
    const QString event = QStringLiteral("Hypotension 90/60 w/ cramps; UF off");

    QString inTheCell;
    const QString text = printNewSheet(hosp, request, [&](frmHemoSheet* w) {
        toTab(w, 2);
        QVERIFY(tabTo(w->flxDialysis2));
        typeKeys(QStringLiteral("10:15<Enter>") + event + QStringLiteral("<Enter>"));
        inTheCell = w->flxDialysis2->TextMatrix(1, 1);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(inTheCell, event);
    QCOMPARE(run.rows("SELECT IntraDialyticTime1, IntraDialyticEvent1 FROM Velmora..tbVelmoraResultEntry "
                      "WHERE RequestNum = ?",
                      { request }),
             QStringList{ QStringLiteral("10:15|") + event });
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVERIFY2(text.contains(QStringLiteral("10:15")) && text.contains(event),
             qPrintable(text.mid(text.indexOf(QStringLiteral("Intradialytic")), 400)));
}

// Exit's letter and Escape ask before a sheet with typed entries closes, the
// question's default button keeping them; Escape in an open cell editor stays
// the editor's. OK closes the sheet without saving.
void TestSheetRoadByKeys::closingAsksBeforeDroppingEntries()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList v = waitingRequest(run, QStringLiteral("I"));
    QCOMPARE(v.size(), 7);
    const QString request = v[0], hosp = v[1];
    const auto keepsByDefault = [](QMessageBox* box) {
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
    };

    ModalScript modal;
    MessageScript messages;
    QString keptAfterExit, keptAfterEscape, keptInCell;
    bool openAfterExit = false, openAfterEscape = false;
    onNewSheet(modal, hosp, request, [&](frmHemoSheet* w) {
        QVERIFY(tabTo(w->txtVelmora[0]));
        typeKeys(QStringLiteral("0730"));
        messages.expectOnScreen(HemoSheet::CloseQuestion, ui::vbCancel, keepsByDefault);
        typeKeys(QStringLiteral("<Alt+E>"));
        QVERIFY(messages.allConsumed());
        openAfterExit = w->isVisible();
        keptAfterExit = frmHemoSheet::textOf(w->txtVelmora[0]);

        QVERIFY(tabTo(w->txtVelmora[1]));
        typeKeys(QStringLiteral("1130"));
        messages.expectOnScreen(HemoSheet::CloseQuestion, ui::vbCancel, keepsByDefault);
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(messages.allConsumed());
        openAfterEscape = w->isVisible();
        keptAfterEscape = frmHemoSheet::textOf(w->txtVelmora[1]);

        // Escape in a reading's open editor brings the cell's text back and
        // asks nothing.
        QVERIFY(tabTo(w->flxDialysis));
        typeKeys(QStringLiteral("08:00<Esc>"));
        QVERIFY(w->isVisible());
        keptInCell = w->flxDialysis->TextMatrix(1, 0);
        QVERIFY2(messages.seen().size() == 2, qPrintable(messages.texts().join(QLatin1Char('\n'))));

        messages.expectOnScreen(HemoSheet::CloseQuestion, ui::vbOK, keepsByDefault);
        typeKeys(QStringLiteral("<Alt+E>"));
        QVERIFY(messages.allConsumed());
    });
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY(openAfterExit);
    QCOMPARE(keptAfterExit, QStringLiteral("0730"));
    QVERIFY(openAfterEscape);
    QCOMPARE(keptAfterEscape, QStringLiteral("1130"));
    QCOMPARE(keptInCell, QString());
    QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tbVelmoraResultEntry WHERE RequestNum = ?", { request }).toInt(),
             0);
}

void TestSheetRoadByKeys::keyOnTheChosenRequestOpensIt_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Return") << QStringLiteral("<Enter>");
    QTest::newRow("Space") << QStringLiteral(" ");
}

// The last request of the first patient listed, chosen by the arrow keys, is
// the one whose sheet the key opens.
void TestSheetRoadByKeys::keyOnTheChosenRequestOpensIt()
{
    QFETCH(QString, key);
    DemoRun run;
    QVERIFY(run.main);
    ModalScript modal;
    MessageScript messages;
    QString chosen, opened;
    modal.then(typedInto<frmHemoResultEntry>([&](frmHemoResultEntry* w) {
        QCOMPARE(keyTarget(), w->MSHKidneyPatient);
        typeKeys(QStringLiteral("<Enter>"));
        ui::FlexGrid* requests = w->MSHFlexKidneyList;
        QVERIFY2(requests->Rows() > 2, "the first patient waits for two requests or more");
        QVERIFY(tabTo(requests));
        while (requests->Row() < requests->Rows() - 1)
            typeKeys(QStringLiteral("<Down>"));
        chosen = requests->TextMatrix(requests->Row(), 3);
        typeKeys(key);
    }));
    modal.then(typedInto<frmHemoSheet>([&](frmHemoSheet*) {
        opened = Global::HemoMain->strRequestNumber();
        typeKeys(QStringLiteral("<Alt+E>"));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(opened, chosen);
}

TARQUEL_ROAD_TEST_MAIN(TestSheetRoadByKeys)
#include "tst_sheetRoadByKeys.moc"
