#pragma once
#include <QString>

// Turns a typed revenue-centre code into a verified centre: an exact code is
// taken at once; otherwise, when similar codes exist, the picker lets the user
// choose one, and when none exist the user is told. The properties describe the
// last centre found; a failed lookup leaves them as they were.
class clsRevenueCode {
public:
    // Typed in a grid's line (`lineNo` above 0), the refusal of a code that
    // nothing is like names the line.
    bool ValidateRevenue(const QString& code, int lineNo = 0);

    QString RevenueID() const { return m_revenueId; }
    QString Revenue() const { return m_revenue; }
    QString WithItems() const { return m_withItems; }
    bool SearchInventory() const { return m_searchInventory; }
    QString LocationID() const { return m_locationId; }

private:
    QString m_revenueId;
    QString m_revenue;
    QString m_withItems;
    bool m_searchInventory = false;
    QString m_locationId;
};
