#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace db { class Connection; }
namespace components { class PatientSearch; }

// The nurse profile of the workstation's chart: the allergies of the patient
// master and the nursing station's admission profile, read only.
namespace NurseProfile {

// Captions of the check boxes; a history item's code is its box's index plus 1.
extern const std::array<const char*, 18> PastHistory;
extern const std::array<const char*, 8> FamilyHistory;
extern const std::array<const char*, 3> PersonalSocialHistory;
// Allergy boxes: code and caption, by box index.
struct Allergy {
    const char* code;
    const char* caption;
};
extern const std::array<Allergy, 12> Allergies;

// The box an allergy code ticks (codes compared exactly), -1 for none.
int AllergyBox(const QString& code);
// The box a past- or family-history value ticks: a value equal to 1..count
// (compared as a number: "05" and "5.0" are 5), -1 for any other.
int HistoryBoxByValue(const QString& value, int count);
// The box a personal-and-social-history value ticks: the text "1".."count"
// exactly, -1 for any other.
int HistoryBoxByText(const QString& value, int count);

// What the tab shows of one patient and admission.
struct Profile {
    std::array<QString, 5> allergyCodes;
    std::array<QString, 4> pastHistory;
    std::array<QString, 4> familyHistory;
    std::array<QString, 3> personalSocialHistory;
    QString briefHistory;
    // skin, head/neck, thorax, abdomen, extremities, lymph nodes, genitalia,
    // rectal, neurological
    std::array<QString, 9> examination;
};

// The allergies of the patient master (read through `patients`, whose patient
// master it replaces; with `masterRead` the master `patients` already holds for
// this patient) and the profile row of the admission; what is not found stays
// empty.
Profile Read(db::Connection& conn, components::PatientSearch& patients, const QString& hospitalNumber,
             const QString& admissionNumber, bool masterRead = false);

inline const QString ChooseFive = QStringLiteral("Choose only Five");
inline const QString ChooseFour = QStringLiteral("Choose only Four");

} // namespace NurseProfile
