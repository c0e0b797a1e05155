#pragma once
#include "receivables/ReceivableSaving.h"
#include <QDialog>
#include <QVector>
#include <memory>

class ReceivableItemGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class clsRevenueCode;
namespace ui { class FlexGrid; class TextBox; }

// "Post Receivable Charges": charges posted to a patient's receivable account.
// The window keeps its own patient, found through frmARPatients; its lines are
// saved under one charge slip (Save), or saved and printed (Save/Print).
class frmReceivable : public QDialog {
    Q_OBJECT
public:
    explicit frmReceivable(QWidget* parent = nullptr);
    ~frmReceivable() override;

    // Shows a new window modally (the main window's "RECEIVABLE").
    static void Open(QWidget* owner = nullptr);

    // ---- controls ----
    QLabel* Label1;                    // title band
    QVector<QRadioButton*> optType;    // 0 Out Patient, 1 In Patient
    ui::TextBox* txtSname;
    ui::TextBox* txtFname;
    ui::TextBox* txtMname;
    ui::TextBox* txtHospNum;
    ui::TextBox* txtIDNum;
    ui::TextBox* txtRoomClassID;
    ui::TextBox* txtRoom;
    QGroupBox* fmeGrid;
    ui::FlexGrid* grdTable;
    ui::TextBox* txtEntry;
    QFrame* fmSenior;
    QLabel* Label5;
    ui::TextBox* txtGross;
    QVector<QLabel*> lblDept;
    QPushButton* cmdSave;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
    QPushButton* cmdListCharges;

    // ---- values the window keeps ----
    static inline QString SelectedIdNum;
    static inline QString PatientType;
    static inline bool IsSenior = false;
    static inline bool AccountClosed = false;
    static inline QString LastChargeSlip;

    // Another line (not the current, not the last) holds the current line's
    // department and this code.
    bool Check_Code(const QString& code) const;
    ReceivableItemGrid* Grid() const { return m_grid; }
    // The grid's lines as the save reads them.
    QList<Receivables::Line> Lines() const;
    Receivables::Account CurrentAccount() const;
    // A charge line, or text in the grid's editor, not saved yet.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void txtSname_KeyPress(int& KeyAscii);
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void cmdListCharges_Click();
    // Close, Escape and the close box: typed charge lines go only on the user's word.
    void reject() override;

private:
    QString m_printError; // Save/Print: why its slip could not be read
    void build();
    void LoadDepartmentLegend();
    void LoadPatientHeader();
    void ChoosePatient();
    void ClearPatient();
    bool SaveReceivable(bool print);

    ReceivableItemGrid* m_grid = nullptr;
};
