/*
 * Builds the Assessment Entry dialog in code, placing each control by twips, and hands line entry
 * and pricing to an ItemEntryGrid that it feeds through callbacks. The patient-type options set
 * CurrentPatient::PatientTypeCode. Enter in the name box, or the search button, runs the installed
 * PatientSearch or frmCashWalkIn, which calls SetPatient back to enable the grid and the save
 * buttons. Save and Save/Print first keep the editor's text, then check the doctor, then save
 * through AssessmentSaving, and a successful save closes the window. Every way of closing goes
 * through cmdClose_Click, and m_closing lets closeEvent accept. The grid shares
 * Global::EntryLineCount and PackageLoadCount with this window, which resets both when it is
 * destroyed.
 */
#include "frmAssessment.h"
#include "platform/ui/Fonts.h"
#include "common/RequestingDoctor.h"
#include "assessment/AssessmentSaving.h"
#include "assessment/ItemEntryGrid.h"
#include "assessment/frmCashWalkIn.h"
#include "charges/clsBuildPack.h"
#include "common/CurrentPatient.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerText.h"
#include "platform/reports/Report.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/StoredProcs.h"
#include "shell/frmMain.h"
#include "treatment/record/HemoMain.h"
#include "workstation/WorkstationActions.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using ui::px;
using ui::twipRect;

// Caption of the question cmdClose_Click asks before closing with unsaved entries.
const QString kCloseTitle = QStringLiteral("Assessment Entry");

// The main window's "&Assessment" entries and the workstation's button.
const bool linkedFrmAssessment = [] {
    // Runs once during static initialization and fills both link slots. The bool is never read and
    // exists only so the lambda runs; being in an unnamed namespace, no other file can see it.
    frmMain::links().assessment = [] { frmAssessment::Open(); };
    WorkstationActions::windows().assessment = [] { frmAssessment::Open(); };
    return true;
}();

} // namespace

frmAssessment::frmAssessment(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssessment"));
    setWindowTitle(QStringLiteral("Assessment Entry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(10080), px(7185));
    // Registers hasUnsavedEntries as this window's check for unsaved entries.
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });

    auto* band = new QLabel(this);
    band->setGeometry(twipRect(0, 0, 10080, 420));
    band->setStyleSheet(QStringLiteral("background: #1c3f94;"));
    lblTitle = new QLabel(QStringLiteral("Assessment Entry"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twipRect(0, 30, 9900, 360));
    lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTitle->setStyleSheet(QStringLiteral("color: #c0ffff; font: bold 12pt 'Verdana';"));

    fraType = new QGroupBox(QStringLiteral("Patient Type"), this);
    fraType->setObjectName(QStringLiteral("fraType"));
    fraType->setGeometry(twipRect(0, 450, 10080, 645));
    auto* types = new QButtonGroup(this);
    const char* captions[] = { "&InPatient", "O&ut Patient", "&Walk-In Patient" };
    // Index i is both the button-group id that optType_Click receives and the position in optType.
    // The event filter gives the options their Up/Down handling.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(captions[i]), fraType);
        o->setObjectName(QStringLiteral("optType(%1)").arg(i));
        o->setGeometry(twipRect(240 + i * 2400, 270, 2200, 300));
        types->addButton(o, i);
        o->installEventFilter(this);
        optType.append(o);
    }
    // setChecked does not emit idClicked, so the shared type code is set by hand to match the
    // checked first option.
    optType[0]->setChecked(true);
    CurrentPatient::PatientTypeCode = QStringLiteral("I");
    connect(types, &QButtonGroup::idClicked, this, &frmAssessment::optType_Click);

    fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    fraName->setObjectName(QStringLiteral("fraName"));
    fraName->setGeometry(twipRect(0, 1125, 10080, 585));
    Label1 = new QLabel(QStringLiteral("Name "), fraName);
    Label1->setObjectName(QStringLiteral("Label1(0)"));
    Label1->setGeometry(twipRect(120, 240, 600, 300));
    txtSname = new ui::TextBox(fraName);
    txtSname->setObjectName(QStringLiteral("txtSname"));
    txtSname->setMaxLength(50);
    txtSname->setGeometry(twipRect(720, 220, 6000, 315));
    cmdSearch = new QPushButton(QStringLiteral("..."), fraName);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setToolTip(QStringLiteral("Search the patient"));
    cmdSearch->setGeometry(twipRect(6750, 210, 450, 330));
    chkSenior = new QCheckBox(QStringLiteral("Se&nior Citizen"), fraName);
    chkSenior->setObjectName(QStringLiteral("chkSenior"));
    chkSenior->setGeometry(twipRect(7500, 230, 2200, 300));

    fraDoctor = new QGroupBox(QStringLiteral("Requesting Doctor"), this);
    fraDoctor->setObjectName(QStringLiteral("fraDoctor"));
    fraDoctor->setGeometry(twipRect(0, 1710, 10080, 585));
    txtDoctorID = new ui::TextBox(fraDoctor);
    txtDoctorID->setObjectName(QStringLiteral("txtDoctorID"));
    txtDoctorID->setGeometry(twipRect(120, 220, 1425, 315));
    cmdDoctor = new QPushButton(QStringLiteral(". . ."), fraDoctor);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    cmdDoctor->setGeometry(twipRect(1580, 210, 500, 330));
    txtDoctor = new ui::TextBox(fraDoctor);
    txtDoctor->setObjectName(QStringLiteral("txtDoctor"));
    txtDoctor->setGeometry(twipRect(2120, 220, 6315, 315));
    // Shows the name that the doctor look-ups write here; the code is typed into txtDoctorID or
    // picked with cmdDoctor.
    txtDoctor->setEnabled(false);

    fraExams = new QGroupBox(QStringLiteral("Examinations"), this);
    fraExams->setObjectName(QStringLiteral("fraExams"));
    fraExams->setGeometry(twipRect(15, 2310, 10050, 3630));
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), fraExams);
    grdTable->setGeometry(twipRect(90, 240, 9870, 2880));
    txtEntry = new ui::TextBox(fraExams);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setFrame(false);
    txtEntry->setStyleSheet(QStringLiteral("background: cyan;"));
    lblTotal = new QLabel(QStringLiteral("Total Amount"), fraExams);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setGeometry(twipRect(6300, 3210, 1500, 300));
    txtGross = new ui::TextBox(fraExams);
    txtGross->setObjectName(QStringLiteral("txtGross"));
    txtGross->setAlignment(Qt::AlignRight);
    txtGross->setLocked(true);
    txtGross->setGeometry(twipRect(7800, 3180, 2160, 330));

    // These hidden boxes hold what SetPatient receives. SaveAssessment reads the admission and
    // hospital numbers, and Save/Print passes the admission number to the slip.
    txtIdnum = new ui::TextBox(this);
    txtIdnum->setObjectName(QStringLiteral("txtIdnum"));
    txtIdnum->hide();
    txtHospNum = new ui::TextBox(this);
    txtHospNum->setObjectName(QStringLiteral("txtHospNum"));
    txtHospNum->hide();
    txtRoomID = new ui::TextBox(this);
    txtRoomID->setObjectName(QStringLiteral("txtRoomID"));
    txtRoomID->hide();

    fraLegend = new QGroupBox(this);
    fraLegend->setObjectName(QStringLiteral("fraLegend"));
    fraLegend->setGeometry(twipRect(0, 5970, 6735, 1185));
    fraLegend->setStyleSheet(QStringLiteral("QGroupBox { background: #c0c0c0; border: none; }"));
    // on two lines where one is too narrow for it beside the legend; the colon
    // stays with its word (a non-breaking space before it)
    auto* legendCaption = new QLabel(QStringLiteral("Dept. Codes\u00a0:"), fraLegend);
    legendCaption->setWordWrap(true);
    legendCaption->setGeometry(twipRect(60, 30, 1260, 480));
    QFont bold = legendCaption->font();
    bold.setBold(true);
    legendCaption->setFont(bold);
    // Each entry is {left, top, width} in form twips. Subtracting the frame's top of 5970 makes it
    // frame-relative; for example, the first place at 6600 lands at 630 inside fraLegend. The
    // labels stay hidden until LoadDepartmentLegend fills them.
    const int places[10][3] = { { 1350, 6600, 2775 }, { 1320, 6210, 2565 }, { 1320, 6420, 2565 }, { 3960, 6000, 2775 },
                                { 3960, 6210, 2775 }, { 3960, 6420, 2775 }, { 1320, 6000, 2565 }, { 3975, 6600, 2775 },
                                { 1350, 6825, 2775 }, { 3975, 6825, 2775 } };
    for (int i = 0; i < 10; ++i) {
        auto* l = new QLabel(fraLegend);
        l->setObjectName(QStringLiteral("Label4(%1)").arg(i));
        l->setGeometry(twipRect(places[i][0], places[i][1] - 5970, places[i][2], 225));
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
        l->hide();
        Label4.append(l);
    }

    // All four bottom buttons share top 6240 and height 495. autoDefault lets Enter press the
    // focused button.
    const auto button = [this](const QString& caption, const char* name, int left, int width) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(true);
        b->setGeometry(twipRect(left, 6240, width, 495));
        return b;
    };
    cmdCancel = button(QStringLiteral("&Clear"), "cmdCancel", 6810, 700);
    cmdSave = button(QStringLiteral("&Save"), "cmdSave", 7530, 760);
    cmdPrint = button(QStringLiteral("Save/&Print"), "cmdPrint", 8310, 1060);
    cmdClose = button(QStringLiteral("Cl&ose"), "cmdClose", 9390, 660);

    m_grid = new ItemEntryGrid(grdTable, txtEntry, txtGross, this);
    // The grid asks for the price class each time it prices, so it always sees the value
    // SetPatient stored last.
    m_grid->PriceClass = [this] { return m_rateClass; };
    // Inpatient prices apply only when the senior box is ticked and Global::UseIpdPrice is set.
    m_grid->InPatientPrice = [this] { return chkSenior->isChecked() && Global::UseIpdPrice; };
    // With no Global::HemoMain, no code counts as a package.
    m_grid->IsPackageCode = [](const QString& code) { return Global::HemoMain && Global::HemoMain->IsPackageCode(code, 0); };
    m_grid->LoadPackage = [this](const QString& code, int row) { BuildPack().LoadAssessPackage(code, *grdTable, row); };
    // Global::EntryLineCount grows once per accepted department; the destructor sets it back to 0.
    m_grid->DepartmentAccepted = [] { ++Global::EntryLineCount; };

    connect(txtSname, &ui::TextBox::KeyPress, this, &frmAssessment::txtSname_KeyPress);
    connect(cmdSearch, &QPushButton::clicked, this, &frmAssessment::cmdSearch_Click);
    connect(chkSenior, &QCheckBox::clicked, this, &frmAssessment::chkSenior_Click);
    connect(txtDoctorID, &ui::TextBox::KeyPress, this, &frmAssessment::txtDoctorID_KeyPress);
    connect(cmdDoctor, &QPushButton::clicked, this, &frmAssessment::cmdDoctor_Click);
    connect(txtDoctor, &ui::TextBox::KeyPress, this, &frmAssessment::txtDoctor_KeyPress);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAssessment::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAssessment::cmdClose_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmAssessment::cmdSave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAssessment::cmdPrint_Click);

    // Form_Load
    m_grid->FormatItemGrid();
    m_grid->RowGrowthArmed = false;
    // Until SetPatient runs, nothing can be entered or saved. The walk-in option is shown only
    // where Global::AllowWalkInEntry allows it.
    fraExams->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdPrint->setEnabled(false);
    optType[2]->setVisible(Global::AllowWalkInEntry);
    LoadDepartmentLegend();
    txtSname->setFocus();
}

frmAssessment::~frmAssessment()
{
    // Form_Unload: the next opening takes a package again.
    Global::EntryLineCount = 0;
    // Open keeps the window on the stack, so these resets run each time the modal window is
    // closed.
    Global::PackageLoadCount = 0;
}

void frmAssessment::Open()
{
    // The main window becomes the owner only if it is loaded; otherwise the dialog has no parent.
    // It is destroyed when ShowModal returns.
    QWidget* owner = ui::Forms::isLoaded<frmMain>() ? static_cast<QWidget*>(ui::Forms::get<frmMain>()) : nullptr;
    frmAssessment w(owner);
    ui::ShowModal(&w);
}

namespace {

// The department names are the hospital's own and may be longer than their
// places: the right column moves over as far as the left one's names need, and
// the legend's type gets smaller until both columns fit the panel. Names are
// measured as drawn, in italics, so a slanted last letter is not cut off.
void fitDepartmentLegend(QWidget* panel, const QList<QLabel*>& labels)
{
    // Labels left of 3900 twips belong to the left column, whose places start at 1320 or 1350.
    // Those at or beyond it belong to the right column, at 3960 or 3975.
    const int rightColumn = ui::px(3900);
    const int gap = ui::px(90);
    QList<QLabel*> shown;
    for (QLabel* l : labels)
        if (!l->isHidden())
            shown << l;
    // With no label shown, the default font is used. The loop then sees leftEnd 0 and rightEnd 0,
    // so shift stays 0 and it stops on its first pass.
    QFont font = shown.isEmpty() ? QFont() : shown.first()->font();
    int shift = 0;
    for (;;) {
        const QFontMetrics fm(font);
        int leftEnd = 0;
        int rightStart = panel->width();
        for (QLabel* l : std::as_const(shown)) {
            if (l->x() < rightColumn)
                leftEnd = std::max(leftEnd, l->x() + ui::drawnWidth(fm, l->text()));
            else
                rightStart = std::min(rightStart, l->x());
        }
        // Worked in twips: a left name ending at 4100, plus the 90 gap, minus a right start of
        // 3960, gives a shift of 230. A negative result becomes 0. The shift is recomputed on each
        // pass because a smaller font shortens the left names.
        shift = std::max(0, leftEnd + gap - rightStart);
        int rightEnd = 0;
        for (QLabel* l : std::as_const(shown))
            if (l->x() >= rightColumn)
                rightEnd = std::max(rightEnd, l->x() + shift + ui::drawnWidth(fm, l->text()));
        // Stops once the shifted right column ends inside the panel, or once the type is down to 6
        // points, even if it still does not fit.
        if (rightEnd < panel->width() || font.pointSizeF() <= 6)
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    for (QLabel* l : std::as_const(shown)) {
        l->setFont(font);
        const int x = l->x() >= rightColumn ? l->x() + shift : l->x();
        // A label keeps its own width unless its drawn text is wider. It is then cut to end one
        // pixel inside the panel's right edge.
        const int width = std::max(l->width(), ui::drawnWidth(l->fontMetrics(), l->text()));
        l->setGeometry(x, l->y(), std::min(width, panel->width() - 1 - x), l->height());
    }
}

} // namespace

void frmAssessment::LoadDepartmentLegend()
{
    // Only departments flagged KidneyActive = 'Y' are listed. The query has no ORDER BY, so they
    // appear in the order the server returns them.
    db::Recordset rs = Global::Session().Execute(
        QStringLiteral("SELECT RevenueID, ItemName FROM BUILD_FILE..tbCoRevenueCode Where KidneyActive = 'Y'"));
    // The legend has ten places; further departments are not shown.
    for (int i = 0; !rs.EOF_() && i < Label4.size(); rs.MoveNext(), ++i) {
        Label4[i]->setText(rs.Text(QStringLiteral("RevenueID")) + QLatin1Char('-') + rs.Text(QStringLiteral("ItemName")));
        Label4[i]->show();
    }
    // Fitting must follow the texts, because it measures only the labels now shown.
    fitDepartmentLegend(fraLegend, Label4);
}

void frmAssessment::SetPatient(const QString& name, const QString& hospitalNumber, const QString& admissionNumber,
                               const QString& room, bool senior, const QString& rateClass)
{
    fraExams->setEnabled(true);
    txtSname->setText(name);
    txtHospNum->setText(hospitalNumber);
    txtIdnum->setText(admissionNumber);
    txtRoomID->setText(room);
    cmdSave->setEnabled(true);
    cmdPrint->setEnabled(true);
    txtSname->setLocked(true);
    // The box says what this patient's record says: left ticked from an earlier
    // senior, it would price the next patient's medicines as a senior's.
    if (senior != chkSenior->isChecked()) {
        chkSenior->setChecked(senior);
        // setChecked emits no clicked signal, so the click handler is called by hand to empty the
        // lines and total.
        chkSenior_Click();
    }
    // Stored last; the grid reads it through PriceClass when it next prices.
    m_rateClass = rateClass;
}

bool frmAssessment::Check_Code(const QString& code) const
{
    return m_grid->Check_Code(code);
}

// The options lie side by side: Up and Down move between them as Left and
// Right do (round the group, as the users' option groups go), choosing the
// one they reach.
bool frmAssessment::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const int at = optType.indexOf(qobject_cast<QRadioButton*>(watched));
        if (at >= 0 && k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            const int step = k->key() == Qt::Key_Up ? -1 : 1;
            for (int n = 1; n < optType.size(); ++n) {
                // Adding the size keeps the index non-negative. For example, at 0 with Up, n=1
                // gives (0-1+3)%3 = 2. If the walk-in option is hidden, n=2 gives 1.
                QRadioButton* o = optType[(at + step * n + optType.size()) % optType.size()];
                if (o->isVisible() && o->isEnabled()) {
                    o->setFocus(Qt::TabFocusReason);
                    o->click();
                    break;
                }
            }
            // The arrow key is consumed even when no other option is visible and enabled.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAssessment::optType_Click(int index)
{
    // Index 0 gives "I" and 1 gives "O"; any other index gives "W".
    CurrentPatient::PatientTypeCode = index == 0 ? QStringLiteral("I") : index == 1 ? QStringLiteral("O")
                                                                                    : QStringLiteral("W");
}

void frmAssessment::gridTakesFocus()
{
    // The frame is enabled only between SetPatient and Clear, so before a pick the focus does not
    // move.
    if (fraExams->isEnabled()) {
        grdTable->setFocus();
        m_grid->OpenEditor();
    }
}

void frmAssessment::txtSname_KeyPress(int& KeyAscii)
{
    // The handler writes the upper-cased key back through the reference.
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // Searches first, so the grid takes the focus only if the search's SetPatient enabled its
    // frame. Zeroing KeyAscii swallows the Enter.
    cmdSearch_Click();
    gridTakesFocus();
    KeyAscii = 0;
}

void frmAssessment::UpperCaseKeyToGrid(int& KeyAscii)
{
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
    if (KeyAscii == ui::vbKeyReturn)
        gridTakesFocus();
}

void frmAssessment::cmdSearch_Click()
{
    // The typed name is left in Global::WalkInName for whichever search runs.
    Global::WalkInName = txtSname->text();
    if (PatientSearch)
        PatientSearch(*this);
    else
        frmCashWalkIn::OpenFrom(*this);
}

void frmAssessment::chkSenior_Click()
{
    // The lines priced for the other status go, and their total with them.
    m_grid->FormatItemGrid();
    m_grid->ComputeTotalAmount();
}

void frmAssessment::txtDoctorID_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    // On a code that is not found, the focus stays in the code box.
    if (RequestingDoctor::LookUpCode(txtDoctorID, txtDoctor) == RequestingDoctor::CodeResult::Found)
        focusNextChild();
}

void frmAssessment::cmdDoctor_Click()
{
    RequestingDoctor::PickByName(txtDoctorID, txtDoctor);
}

void frmAssessment::txtDoctor_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    gridTakesFocus();
}

void frmAssessment::cmdCancel_Click()
{
    // Returns the window to its state before a pick. The doctor boxes, the senior box and the rate
    // class are left as they are.
    cmdSave->setEnabled(false);
    cmdPrint->setEnabled(false);
    txtSname->setLocked(false);
    txtSname->clear();
    fraExams->setEnabled(false);
    txtGross->clear();
    txtSname->setFocus();
    m_grid->FormatItemGrid();
}

void frmAssessment::cmdClose_Click()
{
    // When askToClose answers false, the window stays open with its entries.
    if (!ui::askToClose(kCloseTitle, hasUnsavedEntries()))
        return;
    // Set before done so that a close event arriving while the dialog closes is accepted instead
    // of asking again.
    m_closing = true;
    done(QDialog::Rejected);
}

bool frmAssessment::hasUnsavedEntries() const
{
    // An editor that is hidden, or that holds only blanks, counts as empty.
    return grdTable->HoldsText() || (!txtEntry->isHidden() && !txtEntry->text().trimmed().isEmpty());
}

void frmAssessment::reject()
{
    // Escape and other rejects take the same question as the Close button.
    cmdClose_Click();
}

void frmAssessment::closeEvent(QCloseEvent* e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    // A title-bar close is held back and asked about like the Close button, unless m_closing
    // already allows it.
    e->ignore();
    cmdClose_Click();
}

bool frmAssessment::doctorGiven()
{
    // Only the doctor fields are filled; CheckDoctor judges nothing else.
    AssessmentSaving::Assessment doctor;
    doctor.DoctorCode = txtDoctorID->text();
    doctor.DoctorName = txtDoctor->text();
    const auto r = AssessmentSaving::CheckDoctor(doctor);
    if (r.refused()) {
        ui::MsgBox(r.Text, ui::vbInformation, r.Title);
        // the doctor is what is missing: the nurse types him next
        txtDoctorID->setFocus();
    }
    // True when CheckDoctor did not refuse the doctor.
    return !r.refused();
}

bool frmAssessment::SaveAssessment(QString* number)
{
    // Only lines that charge what their look-ups found are saved.
    if (!m_grid->LinesTaken())
        return false;
    AssessmentSaving::Assessment a;
    a.PatientName = txtSname->text();
    a.AdmissionNumber = txtIdnum->text();
    a.HospitalNumber = txtHospNum->text();
    a.DoctorCode = txtDoctorID->text();
    a.DoctorName = txtDoctor->text();
    a.Lines = m_grid->Lines();
    AssessmentSaving::Refusal refusal;
    QString error;
    bool saved = false;
    {
        // The wait cursor lives only for the save, so it is restored before any message box opens.
        ui::WaitCursor wait;
        saved = AssessmentSaving::Save(Global::Session(), a, number, &refusal, &error);
    }
    // A refusal gets a warning with its own title and text. Any other failed save gets the error
    // text under "Assessment".
    if (refusal.refused())
        ui::MsgBox(refusal.Text, ui::vbExclamation, refusal.Title);
    else if (!saved)
        ui::MsgBox(QStringLiteral("Error while saving the assessment: ") + error, ui::vbCritical,
                   QStringLiteral("Assessment"));
    // m_saved changes only on a successful save, so SavedNumber keeps the previous number after a
    // failure.
    if (saved)
        m_saved = *number;
    return saved;
}

void frmAssessment::cmdSave_Click()
{
    QString number;
    // KeepTyped runs first so the editor's text becomes a line before any check. A failure at any
    // step returns with the window open and nothing closed.
    if (!m_grid->KeepTyped() || !doctorGiven() || !SaveAssessment(&number))
        return;
    txtSname->clear();
    m_closing = true;
    done(QDialog::Accepted);
}

void frmAssessment::cmdPrint_Click()
{
    QString number;
    // The save happens before printing, so a slip that cannot be printed never undoes the saved
    // assessment.
    if (!m_grid->KeepTyped() || !doctorGiven() || !SaveAssessment(&number))
        return;
    // The slip prints from the unit's shared print table, filled, read and
    // emptied in one transaction.
    QString printError, fillError;
    {
        ui::WaitCursor wait;
        // The lines as saved (a package under the package department is its own lines there).
        if (!AssessmentSaving::PrintSlip(
                Global::Session(), AssessmentSaving::SlipLines(Global::Session(), number, nullptr),
                StoredProcs::Encoder(),
                [&] {
                    // Runs inside PrintSlip while the print table holds this assessment's lines,
                    // and records only the report's read error.
                    printError = Module1::OpenAndReadReport(Module1::ReportPath(AssessmentSaving::SlipReportFile()),
                                                            AssessmentSaving::SlipParameters(number, txtIdnum->text()));
                },
                &fillError))
            printError = fillError;
    }
    // The viewer opens only when reading succeeded and a report is current. Otherwise the current
    // report is cleared and the message names the saved number.
    if (printError.isEmpty() && Module1::CurrentReport) {
        Module1::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
    } else {
        Module1::CurrentReport.reset();
        ui::MsgBox(QStringLiteral("Assessment %1 is saved; its charge slip could not be printed: %2").arg(number, printError),
                   ui::vbExclamation, QStringLiteral("Assessment"));
    }
    txtSname->clear();
    m_closing = true;
    // After a successful save the window closes as accepted, whether or not the slip printed.
    done(QDialog::Accepted);
}

void frmAssessment::PrintChargeSlip(const QString& number)
{
    const QString employee = Global::CurrentUser->EmployeeCode();
    // The lines are read back as saved, not taken from the grid. When none are on file, nothing is
    // written to the station's slip.
    const QVector<AssessmentSaving::Line> lines = AssessmentSaving::SlipLines(Global::Session(), number, nullptr);
    if (lines.isEmpty()) {
        ui::MsgBox(QStringLiteral("Assessment %1 has no lines on file: there is no charge slip to print.").arg(number),
                   ui::vbExclamation, QStringLiteral("Assessment"));
        return;
    }
    QString error;
    {
        ui::WaitCursor wait;
        QString readError;
        // The slip's rows are the employee's on the station's shared slip: written,
        // read and removed in one transaction, so that no other slip mixes in.
        const bool read = AssessmentSaving::PrintStationSlip(
            Global::Session(), lines, employee,
            [&] {
                readError = Module1::OpenAndReadFormulaReport(
                    Module1::ReportPath(QStringLiteral("ChargeSlip.rpt")), QStringLiteral("STATION"),
                    { { QStringLiteral("TITLE"), Global::SystemTitle.toUpper() + QStringLiteral(" ASSESSMENT NO. ") + number },
                      { QStringLiteral("PATIENT"), txtSname->text() },
                      { QStringLiteral("COMPANY"), QString() },
                      { QStringLiteral("ADMNO"), QString() },
                      { QStringLiteral("REMARKS"), QString() },
                      { QStringLiteral("ISSUER"), Global::CurrentUser->EmployeeName() },
                      { QStringLiteral("USERID"), employee },
                      { QStringLiteral("CHARGEDATE"), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")) } });
            },
            &error);
        // The read error counts only when the transaction itself reported nothing. A transaction
        // error takes precedence.
        if (read && error.isEmpty())
            error = readError;
        if (error.isEmpty()) {
            try {
                // Printing is tried only when nothing has failed so far; a report error raised
                // here arrives as a DbError.
                Module1::PrintReportNow();
            } catch (const db::DbError& e) { // a report error among them
                error = e.description();
            }
        }
    }
    // Cleared whether or not the slip printed, so no other print picks up this report.
    Module1::CurrentReport.reset();
    if (!error.isEmpty())
        ui::MsgBox(QStringLiteral("The charge slip of assessment %1 could not be printed: %2").arg(number, error),
                   ui::vbExclamation, QStringLiteral("Assessment"));
}
