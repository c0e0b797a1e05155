#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class QAction;
class QMenu;
class QPushButton;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "CASH COMMUNICATION": the first window of the cash-patient road. Lists the
// items paid at the cashier and waiting to be charged by the unit, one line per
// item with its official-receipt reference. A picked line goes on to the cash
// patient pick; "Adjust" cancels a communication.
class frmCashCom : public QDialog {
    Q_OBJECT
public:
    explicit frmCashCom(QWidget* parent = nullptr);

    // The main window's "Cash Patient": the road in cash mode, which ends
    // (cash mode off) whenever this window and what it opened have closed.
    static void Open();

    static inline const QString GridFormat =
        QStringLiteral(" |<REFERENCE|<PATIENT NAME           |<CODE|<PROCEDURE           |<AMOUNT");
    static inline const QVector<int> GridWidths = { 1, 1200, 4000, 900, 2500, 1000 };
    static inline const QString NoRecordsMessage = QStringLiteral("There are no records found...");

    void LoadList();

    // ---- controls ----
    ui::TextBox* txtSearch;
    ui::FlexGrid* MSHFlexCashcom;
    QVector<QPushButton*> cmdOption;   // 0 Exit, 1 Adjust
    QMenu* mnuMenu;
    QAction* mnuAdjust;

public Q_SLOTS:
    void txtSearch_KeyPress(int& KeyAscii);
    void MSHFlexCashcom_DblClick();
    void MSHFlexCashcom_MouseDown(int Button, int Shift, int x, int y);
    void mnuAdjust_Click();
    void cmdOption_Click(int index);

private:
    // The reference of the grid's current line ("" on the blank line).
    QString currentReference() const;
};
