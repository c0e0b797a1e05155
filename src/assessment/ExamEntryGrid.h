#pragma once
#include "assessment/ItemEntryGrid.h"
#include "assessment/PaidRequests.h"

namespace db { class Connection; }

// The exam grid of the paid-request window: the item entry grid with its own
// layout of 7 columns and its own lookups.
//
//   col 1 Department (the unit's section, "MD" for a doctor's fee, or a
//   receipt line's own department), 2 Code, 3 Exam, 4 Price, 5 Quantity,
//   6 Amount.
//
// Entering the department cell of an empty line gives it the section; Enter
// there accepts only the section or "MD". Enter in Code looks the exam up among
// the section's items (priced at RateA) or, on an "MD" line, the doctor (whose
// fee is typed in Amount). Enter in Quantity computes the amount.
class ExamEntryGrid : public ItemEntryGrid {
    Q_OBJECT
public:
    enum Column { ColDepartment = 1, ColCode = 2, ColExam = 3, ColPrice = 4, ColQuantity = 5, ColAmount = 6,
                  ExamColumns = 7 };

    ExamEntryGrid(ui::FlexGrid* grid, ui::TextBox* editor, QObject* parent = nullptr);

    // Layout, tables and one empty entry row.
    void FormatExamGrid();
    // The receipt's unprocessed exams into rows 1, 2, ... (always followed by an
    // empty row); a receipt with lines leaves the grid disabled. Answers the
    // number of lines loaded.
    int LoadCashExams(db::Connection& conn, const QString& receiptNumber);

    // False when the code was refused (after its message).
    bool ValidateItemCode(const QString& code, const QString& department);
    bool LookupExam(QString code);
    bool LookupDoctor(QString code);
    bool ExamAlreadyListed(int row, const QString& code) const;

    // Every row below the header, as its cells read.
    QList<PaidRequests::Line> Lines() const;
    // Puts the editor on (row, column).
    void EnterCellAt(int row, int col);

protected:
    void showLine(int row) override;
    bool takeCell() override;
    bool passesOver(int col) const override;
};
