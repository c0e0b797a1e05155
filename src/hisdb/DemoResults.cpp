// Demo results of the diagnostic departments, so that every page of the
// workstation's results tab has something to show: for the first open in-patient
// admissions and the first open out-patient visits, X-ray, ultrasound and CT
// results (interpretations as rich text, one older one as plain text),
// laboratory results with their lines, heart-station results of all four report
// forms, and rehabilitation, nuclear and pulmonary results. Times are placed
// relative to the day the data folder is created.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include <QDateTime>
#include <QHash>

namespace {

using hisdb::demo::dt;
using hisdb::demo::s;

// One visit that results are filed under, taken from tbPatient or tbOutPatient. admitted anchors
// every time seeded for it, outPatient cuts its heart-station results to two, and attending is
// AttendingDr1 or DoctorID1. seedRequestedResults fills only idnum and hospnum.
struct Patient {
    QString idnum, hospnum;
    QDateTime admitted;
    bool outPatient;
    QString attending;
};

// Doctor IDs alternated by index, k % 2, both per patient in seedResults and per row in
// seedRequestedResults; kCardiologist signs every heart-station result.
const char* const kRadiologists[] = { "2104", "2105" };
const char* const kCardiologist = "2106";

// Interpretations as the radiology department stores them.
const char* const kXrayRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 \\b CHEST PA\\b0\\par "
    "The heart is not enlarged. The lung fields are clear; no infiltrates, no effusion.\\par "
    "The hemidiaphragms and costophrenic sulci are intact.\\par "
    "\\b\\i Impression:\\b0  Normal chest findings.\\i0\\par }";
// The only plain-text interpretation: the older chest X-ray, and every released X-ray request in
// seedRequestedResults.
const char* const kXrayOldPlain = "Mild cardiomegaly. Pulmonary congestion. Follow-up after dialysis advised.";
// Also used for released CT requests in seedRequestedResults, not only for ultrasound.
const char* const kUltraRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 \\b KIDNEYS\\b0\\par "
    "Right kidney 8.9 cm, left kidney 8.4 cm, both with increased cortical echogenicity and poor "
    "corticomedullary differentiation. No hydronephrosis.\\par "
    "\\b Impression:\\b0  Bilateral renal parenchymal disease, chronic.\\par }";
// Used only by seedResults' CT rows.
const char* const kCtRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 \\b CT SCAN OF THE CHEST\\b0\\par "
    "No mass or consolidation. Small bilateral pleural effusions \\endash  right greater than left.\\par "
    "\\i Impression:\\i0  Fluid overload; correlate clinically.\\par }";

// idnum is passed apart from p so that a result can be filed under another admission of the same
// hospital number, as the older chest X-ray is. ResultDate is always four hours after when.
void insertRadiology(db::Connection& c, const char* section, const QString& transNo, const Patient& p,
                     const QString& idnum, const char* exam, const QDateTime& when, const char* doctor, int films,
                     const char* interpretation)
{
    c.Execute(s("INSERT INTO RADIOLOGY..tbRadioResult (Section, TransNo, HospNum, IdNum, ExamName, TransDate, "
                "ResultDate, DoctorID, Films, Interpretation) VALUES (?,?,?,?,?,?,?,?,?,?)"),
              { s(section), transNo, p.hospnum, idnum, s(exam), dt(when), dt(when.addSecs(4 * 3600)), s(doctor), films,
                s(interpretation) });
}

// One row of a laboratory result: test, result, unit, normal range and a flag of "H", "L" or
// empty.
struct LabLine { const char* test; const char* result; const char* unit; const char* normal; const char* flag; };

// Writes the header row, then one tbNurseLabResultLine row per entry of lines, all sharing
// reference as their key. The order of lines is the order of LineNo. MedTech and Pathologist are
// the same for every result.
void insertLab(db::Connection& c, const QString& reference, const QString& requestNum, const Patient& p,
               const char* examId, const char* exam, const char* section, const QDateTime& when,
               std::initializer_list<LabLine> lines)
{
    c.Execute(s("INSERT INTO STATION..tbNurseLabResult (Reference, RequestNum, IdNum, HospNum, LabExamID, LabExam, "
                "SectionName, ResultDate, MedTech, Pathologist) VALUES (?,?,?,?,?,?,?,?,?,?)"),
              { reference, requestNum, p.idnum, p.hospnum, s(examId), s(exam), s(section), dt(when),
                s("R. MEDINA, RMT"), s("M. DIZON, MD") });
    // Pre-incremented below, so the first line gets LineNo 1.
    int n = 0;
    for (const LabLine& l : lines)
        c.Execute(s("INSERT INTO STATION..tbNurseLabResultLine (Reference, LineNo, Test, Result, Unit, NormalValues, "
                    "Flag) VALUES (?,?,?,?,?,?,?)"),
                  { reference, ++n, s(l.test), s(l.result), s(l.unit), s(l.normal), s(l.flag) });
}

// Collects up to six open, unbilled in-patients with a room, then up to four open, unbilled
// out-patients, so k counts in-patients from 0 and out-patients after them. The k % 2 and k % 3
// tests below pick which patients get which results.
void seedResults(db::Connection& c)
{
    QList<Patient> patients;
    db::Recordset in = c.Execute(s("SELECT IdNum, HospNum, AdmDate, AttendingDr1 FROM PATIENT_DATA..tbPatient "
                                   "WHERE DcrDate IS NULL AND BillingDate IS NULL AND RoomID IS NOT NULL "
                                   "ORDER BY IdNum LIMIT 6"));
    for (; !in.EOF_(); in.MoveNext())
        patients << Patient{ in.Text(s("IdNum")), in.Text(s("HospNum")), in.DateTime(s("AdmDate")), false,
                             in.Text(s("AttendingDr1")) };
    db::Recordset out = c.Execute(s("SELECT IdNum, HospNum, AdmDate, DoctorID1 FROM PATIENT_DATA..tbOutPatient "
                                    "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum LIMIT 4"));
    for (; !out.EOF_(); out.MoveNext())
        patients << Patient{ out.Text(s("IdNum")), out.Text(s("HospNum")), out.DateTime(s("AdmDate")), true,
                             out.Text(s("DoctorID1")) };

    const QDateTime base(hisdb::demo::workday(), QTime(8, 0));
    int seq = 0;
    // With no open visits the list is empty and nothing is written.
    for (int k = 0; k < patients.size(); ++k) {
        const Patient& p = patients[k];
        // Results start at the admission, but no earlier than 08:00 three days before the workday.
        // A patient admitted ten days ago starts at base minus three days; one with no valid
        // AdmDate starts at 08:00 the day before.
        const QDateTime t0 = p.admitted.isValid() ? qMax(p.admitted, base.addDays(-3)) : base.addDays(-1);
        // Numbers are a prefix plus a six-digit counter shared by every table and patient, because
        // seq lives outside the loop: the first call gives "X000001", and the next "U000002" or
        // whatever prefix follows.
        auto no = [&seq](const char* prefix) { return QStringLiteral("%1%2").arg(s(prefix)).arg(++seq, 6, 10, QChar('0')); };
        const char* radiologist = kRadiologists[k % 2];

        // radiology, by hospital number: this visit's and, for some, an older one
        insertRadiology(c, "XR", no("X"), p, p.idnum, "CHEST PA", t0.addSecs(2 * 3600), radiologist, 1, kXrayRtf);
        // Even k looks up the latest other admission with the same hospital number in tbPatient.
        // If there is none, the old film falls back to the current visit. It is dated forty days
        // before t0.
        if (k % 2 == 0) {
            db::Recordset older = c.Execute(s("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE HospNum = ? AND IdNum <> ? "
                                              "ORDER BY AdmDate DESC LIMIT 1"),
                                            { p.hospnum, p.idnum });
            insertRadiology(c, "XR", no("X"), p, older.EOF_() ? p.idnum : older.Text(s("IdNum")), "CHEST AP (PORTABLE)",
                            t0.addDays(-40), radiologist, 1, kXrayOldPlain);
        }
        // Ultrasound for k = 0, 1, 3, 4, 6, 7 and 9, skipping every third patient.
        if (k % 3 != 2)
            insertRadiology(c, "US", no("U"), p, p.idnum, "KIDNEYS AND URINARY BLADDER", t0.addSecs(5 * 3600),
                            "2107", 0, kUltraRtf);
        // CT for k = 0, 3, 6 and 9.
        if (k % 3 == 0)
            insertRadiology(c, "CT", no("C"), p, p.idnum, "CT SCAN OF THE CHEST, PLAIN", t0.addSecs(26 * 3600),
                            radiologist, 4, kCtRtf);

        // laboratory, by admission
        insertLab(c, no("CS"), no("L"), p, "21", "CREATININE", "CLINICAL CHEMISTRY", t0.addSecs(3 * 3600),
                  { { "Creatinine", k % 2 ? "812" : "645", "umol/L", "53 - 115", "H" } });
        // Ten minutes after the creatinine, under its own reference and request number.
        insertLab(c, no("CS"), no("L"), p, "24", "SERUM ELECTROLYTES", "CLINICAL CHEMISTRY", t0.addSecs(3 * 3600 + 600),
                  { { "Sodium", "136", "mmol/L", "135 - 145", "" },
                    { "Potassium", k % 2 ? "6.1" : "5.2", "mmol/L", "3.5 - 5.1", k % 2 ? "H" : "H" },
                    { "Chloride", "101", "mmol/L", "98 - 107", "" } });
        // Only even k gets a blood count.
        if (k % 2 == 0)
            insertLab(c, no("CS"), no("L"), p, "1", "COMPLETE BLOOD COUNT", "HEMATOLOGY", t0.addSecs(4 * 3600),
                      { { "Hemoglobin", "92", "g/L", "120 - 160", "L" },
                        { "Hematocrit", "0.28", "", "0.37 - 0.47", "L" },
                        { "WBC", "7.4", "x10^9/L", "5.0 - 10.0", "" },
                        { "Platelets", "214", "x10^9/L", "150 - 400", "" } });

        // heart station, by admission: the forms in turn
        const char* const forms[] = { "A", "D", "B", "C" };
        // forms, exams, findings and impressions are parallel arrays indexed by the same f, so
        // each form keeps its own exam and text.
        const char* const exams[] = { "2D ECHOCARDIOGRAPHY", "12-LEAD ECG", "VENOUS DUPLEX SCAN, LOWER EXTREMITIES",
                                      "CEREBROVASCULAR DUPLEX SCAN" };
        const char* const findings[] = {
            "Concentric left ventricular hypertrophy. Ejection fraction 58%. No regional wall motion abnormality. "
            "Minimal pericardial effusion.",
            "Sinus rhythm, rate 84/min. Left ventricular hypertrophy with strain pattern. Peaked T waves in V2-V4.",
            "Patent deep veins of both lower extremities, fully compressible. No intraluminal thrombus.",
            "Mild intimal thickening of both common carotid arteries. No hemodynamically significant stenosis." };
        const char* const impressions[] = { "Hypertensive heart disease; preserved systolic function.",
                                            "LVH with strain; consider hyperkalaemia.",
                                            "No deep vein thrombosis.",
                                            "Mild carotid atherosclerosis." };
        // In-patients get all four forms, out-patients two. f = (j + k) % 4 rotates the starting
        // form: for k = 5, j = 0 gives f = 1 (form D, ECG) and j = 1 gives f = 2 (form B, venous
        // duplex). Each is requested 6 + j hours after t0 and resulted three hours later.
        for (int j = 0; j < (p.outPatient ? 2 : 4); ++j) {
            const int f = (j + k) % 4;
            c.Execute(s("INSERT INTO STATION..tbNurseHeartResult (RequestNum, IdNum, HospNum, ExamName, TransDate, "
                        "ResultDate, Form, AttnDoctor, Cardiologist, Findings, Impression) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                      { no("H"), p.idnum, p.hospnum, s(exams[f]), dt(t0.addSecs((6 + j) * 3600)),
                        dt(t0.addSecs((9 + j) * 3600)), s(forms[f]), p.attending,
                        s(kCardiologist), s(findings[f]), s(impressions[f]) });
        }

        // rehabilitation, nuclear and pulmonary, by admission
        c.Execute(s("INSERT INTO STATION..tbNursePTResult (RefNo, ReqNo, IdNum, ExamName, ResultDate, Result, "
                    "InitialEvaluation, Endorsement) VALUES (?,?,?,?,?,?,?,?)"),
                  { no("PT"), no("R"), p.idnum, s("PHYSICAL THERAPY EVALUATION"), dt(t0.addSecs(30 * 3600)),
                    s("Tolerated 20 minutes of active exercises of both lower extremities."),
                    s("Generalised weakness; ambulates with a walker. Fair sitting and standing balance."),
                    s("Continue strengthening exercises on non-dialysis days; ambulation with assistance.") });
        // The nuclear row always names doctor 2109.
        c.Execute(s("INSERT INTO STATION..tbNurseDeptResult (RevenueID, TransNo, IdNum, ExamName, TransDate, ResultDate, "
                    "DoctorID, Interpretation) VALUES ('NU',?,?,?,?,?,?,?)"),
                  { no("N"), p.idnum, s("THYROID SCAN"), dt(t0.addSecs(7 * 3600)), dt(t0.addSecs(28 * 3600)), s("2109"),
                    s("Normal-sized thyroid gland with homogeneous tracer uptake. No cold or hot nodule.") });
        // The pulmonary row has a NULL DoctorID for k = 1, 4 and 7, and 2108 for the others.
        c.Execute(s("INSERT INTO STATION..tbNurseDeptResult (RevenueID, TransNo, IdNum, ExamName, TransDate, ResultDate, "
                    "DoctorID, Interpretation) VALUES ('PA',?,?,?,?,?,?,?)"),
                  { no("P"), p.idnum, s("SPIROMETRY"), dt(t0.addSecs(8 * 3600)), dt(t0.addSecs(10 * 3600)),
                    k % 3 == 1 ? QVariant() : QVariant(s("2108")),
                    s("FEV1/FVC 0.78. Mild restrictive ventilatory defect, likely from pleural effusion.") });
    }
}

// The result lines of the laboratory exams the unit requests.
LabLine requestedLabLine(const QString& code, int k)
{
    // Keyed by the log book's ItemID, the exam code of a laboratory request.
    static const QHash<QString, LabLine> lines = {
        { s("1"), { "Hemoglobin", "95", "g/L", "120 - 160", "L" } },
        { s("21"), { "Creatinine", "688", "umol/L", "53 - 115", "H" } },
        { s("22"), { "Blood urea nitrogen", "24.6", "mmol/L", "2.5 - 7.1", "H" } },
        { s("24"), { "Potassium", "5.4", "mmol/L", "3.5 - 5.1", "H" } },
        { s("34"), { "Blood urea nitrogen, post-dialysis", "8.2", "mmol/L", "2.5 - 7.1", "H" } },
        { s("101"), { "HBsAg", "Non-reactive", "", "Non-reactive", "" } },
    };
    // Codes not in the table alternate by row: even k gives "Within normal limits", odd k "See
    // remarks". For code "102" at k = 8 the line is others[0].
    static const LabLine others[] = { { "Result", "Within normal limits", "", "", "" },
                                      { "Result", "See remarks", "", "", "" } };
    return lines.value(code, others[k % 2]);
}

// Every request whose result the logbook shows released has that result on its
// results page, dated as the logbook has it: the laboratory's with its lines,
// the radiology sections' with an interpretation.
void seedRequestedResults(db::Connection& c)
{
    // Maps tbNurseExam's SectionCode to a section name. An unknown or NULL code falls back to
    // "LABORATORY" at the lookup below.
    static const QHash<QString, const char*> sections = { { s("HEM"), "HEMATOLOGY" },
                                                          { s("CHE"), "CLINICAL CHEMISTRY" },
                                                          { s("SER"), "SEROLOGY" } };
    // Only requests marked released with a result date are read. The ordering keeps k, and so the
    // numbers and alternations, the same from run to run.
    db::Recordset rs = c.Execute(s("SELECT l.HospNum, l.IdNum, l.RevenueID, l.ItemID, l.Description, l.RequestDate, "
                                   "l.ResultDate, e.SectionCode FROM STATION..tbNurseLogBook l "
                                   "LEFT JOIN STATION..tbNurseExam e ON e.RevenueID = l.RevenueID AND e.Code = l.ItemID "
                                   "WHERE l.RecordStatus = 'R' AND l.ResultDate IS NOT NULL "
                                   "ORDER BY l.ResultDate, l.IdNum, l.RevenueID, l.ItemID"));
    // k is the row index. It drives the numbering and the alternation of radiologists and fallback
    // lines.
    for (int k = 0; !rs.EOF_(); rs.MoveNext(), ++k) {
        // Only the IDs are known here; admitted and attending stay empty, which insertLab and
        // insertRadiology do not read.
        const Patient p{ rs.Text(s("IdNum")), rs.Text(s("HospNum")), {}, false, {} };
        const QString dept = rs.Text(s("RevenueID"));
        const QString code = rs.Text(s("ItemID"));
        // Held as a QByteArray so that the pointer from constData stays valid for the insert
        // calls.
        const QByteArray exam = rs.Text(s("Description")).toUtf8();
        const QDateTime resulted = rs.DateTime(s("ResultDate"));
        // A numbering range of its own, starting at 500001. The third row (k = 2) gives "CS500003"
        // and "L500003" for laboratory, or "X500003" for an X-ray.
        const QString n = QString::number(500001 + k);
        // Each released laboratory request gets one result line.
        if (dept == QLatin1String("LB")) {
            const QByteArray id = code.toUtf8();
            insertLab(c, s("CS") + n, s("L") + n, p, id.constData(), exam.constData(),
                      sections.value(rs.Text(s("SectionCode")), "LABORATORY"), resulted, { requestedLabLine(code, k) });
        } else if (dept == QLatin1String("XR") || dept == QLatin1String("US") || dept == QLatin1String("CT")) {
            const QByteArray section = dept.toUtf8();
            // Passing ResultDate minus four hours makes insertRadiology's own four hours land
            // ResultDate exactly on the log book's. Ultrasound has 0 films, the others 1. X-ray
            // uses the plain text, while US and CT both use the ultrasound interpretation.
            insertRadiology(c, section.constData(), dept.left(1) + n, p, p.idnum, exam.constData(),
                            resulted.addSecs(-4 * 3600), kRadiologists[k % 2], dept == QLatin1String("US") ? 0 : 1,
                            dept == QLatin1String("XR") ? kXrayOldPlain : kUltraRtf);
        }
    }
}

// seedRequestedResults reads the released tbNurseLogBook rows written by the requests seeder,
// registered with 70.
const bool registeredDemoResults = hisdb::registerDemoSeeder(210, QStringLiteral("results"), seedResults);
const bool registeredDemoRequestedResults =
    hisdb::registerDemoSeeder(215, QStringLiteral("requested results"), seedRequestedResults);

} // namespace
