// Demo rows of the hospital: stations, rooms, doctors, diets, the exam catalogues
// with their prices, and about forty patients with current and past in-patient
// admissions and out-patient registrations.
//
// The rows are the same on every run; dates are placed relative to the day the
// data folder is created, so that "current" admissions are current.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {

using hisdb::demo::s;
using hisdb::demo::orNull;

// ---- masters ---------------------------------------------------------------

struct Room { const char* id; const char* cls; const char* station; const char* desc; int beds; };
// Room class letters must stay within A to E: roomRate and the exam price factors index five
// entries by that letter.
const Room kRooms[] = {
    { "W201", "A", "2N", "Ward, six beds", 6 },       { "W202", "A", "2N", "Ward, six beds", 6 },
    { "W203", "A", "2N", "Ward, four beds", 4 },      { "204", "B", "2N", "Semi-private, two beds", 2 },
    { "205", "B", "2N", "Semi-private, two beds", 2 }, { "301", "B", "3S", "Semi-private, two beds", 2 },
    { "302", "C", "3S", "Private", 1 },               { "303", "C", "3S", "Private", 1 },
    { "304", "C", "3S", "Private", 1 },               { "305", "D", "3S", "Deluxe private", 1 },
    { "401", "D", "4N", "Deluxe private", 1 },        { "402", "D", "4N", "Deluxe private", 1 },
    { "403", "E", "4N", "Suite", 1 },                 { "404", "E", "4N", "Suite", 1 },
    { "ICU1", "C", "ICU", "Intensive care bed 1", 1 }, { "ICU2", "C", "ICU", "Intensive care bed 2", 1 },
};

// Maps a room class to its daily rate by the offset of the first character from 'A': "C" gives
// index 2, a rate of 2500. The class must be a non-empty string whose first letter is an uppercase
// A to E, or the index falls outside the table.
double roomRate(const QString& cls)
{
    static const double rates[] = { 800, 1500, 2500, 3800, 6000 };
    return rates[cls.at(0).unicode() - 'A'];
}

// Doctors are used by index: indices 0 to 2 (the nephrologists) serve as first attending doctor, 3
// to 9 as second, and 6 as a third doctor of some visits.
struct Doctor { const char* id; const char* last; const char* first; const char* middle; const char* spec; };
const Doctor kDoctors[] = {
    { "2101", "Villanueva", "Ramon", "Tolentino", "Nephrology" },
    { "2102", "Santiago", "Carmela", "Abad", "Nephrology" },
    { "2103", "Mendoza", "Arturo", "Lualhati", "Nephrology" },
    { "2104", "Aquino", "Teresita", "Bautista", "Internal Medicine" },
    { "2105", "Dela Rosa", "Fernando", "Ocampo", "Internal Medicine" },
    { "2106", "Navarro", "Lourdes", "Pascual", "Cardiology" },
    { "2107", "Castillo", "Eduardo", "Manalo", "Vascular Surgery" },
    { "2108", "Soriano", "Patricia", "Valdez", "Pulmonology" },
    { "2109", "Fajardo", "Benjamin", "Cortez", "Endocrinology" },
    { "2110", "Salazar", "Imelda", "Gatdula", "Family Medicine" },
};

// Code, name and the kitchen's standing remarks of each diet.
const char* const kDiets[][3] = {
    { "RD", "Renal diet", "Protein 1.2 g/kg, sodium 2 g, potassium 2 g; fluids 1 L a day" },
    { "LSLF", "Low salt, low fat", "Sodium below 2 g a day; fat below 30% of the calories" },
    { "DM", "Diabetic diet", "1,800 kcal, no simple sugars; snacks at 10 AM and 3 PM" },
    { "SD", "Soft diet", "Soft, easily chewed food; no raw vegetables" },
    { "CL", "Clear liquids", "Clear liquids only, 1.5 L a day" },
    { "NPO", "Nothing by mouth", "No food or drink by mouth" },
    { "REG", "Regular diet", "" },
    { "RDLK", "Renal diet, low potassium", "Potassium below 1.5 g a day: no bananas, oranges or potatoes" },
};

const char* const kCivil[][2] = { { "1", "Single" }, { "2", "Married" }, { "3", "Widowed" }, { "4", "Separated" } };
const char* const kHowAdmitted[][2] = {
    { "1", "Ambulatory" }, { "2", "Wheelchair" }, { "3", "Stretcher" }, { "4", "Transferred from another hospital" },
};

// ---- exam catalogues ---------------------------------------------------------

struct Dept { const char* id; const char* name; bool other; };
// other is stored as IsOther and marks the departments beyond laboratory, x-ray and ultrasound.
const Dept kDepartments[] = {
    { "LB", "Laboratory", false },         { "XR", "X-Ray", false },
    { "US", "Ultrasound", false },         { "PT", "Rehabilitation Medicine", true },
    { "CT", "CT Scan", true },             { "PA", "Pulmonary / Respiratory Therapy", true },
    { "AU", "Audiometry", true },          { "NU", "Nuclear Medicine", true },
    { "HS", "Heart Station", true },       { "DN", "Dental Services", true },
};

// status and common are stored as given, one letter each; price is the class A price from which
// the five rate classes are derived.
struct Exam { const char* dept; const char* code; const char* desc; const char* section; const char* status;
              const char* common; double price; };
const Exam kExams[] = {
    // laboratory
    { "LB", "1", "COMPLETE BLOOD COUNT", "HEM", "A", "Y", 250 },
    { "LB", "2", "HEMOGLOBIN AND HEMATOCRIT", "HEM", "A", "Y", 150 },
    { "LB", "3", "PLATELET COUNT", "HEM", "A", "Y", 150 },
    { "LB", "4", "BLOOD TYPING WITH RH FACTOR", "HEM", "A", "N", 180 },
    { "LB", "5", "PROTHROMBIN TIME", "HEM", "A", "N", 450 },
    { "LB", "6", "ACTIVATED PARTIAL THROMBOPLASTIN TIME", "HEM", "A", "N", 480 },
    { "LB", "20", "FASTING BLOOD SUGAR", "CHE", "A", "Y", 150 },
    { "LB", "21", "CREATININE", "CHE", "A", "Y", 200 },
    { "LB", "22", "BLOOD UREA NITROGEN", "CHE", "A", "Y", 200 },
    { "LB", "23", "SODIUM", "CHE", "A", "Y", 220 },
    { "LB", "24", "POTASSIUM", "CHE", "A", "Y", 220 },
    { "LB", "25", "IONIZED CALCIUM", "CHE", "A", "Y", 380 },
    { "LB", "26", "INORGANIC PHOSPHORUS", "CHE", "A", "Y", 300 },
    { "LB", "27", "URIC ACID", "CHE", "A", "N", 200 },
    { "LB", "28", "SERUM ALBUMIN", "CHE", "A", "Y", 250 },
    { "LB", "29", "LIPID PROFILE (CHOLESTEROL, TRIGLYCERIDES, HDL, LDL)", "CHE", "A", "N", 850 },
    { "LB", "30", "ALT (SGPT)", "CHE", "A", "N", 250 },
    { "LB", "31", "GLYCOSYLATED HEMOGLOBIN (HBA1C)", "CHE", "A", "N", 900 },
    { "LB", "32", "SERUM FERRITIN", "CHE", "A", "N", 1100 },
    { "LB", "33", "INTACT PARATHYROID HORMONE", "CHE", "A", "N", 2400 },
    { "LB", "34", "POST-DIALYSIS BUN", "CHE", "A", "Y", 200 },
    { "LB", "35", "MAGNESIUM", "CHE", "I", "N", 350 },
    { "LB", "101", "HEPATITIS B SURFACE ANTIGEN", "SER", "A", "Y", 400 },
    { "LB", "102", "ANTI-HCV", "SER", "A", "Y", 750 },
    { "LB", "103", "ANTI-HBS (QUANTITATIVE)", "SER", "A", "N", 900 },
    { "LB", "104", "HIV SCREENING", "SER", "A", "N", 600 },
    { "LB", "201", "URINALYSIS", "CM", "A", "Y", 100 },
    { "LB", "202", "FECALYSIS", "CM", "A", "N", 100 },
    { "LB", "301", "BLOOD CULTURE AND SENSITIVITY", "MIC", "A", "N", 1500 },
    { "LB", "302", "URINE CULTURE AND SENSITIVITY", "MIC", "A", "N", 1200 },
    { "LB", "1001", "CATHETER TIP CULTURE", "MIC", "A", "N", 1300 },
    // x-ray
    { "XR", "1", "CHEST PA", nullptr, "A", "Y", 350 },
    { "XR", "2", "CHEST AP (PORTABLE)", nullptr, "A", "Y", 600 },
    { "XR", "3", "CHEST PA AND LATERAL", nullptr, "A", "Y", 550 },
    { "XR", "10", "PLAIN ABDOMEN (KUB)", nullptr, "A", "Y", 450 },
    { "XR", "11", "ABDOMEN UPRIGHT AND SUPINE", nullptr, "A", "N", 650 },
    { "XR", "20", "SKULL AP AND LATERAL", nullptr, "A", "N", 550 },
    { "XR", "30", "HAND AP AND OBLIQUE", nullptr, "A", "N", 400 },
    { "XR", "31", "SHOULDER AP", nullptr, "A", "N", 400 },
    { "XR", "32", "PELVIS AP", nullptr, "A", "N", 450 },
    { "XR", "40", "THORACOLUMBAR SPINE AP AND LATERAL", nullptr, "A", "N", 800 },
    { "XR", "41", "BABYGRAM", nullptr, "I", "N", 500 },
    // ultrasound
    { "US", "1", "WHOLE ABDOMEN", nullptr, "A", "Y", 1800 },
    { "US", "2", "KIDNEYS, URINARY BLADDER (KUB)", nullptr, "A", "Y", 1200 },
    { "US", "3", "RENAL ARTERY DOPPLER", nullptr, "A", "Y", 3500 },
    { "US", "4", "HEPATOBILIARY TREE", nullptr, "A", "N", 1300 },
    { "US", "5", "THYROID", nullptr, "A", "N", 1200 },
    { "US", "6", "PELVIC", nullptr, "A", "N", 1000 },
    { "US", "7", "ARTERIOVENOUS FISTULA DUPLEX SCAN", nullptr, "A", "Y", 3000 },
    { "US", "8", "PLEURAL FLUID LOCALIZATION", nullptr, "A", "N", 900 },
    // rehabilitation
    { "PT", "1", "INITIAL EVALUATION", nullptr, "A", "N", 500 },
    { "PT", "2", "THERAPEUTIC EXERCISE", nullptr, "A", "N", 400 },
    { "PT", "3", "GAIT TRAINING", nullptr, "A", "N", 400 },
    { "PT", "4", "TRANSCUTANEOUS ELECTRICAL NERVE STIMULATION", nullptr, "A", "N", 350 },
    { "PT", "5", "HOT MOIST PACK", nullptr, "A", "N", 200 },
    { "PT", "6", "THERAPEUTIC ULTRASOUND", nullptr, "a", "N", 300 },
    // CT
    { "CT", "1", "CRANIAL CT SCAN, PLAIN", nullptr, "A", "N", 4500 },
    { "CT", "2", "CRANIAL CT SCAN, WITH CONTRAST", nullptr, "A", "N", 7500 },
    { "CT", "3", "CHEST CT SCAN, PLAIN", nullptr, "A", "N", 6000 },
    { "CT", "4", "WHOLE ABDOMEN CT SCAN, PLAIN", nullptr, "A", "N", 8000 },
    { "CT", "5", "CT STONOGRAM (KUB)", nullptr, "A", "N", 5500 },
    // pulmonary
    { "PA", "1", "NEBULIZATION", nullptr, "A", "N", 250 },
    { "PA", "2", "ARTERIAL BLOOD GAS ANALYSIS", nullptr, "A", "N", 1500 },
    { "PA", "3", "OXYGEN THERAPY PER HOUR", nullptr, "A", "N", 120 },
    { "PA", "4", "SPIROMETRY", nullptr, "A", "N", 1200 },
    { "PA", "5", "CHEST PHYSIOTHERAPY", nullptr, "A", "N", 350 },
    // audiometry
    { "AU", "1", "PURE TONE AUDIOMETRY", nullptr, "A", "N", 800 },
    { "AU", "2", "SPEECH AUDIOMETRY", nullptr, "A", "N", 700 },
    { "AU", "3", "TYMPANOMETRY", nullptr, "A", "N", 600 },
    // heart station
    { "HS", "1", "12-LEAD ELECTROCARDIOGRAM", nullptr, "A", "N", 400 },
    { "HS", "2", "2D ECHOCARDIOGRAPHY WITH DOPPLER", nullptr, "A", "N", 4500 },
    { "HS", "3", "24-HOUR HOLTER MONITORING", nullptr, "A", "N", 4000 },
    { "HS", "4", "TREADMILL STRESS TEST", nullptr, "A", "N", 3500 },
    { "HS", "5", "VENOUS DUPLEX SCAN, ONE EXTREMITY", nullptr, "A", "N", 3800 },
    { "HS", "6", "CEREBROVASCULAR DUPLEX SCAN", nullptr, "A", "N", 4200 },
    // nuclear medicine
    { "NU", "1", "RENAL SCAN (DTPA) WITH GFR", nullptr, "A", "N", 7500 },
    { "NU", "2", "MAG3 RENOGRAM", nullptr, "A", "N", 9000 },
    { "NU", "3", "THYROID SCAN", nullptr, "A", "N", 4500 },
    { "NU", "4", "WHOLE BODY BONE SCAN", nullptr, "A", "N", 8500 },
    { "NU", "5", "PARATHYROID SCAN (SESTAMIBI)", nullptr, "A", "N", 9500 },
};

// ---- patients ----------------------------------------------------------------

struct Person { const char* last; const char* first; const char* middle; char sex; int birthYear; const char* blood;
                const char* civil; const char* town; };
// Rows are addressed by index everywhere: patient i gets hospital number 104501 + 7i, persons 0 to
// 17 are the current in-patients and 20 to 39 the out-patients, so reordering rows changes who is
// admitted.
const Person kPeople[] = {
    { "Dela Cruz", "Juan", "Manalastas", 'M', 1958, "O+", "2", "San Isidro" },
    { "Reyes", "Rosario", "Domingo", 'F', 1962, "A+", "3", "Velmora" },
    { "Bautista", "Ernesto", "Lim", 'M', 1971, "B+", "2", "Velmora" },
    { "Garcia", "Leticia", "Ramos", 'F', 1955, "O+", "3", "Santa Rita" },
    { "Mendoza", "Rodrigo", "Perez", 'M', 1966, "AB+", "2", "Velmora" },
    { "Santos", "Maricel", "Aguilar", 'F', 1980, "A+", "1", "Malabon Norte" },
    { "Torres", "Danilo", "Castro", 'M', 1949, "O-", "3", "San Isidro" },
    { "Flores", "Gloria", "Marquez", 'F', 1968, "B+", "2", "Velmora" },
    { "Villareal", "Antonio", "Sison", 'M', 1975, "O+", "2", "Pandacan" },
    { "Ramos", "Evelyn", "Cabrera", 'F', 1959, "A-", "2", "Santa Rita" },
    { "Gonzales", "Romeo", "Dizon", 'M', 1963, "O+", "4", "Velmora" },
    { "Aquino", "Lorna", "Salvador", 'F', 1972, "B+", "2", "Malabon Norte" },
    { "Castillo", "Reynaldo", "Javier", 'M', 1957, "A+", "2", "Velmora" },
    { "Rivera", "Josefina", "Tan", 'F', 1950, "O+", "3", "San Isidro" },
    { "Lopez", "Alfredo", "Mercado", 'M', 1983, "AB-", "1", "Pandacan" },
    { "Fernandez", "Corazon", "Villanueva", 'F', 1961, "O+", "2", "Velmora" },
    { "Navarro", "Ricardo", "Lacson", 'M', 1969, "B-", "2", "Santa Rita" },
    { "De Guzman", "Milagros", "Ong", 'F', 1954, "A+", "3", "Velmora" },
    { "Pascual", "Rolando", "Tiongson", 'M', 1978, "O+", "2", "Malabon Norte" },
    { "Cruz", "Teresa", "Manalo", 'F', 1965, "B+", "2", "Velmora" },
    { "Morales", "Efren", "Galang", 'M', 1952, "A+", "3", "San Isidro" },
    { "Ocampo", "Lilia", "Sarmiento", 'F', 1976, "O+", "1", "Pandacan" },
    { "Salazar", "Virgilio", "Padilla", 'M', 1960, "AB+", "2", "Velmora" },
    { "Tolentino", "Remedios", "Yap", 'F', 1967, "O-", "2", "Santa Rita" },
    { "Domingo", "Fernando", "Estrada", 'M', 1973, "B+", "2", "Velmora" },
    { "Valdez", "Nenita", "Roxas", 'F', 1956, "A+", "3", "Malabon Norte" },
    { "Manalo", "Ruben", "Saavedra", 'M', 1964, "O+", "2", "San Isidro" },
    { "Soriano", "Carmelita", "Abella", 'F', 1981, "B+", "1", "Velmora" },
    { "Aguilar", "Lamberto", "Ferrer", 'M', 1948, "O+", "3", "Pandacan" },
    { "Jimenez", "Estrella", "Cortez", 'F', 1970, "A-", "2", "Velmora" },
    { "Perez", "Wilfredo", "Navarro", 'M', 1977, "O+", "2", "Santa Rita" },
    { "Marquez", "Amelia", "Reyes", 'F', 1963, "AB+", "2", "Velmora" },
    { "Sison", "Gregorio", "Bernardo", 'M', 1958, "B+", "4", "Malabon Norte" },
    { "Ilagan", "Perla", "Santos", 'F', 1985, "O+", "1", "San Isidro" },
    { "Evangelista", "Honorio", "Dela Paz", 'M', 1951, "A+", "3", "Velmora" },
    { "Macaraeg", "Zenaida", "Lucero", 'F', 1966, "O+", "2", "Pandacan" },
    { "Robles", "Dominador", "Aquino", 'M', 1974, "B-", "2", "Velmora" },
    { "O'Brien", "Catherine", "Lim", 'F', 1979, "A+", "2", "Velmora" },
    { "Gatchalian", "Severino", "Ignacio", 'M', 1969, "O+", "1", "Santa Rita" },
    { "Tan", "Rebecca", "Uy", 'F', 1988, "B+", "1", "Velmora" },
};
// Forty entries, making the hospital numbers 104501 to 104774; all already have six digits, so the
// zero padding never applies.
constexpr int kPeopleCount = int(sizeof(kPeople) / sizeof(kPeople[0]));

const char* const kStreets[] = { "Rizal St.", "Mabini St.", "Bonifacio Ave.", "Luna St.", "Burgos St.",
                                 "Del Pilar St.", "Quezon Ave.", "Aguinaldo St." };
const char* const kBarangays[] = { "Poblacion", "San Roque", "Santo Niño", "Bagong Silang", "Mabuhay",
                                   "San Jose", "Maligaya" };
// Company accounts are picked by i % 4 for patients with i % 6 == 2; such i are always even, so
// only the first and third companies are ever used (i = 2 gives the third, i = 8 the first).
const char* const kCompanies[][2] = {
    { "C0101", "Velmora Electric Cooperative" }, { "C0102", "Riverside Mutual Health Plan" },
    { "C0103", "Provincial Government of Velmora" }, { "C0104", "Santa Rita Rice Mills, Inc." },
};
// Admissions take a row by their diagnosis index 0 to 9, filling the admitting diagnosis, chief
// complaint and admitting impression.
const char* const kDiagnoses[][3] = {
    // admitting diagnosis, chief complaint, admitting impression
    { "Chronic kidney disease stage 5", "Body weakness and easy fatigability", "CKD 5 secondary to hypertensive nephrosclerosis, for hemodialysis" },
    { "End-stage renal disease on maintenance hemodialysis", "Difficulty of breathing", "ESRD with fluid overload" },
    { "Acute kidney injury", "Decreased urine output for 3 days", "AKI, pre-renal versus intrinsic" },
    { "Diabetic nephropathy", "Bipedal edema", "Diabetic kidney disease, CKD 4" },
    { "Hyperkalemia", "Palpitations and muscle weakness", "Hyperkalemia secondary to CKD 5" },
    { "Thrombosed arteriovenous fistula", "No thrill on left arm fistula", "AV fistula thrombosis, for thrombectomy" },
    { "Community-acquired pneumonia", "Cough and fever for 5 days", "CAP moderate risk; ESRD on HD" },
    { "Uremic encephalopathy", "Altered sensorium", "Uremic encephalopathy, for urgent hemodialysis" },
    { "Hypertensive urgency", "Severe headache", "Hypertensive urgency; CKD 5" },
    { "Catheter-related bloodstream infection", "Fever and chills during dialysis", "CRBSI, internal jugular catheter" },
};

using hisdb::demo::dt;

// Deterministic pseudo-random numbers for the choices that need no meaning.
struct Lcg {
    // Fixed by the seed in seedPatients; every call to next advances it, so adding, removing or
    // reordering a draw changes every value drawn after it.
    quint32 state;
    // One linear congruential step on 32 bits, wrapping on overflow, then the bits above the
    // lowest eight reduced modulo bound, giving 0 to bound - 1; bound must be positive.
    int next(int bound) { state = state * 1664525u + 1013904223u; return int((state >> 8) % quint32(bound)); }
};

// Fills the lookup masters the patient rows refer to by code: stations, rooms with their class
// rates, doctors, diets, civil statuses and ways of admission.
void seedMasters(db::Connection& c)
{
    // "TQ" is also the unit's charging department code in the charge seeder; no room refers to it.
    const char* const stations[][2] = { { "2N", "Second Floor North" }, { "3S", "Third Floor South" },
                                        { "4N", "Fourth Floor North" }, { "ICU", "Intensive Care Unit" },
                                        { "TQ", "Dialysis Unit" } };
    for (const auto& st : stations)
        c.Execute(s("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES (?,?)"), { s(st[0]), s(st[1]) });
    for (const Room& r : kRooms)
        c.Execute(s("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, Description, Beds, RoomRate) "
                    "VALUES (?,?,?,?,?,?)"),
                  { s(r.id), s(r.cls), s(r.station), s(r.desc), r.beds, roomRate(s(r.cls)) });
    for (const Doctor& d : kDoctors)
        c.Execute(s("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Specialization) "
                    "VALUES (?,?,?,?,?)"),
                  { s(d.id), s(d.last), s(d.first), s(d.middle), s(d.spec) });
    for (const auto& d : kDiets)
        c.Execute(s("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks) VALUES (?,?,?)"),
                  { s(d[0]), s(d[1]), s(d[2]) });
    for (const auto& d : kCivil)
        c.Execute(s("INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, Description) VALUES (?,?)"),
                  { s(d[0]), s(d[1]) });
    for (const auto& d : kHowAdmitted)
        c.Execute(s("INSERT INTO BUILD_FILE..tbCoHowAdmitted (HowAdmittedID, Description) VALUES (?,?)"),
                  { s(d[0]), s(d[1]) });
}

// Each exam is written three times: as a nurse exam, as five class rates, and as an item of its
// department in the other-revenue table with those same rates.
void seedCatalogues(db::Connection& c)
{
    for (const Dept& d : kDepartments)
        c.Execute(s("INSERT INTO STATION..tbNurseDepartment (RevenueID, ItemName, IsOther) VALUES (?,?,?)"),
                  { s(d.id), s(d.name), d.other ? 1 : 0 });
    // Price classes follow the room: a ward (A) pays the base price, a suite (E) 60% more.
    static const double factor[] = { 1.0, 1.1, 1.25, 1.4, 1.6 };
    // Class factors run A to E; the exam's status goes to both tables unchanged.
    for (const Exam& e : kExams) {
        c.Execute(s("INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, SectionCode, Status, Common) "
                    "VALUES (?,?,?,?,?,?)"),
                  { s(e.dept), s(e.code), s(e.desc), orNull(e.section), s(e.status), s(e.common) });
        QVariantList rates;
        for (int k = 0; k < 5; ++k) {
            // The rate is rounded to the nearest multiple of 5, halves away from zero: a 250 exam
            // gives 250, 275, 312.5 rounded to 315, 350 and 400 for classes A to E.
            const double amount = std::round(e.price * factor[k] / 5.0) * 5.0;
            c.Execute(s("INSERT INTO STATION..tbNurseExamRate (RevenueID, Code, RateClass, Amount) VALUES (?,?,?,?)"),
                      { s(e.dept), s(e.code), QString(QChar('A' + k)), amount });
            rates << amount;
        }
        // The same exam as a section item at the same rates, as the code search finds
        // it when an exam is charged or assessed by its department.
        c.Execute(s("INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, RateB, RateC, "
                    "RateD, RateE, Status) VALUES (?,?,?,?,?,?,?,?,?)"),
                  QVariantList { s(e.dept), s(e.code), s(e.desc) } + rates + QVariantList { s(e.status) });
    }
}

// Returns the age in completed years on the given date: born 15 March, on 14 March sixty-seven
// years later, years starts at 67 and drops to 66 because the birthday has not yet come; on 15
// March it stays 67.
QString ageAt(int birthYear, const QDate& birth, const QDate& at)
{
    Q_UNUSED(birthYear);
    int years = at.year() - birth.year();
    if (at < birth.addYears(years))
        --years;
    return QString::number(years);
}

// Collected in memory first so the admissions can be sorted by time before ids are assigned.
struct Admission {
    int person;
    QDateTime adm;
    QDateTime dcr;     // invalid: still admitted
    QDateTime billed;  // invalid: account open
    QString room;      // empty: incomplete record
    // dr1 and dr2 are always set in seedPatients; the -1 case is never produced for admissions.
    int dr1, dr2;      // index into kDoctors, -1 none
    int diagnosis;
    QString id;
};

// dr2 and dr3 may be -1, which writes NULL doctor columns; dcr and billed stay invalid for open or
// unbilled visits.
struct Visit {
    int person;
    QDateTime adm;
    QDateTime dcr;
    QDateTime billed;
    QString type;
    int dr1, dr2, dr3;
    QString id;
};

// Writes in three passes: patient masters, then in-patient admissions with billing's clearance
// rows, then out-patient visits with theirs. hospNums and births are filled in the first pass and
// indexed by person in the later ones, so the masters must come first.
void seedPatients(db::Connection& c)
{
    // All times hang on 8:00 of the demo workday, so current admissions stay current whenever the
    // data is created.
    const QDate today = hisdb::demo::workday();
    const QDateTime now(today, QTime(8, 0));
    // A fixed seed makes every drawn birth date, address and phone number the same on every run.
    Lcg rnd{ 20240611u };

    // patient master
    QStringList hospNums;
    QList<QDate> births;
    for (int i = 0; i < kPeopleCount; ++i) {
        const Person& p = kPeople[i];
        const QString hn = QStringLiteral("%1").arg(104501 + i * 7, 6, 10, QChar('0'));
        hospNums << hn;
        // Month 1 to 12 and day 1 to 28, so the date is valid in every month. Each patient draws
        // month, day, house number, street, barangay and phone, in that order; the braced list
        // evaluates left to right, which keeps the order fixed.
        const QDate birth(p.birthYear, 1 + rnd.next(12), 1 + rnd.next(28));
        births << birth;
        // A few patients are carried by a company account; the rest pay themselves.
        const bool company = i % 6 == 2;
        // A company patient's account is the company code; everyone else's account is their own
        // hospital number.
        const QString account = company ? s(kCompanies[i % 4][0]) : hn;
        // Senior status counts whole calendar years only, ignoring the birth month: born in a year
        // 60 or more before the workday's year counts as senior.
        const bool senior = today.year() - p.birthYear >= 60;
        c.Execute(s("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                    "BloodType, CivilStatus, HouseStreet, Barangay, Town, Province, AccountNum, SeniorCitizen, "
                    "Allergies, ContactNumber) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  { hn, s(p.last), s(p.first), s(p.middle), QString(QChar::fromLatin1(p.sex)), birth.toString(Qt::ISODate),
                    s(p.blood), s(p.civil),
                    QStringLiteral("%1 %2").arg(10 + rnd.next(990)).arg(s(kStreets[rnd.next(8)])),
                    s(kBarangays[rnd.next(7)]), s(p.town), QStringLiteral("Velmora"), account, senior ? 1 : 0,
                    i % 5 == 1 ? QVariant(QStringLiteral("Penicillin")) : (i % 7 == 3 ? QVariant(QStringLiteral("Seafood")) : QVariant()),
                    QStringLiteral("0917%1").arg(1000000 + rnd.next(8999999)) });
    }

    // in-patient admissions
    QList<Admission> adms;
    // Room of current admission i; index 16 is empty, making that admission the incomplete record
    // with a NULL room, and W201 and W202 each hold two patients.
    const QStringList currentRooms = { "W201", "W201", "W202", "W203", "204", "205", "301", "302", "303",
                                       "304", "305", "401", "402", "403", "404", "ICU1", "", "W202" };
    // Persons 0 to 17 are current in-patients. Admission i starts 1 + (5i mod 19) days back,
    // shifted by (i mod 9) - 2 hours: i = 0 is one day back at 6:00, i = 4 two days back at 10:00.
    for (int i = 0; i < 18; ++i) {
        Admission a;
        a.person = i;
        a.adm = now.addDays(-(1 + (i * 5) % 19)).addSecs(3600 * (i % 9) - 7200);
        a.room = currentRooms[i];
        a.dr1 = i % 3;              // the unit's nephrologists admit
        // Second doctor index 3 to 9 cycles with i, always outside the nephrologists.
        a.dr2 = 3 + (i % 7);
        a.diagnosis = i % 10;
        // two accounts already billed while the patients wait to go home
        if (i == 16 || i == 17)
            a.billed = now.addSecs(-3600 * (2 + i % 3));
        adms << a;
    }
    // Past admissions for persons 0 to 9 and 18 to 29; those with i % 4 == 0 (0, 4, 8, 20, 24, 28)
    // were admitted twice, 150 days apart, giving 28 past stays.
    for (int i = 0; i < 30; ++i) {
        if (i >= 10 && i < 18)
            continue; // only part of the current patients have been admitted before
        const int times = i % 4 == 0 ? 2 : 1;
        for (int k = 0; k < times; ++k) {
            Admission a;
            a.person = i;
            // Person i's stay starts 40 + 11i days back, minus 150 more for the second stay: i = 4
            // gives 84 and 234 days.
            a.adm = now.addDays(-(40 + i * 11 + k * 150)).addSecs(3600 * (i % 7));
            // Each stay lasts 3 to 10 days plus two hours, and billing is dated an hour before
            // discharge.
            a.dcr = a.adm.addDays(3 + (i + k) % 8).addSecs(3600 * 2);
            a.billed = a.dcr.addSecs(-3600);
            // Rooms cycle through the room table by (i + 5k) modulo its size, so a second stay
            // lands five rooms further on.
            a.room = s(kRooms[(i + k * 5) % int(sizeof(kRooms) / sizeof(kRooms[0]))].id);
            a.dr1 = (i + k) % 3;
            a.dr2 = 3 + (i + k) % 7;
            a.diagnosis = (i + 3 * k) % 10;
            adms << a;
        }
    }
    // Ids are given after sorting by admission time, so older stays get lower ids: the earliest is
    // 250101, the next 250104, stepping by 3.
    std::sort(adms.begin(), adms.end(), [](const Admission& x, const Admission& y) { return x.adm < y.adm; });
    for (int k = 0; k < adms.size(); ++k)
        adms[k].id = QString::number(250101 + k * 3);

    for (const Admission& a : adms) {
        const Person& p = kPeople[a.person];
        const int i = a.person;
        const bool company = i % 6 == 2;
        // Department flags: on account unless billing put a department on cash basis.
        auto flag = [&](int mask) { return (i * 7 + mask) % 13 == 0 ? 0 : 1; };
        // A department flag is 0 (cash basis) only when (7i + mask) % 13 == 0; masks 1 to 9 span
        // fewer than 13 values, so at most one flag per admission is 0: for i = 1, mask 6 gives
        // OkeyHS = 0.
        c.Execute(s("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, "
                    "AttendingDr1, AttendingDr2, Age, AccountNum, Company, HowAdmitted, AdmittingDiagnosis, "
                    "ChiefComplaint, AdmittingImpression, Latecharges, Okeylab, Okeyxray, Okeyultra, OkeyAU, OkeyCT, "
                    "OkeyHS, OkeyNU, OkeyPT, OkeyRTS) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  { a.id, hospNums[i], dt(a.adm), a.dcr.isValid() ? QVariant(dt(a.dcr)) : QVariant(),
                    a.billed.isValid() ? QVariant(dt(a.billed)) : QVariant(),
                    a.room.isEmpty() ? QVariant() : QVariant(a.room), s(kDoctors[a.dr1].id), s(kDoctors[a.dr2].id),
                    ageAt(p.birthYear, births[i], a.adm.date()),
                    company ? s(kCompanies[i % 4][0]) : hospNums[i], company ? s(kCompanies[i % 4][1]) : QString(),
                    QString::number(1 + (i + a.diagnosis) % 4), s(kDiagnoses[a.diagnosis][0]),
                    s(kDiagnoses[a.diagnosis][1]), s(kDiagnoses[a.diagnosis][2]), 0, flag(1), flag(2), flag(3),
                    flag(4), flag(5), flag(6), flag(7), flag(8), flag(9) });

        // Billing's per-admission record; one current admission has none yet.
        if (!a.dcr.isValid() && i == 14)
            continue;
        // Six clearance flags for lab, x-ray, ultrasound, pharmacy, central supply and
        // hemodialysis; flag m is 0 when (i + 3m) % 11 == 4, e.g. i = 4 leaves the lab uncleared.
        QVariantList f;
        for (int m = 0; m < 6; ++m)
            f << ((i + m * 3) % 11 == 4 ? 0 : 1);
        if (i == 7)
            f[0] = QVariant(); // laboratory clearance never set
        const QVariant cashBasis = i == 11 ? 1 : 0;
        // Past stays always get a diet; a current stay has none when i % 5 == 4. The diet is
        // chosen by (i + diagnosis) mod 8.
        const char* diet = a.dcr.isValid() || i % 5 != 4 ? kDiets[(i + a.diagnosis) % 8][0] : nullptr;
        c.Execute(s("INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra, OkeyPH, OkeyCS, "
                    "OkeyHM, OkeyDI, DietID) VALUES (?,?,?,?,?,?,?,?,?)"),
                  { a.id, f[0], f[1], f[2], f[3], f[4], f[5], cashBasis, orNull(diet) });
    }

    // out-patient registrations
    QList<Visit> visits;
    // Out-patients are persons 20 to 39: 20 to 29 have past, closed visits, 30 to 39 open visits
    // of today or yesterday.
    for (int i = 20; i < kPeopleCount; ++i) {
        Visit v;
        v.person = i;
        v.dr1 = i % 3;
        v.dr2 = i % 2 == 0 ? 3 + i % 7 : -1;
        v.dr3 = i % 5 == 0 ? 6 : -1;
        if (i >= 30) {
            // today's and yesterday's visits, open; one already billed
            v.adm = now.addDays(-(i % 2)).addSecs(60 * (17 * i % 300));
            if (i == 37)
                v.billed = v.adm.addSecs(3 * 3600);
            // Persons 38 and 39 are walk-ins, type "W"; the other open visits are type "O".
            v.type = i >= 38 ? QStringLiteral("W") : QStringLiteral("O");
        } else {
            // A past visit lies 15 + 6i days back; it closes four hours after registration and is
            // billed an hour later.
            v.adm = now.addDays(-(15 + i * 6)).addSecs(60 * (13 * i % 300));
            v.dcr = v.adm.addSecs(4 * 3600);
            v.billed = v.adm.addSecs(5 * 3600);
            v.type = QStringLiteral("O");
        }
        visits << v;
        // Persons 21, 24 and 27 return a week after their first visit, making 23 visits in all.
        if (i % 3 == 0 && i < 30) { // regulars come back
            Visit again = v;
            again.adm = v.adm.addDays(7);
            again.dcr = again.adm.addSecs(4 * 3600);
            again.billed = again.adm.addSecs(5 * 3600);
            visits << again;
        }
    }
    std::sort(visits.begin(), visits.end(), [](const Visit& x, const Visit& y) { return x.adm < y.adm; });
    // Ids follow time order and step by 2, zero-padded to six digits with a B suffix: the first
    // visit is 060201B, the second 060203B.
    for (int k = 0; k < visits.size(); ++k)
        visits[k].id = QStringLiteral("%1B").arg(60201 + k * 2, 6, 10, QChar('0'));

    for (const Visit& v : visits) {
        const Person& p = kPeople[v.person];
        const int i = v.person;
        // Walk-in patients pay themselves: their account is their own hospital number.
        const QString account = v.type == QLatin1String("W") || i % 6 != 2 ? hospNums[i] : s(kCompanies[i % 4][0]);
        // The account is the hospital number for walk-ins and for i % 6 != 2; company patients
        // here are 26 and 32, since 38 is a walk-in. Company is filled only when the account is a
        // company's.
        c.Execute(s("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AccountNum, PatientType, DoctorID1, "
                    "DoctorID2, DoctorID3, AdmDate, DcrDate, BillingDate, Company, Age, ChiefComplaint, HowAdmitted, "
                    "BloodPressure, Temperature, Weight, Latecharges) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  { v.id, hospNums[i], account, v.type, s(kDoctors[v.dr1].id),
                    v.dr2 >= 0 ? QVariant(s(kDoctors[v.dr2].id)) : QVariant(),
                    v.dr3 >= 0 ? QVariant(s(kDoctors[v.dr3].id)) : QVariant(), dt(v.adm),
                    v.dcr.isValid() ? QVariant(dt(v.dcr)) : QVariant(),
                    v.billed.isValid() ? QVariant(dt(v.billed)) : QVariant(),
                    account == hospNums[i] ? QString() : s(kCompanies[i % 4][1]),
                    ageAt(p.birthYear, births[i], v.adm.date()),
                    i % 2 ? QStringLiteral("Scheduled maintenance hemodialysis") : QStringLiteral("Follow-up check-up"),
                    QStringLiteral("1"), QStringLiteral("%1/%2").arg(120 + (i * 7) % 50).arg(70 + (i * 3) % 25),
                    QStringLiteral("36.%1").arg(4 + i % 6), QStringLiteral("%1").arg(48 + (i * 13) % 40), 0 });
        // Billing keeps the same clearance record for a visit as for an admission:
        // every visit cleared, but for one of today's that billing put on cash basis.
        const QVariant cleared = i == 34 && !v.dcr.isValid() ? 0 : 1;
        // All seven flags take the cleared value; the last bound value, OkeyDI, is its inverse, so
        // only person 34's open visit is uncleared with OkeyDI 1, and DietID is always NULL.
        c.Execute(s("INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra, OkeyPH, OkeyCS, "
                    "OkeyHM, OkeyDI, DietID) VALUES (?,?,?,?,?,?,?,?,NULL)"),
                  { v.id, cleared, cleared, cleared, cleared, cleared, cleared, cleared.toInt() ? 0 : 1 });
    }
}

// Masters and catalogues go in before the patients, whose rows refer to rooms and doctors by code.
void seedHospital(db::Connection& c)
{
    seedMasters(c);
    seedCatalogues(c);
    seedPatients(c);
}

// Registered with order key 10 under the name "hospital".
const bool registeredDemoHospital = hisdb::registerDemoSeeder(10, QStringLiteral("hospital"), seedHospital);

} // namespace
