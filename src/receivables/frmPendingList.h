#pragma once
#include "platform/db/Recordset.h"
#include <QDialog>
#include <QVector>

class QCheckBox;
class QLabel;
class QPushButton;
namespace ui { class HierFlexGrid; class TextBox; }

// "Nurse Pending Requests": the wards' requests to the unit, by the patient's
// last name, pending or already printed. "Save and Print" posts the chosen
// request as the unit's charge and prints its request form.
class frmPendingList : public QDialog {
    Q_OBJECT
public:
    explicit frmPendingList(QWidget* parent = nullptr);

    // Rows a caller hands over; shown whenever the window is activated.
    void setRstPending(const db::Recordset& rs) { m_rstPending = rs; m_hasPending = true; }
    bool BBKPending = false;
    QString lastSlip() const { return m_slip; }

    static inline const QString NoRequestChosenMessage =
        QStringLiteral("Choose a request in the list first.");

    QLabel* lblHeader;
    QLabel* lblFound;   // says that the search found nothing
    ui::TextBox* txtSearch;
    QPushButton* cmdSearch;
    ui::HierFlexGrid* grdPendingList;
    QCheckBox* chkView;
    QVector<QPushButton*> cmdPending;   // 0 Save and Print
    QPushButton* cmdClose;

    void Search();
    void SaveAndPrint();
    // The grid's data row (1..), or -1 when the grid shows none.
    int selectedRow() const;

public Q_SLOTS:
    void txtSearch_KeyPress(int& KeyAscii);
    void grdPendingList_KeyPress(int& KeyAscii);
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    void bind(db::Recordset rs);
    void setColumnWidths();
    db::Recordset m_rstPending;
    bool m_hasPending = false;
    bool m_closing = false;
    bool m_hasRows = false;
    bool m_rowChosen = false;   // the user has picked a data row since the last fill
    QString m_slip;
};
