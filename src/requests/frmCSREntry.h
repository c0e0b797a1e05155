#pragma once
#include "SupplyEntryForm.h"

// The central-supply request entry: the nurse types an item's code (or the
// first letters of its name and picks it), the quantity and remarks; Save
// writes the finished rows to the request log book for central supply.
class frmCSREntry : public SupplyEntryForm {
    Q_OBJECT
public:
    explicit frmCSREntry(QWidget* parent = nullptr);
    // Shows a new entry modally; true when it saved.
    static bool Open(QWidget* owner = nullptr);

    static const QString StockLocation;   // "21", the central-supply stock

protected:
    bool codeEntered(int row) override;
};
