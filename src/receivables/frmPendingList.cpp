/*
 * Finds the wards' requests by the patient's last name, either pending or already printed, and
 * posts the chosen one as the unit's charge while printing its request form. Search fills the
 * HierFlexGrid through bind, which also resets m_hasRows and m_rowChosen. A row counts as chosen
 * only after a click, a double click, entering a cell, or reaching the grid by keys, and
 * selectedRow returns -1 until then. SaveAndPrint hands the row's cells to PendingRequests::Post
 * together with a callback that reads the report during the posting, then closes the dialog.
 * Closing any other way asks first and drops the recordset given through setRstPending.
 */
#include "frmPendingList.h"
#include "receivables/PendingRequests.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SearchList.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace PendingRequests;

frmPendingList::frmPendingList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPendingList"));
    setWindowTitle(QStringLiteral("Nurse Pending Requests"));
    // A fixed-size tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* band = new QWidget(this);
    band->setStyleSheet(QStringLiteral("background: #365983; color: white;"));
    auto* bv = new QVBoxLayout(band);
    lblHeader = new QLabel(QStringLiteral("Nurse Pending Requests"), band);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    bv->addWidget(lblHeader);
    bv->addWidget(new QLabel(QStringLiteral("Choose Patient then click Select button or Double click the Patient."), band));
    v->addWidget(band);
    auto* frame = new QGroupBox(QStringLiteral("&Search Patient"), this);
    auto* fh = new QHBoxLayout(frame);
    auto* lbl = new QLabel(QStringLiteral("&Last Name :"), frame);
    txtSearch = new ui::TextBox(QStringLiteral("txtSearch"), frame);
    lbl->setBuddy(txtSearch);
    cmdSearch = new QPushButton(QStringLiteral("..."), frame);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    fh->addWidget(lbl);
    fh->addWidget(txtSearch, 1);
    fh->addWidget(cmdSearch);
    v->addWidget(frame);
    lblFound = ui::NewFoundNote(this);
    v->addWidget(lblFound);
    // The grid starts with two rows, captions plus one data row, and ColumnCount columns.
    grdPendingList = new ui::HierFlexGrid(QStringLiteral("grdPendingList"), 2, ColumnCount, this);
    grdPendingList->setMinimumSize(1100, 300);   // the columns shown, side by side
    setColumnWidths();
    v->addWidget(grdPendingList, 1);
    auto* bottom = new QHBoxLayout;
    chkView = new QCheckBox(QStringLiteral("-&View Printed Request Form"), this);
    chkView->setObjectName(QStringLiteral("chkView"));
    bottom->addWidget(chkView);
    bottom->addStretch();
    cmdPending = { new QPushButton(QStringLiteral("&Save and Print"), this) };
    cmdPending[0]->setObjectName(QStringLiteral("cmdPending(0)"));
    cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // With autoDefault off, a focused button never takes Return, so Return is left to the KeyPress
    // handlers of the search box and the grid.
    for (QPushButton* b : { cmdSearch, cmdPending[0], cmdClose })
        b->setAutoDefault(false);
    bottom->addWidget(cmdPending[0]);
    bottom->addWidget(cmdClose);
    v->addLayout(bottom);

    connect(txtSearch, &ui::TextBox::KeyPress, this, &frmPendingList::txtSearch_KeyPress);
    ui::DownIntoList(txtSearch, grdPendingList);
    connect(cmdSearch, &QPushButton::clicked, this, &frmPendingList::Search);
    // Toggling the check box runs the search again, switching the list between pending and printed
    // requests.
    connect(chkView, &QCheckBox::clicked, this, &frmPendingList::Search);
    connect(grdPendingList, &ui::HierFlexGrid::KeyPress, this, &frmPendingList::grdPendingList_KeyPress);
    // A double click both chooses the row and posts it at once.
    connect(grdPendingList, &QTableWidget::cellDoubleClicked, this, [this] {
        m_rowChosen = true;
        SaveAndPrint();
    });
    connect(grdPendingList, &ui::HierFlexGrid::EnterCell, this, [this] {
        m_rowChosen = true;
        // selectRow is given Row() less one, the offset between the grid's 1-based data rows and
        // the table's own rows, the same offset eventFilter uses.
        grdPendingList->selectRow(grdPendingList->Row() - 1);
    });
    connect(grdPendingList, &QTableWidget::cellClicked, this, [this] { m_rowChosen = true; });
    connect(cmdPending[0], &QPushButton::clicked, this, &frmPendingList::SaveAndPrint);
    connect(cmdClose, &QPushButton::clicked, this, &frmPendingList::cmdClose_Click);
    grdPendingList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The dialog watches the grid's focus-in so that reaching the grid by keys can choose a row.
    grdPendingList->installEventFilter(this);
    txtSearch->setFocus();
}

void frmPendingList::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Each time the window is shown, a recordset handed in by setRstPending is bound again. This
    // also clears any choice made before.
    if (m_hasPending)
        bind(m_rstPending);
    m_closing = false;
}

void frmPendingList::setColumnWidths()
{
    // The patient, the request and its status, price and room are shown; the
    // columns the window only reads (codes, keys, marks) stay out of sight, so
    // that what is shown fits the window without scrolling.
    const int widths[] = { 1000, 1000, 2300, 2000, 2000, 0, 3600 };
    for (int c = 0; c < grdPendingList->Cols(); ++c)
        grdPendingList->setColWidth(c, c < 7 ? widths[c] : (c >= cStatus && c <= cRoom ? 1400 : 0));
}

void frmPendingList::bind(db::Recordset rs)
{
    lblFound->hide();
    // Cutting back to two rows and blanking row 1 below means an empty result leaves one blank
    // data row, not a row left over from an earlier search.
    grdPendingList->setRows(2);
    // The grid keeps at least ColumnCount columns, so the named columns exist even when the result
    // has fewer fields.
    grdPendingList->setCols(std::max(int(ColumnCount), rs.FieldCount()));
    for (int c = 0; c < grdPendingList->Cols(); ++c)
        grdPendingList->setTextMatrix(0, c, rs.FieldNames().value(c));
    for (int c = 0; c < grdPendingList->Cols(); ++c)
        grdPendingList->setTextMatrix(1, c, QString());
    // One grid row per record plus the caption row, and never fewer than two. Three records give 4
    // rows; none gives 2, with row 1 blank and m_hasRows false.
    grdPendingList->setRows(std::max(2, rs.RecordCount() + 1));
    int r = 1;
    // MoveFirst is needed because the same recordset (m_rstPending) is bound again on every show.
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext(), ++r)
        for (int c = 0; c < rs.FieldCount(); ++c)
            grdPendingList->setTextMatrix(r, c, rs.Text(c));
    m_hasRows = rs.RecordCount() > 0;
    setColumnWidths();
    // No data row is chosen until the user picks one.
    grdPendingList->clearSelection();
    m_rowChosen = false;
}

void frmPendingList::Search()
{
    ui::WaitCursor wait;
    ui::guarded([&] {
        db::Recordset rs = PendingRequests::Search(*Global::DbConnection, chkView->isChecked(), txtSearch->text());
        // A search that finds nothing empties the list and says so, so that
        // no request of an earlier search is saved as if it matched.
        bind(rs);
        ui::ShowFoundNote(lblFound, m_hasRows,
                          chkView->isChecked() ? QStringLiteral("printed request") : QStringLiteral("pending request"),
                          txtSearch->text());
    });
}

bool frmPendingList::eventFilter(QObject* watched, QEvent* e)
{
    // Reaching the list by keys (Tab, or Down from the search box) chooses its
    // highlighted request, so that Return saves it; a single request found has
    // no row below to go on to.
    if (watched == grdPendingList && e->type() == QEvent::FocusIn && m_hasRows && !m_rowChosen) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // A focus given by a mouse click is left to the click handlers, which choose the row
        // actually clicked rather than the highlighted one.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason) {
            m_rowChosen = true;
            grdPendingList->selectRow(grdPendingList->Row() - 1);
        }
    }
    return QDialog::eventFilter(watched, e);
}

int frmPendingList::selectedRow() const
{
    // Both SaveAndPrint and Return in the grid depend on this -1, so a blank or unpicked row is
    // never posted.
    if (!m_hasRows || !m_rowChosen)
        return -1;
    return grdPendingList->Row();
}

void frmPendingList::SaveAndPrint()
{
    const int row = selectedRow();
    if (row < 1) {
        ui::MsgBox(NoRequestChosenMessage, ui::vbInformation, QStringLiteral("Message"));
        return;
    }
    QStringList values;
    // All columns, shown or hidden, are passed in column order.
    for (int c = 0; c < grdPendingList->Cols(); ++c)
        values << grdPendingList->TextMatrix(row, c);
    QString slip;
    QString error;
    QString printError;
    bool posted = false;
    {
        // The wait cursor lasts only for the posting and the report read, not for the messages
        // that follow.
        ui::WaitCursor wait;
        // The form is read inside the posting's transaction, while its print
        // row stands in the unit's shared print table.
        posted = PendingRequests::Post(*Global::DbConnection, values, Global::CurrentUser->EmployeeCode(),
                                       Global::SlipSuffix, &slip, &error, [&](const QString& drawn) {
                                           printError = Module1::OpenAndReadReport(
                                               Module1::ReportPath(QStringLiteral("Hemo_RequestForm.rpt")),
                                               { drawn, Global::HospitalName, Global::HospitalAddress });
                                       });
    }
    if (!posted) {
        // A failed post discards whatever report the callback opened before the failure.
        Module1::CurrentReport.reset();
        ui::MsgBox(QStringLiteral("Error While Saving Request  ") + error, ui::vbCritical);
        return;
    }
    m_slip = slip;
    // The viewer opens only when the form was read without error and a report exists. Otherwise
    // the posting still stands, and the message names its slip.
    if (printError.isEmpty() && Module1::CurrentReport)
        Module1::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
    else
        ui::MsgBox(QStringLiteral("The request is posted under %1; its form could not be printed: %2").arg(slip, printError),
                   ui::vbExclamation);
    // The dialog closes after any successful post, printed or not. accept() reaches done() as
    // Accepted, so no question is asked.
    accept();
}

void frmPendingList::txtSearch_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        // Setting KeyAscii to 0 swallows Return, so it only runs the search.
        KeyAscii = 0;
        Search();
        return;
    }
    // Typed letters are turned to upper case before they reach the box.
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
}

void frmPendingList::grdPendingList_KeyPress(int& KeyAscii)
{
    // Return posts only when a row has been chosen; otherwise the key goes on to the grid.
    if (KeyAscii == ui::vbKeyReturn && selectedRow() >= 1) {
        KeyAscii = 0;
        SaveAndPrint();
    }
}

void frmPendingList::cmdClose_Click()
{
    m_closing = true;
    reject();
}

void frmPendingList::done(int r)
{
    // Exit and Esc ask first; Save and Print closes at once.
    if (r == QDialog::Rejected) {
        // No is the default button, so Return keeps the window open.
        if (ui::MsgBox(QStringLiteral("Are you sure you want to Close Nurse Pending Request?"),
                       ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2, QStringLiteral("Message"))
            == ui::vbNo) {
            // Answering No leaves the window open with its list as it is.
            m_closing = false;
            return;
        }
        m_closing = false;
        // The handed-in rows are dropped so that the next showing does not bind them again.
        m_rstPending = db::Recordset();
        m_hasPending = false;
    }
    QDialog::done(r);
}
