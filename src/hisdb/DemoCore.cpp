// Demo rows of the site: the hospital, the unit's settings and the employees.
#include "EmbeddedDatabases.h"
#include "platform/components/PasswordHash.h"

namespace {

// Writes the single hospital information row, the unit's settings row and the login accounts.
void seedCore(db::Connection& c)
{
    c.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbhospitalInfo (company, ClientName, IsAllowWalkinEntry, "
                             "Address1, scdgetipdprice, ByGeneric) VALUES (?,?,?,?,?,?)"),
              { QStringLiteral("Velmora General Hospital"), QStringLiteral("VGH"), 1,
                QStringLiteral("12 Riverside Avenue, Velmora"), QStringLiteral("1"), 0 });
    // HemoPackageId "PK" is the revenue code under which the charge seeder offers packages as
    // items.
    c.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneySettings (HemoPackageId, ShowPackagedetail, EnableAssessment) "
                             "VALUES (?,?,?)"),
              { QStringLiteral("PK"), 1, 1 });
    // sup marks the supervisor: that account gets IsSupervisor 1, its own password and a settings
    // hash; the others share the demo password and leave SettingsHash null.
    struct E { const char* id; const char* first; const char* middle; const char* last; const char* ini; bool sup; };
    const E employees[] = {
        { hisdb::kDemoEmployee, "Maria", "Santos", "Reyes", "MSR", false },
        { "1002", "Jose", "Luna", "Cruz", "JLC", false },
        { "1003", "Ana", "Lim", "Garcia", "ALG", false },
        { "9001", "Elena", "Diaz", "Ramos", "EDR", true },
    };
    // Every hash is made with its own salt: no two employees share a hash string.
    for (const E& e : employees) {
        // The supervisor's settings hash is a second call to hashPassword with the same password,
        // not a copy of its login hash.
        const QString password = e.sup ? QStringLiteral("super123") : QString::fromLatin1(hisdb::kDemoPassword);
        c.Execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, MiddleName, LastName, "
                                 "Initial, PasswordHash, IsSupervisor, SettingsHash) VALUES (?,?,?,?,?,?,?,?)"),
                  { QString::fromLatin1(e.id), QString::fromLatin1(e.first), QString::fromLatin1(e.middle),
                    QString::fromLatin1(e.last), QString::fromLatin1(e.ini), components::hashPassword(password),
                    e.sup ? 1 : 0, e.sup ? QVariant(components::hashPassword(password)) : QVariant() });
    }
}

// Registered with order key 0 under the name "core".
const bool registeredDemoCore = hisdb::registerDemoSeeder(0, QStringLiteral("core"), seedCore);

} // namespace
