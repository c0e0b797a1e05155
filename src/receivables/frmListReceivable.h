#pragma once
#include "receivables/ReceivableSaving.h"
#include <QDialog>

class QLabel;
class QPushButton;
namespace ui { class FlexGrid; class LineChoice; }

// "List of Receivable Charges": the receivable lines still standing for the
// receivable window's patient, cancelled one line at a time.
class frmListReceivable : public QDialog {
    Q_OBJECT
public:
    // `account` is the receivable window's patient; `outPatientOption` its
    // "Out Patient" option, which types the stock returns.
    frmListReceivable(const Receivables::Account& account, bool outPatientOption, QWidget* parent = nullptr);

    ui::FlexGrid* grdCharges;
    QPushButton* cmdCancel;
    QLabel* lblMessage;

    void ListCharges();
    // Cancels the line chosen in the list after its check and a question
    // whose default is No; asks for a line first when none was chosen since
    // the list was read.
    void CancelCharges();

public Q_SLOTS:
    void cmdCancel_Click();
    void grdCharges_DblClick();

private:
    Receivables::Account m_account;
    bool m_outPatientOption;
    // Whether a line was chosen since the list was last read.
    ui::LineChoice* m_choice = nullptr;
};
