#pragma once
#include "clsGlobal.h"
#include "platform/components/Component.h"
#include <QString>

namespace db { class Connection; }

// The dialysis main component: the package being built, then the dialysis
// context shared by the dialysis screens and a few other windows (clsGlobal,
// whose members follow the package members in the component's interface).
// Members are added in their place, never at the end. A property is a reader and
// a writer of the same name (reader first); writing only stores the value.
class HemoMain : public components::Component, public clsGlobal {
public:
    static constexpr const char* ClassName = "Halvern.clshemomain";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // ---- package members ----
    // The package being built: the builder writes type ("1" HMO, "0" NON-HMO),
    // name and amount just before a save; the package master reads them back for
    // every line it writes. (HemoMainPackages.cpp)
    QString PackageType() const { return m_packageType; }
    void PackageType(const QString& value) { m_packageType = value; }
    QString PackageName() const { return m_packageName; }
    void PackageName(const QString& value) { m_packageName = value; }
    QString PackageAmount() const { return m_packageAmount; }
    void PackageAmount(const QString& value) { m_packageAmount = value; }
    // The program's database connection, given once at start-up; every statement
    // of the component runs on it.
    void SQLConnection(db::Connection* conn) { m_conn = conn; }
    // Shows the stored packages (code, name, type, amount) in a modal list.
    void ViewPackageCodes();
    // True when no package is stored under the code (blanks around it ignored),
    // so a new package may take it.
    bool IsNewPackageCode(const QString& code);
    // True when the text names a stored package. Compared as the server compares
    // codes: case and trailing blanks do not count; leading blanks do. `reserved`
    // has no meaning.
    bool IsPackageCode(const QString& code, int reserved = 0);

    // ---- dialysis context ----
    // The members of clsGlobal (clsGlobal.h), in their order.

private:
    // package members (HemoMainPackages.cpp)
    QString m_packageType;
    QString m_packageName;
    QString m_packageAmount;
};
