#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
namespace ui { class TextBox; }

// "Clear Patient": one discharge notice with its patient, admission and
// clearance data; Save clears the patient for discharge with the remarks as
// typed. A cleared notice is shown read-only.
class frmClearPatient : public QDialog {
    Q_OBJECT
public:
    // The admission of the notice to show.
    explicit frmClearPatient(const QString& idNum, QWidget* parent = nullptr);

    ui::TextBox* txtSname;
    ui::TextBox* txtFname;
    ui::TextBox* txtMname;
    ui::TextBox* txtHospNo;
    ui::TextBox* txtAdmNo;
    ui::TextBox* txtAdmDate;
    ui::TextBox* txtRoomNo;
    ui::TextBox* txtDoctor;
    ui::TextBox* txtNoticeDate;
    ui::TextBox* txtOrderDate;
    ui::TextBox* txtDischargeNurse;
    QPlainTextEdit* txtRemarks;
    ui::TextBox* txtClearedBy;
    ui::TextBox* txtClearDate;
    QPlainTextEdit* txtClearRemarks;
    QPushButton* cmdSave;
    QPushButton* cmdIgnore;

    // Clearance remarks typed and not saved.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void cmdSave_Click();
    void cmdIgnore_Click();
    // Ignore, Escape and the close box drop typed remarks only on the user's
    // word; a notice without them (or a cleared one, shown read-only) closes at once.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fitRemarksToText();

    void Form_Load();
    QString m_idNum;
    bool m_loaded = false;
};
