#pragma once
#include "receivables/ReceivableSaving.h"
#include <QDialog>

class QLabel;
class QPushButton;
namespace ui { class FlexGrid; }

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
    void CancelCharges();

public Q_SLOTS:
    void cmdCancel_Click();
    void grdCharges_DblClick();

private:
    Receivables::Account m_account;
    bool m_outPatientOption;
};
