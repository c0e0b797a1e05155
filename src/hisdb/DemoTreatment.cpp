// Demo dialysis requests and treatment records: dialysis requests of in- and
// out-patients that wait for their treatment sheet, one already entered (its
// stored record, dialysis file and monitor readings), and a cash patient's
// dialysis request with its cash communication. The request counter is left
// past the numbers used here. Dates are relative to the day the folder is made.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include <QDateTime>

namespace {

using hisdb::demo::dt;

// Adds one entry to the dialysis logbook. RefNum is always bound from an empty QString. An empty
// status is stored as NULL, but callers here pass a single space, which is not empty and is stored
// as given.
void addLogbook(db::Connection& c, const QString& hosp, const QString& id, const QString& request,
                const QString& status)
{
    c.Execute(QStringLiteral("INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RefNum, RequestNum, RecordStatus) "
                             "VALUES (?, ?, ?, ?, ?)"),
              { hosp, id, QString(), request, status.isEmpty() ? QVariant() : QVariant(status) });
}

// Builds the treatment demo from patients already seeded. Rows are read in IdNum order, so the
// same patients are chosen on every run.
void seedTreatment(db::Connection& c)
{
    // The reference moment is 08:00 on the demo's working day. The stored sheet is placed two days
    // before it, and the cash communication one hour before it.
    const QDateTime base(hisdb::demo::workday(), QTime(8, 0));
    // Two open admissions and one current out-patient registration, in a stable order.
    db::Recordset in = c.Execute(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient "
                                                "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum"));
    // Current out-patient registrations, restricted the same way as the admissions: not discharged
    // and not billed.
    db::Recordset out = c.Execute(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient "
                                                 "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum"));
    // With fewer than two open admissions or no open out-patient, the function returns before
    // writing anything. In that case the charge-slip Labnum update at the end is skipped as well.
    if (in.RecordCount() < 2 || out.RecordCount() < 1)
        return;
    // Request numbers are handed out in call order. The first in-patient gets TQ9001, the second
    // TQ9002, the out-patient TQ9003, the entered sheet TQ9004 and the cash request TQ9005. That
    // leaves number at 9006.
    int number = 9001;
    auto next = [&] { return QStringLiteral("TQ%1").arg(number++); };

    // Waiting for their sheets: the first two in-patients and the out-patient.
    for (int i = 0; i < 2; ++i) {
        // Positions are counted from 1 here, so i = 0 and i = 1 select the first two admissions in
        // IdNum order.
        in.setAbsolutePosition(i + 1);
        // The status " " (a space) marks a request still waiting for its sheet. The entered sheet
        // below uses "R" instead.
        addLogbook(c, in.Text(QStringLiteral("HospNum")), in.Text(QStringLiteral("IdNum")), next(), QStringLiteral(" "));
    }
    out.MoveFirst();
    // The out-patient's numbers are kept because they are used again for that patient's dialysis
    // file below.
    const QString outHosp = out.Text(QStringLiteral("HospNum"));
    const QString outId = out.Text(QStringLiteral("IdNum"));
    addLogbook(c, outHosp, outId, next(), QStringLiteral(" "));

    // The first in-patient's earlier dialysis, entered: its dialysis file, the
    // stored record and the readings taken.
    in.MoveFirst();
    // The first in-patient therefore has two logbook rows: a waiting one (TQ9001) and the entered
    // one.
    const QString hosp = in.Text(QStringLiteral("HospNum"));
    const QString id = in.Text(QStringLiteral("IdNum"));
    const QString done = next();
    // The entered request is logged with status "R" under TQ9004, the same RequestNum as the saved
    // record and the monitor rows.
    addLogbook(c, hosp, id, done, QStringLiteral("R"));
    // The dialysis number stored here, "D-0112", must match the one the record below is saved
    // with.
    c.Execute(QStringLiteral("INSERT INTO Velmora..tbvelmoramasterfile (HospNum, IdNum, DialysisNumber, filenumber) "
                             "VALUES (?, ?, ?, ?)"),
              { hosp, id, QStringLiteral("D-0112"), QStringLiteral("F-2031") });
    // The out-patient's dialysis file has no file number, so filenumber is written as NULL.
    c.Execute(QStringLiteral("INSERT INTO Velmora..tbvelmoramasterfile (HospNum, IdNum, DialysisNumber, filenumber) "
                             "VALUES (?, ?, ?, NULL)"),
              { outHosp, outId, QStringLiteral("D-0140") });

    // The sheet is filled through setters and setValue, then written by a single
    // SaveDialysisTreatmentRecord call. All values must be set before that call.
    clsSaveTreatmentRecord r;
    const QDateTime when = base.addDays(-2);
    r.HospNum(hosp);
    r.IdNum(id);
    r.RequestNum(done);
    r.DialysisNumber(QStringLiteral("D-0112"));
    r.MachineNumber(QStringLiteral("M-04"));
    r.PatientType(QStringLiteral("I"));
    // The result date is stored as MM/dd/yyyy text, not in the yyyy-MM-dd form produced by dt().
    r.ResultDate(when.date().toString(QStringLiteral("MM/dd/yyyy")));
    r.UserId(QString::fromLatin1(hisdb::kDemoEmployee));
    r.HdStartTime(QStringLiteral("08:15"));
    r.HdEndTime(QStringLiteral("12:15"));
    r.DryWeight(QStringLiteral("58.0"));
    r.WtPreHD(QStringLiteral("60.4"));
    r.WtPostHD(QStringLiteral("58.3"));
    r.PostHDRemarks(QStringLiteral("Tolerated well"));
    r.HdNursePatient1(QStringLiteral("M. REYES"));
    r.HdNurseMachine1(QStringLiteral("J. CRUZ"));
    r.UFV(QStringLiteral("2.4"));
    r.BFR(QStringLiteral("300"));
    r.DFR(QStringLiteral("500"));
    r.Duration(QStringLiteral("4 hrs"));
    r.Bath(QStringLiteral("Bicarbonate"));
    r.Heparin(QStringLiteral("2000 u bolus"));
    r.TxParameters(QStringLiteral("UF goal 2.4 L"));
    r.DialyzerType(QStringLiteral("F8 HPS"));
    r.DialyzerUse(QStringLiteral("3"));
    r.BloodLineUse(QStringLiteral("3"));
    r.PhysiciansOrders(QStringLiteral("HD 4 hours\nUF 2.4 L\nEPO 4000 u post HD"));
    r.SignificantData(QStringLiteral("K 5.2 pre-dialysis\nHgb 98"));
    // Four hourly readings. With i from 0 to 3, venous pressure runs 140, 145, 150, 155, TMP runs
    // 60 to 75, and blood pressure falls from 140/80 to 125/80.
    const char* const times[] = { "08:30", "09:30", "10:30", "11:30" };
    for (int i = 0; i < 4; ++i) {
        const QString t = QString::fromLatin1(times[i]);
        r.setValue(QStringLiteral("Time%1").arg(i + 1), t);
        r.setValue(QStringLiteral("Bfr%1").arg(i + 1), QStringLiteral("300"));
        r.setValue(QStringLiteral("AP%1").arg(i + 1), QStringLiteral("-150"));
        r.setValue(QStringLiteral("VP%1").arg(i + 1), QStringLiteral("%1").arg(140 + 5 * i));
        r.setValue(QStringLiteral("TMP%1").arg(i + 1), QStringLiteral("%1").arg(60 + 5 * i));
        // The TIMETIME fields repeat the reading time set in the matching Time field.
        r.setValue(QStringLiteral("TIMETIME%1").arg(i + 1), t);
        r.setValue(QStringLiteral("BP%1").arg(i + 1), QStringLiteral("%1/80").arg(140 - 5 * i));
        r.setValue(QStringLiteral("CR%1").arg(i + 1), QStringLiteral("78"));
        r.setValue(QStringLiteral("RR%1").arg(i + 1), QStringLiteral("18"));
        r.setValue(QStringLiteral("TEMP%1").arg(i + 1), QStringLiteral("36.7"));
    }
    r.Arrived(QStringLiteral("08:00"));
    r.ArrAmbulatory(QStringLiteral("1"));
    r.GaitSteady(QStringLiteral("1"));
    r.LOCAlert(QStringLiteral("1"));
    r.NVENone(QStringLiteral("1"));
    r.BreathingNormal(QStringLiteral("1"));
    r.LungsRales(QStringLiteral("1"));
    r.LungsRalesText(QStringLiteral("bibasal"));
    r.HeartRhythRegular(QStringLiteral("1"));
    r.EdemaLowerExt(QStringLiteral("1"));
    r.EdemaText(QStringLiteral("+1"));
    r.EmotionalAppropriate(QStringLiteral("1"));
    r.SleepFair(QStringLiteral("1"));
    r.AppetiteGood(QStringLiteral("1"));
    r.AccessCondGood(QStringLiteral("1"));
    r.ComplaintsOthers(QStringLiteral("1"));
    r.ComplaintsText(QStringLiteral("Occasional cramps"));
    r.PreDialysisNurse(QStringLiteral("M. REYES"));
    r.SCCond(QStringLiteral("OK"));
    r.SCTemp(QStringLiteral("OK"));
    r.SCIntrlk(QStringLiteral("OK"));
    r.SCByPass(QStringLiteral("OK"));
    r.SCBleak(QStringLiteral("OK"));
    r.SCAirDTK(QStringLiteral("OK"));
    r.DialysateNa(QStringLiteral("138"));
    r.DialysateBIC(QStringLiteral("35"));
    r.DialysateK(QStringLiteral("2"));
    r.DialysateCa(QStringLiteral("1.5"));
    r.DialysateDex(QStringLiteral("1"));
    r.DialysateT(QStringLiteral("36.5"));
    r.DialysateCond(QStringLiteral("14.0"));
    r.Prime(QStringLiteral("NSS 1 L"));
    r.TreatmentEventful(QStringLiteral("1"));
    r.IntraDialyticTime1(QStringLiteral("10:10"));
    r.IntraDialyticEvent1(QStringLiteral("Leg cramps; NSS 100 ml given, relieved"));
    r.PDEvalAccessCare(QStringLiteral("1"));
    r.PDEvalAccessText(QStringLiteral("Dressing applied"));
    r.PDEvalEPO(QStringLiteral("1"));
    r.PDEvalEPOText(QStringLiteral("4000 u SC"));
    r.PDEvalBreathNormal(QStringLiteral("1"));
    r.PDEvalDischarge(QStringLiteral("12:40"));
    r.PDEvalDcrAmbulatory(QStringLiteral("1"));
    r.PDEvalNurse(QStringLiteral("J. CRUZ"));
    // Every check field not ticked above is stored unticked, as a saved sheet has it.
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        if (f.kind == TreatmentField::Kind::Check && r.value(f.number).isEmpty())
            r.setValue(f.number, QStringLiteral("0"));
    // Saved only after the unset check fields are filled with "0", so the stored sheet has a value
    // in every check field.
    r.SaveDialysisTreatmentRecord(c);

    // Three monitor rows under the entered request, matching the first three readings of the sheet
    // (08:30 to 10:30). Only the second row, with RowNum 2, carries the cramp intervention. The
    // others have an empty intervention.
    for (int i = 0; i < 3; ++i)
        c.Execute(QStringLiteral("INSERT INTO Velmora..tbVelmoraMonitor (HospNum, IdNum, RequestNum, DialysisTime, "
                                 "DialysisBP, DialysisCR, PressureArterial, PressureVenous, BloodFlowRate, DialysisNP, "
                                 "DialysisTMP, AssessmentInterventions, RowNum, CheckFlag) "
                                 "VALUES (?, ?, ?, ?, ?, '78', '-150', ?, '300', '', ?, ?, ?, '1')"),
                  { hosp, id, done, QString::fromLatin1(times[i]), QStringLiteral("%1/80").arg(140 - 5 * i),
                    QStringLiteral("%1").arg(140 + 5 * i), QStringLiteral("%1").arg(60 + 5 * i),
                    i == 1 ? QStringLiteral("Leg cramps; NSS 100 ml") : QString(), QString::number(i + 1) });

    // A cash patient: the second in-patient's hospital number on a cash
    // communication for a dialysis request of his own.
    in.setAbsolutePosition(2);
    // The second admission's hospital number is reused for the cash patient. It is paired with a
    // cash ID of its own, not the admission's IdNum.
    const QString cashHosp = in.Text(QStringLiteral("HospNum"));
    // This fifth call to next() gives TQ9005 and leaves number at 9006.
    const QString cashRequest = next();
    // mid(2) drops the "TQ" prefix, so TQ9005 gives the ID T9005 and the reference CC-9005.
    const QString cashId = QStringLiteral("T%1").arg(cashRequest.mid(2));
    // The first doctor in DoctorID order is used. If there is no doctor, DoctorID is stored as
    // NULL.
    db::Recordset doctor = c.Execute(QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID"));
    // The cash communication for the dialysis is dated 07:00 (one hour before base), with room
    // "HEMO", amount 3500 and a NULL status.
    c.Execute(QStringLiteral("INSERT INTO billing..tbCashCommunication (RefNum, HospNum, IdNum, RequestNum, TransDate, "
                             "DoctorID, RoomID, Amount, Status) VALUES (?, ?, ?, ?, ?, ?, 'HEMO', 3500, NULL)"),
              { QStringLiteral("CC-%1").arg(cashRequest.mid(2)), cashHosp, cashId, cashRequest,
                dt(base.addSecs(-3600)), doctor.EOF_() ? QVariant() : doctor.Value(0) });
    // The cash request is also logged as waiting for its sheet, under the cash ID.
    addLogbook(c, cashHosp, cashId, cashRequest, QStringLiteral(" "));

    // Any charge slip whose Labnum is below 9006 is raised to 9006, the number after the last one
    // used. Higher values are left as they are.
    c.Execute(QStringLiteral("UPDATE Velmora..tbKidneyChargeSlip SET Labnum = ? WHERE Labnum < ?"),
              { number, number });
}

// Registers the seeder with the number 170 and a display name. The constant exists only so the
// registration call runs.
const bool registeredDemoTreatment = hisdb::registerDemoSeeder(170, QStringLiteral("treatment records"), seedTreatment);

} // namespace
