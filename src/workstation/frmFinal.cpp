#include "platform/ui/Fonts.h"
#include "frmFinal.h"
#include "common/CurrentPatient.h"
#include "common/ExamCatalogueLine.h"
#include "common/Formats.h"
#include "common/PatientTypes.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/components/ICDCodeSearch.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "workstation/RequestOrdering.h"
#include "workstation/RequestSaving.h"
#include "workstation/RequestTracking.h"
#include "workstation/WorkstationActions.h"
#include "treatment/record/HemoMain.h"
#include "workstation/frmSearchPatient.h"
#include "results/ResultsPages.h"
#include "requests/ExamPicker.h"
#include "requests/frmRequest.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

using ui::arial;

QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    return l;
}

// One catalogue of the initialisation: where its lines go and which rows pass.
struct Catalogue {
    const char* listName;
    const char* source;      // the catalogue, read by its name alone
    const char* department;  // "" for the other-departments list
    bool commonOnly;         // the short lists of the workstation: Common = "Y" too
};

// In the order the initialisation loads them.
const Catalogue kCatalogues[] = {
    { "lstListLaboratory", "STATION..LaboratoryExams", "LB", true },
    { "lstListXray", "STATION..XrayExams", "XR", true },
    { "lstListUltra", "STATION..UltraExams", "US", true },
    { "lstListOthers", "STATION..OtherExams", "", false },
    { "lstListPT", "STATION..PTExams", "PT", false },
    { "lstListCT", "STATION..CTExams", "CT", false },
    { "lstListRTS", "STATION..RTSExams", "PA", false },
    { "lstListAudio", "STATION..AudioExams", "AU", false },
    { "lstListHS", "STATION..HSExams", "HS", false },
    { "lstListNuclear", "STATION..NuclearExams", "NU", false },
};

// The order in which the initialisation empties the lists.
const char* const kEmptyOrder[] = { "lstListAudio", "lstListHS", "lstListNuclear", "lstListPT", "lstListRTS",
                                    "lstListCT", "lstListLaboratory", "lstListXray", "lstListUltra",
                                    "lstListOthers" };

// A field compared exactly: a null never passes, case and blanks count.
bool fieldIs(const db::Recordset& rs, const QString& field, const QString& value)
{
    return rs.hasField(field) && !rs.IsNull(field) && rs.Value(field).toString() == value;
}

// Names of the departments' charges in the cash-basis messages.
QString chargesName(const QString& dept)
{
    static const QHash<QString, QString> names = {
        { QStringLiteral("LB"), QStringLiteral("Laboratory") },   { QStringLiteral("XR"), QStringLiteral("Xray") },
        { QStringLiteral("US"), QStringLiteral("Ultrasound") },   { QStringLiteral("PT"), QStringLiteral("Rehabilitation") },
        { QStringLiteral("CT"), QStringLiteral("CT Scan") },      { QStringLiteral("PA"), QStringLiteral("Pulmonary") },
        { QStringLiteral("AU"), QStringLiteral("Audiometry") },   { QStringLiteral("HS"), QStringLiteral("Heart Station") },
        { QStringLiteral("NU"), QStringLiteral("Nuclear Medicine") },
    };
    return names.value(dept, dept);
}

// The workstation's lists are narrower than a line: they show the description
// and carry the codes unseen. The item keeps its whole text; only the painting
// leaves the codes out.
class DescriptionOnly : public QStyledItemDelegate {
public:
    DescriptionOnly(bool otherDepartments, QObject* parent)
        : QStyledItemDelegate(parent), m_others(otherDepartments) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = m_others ? option->text.left(option->text.size() - 2).trimmed()
                                : ExamCatalogueLine::description(option->text).trimmed();
    }

private:
    bool m_others;
};

} // namespace

// ---------------------------------------------------------------------------
// construction

frmFinal::frmFinal()
{
    setObjectName(QStringLiteral("frmFinal"));
    setWindowTitle(QStringLiteral("Clinical Procedures"));
    setFont(arial(8.25));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::vbColor(0x00C0C0C0));
    setPalette(pal);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 0);
    root->setSpacing(4);

    buildHeader(this);
    root->addWidget(frame3);

    tabSSTab1 = new ui::TabControl(QStringLiteral("tabSSTab1"), this);
    const char* const captions[] = { "&Send Requests", "Nurses Activity Request", "&View  Results", "Vita&L Signs",
                                     "Patient &ProFile", "&Clinical Summary", "Summary Of Medicines" };
    QVector<QWidget*> pages;
    for (const char* c : captions)
        pages << tabSSTab1->AddTab(QString::fromLatin1(c));
    root->addWidget(tabSSTab1, 1);

    mshflexProcessed.resize(4);
    buildRequestsTab(pages[TabRequests]);
    buildActivityTab(pages[TabActivity]);
    buildResultsTab(pages[TabResults]);
    buildVitalSignsTab(pages[TabVitalSigns]);
    buildProfileTab(pages[TabProfile]);
    buildClinicalSummaryTab(pages[TabClinicalSummary]);
    buildSummaryTab(pages[TabSummaryOfMedicines]);

    StatusBar1 = new ui::StatusBar(QStringLiteral("StatusBar1"), this);
    const char* const keys[] = { "F5 - Next Patient", "F6 - Pharmacy Request", "F7 - CSR Request",
                                 "F8 - Discharge/Transfer", "F9 - Processing Sheet", "F10 - ICD 10",
                                 "F11 - Statement of Account" };
    for (const char* k : keys)
        StatusBar1->AddPanel(ui::StatusBar::sbrText, QString::fromLatin1(k), 2000);
    root->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    Timer1->setSingleShot(false);   // it switches itself off on its tick
    connect(Timer1, &QTimer::timeout, this, &frmFinal::Timer1_Timer);

    connect(tabSSTab1, &ui::TabControl::Click, this, &frmFinal::tabSSTab1_Click);
    qApp->installEventFilter(this);   // key preview: the function keys work on every tab
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });

    Form_Load();
}

frmFinal::~frmFinal()
{
    qApp->removeEventFilter(this);
    UnloadExamPickers();   // their lists belong to this patient
}

void frmFinal::buildHeader(QWidget* parent)
{
    frame3 = new QFrame(parent);
    frame3->setObjectName(QStringLiteral("frame3"));
    frame3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* g = new QGridLayout(frame3);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);

    auto box = [this](const char* name, bool blankDesign = true) {
        auto* t = new ui::TextBox(QString::fromLatin1(name), frame3);
        t->setFont(arial(8.25, true));
        t->setLocked(true);
        t->setText(blankDesign ? QStringLiteral(" ") : QString());
        // read-only: a click may select its text, but Tab passes it by
        t->setFocusPolicy(Qt::ClickFocus);
        return t;
    };
    txtPatient = box("txtPatient");
    txtDoctor1 = box("txtDoctor1");
    txtDoctor2 = box("txtDoctor2");
    txtDoctor3 = box("txtDoctor3");
    txtId = box("txtId");
    txtPno = box("txtPno");
    txtDateAdmitted = box("txtDateAdmitted");
    txtRoom = box("txtRoom");
    txtDob = box("txtDob");
    txtSex = box("txtSex");
    txtStatus = box("txtStatus");
    txtStatus->setLocked(false);
    txtAge = box("txtAge", false);
    txtBT = box("txtBT", false);
    txtDiagnosis = box("txtDiagnosis");
    txtBp = box("txtBp");
    txtATemp = box("txtATemp");
    txtAWt = box("txtAWt");
    txtAdiet = box("txtAdiet", false);

    // Typed letters become capitals (the box is locked, so nothing shows).
    connect(txtPatient, &ui::TextBox::KeyPress, this, [](int& k) {
        if (k >= 'a' && k <= 'z')
            k -= 'a' - 'A';
    });

    auto put = [&](int row, int col, const char* caption, QWidget* w, int span = 1) {
        g->addWidget(label(QString::fromLatin1(caption), frame3), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    put(0, 0, "Patient Name", txtPatient, 3);
    put(0, 4, "Admission#", txtId);
    put(0, 6, "Hospital#", txtPno);
    put(0, 8, "Room #", txtRoom);
    put(1, 0, "Admitting Dr.:", txtDoctor1);
    put(1, 2, "Attending Dr.:", txtDoctor2);
    put(1, 4, "Attending Dr.:", txtDoctor3);
    put(1, 6, "ADM. Date", txtDateAdmitted);
    put(1, 8, "Age", txtAge);
    put(2, 0, "Birthdate", txtDob);
    put(2, 2, "Sex", txtSex);
    put(2, 4, "Status", txtStatus);
    put(2, 6, "Blood Type:", txtBT);
    put(2, 8, "Diet:", txtAdiet);
    put(3, 0, "Diagnosis", txtDiagnosis, 3);
    put(3, 4, "BP:", txtBp);
    put(3, 6, "Temp:", txtATemp);
    put(3, 8, "Wt.:", txtAWt);
    for (int c : { 1, 3, 5, 7, 9 })
        g->setColumnStretch(c, 1);

    pctMeter = new QFrame(frame3);
    pctMeter->setObjectName(QStringLiteral("pctMeter"));
    pctMeter->setFrameStyle(QFrame::Box);
    auto* m = new QHBoxLayout(pctMeter);
    m->setContentsMargins(4, 2, 4, 2);
    lblMeter = new QLabel(QStringLiteral("Loading Patient Records"), pctMeter);
    lblMeter->setObjectName(QStringLiteral("lblMeter"));
    ProgressBarMeter = new QProgressBar(pctMeter);
    ProgressBarMeter->setObjectName(QStringLiteral("ProgressBarMeter"));
    ProgressBarMeter->setRange(0, 100);
    m->addWidget(lblMeter);
    m->addWidget(ProgressBarMeter, 1);
    g->addWidget(pctMeter, 4, 0, 1, 10);
    pctMeter->hide();
}

void frmFinal::buildRequestsTab(QWidget* page)
{
    auto* h = new QHBoxLayout(page);

    fraCommonExams = new QGroupBox(QStringLiteral("Common Diagnostic Exams"), page);
    fraCommonExams->setObjectName(QStringLiteral("fraCommonExams"));
    auto* g = new QGridLayout(fraCommonExams);
    auto list = [this](const char* name) {
        auto* l = new ui::CheckList(QString::fromLatin1(name), fraCommonExams);
        l->setMinimumWidth(ui::twipsToPx(2400));
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setItemDelegate(new DescriptionOnly(qstrcmp(name, "lstListOthers") == 0, l));
        return l;
    };
    lstListLaboratory = list("lstListLaboratory");
    lstListXray = list("lstListXray");
    lstListUltra = list("lstListUltra");
    lstListOthers = list("lstListOthers");
    g->addWidget(label(QStringLiteral("Laboratory"), fraCommonExams), 0, 0);
    g->addWidget(label(QStringLiteral("Xray"), fraCommonExams), 0, 1);
    g->addWidget(lstListLaboratory, 1, 0, 3, 1);
    g->addWidget(lstListXray, 1, 1);
    g->addWidget(label(QStringLiteral("Ultrasound"), fraCommonExams), 2, 1);
    g->addWidget(lstListUltra, 3, 1);
    g->addWidget(label(QStringLiteral("Other Departments"), fraCommonExams), 4, 0, 1, 2);
    g->addWidget(lstListOthers, 5, 0, 1, 2);
    cmdLabMore = new QPushButton(QStringLiteral("Search La&boratory Exams"), fraCommonExams);
    cmdLabMore->setObjectName(QStringLiteral("cmdLabMore"));
    cmdXrayMore = new QPushButton(QStringLiteral("Search Xra&y Exams"), fraCommonExams);
    cmdXrayMore->setObjectName(QStringLiteral("cmdXrayMore"));
    cmdUltraMore = new QPushButton(QStringLiteral("Search &Ultrasound Exams"), fraCommonExams);
    cmdUltraMore->setObjectName(QStringLiteral("cmdUltraMore"));
    auto* searches = new QHBoxLayout;
    searches->addWidget(cmdLabMore);
    searches->addWidget(cmdXrayMore);
    searches->addWidget(cmdUltraMore);
    g->addLayout(searches, 6, 0, 1, 2);
    h->addWidget(fraCommonExams, 3);

    auto* middle = new QVBoxLayout;
    middle->addWidget(label(QStringLiteral("Orders"), page));
    mshflexOrders = new ui::FlexGrid(QStringLiteral("mshflexOrders"), page);
    mshflexOrders->setMinimumWidth(ui::twipsToPx(4155));
    middle->addWidget(mshflexOrders, 1);
    auto* buttons = new QHBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("&Save"), page);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), page);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdExit = new QPushButton(page);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdExit->setToolTip(QStringLiteral("Exit"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    middle->addLayout(buttons);
    h->addLayout(middle, 3);

    auto* actions = new QVBoxLayout;
    // "Assessment S&tatus": its S is the Save button's on the same page. "P&ost
    // Charges": O is the one letter of its caption that neither this page, the
    // tabs, the menu bar nor the toolbar holds.
    const char* const captions[] = { nullptr, "&Pharmacy", "&Central Supply", "P&rocessing Sheet", "&Assessment",
                                     "P&ost Charges", "Assessment S&tatus" };
    cmdNextPatient.resize(7);
    for (int i = 1; i <= 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), page);
        b->setObjectName(QStringLiteral("cmdNextPatient(%1)").arg(i));
        b->setMinimumHeight(ui::twipsToPx(600));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdNextPatient_Click(i); });
        cmdNextPatient[i] = b;
        actions->addWidget(b);
    }
    actions->addStretch(1);
    h->addLayout(actions);

    connect(lstListLaboratory, &ui::CheckList::Click, this, &frmFinal::lstListLaboratory_Click);
    connect(lstListXray, &ui::CheckList::Click, this, &frmFinal::lstListXray_Click);
    connect(lstListUltra, &ui::CheckList::Click, this, &frmFinal::lstListUltra_Click);
    connect(lstListOthers, &ui::CheckList::Click, this, &frmFinal::lstListOthers_Click);
    connect(cmdLabMore, &QPushButton::clicked, this, &frmFinal::cmdLabMore_Click);
    connect(cmdXrayMore, &QPushButton::clicked, this, &frmFinal::cmdXrayMore_Click);
    connect(cmdUltraMore, &QPushButton::clicked, this, &frmFinal::cmdUltraMore_Click);
    connect(mshflexOrders, &ui::FlexGrid::DblClick, this, &frmFinal::mshflexOrders_DblClick);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFinal::cmdDelete_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmFinal::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmFinal::cmdExit_Click);

}

void frmFinal::buildActivityTab(QWidget* page)
{
    auto* g = new QGridLayout(page);
    const char* const titles[] = { "List of Processed Requests", "List of Pending Requests", "List of Exams with Results" };
    imgRequest.resize(4);
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLabel(QString::fromLatin1(titles[i]), page);
        t->setObjectName(QStringLiteral("imgRequest(%1)").arg(i + 1));
        t->setFont(arial(10, true));
        imgRequest[i + 1] = t;
        auto* grid = new ui::FlexGrid(QStringLiteral("mshflexProcessed(%1)").arg(i), page);
        connect(grid, &ui::FlexGrid::DblClick, this, [this, i] { mshflexProcessed_DblClick(i); });
        mshflexProcessed[i] = grid;
        const int row = i == 2 ? 2 : 0;
        const int col = i == 1 ? 1 : 0;
        g->addWidget(t, row, col);
        // the exams with results take the whole width under the two lists
        g->addWidget(grid, row + 1, col, 1, i == 2 ? 2 : 1);
        // the two lists side by side are given their widths by the row's
        // stretch alone (by what they show once loaded)
        if (i < 2)
            grid->setSizePolicy(QSizePolicy::Ignored, grid->sizePolicy().verticalPolicy());
    }
    cmdView.resize(2);
    cmdView[0] = new QPushButton(QStringLiteral("Re&fresh"), page);
    cmdView[0]->setObjectName(QStringLiteral("cmdView(0)"));
    cmdView[1] = new QPushButton(page);
    cmdView[1]->setObjectName(QStringLiteral("cmdView(1)"));
    cmdView[1]->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdView[1]->setToolTip(QStringLiteral("Exit"));
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(cmdView[0]);
    b->addWidget(cmdView[1]);
    g->addLayout(b, 4, 0, 1, 2);
    // the processed requests show three times and names: they take the larger
    // share until the lists are loaded (RequestTracking shares it by their texts)
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    for (int i = 0; i < 2; ++i)
        connect(cmdView[i], &QPushButton::clicked, this, [this, i] { cmdView_Click(i); });
    buildReportLinks(page, g);
}

void frmFinal::buildResultsTab(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    tabSSTab2 = new ui::TabControl(QStringLiteral("tabSSTab2"), page);
    Results = new ResultsPages(this, tabSSTab2);
    v->addWidget(tabSSTab2);
}

// The chart tabs (3 to 6) are built in src/results/frmFinalChart.cpp.

// ---------------------------------------------------------------------------
// initialisation and loading

void frmFinal::Form_Initialize(bool readBillTotal)
{
    // the summary-of-medicines grid
    flxSummary->setAllColAlignment(ui::FlexGrid::flexAlignLeftCenter);
    if (flxSummary->Rows() < 2)
        flxSummary->setRows(2);
    if (flxSummary->Cols() < 2)
        flxSummary->setCols(2);
    flxSummary->setRow(1);
    flxSummary->setCol(1);
    flxSummary->setCellBackColor(ui::vbColor(0x00C0FFFF));

    // The orders and their ticks go first: after a save they are committed
    // requests, and nothing that fails below may leave them to be sent again.
    ResetOrdersGrid();

    for (const char* name : kEmptyOrder)
        if (ui::CheckList* l = CatalogueList(QString::fromLatin1(name)))
            l->Clear();

    CurrentPatient::PendingMessageHead = QStringLiteral("The same exam had been requested at...");
    CurrentPatient::PendingMessageTail = QStringLiteral("   and it is Pending...");

    loadCatalogues();

    if (readBillTotal)
        ReadBillTotal();
}

// Reads the ten catalogues. A catalogue that cannot be read is reported once and
// leaves its list empty; the window stays usable.
void frmFinal::loadCatalogues()
{
    QStringList failed;
    for (const Catalogue& c : kCatalogues) {
        ui::CheckList* list = CatalogueList(QString::fromLatin1(c.listName));
        if (!list)
            continue;
        try {
            db::Recordset rs = Global::Session().Execute(QString::fromLatin1(c.source));
            const QString dept = QString::fromLatin1(c.department);
            for (; !rs.EOF_(); rs.MoveNext()) {
                if (dept.isEmpty()) {
                    list->AddItem(ExamCatalogueLine::otherDepartment(rs.Text(QStringLiteral("ItemName")),
                                                                     rs.Text(QStringLiteral("RevenueID"))));
                    continue;
                }
                if (!fieldIs(rs, QStringLiteral("Status"), QStringLiteral("A")))
                    continue;
                if (c.commonOnly && !fieldIs(rs, QStringLiteral("Common"), QStringLiteral("Y")))
                    continue;
                const QString description = rs.Text(QStringLiteral("Description"));
                const QString code = rs.Text(QStringLiteral("Code"));
                if (dept == QLatin1String("LB")) {
                    QVariant section = rs.Value(QStringLiteral("sectioncode"));
                    list->AddItem(ExamCatalogueLine::laboratory(description, Module1::NullToSpace(section), code));
                } else {
                    list->AddItem(ExamCatalogueLine::exam(description, dept, code));
                }
            }
        } catch (const db::DbError& e) {
            failed << QStringLiteral("%1: %2").arg(QString::fromLatin1(c.source), e.description());
        }
    }
    if (!failed.isEmpty())
        ui::MsgBox(QStringLiteral("Some exam lists could not be loaded.\n") + failed.join('\n'), ui::vbExclamation,
                   QStringLiteral("Message"));
}

void frmFinal::ReadBillTotal()
{
    // Reset first: an admission without a bill must not show the one read before.
    Copies.HospitalBillTotal = 0;
    db::Recordset rs = Global::Session().Execute(
        db::SpCall(QStringLiteral("billing..sp_pars_computehospitalbillsummarized"), { txtId->text() }));
    if (!rs.EOF_())
        Copies.HospitalBillTotal = rs.Num(QStringLiteral("HospitalBillSummarized"));
}

void frmFinal::Form_Load()
{
    Form_Initialize(false);

    txtId->setText(CurrentPatient::SelectedAdmissionNumber);
    txtPno->setText(CurrentPatient::SelectedHospitalNumber);
    // The workstation serves the kind of patient that was chosen, for its whole life.
    CurrentPatient::Kind = CurrentPatient::SelectedKind;

    m_billTotalReadFor.clear();
    m_patientMadeCurrentFor.clear();
    ui::guarded([this] {
        ReadBillTotal();
        m_billTotalReadFor = txtId->text();
        m_openingBillTotal = Copies.HospitalBillTotal;
    });

    // Nothing may be ordered or charged until the header has found the patient.
    setOrderingEnabled(false);
    Timer1->start();

    cmdSaveVitalSign->setEnabled(CurrentPatient::IsInPatient());
    // A reading typed for the patient shown before is not his to save.
    ClearVitalSignEntry();

    CurrentPatient::SetReloadFlags();
    ReloadCTResults = true;
    ReloadPTResults = true;

    // The tabs below read the patient component: make this patient current first,
    // so that none of them shows the patient opened before.
    ui::guarded([this] {
        if (makePatientCurrent())
            m_patientMadeCurrentFor = txtId->text();
    });

    Get_XrayResults();
    Get_VitalSigns();
    LoadNurseProfile();
    Get_ClinicalSummary();
    initializetable();
}

void frmFinal::setOrderingEnabled(bool on)
{
    fraCommonExams->setEnabled(on);
    cmdSave->setEnabled(on);
    // The action buttons check rights and the account before they open anything.
    for (int i = 1; i <= 6; ++i)
        cmdNextPatient[i]->setEnabled(on);
}

// ---------------------------------------------------------------------------
// patient

static components::PatientSearch& patientSearch()
{
    if (!Global::PatientSearch)
        throw db::DbError(QStringLiteral("The patient record component is not available."));
    return *Global::PatientSearch;
}

// Loads this window's patient into the patient component (admission or visit).
bool frmFinal::makePatientCurrent()
{
    components::PatientSearch& ps = patientSearch();
    if (CurrentPatient::IsInPatient())
        return ps.ValidateAdmission(txtId->text());
    return ps.PatientClass.clsOutPatient.OpenOutPatient(txtId->text(), txtPno->text());
}

// Another window may have loaded its own patient into the shared component since:
// bring this window's patient back before reading his account.
static bool ensureCurrent(frmFinal* f)
{
    components::PatientSearch& ps = patientSearch();
    const QString id = f->txtId->text().trimmed();
    if (CurrentPatient::IsInPatient()) {
        if (ps.Admission.IDNumber.compare(id, Qt::CaseInsensitive) == 0)
            return true;
        return ps.ValidateAdmission(id);
    }
    if (ps.PatientClass.clsOutPatient.IDNumber.compare(id, Qt::CaseInsensitive) == 0)
        return true;
    return ps.PatientClass.clsOutPatient.OpenOutPatient(id, f->txtPno->text());
}

void frmFinal::clearHeader()
{
    for (ui::TextBox* t : { txtPatient, txtDoctor1, txtDoctor2, txtDoctor3, txtDateAdmitted, txtRoom, txtDob, txtSex,
                            txtStatus, txtDiagnosis, txtBp, txtATemp, txtAWt })
        t->setText(QStringLiteral(" "));
    for (ui::TextBox* t : { txtAge, txtBT, txtAdiet })
        t->clear();
    for (ui::TextBox* t : { txtADMDiagnosis, txtChiefComplaints, txtImpression, txtMannerOfAdmission })
        t->clear();
    PatientAccountNumber.clear();
    m_admissionTime = QDateTime();
    m_dischargeTime = QDateTime();
    Copies = {};
}

// "Last ,First Middle", each part without its trailing blanks.
static QString headerName(const QString& last, const QString& first, const QString& middle)
{
    auto rtrim = [](QString t) {
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    };
    return rtrim(last) + QStringLiteral(" ,") + rtrim(first) + QLatin1Char(' ') + rtrim(middle);
}

void frmFinal::LoadPatient()
{
    // Nothing of the patient shown before may survive this load.
    clearHeader();
    m_patientFound = false;
    setOrderingEnabled(false);

    db::Recordset visit = Global::Session().Execute(
        QStringLiteral("select DoctorID1 from patient_data..tboutpatient where idnum = ?"), { txtId->text() });
    if (!visit.EOF_())
        Copies.AttendingDoctorCode = visit.Text(QStringLiteral("DoctorID1"));

    if (CurrentPatient::IsInPatient()) {
        loadInPatientHeader();
    } else {
        loadOutPatientHeader();
        if (m_patientFound && !visit.EOF_())
            Copies.AccountCompany = patientSearch().PatientClass.clsOutPatient.Company;
    }

    if (m_patientFound) {
        if (takeOpeningRead(m_billTotalReadFor))
            Copies.HospitalBillTotal = m_openingBillTotal; // the header load cleared it
        else
            ReadBillTotal();
    }
    m_billTotalReadFor.clear();
    m_patientMadeCurrentFor.clear();
    setOrderingEnabled(m_patientFound);
    if (!m_patientFound)
        ui::MsgBox(QStringLiteral("The patient's record could not be found (admission number %1). "
                                  "Nothing can be requested or charged for this patient.")
                       .arg(txtId->text().trimmed()),
                   ui::vbExclamation, QStringLiteral("Message"));

    pctMeter->show();
    lblMeter->setEnabled(true);
    lblMeter->show();
    LoadRequestStatus();
    pctMeter->hide();

    // The nurse's work starts in the first catalogue, never in a header box.
    if (m_patientFound && tabSSTab1->Tab() == TabRequests)
        lstListLaboratory->setFocus();
}

void frmFinal::loadInPatientHeader()
{
    components::PatientSearch& ps = patientSearch();
    // the opening made this admission current a moment ago: it is not read twice
    const bool current = takeOpeningRead(m_patientMadeCurrentFor)
        && ps.Admission.IDNumber.compare(txtId->text().trimmed(), Qt::CaseInsensitive) == 0;
    if (!current && !ps.ValidateAdmission(txtId->text()))
        return;
    m_patientFound = true;
    const components::AdmissionRecord& a = ps.Admission;
    txtPatient->setText(headerName(a.Patient.LastName, a.Patient.FirstName, a.Patient.MiddleName));
    txtSex->setText(a.Patient.Sex);
    txtStatus->setText(a.Patient.CivilStatus.Description);
    txtDob->setText(Formats::DateText(a.Patient.BirthDate));
    txtBT->setText(a.Patient.bloodtype);

    txtDiagnosis->setText(a.History.AdmittingDiagnosis);
    txtADMDiagnosis->setText(a.History.AdmittingDiagnosis);
    txtChiefComplaints->setText(a.History.ChiefComplaint);
    txtImpression->setText(a.History.AdmittingImpression);

    PatientAccountNumber = a.Account.AccountNumber;   // the admission's account, until the master says
    Copies.AccountCompany = a.Account.Company;
    txtAge->setText(a.Age);
    txtPno->setText(a.HospitalNumber);
    txtId->setText(a.IDNumber);
    txtRoom->setText(a.Room.RoomID);
    Copies.RateClass = a.Room.RoomClassID;
    txtDateAdmitted->setText(Formats::DateText(a.AdmissionDate));
    txtMannerOfAdmission->setText(a.HowAdmitted.Description);
    Copies.AttendingDoctorCode = a.AttendingDoctor1.Code;
    txtDoctor2->setText(a.AttendingDoctor2.completename);
    txtDoctor1->setText(a.AttendingDoctor1.completename);
    // this admission's own dates and room, for the statement, the chart and the receivables
    Copies.PatientAdmissionDate = Formats::DateText(a.AdmissionDate);
    Copies.PatientDischargeDate = Formats::DateText(a.dischargeDate);
    Copies.PatientRoom = a.Room.RoomID;
    m_admissionTime = a.AdmissionDate;
    m_dischargeTime = a.dischargeDate;

    // the admission has just read its patient's master record: the same record
    // serves as the patient master
    const bool master = a.Patient.HospitalNumber.compare(txtPno->text().trimmed(), Qt::CaseInsensitive) == 0
        ? ps.PatientMaster.CopyFrom(a.Patient)
        : ps.PatientMaster.LoadPatient(txtPno->text());
    if (master) {
        Copies.PatientAddress = ps.PatientMaster.Address.CompleteAddress;
        PatientAccountNumber = ps.PatientMaster.Account.AccountNumber;
    }

    db::Recordset diet = Global::Session().Execute(
        QStringLiteral("SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID "
                       "where tbpatient2.Idnum = ?"),
        { txtId->text() });
    txtAdiet->setText(diet.EOF_() ? QString() : diet.Text(QStringLiteral("Diet")));
}

// True when the opening read this for the admission in the number box; the
// record of it is used up either way.
bool frmFinal::takeOpeningRead(QString& readFor)
{
    const bool same =
        !readFor.isEmpty() && readFor.trimmed().compare(txtId->text().trimmed(), Qt::CaseInsensitive) == 0;
    readFor.clear();
    return same;
}

void frmFinal::loadOutPatientHeader()
{
    components::OutPatientVisit& v = patientSearch().PatientClass.clsOutPatient;
    const bool current = takeOpeningRead(m_patientMadeCurrentFor)
        && v.IDNumber.compare(txtId->text().trimmed(), Qt::CaseInsensitive) == 0;
    if (!current && !v.OpenOutPatient(txtId->text(), txtPno->text()))
        return;
    m_patientFound = true;
    Copies.RateClass = QStringLiteral("A");
    Copies.PatientAdmissionDate = Formats::DateText(v.AdmissionDate);
    Copies.PatientDischargeDate = Formats::DateText(v.dischargeDate);
    Copies.PatientRoom = QStringLiteral("OPD");
    txtRoom->setText(QStringLiteral("OPD"));
    m_admissionTime = v.AdmissionDate;
    m_dischargeTime = v.dischargeDate;

    // the clinical summary of this opening may have read the visit's patient already
    const bool patientRead =
        current && v.Patient.HospitalNumber.compare(txtPno->text().trimmed(), Qt::CaseInsensitive) == 0;
    if (patientRead || v.Patient.LoadPatient(txtPno->text())) {
        txtPatient->setText(headerName(v.Patient.LastName, v.Patient.FirstName, v.Patient.MiddleName));
        txtSex->setText(v.Patient.Sex);
        txtStatus->setText(v.Patient.CivilStatus.Description);
        txtDob->setText(Formats::DateText(v.Patient.BirthDate));
        txtAge->setText(v.Patient.Age);
        PatientAccountNumber = v.Patient.Account.AccountNumber;
        Copies.PatientAddress = v.Patient.Address.CompleteAddress;
        txtDoctor1->setText(v.doctor1.completename);
        txtDoctor2->setText(v.doctor2.completename);
        txtDoctor3->setText(v.doctor3.completename);
    }

    txtChiefComplaints->setText(v.OPDHistory.ChiefComplaint);
    txtMannerOfAdmission->setText(v.OPDHistory.HowAdmitted.Description);
    txtBp->setText(v.OPDHistory.BloodPressure);
    txtATemp->setText(v.OPDHistory.Temperature);
    txtAWt->setText(v.OPDHistory.Weight);
    txtDateAdmitted->setText(Formats::DateText(v.AdmissionDate));
}

// A department flag of the admission by its name ("Okeylab", "OkeyPT", ...).
static bool admissionFlag(const components::AdmissionRecord& a, const QString& flag)
{
    const QString n = flag.toLower();
    if (n == QLatin1String("okeylab")) return a.Okeylab;
    if (n == QLatin1String("okeyxray")) return a.Okeyxray;
    if (n == QLatin1String("okeyultra")) return a.Okeyultra;
    if (n == QLatin1String("okeyau")) return a.OkeyAU;
    if (n == QLatin1String("okeyct")) return a.OkeyCT;
    if (n == QLatin1String("okeyhs")) return a.OkeyHS;
    if (n == QLatin1String("okeynu")) return a.OkeyNU;
    if (n == QLatin1String("okeypt")) return a.OkeyPT;
    if (n == QLatin1String("okeyrts")) return a.OkeyRTS;
    return false;
}

bool frmFinal::AccountClosed()
{
    if (!ensureCurrent(this))
        return false;
    components::PatientSearch& ps = patientSearch();
    if (CurrentPatient::IsInPatient()) {
        ps.Admission.Refresh();
        return ps.Admission.BillingDate.isSet();
    }
    // An out-patient's account is his visit's, never an admission loaded before.
    ps.PatientClass.clsOutPatient.Refresh();
    return ps.PatientClass.clsOutPatient.BillingDate.isSet();
}

bool frmFinal::DepartmentAllowed(const QString& flag)
{
    if (!ensureCurrent(this))
        return false;
    components::PatientSearch& ps = patientSearch();
    if (CurrentPatient::IsInPatient())
        return admissionFlag(ps.Admission, flag);
    return !ps.PatientClass.clsOutPatient.BillingDate.isSet();
}

QString frmFinal::AdmissionTimeText() const
{
    return m_admissionTime.isValid() ? m_admissionTime.toString(QStringLiteral("hh:mmAP")) : QString();
}

QString frmFinal::DischargeTimeText() const
{
    return m_dischargeTime.isValid() ? m_dischargeTime.toString(QStringLiteral("hh:mmAP")) : QString();
}

// ---------------------------------------------------------------------------
// loaders of the other tabs (filled by the request-tracking and results areas)

void frmFinal::LoadRequestStatus() { RequestTracking::LoadRequestStatus(*this); }
bool frmFinal::Get_XrayResults()
{
    return ui::guarded([this] { Results->Get_XrayResults(); });
}
// Get_VitalSigns, LoadNurseProfile, Get_ClinicalSummary, initializetable and
// LoadSummaryOfMedicines: src/results/frmFinalChart.cpp.

// ---------------------------------------------------------------------------
// timer, tabs and keys

void frmFinal::Timer1_Timer()
{
    Timer1->stop();
    LoadPatient();
    tabSSTab2->setTab(0);
}

void frmFinal::tabSSTab1_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    switch (tabSSTab1->Tab()) {
    case TabResults:
        if (!Global::HasAccessRight(QStringLiteral("10"), QString())) {
            ui::MsgBox(QStringLiteral("Sorry you don't have access right to View Results!"),
                       ui::vbInformation + ui::vbOKOnly, QStringLiteral("Message"));
            tabSSTab1->setTab(TabRequests);
            return;
        }
        if (CurrentPatient::ReloadXrayResults) {
            CurrentPatient::RadiologySection = QStringLiteral("XR");
            // A list that failed to load stays due: the next visit tries again.
            if (Get_XrayResults())
                CurrentPatient::ReloadXrayResults = false;
        }
        break;
    case TabVitalSigns:
        Get_VitalSigns();
        mskBloodP->setFocus();
        break;
    case TabProfile:
        LoadNurseProfile();
        break;
    case TabClinicalSummary:
        if (CurrentPatient::ReloadClinicalSummary) {
            Get_ClinicalSummary();
            CurrentPatient::ReloadClinicalSummary = false;
        }
        break;
    case TabSummaryOfMedicines:
        // Corrections not yet saved stay when the nurse comes back from a look
        // at another tab, as leaving the workstation would ask about them.
        if (summaryEdited())
            flxSummary->setFocus();
        else
            LoadSummaryOfMedicines();
        break;
    default:
        break;
    }
}

bool frmFinal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        auto* e = static_cast<QKeyEvent*>(event);
        // A key travels up from the focused control to its parents: answer it once.
        static const QKeyEvent* last = nullptr;
        static quint64 lastStamp = 0;
        if ((w == this || isAncestorOf(w)) && !(e == last && e->timestamp() == lastStamp)) {
            last = e;
            lastStamp = e->timestamp();
            int code = ui::vbKeyCode(e);
            if (code >= ui::vbKeyF5 && code <= ui::vbKeyF11)
                Form_KeyDown(code, ui::vbShiftState(e->modifiers()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmFinal::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    switch (KeyCode) {
    case ui::vbKeyF5:
        Timer1->start();
        break;
    case ui::vbKeyF10:
        if (Global::ICDSearch)
            Global::ICDSearch->ValidateICDCode();   // a look-up only: nothing is taken from it
        break;
    case ui::vbKeyF11:
        PrintStatementOfAccount();
        break;
    case ui::vbKeyF6:
        // the same right and account gates as the Pharmacy button
        if (PatientFound())
            cmdNextPatient_Click(WorkstationActions::Pharmacy);
        break;
    case ui::vbKeyF7:
        if (PatientFound())
            cmdNextPatient_Click(WorkstationActions::CentralSupply);
        break;
    case ui::vbKeyF8:
        if (WorkstationActions::windows().dischargeMenu)
            WorkstationActions::windows().dischargeMenu(AdmissionDateTime());
        break;
    case ui::vbKeyF9:
        // Unlike the processing-sheet button, the key opens the discharge order
        // also on a closed account, so that billing's closing can be looked at.
        if (PatientFound() && WorkstationActions::windows().processingSheet)
            WorkstationActions::windows().processingSheet();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// exit and closing

// "Do you want to Exit?", with No the default while the window holds entries
// that are not saved. True on Yes.
static bool exitAnswered(bool holdsWork)
{
    return ui::MsgBox(QStringLiteral("Do you want to Exit?"), ui::vbQuestion + ui::vbYesNo + ui::keepsWork(holdsWork),
                      QStringLiteral("Message"))
        == ui::vbYes;
}

void frmFinal::cmdExit_Click()
{
    if (!exitAnswered(hasUnsavedEntries()))
        return;
    UnloadExamPickers();
    Form_Unload();
    ui::Forms::unloadLater<frmFinal>();
}

void frmFinal::keyPressEvent(QKeyEvent* event)
{
    // Escape that no control took (a grid's editor takes it to close) is the
    // way out by keys, asking as the exit button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cmdExit_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmFinal::closeEvent(QCloseEvent* event)
{
    // Closed by its frame: unload like Exit does, once the close has finished;
    // entries not saved yet are dropped only on the nurse's word.
    if (!m_unloading) {
        if (hasUnsavedEntries() && !exitAnswered(true)) {
            event->ignore();
            return;
        }
        Form_Unload();
        ui::Forms::unloadLater<frmFinal>();
    }
    event->accept();
}

bool frmFinal::hasUnsavedEntries() const
{
    if (!mshflexOrders->IsEmpty())
        return true;
    // a reading typed and not saved (a masked box shows its mask while empty)
    for (const QString& masked : { mskBloodP->Text(), mskTemp->Text() })
        if (std::any_of(masked.cbegin(), masked.cend(), [](QChar c) { return c.isDigit(); }))
            return true;
    if (!txtPulserate->text().trimmed().isEmpty() || !txtRespiratoryrate->text().trimmed().isEmpty())
        return true;
    return summaryEdited();
}

bool frmFinal::summaryEdited() const
{
    return m_summaryAsSaved && SummaryOfMedicines::LinesOf(*flxSummary) != *m_summaryAsSaved;
}

void frmFinal::Form_Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    Timer1->stop();
    UnloadExamPickers();
    frmSearchPatient::ShowList();
    // after the list is shown, so that its last-name box takes the focus
    ui::Forms::get<frmSearchPatient>()->ResetLinks();
}


void frmFinal::PrintStatementOfAccount()
{
    const QVariantList params = {
        txtId->text(),
        Global::HospitalAddress,
        txtPatient->text(),
        Copies.PatientAddress,
        PatientAccountNumber,
        Copies.AccountCompany,
        txtPno->text(),
        Copies.PatientAdmissionDate,
        Copies.PatientDischargeDate,
        txtRoom->text(),
        QString(),
        // this patient's own times, not those of a patient the ledger window loaded
        AdmissionTimeText(),
        DischargeTimeText(),
        Copies.HospitalBillTotal,
    };
    Module1::OpenBillingReport(Module1::ReportPath(QStringLiteral("StatementOfAccountPatientsLedger.rpt")), params);
    Module1::OpenSubreport(QStringLiteral("HospitalBill"), { txtId->text() });
    Module1::OpenSubreport(QStringLiteral("MedicalFee"), { txtId->text(), Copies.HospitalBillTotal });
    ui::setHourglass(false);
    Module1::ShowReportViewer(false, QStringLiteral("StatementOfAccountPatientsLedger"), false);
}

// ---------------------------------------------------------------------------
// catalogue lists

ui::CheckList* frmFinal::CatalogueList(const QString& listName) const
{
    if (listName == QLatin1String("lstListLaboratory"))
        return lstListLaboratory;
    if (listName == QLatin1String("lstListXray"))
        return lstListXray;
    if (listName == QLatin1String("lstListUltra"))
        return lstListUltra;
    if (listName == QLatin1String("lstListOthers"))
        return lstListOthers;
    ExamPicker* picker = PickerOfList(listName);
    return picker ? picker->List : nullptr;
}

void frmFinal::UntickLine(ui::CheckList* list, int index)
{
    if (!list || index < 0 || index >= list->ListCount())
        return;
    const QString text = list->List(index);
    list->RemoveItem(index);
    list->AddItem(text);
    list->Refresh();
}

QString frmFinal::ClosedAccountMessage()
{
    return QStringLiteral("The patient's account has already been closed . ")
        + QStringLiteral("If you have charges to make, notify the Billing staff")
        + QStringLiteral(" immediateley for further instructions.....");
}

QString frmFinal::CashBasisMessage(const QString& departmentCode)
{
    if (departmentCode == QLatin1String("AU"))
        return QStringLiteral("The patient's account has been placed under cash basis ")
            + QStringLiteral("for ( Audiometry Charges ) by the Credit & Collection Officer. ")
            + QStringLiteral("Please refer to Credit & Collection Department for further instructions.");
    return QStringLiteral("The patient's account has been placed under cash basis ")
        + QStringLiteral("for ( %1 Charges ) by the Billing Officer. ").arg(chargesName(departmentCode))
        + QStringLiteral("Please refer to Billing Department for further instructions.");
}

void frmFinal::lstListLaboratory_Click()
{
    RequestOrdering::ListClick(*this, lstListLaboratory, RequestOrdering::Laboratory());
}

void frmFinal::lstListXray_Click() { RequestOrdering::ListClick(*this, lstListXray, RequestOrdering::Xray()); }
void frmFinal::lstListUltra_Click() { RequestOrdering::ListClick(*this, lstListUltra, RequestOrdering::Ultrasound()); }

// Departments of the other-departments list, in the order a line's code is looked
// up, with the admission flag that lets the account be charged for them.
static const struct { const char* code; const char* flag; } kOtherDepartments[] = {
    { "PT", "OkeyPT" }, { "CT", "OkeyCT" }, { "PA", "OkeyRTS" }, { "AU", "OkeyAU" }, { "NU", "OkeyNU" }, { "HS", "OkeyHS" },
};

void frmFinal::lstListOthers_Click()
{
    const int i = lstListOthers->ListIndex();
    if (AccountClosed()) {
        ui::MsgBox(ClosedAccountMessage(), ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Message"));
        // a refused tick is taken back
        if (i >= 0 && i < lstListOthers->ListCount() && lstListOthers->Selected(i))
            UntickLine(lstListOthers, i);
        return;
    }
    if (i < 0 || !lstListOthers->Selected(i))
        return;
    const QString code = ExamCatalogueLine::otherDepartmentCode(lstListOthers->List(i));
    for (const auto& d : kOtherDepartments) {
        if (code != QLatin1String(d.code))
            continue;
        ExamPicker* picker = PickerOfDepartment(code);
        picker->DeptBox->setText(lstListOthers->List(i));
        if (DepartmentAllowed(QString::fromLatin1(d.flag))) {
            ui::ShowModal(picker);   // its Exit unticks the department again
            return;
        }
        ui::MsgBox(CashBasisMessage(code), ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Message"));
        if (i < lstListOthers->ListCount() && lstListOthers->Selected(i))
            UntickLine(lstListOthers, i);
        return;
    }
}

void frmFinal::openRequestEntry(const QString& rightRefusal, const QString& flag, const QString& caption,
                                const QString& dept)
{
    if (!Global::HasAccessRight(QStringLiteral("1"), QString())) {
        ui::MsgBox(rightRefusal, ui::vbInformation + ui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    if (AccountClosed()) {
        ui::MsgBox(ClosedAccountMessage(), ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    if (!DepartmentAllowed(flag)) {
        ui::MsgBox(CashBasisMessage(dept), ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Message"));
        return;
    }
    frmRequest::Open(caption, dept, this);
}

void frmFinal::cmdLabMore_Click()
{
    openRequestEntry(QStringLiteral("Sorry you don't have access right to Request Laboratory Exams!"),
                     QStringLiteral("Okeylab"), QStringLiteral("Laboratory Request Entry"), QStringLiteral("LB"));
}

void frmFinal::cmdXrayMore_Click()
{
    openRequestEntry(QStringLiteral("Sorry you don't have access right to Request Xray Exams!"),
                     QStringLiteral("Okeyxray"), QStringLiteral("Xray Request Entry"), QStringLiteral("XR"));
}

void frmFinal::cmdUltraMore_Click()
{
    openRequestEntry(QStringLiteral("Sorry you don't have access right to Request Ultrasound Exams!"),
                     QStringLiteral("Okeyultra"), QStringLiteral("Ultrasound Request Entry"), QStringLiteral("US"));
}

// ---------------------------------------------------------------------------
// orders grid

void frmFinal::ResetOrdersGrid()
{
    ui::FlexGrid* g = mshflexOrders;
    g->Clear();
    g->setRedraw(false);
    g->setRows(2);
    g->setCols(OrderLine::ColumnCount);
    g->setFormatString(OrderLine::formatString());
    const int w = g->Width();
    const int narrow = int(std::lround(w / 13.0 + 500));
    const int remarks = int(std::lround(w / 13.0 + 3000));
    g->setColWidth(0, 1);
    g->setColWidth(OrderLine::Description, g->ColWidth(0) + 4000);
    for (int c : { int(OrderLine::Dept), int(OrderLine::Code), int(OrderLine::Qty), int(OrderLine::Amount),
                   int(OrderLine::Section), int(OrderLine::Stat) })
        g->setColWidth(c, narrow);
    g->setColWidth(OrderLine::Remarks, remarks);
    for (int c : { int(OrderLine::List), int(OrderLine::String), int(OrderLine::ListIndex) })
        g->setColWidth(c, 0);
    g->setRedraw(true);
    // an emptied grid starts at its first column, wherever the nurse had scrolled
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->minimum());
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->minimum());
}

int frmFinal::AddOrderLine(const OrderLine& line, int columns)
{
    const int r = mshflexOrders->NextWriteRow();
    const QStringList cells = line.cells();
    for (int c = 1; c <= columns && c <= cells.size(); ++c)
        mshflexOrders->setTextMatrix(r, c, cells[c - 1]);
    return r;
}

OrderLine frmFinal::OrderLineAt(int row) const
{
    QStringList cells;
    for (int c = 1; c < OrderLine::ColumnCount; ++c)
        cells << mshflexOrders->TextMatrix(row, c);
    return OrderLine::fromCells(cells);
}

int frmFinal::OrderLineCount() const { return mshflexOrders->DataRowCount(); }

// Whether order row `row` was typed in a request entry (it came from no
// catalogue list) for the exam of department `dept` and code `code`.
static bool typedOrderOf(const ui::FlexGrid* orders, int row, const QString& dept, const QString& code)
{
    return !code.isEmpty() && orders->TextMatrix(row, OrderLine::String).isEmpty()
        && orders->TextMatrix(row, OrderLine::Dept).trimmed().compare(dept, Qt::CaseInsensitive) == 0
        && orders->TextMatrix(row, OrderLine::Code).trimmed().compare(code, Qt::CaseInsensitive) == 0;
}

static bool hasOrderLineFor(const ui::FlexGrid* orders, const QString& catalogueLine)
{
    for (int i = 1; i < orders->Rows(); ++i)
        if (orders->TextMatrix(i, OrderLine::String) == catalogueLine)
            return true;
    return false;
}

int frmFinal::OrderRowOfExam(const QString& catalogueLine) const
{
    const int n = mshflexOrders->Rows() - 1;
    for (int i = 1; i <= n; ++i)
        if (mshflexOrders->TextMatrix(i, OrderLine::String) == catalogueLine)
            return i;
    // The same exam typed in a request entry is ordered already: department
    // and code tell it, its line has no catalogue text.
    const QString dept = ExamCatalogueLine::department(catalogueLine).trimmed();
    const QString code = ExamCatalogueLine::trimmedCode(catalogueLine);
    for (int i = 1; i <= n; ++i)
        if (typedOrderOf(mshflexOrders, i, dept, code))
            return i;
    return -1;
}

bool frmFinal::IsInOrders() const { return OrderRowOfExam(CurrentExamLine) > 0; }

// Only the line the catalogue line put there: the arrow keys pass unticked
// lines through here, and a line typed in a request entry is not theirs to take.
void frmFinal::RemoveFromOrders()
{
    const int n = mshflexOrders->Rows() - 1;
    for (int i = 1; i <= n; ++i) {
        if (mshflexOrders->TextMatrix(i, OrderLine::String) == CurrentExamLine) {
            mshflexOrders->RemoveItem(i);   // the only line is blanked instead
            return;
        }
    }
}

void frmFinal::removeCurrentOrderLine()
{
    const int r = mshflexOrders->Row();
    if (r < 1 || r >= mshflexOrders->Rows())
        return;
    const QString listName = mshflexOrders->TextMatrix(r, OrderLine::List);
    if (listName.isEmpty()) {
        // A line typed in a request entry: the catalogue line ticked for the
        // same exam without an order line of its own stood for it, and goes
        // with it.
        const QString dept = mshflexOrders->TextMatrix(r, OrderLine::Dept).trimmed();
        const QString code = mshflexOrders->TextMatrix(r, OrderLine::Code).trimmed();
        for (const QString& name : OrderLine::listNames()) {
            ui::CheckList* list = CatalogueList(name);
            for (int i = 0; list && i < list->ListCount(); ++i) {
                const QString text = list->List(i);
                if (list->Selected(i) && typedOrderOf(mshflexOrders, r, ExamCatalogueLine::department(text).trimmed(),
                                                      ExamCatalogueLine::trimmedCode(text))
                    && !hasOrderLineFor(mshflexOrders, text)) {
                    list->RemoveItem(i);
                    list->AddItem(text);
                    list->Refresh();
                    break;
                }
            }
        }
    }
    for (const QString& name : OrderLine::listNames()) {
        if (listName != name)
            continue;
        ui::CheckList* list = CatalogueList(name);
        const QString text = mshflexOrders->TextMatrix(r, OrderLine::String);
        bool ok = false;
        int index = mshflexOrders->TextMatrix(r, OrderLine::ListIndex).toInt(&ok);
        // The index names the line while it is ticked; should it not, find the line by its text.
        if (list && (!ok || list->List(index) != text)) {
            index = -1;
            for (int i = 0; i < list->ListCount(); ++i)
                if (list->List(i) == text && list->Selected(i)) {
                    index = i;
                    break;
                }
        }
        if (list && index >= 0) {
            list->RemoveItem(index);
            list->AddItem(text);
            list->Refresh();
        }
        break;
    }
    mshflexOrders->RemoveItem(r);   // the only line is blanked instead
}

void frmFinal::mshflexOrders_DblClick() { removeCurrentOrderLine(); }
void frmFinal::cmdDelete_Click() { removeCurrentOrderLine(); }

// ---------------------------------------------------------------------------
// handlers completed by the request road and the other areas

void frmFinal::cmdSave_Click() { RequestSaving::Save(*this); }
void frmFinal::CheckPatientRoom() { RequestSaving::CheckPatientRoom(*this); }
bool frmFinal::SaveRequests() { return RequestSaving::SaveRequests(*this); }
void frmFinal::cmdNextPatient_Click(int index) { WorkstationActions::NextPatientClick(*this, index); }

void frmFinal::cmdView_Click(int index)
{
    if (index == 0)
        LoadRequestStatus();
    else
        cmdExit_Click();
}

void frmFinal::mshflexProcessed_DblClick(int index) { RequestTracking::ListDblClick(*this, index); }
