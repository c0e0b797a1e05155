/*
 * Turns the orders grid into request lines of the log book and stores them. Save, run by the Save
 * button, checks for an empty grid and runs the room check, which sets f.PatientTransferred, the
 * state that decides the next step. A transferred patient goes to KeepOrdersForNewRoom, which
 * reloads the header and prices the orders again. Otherwise the window-level SaveRequests builds a
 * Context from the header and the session, and the connection-level SaveRequests refuses bad
 * amounts, then runs one call per line in a single transaction. After a commit the window is
 * initialised again and the lists are reloaded.
 */
#include "RequestSaving.h"
#include "common/LineNamed.h"
#include "common/CurrentPatient.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/RequestOrdering.h"
#include "workstation/frmFinal.h"
#include <QTimer>

namespace RequestSaving {

RequestLine lineFor(const Context& ctx, const QDateTime& when)
{
    RequestLine l;
    l.hospitalNumber = ctx.hospitalNumber;
    l.admissionNumber = ctx.admissionNumber;
    l.patientKind = ctx.patientKind;
    // RequestLine::formatRequestTime decides the text form of the time, shared with the cancel
    // call of the tracking lists.
    l.requestDateTime = RequestLine::formatRequestTime(when);
    l.doctorCode = ctx.doctorCode;
    l.encoder = ctx.encoder;
    l.unitCode = ctx.unitCode;
    return l;
}

std::optional<Context> ContextOf(const frmFinal& f, QString* error)
{
    if (!Global::DbConnection) {
        *error = QStringLiteral("The program is not connected to the database.");
        return std::nullopt;
    }
    if (!Global::CurrentUser || !Global::CurrentUser->Connected()) {
        *error = QStringLiteral("Nobody is signed in.");
        return std::nullopt;
    }
    // The values follow the field order of Context: txtPno holds the hospital number and txtId the
    // admission number; the unit code is taken untrimmed.
    return Context{ f.txtPno->text(), f.txtId->text(), CurrentPatient::KindCode(),
                    f.Copies.AttendingDoctorCode.toString(), Global::CurrentUser->EmployeeCode(),
                    Global::UnitCode };
}

RequestLine lineFromOrder(const OrderLine& order, const Context& ctx, const QDateTime& when)
{
    RequestLine l = lineFor(ctx, when);
    l.itemCode = order.code.trimmed();
    // The figure as read ("1,500" is 1500), as the hospital's procedure takes it.
    l.amount = TypedNumbers::AsRead(order.amount.trimmed());
    // An exam is requested once, whatever its quantity cell holds.
    l.quantity = QStringLiteral("1");
    l.sectionCode = order.section.trimmed();
    l.department = order.dept.trimmed();
    l.remarks = order.remarks.trimmed();
    l.description = order.description.trimmed();
    l.statFlag = order.stat.trimmed();
    return l;
}

std::optional<RoomTransfer> CheckPatientRoom(db::Connection& conn, const QString& admissionNumber,
                                             const QString& hospitalNumber, const QString& room)
{
    db::Recordset rs = conn.Execute(
        db::SpCall(QStringLiteral("STATION..Nurse_CheckPatientRoom"), { admissionNumber, hospitalNumber, room }));
    // No row means the patient is still in the given room.
    if (rs.EOF_())
        return std::nullopt;
    return RoomTransfer{ rs.Text("RoomID"), rs.Text("StationID") };
}

QString transferMessage(const RoomTransfer& t)
{
    // For room R2 and station S1 this gives "Patient is transfered to room R2  -S1".
    return QStringLiteral("Patient is transfered to room ") + t.roomId + QStringLiteral("  -") + t.stationId;
}

QString AmountRefusal(const QList<OrderLine>& orders)
{
    // Lines are numbered from 1 in the refusal, so order i is line i+1.
    for (int i = 0; i < orders.size(); ++i) {
        const QString amount = orders[i].amount.trimmed();
        if (amount.isEmpty())
            continue;   // an exam without a price
        // LineRefusal first refuses an amount that is no number or too large; the sign is checked
        // only after that.
        if (const QString r = TypedNumbers::LineRefusal(i + 1, amount, QStringLiteral("an amount")); !r.isEmpty())
            return r;
        double value = 0;
        // "-150" reads as -150 and is refused here with its line number.
        if (Formats::ReadTypedNumber(amount, &value) && value < 0)
            return LineNamed(i + 1, QStringLiteral("\"%1\" is below zero: an exam's price cannot be.").arg(amount));
    }
    return QString();
}

bool SaveRequests(db::Connection& conn, const QList<OrderLine>& orders, const Context& ctx, QString* error)
{
    // The check comes before the transaction opens, so a refused amount never starts one.
    if (const QString refused = AmountRefusal(orders); !refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    return db::runInTransaction(
        conn,
        [&] {
            for (const OrderLine& o : orders)
                conn.Execute(lineFromOrder(o, ctx, QDateTime::currentDateTime()).call());
        },
        error);
}

static db::Connection& conn()
{
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("The program is not connected to the database."));
    return *Global::DbConnection;
}

void CheckPatientRoom(frmFinal& f)
{
    // Cleared first, so that a true left by an earlier check cannot send this Save to the transfer
    // path.
    f.PatientTransferred = false;
    if (const auto moved = CheckPatientRoom(conn(), f.txtId->text(), f.txtPno->text(), f.txtRoom->text())) {
        ui::MsgBox(transferMessage(*moved));
        f.PatientTransferred = true;
    }
}

bool SaveRequests(frmFinal& f)
{
    QList<OrderLine> orders;
    // Row 0 of the grid holds the headings; the orders start at row 1.
    for (int row = 1; row < f.mshflexOrders->Rows(); ++row)
        orders << f.OrderLineAt(row);
    QString error;
    bool saved = false;
    // When ContextOf fails, its reason is already in error and nothing is sent; the message below
    // shows it with the save prefix.
    if (const std::optional<Context> ctx = ContextOf(f, &error))
        saved = SaveRequests(*Global::DbConnection, orders, *ctx, &error);
    if (!saved)
        ui::MsgBox(SaveErrorPrefix + error);
    return saved;
}

void KeepOrdersForNewRoom(frmFinal& f)
{
    f.Timer1->stop();
    f.LoadPatient();
    for (int row = 1; row < f.mshflexOrders->Rows(); ++row) {
        const OrderLine line = f.OrderLineAt(row);
        if (line.dept.trimmed().isEmpty() || line.amount.trimmed().isEmpty())
            continue;   // an exam without a price keeps none
        f.mshflexOrders->setTextMatrix(
            row, OrderLine::Amount, RequestOrdering::ExamAmount(conn(), line.dept, f.Copies.RateClass, line.code));
    }
}

void Save(frmFinal& f)
{
    // An empty grid stops the save before any database work.
    if (f.mshflexOrders->IsEmpty()) {
        ui::MsgBox(NoDataMessage);
        return;
    }
    try {
        // Only db::DbError is caught here; any other exception leaves Save.
        f.CheckPatientRoom();
    } catch (const db::DbError& e) {
        // The room could not be checked: nothing is saved and the orders stay.
        ui::MsgBox(SaveErrorPrefix + e.description());
        return;
    }
    if (f.PatientTransferred) {
        KeepOrdersForNewRoom(f);
        return;
    }
    // A failed save leaves the grid as it was and only reloads the tracking lists.
    if (!f.SaveRequests()) {
        f.LoadRequestStatus();
        return;
    }
    // The requests are committed. The window's initialisation takes the orders and
    // their ticks away before anything that can fail; a failure after that is
    // reported as what it is, never as a failed save.
    try {
        f.UnloadPickersAfterSave();
        f.Form_Initialize();
        f.LoadRequestStatus();
    } catch (const db::DbError& e) {
        f.ResetOrdersGrid();   // whatever failed, the committed lines must not stay
        ui::MsgBox(SavedButNotRefreshedPrefix + e.description(), ui::vbExclamation);
    }
}

} // namespace RequestSaving
