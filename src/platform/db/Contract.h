#pragma once
#include "DbError.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

// The hospital's server as the program may use it: per database, the tables (and
// catalogue views) with the columns the program may read or write, the stored
// procedures with the number of values each takes, and the scalar functions.
// A second kind of section lists the storage that the hospital leaves to the
// in-house components and the report files (their tables and columns): only
// statements of those (ComponentSide) may use it. A third, "known", lists what
// they still use until the work that removes it, in the same way. Objects whose name starts with
// the project's prefix (tq_) are the program's own, created on the server by its
// own script; they are not listed here, but read from that script with what it
// grants the program (readOwnObjects).
//
// Text form, one entry a line, '#' starts a comment (the entry's source):
//   database Velmora
//   table tbKidneySettings
//     HemoPackageId
//     EnableAssessment
//   procedure spKidney_Append_Charging 20
//   procedure spKidney_CancelList 2
//     returns RequestNum, Description
//   function fn_HemoIPDPrice 1
//   storage PATIENT_DATA
//   table tbMaster
//     LastName
// A procedure called with several counts lists them: "procedure X 5|6".
// What the program may write is given on the table's line and its columns' lines:
//   table tbpatient2 read                  # read only
//   table tbHemoPackage read delete        # read, and its rows deleted
//     PackageCode
//   table tbInvStockcard read
//     PackageID update                     # this column written by an UPDATE
//   table tbRoomTransfer read
//     IdNum insert                         # ... by an INSERT naming it
//   table tbNurseUserRights through STATION..spNurse_SaveUserRights
// A table line without "read", "delete" or "through" keeps the older meaning: its
// columns may be read and written by any statement.
class Contract {
public:
    struct Table {
        QString database;
        QString name;
        bool named = false;           // in a database section: the program may use it
        bool known = false;           // a known case, allowed until the work that removes it
        QSet<QString> columns;        // lower case: the columns the program may use
        QStringList columnNames;
        QSet<QString> storageColumns; // lower case: the components' and report files' too
        QStringList storageColumnNames;
        // Writes. A table whose line says "read", "delete" or "through" is read only
        // but for the writes it lists; a table line without them (the older form)
        // lets its columns be written by any statement.
        bool writesListed = false;
        bool deletes = false;         // "delete": its rows may be deleted
        QStringList through;          // "through P, Q": changed only by these procedures
        QSet<QString> inserts;        // lower case: columns marked "insert"
        QSet<QString> updates;        // lower case: columns marked "update"
    };
    struct Procedure {
        QString database;
        QString name;
        QList<int> valueCounts;
        QStringList returns;
    };

    // Throws std::runtime_error naming the line of a malformed entry.
    static Contract parse(const QString& text);

    // `database` as the server spells it (any case); "" is the main database.
    const Table* table(const QString& database, const QString& name) const;
    const Procedure* procedure(const QString& database, const QString& name) const;
    // A procedure or function by a call's name (DB..name, DB.dbo.name or a bare name
    // of the main database).
    const Procedure* procedureByName(const QString& qualifiedName) const;
    // Whether the program (or, with `storage`, a component or report file) may use the column.
    static bool hasColumn(const Table& t, const QString& column, bool storage = false)
    {
        const QString c = column.toLower();
        return t.columns.contains(c) || (storage && t.storageColumns.contains(c));
    }
    // Why the statement may not write the column ("update" or "insert") or, with
    // an empty column, delete the table's rows; "" when it may.
    static QString writeRefusal(const Table& t, const QString& verb, const QString& column = QString());

    const QList<Table>& tables() const { return m_tableList; }
    const QList<Procedure>& procedures() const { return m_procList; }
    const QString& mainDatabase() const { return m_main; }

    // The project's own objects: the prefix tq_ on the object's name.
    static bool isOwnObject(const QString& name) { return name.startsWith(QLatin1String("tq_"), Qt::CaseInsensitive); }

    // The own objects as the server's script makes them, with the rights it
    // grants the program's role on each: SELECT, INSERT, UPDATE, DELETE on a
    // table, EXECUTE on a procedure.
    struct OwnObject {
        QString database;
        QString name;
        bool procedure = false;
        QSet<QString> grants; // upper case
        // A right granted on some columns only ("GRANT UPDATE (PackageID) ON
        // ..."): the right, upper case -> its columns, lower case.
        QHash<QString, QSet<QString>> columns;
        // A procedure: the certificates whose signature it carries once the
        // script has run ("ADD SIGNATURE TO dbo.X BY CERTIFICATE C" after its
        // last CREATE or ALTER, which drops every signature), lower case.
        QStringList signedBy;
    };
    // A right the script grants the program's role on one of the hospital's
    // tables. The role is to hold no write there (tst_hospitalcontract): the
    // program's own procedures write outside their database through their
    // signatures (certificateGrants), and its own statements stay bound by the
    // record.
    struct HospitalGrant {
        QString database;
        QString name;
        QSet<QString> grants; // upper case
    };
    // A right the script grants a database user made from a certificate
    // ("CREATE USER U FROM CERTIFICATE C"): while a procedure signed with that
    // certificate runs, the server adds that user's rights in the user's
    // database to the caller's (module signing).
    struct CertificateGrant {
        QString database;
        QString name;
        QString user;
        QString certificate; // lower case
        QSet<QString> grants; // upper case
    };
    // Reads the script as the server runs it (serverscript::runs: what runs,
    // dynamic SQL included, and not what a comment, a string, a procedure's
    // body or a CATCH block holds): the database of each "USE DB;", the tables
    // of "CREATE TABLE dbo.X", the procedures of "CREATE PROCEDURE dbo.X",
    // their signatures ("ADD SIGNATURE TO dbo.X BY CERTIFICATE C", "DROP
    // SIGNATURE FROM ...", in the order the script runs them; one added under
    // IF, ELSE or WHILE may never be there and is not counted), the users of
    // "CREATE USER U FROM CERTIFICATE C" and the rights of "GRANT R, ... ON
    // [OBJECT::]dbo.X TO principal" (names bracketed or not; a right may name
    // columns: "UPDATE (A, B)"). A grant to `role` on a table of the hospital's
    // (no tq_ prefix) is kept apart (hospitalGrants), and so is a grant to a
    // certificate's user (certificateGrants).
    // What the program's role (or a certificate's user) is not to hold, and
    // what the reader cannot tell, is refused (scriptRefusals): a GRANT of
    // another form (on a schema, on the whole database, with the grant option,
    // whose rights are taken all the same), one to anybody but `role` or a
    // certificate's user of the same database, one on an own object the script
    // does not make, one of a right the role is not to hold (ALL, CONTROL,
    // ALTER, ...); a membership of the role or of a certificate's user in any
    // role (ALTER ROLE R ADD MEMBER, sp_addrolemember), whose rights it would
    // hold; an ownership given to either (ALTER AUTHORIZATION); a module that
    // runs as another principal than its caller (WITH EXECUTE AS OWNER, SELF
    // or a user, or EXECUTE AS in its body), whose rights its callers would
    // hold; dynamic SQL built of nothing the reader can read. What else the
    // script holds is read all the same: a refusal throws nothing, so that the
    // one test that weighs the script fails and the others run.
    void readOwnObjects(const QString& script, const QString& role);
    const QList<OwnObject>& ownObjects() const { return m_ownList; }
    const QList<HospitalGrant>& hospitalGrants() const { return m_hospitalGrants; }
    const QList<CertificateGrant>& certificateGrants() const { return m_certificateGrants; }
    // Each refused statement: the script's text of it, its database and why.
    const QStringList& scriptRefusals() const { return m_scriptRefusals; }
    // `database` as for table(); null when the script does not make it.
    const OwnObject* ownObject(const QString& database, const QString& name) const;
    // Why the program may not do `right` to the own object, or to `column` of
    // it ("" when it may, or when the script does not make the object: a test's
    // own table).
    QString ownRefusal(const QString& database, const QString& name, const QString& right,
                       const QString& column = QString()) const;

private:
    static QString key(const QString& database, const QString& name) { return database.toLower() + QStringLiteral("..") + name.toLower(); }
    QString m_main = QStringLiteral("Velmora");
    QList<Table> m_tableList;
    QList<Procedure> m_procList;
    QHash<QString, int> m_tables;
    QHash<QString, int> m_procs;
    QList<OwnObject> m_ownList;
    QHash<QString, int> m_own;
    QList<HospitalGrant> m_hospitalGrants;
    QList<CertificateGrant> m_certificateGrants;
    QHash<QString, QString> m_certificateUsers; // "db..user" -> its certificate, lower case
    QStringList m_scriptRefusals;
    int m_current = -1; // the table being read
};

// Checking the program's statements against the contract, on the embedded
// backend. Off until enabled; the test programs enable it at start.
namespace contract {

// Checks every embedded connection from now on against `c` (null: off).
void enable(std::shared_ptr<const Contract> c);
const Contract* active();

// Receives each violation's text before the statement is refused (tests fail the
// running test with it).
using Reporter = std::function<void(const QString&)>;

// What becomes of the statement once its violation is reported: refused (a
// Violation, as the hospital's server would refuse it), or run on as though it
// were allowed. A test that has already failed with the violation's text runs
// on: a refusal thrown through the test framework would end the whole test
// program, not the one test.
enum class Then { Refuse, RunOn };
struct Receiver {
    Reporter reporter;
    Then then = Then::Refuse;
};
// Sets both; returns the previous ones.
Receiver setReceiver(Receiver r);

// Reports a violation; true when the statement is to be refused.
bool report(const QString& text);

// Statements run while one of these lives on the thread stand on the hospital's
// side and are not checked: the stand-in procedures and functions that play the
// hospital's server, the demo and generated data, and a test's own fixture rows
// and read-back of what was stored.
class HospitalSide {
public:
    HospitalSide();
    ~HospitalSide();
    HospitalSide(const HospitalSide&) = delete;
    HospitalSide& operator=(const HospitalSide&) = delete;
    static bool active();
};

// A statement of the program that breaks the contract: refused, as the hospital's
// server would refuse it.
class Violation : public DbError {
public:
    explicit Violation(const QString& text) : DbError(text) {}
};

// Statements of the in-house components and of the report files, which the
// hospital's system provides apart from the program: while one of these lives on
// the thread they may also use the storage the contract leaves to them.
class ComponentSide {
public:
    ComponentSide();
    ~ComponentSide();
    ComponentSide(const ComponentSide&) = delete;
    ComponentSide& operator=(const ComponentSide&) = delete;
    static bool active();
};

// Whether the program's statements are checked right now on this thread.
inline bool checking() { return active() && !HospitalSide::active(); }

} // namespace contract
} // namespace db
