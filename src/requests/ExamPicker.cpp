/*
 * Builds a department's exam picker dialog and the pending-request checks behind it. PendingTime
 * picks the lookup from the info's Pending setting: the nursing log book query here, or
 * RequestOrdering's lookup. A click in the list first stores the clicked catalogue line in
 * CurrentLine, then IsInOrders checks the workstation's orders grid for it. An untick removes the
 * matching order line. A tick runs tick, which refuses a pending exam, asks for remarks, prices
 * the exam and adds an order line. Exit replaces the department's entry in the workstation's
 * other-departments list and hides the dialog, while reject and closeEvent block every other way
 * out.
 */
#include "ExamPicker.h"
#include "common/CurrentPatient.h"
#include "common/ExamCatalogueLine.h"
#include "common/Formats.h"
#include "common/OrderLine.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "requests/frmRemarks.h"
#include "shell/Global.h"
#include "workstation/RequestOrdering.h"
#include "workstation/frmFinal.h"
#include <QCloseEvent>
#include <QPushButton>

namespace {

using ui::px;
// Each of x, y, width and height goes through px on its own, so ExamPickerInfo's twip layout
// becomes a pixel rectangle.
QRect twipRect(const QRect& r) { return QRect(px(r.x()), px(r.y()), px(r.width()), px(r.height())); }

} // namespace

namespace ExamPicking {

std::optional<QString> PendingTime(db::Connection& c, const ExamPickerInfo& info, const QString& admissionNumber,
                                   const QString& examCode)
{
    const QString department = QString::fromLatin1(info.department);
    // Log-book pickers query the nursing log book directly, and every other picker uses
    // RequestOrdering's lookup with the same admission, code and department.
    if (info.pending == ExamPickerInfo::Pending::LogBook)
        return PendingInLogBook(c, admissionNumber, examCode, department);
    return RequestOrdering::PendingRequestTime(c, admissionNumber, examCode, department);
}

std::optional<QString> PendingInLogBook(db::Connection& c, const QString& admissionNumber, const QString& examCode,
                                        const QString& department)
{
    // The log book holds every department's requests, and exam codes are
    // numbered per department: the picker's department keeps another
    // department's pending exam of the same code from refusing this one.
    db::Recordset rs = c.Execute(QStringLiteral("Select Requestdate from STATION..tbNurseLogBook where idnum = ? "
                                                "and ItemID = ? and RecordStatus = ' ' and RevenueID = ?"),
                                 { admissionNumber, examCode, department });
    // This recordset overload of PendingRequestTime turns the found rows into the same optional
    // request time that the other lookup path returns.
    return RequestOrdering::PendingRequestTime(rs);
}

} // namespace ExamPicking

// Info is held by reference, so the ExamPickerInfo passed in must outlive the dialog.
ExamPicker::ExamPicker(const ExamPickerInfo& info) : QDialog(nullptr), Info(info)
{
    setObjectName(QString::fromLatin1(info.formName));
    setWindowTitle(QString::fromLatin1(info.caption));
    // Fixed single border, no control box: Exit is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(px(info.window.width()), px(info.window.height()));

    List = new ui::CheckList(QString::fromLatin1(info.listName), this);
    QFont courier(QStringLiteral("Courier New"));
    // The style hint lets a monospaced fallback be chosen when Courier New is not installed.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    List->setFont(courier);   // the catalogue columns line up
    List->setGeometry(twipRect(info.list));

    DeptBox = new ui::TextBox(QString::fromLatin1(info.deptBoxName), this);
    DeptBox->hide();

    ExitButton = new QPushButton(QStringLiteral("&Exit"), this);
    ExitButton->setObjectName(QString::fromLatin1(info.exitName));
    // Exit sits 60 twips below the list and is right-aligned with it, 1215 twips wide. For
    // example, a list at x 120 with width 4000 puts the button's left edge at 2905.
    const int top = info.list.y() + info.list.height() + 60;
    ExitButton->setGeometry(twipRect(QRect(info.list.x() + info.list.width() - 1215, top, 1215, 375)));
    ExitButton->setAutoDefault(true);

    connect(List, &ui::CheckList::Click, this, &ExamPicker::List_Click);
    connect(ExitButton, &QPushButton::clicked, this, &ExamPicker::Exit_Click);
    setTabOrder(List, ExitButton);
    List->setFocus();
}

void ExamPicker::IsInOrders()
{
    // The flag is reset first, so an unloaded workstation reads as not ordered.
    InOrders = false;
    if (!ui::Forms::isLoaded<frmFinal>())
        return;
    ui::FlexGrid* g = ui::Forms::get<frmFinal>()->mshflexOrders;
    // Data rows start at 1, and a row matches only when its OrderLine::String cell equals the
    // whole catalogue line exactly.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, OrderLine::String) == CurrentLine) {
            InOrders = true;
            return;
        }
}

void ExamPicker::RemoveFromOrders()
{
    if (!ui::Forms::isLoaded<frmFinal>())
        return;
    ui::FlexGrid* g = ui::Forms::get<frmFinal>()->mshflexOrders;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, OrderLine::String) == CurrentLine) {
            g->RemoveItem(r);   // the grid's only data row is emptied instead
            return;
        }
}

void ExamPicker::List_Click()
{
    // A negative index means no row was clicked. Without a workstation there is no orders grid to
    // change.
    const int index = List->ListIndex();
    if (index < 0 || !ui::Forms::isLoaded<frmFinal>())
        return;
    // CurrentLine must be set before IsInOrders, RemoveFromOrders and tick, because all three read
    // it.
    CurrentLine = List->List(index);
    IsInOrders();
    // The row's state after the click decides the action: an unselected row means the user has
    // just unticked it.
    if (!List->Selected(index)) {
        RemoveFromOrders();
        return;
    }
    // The ListCount and Selected re-checks before UntickLine cover a list that changed during tick
    // and a row that tick has already unticked.
    frmFinal& f = *ui::Forms::get<frmFinal>();
    // A failed look-up leaves the exam unordered and unticked.
    if (!ui::guarded([&] { tick(f, index); }) && index < List->ListCount() && List->Selected(index))
        frmFinal::UntickLine(List, index);
}

void ExamPicker::tick(frmFinal& f, int index)
{
    const QString line = CurrentLine;
    // The admission number comes from the workstation's ID box, and the exam code is the trimmed
    // code part of the line.
    if (const auto pending
        = ExamPicking::PendingTime(Global::Session(), Info, f.txtId->text(), ExamCatalogueLine::trimmedCode(line))) {
        ui::MsgBox(CurrentPatient::PendingMessageHead + *pending + CurrentPatient::PendingMessageTail, ui::vbOKOnly,
                   QStringLiteral("Message "));
        // Its order line, ticked on an earlier click, would send it a second time.
        if (InOrders)
            RemoveFromOrders();
        frmFinal::UntickLine(List, index);
        return;
    }
    // An exam that is already in the orders is not added a second time on a repeated tick.
    if (InOrders)
        return;

    // Ask must come before AddOrderLine, which reads frmRemarks::StatFlag and RequestRemarks.
    frmRemarks::Ask(this);

    // The amount stays empty for unpriced departments.
    QString amount;
    if (Info.priced)
        amount = RequestOrdering::ExamAmount(Global::Session(), ExamCatalogueLine::department(line), f.Copies.RateClass,
                                             ExamCatalogueLine::examCode(line, false));
    f.AddOrderLine(OrderLine::fromCatalogue(line, QString::fromLatin1(Info.listName), index, amount,
                                            frmRemarks::StatFlag, frmRemarks::RequestRemarks));
}

void ExamPicker::Exit_Click()
{
    if (ui::Forms::isLoaded<frmFinal>()) {
        ui::CheckList* others = ui::Forms::get<frmFinal>()->lstListOthers;
        const QString dept = DeptBox->text();
        const int n = others->ListCount();
        // Each entry that matches the department text is removed and appended again with the
        // DeptBox text, which moves it to the end of the list. The count n taken before the loop
        // caps the pass, and the live count keeps i in range.
        for (int i = 0; i < n && i < others->ListCount(); ++i) {
            if (others->List(i).trimmed() != dept.trimmed())
                continue;
            others->RemoveItem(i);
            others->AddItem(dept);
            others->Refresh();
        }
    }
    // m_exiting is true only around done(), so closeEvent lets a close through during Exit and
    // refuses one at any other time.
    m_exiting = true;
    done(QDialog::Accepted);   // hidden, not unloaded: the ticks stay
    m_exiting = false;
}

// The empty body makes Escape do nothing.
void ExamPicker::reject()
{
    // Escape does not leave the picker: its department line must be unticked by Exit.
}

void ExamPicker::closeEvent(QCloseEvent* event)
{
    // While the dialog is visible and not exiting, close requests are ignored. Once it is hidden,
    // the base handling runs, so the workstation can unload it.
    if (!m_exiting && isVisible())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
