// Demo rows read by the patient list and the workstation: diagnosis codes, the
// hospital bill and doctors' fees of the current admissions and visits, stock
// locations and one department clearance. The bill lines are derived from the
// hospital's demo patients, so they are the same on every run.
#include "EmbeddedDatabases.h"
#include <QDateTime>

namespace {

const char* const kIcd[][2] = {
    { "N18.6", "End stage renal disease" },
    { "N18.5", "Chronic kidney disease, stage 5" },
    { "N18.4", "Chronic kidney disease, stage 4" },
    { "N18.3", "Chronic kidney disease, stage 3" },
    { "N17.9", "Acute kidney failure, unspecified" },
    { "N19", "Unspecified kidney failure" },
    { "I12.0", "Hypertensive renal disease with renal failure" },
    { "E11.2", "Type 2 diabetes mellitus with kidney complications" },
    { "E10.2", "Type 1 diabetes mellitus with kidney complications" },
    { "N03.9", "Chronic nephritic syndrome, unspecified" },
    { "N04.9", "Nephrotic syndrome, unspecified" },
    { "Q61.3", "Polycystic kidney, unspecified" },
    { "N25.8", "Other disorders resulting from impaired renal tubular function" },
    { "D63.8", "Anaemia in other chronic diseases classified elsewhere" },
    { "E87.5", "Hyperkalaemia" },
    { "E87.7", "Fluid overload" },
    { "E87.2", "Acidosis" },
    { "I10", "Essential (primary) hypertension" },
    { "I50.0", "Congestive heart failure" },
    { "I95.9", "Hypotension, unspecified" },
    { "J18.9", "Pneumonia, unspecified" },
    { "J81", "Pulmonary oedema" },
    { "A41.9", "Sepsis, unspecified" },
    { "N39.0", "Urinary tract infection, site not specified" },
    { "K92.2", "Gastrointestinal haemorrhage, unspecified" },
    { "R50.9", "Fever, unspecified" },
    { "R06.0", "Dyspnoea" },
    { "T82.4", "Mechanical complication of vascular dialysis catheter" },
    { "T82.7", "Infection and inflammatory reaction due to other cardiac and vascular devices" },
    { "Z49.1", "Extracorporeal dialysis" },
    { "Z99.2", "Dependence on renal dialysis" },
    { "Z94.0", "Kidney transplant status" },
};

// One hospital bill line of another department than the unit: department,
// item, description, amount. Each stands under the department's own reference,
// outside the unit's "C...K" slips: the unit's own sessions reach the bill with
// their slips (unit activity, charge slips).
struct Line { const char* dept; const char* item; const char* desc; double amount; };
const Line kInPatientLines[] = {
    { "LB", "1", "COMPLETE BLOOD COUNT", 250 },
    { "LB", "21", "CREATININE", 200 },
    { "XR", "1", "CHEST PA", 350 },
    { "PH", "EPO4", "EPOETIN ALFA 4000 IU", 1250 },
    { "CS", "DLZR", "DIALYZER, HIGH FLUX", 1800 },
};
const Line kOutPatientLines[] = {
    { "CS", "BLTS", "BLOOD LINES SET", 650 },
};

// The reference a department's bill line stands under.
QString departmentReference(const Line& l, int n) { return QStringLiteral("%1-%2").arg(QString::fromUtf8(l.dept)).arg(n); }

QString idOf(const QVariant& v) { return v.toString(); }

void seedWorkstation(db::Connection& c)
{
    for (const auto& icd : kIcd)
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoICD10 (ICDCode, Description) VALUES (?, ?)"),
                  { QString::fromUtf8(icd[0]), QString::fromUtf8(icd[1]) });

    // The central supply room, the main pharmacy, the unit's medicines and
    // supplies, and its store room.
    c.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES "
                             "(?, ?), (?, ?), (?, ?), (?, ?), (?, ?)"),
              { QStringLiteral("CSR"), QStringLiteral("C"), QStringLiteral("PHR"), QStringLiteral("P"),
                QStringLiteral("199"), QStringLiteral("P"), QStringLiteral("200"), QStringLiteral("C"),
                QStringLiteral("HDU"), QVariant() });

    // Current in-patient admissions: a growing bill, one line a day, and the
    // attending doctor's fee. Every third admission has no bill yet.
    db::Recordset adm = c.Execute(QStringLiteral(
        "SELECT IdNum, AttendingDr1, AdmDate FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
    int slip = 1001;
    for (int k = 0; !adm.EOF_(); adm.MoveNext(), ++k) {
        if (k % 3 == 2)
            continue;
        const QString id = idOf(adm.Value(QStringLiteral("IdNum")));
        const QDateTime admitted = adm.DateTime(QStringLiteral("AdmDate"));
        const int lines = 2 + k % 5;
        for (int i = 0; i < lines; ++i) {
            const Line& l = kInPatientLines[i % std::size(kInPatientLines)];
            c.Execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, RevenueID, ItemID, "
                                     "Description, Quantity, Amount, TransDate) VALUES (?,?,?,?,?,?,?,?)"),
                      { id, departmentReference(l, slip++), QString::fromUtf8(l.dept),
                        QString::fromUtf8(l.item), QString::fromUtf8(l.desc), 1, l.amount,
                        admitted.addSecs(3600 * (2 + 20 * i)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
        }
        c.Execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, RevenueID, ItemID, Description, "
                                 "DoctorID, Quantity, Amount, TransDate) VALUES (?,?,?,?,?,?,?,?,?)"),
                  { id, QStringLiteral("PF%1").arg(k + 1), QStringLiteral("MD"), QStringLiteral("PF"),
                    QStringLiteral("PROFESSIONAL FEE"), adm.Value(QStringLiteral("AttendingDr1")), 1,
                    2000 + 500 * (k % 4), admitted.addDays(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    }

    // Open out-patient visits: the supplies central supply sent with the session.
    db::Recordset vis = c.Execute(QStringLiteral(
        "SELECT IdNum, DoctorID1, AdmDate FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
    for (int k = 0; !vis.EOF_(); vis.MoveNext(), ++k) {
        if (k % 2 == 1)
            continue;
        const QString id = idOf(vis.Value(QStringLiteral("IdNum")));
        const QDateTime came = vis.DateTime(QStringLiteral("AdmDate"));
        for (const Line& l : kOutPatientLines)
            c.Execute(QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IdNum, Refnum, RevenueID, ItemID, "
                                     "Description, Quantity, Amount, TransDate) VALUES (?,?,?,?,?,?,?,?)"),
                      { id, departmentReference(l, slip++), QString::fromUtf8(l.dept), QString::fromUtf8(l.item),
                        QString::fromUtf8(l.desc), 1, l.amount,
                        came.addSecs(3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    }

    // The unit has cleared the one current admission whose account billing has closed.
    c.Execute(QStringLiteral("INSERT INTO STATION..tbNurseDeptClearance (IdNum, RevenueID, ClearDate, ClearedBy) "
                             "SELECT IdNum, 'HD', BillingDate, ? FROM PATIENT_DATA..tbPatient "
                             "WHERE DcrDate IS NULL AND BillingDate IS NOT NULL"),
              { QString::fromLatin1(hisdb::kDemoEmployee) });
}

const bool registeredDemoWorkstation = hisdb::registerDemoSeeder(60, QStringLiteral("workstation"), seedWorkstation);

} // namespace
