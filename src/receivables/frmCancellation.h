#pragma once
#include "receivables/RequestCancellation.h"
#include <QWidget>
#include <memory>
#include <optional>

class QPushButton;
namespace components { class PatientSearch; }
namespace ui { class TextBox; }

// "Request Cancellation Entry": one charged request with its patient and
// admission, cancelled with its reversing charge on "Cancel Request".
class frmCancellation : public QWidget {
    Q_OBJECT
public:
    frmCancellation();
    ~frmCancellation() override;

    // The request to load; set before the window is shown.
    void setRequestNum(const QString& request) { m_requestNum = request; }
    // Loads the request given (the window's load).
    void Form_Load();
    // The search list, then this window as a child of the main window for the
    // request chosen there.
    static void OpenRequestCancellation();

    ui::TextBox* txtSname;
    ui::TextBox* txtFname;
    ui::TextBox* txtMname;
    ui::TextBox* txtAdmNo;
    ui::TextBox* txtHospNo;
    ui::TextBox* txtRoomNo;
    ui::TextBox* txtRefNum;
    ui::TextBox* txtExam;
    ui::TextBox* txtAmount;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    const std::optional<RequestCancellation::Request>& loaded() const { return m_request; }

public Q_SLOTS:
    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The work starts with reading the request against its slip: the focus
    // waits on the slip box (the close button when no request was found),
    // never on the button that reverses, so a Return left over from the pick
    // reverses nothing.
    void focusWhereWorkStarts();

    QString m_requestNum;
    std::optional<RequestCancellation::Request> m_request;
    // The window's own patient record: looking up the request's in-patient
    // leaves the workstation's current admission as it is.
    std::unique_ptr<components::PatientSearch> m_patients;
};
