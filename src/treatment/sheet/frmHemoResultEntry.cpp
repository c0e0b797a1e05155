/*
 * Builds the patient-and-request picker in twip coordinates. On load the upper grid is filled with
 * the patients of the current mode, and a click on a patient lists his requests in the lower grid.
 * When a request is chosen, its keys are written into the dialysis context and the dialog is
 * accepted. ShowList runs the dialog modally, reads Selected, deletes the dialog, and only then
 * opens the treatment sheet, which reads the keys selectRequest stored. Each bind keeps the column
 * widths set up before it.
 */
#include "frmHemoResultEntry.h"
#include "frmHemoSheet.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridRoom.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SearchList.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "treatment/record/HemoMain.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

using ui::px;
using ui::twipRect;

// Each caption is drawn twice: black, then blue 10 to 15 twips to the right. The translucent
// background lets the black copy show beside the blue one as a shadow.
QLabel* heading(const QString& name, const QString& text, const QColor& color, QWidget* parent, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(12);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setGeometry(r);
    return l;
}

// Runs during static initialisation and registers ShowList as the main window's result-entry link.
// The bool only gives the lambda somewhere to run.
const bool linkedFrmHemoResultEntry = [] {
    frmMain::links().resultEntry = [] { frmHemoResultEntry::ShowList(); };
    return true;
}();

} // namespace

frmHemoResultEntry::frmHemoResultEntry()
{
    setObjectName(QStringLiteral("frmHemoResultEntry"));
    setWindowTitle(QStringLiteral("Velmora Patient"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(10845), px(7245));

    fraSearch = new QGroupBox(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    fraSearch->setGeometry(twipRect(60, 0, 5200, 700));
    txtSearch = new ui::TextBox(QStringLiteral("txtSearch"), fraSearch);
    txtSearch->setGeometry(twipRect(120, 240, 4300, 330));
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(twipRect(4500, 240, 540, 330));

    fraGuide = new QGroupBox(QStringLiteral("Guidelines"), this);
    fraGuide->setObjectName(QStringLiteral("fraGuide"));
    fraGuide->setGeometry(twipRect(5340, 0, 5400, 700));
    Picture1 = new QLabel(fraGuide);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipRect(120, 240, 360, 360));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(px(330), px(330)));
    lblGuide = new QLabel(
        QStringLiteral("Type the Lastname to search then Press the <Enter> Key / click the search button"), fraGuide);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    lblGuide->setTextFormat(Qt::PlainText);
    lblGuide->setWordWrap(true);
    lblGuide->setGeometry(twipRect(540, 200, 4800, 460));

    fraPT = new QGroupBox(this);
    fraPT->setObjectName(QStringLiteral("fraPT"));
    fraPT->setGeometry(twipRect(60, 720, 10740, 5880));
    Label1 = heading(QStringLiteral("Label1"), QStringLiteral("Patient List"), Qt::black, fraPT,
                     twipRect(60, 120, 3000, 330));
    Label2 = heading(QStringLiteral("Label2"), QStringLiteral("Patient List"), QColor(0, 0, 255), fraPT,
                     twipRect(70, 120, 3000, 330));
    MSHKidneyPatient = new ui::FlexGrid(QStringLiteral("MSHKidneyPatient"), fraPT);
    MSHKidneyPatient->setGeometry(twipRect(30, 480, 10680, 2145));
    Label3 = heading(QStringLiteral("Label3"), QStringLiteral("Result List"), Qt::black, fraPT,
                     twipRect(60, 2700, 3000, 330));
    Label4 = heading(QStringLiteral("Label4"), QStringLiteral("Result List"), QColor(0, 0, 255), fraPT,
                     twipRect(75, 2700, 3000, 330));
    MSHFlexKidneyList = new ui::FlexGrid(QStringLiteral("MSHFlexKidneyList"), fraPT);
    MSHFlexKidneyList->setGeometry(twipRect(30, 3060, 10680, 2760));

    // Select is created before Exit, and the default tab order follows creation order, so Tab
    // reaches Select first.
    cmdExit.resize(2);
    cmdExit[1] = new QPushButton(QStringLiteral("&Select"), this);
    cmdExit[0] = new QPushButton(QStringLiteral("&Exit"), this);
    for (int i = 0; i < 2; ++i) {
        cmdExit[i]->setObjectName(QStringLiteral("cmdExit(%1)").arg(i));
        cmdExit[i]->setAutoDefault(true);   // Return on the focused button presses it
        connect(cmdExit[i], &QPushButton::clicked, this, [this, i] { cmdExit_Click(i); });
    }
    cmdExit[1]->setGeometry(twipRect(7560, 6660, 1500, 450));
    cmdExit[0]->setGeometry(twipRect(9180, 6660, 1500, 450));

    ui::onRowChosen(MSHKidneyPatient, this, [this] { MSHKidneyPatient_Click(); });
    connect(MSHFlexKidneyList, &ui::FlexGrid::DblClick, this, &frmHemoResultEntry::MSHFlexKidneyList_DblClick);
    // Return or Space on the request chosen opens it, as its double click does.
    connect(MSHFlexKidneyList, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        // Setting k to 0 keeps the grid from also acting on the key it has just handled.
        if (!ui::OpensRow(k))
            return;
        k = 0;
        selectRequest();
    });
    connect(txtSearch, &ui::TextBox::KeyPress, this, &frmHemoResultEntry::txtSearch_KeyPress);

    // The grids are filled before growForGrid measures them, so the window is sized to the rows
    // actually bound.
    Form_Load();
    // names and exams of their full length widen the window rather than being cut
    ui::growForGrid(this, MSHKidneyPatient);
    ui::growForGrid(this, MSHFlexKidneyList);
    MSHKidneyPatient->setFocus();
}

void frmHemoResultEntry::ShowList()
{
    auto* list = new frmHemoResultEntry();
    ui::ShowModal(list);
    // Selected is read before the delete. The sheet opens only after the list has closed.
    const bool selected = list->Selected;
    delete list;
    if (selected)
        frmHemoSheet::ShowSheet();
}

void frmHemoResultEntry::setUpGrids()
{
    struct Setup {
        ui::FlexGrid* grid;
        QVector<int> widths;
        QStringList headers;
    };
    // Both grids get ten columns. A width of 0 or 1 twip all but hides a column while TextMatrix
    // can still read it, as the patient grid's columns 5 to 9 are read.
    const Setup setups[] = {
        { MSHFlexKidneyList,
          { 1, 1000, 1000, 1000, 3300, 3300, 1300, 1300, 1200, 1 },
          { QString(), QStringLiteral("HOSP. #"), QStringLiteral("IDNUM #"), QStringLiteral("REQUEST #"),
            QStringLiteral("PATIENT"), QStringLiteral("EXAMS"), QStringLiteral("TRANSDATE"),
            QStringLiteral("PATIENT TYPE"), QStringLiteral("ENCODER"), QString() } },
        { MSHKidneyPatient, { 1, 1500, 1500, 4300, 3000, 0, 0, 0, 0, 0 }, {} },
    };
    for (const Setup& s : setups) {
        s.grid->Clear();
        s.grid->setCols(10);
        s.grid->setRows(2);
        for (int c = 0; c < 10; ++c) {
            s.grid->setColWidth(c, s.widths[c]);
            // headers.value(c) gives an empty caption past the end of the list, so the patient
            // grid's header row is left blank.
            s.grid->setTextMatrix(0, c, s.headers.value(c));
        }
    }
}

// Keeps the grid's layout (widths, and the result list's captions) over a
// bound result, which brings its own field names.
static void bindKeepingLayout(ui::FlexGrid* grid, const db::Recordset& rs, bool keepHeaders)
{
    QStringList headers;
    QVector<int> widths;
    for (int c = 0; c < grid->Cols(); ++c) {
        headers << grid->TextMatrix(0, c);
        widths << grid->ColWidth(c);
    }
    // The bind brings its own shape and field names, which is why the layout is read out before
    // the bind and put back after it.
    grid->bind(rs);
    // Two rows keep row 1 in place even for an empty result. For example, a result with no rows
    // and four fields ends with 2 rows and 10 columns, with the old widths put back.
    if (grid->Rows() < 2)
        grid->setRows(2);
    if (grid->Cols() < int(widths.size()))
        grid->setCols(int(widths.size()));
    for (int c = 0; c < int(widths.size()); ++c) {
        grid->setColWidth(c, widths[c]);
        // With keepHeaders false (the patient grid) the bound field names are blanked rather than
        // shown.
        grid->setTextMatrix(0, c, keepHeaders ? headers[c] : QString());
    }
}

void frmHemoResultEntry::Form_Load()
{
    setUpGrids();
    // The mode decides which patient list the call returns: result entry or result inquiry.
    const bool entry = Global::HemoMain->Dialysis();
    db::Recordset rs = TreatmentRecord::sessionConnection().Execute(DialysisResultList::PatientListCall(entry));
    bindKeepingLayout(MSHKidneyPatient, rs, false);
}

void frmHemoResultEntry::MSHKidneyPatient_Click()
{
    const bool entry = Global::HemoMain->Dialysis();
    // The clicked patient's hospital number, whichever of his cells was clicked:
    // his name would also list the requests of every namesake, and Select could
    // then open another patient's sheet.
    const QString patient = MSHKidneyPatient->TextMatrix(MSHKidneyPatient->Row(), DialysisResultList::PatientHospNumCol);
    db::Recordset rs = TreatmentRecord::sessionConnection().Execute(
        DialysisResultList::RequestSearchCall(entry, txtSearch->text(), patient));
    bindKeepingLayout(MSHFlexKidneyList, rs, true);
}

void frmHemoResultEntry::selectRequest()
{
    DialysisResultList::SelectedRequest r;
    // When the current row holds no request, a message is shown and the dialog stays open for
    // another choice.
    if (!DialysisResultList::requestAt(*MSHFlexKidneyList, MSHFlexKidneyList->Row(), &r)) {
        ui::MsgBox(DialysisResultList::NoRequestMessage, ui::vbInformation, QStringLiteral("Velmora Patient"));
        return;
    }
    // The keys go into the dialysis context before accept, so the sheet that ShowList opens next
    // reads this request.
    Global::HemoMain->strGlobalIdnum(r.idNum);
    Global::HemoMain->strGlobalHospnum(r.hospNum);
    Global::HemoMain->strRequestNumber(r.requestNumber);
    Global::HemoMain->strGlobalPatientType(r.patientType);
    Request = r;
    Selected = true;
    accept();
}

void frmHemoResultEntry::MSHFlexKidneyList_DblClick() { selectRequest(); }

void frmHemoResultEntry::cmdExit_Click(int Index)
{
    // Index 1 is "&Select". Any other index rejects, which leaves Selected false, so no sheet
    // opens.
    if (Index == 1)
        selectRequest();
    else
        reject();
}

void frmHemoResultEntry::txtSearch_KeyPress(int&) {}
