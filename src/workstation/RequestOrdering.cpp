/*
 * Carries out the tick handler of the three catalogue lists and the database look-ups it relies
 * on. ListClick sets f.CurrentExamLine first, because IsInOrders, RemoveFromOrders and
 * AddOrderLine on the window work on that line. A tick then passes, in this order, the patient
 * record's clearance, the closed-account check, the admission's department flag and the pending
 * check; each refusal shows its message. The remarks prompt and the price look-up follow, and the
 * order line is added last. Every database call goes through the session connection, and a missing
 * connection throws db::DbError.
 */
#include "RequestOrdering.h"
#include "common/CurrentPatient.h"
#include "common/ExamCatalogueLine.h"
#include "common/Formats.h"
#include "common/OrderLine.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "requests/frmRemarks.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"

namespace RequestOrdering {

const ListInfo& Laboratory()
{
    // The function-local static is built on the first call, so the returned reference stays valid
    // for the rest of the run.
    static const ListInfo l{ QStringLiteral("lstListLaboratory"), QStringLiteral("LB"), QStringLiteral("Okeylab") };
    return l;
}

const ListInfo& Xray()
{
    static const ListInfo l{ QStringLiteral("lstListXray"), QStringLiteral("XR"), QStringLiteral("Okeyxray") };
    return l;
}

const ListInfo& Ultrasound()
{
    static const ListInfo l{ QStringLiteral("lstListUltra"), QStringLiteral("US"), QStringLiteral("Okeyultra") };
    return l;
}

std::optional<bool> ReadClearance(db::Connection& conn, const ListInfo& list, const QString& admissionNumber)
{
    return WorkstationActions::ReadClearance(conn, list.clearanceColumn, admissionNumber);
}

std::optional<QString> PendingRequestTime(db::Connection& conn, const QString& admissionNumber,
                                          const QString& examCode, const QString& department)
{
    db::Recordset rs = conn.Execute(
        db::SpCall(QStringLiteral("STATION..Nurse_CheckExamStatus"), { admissionNumber, examCode, department }));
    return PendingRequestTime(rs);
}

std::optional<QString> PendingRequestTime(db::Recordset& rs)
{
    if (rs.EOF_())
        return std::nullopt;
    // A Requestdate that is not a readable date-time still counts as pending: its stored text is
    // returned instead of nothing.
    const QDateTime when = rs.DateTime("Requestdate");
    if (!when.isValid())
        return rs.Text("Requestdate").trimmed();
    return Formats::GeneralDate(when).trimmed();
}

QString ExamAmount(db::Connection& conn, const QString& department, const QString& rateClass, const QString& examCode)
{
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                               { department.trimmed(), rateClass, examCode.trimmed() }));
    // With no row or a null Amount the result is "", which the save treats as an exam without a
    // price.
    if (rs.EOF_() || rs.IsNull("Amount"))
        return QString();
    return Formats::Str(rs.Num("Amount"));
}

QString recordCashBasisMessage()
{
    return QStringLiteral("The patient's account has been placed under cash basis ") + QStringLiteral("by the Billing Officer. ")
        + QStringLiteral("Please refer to Billing Department for further instructions.");
}

// Throws rather than handing out a null reference; every call checks the connection again.
static db::Connection& conn()
{
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("The program is not connected to the database."));
    return *Global::DbConnection;
}

void ListClick(frmFinal& f, ui::CheckList* list, const ListInfo& info)
{
    // A negative index means the list has no current line, so nothing happens.
    const int index = list->ListIndex();
    if (index < 0)
        return;
    const QString line = list->List(index);

    // Withdrawing an exam not yet sent needs no clearance: its order line goes,
    // so that Save never sends an exam the nurse took back.
    if (!list->Selected(index)) {
        f.CurrentExamLine = line;
        f.RemoveFromOrders();
        return;
    }

    f.CurrentExamLine = line;
    // Read before any gate, so that refuse knows whether the tick may be taken back.
    const bool inOrders = f.IsInOrders();
    // A refused tick is taken back (no handler runs), so that the list never shows
    // an order the grid does not hold; a line already ordered keeps its tick and
    // its order line together.
    auto refuse = [&](const QString& message, int style, const QString& title) {
        ui::MsgBox(message, style, title);
        if (!inOrders)
            frmFinal::UntickLine(list, index);
    };

    const QString admission = f.txtId->text();
    // The department's clearance of this admission, read for this tick.
    const std::optional<bool> cleared = ReadClearance(conn(), info, admission);
    // value_or(false) refuses both a missing record and a false flag. The message tells the two
    // apart: having a value means the record exists but is not cleared (cash basis), while no
    // value means there is no record.
    f.ChargesAllowed = cleared.value_or(false);
    if (!f.ChargesAllowed) {
        refuse(cleared ? recordCashBasisMessage() : WorkstationActions::NoClearanceRecordMessage(admission),
               ui::vbExclamation, MessageTitle);
        return;
    }
    if (f.AccountClosed()) {
        refuse(frmFinal::ClosedAccountMessage(), ui::vbExclamation, MessageTitle);
        return;
    }
    if (!f.DepartmentAllowed(info.clearanceColumn)) {
        refuse(frmFinal::CashBasisMessage(info.department), ui::vbExclamation, MessageTitle);
        return;
    }

    // The pending check uses the trimmed code of the line and the list's department, not the
    // department written in the line.
    if (const auto pending = PendingRequestTime(conn(), admission, ExamCatalogueLine::trimmedCode(line), info.department)) {
        ui::MsgBox(CurrentPatient::PendingMessageHead + *pending + CurrentPatient::PendingMessageTail, ui::vbOKOnly,
                   PendingTitle);
        // An order line waiting in the grid would send the exam a second time.
        if (inOrders)
            f.RemoveFromOrders();
        // Unlike refuse, this unticks even a line that was already ordered, since its order line
        // was just removed.
        frmFinal::UntickLine(list, index);
        return;
    }
    // A line already in the grid keeps its one order: no second line and no remarks prompt.
    if (inOrders)
        return;

    // Ask fills frmRemarks::StatFlag and RequestRemarks, which the new order line reads below, so
    // it must come before AddOrderLine.
    frmRemarks::Ask(&f);
    // The price look-up takes the department from the line itself; the laboratory flag changes how
    // examCode picks the code out of the line.
    const bool laboratory = ExamCatalogueLine::department(line) == QLatin1String("LB");
    const QString amount = ExamAmount(conn(), ExamCatalogueLine::department(line), f.Copies.RateClass,
                                      ExamCatalogueLine::examCode(line, laboratory));
    // The list name and row index go into the order line with the price, which is "" when the exam
    // has none.
    f.AddOrderLine(OrderLine::fromCatalogue(line, info.listName, index, amount, frmRemarks::StatFlag,
                                            frmRemarks::RequestRemarks));
}

} // namespace RequestOrdering
