#pragma once
#include "Component.h"
#include <QDateTime>
#include <QString>

namespace db { class Connection; }

namespace components {

class SessionConnection;

// The selling prices of the item last found, at the location it was found at.
struct DrugPrices {
    double SellingPriceIn = 0;   // in-patient
    double SellingPriceOut = 0;  // out-patient
};

// One stock movement for the stock card. Quantity and Amount keep the sign the
// caller gives them (a package reversal passes negative ones); a cancellation
// (MovementKind "C") gives the stock back and carries its amount negated.
struct StockMovement {
    QString HospitalNumber;
    QString AdmissionNumber;
    QString ItemID;
    QDateTime TransDate;           // invalid: now
    QString RefNum;                // the charge slip number
    double Quantity = 0;
    double Amount = 0;
    QString EmployeeCode;
    QString Remarks;               // "PRN" on package contents, else ""
    QString LocationID;
    QString RoomID;
    QString StockType;             // "CS", "PH", or the item's inventory code
    QString MovementKind;          // "C" for a cancellation, else ""
    QString PatientType;           // "I" or "O"
    QString PackageID;             // set afterwards by the package posting
    QString RevenueID;             // the charge line's department: one slip may
                                   // carry an item under two stock departments
};

// The generic-name entry last looked up (INVENTORY..tbInvGeneric); found values
// stay until the next search finds one.
class DrugGeneric {
public:
    explicit DrugGeneric(const class DrugMaster* owner) : m_owner(owner) {}
    // True when `code` (blanks around it ignored) is an active generic entry;
    // the members then describe it.
    bool Search(const QString& code);

    QString GenericID;
    QString GenericName;
    QString ClassificationName;   // "" when the entry has no classification

private:
    const class DrugMaster* m_owner;
};

// The item last looked up; found values stay until the next search finds one.
class DrugRecord {
public:
    explicit DrugRecord(const class DrugMaster* owner) : Generic(owner), m_owner(owner) {}
    // True when an item with that code is stocked at that location (blanks
    // around either are ignored); the record then describes it.
    bool SearchDrug(const QString& code, const QString& locationId);
    // The same without a location: any location that stocks the item.
    bool SearchDrug(const QString& code);

    QString DrugCode;
    QString DrugName;
    QString GenericName;
    QString InventoryCode;
    QString LocationID;
    bool Status = false;           // true: the item is inactive
    DrugPrices Invent;
    // The generic-name master, searched apart from the stock items.
    DrugGeneric Generic;

private:
    bool search(const QString& code, const QString* locationId);
    const class DrugMaster* m_owner;
};

// The drug and supply master.
class DrugMaster : public Component {
public:
    static constexpr const char* ClassName = "Maravex.clsDrug";
    QString className() const override { return QString::fromLatin1(ClassName); }

    DrugMaster() : Drug(this) {}
    DrugMaster(const DrugMaster&) = delete;
    DrugMaster& operator=(const DrugMaster&) = delete;

    // Connects to the database named by a connection string: the component runs
    // on the session connection of that string. True when it is open.
    virtual bool InitConnect(const QString& connectionString);
    // Runs on a connection the caller owns (tests and tools).
    void attach(db::Connection* conn) { m_direct = conn; }

    SessionConnection* connection() const { return m_session; }
    // The open connection; a database error when the component is not connected.
    db::Connection& conn() const;

    DrugRecord Drug;

    // Records one movement (the program's own INVENTORY..tq_AppendStockCard: the
    // item and reference on the hospital's stock card, the whole movement in the
    // program's own table) and answers its id. Runs inside the caller's
    // transaction when one is open.
    qint64 AppendStockCard(const StockMovement& m) const;

private:
    SessionConnection* m_session = nullptr;
    db::Connection* m_direct = nullptr;
};

} // namespace components
