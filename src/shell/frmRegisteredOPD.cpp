/*
 * A modal picker over billing's registered out-patients. Each search runs the registration
 * procedure with three bound values, taken from the check box, the search field and the search
 * text, and binds the returned rows into the grid. Show runs Form_Load, which resets the result,
 * fills the search field list, seeds the text from setPatientRecord, searches at once and then
 * waits modally. Return in the search box and clicks on the check box search again. Double-click,
 * Return in the grid or Select take the current row's column 1 as ResultCode and set Valid;
 * closing any other way leaves Valid false.
 */
#include "frmRegisteredOPD.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SearchList.h"
#include "Global.h"
#include "platform/components/KeyPress.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The command text and the bound call share this name, so both reach the same procedure.
const QString kRegisteredOPD = QStringLiteral("BILLING..spGlobal_RegisteredOPD");

// The close button carries a picture only: a door with an arrow.
QIcon closeIcon()
{
    // The icon is drawn at run time onto a transparent 24 by 24 pixmap, so the button needs no
    // image file; the size matches the icon size set on cmdClose.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 60, 20), 2));
    p.setBrush(QColor(200, 140, 80));
    p.drawRect(QRectF(4, 3, 11, 18));
    p.setPen(QPen(QColor(170, 20, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(21, 12));
    p.drawLine(QPointF(17, 8), QPointF(21, 12));
    p.drawLine(QPointF(17, 16), QPointF(21, 12));
    return QIcon(pm);
}

} // namespace

QString frmRegisteredOPD::spOutpatient(const QString& flag, const QString& searchBy, const QString& text)
{
    // Each value is quoted with its apostrophes doubled. For flag "1", search field "0" and text
    // O'NEIL, the result is the procedure name followed by '1','0', 'O''NEIL'.
    auto q = [](QString v) { return v.replace('\'', QStringLiteral("''")); };
    return kRegisteredOPD + QStringLiteral(" '") + q(flag) + QStringLiteral("','") + q(searchBy)
           + QStringLiteral("', '") + q(text) + QStringLiteral("'");
}

db::SpCall frmRegisteredOPD::spOutpatientCall(const QString& flag, const QString& searchBy, const QString& text)
{
    // The values go to db::SpCall as they stand, with no quoting; SearchOutpatients uses this
    // form.
    return db::SpCall(kRegisteredOPD, { flag, searchBy, text });
}

frmRegisteredOPD::frmRegisteredOPD()
{
    setObjectName(QStringLiteral("frmRegisteredOPD"));
    setWindowTitle(QStringLiteral("Registered Outpatients"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsToPx(9255), ui::twipsToPx(7065));

    auto* title = new QLabel(QStringLiteral("Registered Outpatients"), this);
    title->setObjectName(QStringLiteral("lblLabel(0)"));
    QFont titleFont(ui::windowFamily());
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setStyleSheet(QStringLiteral("background-color: #000080; color: #e0e0ff; padding: 6px;"));
    auto* searchLabel = new QLabel(QStringLiteral("Search"), this);
    searchLabel->setObjectName(QStringLiteral("lblLabel(1)"));
    lblLabel << title << searchLabel;

    cmbSearch = new QComboBox(this);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    txtSearch = new ui::TextBox(QStringLiteral("txtSearch"), this);

    Frame1 = new QGroupBox(QStringLiteral("Patient List"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), Frame1);
    chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"), Frame1);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    auto* frameLay = new QVBoxLayout(Frame1);
    frameLay->addWidget(grdTable, 1);
    frameLay->addWidget(chkCurrent);

    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setIcon(closeIcon());
    cmdClose->setIconSize(QSize(24, 24));
    cmdClose->setToolTip(QStringLiteral("Close"));
    // Neither button is default, so Return in the search box is left to txtSearch_KeyPress, which
    // searches, instead of pressing Select.
    for (QPushButton* b : { cmdSelect, cmdClose }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(cmbSearch);
    searchRow->addWidget(txtSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(title);
    lay->addLayout(searchRow);
    lay->addWidget(Frame1, 1);
    lay->addLayout(buttons);

    ui::DownIntoList(txtSearch, grdTable, ui::DownTo::FirstRow);
    connect(txtSearch, &ui::TextBox::KeyPress, this, &frmRegisteredOPD::txtSearch_KeyPress);
    connect(chkCurrent, &QCheckBox::clicked, this, &frmRegisteredOPD::chkCurrent_Click);
    connect(grdTable, &ui::FlexGrid::DblClick, this, &frmRegisteredOPD::grdTable_DblClick);
    connect(grdTable, &ui::FlexGrid::KeyPress, this, &frmRegisteredOPD::grdTable_KeyPress);
    connect(cmdSelect, &QPushButton::clicked, this, &frmRegisteredOPD::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRegisteredOPD::cmdClose_Click);
}

int frmRegisteredOPD::Show()
{
    // Form_Load runs on every Show, so each opening starts with Valid false, the first search
    // field, the check box on and a fresh search.
    Form_Load();
    return ui::ShowModal(this);
}

void frmRegisteredOPD::Form_Load()
{
    m_valid = false;
    m_resultCode.clear();
    cmbSearch->clear();
    cmbSearch->addItem(QStringLiteral("Last Name"));
    cmbSearch->addItem(QStringLiteral("Admission #"));
    cmbSearch->setCurrentIndex(0);
    chkCurrent->setChecked(true);
    // Whatever was given through setPatientRecord becomes the first search text; with none, the
    // box is empty and the first search sends an empty text.
    txtSearch->setText(m_patientRecord);
    SearchOutpatients();
}

void frmRegisteredOPD::Form_Activate() { txtSearch->setFocus(Qt::ActiveWindowFocusReason); }

void frmRegisteredOPD::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // This runs after the base show, so focus lands in the search box each time the dialog
    // appears.
    Form_Activate();
}

void frmRegisteredOPD::SearchOutpatients()
{
    ui::WaitCursor wait;
    // Checked means flag "1", current registrations only.
    const QString flag = chkCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The combo index is the search field: 0 last name, 1 admission number; qMax turns the -1 of
    // an empty combo into 0.
    const QString by = QString::number(qMax(0, cmbSearch->currentIndex()));
    const QString text = txtSearch->text().trimmed();
    db::Recordset rs = Global::DbConnection->Execute(spOutpatientCall(flag, by, text));
    // An empty result leaves a header and one blank row, lays out the headers again and disables
    // Select, so double-click and Return in the grid do nothing.
    if (rs.EOF_()) {
        grdTable->Clear();
        grdTable->setRows(2);
        FormatGrid();
        cmdSelect->setEnabled(false);
        return;
    }
    // Redraw is off while rows are bound and columns formatted, so the grid paints once when it is
    // turned back on.
    grdTable->setRedraw(false);
    grdTable->bind(rs);
    FormatGrid();
    grdTable->setRedraw(true);
    cmdSelect->setEnabled(true);
}

void frmRegisteredOPD::FormatGrid()
{
    grdTable->setCols(6);
    // Column 0 stays narrow and gets no caption; columns 1 to 5 get the captions in order.
    static const int widths[] = { 200, 1000, 2000, 2000, 2000, 1500 };
    for (int c = 0; c < 6; ++c)
        grdTable->setColWidth(c, widths[c]);
    static const char* const captions[] = { "Adm #", "Last Name", "First Name", "Middle Name", "Adm. Date" };
    for (int c = 1; c <= 5; ++c)
        grdTable->setTextMatrix(0, c, QString::fromLatin1(captions[c - 1]));
}

void frmRegisteredOPD::txtSearch_KeyPress(int& KeyAscii)
{
    // The key first goes through AllUppers, which may change KeyAscii in place, before the Return
    // check.
    components::KeyPress().AllUppers(KeyAscii);
    if (KeyAscii == ui::vbKeyReturn)
        SearchOutpatients();
}

void frmRegisteredOPD::chkCurrent_Click() { SearchOutpatients(); }

void frmRegisteredOPD::grdTable_DblClick()
{
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmRegisteredOPD::grdTable_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn && cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmRegisteredOPD::cmdSelect_Click()
{
    // Row 0 is the header, so with no data row current nothing is picked.
    if (grdTable->Row() < 1)
        return;
    m_valid = true;
    // Column 1 is the one under the "Adm #" caption; ResultCode returns it after the dialog
    // closes.
    m_resultCode = grdTable->TextMatrix(grdTable->Row(), 1);
    done(QDialog::Accepted);
}

void frmRegisteredOPD::cmdClose_Click() { reject(); }

void frmRegisteredOPD::reject()
{
    // the close button, Escape and the close box
    m_valid = false;
    // ResultCode is not cleared here, so callers check Valid before reading it.
    QDialog::reject();
}
