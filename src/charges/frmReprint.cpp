/*
 * Builds and runs the reprint window, a single instance shown as a child of the main window. The
 * constructor lays out the patient search frame, the charges grid and the two buttons, wires their
 * signals and leaves Print off. Enter in the admission box runs LookUp. LookUp checks the number
 * through the out-patient search or through the window's own PatientSearch, fills the name boxes
 * and keeps the number in m_admission. LoadCharges then fills the grid from one stored-procedure
 * call. Moving between rows turns Print on only for a line with a slip number, and printing sends
 * that slip with m_admission to the report.
 */
#include "frmReprint.h"
#include "platform/ui/Fonts.h"
#include "common/Formats.h"
#include "common/PatientCodeList.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/SpCall.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridRoom.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/clsOutpatientSearch.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace {
using ui::px;
using ui::twipRect;
} // namespace

frmReprint::frmReprint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReprint"));
    setWindowTitle(QStringLiteral("Reprint Charge Slip"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(px(7620), px(6045));

    Label1 = new QLabel(QStringLiteral("Reprint Charge Slip       "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipRect(0, 0, 7620, 495));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setStyleSheet(QStringLiteral("background: #000080; color: #c0ffff; font: bold italic 12pt '%1';").arg(ui::windowFamily()));

    Frame1 = new QGroupBox(QStringLiteral("Search Patient"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipRect(60, 540, 7500, 1740));
    const char* captions[] = { "Patient &Code:", "&Admission No.:", "Hospital No.:", "Last Name:", "First Name:",
                               "Middle Name:" };
    QVector<QLabel*> labels;
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), Frame1);
        l->setObjectName(QStringLiteral("lblLabel(%1)").arg(i));
        labels << l;
    }
    // the captions take the whole gap before their boxes
    labels[0]->setGeometry(twipRect(60, 300, 1370, 285));
    labels[1]->setGeometry(twipRect(60, 690, 1370, 285));
    labels[2]->setGeometry(twipRect(60, 1080, 1370, 285));
    labels[3]->setGeometry(twipRect(3420, 300, 1300, 285));
    labels[4]->setGeometry(twipRect(3420, 690, 1300, 285));
    labels[5]->setGeometry(twipRect(3420, 1080, 1300, 285));
    cmbPatientCode = new QComboBox(Frame1);
    cmbPatientCode->setObjectName(QStringLiteral("cmbPatientCode"));
    cmbPatientCode->setGeometry(twipRect(1440, 270, 1900, 315));
    // The '&' in the first two captions marks a mnemonic, and the buddy links send that key's
    // focus to the combo and to the admission box.
    labels[0]->setBuddy(cmbPatientCode);
    const auto box = [this](const char* name, const QRect& r) {
        auto* t = new ui::TextBox(QString::fromLatin1(name), Frame1);
        t->setGeometry(r);
        return t;
    };
    txtIDNum = box("txtIDNum", twipRect(1440, 660, 1900, 315));
    labels[1]->setBuddy(txtIDNum);
    txtHospNum = box("txtHospNum", twipRect(1440, 1050, 1900, 315));
    txtLastName = box("txtLastName", twipRect(4740, 270, 2600, 315));
    txtFirstName = box("txtFirstName", twipRect(4740, 660, 2600, 315));
    txtMiddleName = box("txtMiddleName", twipRect(4740, 1050, 2600, 315));
    // Only the admission number is typed; these four boxes are locked because they only show what
    // the look-up found.
    for (ui::TextBox* t : { txtHospNum, txtLastName, txtFirstName, txtMiddleName })
        t->setLocked(true);

    Frame2 = new QGroupBox(QStringLiteral("Charges"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipRect(60, 2340, 7500, 3000));
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), Frame2);
    grdTable->setGeometry(twipRect(90, 270, 7320, 2640));
    grdTable->setCols(9);
    grdTable->setRows(2);

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(twipRect(4800, 5430, 1300, 480));
    cmdPrint->setAutoDefault(true);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    cmdClose->setGeometry(twipRect(6200, 5430, 1300, 480));
    cmdClose->setAutoDefault(true);
    // cmdClose is the window's cancel button: Esc presses it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdClose, &QPushButton::click);

    connect(txtIDNum, &ui::TextBox::KeyPress, this, &frmReprint::txtIDNum_KeyPress);
    connect(grdTable, &ui::FlexGrid::RowColChange, this, &frmReprint::grdTable_RowColChange);
    connect(grdTable, &ui::FlexGrid::DblClick, this, &frmReprint::grdTable_DblClick);
    connect(cmdPrint, &QPushButton::clicked, this, &frmReprint::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmReprint::cmdClose_Click);
    // The combo's key events pass first through eventFilter, where PatientCodeList::HandleKey may
    // consume them.
    cmbPatientCode->installEventFilter(this);

    // Made before any look-up can run, since the in-patient branch of LookUp dereferences it
    // without a check.
    m_patient = std::make_unique<components::PatientSearch>();
    // Form_Load
    cmbPatientCode->addItems({ QStringLiteral("Inpatient"), QStringLiteral("Outpatient") });
    cmbPatientCode->setCurrentIndex(0);
    // Print stays off until a look-up loads at least one charge line.
    cmdPrint->setEnabled(false);
}

frmReprint::~frmReprint() = default;

void frmReprint::Open()
{
    frmReprint* w = ui::Forms::get<frmReprint>();
    ui::showChild(w);
    // The list's dates and descriptions whole: the window widens for them, up
    // to the main window's width.
    ui::growForGrid(w, w->grdTable);
    w->cmbPatientCode->setFocus();
}

void frmReprint::showEvent(QShowEvent* e)
{
    // Form_Activate: the top-left corner of the main window's work area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(0, 0);
    QWidget::showEvent(e);
}

bool frmReprint::eventFilter(QObject* watched, QEvent* event)
{
    // A key that HandleKey handles returns true, so the combo never receives it.
    if (watched == cmbPatientCode && PatientCodeList::HandleKey(cmbPatientCode, txtIDNum, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmReprint::txtIDNum_KeyPress(int& KeyAscii)
{
    // KeyAscii is a reference, so upper-casing it changes what the box takes: typing 'a' enters
    // 'A'.
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // Enter is zeroed so the box takes no character for it, then it runs the look-up.
    KeyAscii = 0;
    ui::guarded([this] { LookUp(); });
}

void frmReprint::LookUp()
{
    ui::WaitCursor wait;
    // Index 1 is "Outpatient"; any other index takes the in-patient branch.
    if (cmbPatientCode->currentIndex() == 1) {
        clsOutpatientSearch& search = Global::OutpatientSearch();
        // An out-patient number that fails returns before any box, the grid or m_admission
        // changes, so the previous patient stays listed.
        if (!search.ValidatePatient(txtIDNum->text()))
            return;
        txtIDNum->setText(search.IDNumber());
        txtHospNum->setText(search.HospitalNumber());
        txtLastName->setText(search.LastName());
        txtFirstName->setText(search.FirstName());
        txtMiddleName->setText(search.MiddleName());
        m_admission = search.IDNumber();
    } else {
        // The connection is the global patient search's when it has one, else the current user's
        // SQL connection; with neither the look-up fails below.
        components::SessionConnection* conn = Global::PatientSearch ? Global::PatientSearch->connection() : nullptr;
        if (!conn && Global::CurrentUser)
            conn = &Global::CurrentUser->SQLConnection();
        QString reserved;
        // Any failure disables Print and returns without reloading, leaving the earlier boxes and
        // grid as they were.
        if (!conn || !m_patient->InitConnection(*conn, reserved) || !m_patient->ValidateAdmission(txtIDNum->text())) {
            cmdPrint->setEnabled(false);
            return;
        }
        const components::AdmissionRecord& a = m_patient->Admission;
        txtIDNum->setText(a.IDNumber);
        txtHospNum->setText(a.HospitalNumber);
        txtLastName->setText(a.Patient.LastName);
        txtFirstName->setText(a.Patient.FirstName);
        txtMiddleName->setText(a.Patient.MiddleName);
        cmdPrint->setEnabled(true);
        m_admission = a.IDNumber;
    }
    // Both branches end here, so the grid always reflects m_admission. Focus moves to the grid so
    // that arrows and a double click pick a line at once.
    LoadCharges();
    grdTable->setFocus();
}

void frmReprint::LoadCharges()
{
    // The admission number is the only parameter. The recordset must carry RefNum, TransDate,
    // ItemID, Description, Quantity, Amount, UserId and RevenueID, since the loop reads each by
    // name.
    db::Recordset rs = Global::DbConnection->Execute(
        db::SpCall(QStringLiteral("Velmora..spKidney_ChargesbyPatient"), { m_admission }));
    // Signals stay blocked while rows are rewritten, so grdTable_RowColChange never judges a
    // half-filled grid. Print is set once from the count at the end.
    grdTable->blockSignals(true);
    // Cells are blanked but rows are not removed. With no records the old row count stays, blank,
    // and k = 0 keeps Print off.
    for (int r = 0; r < grdTable->Rows(); ++r)
        for (int c = 0; c < grdTable->Cols(); ++c)
            grdTable->setTextMatrix(r, c, QString());
    // The loop starts at 1, so column 0's width is never set. Column 8, width 0, holds RevenueID
    // hidden from view.
    const int widths[] = { -1, 1000, 2000, 1000, 3000, 1000, 1000, 1000, 0 };
    const char* headings[] = { "", "REF. #", "DATE", "CODE", "DESCRIPTION", "QTY", "AMOUNT", "ENCODER", "" };
    for (int c = 1; c < 9; ++c) {
        grdTable->setColWidth(c, widths[c]);
        grdTable->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }
    int k = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        ++k;
        // Row k holds the k-th record, with row 0 kept for the headings. For example, 3 records
        // leave 4 rows.
        grdTable->setRows(k + 1);
        const double qty = rs.Num(QStringLiteral("Quantity"));
        const double amount = rs.Num(QStringLiteral("Amount"));
        const QString postedForm = QStringLiteral("mm/dd/yyyy hh:mmAM/PM");
        grdTable->setTextMatrix(k, 1, rs.Text(QStringLiteral("RefNum")));
        grdTable->setTextMatrix(k, 2, Formats::Shown(rs.Value(QStringLiteral("TransDate")), postedForm, postedForm));
        grdTable->setTextMatrix(k, 3, rs.Text(QStringLiteral("ItemID")));
        grdTable->setTextMatrix(k, 4, rs.Text(QStringLiteral("Description")));
        // A zero shows as a blank cell. Quantity 3 shows "3" and amount 150 shows "150.00".
        grdTable->setTextMatrix(k, 5, qty == 0 ? QString() : Formats::Format(qty, QStringLiteral("0")));
        grdTable->setTextMatrix(k, 6, amount == 0 ? QString() : Formats::Format(amount, QStringLiteral("0.00")));
        grdTable->setTextMatrix(k, 7, rs.Text(QStringLiteral("UserId")));
        grdTable->setTextMatrix(k, 8, rs.Text(QStringLiteral("RevenueID")));
    }
    // The first line is the current one: Print takes the slip of a line, never the heading.
    grdTable->setRow(1);
    grdTable->setCol(1);
    grdTable->blockSignals(false);
    cmdPrint->setEnabled(k > 0);
}

void frmReprint::grdTable_RowColChange()
{
    const int row = grdTable->Row();
    // Row 0 is the heading, and blank rows left from a longer earlier list have no REF. #. Both
    // keep Print off.
    cmdPrint->setEnabled(row >= 1 && !grdTable->TextMatrix(row, 1).isEmpty());
}

void frmReprint::grdTable_DblClick()
{
    // A double click follows the same rule as the button: nothing happens while Print is disabled.
    if (cmdPrint->isEnabled())
        cmdPrint_Click();
}

QVariantList frmReprint::SlipParameters(const QString& slipNumber, const QString& admissionNumber,
                                        const QString& employeeName)
{
    // The order is the report's parameter order. "KM" is always passed third, and the hospital
    // name and address come from the program-wide values.
    return { slipNumber, admissionNumber, QStringLiteral("KM"), employeeName, Global::HospitalName,
             Global::HospitalAddress };
}

void frmReprint::cmdPrint_Click()
{
    // The slip number is the REF. # cell of the current row; the heading row yields "" and nothing
    // is printed.
    const QString slip = grdTable->Row() >= 1 ? grdTable->TextMatrix(grdTable->Row(), 1) : QString();
    if (slip.isEmpty())
        return;
    // The slip is the loaded admission's: the box may have been edited since.
    const QString employee = Global::CurrentUser ? Global::CurrentUser->EmployeeName() : QString();
    ui::guarded([&] {
        Module1::OpenReport(Module1::ReportPath(ReportFile()), SlipParameters(slip, m_admission, employee));
        Module1::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
    });
}

void frmReprint::cmdClose_Click()
{
    close();
}

// Closed by its button, Esc or its close box, the window goes with its frame
// (the window alone left an empty frame in the main window), and a later show
// loads it afresh.
void frmReprint::closeEvent(QCloseEvent* e)
{
    // The close is always accepted. The unload is queued only when the registered instance is this
    // window, so closing any other frmReprint leaves the registered one alone.
    e->accept();
    if (ui::Forms::isLoaded<frmReprint>() && ui::Forms::get<frmReprint>() == this)
        ui::Forms::unloadLater<frmReprint>();
}
