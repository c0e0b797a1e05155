#pragma once
#include "receivables/DischargeOrder.h"
#include <QDialog>
#include <QVector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
namespace ui { class MaskEdBox; }

// "Discharge Order": the processing sheet of the workstation's patient, sent to
// billing as the admission's discharge notice, saved ("S") or final ("F"). A
// final notice is shown locked.
class frmHBPS : public QDialog {
    Q_OBJECT
public:
    explicit frmHBPS(const DischargeOrder::Patient& patient, QWidget* parent = nullptr);
    // Shown modally over the patient open on the workstation.
    static void Open();

    ui::MaskEdBox* dtpOrder;
    ui::MaskEdBox* dtpOrderTime;
    ui::MaskEdBox* dtpBill;
    ui::MaskEdBox* dtpOperation;
    ui::MaskEdBox* dtpOperTime;
    QPlainTextEdit* txtOperation;
    QPlainTextEdit* txtMedDiagnosis;
    QPlainTextEdit* txtMedicalFees;
    QPlainTextEdit* txtRemarks;
    QLabel* lblMed;
    QVector<QPushButton*> Command1;   // 0 Save, 1 Final Printing, 2 close
    QTimer* Timer1;                   // closes a notice already forwarded to billing

    // Reads the saved notice into the boxes and NoticeStatus; true when there is one.
    bool Check_Notice();
    QString NoticeStatus() const { return m_noticeStatus; }
    DischargeOrder::Entries entries() const;
    // Entries changed since the notice was loaded or last sent.
    bool hasUnsavedEntries() const;
    // The processing sheet of the values last filled, in a report window. No
    // control prints it: billing prints the sheet from the final notice.
    void PrintProcessingSheet();

public Q_SLOTS:
    void Command1_Click(int index);
    void dtpOrder_KeyPress(int& KeyAscii);
    void dtpOperation_KeyPress(int& KeyAscii);
    void TimeBox_KeyPress(int& KeyAscii);
    void Timer1_Timer();
    // Escape, and a close from the window manager, act as the close button.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void orderDateTest();
    void operationDateTest();
    bool checkEntries();
    bool closeEntries();
    void closeWindow(int result);
    void lock(bool locked);
    void LoadSheetValues();
    void setDate(ui::MaskEdBox* box, const QDateTime& when);

    DischargeOrder::Patient m_patient;
    QString m_noticeStatus;
    DischargeOrder::Entries m_sentEntries;   // as loaded or last sent
    bool m_closing = false;
    // Why the focus last left a date box: a message box or the window closing
    // takes it without the user leaving the box.
    Qt::FocusReason m_focusOutReason = Qt::OtherFocusReason;
};
