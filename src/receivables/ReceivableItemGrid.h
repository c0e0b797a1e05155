#pragma once
#include "assessment/ItemEntryGrid.h"

// The receivable window's item grid: the assessment's item grid with 13
// columns (no package columns, cells kept when it is laid out), one look-up per
// Enter in Code (a doctor, a stock item, or a service), services priced at
// RateH at the "VRT" site and typable when their price is 0, a stock pick
// offered first while the department accepted last is "HY" or "HQ", and stock
// items at the in-patient selling price for every patient, however found. The
// window sets the price class of its own patient (PriceClass).
class ReceivableItemGrid : public ItemEntryGrid {
    Q_OBJECT
public:
    static constexpr int ReceivableColumns = 13;

    ReceivableItemGrid(ui::FlexGrid* grid, ui::TextBox* editor, ui::TextBox* total, QObject* parent = nullptr);

    // The department accepted last, in whichever line (kept across openings).
    static inline QString CurrentDeptCode;

    void FormatItemGrid() override;
    bool ValidateItemCode(QString code, bool doctorLine) override;
    bool LookupExam(QString& code) override;
};
