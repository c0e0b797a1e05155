#pragma once
#include "SupplyRequests.h"
#include <QDialog>
#include <QList>
#include <QString>
#include <QVector>

class GridEntry;
class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// What the central-supply and the pharmacy request entries share: the entry
// grid with its floating editor, the message line, the Delete, Save and Close
// buttons, the quantity step and the save of the finished rows to the request
// log book. Each window adds its own columns' look-ups.
class SupplyEntryForm : public QDialog {
    Q_OBJECT
public:
    // Columns of both grids.
    enum Column { ColCode = 1, ColDescription, ColDosage, ColQuantity, ColAmount, ColRemarks };

    ui::FlexGrid* mshflexEntry;
    ui::TextBox* txtEntry;
    QLabel* lblMessage;
    QVector<QPushButton*> cmdMedOption;   // 0 Save, 1 Close, 2 Delete

    GridEntry* entry() const { return m_entry; }
    SupplyRequests::Kind kind() const { return m_kind; }

    // ---- grid-entry members ----
    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    bool QualifiedRow(int row) const;
    // The code stands in Code of another row.
    bool Check_Code(const QString& code) const;

    // The unit price the last look-up gave the row (0 before any).
    double UnitPrice(int row) const;
    // The grid's data rows, row 1 first.
    QList<SupplyRequests::Row> EntryRows() const;
    // Some row, or the open editor, holds typed text.
    bool hasUnsavedEntries() const;

    static const QString CodePrompt;

public Q_SLOTS:
    void cmdMedOption_Click(int index);
    // Escape and the window manager's close ask as Close does.
    void reject() override;
    void Form_KeyDown(int& KeyCode, int Shift);

protected:
    // Message line and button places (twips) of a window.
    struct Layout {
        int messageLeft, messageWidth;
        int deleteLeft, saveLeft, closeLeft, buttonWidth;
    };
    SupplyEntryForm(SupplyRequests::Kind kind, const QString& caption, const QString& objectName,
                    const Layout& layout, QWidget* parent);

    // Builds the grid: format, column count (the hidden unit-price column is
    // added after them), editor lengths and numeric columns, then the widths.
    void startGrid(const QString& format, int cols, const QVector<int>& lengths, const QVector<bool>& numeric);
    // Enter in a column: the window's own look-ups first.
    virtual bool columnEntered(int col, int row);
    virtual bool codeEntered(int row) = 0;
    // The Quantity step: a positive decimal, stored normalised, and the amount.
    bool quantityEntered(int row);
    // Writes a found item into the row and prices it.
    void setItem(int row, const QString& code, const QString& description, double unitPrice);
    // Amount = the row's unit price times its quantity.
    void recomputeAmount(int row);
    // The editor's text read as a number is above zero: it is a code to look up.
    bool typedCode() const;
    int priceCol() const { return m_priceCol; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void save();
    void askClose();

    SupplyRequests::Kind m_kind;
    GridEntry* m_entry = nullptr;
    int m_priceCol = 7;
};
