#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

// "Remarks Entry": asks for the priority (routine or stat) and free remarks of one
// exam being ordered. It is created anew for every exam and closes only through
// its Enter button, which always sets both answers, so a caller never reads a
// stale priority.
class frmRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmRemarks(QWidget* parent = nullptr);

    // The answer, program-wide: read by the opener right after the dialog closed.
    // StatFlag is "Y" for stat, "N" otherwise; RequestRemarks is the remarks as
    // typed (blanks kept), "" when none.
    static inline QString StatFlag;
    static inline QString RequestRemarks;

    // Shows a new dialog modally over `owner` and returns when Enter was clicked.
    static void Ask(QWidget* owner = nullptr);

    QGroupBox* Frame1;
    QVector<QRadioButton*> Option1; // 0 Routine, 1 Stat, 2 Schedule
    QLabel* Label1;
    QDateEdit* DTPicker1;
    QLabel* Label2;
    QTimeEdit* DTPicker2;
    QLabel* lblRemarks;
    QLineEdit* txtRemarks;
    QPushButton* Command1;

public Q_SLOTS:
    void Option1_Click(int index);
    void DTPicker1_Change();
    void DTPicker2_Change();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fillRemarksFromSchedule();
    bool m_entered = false;
};
