#include "Generator.h"
#include "EmbeddedDatabases.h"
#include "platform/db/DbError.h"
#include <QDate>
#include <QTime>
#include <cstdio>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVector>
#include <sqlite3.h>
#include <algorithm>

namespace hisdb {

namespace {

// ---- a thin layer over the sqlite3 C API: the generator writes millions of rows

class Db {
public:
    explicit Db(const QString& mainFile)
    {
        if (sqlite3_open_v2(mainFile.toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("Cannot open %1").arg(mainFile));
        sqlite3_busy_timeout(m_h, 30000);
    }
    ~Db() { sqlite3_close(m_h); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void exec(const QString& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(m_h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : "error");
            sqlite3_free(err);
            throw db::DbError(msg);
        }
    }
    sqlite3* handle() const { return m_h; }
    [[noreturn]] void fail(const QString& what) const
    {
        throw db::DbError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(m_h))));
    }

private:
    sqlite3* m_h = nullptr;
};

class Stmt {
public:
    Stmt(Db& db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_st, nullptr) != SQLITE_OK)
            db.fail(QString::fromUtf8(sql));
    }
    ~Stmt() { sqlite3_finalize(m_st); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& text(int i, const QByteArray& v) { sqlite3_bind_text(m_st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT); return *this; }
    Stmt& text(int i, const char* v) { sqlite3_bind_text(m_st, i, v, -1, SQLITE_TRANSIENT); return *this; }
    Stmt& num(int i, qint64 v) { sqlite3_bind_int64(m_st, i, v); return *this; }
    Stmt& real(int i, double v) { sqlite3_bind_double(m_st, i, v); return *this; }
    Stmt& null(int i) { sqlite3_bind_null(m_st, i); return *this; }
    void run()
    {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            m_db.fail(QStringLiteral("insert"));
        sqlite3_reset(m_st);
    }
    bool row() { return sqlite3_step(m_st) == SQLITE_ROW; }
    QByteArray col(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        return p ? QByteArray(p, sqlite3_column_bytes(m_st, i)) : QByteArray();
    }
    double colReal(int i) const { return sqlite3_column_double(m_st, i); }

private:
    Db& m_db;
    sqlite3_stmt* m_st = nullptr;
};

// xorshift: quick, and the same sequence for the same seed everywhere
struct Rng {
    quint64 s;
    explicit Rng(unsigned seed) : s(0x9E3779B97F4A7C15ull ^ (quint64(seed) * 0xBF58476D1CE4E5B9ull)) { next(); }
    quint64 next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    int below(int n) { return int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

const char* const kLast[] = {
    "Abad", "Abella", "Agustin", "Alcantara", "Alvarez", "Andrada", "Aquino", "Aragon", "Arellano", "Austria",
    "Bacani", "Balagtas", "Baltazar", "Bautista", "Bernardo", "Buenaventura", "Cabrera", "Calderon", "Castillo",
    "Castro", "Concepcion", "Cortez", "Cruz", "Cuenca", "David", "De Guzman", "De Leon", "De Vera", "Dela Cruz",
    "Dela Paz", "Dela Rosa", "Del Rosario", "Diaz", "Dimaculangan", "Dizon", "Domingo", "Enriquez", "Espiritu",
    "Estrada", "Evangelista", "Fajardo", "Feliciano", "Fernandez", "Ferrer", "Flores", "Francisco", "Galang",
    "Garcia", "Gatchalian", "Gonzales", "Guevarra", "Gutierrez", "Hernandez", "Ignacio", "Ilagan", "Javier",
    "Jimenez", "Lacson", "Laurel", "Lim", "Lopez", "Lucero", "Macaraeg", "Magbanua", "Magsaysay", "Manalo",
    "Mangubat", "Marquez", "Mendoza", "Mercado", "Miranda", "Morales", "Navarro", "Nepomuceno", "Ocampo",
    "Ong", "Pacheco", "Padilla", "Panganiban", "Pascual", "Perez", "Quiambao", "Ramirez", "Ramos", "Reyes",
    "Rivera", "Robles", "Roxas", "Salazar", "Salvador", "Samonte", "Santiago", "Santos", "Sarmiento", "Sison",
    "Soriano", "Tan", "Tiongson", "Tolentino", "Torres", "Valdez", "Velasco", "Villanueva", "Yap", "Zamora",
};
const char* const kFirstMale[] = {
    "Juan", "Jose", "Antonio", "Ricardo", "Eduardo", "Fernando", "Roberto", "Ramon", "Manuel", "Rodrigo",
    "Danilo", "Ernesto", "Rolando", "Romeo", "Reynaldo", "Alfredo", "Arturo", "Benjamin", "Carlos", "Dominador",
    "Efren", "Francisco", "Gregorio", "Honorio", "Isidro", "Jaime", "Leonardo", "Mario", "Nestor", "Oscar",
    "Pedro", "Renato", "Samuel", "Teodoro", "Vicente", "Wilfredo", "Mark", "John Paul", "Christian", "Joshua",
};
const char* const kFirstFemale[] = {
    "Maria", "Rosario", "Leticia", "Gloria", "Evelyn", "Lorna", "Josefina", "Corazon", "Milagros", "Teresa",
    "Lilia", "Remedios", "Nenita", "Carmelita", "Estrella", "Amelia", "Perla", "Zenaida", "Rebecca", "Imelda",
    "Lourdes", "Patricia", "Teresita", "Cecilia", "Dolores", "Erlinda", "Felicidad", "Jocelyn", "Marilou",
    "Norma", "Ofelia", "Rowena", "Susana", "Victoria", "Angelica", "Kristine", "Mary Joy", "Jennifer", "Michelle",
    "Anna Liza",
};
const char* const kTowns[] = { "Velmora", "San Isidro", "Santa Rita", "Malabon Norte", "Pandacan", "San Roque" };
const char* const kBarangays[] = { "Poblacion", "San Roque", "Santo Nino", "Bagong Silang", "Mabuhay", "San Jose",
                                   "Maligaya", "Bagumbayan" };
const char* const kStreets[] = { "Rizal St.", "Mabini St.", "Bonifacio Ave.", "Luna St.", "Burgos St.",
                                 "Del Pilar St.", "Quezon Ave.", "Aguinaldo St." };
const char* const kBlood[] = { "O+", "O+", "O+", "A+", "A+", "B+", "B+", "AB+", "O-", "A-" };
const char* const kDiagnoses[][3] = {
    { "Chronic kidney disease stage 5", "Body weakness", "CKD 5, for hemodialysis" },
    { "End-stage renal disease on maintenance hemodialysis", "Difficulty of breathing", "ESRD with fluid overload" },
    { "Acute kidney injury", "Decreased urine output", "AKI, pre-renal" },
    { "Diabetic nephropathy", "Bipedal edema", "Diabetic kidney disease" },
    { "Community-acquired pneumonia", "Cough and fever", "CAP moderate risk" },
    { "Hypertensive urgency", "Severe headache", "Hypertensive urgency" },
    { "Acute gastroenteritis", "Loose bowel movement", "AGE with moderate dehydration" },
    { "Dengue fever", "Fever for 4 days", "Dengue without warning signs" },
    { "Urinary tract infection", "Dysuria", "Complicated UTI" },
    { "Congestive heart failure", "Orthopnea", "CHF, NYHA class III" },
};
constexpr int kDiagnosisCount = int(sizeof(kDiagnoses) / sizeof(kDiagnoses[0]));

template <typename T, int N> const T& pick(Rng& r, const T (&a)[N]) { return a[r.below(N)]; }

// A wall-clock time as seconds from the start of the Julian calendar: cheap to
// add to and to print, which matters for millions of rows.
class Moment {
public:
    Moment() = default;
    Moment(const QDate& d, const QTime& t) : m_s(d.toJulianDay() * 86400 + t.msecsSinceStartOfDay() / 1000) {}
    bool isValid() const { return m_s >= 0; }
    Moment addSecs(qint64 secs) const { Moment m; m.m_s = m_s + secs; return m; }
    Moment addDays(qint64 days) const { return addSecs(days * 86400); }
    qint64 secsTo(const Moment& o) const { return o.m_s - m_s; }
    QDate date() const { return QDate::fromJulianDay(m_s / 86400); }
    int secondOfDay() const { return int(m_s % 86400); }
    bool operator<(const Moment& o) const { return m_s < o.m_s; }

private:
    qint64 m_s = -1;
};

QByteArray stamp(const Moment& m)
{
    int y, mo, d;
    m.date().getDate(&y, &mo, &d);
    const int s = m.secondOfDay();
    char buf[32];
    const int n = snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, s / 3600, s / 60 % 60, s % 60);
    return QByteArray(buf, n);
}

struct Exam { QByteArray dept, code, desc, section; double price[5]; };
struct Room { QByteArray id; int cls; };
struct Adm { QByteArray id, hosp, doctor; Moment adm, dcr; int cls; bool inPatient; };

} // namespace

GeneratorResult generateLargeData(const QString& dataDir, const GeneratorOptions& o)
{
    QElapsedTimer timer;
    timer.start();
    if (o.patients < 1 || o.admissions < 0 || o.outPatients < 0 || o.requestLines < 0)
        throw db::DbError(QStringLiteral("The generator needs at least one patient and no negative counts."));
    const int currentAdmissions = std::clamp(o.currentAdmissions, 0, std::min(o.admissions, o.patients));
    if (!ensureSchema(dataDir))
        throw db::DbError(QStringLiteral("%1 already holds databases; large data is generated into a new folder.")
                              .arg(dataDir));
    {
        auto conn = openEmbedded(dataDir);
        seedDemoData(*conn);
    }

    Db db(databaseFile(dataDir, QStringLiteral("Velmora")));
    for (const QString& name : databaseNames().mid(1)) {
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(name).toUtf8();
        Stmt attach(db, sql.constData());
        attach.text(1, databaseFile(dataDir, name).toUtf8()).run();
    }
    // Only this connection works without syncs and with its rollback journal in
    // memory: the folder is new, and a crash while generating means generating again.
    for (const QString& schema : QStringList{ QStringLiteral("main") } + databaseNames().mid(1)) {
        db.exec(QStringLiteral("PRAGMA %1.synchronous=OFF").arg(schema));
        db.exec(QStringLiteral("PRAGMA %1.journal_mode=MEMORY").arg(schema));
        db.exec(QStringLiteral("PRAGMA %1.cache_size=-100000").arg(schema));
    }

    // masters the generated rows refer to
    QVector<Room> rooms;
    {
        Stmt q(db, "SELECT RoomID, RoomClassID, Beds FROM BUILD_FILE.tbCoRoom ORDER BY RoomID");
        while (q.row())
            for (int b = 0, beds = std::max(1, int(q.colReal(2))); b < beds; ++b)
                rooms.append({ q.col(0), q.col(1).at(0) - 'A' });
    }
    QVector<QByteArray> doctors, employees, diets, stations;
    {
        Stmt q(db, "SELECT DoctorID FROM BUILD_FILE.tbCoDoctor ORDER BY DoctorID");
        while (q.row())
            doctors << q.col(0);
        Stmt e(db, "SELECT EMPLOYEEID FROM PASSWORD.tbPasswordMaster ORDER BY EMPLOYEEID");
        while (e.row())
            employees << e.col(0);
        Stmt d(db, "SELECT DietID FROM BUILD_FILE.tbCoDiet ORDER BY DietID");
        while (d.row())
            diets << d.col(0);
        Stmt s(db, "SELECT StationID FROM BUILD_FILE.tbCoStation ORDER BY StationID");
        while (s.row())
            stations << s.col(0);
    }
    QVector<Exam> exams;
    {
        Stmt q(db, "SELECT e.RevenueID, e.Code, e.Description, e.SectionCode, r.RateClass, r.Amount FROM "
                   "STATION.tbNurseExam e JOIN STATION.tbNurseExamRate r ON r.RevenueID = e.RevenueID AND r.Code = "
                   "e.Code WHERE e.Status = 'A' ORDER BY e.RevenueID, e.Code, r.RateClass");
        while (q.row()) {
            if (exams.isEmpty() || exams.last().dept != q.col(0) || exams.last().code != q.col(1))
                exams.append({ q.col(0), q.col(1), q.col(2), q.col(3), { 0, 0, 0, 0, 0 } });
            const int cls = q.col(4).at(0) - 'A';
            if (cls >= 0 && cls < 5)
                exams.last().price[cls] = q.colReal(5);
        }
    }
    if (rooms.isEmpty() || doctors.isEmpty() || exams.isEmpty() || employees.isEmpty())
        throw db::DbError(QStringLiteral("The demo master files are missing; cannot generate."));

    Rng rng(o.seed);
    const Moment now(QDate::currentDate(), QTime(8, 0));
    const Moment start = now.addDays(-5 * 365);
    const qint64 span = start.secsTo(now);

    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Secondary indexes are built once at the end, which is much quicker than
        // keeping them up to date row by row.
        QStringList rebuild;
        for (const auto& [schema, table] : { std::pair{ "PATIENT_DATA", "tbMaster" }, std::pair{ "PATIENT_DATA", "tbPatient" },
                                             std::pair{ "PATIENT_DATA", "tbOutPatient" },
                                             std::pair{ "STATION", "tbNurseLogBook" } }) {
            const QByteArray sql = QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND "
                                                  "tbl_name = ? AND sql IS NOT NULL").arg(QLatin1String(schema)).toUtf8();
            Stmt q(db, sql.constData());
            q.text(1, table);
            QStringList names;
            while (q.row()) {
                names << QString::fromUtf8(q.col(0));
                static const QRegularExpression head(
                    QStringLiteral(R"(^\s*(CREATE\s+(UNIQUE\s+)?INDEX\s+(IF\s+NOT\s+EXISTS\s+)?))"),
                    QRegularExpression::CaseInsensitiveOption);
                rebuild << QString::fromUtf8(q.col(1)).replace(head, QStringLiteral("\\1%1.").arg(QLatin1String(schema)));
            }
            for (const QString& n : names)
                db.exec(QStringLiteral("DROP INDEX %1.%2").arg(QLatin1String(schema), n));
        }

        // patients
        QVector<QByteArray> hosp(o.patients);
        QVector<QDate> birth(o.patients);
        {
            Stmt ins(db, "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                         "BloodType, CivilStatus, HouseStreet, Barangay, Town, Province, AccountNum, SeniorCitizen, "
                         "Allergies, ContactNumber) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            for (int i = 0; i < o.patients; ++i) {
                hosp[i] = QByteArray::number(2000001 + i);
                const bool male = rng.chance(52);
                birth[i] = QDate(1935 + rng.below(85), 1 + rng.below(12), 1 + rng.below(28));
                const int age = now.date().year() - birth[i].year();
                ins.text(1, hosp[i]).text(2, pick(rng, kLast)).text(3, male ? pick(rng, kFirstMale) : pick(rng, kFirstFemale))
                    .text(4, pick(rng, kLast)).text(5, male ? "M" : "F").text(6, birth[i].toString(Qt::ISODate).toLatin1())
                    .text(7, pick(rng, kBlood)).text(8, QByteArray::number(age < 25 ? 1 : 1 + rng.below(4)))
                    .text(9, QByteArray::number(1 + rng.below(999)) + ' ' + pick(rng, kStreets))
                    .text(10, pick(rng, kBarangays)).text(11, pick(rng, kTowns)).text(12, "Velmora")
                    .text(13, rng.chance(10) ? QByteArray("C010") + QByteArray::number(1 + rng.below(4)) : hosp[i])
                    .num(14, age >= 60 ? 1 : 0);
                if (rng.chance(8))
                    ins.text(15, rng.chance(50) ? "Penicillin" : "Sulfa drugs");
                else
                    ins.null(15);
                ins.text(16, "0917" + QByteArray::number(1000000 + rng.below(8999999))).run();
            }
        }

        // the clearance records of admissions and visits
        Stmt rec(db, "INSERT INTO PATIENT_DATA.tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra, OkeyPH, OkeyCS, "
                     "OkeyHM, OkeyDI, DietID) VALUES (?,?,?,?,?,?,?,?,?)");

        // in-patient admissions: numbered in date order; the most recent are still in
        QVector<Adm> visits;
        visits.reserve(o.admissions + o.outPatients);
        {
            Stmt ins(db, "INSERT INTO PATIENT_DATA.tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, "
                         "AttendingDr1, AttendingDr2, Age, AccountNum, Company, HowAdmitted, AdmittingDiagnosis, "
                         "ChiefComplaint, AdmittingImpression, Latecharges, Okeylab, Okeyxray, Okeyultra, OkeyAU, OkeyCT, "
                         "OkeyHS, OkeyNU, OkeyPT, OkeyRTS) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,?)");
            QVector<int> busy; // patients currently admitted: one admission at a time
            for (int k = 0; k < o.admissions; ++k) {
                Adm a;
                a.inPatient = true;
                a.id = QByteArray::number(3000001 + k);
                const bool current = k >= o.admissions - currentAdmissions;
                int p = rng.below(std::max(1, o.patients));
                if (current) {
                    while (std::find(busy.begin(), busy.end(), p) != busy.end())
                        p = (p + 1) % o.patients;
                    busy << p;
                }
                a.hosp = hosp[p];
                a.adm = current ? now.addSecs(-rng.below(20 * 86400))
                                : start.addSecs(span * k / std::max(1, o.admissions) + rng.below(3600));
                if (!current)
                    a.dcr = a.adm.addSecs(86400 * (1 + rng.below(12)) + rng.below(40000));
                const Room& room = rooms[rng.below(int(rooms.size()))];
                a.cls = room.cls;
                a.doctor = doctors[rng.below(int(doctors.size()))];
                const auto& dx = kDiagnoses[rng.below(kDiagnosisCount)];
                const bool billed = !current || rng.chance(3);
                ins.text(1, a.id).text(2, a.hosp).text(3, stamp(a.adm));
                a.dcr.isValid() ? ins.text(4, stamp(a.dcr)) : ins.null(4);
                billed ? ins.text(5, stamp(a.dcr.isValid() ? a.dcr.addSecs(-3600) : now)) : ins.null(5);
                ins.text(6, room.id).text(7, a.doctor).text(8, doctors[rng.below(int(doctors.size()))])
                    .text(9, QByteArray::number(std::max(0, a.adm.date().year() - birth[p].year())))
                    .text(10, a.hosp).null(11).text(12, QByteArray::number(1 + rng.below(4)))
                    .text(13, dx[0]).text(14, dx[1]).text(15, dx[2]);
                for (int f = 16; f <= 24; ++f)
                    ins.num(f, rng.chance(96) ? 1 : 0);
                ins.run();
                rec.text(1, a.id);
                for (int f = 2; f <= 7; ++f)
                    rec.num(f, rng.chance(95) ? 1 : 0);
                rec.num(8, rng.chance(3) ? 1 : 0).text(9, diets[rng.below(int(diets.size()))]).run();
                visits << a;
            }
        }

        // out-patient visits
        {
            Stmt ins(db, "INSERT INTO PATIENT_DATA.tbOutPatient (IdNum, HospNum, AccountNum, PatientType, DoctorID1, "
                         "DoctorID2, DoctorID3, AdmDate, DcrDate, BillingDate, Company, Age, ChiefComplaint, HowAdmitted, "
                         "BloodPressure, Temperature, Weight, Latecharges) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)");
            for (int k = 0; k < o.outPatients; ++k) {
                Adm v;
                v.inPatient = false;
                v.id = QByteArray::number(700001 + k) + 'B';
                const int p = rng.below(std::max(1, o.patients));
                v.hosp = hosp[p];
                const bool today = k >= o.outPatients - std::max(1, o.outPatients / 500);
                v.adm = today ? now.addSecs(-rng.below(2 * 3600)) : start.addSecs(span * k / std::max(1, o.outPatients));
                if (!today)
                    v.dcr = v.adm.addSecs(3600 * (1 + rng.below(5)));
                v.cls = 0;
                v.doctor = doctors[rng.below(int(doctors.size()))];
                const bool walkIn = rng.chance(5);
                ins.text(1, v.id).text(2, v.hosp).text(3, v.hosp).text(4, walkIn ? "W" : "O").text(5, v.doctor).null(6)
                    .null(7).text(8, stamp(v.adm));
                v.dcr.isValid() ? ins.text(9, stamp(v.dcr)) : ins.null(9);
                v.dcr.isValid() ? ins.text(10, stamp(v.dcr)) : ins.null(10);
                ins.null(11).text(12, QByteArray::number(std::max(0, v.adm.date().year() - birth[p].year())))
                    .text(13, kDiagnoses[rng.below(kDiagnosisCount)][1]).text(14, "1")
                    .text(15, QByteArray::number(110 + rng.below(60)) + '/' + QByteArray::number(65 + rng.below(30)))
                    .text(16, "36." + QByteArray::number(rng.below(10)))
                    .text(17, QByteArray::number(40 + rng.below(50))).run();
                // the visit's clearance record, as billing keeps it for every visit
                rec.text(1, v.id);
                for (int f = 2; f <= 7; ++f)
                    rec.num(f, 1);
                rec.num(8, 0).null(9).run();
                visits << v;
            }
        }

        // request lines, spread over the visits; each within its stay
        int lines = 0;
        if (!visits.isEmpty() && o.requestLines > 0) {
            Stmt ins(db, "INSERT INTO STATION.tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Amount, Quantity, "
                         "Dosage, SectionCode, RequestDate, RevenueID, DoctorID, Reference, UserID, Remarks, Description, "
                         "StationID, Stat, IsGeneric, RecordStatus, ProcessDate, ProcessBy, ResultDate, ResultBy, "
                         "CancelDate, CancelBy) VALUES (?,?,?,?,?,1,' ',?,?,?,?,' ',?,?,?,?,?,'0',?,?,?,?,?,?,?)");
            for (; lines < o.requestLines; ++lines) {
                const Adm& a = visits[rng.below(int(visits.size()))];
                const Exam& e = exams[rng.below(int(exams.size()))];
                const qint64 stay = a.dcr.isValid() ? std::max<qint64>(60, a.adm.secsTo(a.dcr)) : std::max<qint64>(60, a.adm.secsTo(now));
                const Moment when = a.adm.addSecs(rng.below(int(std::min<qint64>(stay, 0x7fffffff))));
                const bool open = !a.dcr.isValid();
                // Old requests are done or cancelled; open stays still have some pending.
                const int roll = rng.below(100);
                const char* status = open ? (roll < 40 ? " " : roll < 70 ? "P" : roll < 95 ? "R" : "C")
                                          : (roll < 90 ? "R" : roll < 97 ? "P" : "C");
                const QByteArray user = employees[rng.below(int(employees.size()))];
                ins.text(1, a.hosp).text(2, a.id).text(3, a.inPatient ? "I" : "O").text(4, e.code)
                    .real(5, e.price[a.cls]);
                e.section.isEmpty() ? ins.text(6, "") : ins.text(6, e.section);
                ins.text(7, stamp(when)).text(8, e.dept).text(9, a.doctor).text(10, user)
                    .text(11, rng.chance(15) ? "Please fast for 8 hours" : "").text(12, e.desc)
                    .text(13, stations[rng.below(int(stations.size()))]).text(14, rng.chance(10) ? "Y" : "N")
                    .text(15, status);
                const Moment processed = when.addSecs(600 + rng.below(7200));
                const Moment resulted = processed.addSecs(1800 + rng.below(86400));
                const bool p = *status == 'P' || *status == 'R';
                const bool r = *status == 'R';
                const bool c = *status == 'C';
                p ? ins.text(16, stamp(processed)).text(17, "MEDTECH") : ins.null(16).null(17);
                r ? ins.text(18, stamp(resulted)).text(19, "PATHOLOGIST") : ins.null(18).null(19);
                c ? ins.text(20, stamp(processed)).text(21, user) : ins.null(20).null(21);
                ins.run();
            }
        }
        for (const QString& create : rebuild)
            db.exec(create);
        db.exec(QStringLiteral("COMMIT"));
        db.exec(QStringLiteral("ANALYZE"));

        GeneratorResult result;
        result.patients = o.patients;
        result.admissions = o.admissions;
        result.outPatients = o.outPatients;
        result.requestLines = lines;
        result.milliseconds = timer.elapsed();
        return result;
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace hisdb
