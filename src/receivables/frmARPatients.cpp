/*
 * The receivable window's patient picker: it builds a title band, a search row, a list and
 * Select/Close buttons, and searches at once with SearchText. SearchPatients passes the static
 * PatientType and the box text to the stored procedure and fills the list, or empties it when
 * nothing matches. Select copies the current row's admission number into the static IdNum and sets
 * Valid before accepting, so the caller reads the answer after the dialog is gone. Return in the
 * box searches again; Return, Space or a double click on the list selects.
 */
#include "frmARPatients.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SearchList.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmARPatients::frmARPatients(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmARPatients"));
    // The design caption stays; the band below shows the real title.
    setWindowTitle(QStringLiteral("Form1"));
    resize(760, 420);
    auto* v = new QVBoxLayout(this);
    lblLabel0 = new QLabel(QStringLiteral("Receivable Patient Search"), this);
    lblLabel0->setObjectName(QStringLiteral("lblLabel(0)"));
    lblLabel0->setStyleSheet(QStringLiteral("background:#000080; color:white; font: bold 12pt '%1'; padding:4px").arg(ui::windowFamily()));
    v->addWidget(lblLabel0);

    auto* top = new QHBoxLayout;
    lblLabel1 = new QLabel(QStringLiteral("Sea&rch"), this);
    lblLabel1->setObjectName(QStringLiteral("lblLabel(1)"));
    cmbSearch = new QComboBox(this);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    txtSearch = new ui::TextBox(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    lblLabel1->setBuddy(txtSearch);
    top->addWidget(lblLabel1);
    top->addWidget(cmbSearch);
    top->addWidget(txtSearch, 1);
    v->addLayout(top);

    auto* frame = new QGroupBox(QStringLiteral("Patient List"), this);
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: blue; font-style: italic; }"));
    auto* fl = new QVBoxLayout(frame);
    lblFound = ui::NewFoundNote(frame);
    fl->addWidget(lblFound);
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), frame);
    fl->addWidget(grdTable);
    v->addWidget(frame, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);

    connect(cmdSelect, &QPushButton::clicked, this, &frmARPatients::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmARPatients::cmdClose_Click);
    connect(grdTable, &ui::FlexGrid::DblClick, this, &frmARPatients::cmdSelect_Click);
    // Return or Space on the chosen row picks that patient, as a double click
    // does; letters pick nobody and Escape goes on to the window's way out.
    connect(grdTable, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (!ui::OpensRow(k))
            return;
        k = 0;
        cmdSelect_Click();
    });
    connect(txtSearch, &ui::TextBox::KeyPress, this, &frmARPatients::txtSearch_KeyPress);
    ui::DownIntoList(txtSearch, grdTable, [this] { return !grdTable->IsEmpty(); });

    // Load
    Valid = false;
    cmbSearch->addItems({ QStringLiteral("Admission#"), QStringLiteral("Hospital#"), QStringLiteral("LastName") });
    cmbSearch->setCurrentIndex(2);
    // The search runs before the dialog is shown, so it opens with the matches for SearchText
    // already listed.
    txtSearch->setText(SearchText);
    SearchPatients();
    txtSearch->setFocus();
}

void frmARPatients::FormatGrid()
{
    grdTable->Clear();
    grdTable->setFormatString(
        QStringLiteral("|Hospital Num | Adm. Num | Patient Name | Adm. Date | Charging Status | Discharge Date "));
    // Six widths for the six columns: the format string's leading "|" gives an unnamed column 0
    // before Hospital Num.
    const int widths[] = { 100, 1200, 1200, 3000, 1800, 1800 };
    for (int c = 0; c < 6; ++c)
        grdTable->setColWidth(c, widths[c]);
}

void frmARPatients::SearchPatients()
{
    // The parameters are positional: the trimmed PatientType first, then the box text as typed.
    db::Recordset rs = Global::DbConnection->Execute(
        db::SpCall(QStringLiteral("STATION..spKidney_SearchPatient"), { PatientType.trimmed(), txtSearch->text() }));
    // A search that finds nothing empties the list and says so: the rows of
    // an earlier search left on screen would be picked as if they matched.
    const bool found = !rs.EOF_();
    ui::ShowFoundNote(lblFound, found, QStringLiteral("patient"), txtSearch->text());
    cmdSelect->setEnabled(found);
    if (!found) {
        grdTable->Clear();
        // A header plus one blank row; with Select disabled and column 2 empty there, a double
        // click on the blank row picks nobody.
        grdTable->setRows(2);
        return;
    }
    FormatGrid();
    grdTable->bind(rs);
    // Row 1 is the first data row under the header; making it current lets Return select it at
    // once.
    grdTable->setRow(1);
}

void frmARPatients::txtSearch_KeyPress(int& KeyAscii)
{
    // Zeroing the code by reference consumes the key, so Return only starts the search.
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        SearchPatients();
    }
}

void frmARPatients::cmdSelect_Click()
{
    // An empty list has no patient to hand back: the answer stays "none".
    if (grdTable->Row() < 1 || grdTable->Cols() < 3 || grdTable->TextMatrix(grdTable->Row(), 2).isEmpty())
        return;
    // Valid and IdNum are static, so they are set before accept() closes the dialog and stay
    // readable after it is destroyed; column 2 is Adm. Num.
    Valid = true;
    IdNum = grdTable->TextMatrix(grdTable->Row(), 2);
    accept();
}

void frmARPatients::cmdClose_Click()
{
    // Valid stays false as the constructor set it, and IdNum keeps whatever an earlier Select left
    // in it.
    reject();
}
