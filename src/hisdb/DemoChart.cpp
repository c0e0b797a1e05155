// Demo chart of the patients: personal data and allergies of the patient
// masters, the admitting doctor and final diagnosis of past admissions, nursing
// profiles, vital signs and a few saved summaries of medicines, so that the workstation's chart tabs have something to show for
// in- and out-patients alike. Times are placed relative to the day the data
// folder is created, like the admissions they belong to.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include <QDateTime>

namespace {

// Codes come first in each pair and are what the patient rows store; the second text is the
// description inserted into the nationality and religion masters.
const char* const kNationalities[][2] = { { "FIL", "Filipino" }, { "CHN", "Chinese" }, { "AME", "American" } };
const char* const kReligions[][2] = { { "RC", "Roman Catholic" }, { "INC", "Iglesia ni Cristo" },
                                      { "ISL", "Islam" },         { "BAP", "Baptist" } };
// The name lists below are picked by the patient's position i in hospital-number order, wrapping
// with i modulo the list size, so the same patient gets the same names on every run.
const char* const kBirthPlaces[] = { "Velmora City", "Riverside", "San Roque", "Port Amaya", "Lakeview" };
const char* const kFathers[] = { "Ernesto", "Ramon", "Pedro", "Alfredo", "Teodoro", "Manuel" };
const char* const kMothers[] = { "Lourdes", "Carmen", "Rosario", "Felicidad", "Remedios", "Teresita" };
// Rows of allergy codes, with null slots written as SQL NULL through orNull; a row of three nulls
// leaves that patient with no allergies. The six rows cycle, so patients 2, 5, 8 and so on get
// none.
const char* const kAllergySets[][3] = {
    { "M1", nullptr, nullptr }, { "F3", "F4", nullptr }, { nullptr, nullptr, nullptr },
    { "M2", "O2", nullptr },    { "F1", "F7", "M3" },    { nullptr, nullptr, nullptr },
};
const char* const kBriefHistories[] = {
    "Known hypertensive for 10 years, on maintenance hemodialysis twice a week.",
    "Diabetic for 15 years; creatinine rising over the last six months, referred for dialysis.",
    "First dialysis this admission after two weeks of decreasing urine output and leg swelling.",
    "Post kidney transplant with graft dysfunction; resumed dialysis.",
};
// Nine findings per row, in the column order of the PE fields in the nurse profile insert;
// admissions alternate between the two rows by their position k.
const char* const kExam[][9] = {
    { "Pale, dry", "Anicteric sclerae, pale conjunctivae", "Bibasal crackles", "Soft, non-tender",
      "Grade 2 bipedal oedema", "Not enlarged", "Grossly normal", "Deferred", "Conscious, coherent" },
    { "Warm, good turgor", "No neck vein engorgement", "Clear breath sounds", "Flabby, AV fistula on the left arm",
      "No oedema", "Not palpable", "Normal", "Deferred", "No deficits" },
};
// Drug name, dosage, frequency and a remark per row; the remark is never inserted, as only the
// first three fields are used.
const char* const kSummary[][4] = {
    { "EPOETIN ALFA 4000 IU", "4000 IU", "thrice weekly", "after each session" },
    { "IRON SUCROSE 100 MG", "100 mg", "weekly", "" },
    { "CALCIUM CARBONATE 500 MG", "500 mg", "three times a day", "with meals" },
    { "AMLODIPINE 10 MG", "10 mg", "once a day", "" },
};

using hisdb::demo::dt;
using hisdb::demo::orNull;

// Reads the patient masters and admissions written by the hospital seeder, so those rows must
// already exist; with none, only the nationality and religion masters are filled.
void seedMastersAndPatients(db::Connection& c)
{
    for (const auto& n : kNationalities)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoNationality (NationalityID, Description) VALUES (?, ?)"),
                  { QString::fromUtf8(n[0]), QString::fromUtf8(n[1]) });
    for (const auto& r : kReligions)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoReligion (ReligionID, Description) VALUES (?, ?)"),
                  { QString::fromUtf8(r[0]), QString::fromUtf8(r[1]) });

    db::Recordset m = c.Execute(QStringLiteral(
        "SELECT HospNum, LastName, CivilStatus FROM PATIENT_DATA..tbMaster ORDER BY HospNum"));
    // Position i counts rows in hospital-number order and drives every choice below.
    for (int i = 0; !m.EOF_(); m.MoveNext(), ++i) {
        const QString last = m.Text(QStringLiteral("LastName"));
        // CivilStatus "2" is the code the hospital seeder stores as Married; only such patients
        // get a spouse name.
        const bool married = m.Text(QStringLiteral("CivilStatus")) == QLatin1String("2");
        const auto& allergies = kAllergySets[i % std::size(kAllergySets)];
        // Nationality picks index 1 when i % 7 is 3, else index 2 when i % 11 is 5, else index 0:
        // i = 3 or 38 gets index 1, i = 5 or 16 gets index 2. The spouse name is built from the
        // mother list shifted by two, so it differs from the patient's own mother at the same i.
        c.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthPlace = ?, Nationality = ?, Religion = ?, "
                                 "SpouseName = ?, FatherName = ?, MotherName = ?, Allergy1 = ?, Allergy2 = ?, "
                                 "Allergy3 = ? WHERE HospNum = ?"),
                  { QString::fromUtf8(kBirthPlaces[i % std::size(kBirthPlaces)]),
                    QString::fromUtf8(kNationalities[i % 7 == 3 ? 1 : (i % 11 == 5 ? 2 : 0)][0]),
                    QString::fromUtf8(kReligions[i % std::size(kReligions)][0]),
                    married ? QVariant(QStringLiteral("%1 %2").arg(
                                  QString::fromUtf8(kMothers[(i + 2) % std::size(kMothers)]), last))
                            : QVariant(),
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(kFathers[i % std::size(kFathers)]), last),
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(kMothers[i % std::size(kMothers)]), last),
                    orNull(allergies[0]), orNull(allergies[1]), orNull(allergies[2]), m.Value(QStringLiteral("HospNum")) });
    }

    // Admitting doctors; a discharged admission has its final diagnosis.
    c.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmittingDr = ifnull(AttendingDr2, AttendingDr1)"));
    // Only discharged admissions (DcrDate set) get a final diagnosis, copied from their admitting
    // impression; current ones keep it empty.
    c.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET FinalDiagnosis = AdmittingImpression "
                             "WHERE DcrDate IS NOT NULL"));
}

void seedProfilesAndVitalSigns(db::Connection& c)
{
    // Reference time is 8:00 of the demo workday, the same base the hospital seeder uses for its
    // admissions, so readings of current patients fall before that moment.
    const QDateTime now(hisdb::demo::workday(), QTime(8, 0));
    db::Recordset adm = c.Execute(QStringLiteral(
        "SELECT IdNum, HospNum, AdmDate, DcrDate FROM PATIENT_DATA..tbPatient ORDER BY IdNum"));
    // k is the admission's position in IdNum order, over current and past admissions alike.
    for (int k = 0; !adm.EOF_(); adm.MoveNext(), ++k) {
        const QString id = adm.Text(QStringLiteral("IdNum"));
        const auto& e = kExam[k % 2];
        // The history fields PH1 to PSH2 take small numbers cycled from k, with PH3, FH2 and PSH2
        // left null except on every third, every odd, and k % 4 == 1 admission respectively.
        c.Execute(QStringLiteral("INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PH1, PH2, PH3, FH1, FH2, PSH1, "
                                 "PSH2, briefhistory, PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, "
                                 "PElympnodes, PEgenitalia, PErectal, PEneurological) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  { adm.Value(QStringLiteral("HospNum")), id, QString::number(1 + k % 18),
                    QString::number(1 + (k * 5 + 3) % 18), k % 3 == 0 ? QVariant(QStringLiteral("12")) : QVariant(),
                    QString::number(1 + k % 8), k % 2 ? QVariant(QStringLiteral("5")) : QVariant(),
                    QString::number(1 + k % 3), k % 4 == 1 ? QVariant(QStringLiteral("2")) : QVariant(),
                    QString::fromUtf8(kBriefHistories[k % std::size(kBriefHistories)]), QString::fromUtf8(e[0]),
                    QString::fromUtf8(e[1]), QString::fromUtf8(e[2]), QString::fromUtf8(e[3]), QString::fromUtf8(e[4]),
                    QString::fromUtf8(e[5]), QString::fromUtf8(e[6]), QString::fromUtf8(e[7]), QString::fromUtf8(e[8]) });

        // Vital signs: a reading every few hours of the last day for a current
        // admission, two readings on the first day of a past one.
        const bool current = adm.IsNull(QStringLiteral("DcrDate"));
        // A current admission starts its readings a day before the reference time; a past one
        // starts an hour after its own admission time.
        const QDateTime from = current ? now.addDays(-1) : adm.DateTime(QStringLiteral("AdmDate")).addSecs(3600);
        // A current admission gets 3 to 5 readings (k = 2 gives 5), a past one always 2.
        const int readings = current ? 3 + k % 3 : 2;
        // Readings are six hours apart: for k = 2 they fall at -24, -18, -12, -6 and 0 hours from
        // the reference time. Blood pressure ranges 130-169 over 70-94, temperature 36.0-36.9,
        // pulse 68-97, respiration 16-23, and EncodedBy is 1001, 1002 or 1003.
        for (int r = 0; r < readings; ++r)
            c.Execute(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IdNum, VitalDate, BloodPressure, "
                                     "Temperature, PulseRate, RespiratoryRate, EncodedBy) VALUES (?,?,?,?,?,?,?)"),
                      { id, dt(from.addSecs(3600 * 6 * r)),
                        QStringLiteral("%1/%2").arg(130 + (k * 7 + r * 11) % 40).arg(70 + (k * 3 + r * 5) % 25),
                        QStringLiteral("36.%1").arg((k + r * 3) % 10), QString::number(68 + (k * 5 + r * 7) % 30),
                        QString::number(16 + (k + r) % 8), QStringLiteral("100%1").arg(1 + (k + r) % 3) });
    }

    // Open out-patient visits: the reading taken before the session.
    db::Recordset vis = c.Execute(QStringLiteral(
        "SELECT IdNum, AdmDate FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
    // Only open visits (DcrDate null) get a reading, taken 15 minutes after registration, always
    // encoded by 1001 with respiration 18.
    for (int k = 0; !vis.EOF_(); vis.MoveNext(), ++k)
        c.Execute(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IdNum, VitalDate, BloodPressure, Temperature, "
                                 "PulseRate, RespiratoryRate, EncodedBy) VALUES (?,?,?,?,?,?,?)"),
                  { vis.Value(QStringLiteral("IdNum")), dt(vis.DateTime(QStringLiteral("AdmDate")).addSecs(900)),
                    QStringLiteral("%1/%2").arg(120 + (k * 9) % 40).arg(70 + (k * 4) % 20),
                    QStringLiteral("36.%1").arg(k % 10), QString::number(70 + (k * 3) % 25), QStringLiteral("18"),
                    QStringLiteral("1001") });
}

// Collects the admission or visit ids first, then writes the medicine lines, so each confinement's
// line count depends on its place in the combined list rather than on its source table.
void seedSummaries(db::Connection& c)
{
    // Saved summaries of medicines: every other current admission, and the first open visit.
    QList<QPair<QVariant, QDateTime>> confinements;
    db::Recordset open = c.Execute(QStringLiteral(
        "SELECT IdNum, AdmDate FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
    // Only even positions k are kept: of five open admissions, the first, third and fifth get
    // summaries.
    for (int k = 0; !open.EOF_(); open.MoveNext(), ++k)
        if (k % 2 == 0)
            confinements.append({ open.Value(QStringLiteral("IdNum")), open.DateTime(QStringLiteral("AdmDate")) });
    db::Recordset visit = c.Execute(QStringLiteral(
        "SELECT IdNum, AdmDate FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
    // At most one open visit is added, the one with the lowest IdNum; with no open visits nothing
    // is added.
    if (!visit.EOF_())
        confinements.append({ visit.Value(QStringLiteral("IdNum")), visit.DateTime(QStringLiteral("AdmDate")) });
    for (int k = 0; k < confinements.size(); ++k) {
        // The date is stored as MM/dd/yyyy text in both DateOrdered and DrugDate, not through dt
        // like the other timestamps.
        const QString day = confinements[k].second.toString(QStringLiteral("MM/dd/yyyy"));
        // Each confinement gets 2, 3 or 4 lines cycling with k; since the line count never exceeds
        // the four summary rows, line i always uses summary row i.
        const int lines = 2 + k % 3;
        for (int i = 0; i < lines; ++i) {
            const auto& s = kSummary[i % std::size(kSummary)];
            // RowNum is stored as text with a leading space, " 1", " 2" and so on.
            c.Execute(QStringLiteral("INSERT INTO Velmora..tbhemosummarymeds (IdNum, DateOrdered, DrugName, Dosage, "
                                     "Freq, DrugDate, RowNum) VALUES (?,?,?,?,?,?,?)"),
                      { confinements[k].first, day, QString::fromUtf8(s[0]), QString::fromUtf8(s[1]),
                        QString::fromUtf8(s[2]), day, QStringLiteral(" %1").arg(i + 1) });
        }
    }
}

void seedChart(db::Connection& c)
{
    seedMastersAndPatients(c);
    seedProfilesAndVitalSigns(c);
    seedSummaries(c);
}

// Registered with order key 220 under the name "chart"; seedChart is the function the registry
// calls with the connection.
const bool registeredDemoChart = hisdb::registerDemoSeeder(220, QStringLiteral("chart"), seedChart);

} // namespace
