#pragma once
#include <QDateTime>
#include <QDialog>
#include <QVector>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTimer;
namespace ui { class DatePicker; class TabControl; class TextBox; }

// "Discharges /Room Transfer": discharges the workstation's patient or moves him
// to another room, both through the patient component. A discharge needs the
// processing sheet printed by billing, no pending request, a date within the
// stay and one result and one disposition.
class frmDischargeMenu : public QDialog {
    Q_OBJECT
public:
    // The admission, its room and its date and time (the workstation's patient).
    frmDischargeMenu(const QString& admissionNumber, const QString& room, const QDateTime& admissionDate,
                     QWidget* parent = nullptr);
    // F8 of the workstation: shown modally over its patient.
    static void Open(const QDateTime& admissionDate);

    ui::TabControl* SSTab1;
    ui::TextBox* txtADMDate;
    ui::TextBox* txtADMTime;
    QVector<QWidget*> dtpDCR;           // 0 the date (ui::DatePicker), 1 the time (QTimeEdit)
    ui::DatePicker* dischargeDate() const;
    QTimeEdit* dischargeTime() const;
    QVector<QRadioButton*> optResults;
    QVector<QRadioButton*> optDisposition;
    QVector<QPushButton*> cmdOptions;   // 0 Save Discharge, 1 Cancel
    ui::TextBox* txtOldRoom;
    ui::TextBox* txtOldStation;
    ui::TextBox* txtNewRoom;
    ui::TextBox* txtNewStation;
    ui::TextBox* txtTimeTransfer;
    QVector<QPushButton*> cmdTransfer;  // 0 Save New Room, 1 Cancel
    QTimer* Timer2;

    bool Check_Dcr(const QDate& dischargeDate) const;
    // The codes of the selected options ("1".."5", "1".."6"), "" when none.
    QString ResultCode() const;
    QString DispositionCode() const;
    // A result or disposition chosen, the discharge date or time changed, or a
    // new room typed, and neither discharge nor transfer done.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void cmdOptions_Click(int index);
    void cmdTransfer_Click(int index);
    void optDisposition_Click(int index);
    void optResults_Click(int index);
    void txtNewRoom_KeyPress(int& KeyAscii);
    // The room check; false keeps the focus in the box.
    bool txtNewRoom_Validate();
    // Escape and either Cancel drop the entries only on the nurse's word.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void discharge();
    void transfer();
    static void clear(QButtonGroup* group);

    QString m_admissionNumber;
    QString m_room;
    QDateTime m_admissionDate;
    QDate m_shownDate;   // the discharge date and time the window opened with
    QTime m_shownTime;
    QButtonGroup* m_results;
    QButtonGroup* m_dispositions;
};
