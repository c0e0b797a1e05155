#pragma once
#include <QDialog>
#include <QRect>
#include <QString>
#include <optional>

class QPushButton;
class frmFinal;
namespace db { class Connection; }
namespace ui {
class CheckList;
class TextBox;
} // namespace ui

// What sets one department's exam picker apart from the others.
struct ExamPickerInfo {
    const char* formName;    // "frmHeart"
    const char* caption;     // "Heart Station Examinations"
    const char* listName;    // "lstListHS": the list, and the name its order lines carry
    const char* deptBoxName; // "txtHSDept"
    const char* exitName;    // "cmdHSexit"
    const char* department;  // "HS": the pending check and the log book's department
    bool priced;             // the exam's price is looked up for the patient's price class
    QRect window;            // client size (twips)
    QRect list;              // the list (twips)
    // Where the department's pending requests are looked up: the nursing
    // station's status procedure, or the request log book itself.
    enum class Pending { StatusProcedure, LogBook };
    Pending pending = Pending::StatusProcedure;
};

// The ordering behind a picker, usable without the window.
namespace ExamPicking {

// When the exam is still pending for the admission: the request time as the
// pending message shows it. Only a request to the picker's department counts:
// another department's exam may carry the same code.
std::optional<QString> PendingTime(db::Connection& conn, const ExamPickerInfo& info, const QString& admissionNumber,
                                   const QString& examCode);

// The request log book's pending lines of the exam for the admission (the
// rehabilitation picker's check).
std::optional<QString> PendingInLogBook(db::Connection& conn, const QString& admissionNumber, const QString& examCode,
                                        const QString& department);

} // namespace ExamPicking

// A department's exam picker: a check-list of the department's active exams.
// Ticking an exam refuses it while a request for it is pending, else asks for
// priority and remarks, prices it and adds its line to the workstation's orders
// grid; unticking takes the line out again. The workstation fills the list, opens
// the picker modally when its department is ticked and unloads it when it closes.
// Exit only hides the picker (its ticks stay) and unticks the department.
class ExamPicker : public QDialog {
    Q_OBJECT
public:
    const ExamPickerInfo& Info;
    ui::CheckList* List;
    ui::TextBox* DeptBox;       // the department's line of the workstation, copied in before showing
    QPushButton* ExitButton;

    // form-level values
    QString CurrentLine;        // the line last clicked
    bool InOrders = false;

    // Whether an order line carries CurrentLine (sets InOrders).
    void IsInOrders();
    // Takes the first order line that carries CurrentLine out of the grid.
    void RemoveFromOrders();

public Q_SLOTS:
    void List_Click();
    void Exit_Click();

protected:
    explicit ExamPicker(const ExamPickerInfo& info);
    void reject() override; // no close box: Exit is the way out
    void closeEvent(QCloseEvent* event) override;

private:
    void tick(frmFinal& f, int index);
    bool m_exiting = false;
};
