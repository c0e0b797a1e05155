#pragma once
#include "SupplyEntryForm.h"

// The pharmacy request entry: medicines by stock code, by generic entry (when
// the site requests by generic name) or as free items (code "00", described by
// the nurse), each with a dosage and a quantity; Save writes the finished rows
// to the request log book for the pharmacy.
class frmPHEntry : public SupplyEntryForm {
    Q_OBJECT
public:
    explicit frmPHEntry(QWidget* parent = nullptr);
    // Shows a new entry modally; true when it saved.
    static bool Open(QWidget* owner = nullptr);

    static constexpr int ColGeneric = 7;   // "1" generic entry, "0" stock item, "" free item
    static const QString FreeItemCode;     // "00"

protected:
    bool columnEntered(int col, int row) override;
    bool codeEntered(int row) override;

private:
    bool dosageEntered(int row);
};
