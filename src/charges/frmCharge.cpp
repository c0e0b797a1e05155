#include "frmCharge.h"
#include "platform/ui/Fonts.h"
#include "charges/ChargePricing.h"
#include "charges/ChargeSaving.h"
#include "common/RequestingDoctor.h"
#include "common/CurrentPatient.h"
#include "common/Formats.h"
#include "common/GridEntry.h"
#include "common/TypedNumbers.h"
#include "platform/components/CodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/LineChoice.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QFont makeFont(const QString& family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The grand total is read whole: its box is never narrower than its figures
// (from the start, than the largest figure a line takes), or the leading ones
// would be cut.
void fitFigures(ui::TextBox* box, const QString& figures)
{
    const int width = QFontMetrics(box->font()).horizontalAdvance(figures + QStringLiteral("00"));
    if (box->minimumWidth() < width)
        box->setMinimumWidth(width);
}

// The two pictures of the blinking corner: a lit and an unlit lamp.
QPixmap lamp(const QColor& c)
{
    QPixmap p(ui::twipsToPx(435), ui::twipsToPx(435));
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(c);
    g.setPen(QPen(Qt::darkGray, 1));
    g.drawEllipse(p.rect().adjusted(2, 2, -2, -2));
    return p;
}

const QString kEntryFormat =
    QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ");
// "Post Charges" of the workstation shows this window once its gates pass.
const bool linkedFrmCharge = [] {
    WorkstationActions::windows().chargeWindow = [](const WorkstationActions::ChargeWindowSetup& s) {
        frmCharge::Open(s);
    };
    return true;
}();

const QString kListFormat = QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #");

} // namespace

// ---------------------------------------------------------------------------
// the patient

ChargePatient ChargePatient::fromWorkstation()
{
    ChargePatient p;
    if (ui::Forms::isLoaded<frmFinal>()) {
        frmFinal* f = ui::Forms::get<frmFinal>();
        p.Name = f->txtPatient->text();
        p.HospitalNumber = f->txtPno->text();
        p.AdmissionNumber = f->txtId->text();
        p.Room = f->txtRoom->text();
        p.DoctorName = f->txtDoctor1->text();
        // The workstation's own copies: what another window picked since is
        // not this patient's.
        p.DoctorCode = f->Copies.AttendingDoctorCode.toString();
        p.RateClass = f->Copies.RateClass;
    }
    p.InPatient = CurrentPatient::IsInPatient();
    return p;
}

// ---------------------------------------------------------------------------
// construction

frmCharge::frmCharge()
{
    setObjectName(QStringLiteral("frmCharge"));
    setWindowTitle(QStringLiteral("Post Charges"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(makeFont(ui::windowFamily(), 9));
    build();
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    m_entry = new GridEntry(mshflexEntry, txtEntry, this);
    // One line for each data row, whichever road adds or removes rows (the
    // grid's own steps, a package's lines, the package picker).
    QAbstractItemModel* rows = mshflexEntry->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        m_lines.insert(first, last - first + 1, EntryLine());
    });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        m_lines.remove(first, last - first + 1);
    });
    m_entry->PromptLabel = lblMessage;
    m_entry->NumberNames = { { 4, QStringLiteral("a quantity") }, { 5, QStringLiteral("a unit price") },
                             { 6, QStringLiteral("an amount") } };
    // A quantity refused holds the slip back, as one that is not above zero
    // does, while it stands in the editor.
    m_entry->NumberRefused = [this](int col) {
        if (col == 4)
            holdSaves(true);
    };
    // Escape dropped the typed figure: the line stands as it was, a refused
    // quantity gone with it, so nothing holds the slip back any more.
    m_entry->Dropped = [this](int, int) { holdSaves(false); };
    // The editor gone on to another cell left the refused one as it stood
    // (an empty quantity refused on a line not begun, passed by a move).
    m_entry->Opened = [this](int row, int col) {
        if (m_savesHeldAt != QPoint(col, row))
            holdSaves(false);
    };
    m_entry->Prompts = {
        { 1, QStringLiteral("Type the Charging Code..(See Department Codes for the list)") },
        { 2, QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key") },
        { 4, QStringLiteral("Type how many quantity to charge...") },
        { 6, QStringLiteral("Type the total amount to charge.....") },
    };
    m_entry->NavigationExempt = { { 1, 3 }, { 2, 6 } };
    // Column 7 holds the stock location and columns 8 to 10 a loaded
    // package's name, code and amount, all unseen: the editor never goes
    // there (a cell one pixel wide would hide the keys typed into it).
    m_entry->LastNavigableCol = 6;
    m_entry->FocusHeadings = { QStringLiteral("Quantity"), QStringLiteral("Unit Price"), QStringLiteral("Amount") };
    m_entry->ShiftedRow = [this](int row) {
        const QString d = mshflexEntry->TextMatrix(row, 1);
        return d == QLatin1String("MD") || d == QLatin1String("SM");
    };
    m_entry->LockedCell = [this](int row, int col) { return LockedBecause(row, col); };
    m_entry->AfterAdvance = [this] { ComputeGrandTotal(); };
    // The item code is what its look-up found; a code typed over it drops the
    // description, price and stock location found for the old one.
    m_entry->LookupCols = { { 2, { 3, 5, 6, 7 } } };
    m_entry->ColumnAction = [this](GridEntry&, int& entryCol) { return EntryColumnAction(entryCol); };
    // Return over a quantity or a unit price left as a whole line shows it
    // changes nothing: the entry moves on as after the step. A line its step
    // still refuses (a fee without its amount) is asked again.
    m_entry->StandsTaken = [this](int row, int col) {
        const EntryLine line = LineOf(row);
        return (col == 4 || col == 5) && !mshflexEntry->TextMatrix(row, col).trimmed().isEmpty() && line.found()
            && line.refusal(row).isEmpty() && !PackageContentRow(row);
    };
    // Whatever is typed is taken by its column's step (the look-up, the
    // checks), whichever key or click leaves the cell, and by the saves: the
    // step changes the row's line and writes the cells from it, so that no
    // cell ever holds a text its line does not.
    m_entry->StoreOnLeave = false;
    qApp->installEventFilter(this);   // key preview: F3 from every control
    // Created for the patient the workstation shows; from then on the window
    // keeps him until it is opened for another one (OpenFor).
    m_patient = ChargePatient::fromWorkstation();
    Form_Load();
}

frmCharge::~frmCharge()
{
    qApp->removeEventFilter(this);
}

void frmCharge::build()
{
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    outer->addLayout(left, 1);
    outer->addLayout(right);

    // whose charges the window posts
    lblPatient = label(QString(), QStringLiteral("lblPatient"), this);
    lblPatient->setFont(makeFont(QStringLiteral("Arial"), 12, true));
    lblPatient->setTextFormat(Qt::PlainText);
    left->addWidget(lblPatient);

    // requesting doctor and the senior banner
    auto* top = new QHBoxLayout;
    Label4 = label(QStringLiteral("Re&questing Doctor : "), QStringLiteral("Label4"), this);
    txtDoctorID = new ui::TextBox(QStringLiteral("txtDoctorID"), this);
    txtDoctorID->setFixedWidth(ui::twipsToPx(1200));
    Label4->setBuddy(txtDoctorID);
    cmdDoctor = button(QStringLiteral("&Find . . ."), QStringLiteral("cmdDoctor"), this);
    txtDoctor = new ui::TextBox(QStringLiteral("txtDoctor"), this);
    txtDoctor->setEnabled(false);
    txtDoctor->setMinimumWidth(ui::twipsToPx(4000));
    fmSenior = new QGroupBox(this);
    fmSenior->setObjectName(QStringLiteral("fmSenior"));
    auto* sl = new QHBoxLayout(fmSenior);
    Label5 = label(QStringLiteral("Senior Citizen"), QStringLiteral("Label5"), fmSenior);
    Label5->setFont(makeFont(QStringLiteral("Times New Roman"), 12, true, true));
    Label5->setStyleSheet(QStringLiteral("color: red;"));
    sl->addWidget(Label5);
    fmSenior->hide();
    btnHemoPckge = button(QStringLiteral("&HEMO Package"), QStringLiteral("btnHemoPckge"), this);
    top->addWidget(Label4);
    top->addWidget(txtDoctorID);
    top->addWidget(cmdDoctor);
    top->addWidget(txtDoctor, 1);
    top->addWidget(fmSenior);
    top->addStretch(1);
    top->addWidget(btnHemoPckge);
    left->addLayout(top);

    // the entry grid with its floating editor (placed by hand, not by the layout)
    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* f3 = new QVBoxLayout(Frame3);
    mshflexEntry = new ui::FlexGrid(QStringLiteral("mshflexEntry"), Frame3);
    mshflexEntry->setMinimumHeight(ui::twipsToPx(4000));
    f3->addWidget(mshflexEntry);
    txtEntry = new ui::TextBox(QStringLiteral("txtEntry"), Frame3);
    txtEntry->setFrame(false);
    txtEntry->setFont(makeFont(ui::windowFamily(), 9, true));
    // Over a line that takes no typing (a package's) the editor shows it greyed.
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background-color: #c0ffff; } "
                                           "QLineEdit:read-only { background-color: #e4e4e4; color: #505050; }"));
    left->addWidget(Frame3, 3);

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    auto* fm = new QHBoxLayout(fraMessage);
    lblMessage = label(QString(), QStringLiteral("lblMessage"), fraMessage);
    fm->addWidget(lblMessage);
    fraMessage->hide();
    left->addWidget(fraMessage);

    // posted charges
    fraList = new QGroupBox(QStringLiteral("List of Charges Entered"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    auto* fl = new QGridLayout(fraList);
    mshflexList = new ui::FlexGrid(QStringLiteral("mshflexList"), fraList);
    // A line of the list is the user's choice; a list just read chooses none.
    m_listChoice = new ui::LineChoice(mshflexList);
    txtMessage = new ui::TextBox(QStringLiteral("txtMessage"), fraList);
    txtMessage->setText(QStringLiteral("No Charges Entered........"));
    txtMessage->setLocked(true);
    txtMessage->setFont(makeFont(ui::windowFamily(), 14.25, true));
    txtMessage->hide();
    emptyList();
    fl->addWidget(mshflexList, 0, 0, 1, 3);
    fl->addWidget(txtMessage, 1, 0, 1, 3);
    cmdOption.resize(2);
    cmdOption[0] = button(QStringLiteral("Re-pri&nt ChargeSlip"), QStringLiteral("cmdOption(0)"), fraList);
    cmdOption[1] = button(QStringLiteral("&Cancel Charges"), QStringLiteral("cmdOption(1)"), fraList);
    lblLabel0 = label(QStringLiteral("Double-click on the entry you want to be canceled."), QStringLiteral("lblLabel(0)"),
                      fraList);
    fl->addWidget(lblLabel0, 2, 0);
    fl->addWidget(cmdOption[0], 2, 1);
    fl->addWidget(cmdOption[1], 2, 2);
    left->addWidget(fraList, 2);
    lblNote = label(QString(), QStringLiteral("lblNote"), this);
    auto* bottom = new QHBoxLayout;
    Picture1 = label(QString(), QStringLiteral("Picture1"), this);
    Picture1->setFixedSize(ui::twipsToPx(435), ui::twipsToPx(435));
    bottom->addWidget(Picture1);
    bottom->addWidget(lblNote, 1);
    left->addLayout(bottom);

    // buttons in the right-hand column
    Command1.resize(9);
    Command1[8] = button(QStringLiteral("Dele&te"), QStringLiteral("Command1(8)"), this);
    Command1[0] = button(QStringLiteral("&Save"), QStringLiteral("Command1(0)"), this);
    Command1[5] = button(QStringLiteral("&Print/Save"), QStringLiteral("Command1(5)"), this);
    Command1[1] = button(QStringLiteral("&Ignore"), QStringLiteral("Command1(1)"), this);
    Command1[2] = button(QStringLiteral("E&xit"), QStringLiteral("Command1(2)"), this);
    Command1[3] = button(QStringLiteral("&List of Charges Entered"), QStringLiteral("Command1(3)"), this);
    for (int i : { 8, 0, 5, 1, 2 }) {
        Command1[i]->setMinimumHeight(ui::twipsToPx(500));
        right->addWidget(Command1[i]);
    }
    // Tab from the entry goes on to what ends it, the buttons, where the
    // focus shows and Return presses the one that has it.
    QWidget::setTabOrder(txtEntry, Command1[0]);
    QWidget::setTabOrder(Command1[0], Command1[5]);
    QWidget::setTabOrder(Command1[5], Command1[1]);
    QWidget::setTabOrder(Command1[1], Command1[2]);
    Label6 = label(QStringLiteral("Next Chargeslip No."), QStringLiteral("Label6"), this);
    lblCSNum = label(QString(), QStringLiteral("lblCSNum"), this);
    lblCSNum->setStyleSheet(QStringLiteral("color: red;"));
    Label6->hide();
    lblCSNum->hide();
    right->addWidget(Label6);
    right->addWidget(lblCSNum);

    fraDept = new QGroupBox(QStringLiteral("Department Codes"), this);
    fraDept->setObjectName(QStringLiteral("fraDept"));
    auto* fd = new QVBoxLayout(fraDept);
    lblDepartment.resize(11);
    for (int i = 0; i < 11; ++i) {
        lblDepartment[i] = label(QString(), QStringLiteral("lblDepartment(%1)").arg(i), fraDept);
        lblDepartment[i]->setFont(makeFont(ui::windowFamily(), 6.75));
        fd->addWidget(lblDepartment[i]);
    }
    chkDiscounted = new QCheckBox(QStringLiteral("&Discounted Price"), fraDept);
    chkDiscounted->setObjectName(QStringLiteral("chkDiscounted"));
    fd->addWidget(chkDiscounted);
    txtTotal = new ui::TextBox(QStringLiteral("txtTotal"), fraDept);
    txtTotal->setAlignment(Qt::AlignRight);
    txtTotal->setFont(makeFont(QStringLiteral("Courier New"), 14.25));
    fitFigures(txtTotal, TypedNumbers::LargestText());
    txtTotal->setText(QStringLiteral("0"));
    txtTotal->setLocked(true);
    fd->addWidget(txtTotal);
    label1 = label(QStringLiteral("Grand Total"), QStringLiteral("label(1)"), fraDept);
    fd->addWidget(label1);
    right->addWidget(fraDept);
    right->addWidget(Command1[3]);
    right->addStretch(1);

    // hidden parts
    mshflexPackageItems = new ui::FlexGrid(QStringLiteral("mshflexPackageItems"), this);
    mshflexPackageItems->hide();
    lblDeptCode = label(QString(), QStringLiteral("lblDeptCode"), this);
    lblDeptCode->hide();
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame1 = new QGroupBox(QStringLiteral("WITH VISA"), Frame2);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* v1 = new QHBoxLayout(Frame1);
    v1->addWidget(label(QStringLiteral("PERCENTAGE %"), QStringLiteral("Label7"), Frame1));
    txtVisa = new ui::TextBox(QStringLiteral("txtVisa"), Frame1);
    Command3 = button(QStringLiteral("SAVE"), QStringLiteral("Command3"), Frame1);
    Command4 = button(QStringLiteral("CANCEL"), QStringLiteral("Command4"), Frame1);
    v1->addWidget(txtVisa);
    v1->addWidget(Command3);
    v1->addWidget(Command4);
    Frame2->hide();
    Frame1->hide();
    Command2 = button(QStringLiteral("With VISA"), QStringLiteral("Command2"), this);
    Command2->hide();
    Command2->setEnabled(false);

    ImageList1 = { lamp(QColor(230, 40, 40)), lamp(QColor(90, 90, 90)) };
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmCharge::Timer1_Timer);
    Timer1->start();

    // Return on a focused button presses it.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(true);
    for (int i : { 0, 1, 2, 3, 5, 8 })
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    for (int i : { 0, 1 })
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    connect(cmdDoctor, &QPushButton::clicked, this, &frmCharge::cmdDoctor_Click);
    connect(txtDoctorID, &ui::TextBox::KeyPress, this, &frmCharge::txtDoctorID_KeyPress);
    connect(txtDoctor, &ui::TextBox::KeyPress, this, &frmCharge::txtDoctor_KeyPress);
    ui::onRowChosen(mshflexList, this, [this] { mshflexList_Click(); });
    connect(mshflexList, &ui::FlexGrid::DblClick, this, &frmCharge::mshflexList_DblClick);
    connect(chkDiscounted, &QCheckBox::clicked, this, &frmCharge::chkDiscounted_Click);
    connect(Command2, &QPushButton::clicked, this, &frmCharge::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmCharge::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmCharge::Command4_Click);

    // packages and breakdown
    connect(btnHemoPckge, &QPushButton::clicked, this, &frmCharge::btnHemoPckge_Click);
    connect(mshflexList, &ui::FlexGrid::MouseDown, this, &frmCharge::mshflexList_MouseDown);
}

// ---------------------------------------------------------------------------
// the load step

void frmCharge::Form_Load()
{
    Global::RetrySlipNumber = false;
    m_entry->LengthTable = { 0, 6, 8, 35, 0, 0, 0, 0 };
    m_entry->NumericTable = { false, false, false, false, true, true, true, false };
    txtEntry->clear();
    CheckSeniorCitizen(m_patient.HospitalNumber);
    layoutEntryGrid();
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(false);
    txtDoctorID->setText(m_patient.DoctorCode);
    txtDoctor->setText(m_patient.DoctorName);
    showPatient();
}

void frmCharge::showPatient()
{
    lblPatient->setText(QStringLiteral("Patient: %1     Admission No.: %2")
                            .arg(m_patient.Name.trimmed(), m_patient.AdmissionNumber.trimmed()));
}

void frmCharge::emptyList()
{
    mshflexList->Clear();
    mshflexList->setFormatString(kListFormat);
    mshflexList->setCols(8);
    mshflexList->setRows(1);
    m_listChoice->forget();
}

void frmCharge::layoutEntryGrid()
{
    m_entry->StartGrid(kEntryFormat, 11);
    m_lines = QVector<EntryLine>(mshflexEntry->Rows() - 1);
    holdSaves(false);   // a fresh slip holds no refused figure
    mshflexEntry->setColWidth(4, 1000);
    const int col0 = mshflexEntry->ColWidth(3) / 3 + 50;
    mshflexEntry->setColWidth(0, col0);
    mshflexEntry->setColWidth(1, col0 * 2 - 300);
    mshflexEntry->setColWidth(2, col0 * 2 - 300);
    mshflexEntry->setColWidth(3, 4000);
    mshflexEntry->setColWidth(5, 1000);
    mshflexEntry->setColWidth(6, 1000);
    mshflexEntry->setColWidth(7, 1);
    mshflexEntry->setColWidth(8, 1);
    mshflexEntry->setColWidth(9, 0);
    mshflexEntry->setColWidth(10, 0);
    m_entry->PutTextBox(1, 1);
}

void frmCharge::Open(const WorkstationActions::ChargeWindowSetup& setup)
{
    frmCharge* w = ui::Forms::get<frmCharge>();
    if (!w->OpenFor(ChargePatient::fromWorkstation())) {
        ui::activateChild(w);
        return;
    }
    for (int i = 0; i < w->lblDepartment.size(); ++i)
        w->lblDepartment[i]->setText(setup.departmentLabels.value(i));
    w->lblDeptCode->setText(setup.deptCode);
    w->setWindowTitle(setup.caption);
    ui::showChild(w);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->showMaximized();
    // The entry starts in the grid's editor, for out-patients too.
    w->txtEntry->setFocus();
}

bool frmCharge::OpenFor(const ChargePatient& patient)
{
    if (m_patient.samePatient(patient))
        return true;
    if (HasEntries()) {
        const QString who = m_patient.AdmissionNumber.trimmed();
        if (ui::MsgBox(QStringLiteral("The charges entered for admission %1 have not been saved.\n"
                                      "Discard them and post charges for this patient?").arg(who),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Post Charges"))
            != ui::vbYes)
            return false;
    }
    // Nothing of the earlier patient stays: entry, total, package, banner, list.
    fmSenior->hide();
    txtTotal->setText(QStringLiteral("0"));
    chkDiscounted->setChecked(false);
    m_packageName.clear();
    emptyList();
    m_listPatient = ChargePatient();
    txtMessage->hide();
    m_patient = patient;
    Form_Load();
    return true;
}

bool frmCharge::HasEntries() const
{
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (m_entry->QualifiedRow(r))
            return true;
    return false;
}

bool frmCharge::hasUnsavedEntries() const
{
    // A requesting doctor changed from the one the window opened with is typed
    // work too, as in the cash charges: another code, or another name typed
    // under the code "0" (a code looked up again only spells its name anew).
    const QString code = txtDoctorID->text().trimmed();
    const bool doctorChanged = code != m_patient.DoctorCode.trimmed()
        || (code == QLatin1String("0") && txtDoctor->text().trimmed() != m_patient.DoctorName.trimmed());
    return HasEntries() || doctorChanged || (!txtEntry->isHidden() && !txtEntry->text().trimmed().isEmpty());
}

// The close box drops typed lines only on the user's word, as Exit does.
void frmCharge::closeEvent(QCloseEvent* event)
{
    if (hasUnsavedEntries() && !ui::askToClose(QString(), true)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------
// posted charges

void frmCharge::Get_Charges()
{
    mshflexList->Clear();
    mshflexList->setRows(2);
    mshflexList->setFormatString(kListFormat);
    mshflexList->setCols(8);
    db::Recordset rs = Global::DbConnection->Execute(
        db::SpCall(QStringLiteral("Velmora..List_All_KidneyCharges"),
                   { m_patient.HospitalNumber, m_patient.AdmissionNumber, QStringLiteral("TQ") }));
    mshflexList->bind(rs);
    m_listPatient = m_patient;
    mshflexList->setFormatString(kListFormat);
    const int widths[] = { 1, 500, 800, 3500, 800, 900, 1800, 2000 };
    for (int c = 0; c < 8; ++c)
        mshflexList->setColWidth(c, widths[c]);
    for (int c = 8; c < mshflexList->Cols(); ++c)
        mshflexList->setColWidth(c, c == 9 ? 0 : 1200);
    if (mshflexList->Rows() <= 1) {
        txtMessage->show();
        cmdOption[0]->hide();
        cmdOption[1]->hide();
    } else {
        txtMessage->hide();
        cmdOption[0]->setEnabled(true);
        cmdOption[1]->setEnabled(true);
        mshflexList->blockSignals(true);
        mshflexList->setRow(1);
        mshflexList->blockSignals(false);
    }
    // The line under the cursor now is one the clerk has not looked at.
    m_listChoice->forget();
}

void frmCharge::mshflexList_Click()
{
    cmdOption[0]->show();
    cmdOption[1]->show();
}

void frmCharge::mshflexList_DblClick()
{
    m_listChoice->chooseAtMouse();
    cmdOption_Click(1);
}

void frmCharge::cmdOption_Click(int index)
{
    if (index == 0) {
        if (mshflexList->Rows() <= 1)
            return;
        // The slip re-printed is the one of the line the clerk chose, never the
        // line that happens to be current after the list was read.
        if (!m_listChoice->chosen()) {
            ui::MsgBox(ui::LineChoice::NotChosenMessage(QStringLiteral("a charge of the slip to re-print")),
                       ui::vbInformation, QStringLiteral("Post Charges"));
            mshflexList->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString slip = mshflexList->TextMatrix(mshflexList->Row(), 6).trimmed();
        Module1::OpenReport(Module1::ReportPath(QStringLiteral("Chargeslip.RPT")),
                            { QStringLiteral("Velmora Slip No.: ") + slip, slip, m_listPatient.AdmissionNumber,
                              QStringLiteral("TQ") });
        Module1::ShowReportViewer(false, QStringLiteral("RE-Print ChargeSlip"), false);
        return;
    }
    CancelCharge();
}

// ---------------------------------------------------------------------------
// requesting doctor

void frmCharge::txtDoctorID_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (RequestingDoctor::LookUpCode(txtDoctorID, txtDoctor) == RequestingDoctor::CodeResult::Found)
        focusNextChild();
}

void frmCharge::cmdDoctor_Click()
{
    RequestingDoctor::PickByName(txtDoctorID, txtDoctor);
}

void frmCharge::txtDoctor_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    if (mshflexEntry->isEnabled())
        mshflexEntry->setFocus();
}

// ---------------------------------------------------------------------------
// banner, total, checks

void frmCharge::CheckSeniorCitizen(const QString& hospitalNumber)
{
    db::Recordset rs = Global::DbConnection->Execute(
        QStringLiteral("SELECT SeniorCitizen FROM PATIENT_DATA..tbMaster Where HospNum = ?"), { hospitalNumber });
    if (!rs.EOF_() && rs.Bool("SeniorCitizen"))
        fmSenior->show();
}

// The sum of the lines, as the save posts them: a package typed by its code at
// its package amount, a discount taken off.
void frmCharge::ComputeGrandTotal()
{
    m_entry->ReadingLines("the grand total");
    txtTotal->setText(Formats::Format(EntryLines::Total(Lines()), Formats::AmountPattern));
    fitFigures(txtTotal, txtTotal->text());
}

QString frmCharge::LockedBecause(int row, int col) const
{
    const ui::FlexGrid& g = *mshflexEntry;
    if (row < 1 || row >= g.Rows())
        return QString();
    if (const QString code = g.TextMatrix(row, 9).trimmed(); !code.isEmpty()) {
        const QString name = g.TextMatrix(row, 8).trimmed();
        return QStringLiteral("%1 is charged as one line at its package amount; the lines under it show what it "
                              "holds and cannot be changed.\nF3 or Ignore removes the whole package.")
            .arg(name.isEmpty() ? code : name);
    }
    // The line is what its code's look-up found: the description and the
    // stock location are the item's, the amount follows the quantity and the
    // unit price (a discount's amount is typed).
    const EntryLine::Kind kind = LineOf(row).kind();
    if (col == 3)
        return QStringLiteral("The description is the one the code's look-up found: type the code to change it.");
    if (col == 7)
        return QStringLiteral("The stock location is the one the item was found in.");
    if (col == 5 && kind == EntryLine::Kind::Discount)
        return QStringLiteral("A discount has no unit price: type its amount.");
    if (col == 6 && kind != EntryLine::Kind::Discount)
        return QStringLiteral("The amount is the quantity times the unit price: type those.");
    return QString();
}

bool frmCharge::CheckDepartment(const QString& code) const
{
    for (int i = 0; i <= 9; ++i)
        if (lblDepartment[i]->text().left(2) == code)
            return true;
    return false;
}

bool frmCharge::Check_LocationID(const QString& revenueId)
{
    db::Recordset rs = Global::DbConnection->Execute(
        QStringLiteral("Select isnull(locationid,'') AS LocationID from BUILD_FILE..tbCoRevenueCode where revenueid = ?"),
        { revenueId.trimmed() });
    if (rs.EOF_() || rs.Text("LocationID").isEmpty())
        return false;
    Global::StockLocationID = rs.Text("LocationID");
    return true;
}

void frmCharge::PutTextBox(int col, int row) { m_entry->PutTextBox(col, row); }
void frmCharge::PutTextBox1(int col, int row) { m_entry->PutTextBox1(col, row); }
bool frmCharge::ExcemptCol(int col) const { return m_entry->ExcemptCol(col); }
bool frmCharge::ExcemptCol1(int col) const { return m_entry->ExcemptCol1(col); }
bool frmCharge::CompleteRow(int row) const { return m_entry->CompleteRow(row); }
bool frmCharge::QualifiedRow(int row) const { return m_entry->QualifiedRow(row); }
void frmCharge::AddRow(int row) { m_entry->AddRow(row); }
void frmCharge::AddRow1(int row) { m_entry->AddRow1(row); }
void frmCharge::DeleteRow(int row)
{
    // A package typed by its code is charged whole: one of its lines removed
    // removes them all, or its contents would be posted unseen.
    const QString package = row >= 1 && row < mshflexEntry->Rows() ? mshflexEntry->TextMatrix(row, 9).trimmed()
                                                                    : QString();
    // Row 1 is emptied, not removed: its line goes with its cells.
    auto remove = [this](int r) {
        m_entry->DeleteRow(r);
        if (r == 1)
            Line(1).clear();
    };
    if (package.isEmpty()) {
        remove(row);
    } else {
        for (int r = mshflexEntry->Rows() - 1; r >= 1; --r)
            if (mshflexEntry->TextMatrix(r, 9).trimmed() == package)
                remove(r);
        // Row 1 is emptied, not removed: it no longer shows a package's content.
        for (int c = 1; c < mshflexEntry->Cols(); ++c)
            mshflexEntry->setCellForeColor(1, c, QColor());
    }
    // A refused quantity goes with its line (and one never stands on another
    // line: the editor stays where it was refused).
    holdSaves(false);
    keepEntryRow();
    ComputeGrandTotal();
}

void frmCharge::holdSaves(bool held)
{
    m_savesHeldAt = held ? QPoint(mshflexEntry->Col(), mshflexEntry->Row()) : QPoint(-1, -1);
    Command1[0]->setEnabled(!held);
    Command1[5]->setEnabled(!held);
}

void frmCharge::keepEntryRow()
{
    ui::FlexGrid& g = *mshflexEntry;
    const int last = g.Rows() - 1;
    if (!m_entry->QualifiedRow(last))
        return;
    m_entry->AddRow1(last);
    g.setRow(g.Rows() - 1);
    g.setCol(1);
    m_entry->EnterCell();
}
bool frmCharge::Check_Code(const QString& code) const { return m_entry->Check_Code(code); }

// ---------------------------------------------------------------------------
// buttons

void frmCharge::Command1_Click(int index)
{
    switch (index) {
    case 1: // Ignore
        DeleteRow(mshflexEntry->Row());
        m_entry->Renumber();
        txtEntry->setFocus();
        break;
    case 2: // Exit
        if (ui::askToClose(QString(), hasUnsavedEntries()))
            ui::Forms::unloadLater<frmCharge>();
        break;
    case 3:
        Get_Charges();
        break;
    case 0:
        SaveSlip(false);
        break;
    case 5:
        SaveSlip(true);
        break;
    default:
        // Delete has no action.
        break;
    }
}


void frmCharge::Timer1_Timer()
{
    Picture1->setPixmap(m_blink ? ImageList1.value(0) : ImageList1.value(1));
    m_blink = !m_blink;
}

void frmCharge::Command2_Click()
{
    Frame2->show();
    Frame1->show();
}

void frmCharge::Command3_Click()
{
    Frame2->hide();
    Frame1->hide();
}

void frmCharge::Command4_Click()
{
    Frame2->hide();
    Frame1->hide();
}

bool frmCharge::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        auto* e = static_cast<QKeyEvent*>(event);
        if ((w == this || isAncestorOf(w)) && ui::vbKeyCode(e) == ui::vbKeyF3) {
            int code = ui::vbKeyF3;
            Form_KeyDown(code, ui::vbShiftState(e->modifiers()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCharge::Form_KeyDown(int& KeyCode, int)
{
    if (KeyCode == ui::vbKeyF3)
        DeleteRow(mshflexEntry->Row());
}
