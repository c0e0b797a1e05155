/*
 * Posts receivable charges for one in- or out-patient and can print the charge slip. The clerk
 * types a last name and presses Return; ChoosePatient runs the frmARPatients search and checks the
 * picked admission's account. LoadPatientHeader then fills the header and enables the grid. A
 * ReceivableItemGrid edits and prices the lines, using this window's hidden room class.
 * SaveReceivable commits the editor and checks that each line is readable, priced and allowed on a
 * slip. It then calls Receivables::SaveReceivable, which reads the slip report during the save
 * when printing. List of Charges opens frmListReceivable for the current account, and Close asks
 * before dropping entered lines.
 */
#include "frmReceivable.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/Fonts.h"
#include "receivables/ReceivableItemGrid.h"
#include "receivables/ReceivablePatients.h"
#include "receivables/frmARPatients.h"
#include "receivables/frmListReceivable.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ListDrugs.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/clsRevenueCode.h"
#include "shell/frmMain.h"
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Grid columns (row 0 captions, column 0 fixed).
enum Col { cDept = 1, cCode, cParticular, cPrice, cQty, cLineAmount, cWithItems, cPriceTyped, cStock, cLocation };

// This runs during static initialization and registers Open under frmMain::links().receivable, so
// the main window can open this form through that link.
const bool linkedFrmReceivable = [] {
    frmMain::links().receivable = [] { frmReceivable::Open(); };
    return true;
}();

// Creates a named text box, set locked and enabled or not as the arguments ask.
ui::TextBox* box(const QString& name, QWidget* parent, bool locked = false, bool enabled = true)
{
    auto* t = new ui::TextBox(parent);
    t->setObjectName(name);
    t->setLocked(locked);
    t->setEnabled(enabled);
    return t;
}

} // namespace

frmReceivable::frmReceivable(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReceivable"));
    setWindowTitle(QStringLiteral("Form1"));
    build();
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    // The item grid works on grdTable, uses txtEntry as its cell editor and writes the total into
    // txtGross.
    m_grid = new ReceivableItemGrid(grdTable, txtEntry, txtGross, this);
    // The grid prices for this window's own patient, whatever another window picked.
    m_grid->PriceClass = [this] { return txtRoomClassID->text(); };
    // Load
    m_grid->RowGrowthArmed = false;
    m_grid->FormatItemGrid();
    // every column in sight: the window widens to the grid
    grdTable->setMinimumWidth(grdTable->WidthForColumns());
    LoadDepartmentLegend();
    txtSname->setFocus();
}

frmReceivable::~frmReceivable() = default;

void frmReceivable::Open(QWidget* owner)
{
    frmReceivable w(owner);
    ui::ShowModal(&w);
}

void frmReceivable::build()
{
    resize(ui::twipsToPx(9750), ui::twipsToPx(6510));
    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Post Receivable Charges "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("background:#000080; color:white; font: 14pt '%1'; padding:4px").arg(ui::windowFamily()));
    v->addWidget(Label1);

    auto* top = new QHBoxLayout;
    auto* kind = new QGroupBox(this);
    kind->setObjectName(QStringLiteral("Frame2(1)"));
    auto* kl = new QVBoxLayout(kind);
    optType = { new QRadioButton(QStringLiteral("&Out Patient"), kind), new QRadioButton(QStringLiteral("&In Patient"), kind) };
    for (int i = 0; i < 2; ++i) {
        optType[i]->setObjectName(QStringLiteral("optType(%1)").arg(i));
        kl->addWidget(optType[i]);
    }
    // Out Patient starts checked, so the first key press in the name box sets PatientType to "O".
    optType[0]->setChecked(true);
    top->addWidget(kind);

    auto* names = new QGridLayout;
    txtSname = box(QStringLiteral("txtSname"), this);
    txtSname->setMaxLength(30);
    txtFname = box(QStringLiteral("txtFname"), this, true);
    txtMname = box(QStringLiteral("txtMname"), this, true);
    txtHospNum = box(QStringLiteral("txtHospNum"), this, false, false);
    txtIDNum = box(QStringLiteral("txtIDNum"), this, false, false);
    txtRoomClassID = box(QStringLiteral("txtRoomClassID"), this, false, false);
    txtRoom = box(QStringLiteral("txtRoom"), this, false, false);
    // The hidden room class and room still feed the pricing and the account.
    txtRoomClassID->hide();
    txtRoom->hide();
    auto* lblS = new QLabel(QStringLiteral(" &Last Name "), this);
    lblS->setObjectName(QStringLiteral("lblLabel(2)"));
    lblS->setBuddy(txtSname);
    auto* lblF = new QLabel(QStringLiteral(" First Name  "), this);
    lblF->setObjectName(QStringLiteral("lblFname"));
    auto* lblM = new QLabel(QStringLiteral(" Middle Name "), this);
    lblM->setObjectName(QStringLiteral("lblMname"));
    names->addWidget(lblS, 0, 0);
    names->addWidget(txtSname, 1, 0);
    names->addWidget(lblF, 0, 1);
    names->addWidget(txtFname, 1, 1);
    names->addWidget(lblM, 0, 2);
    names->addWidget(txtMname, 1, 2);
    names->addWidget(new QLabel(QStringLiteral("Hospital #"), this), 0, 3);
    names->addWidget(txtHospNum, 1, 3);
    names->addWidget(new QLabel(QStringLiteral("Admission #"), this), 0, 4);
    names->addWidget(txtIDNum, 1, 4);
    top->addLayout(names, 1);
    v->addLayout(top);

    auto* middle = new QHBoxLayout;
    fmeGrid = new QGroupBox(this);
    fmeGrid->setObjectName(QStringLiteral("fmeGrid"));
    // The grid frame stays disabled until a patient's header has loaded.
    fmeGrid->setEnabled(false);
    auto* gl = new QVBoxLayout(fmeGrid);
    fmSenior = new QFrame(fmeGrid);
    fmSenior->setObjectName(QStringLiteral("fmSenior"));
    fmSenior->setStyleSheet(QStringLiteral("background:#ffffc0"));
    auto* sl = new QHBoxLayout(fmSenior);
    Label5 = new QLabel(QStringLiteral("Senior Citizen"), fmSenior);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(QStringLiteral("color:red; font: bold italic 12pt 'Times New Roman'"));
    sl->addWidget(Label5);
    fmSenior->hide();
    gl->addWidget(fmSenior);
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), fmeGrid);
    gl->addWidget(grdTable, 1);
    txtEntry = box(QStringLiteral("txtEntry"), fmeGrid);
    // txtEntry is shown only while the grid edits a cell; hasUnsavedEntries reads it only then.
    txtEntry->hide();
    auto* gross = new QHBoxLayout;
    auto* lblGross = new QLabel(QStringLiteral("Gross Amount:"), fmeGrid);
    lblGross->setObjectName(QStringLiteral("lblLabel(0)"));
    txtGross = box(QStringLiteral("txtGross"), fmeGrid, true);
    txtGross->setText(QStringLiteral("0.00"));
    txtGross->setAlignment(Qt::AlignRight);
    txtGross->setStyleSheet(QStringLiteral("color:blue; font: 12pt 'Courier New'"));
    gross->addStretch();
    gross->addWidget(lblGross);
    gross->addWidget(txtGross);
    gl->addLayout(gross);
    middle->addWidget(fmeGrid, 1);

    auto* legend = new QGroupBox(QStringLiteral("Department Codes"), this);
    legend->setObjectName(QStringLiteral("Frame2(2)"));
    auto* ll = new QVBoxLayout(legend);
    // There are five legend labels. The first two captions are defaults that LoadDepartmentLegend
    // overwrites when it finds rows.
    const char* captions[] = { "AP - Apparatus", "OX - Oxygen", "", "", "" };
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), legend);
        l->setObjectName(QStringLiteral("lblDept(%1)").arg(i));
        ll->addWidget(l);
        lblDept.append(l);
    }
    ll->addStretch();
    middle->addWidget(legend);
    v->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    cmdListCharges = new QPushButton(QStringLiteral("List of C&harges"), this);
    cmdListCharges->setObjectName(QStringLiteral("cmdListCharges"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdPrint = new QPushButton(QStringLiteral("Save/&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : { cmdListCharges, cmdSave, cmdPrint, cmdClose })
        b->setAutoDefault(false);
    buttons->addWidget(cmdListCharges);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);

    connect(txtSname, &ui::TextBox::KeyPress, this, &frmReceivable::txtSname_KeyPress);
    connect(cmdSave, &QPushButton::clicked, this, &frmReceivable::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmReceivable::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmReceivable::cmdClose_Click);
    connect(cmdListCharges, &QPushButton::clicked, this, &frmReceivable::cmdListCharges_Click);
}

void frmReceivable::LoadDepartmentLegend()
{
    db::Recordset rs = Global::DbConnection->Execute(QStringLiteral(
        "Select RevenueID, ItemName From BUILD_FILE..tbCoRevenueCode where kidneyActive = 'Y'"));
    // At most lblDept.size()-1 labels, four here, are filled, so the last label keeps its empty
    // caption. With six active revenue codes, labels 0 to 3 take the first four.
    for (int i = 0; !rs.EOF_() && i < lblDept.size() - 1; rs.MoveNext(), ++i)
        lblDept[i]->setText(rs.Text(QStringLiteral("RevenueID")) + QStringLiteral(" - ")
                            + rs.Text(QStringLiteral("ItemName")));
}

// ---------------------------------------------------------------------------
// the patient

void frmReceivable::txtSname_KeyPress(int& KeyAscii)
{
    // The type is read again on every key press, so a change of option before Return reaches the
    // search.
    PatientType = optType[0]->isChecked() ? QStringLiteral("O") : QStringLiteral("I");
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    ChoosePatient();
}

void frmReceivable::ChoosePatient()
{
    // The search dialog takes its input from static members and hands back its result through
    // frmARPatients::Valid and IdNum.
    frmARPatients::SearchText = txtSname->text();
    frmARPatients::PatientType = PatientType;
    {
        // The inner scope destroys the search dialog before its result is used.
        frmARPatients search(this);
        ui::ShowModal(&search);
    }
    // Only a patient actually picked is checked and taken.
    if (!frmARPatients::Valid)
        return;
    const QString picked = frmARPatients::IdNum;
    QString error;
    const auto state = ReceivablePatients::CheckAccount(*Global::DbConnection, picked, &error);
    // AccountClosed is set on every pick and is true only for a closed account.
    AccountClosed = state == ReceivablePatients::AccountState::Closed;
    if (state == ReceivablePatients::AccountState::Closed) {
        ui::MsgBox(ReceivablePatients::ClosedMessage, ui::vbInformation, QStringLiteral("Message"));
        return;
    }
    if (state == ReceivablePatients::AccountState::Unverifiable) {
        // The checker's own error text is preferred over the general message.
        ui::MsgBox(error.isEmpty() ? ReceivablePatients::UnverifiableMessage : error, ui::vbInformation,
                   QStringLiteral("Message"));
        return;
    }
    // Lines priced for one patient must not be posted to another.
    if (picked != txtIDNum->text() && Receivables::HasChargeLine(Lines())) {
        // Keep is the safe answer. Example: lines entered for patient A, then patient B picked;
        // answering No leaves SelectedIdNum on A and shows A's header again.
        if (ui::MsgBox(QStringLiteral("The charges entered will be cleared. Change the patient?"),
                       ui::vbQuestion | ui::vbYesNo | ui::keepsWork(true), QStringLiteral("Message"))
            != ui::vbYes) {
            // The kept patient's header shows again over the name typed for the search.
            LoadPatientHeader();
            return;
        }
        // The grid is emptied, formatted again and totalled again, so the gross amount shows the
        // empty grid.
        grdTable->Clear();
        m_grid->FormatItemGrid();
        m_grid->ComputeTotalAmount();
    }
    SelectedIdNum = picked;
    LoadPatientHeader();
}

void frmReceivable::ClearPatient()
{
    for (ui::TextBox* t : { txtFname, txtMname, txtHospNum, txtIDNum, txtRoomClassID, txtRoom })
        t->clear();
    fmeGrid->setEnabled(false);
    txtEntry->hide();
    fmSenior->hide();
    IsSenior = false;
}

void frmReceivable::LoadPatientHeader()
{
    // The header is looked up as an out-patient or an in-patient according to the current option.
    const bool outPatient = optType[0]->isChecked();
    const auto h = ReceivablePatients::LoadHeader(*Global::DbConnection, outPatient, SelectedIdNum);
    if (!h) {
        // A pick whose admission is not found takes no charges.
        ClearPatient();
        txtSname->setFocus();
        return;
    }
    txtFname->setText(h->FirstName);
    txtSname->setText(h->LastName);
    txtMname->setText(h->MiddleName);
    txtIDNum->setText(h->IdNum);
    txtHospNum->setText(h->HospNum);
    txtRoomClassID->setText(h->RoomClassID);
    txtRoom->setText(h->RoomID);
    // The senior band is shown or hidden to match the looked-up hospital number.
    IsSenior = ReceivablePatients::IsSenior(*Global::DbConnection, txtHospNum->text());
    fmSenior->setVisible(IsSenior);
    fmeGrid->setEnabled(true);
    grdTable->setFocus();
    // The grid's editor opens so that the first line can be typed at once.
    m_grid->OpenEditor();
}

// ---------------------------------------------------------------------------
// the grid

bool frmReceivable::Check_Code(const QString& code) const
{
    return m_grid->Check_Code(code);
}

QList<Receivables::Line> frmReceivable::Lines() const
{
    // The grid's lines as they charge, with the stock location of their row.
    QList<Receivables::Line> lines;
    const QVector<AssessmentSaving::Line> charged = m_grid->Lines();
    int k = 0;
    // One Line per grid row, with an empty Line for a row without a department. This keeps list
    // index i on grid row i+1, which the error handling in SaveReceivable depends on.
    for (int r = 1; r < grdTable->Rows(); ++r) {
        if (m_grid->line(r).department().isEmpty()) {
            lines << Receivables::Line{};
            continue;
        }
        // m_grid->Lines() holds only the rows that have a department, in order, so k advances only
        // on those. Example: if rows 1 and 3 have one, the result is charged[0], an empty Line,
        // then charged[1].
        const AssessmentSaving::Line& l = charged[k++];
        lines << Receivables::Line{ l.Department, l.ItemCode, l.Particular, l.Quantity, l.Amount,
                                    grdTable->TextMatrix(r, cLocation) };
    }
    return lines;
}

// ---------------------------------------------------------------------------
// saving

Receivables::Account frmReceivable::CurrentAccount() const
{
    // The account holds the hospital number, admission, patient type, room and employee code; the
    // code is empty when there is no current user.
    return { txtHospNum->text(), txtIDNum->text(), PatientType, txtRoom->text(),
             Global::CurrentUser ? Global::CurrentUser->EmployeeCode() : QString() };
}

bool frmReceivable::SaveReceivable(bool print)
{
    // What the grid's editor holds belongs to its line, taken as Enter takes it.
    if (!m_grid->KeepTyped())
        return false;
    const QList<Receivables::Line> lines = Lines();
    if (txtIDNum->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("No Patient Found."), ui::vbInformation, QStringLiteral("Message Alert"));
        return false;
    }
    // Only lines that charge what their look-ups found are saved.
    if (!m_grid->LinesTaken())
        return false;
    QString unreadable;
    const int unread = Receivables::FirstUnreadableLine(lines, &unreadable);
    // An unreadable line is reported ahead of an unpriced one, and the same index places the
    // cursor.
    const int unpriced = unread >= 0 ? unread : Receivables::FirstUnpricedLine(lines);
    if (unpriced >= 0) {
        if (unread >= 0)
            ui::MsgBox(unreadable, ui::vbExclamation, QStringLiteral("Input Check"));
        else
            ui::MsgBox(Receivables::UnpricedMessage(lines[unpriced].ItemCode));
        // The list index plus one is the grid row, because row 0 holds the captions.
        grdTable->setRow(unpriced + 1);
        grdTable->setCol(cDept);
        grdTable->setFocus();
        m_grid->OpenEditor();
        return false;
    }
    // The slip's rules (a package whole, never a credit) are the clerk's to meet on the line.
    {
        QList<Receivables::Line> checked = lines;
        int refused = -1;
        // SlipRefusal works on a copy through a pointer. When it refuses with no line index,
        // refused stays -1 and qMax moves the cursor to row 1.
        if (const QString why = Receivables::SlipRefusal(*Global::DbConnection, &checked, &refused); !why.isEmpty()) {
            ui::MsgBox(why, ui::vbExclamation, QStringLiteral("Input Check"));
            grdTable->setRow(qMax(0, refused) + 1);
            grdTable->setCol(cDept);
            grdTable->setFocus();
            m_grid->OpenEditor();
            return false;
        }
    }
    // The wait cursor covers only the save call and is restored right after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString slip, error;
    m_printError.clear();
    const QString admission = txtIDNum->text();
    // The callback stores any report error in m_printError by reference; it is passed only when
    // printing.
    const Receivables::PrintReader readSlip = [&](const QString& drawn) {
        m_printError = Module1::OpenAndReadReport(Module1::ReportPath(QStringLiteral("Chargeslip_formatted.RPT")),
                                                  { QStringLiteral("Velmora Slip No.: ") + drawn, drawn, admission,
                                                    QStringLiteral("TQ") });
    };
    // A slip reference is treated as in use when Module1::RefNumExists reports it.
    const auto inUse = [](const QString& r) { return Module1::RefNumExists(r); };
    const bool ok = Receivables::SaveReceivable(*Global::DbConnection, *Global::DrugMaster, lines, CurrentAccount(),
                                                Global::SlipSuffix, inUse, print, &slip, &error,
                                                print ? readSlip : Receivables::PrintReader());
    QApplication::restoreOverrideCursor();
    if (!ok) {
        // A failed save discards any report the callback had opened.
        Module1::CurrentReport.reset();
        // The NothingToSave message is shown as it is; every other error gets the saving prefix.
        ui::MsgBox(error == Receivables::NothingToSave ? error
                                                       : QStringLiteral("Error While Saving Receivable  ") + error,
                   ui::vbCritical);
        return false;
    }
    // The slip of the last successful save is kept in LastChargeSlip.
    LastChargeSlip = slip;
    return true;
}

void frmReceivable::cmdSave_Click()
{
    if (!SaveReceivable(false))
        return;
    ui::MsgBox(QStringLiteral("Record Saved!"), ui::vbInformation, QStringLiteral("Message"));
    txtSname->clear();
    accept();
}

void frmReceivable::cmdPrint_Click()
{
    if (!SaveReceivable(true))
        return;
    // The lines are saved: a slip that cannot be shown is reported, and the
    // window closes all the same so that they are not saved twice.
    if (!m_printError.isEmpty()) {
        ui::MsgBox(m_printError, ui::vbCritical);
    } else {
        try {
            // A database error raised by the viewer is shown, and the window still closes below.
            Module1::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
        } catch (const db::DbError& e) {
            ui::MsgBox(e.description(), ui::vbCritical);
        }
    }
    txtSname->clear();
    accept();
}

void frmReceivable::cmdClose_Click()
{
    reject();
}

void frmReceivable::reject()
{
    // The question is asked only when hasUnsavedEntries finds charge lines or text in the open
    // editor.
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

bool frmReceivable::hasUnsavedEntries() const
{
    // Work counts as unsaved when any line charges, or when the editor is shown with non-blank
    // text.
    return Receivables::HasChargeLine(Lines()) || (!txtEntry->isHidden() && !txtEntry->text().trimmed().isEmpty());
}

void frmReceivable::cmdListCharges_Click()
{
    if (txtIDNum->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("No Patient Found."), ui::vbInformation, QStringLiteral("Message Alert"));
        return;
    }
    // The list window takes the same account and the state of the Out Patient option; this
    // window's grid is not reread when it closes.
    frmListReceivable list(CurrentAccount(), optType[0]->isChecked(), this);
    ui::ShowModal(&list);
}
