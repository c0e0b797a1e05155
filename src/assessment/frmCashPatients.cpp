/*
 * Builds the cash patient picker and runs it. The patient-type combo decides what Return in the
 * search box does: for WALK-IN it fills the grid from a stored-procedure query, and for the other
 * two types it hands the text to an out-patient or in-patient search that selects on success.
 * Select turns the chosen grid row, or the number a search just found, into the static answers
 * ResultCode, PatientType and Valid, then accepts the dialog. Close clears Valid and rejects.
 * ResetPatientGrid runs before each walk-in load and disables Select until rows arrive.
 */
#include "frmCashPatients.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SearchList.h"
#include "assessment/CashWindows.h"
#include "assessment/frmCashList.h"
#include "assessment/frmWalkIn.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/StoredProcs.h"
#include "shell/clsOutpatientSearch.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmCashPatients::frmCashPatients(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashPatients"));
    setWindowTitle(QStringLiteral("Search Cash Patients"));
    // Only a title bar and a close box are shown; CustomizeWindowHint drops the default minimise
    // and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(700, 460);
    auto* v = new QVBoxLayout(this);
    auto* banner = new QLabel(QStringLiteral("Cash Patients    "), this);
    banner->setObjectName(QStringLiteral("lblLabel(0)"));
    banner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    banner->setStyleSheet(QStringLiteral("background: #000080; color: #c0ffff; font: bold italic 9.75pt '%1'; padding: 4px;").arg(ui::windowFamily()));
    // The banner is appended before the search caption, so index 0 of lblLabel is the banner and
    // index 1 the caption.
    lblLabel.append(banner);
    v->addWidget(banner);

    auto* row = new QHBoxLayout;
    lblPatient = new QLabel(QStringLiteral("Search record of "), this);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    cmbPatientType = new QComboBox(this);
    cmbPatientType->setObjectName(QStringLiteral("cmbPatientType"));
    lblPatient->setBuddy(cmbPatientType);
    row->addWidget(lblPatient);
    row->addWidget(cmbPatientType);
    auto* searchLabel = new QLabel(QStringLiteral("Sea&rch"), this);
    searchLabel->setObjectName(QStringLiteral("lblLabel(1)"));
    lblLabel.append(searchLabel);
    cmbSearch = new QComboBox(this);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    txtSearch = new ui::TextBox(QStringLiteral("txtSearch"), this);
    // The "&r" mnemonic sends focus to the text box, not to the search-kind combo beside it.
    searchLabel->setBuddy(txtSearch);
    row->addWidget(searchLabel);
    row->addWidget(cmbSearch);
    row->addWidget(txtSearch, 1);
    v->addLayout(row);

    auto* frame = new QGroupBox(QStringLiteral("Patient List"), this);
    auto* fl = new QVBoxLayout(frame);
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), frame);
    // The grid is read-only: its rows are only picked, never edited.
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fl->addWidget(grdTable);
    v->addWidget(frame, 1);

    auto* buttons = new QHBoxLayout;
    cmdAdd = new QPushButton(QStringLiteral("&Add Patient"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdAdd);
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);

    // This is connected before the Load step fills the combo, so selecting the first item already
    // sets the Add button's state.
    connect(cmbPatientType, &QComboBox::currentIndexChanged, this, &frmCashPatients::cmbPatientType_Click);
    // The filter sends the combo's key presses to cmbPatientType_KeyPress.
    cmbPatientType->installEventFilter(this);
    connect(txtSearch, &ui::TextBox::KeyPress, this, &frmCashPatients::txtSearch_KeyPress);
    ui::DownIntoList(txtSearch, grdTable, ui::DownTo::FirstRow);
    connect(grdTable, &ui::FlexGrid::DblClick, this, [this] {
        // Double-click picks only after a walk-in load has enabled Select; on the blank grid it
        // does nothing.
        if (cmdSelect->isEnabled())
            cmdSelect_Click();
    });
    connect(grdTable, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == ui::vbKeyReturn && cmdSelect->isEnabled()) {
            // Zeroing the key swallows Return so the grid does not act on it as well.
            k = 0;
            cmdSelect_Click();
        }
    });
    connect(cmdSelect, &QPushButton::clicked, this, &frmCashPatients::cmdSelect_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmCashPatients::cmdAdd_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCashPatients::cmdClose_Click);

    // Load
    ResultCode.clear();
    // The answers are static, so they are reset on each opening; otherwise a previous opening's
    // pick would still read as valid.
    Valid = false;
    // The index of this combo (0 last name, 1 cash patient number) is passed as text to the
    // walk-in list query.
    cmbSearch->addItems({ QStringLiteral("Last Name"), QStringLiteral("Cash Patient #") });
    cmbSearch->setCurrentIndex(0);
    lblPatient->setText(PatientRecord);
    cmbPatientType->addItems({ QStringLiteral("WALK-IN"), QStringLiteral("OUTPATIENT"), QStringLiteral("INPATIENT") });
    cmbPatientType->setCurrentIndex(0);
    // This leaves a header row and one blank row, with Select disabled.
    ResetPatientGrid();
    cmbPatientType->setFocus();
}

frmCashPatients::~frmCashPatients() = default;

void frmCashPatients::ResetPatientGrid()
{
    grdTable->Clear();
    // Row 0 is the header and row 1 a blank data row. LoadWalkInPatients fills row 1 first and
    // grows the grid from there.
    grdTable->setRows(2);
    grdTable->setCols(5);
    // Column 0 is a narrow unlabelled column; column 1 holds the number that Select reads for a
    // walk-in.
    const int widths[] = { 200, 1000, 2500, 2500, 2500 };
    const char* const captions[] = { "", "Adm #", "Last Name", "First Name", "Middle Name" };
    for (int c = 0; c < 5; ++c) {
        grdTable->setColWidth(c, widths[c]);
        grdTable->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    }
    // Select stays off until a walk-in load puts rows in the grid.
    cmdSelect->setEnabled(false);
}

void frmCashPatients::cmbPatientType_Click()
{
    // Add Patient is enabled only while WALK-IN (index 0) is chosen.
    cmdAdd->setEnabled(cmbPatientType->currentIndex() == 0);
}

void frmCashPatients::cmbPatientType_KeyPress(int& KeyAscii)
{
    const QChar c = QChar(KeyAscii).toUpper();
    int index = -1;
    if (c == QLatin1Char('W'))
        index = 0;
    else if (c == QLatin1Char('O'))
        index = 1;
    else if (c == QLatin1Char('I'))
        index = 2;
    if (index >= 0) {
        cmbPatientType->setCurrentIndex(index);
        // This is called directly because setCurrentIndex on the index already shown emits no
        // change signal.
        cmbPatientType_Click();
    }
    // A key that picked a type, or Return, is swallowed and moves focus on to the search box.
    if (index >= 0 || KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        txtSearch->setFocus();
    }
}

bool frmCashPatients::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cmbPatientType && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Return and keypad Enter both map to the Return code; keys without text, such as arrows,
        // give 0.
        int key = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? ui::vbKeyReturn
                  : k->text().isEmpty()                                   ? 0
                                                                          : k->text().at(0).unicode();
        // Any key with text is consumed here, including letters other than W, O or I, so the
        // combo's own type-ahead never runs. Keys without text still reach the combo.
        if (key != 0) {
            cmbPatientType_KeyPress(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmCashPatients::txtSearch_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn) {
        // Every other key goes through the shared upper-casing.
        CashWindows::upperCase(KeyAscii);
        return;
    }
    KeyAscii = 0;
    ui::guarded([this] { SearchByType(); });
}

void frmCashPatients::SearchByType()
{
    // Only WALK-IN fills the grid. The other two types validate the typed text directly and select
    // at once when it is found.
    switch (cmbPatientType->currentIndex()) {
    case 0:
        LoadWalkInPatients();
        break;
    case 1:
        // The program-wide out-patient search is used. On success its IDNumber becomes ResultCode,
        // and Select skips the grid.
        if (Global::OutpatientSearch().ValidatePatient(txtSearch->text())) {
            ResultCode = Global::OutpatientSearch().IDNumber();
            Select();
        }
        break;
    case 2:
        // This is made on the first in-patient search and reused by later ones while the dialog
        // lives.
        if (!m_admissionSearch)
            m_admissionSearch = frmCashList::OwnPatientSearch();
        if (m_admissionSearch->ValidateAdmission(txtSearch->text())) {
            ResultCode = m_admissionSearch->Admission.IDNumber;
            Select();
        }
        break;
    // An empty combo (index -1) searches nothing.
    default:
        break;
    }
}

void frmCashPatients::LoadWalkInPatients()
{
    ui::WaitCursor wait;
    db::Recordset rs = CashWindows::session().Execute(
        StoredProcs::WalkInListSql(QString::number(cmbSearch->currentIndex()), txtSearch->text().trimmed()));
    ResetPatientGrid();
    // An empty result leaves the header and blank row, with Select still disabled.
    if (rs.EOF_())
        return;
    grdTable->setRedraw(false);
    for (int i = 1; !rs.EOF_(); rs.MoveNext(), ++i) {
        // Rows grow one at a time. Three records fill row 1, then set 3 rows, then 4.
        if (i >= grdTable->Rows())
            grdTable->setRows(i + 1);
        grdTable->setTextMatrix(i, 1, rs.Text("HospNum"));
        grdTable->setTextMatrix(i, 2, rs.Text("LastName"));
        grdTable->setTextMatrix(i, 3, rs.Text("FirstName"));
        grdTable->setTextMatrix(i, 4, rs.Text("MiddleName"));
    }
    grdTable->setRedraw(true);
    // Row 1 is made current so that Select or Return picks the first record at once.
    grdTable->setRow(1);
    cmdSelect->setEnabled(true);
}

void frmCashPatients::Select()
{
    const int type = cmbPatientType->currentIndex();
    // For a walk-in the code is column 1 of the current row; for the other types it is the number
    // the search stored.
    const QString code = type == 0 ? grdTable->TextMatrix(grdTable->Row(), 1) : ResultCode;
    // No answer without a number: a walk-in line, or the patient an out- or
    // in-patient search has just found.
    if (code.trimmed().isEmpty())
        return;
    // Index 0 maps to "C" and 1 to "O"; any other index gives "I".
    PatientType = type == 0 ? QStringLiteral("C") : type == 1 ? QStringLiteral("O") : QStringLiteral("I");
    Valid = true;
    ResultCode = code;
    // Valid and the answers are set before accept, so the caller can read them once the dialog
    // returns.
    accept();
}

void frmCashPatients::cmdSelect_Click()
{
    Select();
}

void frmCashPatients::cmdAdd_Click()
{
    // Registration runs modally; the grid is not reloaded after it closes.
    frmWalkIn entry(this);
    ui::ShowModal(&entry);
}

void frmCashPatients::cmdClose_Click()
{
    // Valid is cleared explicitly, so closing never leaves an answer marked valid.
    Valid = false;
    reject();
}
