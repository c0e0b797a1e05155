#pragma once
#include "platform/db/SpCall.h"
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace ui { class FlexGrid; class TextBox; }

// The registered out-patient picker: the user searches billing's out-patient
// registrations by last name or admission number and picks one. Valid tells
// whether a registration was picked, ResultCode holds its admission number.
class frmRegisteredOPD : public QDialog {
    Q_OBJECT
public:
    frmRegisteredOPD();

    void setPatientRecord(const QString& text) { m_patientRecord = text; }
    bool Valid() const { return m_valid; }
    QString ResultCode() const { return m_resultCode; }

    // Opens the picker afresh and shows it modally; returns when it closes.
    int Show();

    // The registration procedure's command text for a flag ("1" current only),
    // a search field ("0" last name, "1" admission number) and a search text,
    // and the call that runs it with the values bound.
    static QString spOutpatient(const QString& flag, const QString& searchBy, const QString& text);
    static db::SpCall spOutpatientCall(const QString& flag, const QString& searchBy, const QString& text);

    QList<QLabel*> lblLabel;
    QComboBox* cmbSearch;
    ui::TextBox* txtSearch;
    QGroupBox* Frame1;
    ui::FlexGrid* grdTable;
    QCheckBox* chkCurrent;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void SearchOutpatients();
    void FormatGrid();
    void txtSearch_KeyPress(int& KeyAscii);
    void chkCurrent_Click();
    void grdTable_DblClick();
    void grdTable_KeyPress(int& KeyAscii);
    void cmdSelect_Click();
    void cmdClose_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_patientRecord;
    bool m_valid = false;
    QString m_resultCode;
};
