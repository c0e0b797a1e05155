/*
 * Lists the receivable charges still posted on one admission and cancels them one line at a time.
 * The constructor builds the grid and the Select button, connects both to CancelCharges, and fills
 * the grid through ListCharges. ListCharges reads the list by admission number and resets the
 * LineChoice, so a freshly read list has no chosen line. CancelCharges needs a chosen data row,
 * checks it with Receivables::VerifyCharge, asks for confirmation with No as the default, then
 * calls Receivables::CancelCharge; whether that call succeeds or fails, the list is read again.
 */
#include "frmListReceivable.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LineChoice.h"
#include "platform/ui/MsgBox.h"
#include "shell/Global.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmListReceivable::frmListReceivable(const Receivables::Account& account, bool outPatientOption, QWidget* parent)
    : QDialog(parent), m_account(account), m_outPatientOption(outPatientOption)
{
    setObjectName(QStringLiteral("frmListReceivable"));
    setWindowTitle(QStringLiteral("List of Receivable Charges"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(820, 420);
    auto* v = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* fl = new QVBoxLayout(frame);
    grdCharges = new ui::FlexGrid(QStringLiteral("grdCharges"), frame);
    fl->addWidget(grdCharges);
    v->addWidget(frame, 1);
    auto* bottom = new QHBoxLayout;
    lblMessage = new QLabel(
        QStringLiteral("Select the charges you want to cancel or Double click the charges to cancel."), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont bold = lblMessage->font();
    bold.setBold(true);
    lblMessage->setFont(bold);
    cmdCancel = new QPushButton(QStringLiteral("&Select"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottom->addWidget(lblMessage, 1);
    bottom->addWidget(cmdCancel);
    v->addLayout(bottom);
    connect(cmdCancel, &QPushButton::clicked, this, &frmListReceivable::cmdCancel_Click);
    connect(grdCharges, &ui::FlexGrid::DblClick, this, &frmListReceivable::grdCharges_DblClick);
    // A line is the user's choice; a list just read chooses none.
    m_choice = new ui::LineChoice(grdCharges);
    // ListCharges calls m_choice->forget(), so it must run only after the LineChoice above has
    // been created.
    ListCharges();
    grdCharges->setFocus();
}

void frmListReceivable::ListCharges()
{
    db::Recordset rs = Global::DbConnection->Execute(
        db::SpCall(QStringLiteral("spHemo_ShowRecievable"), { m_account.AdmissionNumber }));
    // An empty result empties the list: no line stays on screen that can no
    // longer be cancelled.
    grdCharges->Clear();
    // Only the caption row is left, so when nothing is bound the row check in CancelCharges
    // rejects every row.
    grdCharges->setRows(1);
    if (!rs.EOF_()) {
        grdCharges->bind(rs);
        // The cursor lands on the first data row, but forget() below keeps it from counting as
        // chosen.
        grdCharges->setRow(1);
    }
    // Widths for at most eight columns; the loop also stops at Cols(), so a narrower result only
    // sets the widths of the columns it has.
    const int widths[] = { 1, 1000, 1500, 1500, 1000, 2500, 1000, 2000 };
    for (int c = 0; c < 8 && c < grdCharges->Cols(); ++c)
        grdCharges->setColWidth(c, widths[c]);
    // The line under the cursor now is one the clerk has not looked at.
    m_choice->forget();
}

void frmListReceivable::CancelCharges()
{
    const int row = grdCharges->Row();
    // A data row is 1..Rows()-1, and at least nine columns are needed because the line reads
    // column 8. After an empty read Rows() is 1, so any row fails this test.
    if (row < 1 || row >= grdCharges->Rows() || grdCharges->Cols() < 9)
        return;   // nothing listed: nothing to cancel
    // A cancel is the clerk's choice of a line, never the line that happens to
    // be current after the list was read (a hurried Return on Select).
    if (!m_choice->chosen()) {
        ui::MsgBox(ui::LineChoice::NotChosenMessage(), ui::vbInformation, QStringLiteral("Message"));
        // Focus goes back to the grid so the clerk can pick a line right away.
        grdCharges->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The PostedLine fields are filled from grid columns 1, 2, 4, 6, 7, 8 and then 3, not in
    // column order.
    const Receivables::PostedLine line{ grdCharges->TextMatrix(row, 1), grdCharges->TextMatrix(row, 2),
                                        grdCharges->TextMatrix(row, 4), grdCharges->TextMatrix(row, 6),
                                        grdCharges->TextMatrix(row, 7), grdCharges->TextMatrix(row, 8),
                                        grdCharges->TextMatrix(row, 3) };
    db::Connection& conn = *Global::DbConnection;
    // Three outcomes refuse with a message and leave the list as it is; only Cancellable goes on
    // to the question.
    switch (Receivables::VerifyCharge(conn, m_account.AdmissionNumber, line)) {
    case Receivables::Verification::NothingLeft:
        ui::MsgBox(Receivables::NothingLeftMessage, ui::vbCritical, QStringLiteral("Message"));
        return;
    case Receivables::Verification::NotFound:
        ui::MsgBox(Receivables::NotFoundMessage, ui::vbCritical, QStringLiteral("Message"));
        return;
    case Receivables::Verification::SlipCredit:
        ui::MsgBox(Receivables::SlipRefusal(conn, m_account.AdmissionNumber, line), ui::vbExclamation,
                   QStringLiteral("Message"));
        return;
    case Receivables::Verification::Cancellable:
        break;
    }
    // vbDefaultButton2 makes No the default, so a hurried Return does not cancel.
    if (ui::MsgBox(QStringLiteral("Are you sure you want to Cancel this item?"),
                   ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2)
        != ui::vbYes)
        return;
    QString error;
    // The patient type passed is "O" when the out-patient option was set, otherwise "I"; on
    // failure, error receives the reason.
    if (!Receivables::CancelCharge(conn, *Global::DrugMaster, line, m_account,
                                   m_outPatientOption ? QStringLiteral("O") : QStringLiteral("I"), &error)) {
        ui::MsgBox(error, ui::vbCritical, QStringLiteral("Message"));
        // The list is read again after a failure so that it shows what the database now holds.
        ListCharges();
        return;
    }
    ui::MsgBox(QStringLiteral("item Already Cancelled."), ui::vbInformation, QStringLiteral("Message Alert"));
    // Reading the list again also clears the choice, so the next cancel needs a fresh pick.
    ListCharges();
}

void frmListReceivable::cmdCancel_Click()
{
    CancelCharges();
}

void frmListReceivable::grdCharges_DblClick()
{
    // A double click beside or below the lines chooses none of them.
    if (!grdCharges->MouseOnCell())
        return;
    // The line under the mouse is marked chosen, so CancelCharges gets past its chosen check
    // without the Select button.
    m_choice->chooseAtMouse();
    CancelCharges();
}
