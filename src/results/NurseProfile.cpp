/*
 * Maps the nurse profile's stored codes to check boxes and reads one patient's profile. The
 * caption tables fix each box's index, and the three lookup functions turn a stored code into that
 * index. Read gathers the patient master's five allergy codes and the admission's profile row into
 * a Profile.
 */
#include "NurseProfile.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include <cmath>

namespace NurseProfile {

const std::array<const char*, 18> PastHistory = {
    "Measles",   "Whooping Cough", "Mumps",         "Chicken Pox", "Tonsilitis", "Scarlet Fever",
    "Diptheria", "Rhuematic Fever", "Typhoid Fever", "Malaria",     "Pleurisy",   "Asthma",
    "Influenza", "Arthritis",       "Amebiasis",     "Lues",        "Gonorhea",   "Cyphilis",
};
const std::array<const char*, 8> FamilyHistory = {
    "Cancer", "Tuberculosis", "Kidney Disease", "Heart Disease", "Diabetes", "Henophilia", "Arthritis", "Nervous",
};
const std::array<const char*, 3> PersonalSocialHistory = { "Smoking", "Alcohol Intake",
                                                           "Use/Abuse of Prohibited Drugs" };
const std::array<Allergy, 12> Allergies = { {
    { "F1", "Fish (tuna)" }, { "F2", "Eggs" },       { "F3", "Shrimps" },        { "F4", "Crabs" },
    { "F5", "Chicken" },     { "F6", "Salted Fish" }, { "F7", "Anchovy Sauce" }, { "M1", "Penicillin" },
    { "M2", "Aspirin" },     { "M3", "Urobison (IVP)" }, { "O1", "Pollens" },    { "O2", "House Dust" },
} };

int AllergyBox(const QString& code)
{
    // The first match wins, and an unknown or empty code gives -1; for example, "M2" is entry 8.
    for (int i = 0; i < int(Allergies.size()); ++i)
        if (code == QLatin1String(Allergies[i].code))
            return i;
    return -1;
}

int HistoryBoxByValue(const QString& value, int count)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    // With count 18, "05" and "5.0" both give box 4, while "2.5", "0", "19" and "abc" give -1.
    if (!ok || v != std::floor(v) || v < 1 || v > count)
        return -1;
    return int(v) - 1;
}

int HistoryBoxByText(const QString& value, int count)
{
    // Only the exact digits match, so "01" or " 1" gives -1.
    for (int i = 1; i <= count; ++i)
        if (value == QString::number(i))
            return i - 1;
    return -1;
}

Profile Read(db::Connection& conn, components::PatientSearch& patients, const QString& hospitalNumber,
             const QString& admissionNumber, bool masterRead)
{
    Profile p;
    // With masterRead set, the lookup is skipped and the master already held in `patients` is
    // used. If validation fails, the five allergy codes stay empty.
    if (masterRead || patients.ValidatePatient(hospitalNumber)) {
        const components::PatientRecord& m = patients.PatientMaster;
        p.allergyCodes = { m.Allergy1.Code, m.Allergy2.Code, m.Allergy3.Code, m.Allergy4.Code, m.Allergy5.Code };
    }
    // Both keys are trimmed before the query, and only the first row found is read.
    db::Recordset rs = conn.Execute(
        QStringLiteral("Select * from STATION..tbNurseProfile where Hospnum = ? and IDNum = ?"),
        { hospitalNumber.trimmed(), admissionNumber.trimmed() });
    if (rs.EOF_())
        return p;
    // The PH1–PH4 and FH1–FH4 columns fill the four past-history and four family-history slots by
    // position.
    for (int i = 0; i < 4; ++i) {
        p.pastHistory[i] = rs.Text(QStringLiteral("PH%1").arg(i + 1));
        p.familyHistory[i] = rs.Text(QStringLiteral("FH%1").arg(i + 1));
    }
    for (int i = 0; i < 3; ++i)
        p.personalSocialHistory[i] = rs.Text(QStringLiteral("PSH%1").arg(i + 1));
    p.briefHistory = rs.Text(QStringLiteral("briefhistory"));
    const char* const exam[] = { "PEskin",        "PEheadneck",  "PEthorax",   "PEabdomen",     "PEextremeties",
                                 "PElympnodes",   "PEgenitalia", "PErectal",   "PEneurological" };
    for (int i = 0; i < 9; ++i)
        p.examination[i] = rs.Text(QString::fromLatin1(exam[i]));
    return p;
}

} // namespace NurseProfile
