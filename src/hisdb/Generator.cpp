/*
 * Fills a new data folder with years of generated hospital data, the same rows for the same
 * options and seed on the same day. generateLargeData lets the program fill the schema and demo
 * data and runs makeHistoryTemplates, closes that connection, then writes straight through the
 * sqlite3 C API (Db, Stmt) in one immediate transaction. It writes patients, admissions,
 * out-patient visits and request lines drawn from Rng, then calls generateHistory, whose Family
 * objects copy template rows per key onto generated registrations and days. Secondary indexes are
 * dropped before the writing and rebuilt before the commit; any exception rolls the transaction
 * back and is thrown on.
 */
#include "Generator.h"
#include "EmbeddedDatabases.h"
#include "platform/db/Contract.h"
#include "platform/db/TextFolding.h"
#include "assessment/CashPatients.h"
#include "charges/ChargeSaving.h"
#include "platform/components/DrugMaster.h"
#include "receivables/ReceivableSaving.h"
#include "treatment/record/HemoMain.h"
#include "platform/db/DbError.h"
#include <QDate>
#include <QTime>
#include <cstdio>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QVector>
#include <sqlite3.h>
#include <algorithm>
#include <array>
#include <functional>

namespace hisdb {

namespace {

// ---- a thin layer over the sqlite3 C API: the generator writes millions of rows

class Db {
public:
    // Opens read-write without SQLITE_OPEN_CREATE, so the main file must already exist;
    // generateLargeData calls ensureSchema first for that reason. A failed open throws a
    // db::DbError carrying SQLite's message.
    explicit Db(const QString& mainFile)
    {
        if (sqlite3_open_v2(mainFile.toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("Cannot open %1").arg(mainFile));
        // Waits up to 30 seconds on a locked file instead of failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(m_h, 30000);
        db::installTextFolding(m_h);
    }
    ~Db() { sqlite3_close(m_h); }
    // Each Db owns its handle and closes it in the destructor; copying is deleted so no two
    // objects close the same handle.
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
    // Throws with the caller's context and the handle's last error message; Stmt reports its
    // failures through it too, so every error reads the same way.
    [[noreturn]] void fail(const QString& what) const
    {
        throw db::DbError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(m_h))));
    }

private:
    sqlite3* m_h = nullptr;
};

class Stmt {
public:
    // Prepares `sql` once; an insert then reuses it row after row through the binders and run(). A
    // failed prepare throws with the SQL text as context.
    Stmt(Db& db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_st, nullptr) != SQLITE_OK)
            db.fail(QString::fromUtf8(sql));
    }
    ~Stmt() { sqlite3_finalize(m_st); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Binders take 1-based parameter numbers and return *this so calls chain. SQLITE_TRANSIENT
    // makes SQLite copy the bytes, which matters because callers bind temporaries such as the
    // QByteArray from stamp() that die at the end of the full expression.
    Stmt& text(int i, const QByteArray& v) { sqlite3_bind_text(m_st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT); return *this; }
    Stmt& text(int i, const char* v) { sqlite3_bind_text(m_st, i, v, -1, SQLITE_TRANSIENT); return *this; }
    Stmt& num(int i, qint64 v) { sqlite3_bind_int64(m_st, i, v); return *this; }
    Stmt& real(int i, double v) { sqlite3_bind_double(m_st, i, v); return *this; }
    Stmt& null(int i) { sqlite3_bind_null(m_st, i); return *this; }
    // Steps an insert or update once; anything other than SQLITE_DONE, including a statement that
    // yields a row, throws. The reset readies the statement for the next row while the old
    // bindings stay, so each caller binds every parameter again before the next run.
    void run()
    {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            m_db.fail(QStringLiteral("insert"));
        sqlite3_reset(m_st);
    }
    // Steps to the next result row; returns false at the end and also on an error, which is not
    // reported. The statement is never reset here, so a reading Stmt serves one pass.
    bool row() { return sqlite3_step(m_st) == SQLITE_ROW; }
    // Copies a column as the bytes of its text form; a NULL gives an empty array, so callers
    // cannot tell NULL from an empty text.
    QByteArray col(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        return p ? QByteArray(p, sqlite3_column_bytes(m_st, i)) : QByteArray();
    }
    double colReal(int i) const { return sqlite3_column_double(m_st, i); }
    sqlite3_stmt* handle() const { return m_st; }

private:
    Db& m_db;
    sqlite3_stmt* m_st = nullptr;
};

// xorshift: quick, and the same sequence for the same seed everywhere
struct Rng {
    quint64 s;
    // The seed is multiplied and xored with fixed constants, so even seed 0 gives a nonzero start,
    // and one step is taken before the first value is handed out.
    explicit Rng(unsigned seed) : s(0x9E3779B97F4A7C15ull ^ (quint64(seed) * 0xBF58476D1CE4E5B9ull)) { next(); }
    // One xorshift step with shifts 13, 7 and 17: each call advances the state and returns the new
    // state itself.
    quint64 next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // A value in [0, n) as the remainder of the next value; n must be positive. Example: below(12)
    // gives 0 to 11, which callers add 1 to for months.
    int below(int n) { return int(next() % quint64(n)); }
    // True in about `percent` of 100 calls: chance(70) holds when below(100) returns 0 to 69.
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
// Each diagnosis row holds, in order, the admitting diagnosis, the chief complaint and the
// admitting impression; out-patient visits take only the middle one.
constexpr int kDiagnosisCount = int(sizeof(kDiagnoses) / sizeof(kDiagnoses[0]));

// Picks a uniform element of a fixed array; the size comes from the array's type, so lists can
// grow without a count kept by hand.
template <typename T, int N> const T& pick(Rng& r, const T (&a)[N]) { return a[r.below(N)]; }

// A wall-clock time as seconds from the start of the Julian calendar: cheap to
// add to and to print, which matters for millions of rows.
class Moment {
public:
    Moment() = default;
    // The Julian day times 86400 plus whole seconds of the time; milliseconds are dropped.
    // Example: 08:00 on a day adds 28800 to that day's number times 86400.
    Moment(const QDate& d, const QTime& t) : m_s(d.toJulianDay() * 86400 + t.msecsSinceStartOfDay() / 1000) {}
    // The default of -1 marks no moment, such as the discharge of a patient still in; any real
    // date gives a large positive value.
    bool isValid() const { return m_s >= 0; }
    Moment addSecs(qint64 secs) const { Moment m; m.m_s = m_s + secs; return m; }
    Moment addDays(qint64 days) const { return addSecs(days * 86400); }
    qint64 secsTo(const Moment& o) const { return o.m_s - m_s; }
    // Integer division splits the seconds back into day and second of day, which is right for the
    // non-negative values every valid Moment has.
    QDate date() const { return QDate::fromJulianDay(m_s / 86400); }
    int secondOfDay() const { return int(m_s % 86400); }
    bool operator<(const Moment& o) const { return m_s < o.m_s; }

private:
    qint64 m_s = -1;
};

// Prints a moment as "YYYY-MM-DD hh:mm:ss", the form the date columns are written in. Example:
// second of day 30661 gives 08:31:01, as 30661/3600 = 8, 30661/60%60 = 31 and 30661%60 = 1.
QByteArray stamp(const Moment& m)
{
    int y, mo, d;
    m.date().getDate(&y, &mo, &d);
    const int s = m.secondOfDay();
    char buf[32];
    const int n = snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, s / 3600, s / 60 % 60, s % 60);
    return QByteArray(buf, n);
}

// An exam of the nurse exam master with one price per room class A to E (index 0 to 4); a class
// with no rate stays 0.
struct Exam { QByteArray dept, code, desc, section; double price[5]; };
// One entry per bed of a room, so rooms with more beds are drawn more often; cls is the room class
// letter minus 'A'.
struct Room { QByteArray id; int cls; };
// A generated registration: id is the admission or visit number, hosp the patient's hospital
// number, dcr stays invalid while the patient is still in, and patient indexes the names and birth
// dates.
struct Adm { QByteArray id, hosp, doctor; Moment adm, dcr; int cls; bool inPatient; int patient = -1; };


// ---- history: years of the unit's work, as copies of the demo's own rows ----
//
// Every kind of row a road writes is copied from the rows the demo (and a few
// saves run on it, see makeHistoryTemplates) holds, onto generated patients and
// days: so the generated rows have the columns and the values of the real ones,
// whatever columns the tables have by then. A family is the set of tables whose
// rows belong together under one key (a charge slip's lines, stock movements,
// billing and print rows under its number); copying a template key copies all
// its rows with the key, the patient, the day and the numbers replaced.

// How a column of a copied row is filled.
enum class Fill : quint8 { Keep, Key, Slot1, Slot2, Slot1Always, Admission, Hospital, Kind, Name, Last, First, Middle };

// A stored value; a text that starts with a date (YYYY-MM-DD or MM/DD/YYYY)
// keeps its day apart, so that a copy can move it.
struct Cell {
    enum Type : quint8 { Null, Int, Real, Text };
    Type type = Null;
    // Meaningful only when day is set: true for YYYY-MM-DD, false for MM/DD/YYYY, so dateText
    // writes a moved date back in the form it was read in.
    bool iso = true;
    qint64 i = 0;
    double d = 0;
    qint64 day = 0;    // Julian day of a date text, else 0
    QByteArray text;   // the text; of a date text, what follows the date
};

// Reads one column of the current row with its stored type. A text whose first ten characters form
// a valid date keeps its Julian day in day and only the rest in text. Example: "2023-05-07
// 10:00:00" gives the day of 7 May 2023 and " 10:00:00"; "05/07/2023" gives the same day, iso
// false and an empty rest.
Cell readCell(sqlite3_stmt* st, int col)
{
    Cell c;
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return c;
    case SQLITE_INTEGER: c.type = Cell::Int; c.i = sqlite3_column_int64(st, col); return c;
    case SQLITE_FLOAT: c.type = Cell::Real; c.d = sqlite3_column_double(st, col); return c;
    default: break;
    }
    c.type = Cell::Text;
    c.text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
    const QByteArray& t = c.text;
    auto digits = [&](int from, int n) {
        for (int k = from; k < from + n; ++k)
            if (k >= t.size() || t[k] < '0' || t[k] > '9')
                return false;
        return true;
    };
    QDate d;
    if (t.size() >= 10 && digits(0, 4) && t[4] == '-' && digits(5, 2) && t[7] == '-' && digits(8, 2)) {
        d = QDate(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
        c.iso = true;
    } else if (t.size() >= 10 && digits(0, 2) && t[2] == '/' && digits(3, 2) && t[5] == '/' && digits(6, 4)) {
        d = QDate(t.mid(6, 4).toInt(), t.left(2).toInt(), t.mid(3, 2).toInt());
        c.iso = false;
    }
    // Digits shaped like a date but naming none, such as "2023-13-40", leave the QDate invalid;
    // the cell then stays plain text with day 0 and is copied unchanged.
    if (d.isValid()) {
        c.day = d.toJulianDay();
        c.text = t.mid(10);
    }
    return c;
}

// Writes the cell's date moved by `shift` days in its own form and appends the rest. Example: 7
// May 2023 in ISO form, shift 3, rest " 10:00:00" gives "2023-05-10 10:00:00".
QByteArray dateText(const Cell& c, qint64 shift)
{
    int y, m, d;
    QDate::fromJulianDay(c.day + shift).getDate(&y, &m, &d);
    char buf[16];
    const int n = c.iso ? snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d) : snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
    return QByteArray(buf, n) + c.text;
}

// Who a copy belongs to.
struct Party {
    QByteArray id, hosp, last, first, middle;
    // Written only into patient-type columns whose template value is "I" or "O".
    char kind = 'I'; // 'I' in-patient, 'O' out-patient
};

// A table of a family: its key column, and the columns numbered into each copy.
struct CopySpec {
    // Schema and table joined by a dot; load splits them at the first dot, and the schema is also
    // used to find the table's columns and indexes.
    const char* table; // as SQLite names it here: main.x for the unit's own database
    // The column that groups a table's rows into template keys; a table without it is left out of
    // the family.
    const char* key;
    // Optional columns that take the copy's slot values, but only where the template row holds a
    // value.
    const char* slot1 = nullptr;
    const char* slot2 = nullptr;
    const char* slot1Always = nullptr; // takes slot 1 even where the template has no value
};

// Holds, for each table of a family, every template key's rows in memory and a prepared insert;
// copy() writes them back under a new key. The first table decides which keys are templates and
// whose rows count as written. The rows are read once at construction, so rows saved later are not
// seen, and every table must be reachable through `db`'s attached schemas.
class Family {
public:
    // useKey, when given, filters the template keys; keys found only in later tables are never
    // templates, though their rows are loaded and copied with a template key that shares them.
    Family(Db& db, std::initializer_list<CopySpec> specs, std::function<bool(const QByteArray&)> useKey = {})
    {
        for (const CopySpec& spec : specs)
            load(db, spec);
        if (m_tables.empty())
            return;
        // Template keys: those of the first table, in their order.
        for (const QByteArray& k : m_tables.front().order)
            if (!useKey || useKey(k))
                keys << k;
        // The base day of a key is its earliest date in any cell of any of its rows, across all
        // tables. copy() moves every date by the same amount, so the earliest lands on the copy's
        // day and the gaps between dates are kept; a key with no date keeps base 0 and no shift.
        for (const Copy& t : m_tables)
            for (auto it = t.groups.cbegin(); it != t.groups.cend(); ++it)
                for (const auto& row : it.value())
                    for (const Cell& c : row)
                        if (c.day && (!m_baseDay.value(it.key()) || c.day < m_baseDay.value(it.key())))
                            m_baseDay[it.key()] = c.day;
    }

    // The template keys, in the order the first table's rows were read, so choices by index do not
    // depend on hash order.
    QVector<QByteArray> keys;

    // The registration of the key's rows, 'I' or 'O' (0 when it has none).
    char kindOf(Db& db, const QByteArray& key) const
    {
        // Takes the registration number from the first table that has an IdNum column and rows for
        // the key, and looks it up among admissions first, then out-patient visits. Two statements
        // are prepared per call, which is affordable because it runs once per template key.
        for (const Copy& t : m_tables) {
            const int at = t.idColumn;
            const auto rows = t.groups.value(key);
            if (at < 0 || rows.isEmpty() || rows.first()[at].type != Cell::Text)
                continue;
            Stmt in(db, "SELECT 1 FROM PATIENT_DATA.tbPatient WHERE IdNum = ?");
            if (in.text(1, rows.first()[at].text).row())
                return 'I';
            Stmt out(db, "SELECT 1 FROM PATIENT_DATA.tbOutPatient WHERE IdNum = ?");
            if (out.text(1, rows.first()[at].text).row())
                return 'O';
            return 0;
        }
        return 0;
    }

    // Whether the named table, given without schema and matched ignoring case, holds rows for the
    // key; false when the table is not part of the family.
    bool has(const QByteArray& key, const char* table) const
    {
        for (const Copy& t : m_tables)
            if (qstricmp(t.name.constData(), table) == 0)
                return t.groups.contains(key);
        return false;
    }

    // Copies the key's rows for `who` on `day`, under `newKey`; answers the rows
    // written into the family's first table.
    int copy(const QByteArray& key, const Party& who, qint64 day, const QByteArray& newKey,
             const QByteArray& slot1 = {}, const QByteArray& slot2 = {})
    {
        // With base B and day D every date moves by D - B. Example: rows dated 10 and 12 March
        // copied onto 1 June land on 1 and 3 June.
        const qint64 base = m_baseDay.value(key);
        const qint64 shift = base ? day - base : 0;
        // Names are written "LAST, FIRST", without the middle name.
        const QByteArray name = who.last + ", " + who.first;
        int written = 0;
        for (Copy& t : m_tables) {
            const auto it = t.groups.constFind(key);
            if (it == t.groups.cend())
                continue;
            for (const auto& row : it.value()) {
                for (int c = 0; c < row.size(); ++c) {
                    const Cell& v = row[c];
                    const int at = c + 1;
                    // Key, Slot1Always and the three name parts always replace the value; the
                    // slots, Admission, Hospital and Name replace only a non-null value, so a
                    // column the template leaves empty stays empty; Kind replaces only "I" or "O".
                    // Anything not replaced falls through to the stored value below.
                    switch (t.fills[c]) {
                    case Fill::Key: t.insert->text(at, newKey); continue;
                    case Fill::Slot1: if (v.type != Cell::Null) { t.insert->text(at, slot1); continue; } break;
                    case Fill::Slot2: if (v.type != Cell::Null) { t.insert->text(at, slot2); continue; } break;
                    case Fill::Slot1Always: t.insert->text(at, slot1); continue;
                    case Fill::Admission: if (v.type != Cell::Null) { t.insert->text(at, who.id); continue; } break;
                    case Fill::Hospital: if (v.type != Cell::Null) { t.insert->text(at, who.hosp); continue; } break;
                    case Fill::Kind:
                        if (v.type == Cell::Text && (v.text == "I" || v.text == "O")) {
                            t.insert->text(at, QByteArray(1, who.kind));
                            continue;
                        }
                        break;
                    case Fill::Name: if (v.type != Cell::Null) { t.insert->text(at, name); continue; } break;
                    case Fill::Last: t.insert->text(at, who.last); continue;
                    case Fill::First: t.insert->text(at, who.first); continue;
                    case Fill::Middle: t.insert->text(at, who.middle); continue;
                    case Fill::Keep: break;
                    }
                    switch (v.type) {
                    case Cell::Null: t.insert->null(at); break;
                    case Cell::Int: t.insert->num(at, v.i); break;
                    case Cell::Real: t.insert->real(at, v.d); break;
                    // Date texts are moved by the shift; every other value goes back exactly as it
                    // was read.
                    case Cell::Text: t.insert->text(at, v.day ? dateText(v, shift) : v.text); break;
                    }
                }
                // The prepared INSERT OR IGNORE drops a row that breaks a unique constraint
                // without an error, and such a row is still counted below.
                t.insert->run();
                // Only rows of the first table are counted, and that is what callers add to their
                // totals, such as charge lines or stock card rows.
                if (&t == &m_tables.front())
                    ++written;
            }
        }
        return written;
    }

    // The tables the family writes, as schema and table.
    QVector<QPair<QByteArray, QByteArray>> tables() const
    {
        QVector<QPair<QByteArray, QByteArray>> out;
        for (const Copy& t : m_tables)
            out.append({ t.schema, t.name });
        return out;
    }

private:
    struct Copy {
        QByteArray schema, name;
        // One fill per entry of the loaded columns, in the same order as the insert's parameters.
        QVector<Fill> fills;
        int idColumn = -1; // the registration's number
        // Template rows by key text; a numeric key is stored as its decimal text.
        QHash<QByteArray, QVector<QVector<Cell>>> groups;
        // Keys in first-seen order, kept apart from the hash whose order is not fixed.
        QVector<QByteArray> order;
        std::unique_ptr<Stmt> insert;
    };

    // The table's columns as they stand (its own row number left out), the
    // fill of each, and its rows grouped by key. A table or key column that is
    // not there is left out.
    void load(Db& db, const CopySpec& spec)
    {
        Copy t;
        const QByteArray full(spec.table);
        t.schema = full.left(full.indexOf('.'));
        t.name = full.mid(full.indexOf('.') + 1);
        QVector<QByteArray> columns;
        {
            const QByteArray sql = "SELECT name, pk, upper(type) FROM " + t.schema + ".pragma_table_info('" + t.name + "')";
            Stmt info(db, sql.constData());
            int pks = 0;
            QByteArray rowid;
            while (info.row()) {
                columns << info.col(0);
                if (info.col(1) != "0") {
                    ++pks;
                    if (info.col(2) == "INTEGER")
                        rowid = info.col(0);
                }
            }
            // A single INTEGER primary key is the row id: leaving it out lets each copy get a new
            // id instead of clashing with the template's. A composite key, or a single key of
            // another type, is kept and copied.
            if (pks == 1 && !rowid.isEmpty())
                columns.removeOne(rowid);
        }
        // Finds a column ignoring case; a null name never matches, so absent slots give -1 and
        // match no column.
        auto named = [&](const char* n) {
            for (int c = 0; c < columns.size(); ++c)
                if (n && qstricmp(columns[c].constData(), n) == 0)
                    return c;
            return -1;
        };
        const int key = named(spec.key);
        if (key < 0)
            return;
        // The first chain gives the key and slots their fills and IdNum the registration's fill.
        // The second chain runs after it: it records where IdNum is, and a column named hospnum,
        // patienttype, patientname, lastname, firstname or middlename takes that fill even when it
        // is also the key or a slot.
        for (int c = 0; c < columns.size(); ++c) {
            const QByteArray n = columns[c].toLower();
            Fill f = Fill::Keep;
            if (c == key)
                f = Fill::Key;
            else if (c == named(spec.slot1))
                f = Fill::Slot1;
            else if (c == named(spec.slot2))
                f = Fill::Slot2;
            else if (c == named(spec.slot1Always))
                f = Fill::Slot1Always;
            else if (n == "idnum")
                f = Fill::Admission;
            if (n == "idnum")
                t.idColumn = c;
            else if (n == "hospnum")
                f = Fill::Hospital;
            else if (n == "patienttype")
                f = Fill::Kind;
            else if (n == "patientname")
                f = Fill::Name;
            else if (n == "lastname")
                f = Fill::Last;
            else if (n == "firstname")
                f = Fill::First;
            else if (n == "middlename")
                f = Fill::Middle;
            t.fills << f;
        }
        // Column names are double-quoted, and there is one placeholder per column in the same
        // order.
        QByteArray list, marks;
        for (const QByteArray& c : columns) {
            list += (list.isEmpty() ? "\"" : ", \"") + c + '"';
            marks += marks.isEmpty() ? "?" : ",?";
        }
        {
            const QByteArray sql = "SELECT " + list + " FROM " + full;
            Stmt rows(db, sql.constData());
            while (rows.row()) {
                QVector<Cell> r;
                r.reserve(columns.size());
                for (int c = 0; c < columns.size(); ++c)
                    r << readCell(rows.handle(), c);
                // A row without a key belongs to no template and is not kept.
                if (r[key].type == Cell::Null)
                    continue;
                const QByteArray k = r[key].type == Cell::Text ? r[key].text : QByteArray::number(r[key].i);
                if (!t.groups.contains(k))
                    t.order << k;
                t.groups[k] << r;
            }
        }
        // OR IGNORE lets a copy skip rows that clash with a unique index instead of failing the
        // whole generation.
        const QByteArray sql = "INSERT OR IGNORE INTO " + full + " (" + list + ") VALUES (" + marks + ")";
        t.insert = std::make_unique<Stmt>(db, sql.constData());
        m_tables.push_back(std::move(t));
    }

    std::vector<Copy> m_tables;
    QHash<QByteArray, qint64> m_baseDay;
};

// Drops the secondary indexes of a table and keeps their statements in `rebuild`:
// they are built once at the end, which is much quicker than keeping them up to
// date row by row.
void dropIndexes(Db& db, const QByteArray& schema, const QByteArray& table, QStringList* rebuild)
{
    // Only indexes with SQL text are dropped; the automatic ones SQLite keeps for PRIMARY KEY and
    // UNIQUE constraints have none, so they stay and keep enforcing those constraints while rows
    // are written.
    const QByteArray sql = "SELECT name, sql FROM " + schema + ".sqlite_master WHERE type = 'index' AND "
                           "tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL";
    Stmt q(db, sql.constData());
    q.text(1, table);
    QStringList names;
    while (q.row()) {
        names << QString::fromUtf8(q.col(0));
        // The schema is put before the index name, because the rebuilt statement runs on a
        // connection where the table's database is attached under that name. Example: "CREATE
        // INDEX ixHosp ON tbPatient (HospNum)" with schema PATIENT_DATA becomes "CREATE INDEX
        // PATIENT_DATA.ixHosp ON tbPatient (HospNum)".
        static const QRegularExpression head(QStringLiteral(R"(^\s*(CREATE\s+(UNIQUE\s+)?INDEX\s+(IF\s+NOT\s+EXISTS\s+)?))"),
                                             QRegularExpression::CaseInsensitiveOption);
        *rebuild << QString::fromUtf8(q.col(1)).replace(head, QStringLiteral("\\1%1.").arg(QString::fromLatin1(schema)));
    }
    // The names are collected first and dropped only after the query over sqlite_master has been
    // read to its end.
    for (const QString& n : names)
        db.exec(QStringLiteral("DROP INDEX %1.%2").arg(QString::fromLatin1(schema), n));
}

// A counter of the databases as it stands (its one row), and its new value.
qint64 counterValue(Db& db, const char* sql)
{
    // The first column of the first row as a number; no row, or a NULL such as max() over an empty
    // table, gives 0.
    Stmt q(db, sql);
    return q.row() ? q.col(0).toLongLong() : 0;
}

struct HistoryCounts {
    // Rows written into the logbook, the first table of the dialysis family.
    int dialysisRequests = 0;
    // Rows written into the charge table, the first table of the slips family.
    int chargeLines = 0;
    // The stock card's row count after the top-up loop, rows added by slips and receivables
    // included.
    int stockMovements = 0;
    // The admission number given the long list of charges, empty when none was.
    QByteArray longStay;
};

// Years of the unit's work on the generated registrations (see Family).
HistoryCounts generateHistory(Db& db, const GeneratorOptions& o, Rng& rng, const QVector<Adm>& visits,
                              const QVector<std::array<const char*, 3>>& names, const Moment& now, int longStayIndex,
                              QStringList* rebuild)
{
    HistoryCounts out;
    // With no registrations there is nothing to copy onto, and several draws below index `visits`
    // directly.
    if (visits.isEmpty())
        return out;
    // Each Family reads its template rows here, after the demo and makeHistoryTemplates wrote them
    // and before any copy; a table in several families, such as the stock card, is read once by
    // each.
    Family dialysis(db, { { "main.tbvelmoraLogbook", "RequestNum", "RefNum" },
                          { "main.tbVelmoraResultEntry", "RequestNum" },
                          { "main.tbVelmoraMonitor", "RequestNum" } });
    Family dialysisFile(db, { { "main.tbvelmoramasterfile", "HospNum" } });
    Family slips(db, { { "main.tbKidneyCharges", "RefNum", "RequestNum" },
                       { "INVENTORY.tbInvStockcard", "Refnum" },
                       { "INVENTORY.tq_StockCardMovement", "Refnum" },
                       { "BILLING.tbBillDailyBill", "Refnum" },
                       { "BILLING.tbBillOPDailyOut", "Refnum" },
                       { "main.tbKidneyPackageContent", "RefNum" } });
    Family receivables(db, { { "main.tbKidneyReceivableRequest", "RefNum" },
                             { "STATION.tbNursePatientCharges", "RefNum" },
                             { "BILLING.tbBillCashUpdate", "RefNum" },
                             { "INVENTORY.tbInvStockcard", "Refnum" },
                             { "INVENTORY.tq_StockCardMovement", "Refnum" },
                             // the register tells a receivable's stock lines from other wards' movements
                             { "main.tq_SlipNumber", "RefNum" } });
    Family assessments(db, { { "main.tbKidneyAssessment", "AssessmentNum" } });
    Family lab(db, { { "STATION.tbNurseLabResult", "Reference", "RequestNum" },
                     { "STATION.tbNurseLabResultLine", "Reference" } });
    Family heart(db, { { "STATION.tbNurseHeartResult", "RequestNum" } });
    Family department(db, { { "STATION.tbNurseDeptResult", "TransNo" } });
    Family therapy(db, { { "STATION.tbNursePTResult", "RefNo", "ReqNo" } });
    Family radiology(db, { { "RADIOLOGY.tbRadioResult", "TransNo" } });
    Family charts(db, { { "STATION.tbNurseVitalSigns", "IdNum" }, { "STATION.tbNurseProfile", "IDNum" },
                        { "main.tbhemosummarymeds", "IdNum" } });
    Family notices(db, { { "main.tbKidneyDischargeNotice", "IdNum" }, { "STATION.tbNurseDischargeOrder", "IdNum" },
                         { "STATION.tbNurseDeptClearance", "IdNum" } });
    Family wardRequests(db, { { "main.tbHemoNurseRequest", "RequestNum" } });
    Family cashPatients(db, { { "CLINICAL_AREA.tbPTCashPatient", "HospNum" } });
    Family walkIns(db, { { "PATIENT_DATA.tbWalkIn", "HospNum" } });
    Family stock(db, { { "INVENTORY.tbInvStockcard", "Refnum" }, { "INVENTORY.tq_StockCardMovement", "Refnum" } });
    // Cash receipts that have been charged: the history's are all done.
    Family receipts(db, { { "BILLING.tbCashCommunication", "RefNum", "RequestNum" },
                          { "BILLING.tbCashCommunicationItem", "RefNum", nullptr, nullptr, "ChargedRequest" },
                          { "main.tbKidneyCashCharges", "ORNumber", "RequestNum" } });
    {
        // A table shared by families enters the set once, so its indexes are dropped and their
        // statements kept once.
        QSet<QPair<QByteArray, QByteArray>> tables;
        for (const Family* f : { &dialysis, &dialysisFile, &slips, &receivables, &assessments, &lab, &heart, &department,
                                 &therapy, &radiology, &charts, &notices, &wardRequests, &cashPatients, &walkIns, &stock,
                                 &receipts })
            for (const auto& t : f->tables())
                tables.insert(t);
        for (const auto& [schema, table] : tables)
            dropIndexes(db, schema, table, rebuild);
    }

    // template keys by the registration they belong to
    auto byKind = [&](const Family& f, std::function<bool(const QByteArray&)> keep = {}) {
        // Splits a family's template keys into in-patient and out-patient ones; a key whose rows
        // name no known registration is dropped.
        std::array<QVector<QByteArray>, 2> k; // in, out
        for (const QByteArray& key : f.keys) {
            const char kind = f.kindOf(db, key);
            if (kind && (!keep || keep(key)))
                k[kind == 'I' ? 0 : 1] << key;
        }
        return k;
    };
    const auto slipKeys = byKind(slips);
    const auto receivableKeys = byKind(receivables);
    const auto assessmentKeys = byKind(assessments);
    // Done requests are the templates with a result entry; open ones have none.
    const auto doneKeys = byKind(dialysis, [&](const QByteArray& k) { return dialysis.has(k, "tbVelmoraResultEntry"); });
    const auto openKeys = byKind(dialysis, [&](const QByteArray& k) { return !dialysis.has(k, "tbVelmoraResultEntry"); });
    const auto chartKeys = byKind(charts);
    const auto noticeKeys = byKind(notices);
    const auto wardKeys = byKind(wardRequests);
    Family* const resultFamilies[] = { &lab, &heart, &department, &therapy, &radiology };
    std::array<std::array<QVector<QByteArray>, 2>, 5> resultKeys;
    for (int i = 0; i < 5; ++i)
        resultKeys[i] = byKind(*resultFamilies[i]);
    QVector<QByteArray> receiptKeys;
    // Only receipts that carry cash charge rows serve as templates, which makes every copied
    // receipt a charged one.
    for (const QByteArray& k : receipts.keys)
        if (receipts.has(k, "tbKidneyCashCharges"))
            receiptKeys << k;

    // the numbers the copies carry, after the ones the demo has drawn
    qint64 slip = counterValue(db, "SELECT ChargeSlip FROM main.tbKidneyChargeSlip");
    qint64 request = counterValue(db, "SELECT Labnum FROM main.tbKidneyChargeSlip");
    qint64 assessment = counterValue(db, "SELECT AssessmentNum FROM BILLING.tbAssessmentNum");
    qint64 cashPatient = counterValue(db, "SELECT max(Value) FROM CLINICAL_AREA.tbCashPatientCounter");
    qint64 walkIn = counterValue(db, "SELECT max(Value) FROM PATIENT_DATA.tbWalkInCounter");
    // One series shared by results, receipts, ward requests and stock references; each draw
    // increments it, so no two of these numbers share a value even across prefixes.
    qint64 serial = 1000000; // results, receipts, the wards' requests and stock references
    // The series continue from the counters' stored values. Example: with the slip counter at 500
    // the first two slips are "C500K" and "C501K"; requests read "TQ" followed by the request
    // counter.
    auto nextSlip = [&] { return "C" + QByteArray::number(slip++) + "K"; };
    auto nextRequest = [&] { return "TQ" + QByteArray::number(request++); };

    // Indexes into visits: [0] holds admissions, [1] out-patient visits.
    std::array<QVector<int>, 2> regs; // registrations by kind
    for (int i = 0; i < visits.size(); ++i)
        regs[visits[i].inPatient ? 0 : 1] << i;
    auto partyOf = [&](const Adm& a) {
        Party p;
        p.id = a.id;
        p.hosp = a.hosp;
        p.kind = a.inPatient ? 'I' : 'O';
        if (a.patient >= 0) {
            p.last = names[a.patient][0];
            p.first = names[a.patient][1];
            p.middle = names[a.patient][2];
        }
        return p;
    };
    // A random day from admission to discharge, or to today while still in, both ends included.
    // Example: admitted on day D and discharged on D+3 gives below(4), so one of D to D+3; the max
    // keeps the bound at least 1.
    auto dayIn = [&](const Adm& a) {
        const qint64 first = a.adm.date().toJulianDay();
        const qint64 last = (a.dcr.isValid() ? a.dcr : now).date().toJulianDay();
        return first + rng.below(int(std::max<qint64>(1, last - first + 1)));
    };
    // The templates for a registration of `kind`: its own kind's, else the
    // other kind's (the patient type is copied as the registration's).
    auto templatesFor = [](const std::array<QVector<QByteArray>, 2>& keys, int kind) -> const QVector<QByteArray>& {
        return keys[kind].isEmpty() ? keys[1 - kind] : keys[kind];
    };
    // a registration and a template for it
    auto choose = [&](const std::array<QVector<QByteArray>, 2>& keys, const Adm** a, QByteArray* key) {
        // Picks a kind at random, the other when none of it exists, then a random registration and
        // template. False when no template of either kind exists; the caller then skips that draw,
        // so totals can fall below the options.
        int kind = rng.below(2);
        if (regs[kind].isEmpty())
            kind = 1 - kind;
        const QVector<QByteArray>& k = templatesFor(keys, kind);
        if (k.isEmpty() || regs[kind].isEmpty())
            return false;
        *a = &visits[regs[kind][rng.below(int(regs[kind].size()))]];
        *key = k[rng.below(int(k.size()))];
        return true;
    };

    // dialysis requests with their treatment records, a charge slip for some
    QSet<QByteArray> onFile;
    // A kind without registrations skips the draw. Discharged stays always copy a done request,
    // current ones do so 70% of the time and otherwise an open one.
    for (int n = 0; n < o.dialysisRequests; ++n) {
        const int kind = rng.below(2);
        if (regs[kind].isEmpty())
            continue;
        const Adm& a = visits[regs[kind][rng.below(int(regs[kind].size()))]];
        const QVector<QByteArray>& keys =
            templatesFor(a.dcr.isValid() || rng.chance(70) ? doneKeys : openKeys, kind);
        if (keys.isEmpty())
            continue;
        const qint64 day = dayIn(a);
        const Party who = partyOf(a);
        const QByteArray req = nextRequest();
        QByteArray ref;
        const QVector<QByteArray>& slipsOfKind = templatesFor(slipKeys, kind);
        // The first chargeSlips requests each get a slip: the slip's slot takes the request number
        // and the request's slot takes the slip number, so each points at the other.
        if (n < o.chargeSlips && !slipsOfKind.isEmpty()) {
            ref = nextSlip();
            out.chargeLines += slips.copy(slipsOfKind[rng.below(int(slipsOfKind.size()))], who, day, ref, req);
        }
        out.dialysisRequests += dialysis.copy(keys[rng.below(int(keys.size()))], who, day, req, ref);
        // Each hospital number gets one dialysis master file row, copied with the first request
        // drawn for that patient.
        if (!onFile.contains(a.hosp) && !dialysisFile.keys.isEmpty()) {
            onFile.insert(a.hosp);
            dialysisFile.copy(dialysisFile.keys[rng.below(int(dialysisFile.keys.size()))], who, day, a.hosp);
        }
    }
    // the slips beyond those of the dialysis requests
    for (int n = o.dialysisRequests; n < o.chargeSlips; ++n) {
        const Adm* a = nullptr;
        QByteArray key;
        // Slips without a dialysis request make up the rest when chargeSlips exceeds
        // dialysisRequests; otherwise this loop does not run.
        if (choose(slipKeys, &a, &key))
            out.chargeLines += slips.copy(key, partyOf(*a), dayIn(*a), nextSlip(), nextRequest());
    }
    // the long list of one current in-patient
    if (longStayIndex >= 0 && longStayIndex < visits.size() && !slipKeys[0].isEmpty()) {
        // The long stay is the admission dated two years back, so its slips spread over two years;
        // slipKeys[0] are the in-patient templates.
        const Adm& a = visits[longStayIndex];
        out.longStay = a.id;
        for (int lines = 0; lines < o.longStayLines;) {
            const int written = slips.copy(slipKeys[0][rng.below(int(slipKeys[0].size()))], partyOf(a), dayIn(a),
                                           nextSlip(), nextRequest());
            // A template that writes no charge row still counts as one line, so the loop always
            // ends.
            lines += std::max(1, written);
            out.chargeLines += written;
        }
    }
    for (int n = 0; n < o.receivableSlips; ++n) {
        const Adm* a = nullptr;
        QByteArray key;
        if (choose(receivableKeys, &a, &key))
            receivables.copy(key, partyOf(*a), dayIn(*a), nextSlip());
    }
    for (int n = 0; n < o.assessments; ++n) {
        const Adm* a = nullptr;
        QByteArray key;
        if (choose(assessmentKeys, &a, &key))
            assessments.copy(key, partyOf(*a), dayIn(*a), "TQ-" + QByteArray::number(++assessment));
    }
    for (int n = 0; n < o.results; ++n) {
        // One of the five result families at random; each result draws two serial numbers, one for
        // the result and one for its request.
        const int which = rng.below(5);
        const Adm* a = nullptr;
        QByteArray key;
        if (choose(resultKeys[which], &a, &key)) {
            static const char* const prefix[] = { "CS", "H", "N", "PT", "X" };
            const QByteArray number = QByteArray(prefix[which]) + QByteArray::number(serial++);
            resultFamilies[which]->copy(key, partyOf(*a), dayIn(*a), number, "R" + QByteArray::number(serial++));
        }
    }
    for (int n = 0; n < o.charts; ++n) {
        const Adm* a = nullptr;
        QByteArray key;
        // Charts are keyed by the admission number and dated on its admission day.
        if (choose(chartKeys, &a, &key))
            charts.copy(key, partyOf(*a), a->adm.date().toJulianDay(), a->id);
    }
    // notices of discharged in-patients
    if (!noticeKeys[0].isEmpty() && !regs[0].isEmpty())
        for (int n = 0; n < o.dischargeNotices; ++n) {
            const Adm& a = visits[regs[0][rng.below(int(regs[0].size()))]];
            if (a.dcr.isValid())
                notices.copy(noticeKeys[0][rng.below(int(noticeKeys[0].size()))], partyOf(a), a.dcr.date().toJulianDay(),
                             a.id);
        }
    for (int n = 0; n < o.wardRequests; ++n) {
        const Adm* a = nullptr;
        QByteArray key;
        if (choose(wardKeys, &a, &key))
            wardRequests.copy(key, partyOf(*a), dayIn(*a), "NR" + QByteArray::number(serial++));
    }
    // cash and walk-in patients, the cash ones with a charged receipt
    for (int n = 0; n < o.cashPatients; ++n) {
        // A fresh name upper-cased, and below a day within the last five years of 365 days.
        Party p;
        p.last = pick(rng, kLast);
        const bool male = rng.chance(50);
        p.first = male ? pick(rng, kFirstMale) : pick(rng, kFirstFemale);
        p.middle = pick(rng, kLast);
        p.last = p.last.toUpper();
        p.first = p.first.toUpper();
        p.middle = p.middle.toUpper();
        const qint64 day = now.date().toJulianDay() - rng.below(5 * 365);
        char buf[16];
        // About 70% become cash patients with "C" and "T" numbers from the cash counter, copied
        // from the first cash template, plus a charged receipt when one exists; the rest, and all
        // when there is no cash template, become walk-ins with a "W" number. Example: counter 41
        // gives C000042 and T000042.
        if (rng.chance(70) && !cashPatients.keys.isEmpty()) {
            ++cashPatient;
            snprintf(buf, sizeof buf, "C%06lld", static_cast<long long>(cashPatient));
            p.hosp = buf;
            snprintf(buf, sizeof buf, "T%06lld", static_cast<long long>(cashPatient));
            p.id = buf;
            cashPatients.copy(cashPatients.keys.first(), p, day, p.hosp);
            if (!receiptKeys.isEmpty())
                receipts.copy(receiptKeys[rng.below(int(receiptKeys.size()))], p, day,
                              "OR-" + QByteArray::number(serial++), nextRequest());
        } else if (!walkIns.keys.isEmpty()) {
            snprintf(buf, sizeof buf, "W%06lld", static_cast<long long>(++walkIn));
            p.hosp = buf;
            walkIns.copy(walkIns.keys.first(), p, day, p.hosp);
        }
    }
    // the rest of the hospital's stock movements
    {
        // Counts the stock card rows already there, from the demo, slips and receivables, then
        // tops them up with stock templates until stockMovements is reached; a copy adding no row
        // counts as one so the loop ends.
        Stmt count(db, "SELECT count(*) FROM INVENTORY.tbInvStockcard");
        qint64 rows = count.row() ? count.col(0).toLongLong() : 0;
        while (rows < o.stockMovements && !stock.keys.isEmpty()) {
            const Adm& a = visits[rng.below(int(visits.size()))];
            rows += std::max(1, stock.copy(stock.keys[rng.below(int(stock.keys.size()))], partyOf(a), dayIn(a),
                                           "C" + QByteArray::number(serial++) + "W"));
        }
        out.stockMovements = int(rows);
    }

    // the counters go on after the numbers used
    {
        // The counters are moved past the numbers used so the program's next draws do not repeat
        // them; the max() updates leave a counter that is already higher alone.
        Stmt up(db, "UPDATE main.tbKidneyChargeSlip SET ChargeSlip = ?, Labnum = ?");
        up.num(1, slip).num(2, request).run();
        // the slips of the other series are drawn past them too
        Stmt kidney(db, "UPDATE STATION.tbKidneySlip SET RefNum = max(RefNum, ?)");
        kidney.num(1, slip).run();
        Stmt own(db, "UPDATE main.tbHemoChargeSlip SET ChargeSlip = ChargeSlip + ?");
        own.num(1, slip).run();
        Stmt assess(db, "UPDATE BILLING.tbAssessmentNum SET AssessmentNum = ?");
        assess.num(1, assessment).run();
        Stmt cash(db, "UPDATE CLINICAL_AREA.tbCashPatientCounter SET Value = max(Value, ?)");
        cash.num(1, cashPatient).run();
        Stmt walk(db, "UPDATE PATIENT_DATA.tbWalkInCounter SET Value = max(Value, ?)");
        walk.num(1, walkIn).run();
    }
    return out;
}

// Saves the demo does not make, run once on it through the program's own
// roads, so that their rows are there to be copied: a charge slip of a
// medicine, a supply, a service and a package with its print rows, a receivable
// of a service and of stock, in- and out-patient alike, and a cash patient's
// charges under his receipt.
void makeHistoryTemplates(db::Connection& conn)
{
    // The drug master is attached to the connection, as the charge and receivable saves take it as
    // an argument.
    components::DrugMaster drugs;
    drugs.attach(&conn);
    struct Registration { QString id, hosp, room, doctor; bool in; };
    QList<Registration> regs;
    // The newest in-patient admission and the newest out-patient visit that are neither discharged
    // nor billed; a kind without one gets no templates from here.
    for (const bool in : { true, false }) {
        db::Recordset rs = conn.Execute(
            in ? QStringLiteral("SELECT TOP 1 IdNum, HospNum, RoomID, AttendingDr1 FROM PATIENT_DATA..tbPatient "
                                "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum DESC")
               : QStringLiteral("SELECT TOP 1 IdNum, HospNum, 'OPD/ER', DoctorID1 FROM PATIENT_DATA..tbOutPatient "
                                "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum DESC"));
        if (!rs.EOF_())
            regs << Registration{ rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3), in };
    }
    QString error;
    for (const Registration& r : regs) {
        ChargeSaving::SlipContext ctx;
        ctx.HospitalNumber = r.hosp;
        ctx.AdmissionNumber = r.id;
        ctx.Room = r.room;
        ctx.UnitCode = QStringLiteral("TQ");
        ctx.DoctorID = r.doctor;
        ctx.DoctorName = QStringLiteral("DR. RAMON VILLANUEVA");
        ctx.EmployeeCode = QString::fromLatin1(kDemoEmployee);
        ctx.PatientType = r.in ? QStringLiteral("I") : QStringLiteral("O");
        ctx.PackageDepartment = QStringLiteral("PK");
        ctx.SlipSuffix = QStringLiteral("K");
        // Builds a charge line of quantity 1; the location is left empty on the lines that name
        // none.
        auto line = [](const char* dept, const char* item, const char* what, const char* amount, const char* location) {
            ChargeSaving::ChargeLine l;
            l.DepartmentCode = QString::fromLatin1(dept);
            l.ItemCode = QString::fromLatin1(item);
            l.Description = QString::fromLatin1(what);
            l.Quantity = QStringLiteral("1");
            l.Amount = QString::fromLatin1(amount);
            l.LocationID = QString::fromLatin1(location);
            return l;
        };
        // The package line carries its own name, code and amount as the package's.
        ChargeSaving::ChargeLine package = line("PK", "PKG-A", "HEMODIALYSIS PACKAGE A", "6500.00", "");
        package.PackageName = package.Description;
        package.PackageCode = package.ItemCode;
        package.PackageAmount = package.Amount;
        const QVector<ChargeSaving::ChargeLine> lines = {
            line("HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "3500.00", ""),
            line("HY", "MD210", "HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL", "350.00", "199"),
            line("HQ", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", "1800.00", "200"), package
        };
        // A save that fails throws db::DbError with the save's message, which ends the generation
        // before the direct connection is opened.
        if (!ChargeSaving::SaveChargeSlip(conn, drugs, lines, ctx, nullptr, &error))
            throw db::DbError(QStringLiteral("The charge slip of the history could not be saved: ") + error);
        // Each registration also gets a receivable of a service line and a stock line under slip
        // suffix "K".
        Receivables::Account account{ r.hosp, r.id, ctx.PatientType, r.room, ctx.EmployeeCode };
        const QList<Receivables::Line> owed = { { QStringLiteral("TQ"), QStringLiteral("TQ01"),
                                                  QStringLiteral("DIALYSIS CHAIR FEE"), QStringLiteral("1"),
                                                  QStringLiteral("500"), QString() },
                                                { QStringLiteral("HY"), QStringLiteral("MD240"),
                                                  QStringLiteral("SODIUM CHLORIDE 0.9% 1 L"), QStringLiteral("1"),
                                                  QStringLiteral("95"), QStringLiteral("199") } };
        if (!Receivables::SaveReceivable(conn, drugs, owed, account, QStringLiteral("K"), {}, true, nullptr, &error))
            throw db::DbError(QStringLiteral("The receivable of the history could not be saved: ") + error);
    }
    // The first cash receipt whose hospital number is a cash patient gets cash charges, so the
    // history has a charged receipt to copy.
    db::Recordset receipt = conn.Execute(QStringLiteral(
        "SELECT TOP 1 c.RefNum, c.HospNum, c.IdNum FROM BILLING..tbCashCommunication c "
        "JOIN CLINICAL_AREA..tbPTCashPatient p ON p.HospNum = c.HospNum ORDER BY c.RefNum"));
    if (!receipt.EOF_()) {
        HemoMain hemo;
        hemo.SQLConnection(&conn);
        CashPatients::CashCharges charges{ receipt.Text(1), receipt.Text(2), QStringLiteral("HEMO"), QStringLiteral("295"),
                                           receipt.Text(0), QString::fromLatin1(kDemoEmployee), QStringLiteral("TQ"),
                                           { { QStringLiteral("HD01"), QStringLiteral("3500"), QStringLiteral("1") } } };
        if (!CashPatients::SaveCashCharges(conn, hemo, charges, &error))
            throw db::DbError(QStringLiteral("The cash charges of the history could not be saved: ") + error);
    }
}

} // namespace

GeneratorResult generateLargeData(const QString& dataDir, const GeneratorOptions& o)
{
    const db::contract::HospitalSide generated; // the hospital's rows, not the program's statements
    QElapsedTimer timer;
    timer.start();
    // At least one patient is needed, since every registration draws a patient by index; the other
    // counts may be zero.
    if (o.patients < 1 || o.admissions < 0 || o.outPatients < 0 || o.requestLines < 0)
        throw db::DbError(QStringLiteral("The generator needs at least one patient and no negative counts."));
    // Current admissions are capped by the admissions and by the patients, since each needs a
    // patient not already in; this cap lets the free-patient search below always end. Example: 10
    // patients, 50 admissions and 30 current give 10.
    const int currentAdmissions = std::clamp(o.currentAdmissions, 0, std::min(o.admissions, o.patients));
    // ensureSchema is true only for a folder that had no databases, so generation never writes
    // into an existing hospital.
    if (!ensureSchema(dataDir))
        throw db::DbError(QStringLiteral("%1 already holds databases; large data is generated into a new folder.")
                              .arg(dataDir));
    {
        // The program's connection is closed at the end of this block, before the direct
        // connection below opens the same files.
        auto conn = openEmbedded(dataDir);
        // made as the day begins, so that the same options give the same rows all day
        seedDemoData(*conn, QDateTime(QDate::currentDate(), QTime(0, 0)));
        // Must follow the demo data, whose open registrations it saves on, and come before
        // generateHistory, whose Family objects read the rows it writes.
        makeHistoryTemplates(*conn);
    }

    // The main database file is opened directly; the later SQL names it "main".
    Db db(databaseFile(dataDir, QStringLiteral("Velmora")));
    // databaseNames() lists the main database first, so only the others are attached, each under
    // its own name as the schema the SQL uses.
    for (const QString& name : databaseNames().mid(1)) {
        // The file name is bound as a parameter; only the schema name is put into the SQL text.
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(name).toUtf8();
        Stmt attach(db, sql.constData());
        attach.text(1, databaseFile(dataDir, name).toUtf8()).run();
    }
    // Only this connection works without syncs and with its rollback journal in
    // memory: the folder is new, and a crash while generating means generating again.
    for (const QString& schema : QStringList{ QStringLiteral("main") } + databaseNames().mid(1)) {
        db.exec(QStringLiteral("PRAGMA %1.synchronous=OFF").arg(schema));
        db.exec(QStringLiteral("PRAGMA %1.journal_mode=MEMORY").arg(schema));
        // A negative cache size is read in kibibytes: about 100000 KiB of page cache for each
        // database.
        db.exec(QStringLiteral("PRAGMA %1.cache_size=-100000").arg(schema));
    }

    // masters the generated rows refer to
    QVector<Room> rooms;
    {
        // Each room is entered once per bed, and once when Beds is 0 or less; the class is the
        // first letter of RoomClassID minus 'A'. Example: a class "C" room with 3 beds gives three
        // entries of class 2.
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
        // Rows come sorted by exam and rate class, so each exam's rates follow each other and
        // merge into one Exam; rate classes outside A to E are ignored.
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
    // Without rooms, doctors, exams or employees no registration or request line could be filled
    // in.
    if (rooms.isEmpty() || doctors.isEmpty() || exams.isEmpty() || employees.isEmpty())
        throw db::DbError(QStringLiteral("The demo master files are missing; cannot generate."));

    // Every random draw below comes from this one generator in a fixed order, so the same seed and
    // options give the same rows; adding or moving a draw changes all rows after it.
    Rng rng(o.seed);
    // Today at 08:00 is "now" for every generated row, and the generated years start five years of
    // 365 days before it.
    const Moment now(QDate::currentDate(), QTime(8, 0));
    const Moment start = now.addDays(-5 * 365);
    const qint64 span = start.secsTo(now);

    // IMMEDIATE takes the write lock at once; everything up to COMMIT is one transaction, so a
    // failure leaves the files as the demo and template saves left them.
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Secondary indexes are built once at the end, which is much quicker than
        // keeping them up to date row by row.
        QStringList rebuild;
        // These four tables take the bulk of the rows; their index statements join the history's
        // in rebuild and run before the COMMIT.
        for (const auto& [schema, table] : { std::pair{ "PATIENT_DATA", "tbMaster" }, std::pair{ "PATIENT_DATA", "tbPatient" },
                                             std::pair{ "PATIENT_DATA", "tbOutPatient" },
                                             std::pair{ "STATION", "tbNurseLogBook" } })
            dropIndexes(db, schema, table, &rebuild);

        // patients
        QVector<QByteArray> hosp(o.patients);
        QVector<QDate> birth(o.patients);
        // Pointers into the static name arrays, kept so generateHistory can name each
        // registration's patient without reading the table back.
        QVector<std::array<const char*, 3>> names(o.patients); // last, first, middle
        {
            Stmt ins(db, "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                         "BloodType, CivilStatus, HouseStreet, Barangay, Town, Province, AccountNum, SeniorCitizen, "
                         "Allergies, ContactNumber) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            for (int i = 0; i < o.patients; ++i) {
                // Hospital numbers run from 2000001 upward, one per patient in order.
                hosp[i] = QByteArray::number(2000001 + i);
                const bool male = rng.chance(52);
                // Birth years 1935 to 2019; days stop at 28 so every month gives a valid date. Age
                // is the difference of the years, ignoring the birthday.
                birth[i] = QDate(1935 + rng.below(85), 1 + rng.below(12), 1 + rng.below(28));
                const int age = now.date().year() - birth[i].year();
                names[i][0] = pick(rng, kLast);
                names[i][1] = male ? pick(rng, kFirstMale) : pick(rng, kFirstFemale);
                names[i][2] = pick(rng, kLast);
                // Civil status is 1 under 25, else 1 to 4; one account in ten is "C0101" to
                // "C0104", the rest the patient's own number; 60 or older is a senior citizen.
                ins.text(1, hosp[i]).text(2, names[i][0]).text(3, names[i][1])
                    .text(4, names[i][2]).text(5, male ? "M" : "F").text(6, birth[i].toString(Qt::ISODate).toLatin1())
                    .text(7, pick(rng, kBlood)).text(8, QByteArray::number(age < 25 ? 1 : 1 + rng.below(4)))
                    .text(9, QByteArray::number(1 + rng.below(999)) + ' ' + pick(rng, kStreets))
                    .text(10, pick(rng, kBarangays)).text(11, pick(rng, kTowns)).text(12, "Velmora")
                    .text(13, rng.chance(10) ? QByteArray("C010") + QByteArray::number(1 + rng.below(4)) : hosp[i])
                    .num(14, age >= 60 ? 1 : 0);
                if (rng.chance(8))
                    ins.text(15, rng.chance(50) ? "Penicillin" : "Sulfa drugs");
                else
                    ins.null(15);
                // "0917" and seven digits: 1000000 + below(8999999) stays within 1000000 to
                // 9999998.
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
            // Only current admissions are kept to one per patient; past ones may share a patient.
            QVector<int> busy; // patients currently admitted: one admission at a time
            for (int k = 0; k < o.admissions; ++k) {
                Adm a;
                a.inPatient = true;
                a.id = QByteArray::number(3000001 + k);
                // The last currentAdmissions numbers are the current ones, so numbers rise with
                // the admission date.
                const bool current = k >= o.admissions - currentAdmissions;
                int p = rng.below(std::max(1, o.patients));
                if (current) {
                    // Steps to the next patient not yet in, wrapping around; fewer current
                    // admissions are in than there are patients, so a free one is always found.
                    while (std::find(busy.begin(), busy.end(), p) != busy.end())
                        p = (p + 1) % o.patients;
                    busy << p;
                }
                a.hosp = hosp[p];
                a.patient = p;
                // Past admissions are spaced evenly over the five years by their number, plus up
                // to an hour; current ones began within the last 20 days. Example: with 1000
                // admissions, number k = 500 is admitted about halfway through.
                a.adm = current ? now.addSecs(-rng.below(20 * 86400))
                                : start.addSecs(span * k / std::max(1, o.admissions) + rng.below(3600));
                // The first of the current admissions has stayed for two years.
                if (current && k == o.admissions - currentAdmissions && o.longStayLines > 0)
                    a.adm = now.addDays(-730);
                // Stays last 1 to 12 days plus up to about 11 hours.
                if (!current)
                    a.dcr = a.adm.addSecs(86400 * (1 + rng.below(12)) + rng.below(40000));
                // The admission's price class is its bed's room class, which later prices its
                // request lines.
                const Room& room = rooms[rng.below(int(rooms.size()))];
                a.cls = room.cls;
                a.doctor = doctors[rng.below(int(doctors.size()))];
                const auto& dx = kDiagnoses[rng.below(kDiagnosisCount)];
                // Every discharged admission is billed an hour before discharge; about 3% of
                // current ones are billed as of now.
                const bool billed = !current || rng.chance(3);
                ins.text(1, a.id).text(2, a.hosp).text(3, stamp(a.adm));
                a.dcr.isValid() ? ins.text(4, stamp(a.dcr)) : ins.null(4);
                billed ? ins.text(5, stamp(a.dcr.isValid() ? a.dcr.addSecs(-3600) : now)) : ins.null(5);
                ins.text(6, room.id).text(7, a.doctor).text(8, doctors[rng.below(int(doctors.size()))])
                    .text(9, QByteArray::number(std::max(0, a.adm.date().year() - birth[p].year())))
                    .text(10, a.hosp).null(11).text(12, QByteArray::number(1 + rng.below(4)))
                    .text(13, dx[0]).text(14, dx[1]).text(15, dx[2]);
                // The nine clearance flags of the admission are each set 96% of the time.
                for (int f = 16; f <= 24; ++f)
                    ins.num(f, rng.chance(96) ? 1 : 0);
                ins.run();
                // The shared clearance statement is bound in full for each admission: six flags at
                // 95%, the eighth column at 3%, and a diet from the master.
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
                // Visit numbers run from 700001 upward with a "B" suffix.
                v.id = QByteArray::number(700001 + k) + 'B';
                const int p = rng.below(std::max(1, o.patients));
                v.hosp = hosp[p];
                v.patient = p;
                // The last visits, one in 500 and at least one, are today's, begun within two
                // hours and still open. Example: 10000 visits make the last 20 today's.
                const bool today = k >= o.outPatients - std::max(1, o.outPatients / 500);
                // Past visits are spread over the five years by number and end 1 to 5 hours later;
                // discharge and billing share that time.
                v.adm = today ? now.addSecs(-rng.below(2 * 3600)) : start.addSecs(span * k / std::max(1, o.outPatients));
                if (!today)
                    v.dcr = v.adm.addSecs(3600 * (1 + rng.below(5)));
                // Visits always price at the first room class.
                v.cls = 0;
                v.doctor = doctors[rng.below(int(doctors.size()))];
                // One visit in twenty is a walk-in with patient type "W"; the rest are "O".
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
                // Visits are always cleared, with the eighth column 0 and no diet.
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
                // A stay lasts at least a minute, and an open one runs to now; the offset is
                // capped at the int range below() takes.
                const qint64 stay = a.dcr.isValid() ? std::max<qint64>(60, a.adm.secsTo(a.dcr)) : std::max<qint64>(60, a.adm.secsTo(now));
                const Moment when = a.adm.addSecs(rng.below(int(std::min<qint64>(stay, 0x7fffffff))));
                const bool open = !a.dcr.isValid();
                // Old requests are done or cancelled; open stays still have some pending.
                const int roll = rng.below(100);
                // Open stays give blank 40%, P 30%, R 25% and C 5%; closed ones R 90%, P 7% and C
                // 3%. Example: an open stay rolling 55 gets "P"; a closed one rolling 92 gets "P"
                // and rolling 98 "C".
                const char* status = open ? (roll < 40 ? " " : roll < 70 ? "P" : roll < 95 ? "R" : "C")
                                          : (roll < 90 ? "R" : roll < 97 ? "P" : "C");
                const QByteArray user = employees[rng.below(int(employees.size()))];
                // The amount is the exam's rate for the registration's room class.
                ins.text(1, a.hosp).text(2, a.id).text(3, a.inPatient ? "I" : "O").text(4, e.code)
                    .real(5, e.price[a.cls]);
                e.section.isEmpty() ? ins.text(6, "") : ins.text(6, e.section);
                ins.text(7, stamp(when)).text(8, e.dept).text(9, a.doctor).text(10, user)
                    .text(11, rng.chance(15) ? "Please fast for 8 hours" : "").text(12, e.desc)
                    .text(13, stations[rng.below(int(stations.size()))]).text(14, rng.chance(10) ? "Y" : "N")
                    .text(15, status);
                // Processing follows the request by 10 minutes to about 2 hours 10 minutes; the
                // result follows processing by 30 minutes to about 24.5 hours.
                const Moment processed = when.addSecs(600 + rng.below(7200));
                const Moment resulted = processed.addSecs(1800 + rng.below(86400));
                const bool p = *status == 'P' || *status == 'R';
                const bool r = *status == 'R';
                const bool c = *status == 'C';
                // "P" and "R" carry the processing fields, only "R" the result fields, and "C" the
                // cancel fields with the requesting user; a blank status leaves all six NULL.
                p ? ins.text(16, stamp(processed)).text(17, "MEDTECH") : ins.null(16).null(17);
                r ? ins.text(18, stamp(resulted)).text(19, "PATHOLOGIST") : ins.null(18).null(19);
                c ? ins.text(20, stamp(processed)).text(21, user) : ins.null(20).null(21);
                ins.run();
            }
        }
        // The long stay is the first current admission, at index admissions - currentAdmissions in
        // visits, which is the one dated two years back; -1 when there is none or no long-stay
        // lines are asked for.
        const HistoryCounts history =
            generateHistory(db, o, rng, visits, names, now,
                            currentAdmissions > 0 && o.longStayLines > 0 ? o.admissions - currentAdmissions : -1, &rebuild);
        // The dropped indexes are built again inside the transaction, so the committed files have
        // them.
        for (const QString& create : rebuild)
            db.exec(create);
        db.exec(QStringLiteral("COMMIT"));
        // ANALYZE after the commit gathers the planner's statistics over the finished tables.
        db.exec(QStringLiteral("ANALYZE"));

        GeneratorResult result;
        result.patients = o.patients;
        result.admissions = o.admissions;
        result.outPatients = o.outPatients;
        // Request lines are counted as written, while patients, admissions and visits are the
        // counts asked for.
        result.requestLines = lines;
        result.dialysisRequests = history.dialysisRequests;
        result.chargeLines = history.chargeLines;
        result.stockMovements = history.stockMovements;
        result.longStayAdmission = QString::fromLatin1(history.longStay);
        // The time covers the whole run, the demo fill and the template saves included.
        result.milliseconds = timer.elapsed();
        return result;
    } catch (...) {
        // Rolls the open transaction back, ignoring any error from that, and rethrows the original
        // exception; the generated rows and counter updates go with it.
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace hisdb
