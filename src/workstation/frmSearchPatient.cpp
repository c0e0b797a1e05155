#include "platform/ui/Fonts.h"
#include "platform/ui/SearchList.h"
#include "frmSearchPatient.h"
#include "common/CurrentPatient.h"
#include "common/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidgetItem>
#include <memory>

namespace {

const QColor kLinkBlue = ui::vbColor(0x00FF0000);   // &HFF0000&: blue
const QColor kLinkRed = ui::vbColor(0x000000FF);

using ui::px;
using ui::twipRect;

using ui::arial;

void setTextColour(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

frmMain* mainWindow() { return ui::Forms::isLoaded<frmMain>() ? ui::Forms::get<frmMain>() : nullptr; }

void setLedgerEntries(bool on)
{
    if (frmMain* m = mainWindow())
        m->setLedgerEnabled(on);
}

void setTransactionButton(bool on)
{
    if (frmMain* m = mainWindow())
        m->setTransactionEnabled(on);
}

const QString kClip = QStringLiteral("FINDFILE.avi");


// The main window opens the list from its menu and toolbar.
const bool linkedFrmSearchPatient = [] {
    frmMain::links().patientList = [] { frmSearchPatient::ShowList(); };
    frmMain::links().patientSelected = [] { return frmSearchPatient::PatientSelected(); };
    return true;
}();

} // namespace

frmSearchPatient::frmSearchPatient()
{
    setObjectName(QStringLiteral("frmSearchPatient"));
    setWindowTitle(QStringLiteral("Patient List"));
    resize(px(11880), px(6990));

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(px(100));

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("column"));
    column->setFixedWidth(px(3315));
    column->setMinimumHeight(px(6600));
    // The white panel reaches the window's bottom whatever its height.
    column->installEventFilter(this);
    root->addWidget(column);

    Label1 = new QLabel(QStringLiteral("Patient Searching"), column);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arial(12, true));
    Label1->setGeometry(twipRect(0, 0, 3315, 495));
    Label1->setAutoFillBackground(true);
    Label1->setIndent(px(120));

    Label2 = new QLabel(QStringLiteral("Patient Type"), column);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(arial(9, true));
    Label2->setGeometry(twipRect(120, 540, 3000, 255));
    auto* group = new QButtonGroup(this);
    const char* const types[] = { "In Patient", "Out Patient" };
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(types[i]), column);
        o->setObjectName(QStringLiteral("optPatientType(%1)").arg(i));
        o->setGeometry(twipRect(240 + i * 1500, 810, 1440, 285));
        group->addButton(o, i);
        optPatientType << o;
    }
    connect(group, &QButtonGroup::idClicked, this, &frmSearchPatient::optPatientType_Click);

    Picture1 = new QFrame(column);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipRect(0, 1170, 3315, 5820));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);

    Label6 << new QLabel(QStringLiteral("Search Category"), Picture1);
    Label6[0]->setObjectName(QStringLiteral("Label6(0)"));
    Label6[0]->setFont(arial(9, true));
    Label6[0]->setGeometry(twipRect(720, 120, 2400, 255));

    Animation1 = new ui::Animation(QStringLiteral("Animation1"), Picture1);
    Animation1->setGeometry(twipRect(60, 60, 555, 555));
    Animation2 = new ui::Animation(QStringLiteral("Animation2"), Picture1);
    Animation2->setGeometry(twipRect(60, 60, 555, 555));

    const char* const captions[] = { "Enter Lastname :", "Enter Hospital Number :", "Enter Admission Number :" };
    QLabel** labels[] = { &Label3, &Label4, &Label5 };
    for (int i = 0; i < 3; ++i) {
        *labels[i] = new QLabel(QString::fromLatin1(captions[i]), Picture1);
        (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(3 + i));
        (*labels[i])->setGeometry(twipRect(120, 660 + i * 660, 3000, 255));
        auto* t = new ui::TextBox(QStringLiteral("txtSearch(%1)").arg(i), Picture1);
        t->setGeometry(twipRect(120, 900 + i * 660, 3000, 315));
        connect(t, &ui::TextBox::GotFocus, this, [this, i] { txtSearch_GotFocus(i); });
        connect(t, &ui::TextBox::KeyPress, this, [this, i](int& k) { txtSearch_KeyPress(i, k); });
        txtSearch << t;
    }

    Command1 = new QPushButton(QStringLiteral("&Search"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command1->setGeometry(twipRect(1680, 2640, 1440, 405));
    connect(Command1, &QPushButton::clicked, this, &frmSearchPatient::Command1_Click);

    Label6 << new QLabel(QStringLiteral("Clinical Procedures"), Picture1);
    Label6[1]->setObjectName(QStringLiteral("Label6(1)"));
    Label6[1]->setFont(arial(9, true));
    Label6[1]->setGeometry(twipRect(120, 3240, 3000, 255));
    auto* rule = new QFrame(Picture1);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setGeometry(twipRect(120, 3510, 3075, 30));

    Frame3 = new QFrame(Picture1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(twipRect(0, 3600, 3315, 2160));
    Frame3->setMouseTracking(true);
    Frame3->installEventFilter(this);
    const char* const links[] = { "Send Requests / Post charges", "View Clinical Results", "Clinical Summary" };
    const int tops[] = { 240, 720, 1260 };
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(links[i]), Frame3);
        l->setObjectName(QStringLiteral("Label7(%1)").arg(i));
        l->setFont(arial(9));
        l->setGeometry(twipRect(240, tops[i], 2055, 255));
        l->adjustSize();   // the whole caption, in the font the windows are drawn in
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        Label7 << l;
    }
    Image2 = new QLabel(Frame3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardPixmap(QStyle::SP_ArrowLeft));
    Image2->setGeometry(twipRect(2340, 240, 480, 300));
    Image2->hide();
    chkPrevious = new QCheckBox(QStringLiteral("&View Previous Registration"), Frame3);
    chkPrevious->setObjectName(QStringLiteral("chkPrevious"));
    chkPrevious->setFont(arial(9));
    chkPrevious->setGeometry(twipRect(240, 1680, 3000, 300));
    Frame3->setEnabled(false);

    ListView1 = new ui::ListView(QStringLiteral("ListView1"), this);
    root->addWidget(ListView1, 1);
    connect(ListView1, &ui::ListView::Click, this, &frmSearchPatient::ListView1_Click);
    for (ui::TextBox* t : txtSearch)
        ui::DownIntoList(t, ListView1);
    connect(ListView1, &ui::ListView::DblClick, this, &frmSearchPatient::ListView1_DblClick);
    connect(ListView1, &ui::ListView::KeyPress, this, &frmSearchPatient::ListView1_KeyPress);
    connect(ListView1, &ui::ListView::ColumnClick, this, &frmSearchPatient::ListView1_ColumnClick);
    // A selection moved by mouse or keyboard chooses that patient.
    connect(ListView1, &ui::ListView::currentItemChanged, this, [this] { selectionChanged(); });

    Form_Load();
}

frmSearchPatient::~frmSearchPatient() = default;

void frmSearchPatient::ShowList()
{
    if (ui::Forms::isLoaded<frmSearchPatient>()) {
        frmSearchPatient* w = ui::Forms::get<frmSearchPatient>();
        ui::showChild(w);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->showMaximized();
        // Brought up again (the menu or the toolbar over the workstation), the
        // list is there to look for a patient by name: the last-name box takes
        // the keys (emptied, as it is whenever it takes the focus), rather than
        // the option or the list that had the focus.
        w->txtSearch[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    frmSearchPatient* w = ui::Forms::get<frmSearchPatient>();
    ui::showChild(w);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->showMaximized();
}

bool frmSearchPatient::PatientSelected()
{
    if (!ui::Forms::isLoaded<frmSearchPatient>())
        return false;
    frmSearchPatient* w = ui::Forms::get<frmSearchPatient>();
    return !w->m_unloaded && w->ListView1->SelectedItem() != nullptr;
}

void frmSearchPatient::SyncLedgerEntries() { setLedgerEntries(PatientSelected()); }

void frmSearchPatient::Form_Load()
{
    Animation2->Stop();
    setLinksEnabled(false);
    for (QLabel* l : Label7)
        setTextColour(l, kLinkBlue);
    ListView1->ColumnHeadersClear();
    ListView1->AddColumnHeader(QStringLiteral("HOSPITAL #"), 1300);
    ListView1->AddColumnHeader(QStringLiteral("ADMISSION #"), 1300);
    ListView1->AddColumnHeader(QStringLiteral("PATIENT NAME"), 2200);
    ListView1->AddColumnHeader(QStringLiteral("ADMISSION DATE"), 1800);
    ListView1->AddColumnHeader(QStringLiteral("BILLING DATE"), 1800);
    for (ui::TextBox* t : txtSearch)
        t->clear();
    optPatientType[0]->setChecked(true);
    Animation1->show();
    Animation1->Open(kClip);
    ui::guarded([this] { LoadPatientList(); });
    setTransactionButton(false);
    SyncLedgerEntries();
    Animation2->hide();
    Frame3->setEnabled(true);
    // The nurse's work starts with a last name.
    txtSearch[0]->setFocus();
}

void frmSearchPatient::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
    ui::Forms::unloadLater<frmSearchPatient>();
}

void frmSearchPatient::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    setLedgerEntries(false);
    setTransactionButton(true);
}

// ---------------------------------------------------------------------------
// searching

PatientTypes::Kind frmSearchPatient::optionKind() const
{
    return optPatientType[0]->isChecked() ? PatientTypes::Kind::InPatient : PatientTypes::Kind::OutPatient;
}

QString frmSearchPatient::typeLetter(bool previous) const { return PatientTypes::searchLetter(optionKind(), previous); }

std::unique_ptr<db::RowStream> frmSearchPatient::runSearch(const QString& letter)
{
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("The program is not connected to the database."));
    // The box texts go as typed; the procedure decides what blanks select. A
    // search of previous registrations runs to a hundred thousand rows and
    // more: they are read a page at a time as the list shows them (see
    // fillList).
    return Global::DbConnection->ExecuteStream(db::SpCall(QStringLiteral("Velmora..spKidney_GetPatient"),
                                                      { letter, txtSearch[0]->text(), txtSearch[1]->text(),
                                                        txtSearch[2]->text() }));
}

void frmSearchPatient::fillList(std::unique_ptr<db::RowStream> rows, PatientTypes::Kind kind, bool icons)
{
    // The fields by name, found on the first page (every page has the same).
    struct Fields {
        int hospital = -1, admission = -1, name = -1, admitted = -1, billed = -1;
        bool found = false;
    };
    auto fields = std::make_shared<Fields>();
    const QString icon = icons ? QStringLiteral("Patient") : QString();
    // The first screen shows at once and the rest is read while the nurse
    // looks at it (or at once when she scrolls, moves or sorts); the list
    // keeps only the pages about the screen, the others in a spool file, so
    // a list of previous registrations costs no more memory than a short one.
    ListView1->AddLinesPaged(
        std::move(rows),
        [fields](const db::Recordset& page, int i) {
            Fields& f = *fields;
            if (!f.found) {
                f.hospital = page.indexOf(QStringLiteral("hospital #"));
                f.admission = page.indexOf(QStringLiteral("Admission #"));
                f.name = page.indexOf(QStringLiteral("Patient Name"));
                f.admitted = page.indexOf(QStringLiteral("admission date"));
                f.billed = page.indexOf(QStringLiteral("Billing Date"));
                f.found = true;
            }
            auto text = [&](int c) {
                const QVariant v = page.at(i, c);
                return v.isNull() ? QString() : v.toString();
            };
            return QStringList{ text(f.hospital), text(f.admission), text(f.name),
                                Formats::GeneralDate(page.at(i, f.admitted)), Formats::GeneralDate(page.at(i, f.billed)) };
        },
        [icon](const db::Recordset&, int) { return icon; }, PatientTypes::code(kind));
}

void frmSearchPatient::searchWithAnimation(bool previous)
{
    Animation2->Open(kClip);
    Animation2->Play();
    std::unique_ptr<db::RowStream> rows = runSearch(typeLetter(previous));
    CurrentPatient::PatientTypeCode = PatientTypes::code(optionKind());
    fillList(std::move(rows), optionKind(), true);
}

void frmSearchPatient::LoadPatientList() { searchWithAnimation(false); }
void frmSearchPatient::LoadPreviousRegistrations() { searchWithAnimation(true); }

void frmSearchPatient::optPatientType_Click(int index)
{
    Q_UNUSED(index);
    ListView1->ListItemsClear();
    Animation1->hide();
    Animation2->show();
    Animation2->Open(kClip);
    Animation2->Play();
    std::unique_ptr<db::RowStream> rows = runSearch(typeLetter(false));
    CurrentPatient::PatientTypeCode = PatientTypes::code(optionKind());
    fillList(std::move(rows), optionKind(), true);
    Animation2->Stop();
}

void frmSearchPatient::txtSearch_GotFocus(int index)
{
    switch (index) {
    case 0:
        for (ui::TextBox* t : txtSearch)
            t->clear();
        break;
    case 1:
        txtSearch[0]->clear();
        txtSearch[2]->clear();
        break;
    default:
        txtSearch[0]->clear();
        txtSearch[1]->clear();
        break;
    }
}

bool frmSearchPatient::searchTextMissing()
{
    const bool blank = txtSearch[0]->text().trimmed().isEmpty() && txtSearch[1]->text().trimmed().isEmpty()
        && txtSearch[2]->text().trimmed().isEmpty();
    if (!blank || !chkPrevious->isChecked())
        return false;
    ui::MsgBox(QStringLiteral("Please enter a search text."), ui::vbInformation + ui::vbOKOnly);
    txtSearch[0]->setFocus();
    return true;
}

void frmSearchPatient::txtSearch_KeyPress(int index, int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // Return searches what the check box asks for, as "Search" does: a
    // discharged patient is found only among the previous registrations.
    if (searchTextMissing())
        return;
    std::unique_ptr<db::RowStream> rows = runSearch(typeLetter(chkPrevious->isChecked()));
    ListView1->ListItemsClear();
    fillList(std::move(rows), optionKind(), index == 0);
    ListView1->setFocus();
}

void frmSearchPatient::Command1_Click()
{
    if (searchTextMissing())
        return;
    ListView1->ListItemsClear();
    Animation2->Open(kClip);
    Animation2->Play();
    if (chkPrevious->isChecked())
        LoadPreviousRegistrations();
    else
        LoadPatientList();
    Animation2->Stop();
}

// ---------------------------------------------------------------------------
// choosing and opening

PatientTypes::Kind frmSearchPatient::RowKind(const QTreeWidgetItem* row)
{
    return PatientTypes::fromCode(ui::ListView::Tag(row).toString());
}

void frmSearchPatient::chooseRow(QTreeWidgetItem* row)
{
    CurrentPatient::SelectedHospitalNumber = row->text(0);
    CurrentPatient::SelectedAdmissionNumber = ui::ListView::SubItem(row, 1);
    CurrentPatient::SelectedKind = RowKind(row);
}

void frmSearchPatient::setLinksEnabled(bool on)
{
    for (QLabel* l : Label7)
        l->setEnabled(on);
}

// The selected row is the chosen patient, however the selection moved; with no
// row selected the links and the ledger entries are off. A row chosen by the
// arrow keys opens the links and the check box as a click does, also after the
// workstation closed and put them off.
void frmSearchPatient::selectionChanged()
{
    if (m_unloaded)
        return;
    QTreeWidgetItem* row = ListView1->SelectedItem();
    if (row) {
        Frame3->setEnabled(true);
        chooseRow(row);
    }
    setLinksEnabled(row != nullptr);
    SyncLedgerEntries();
}

void frmSearchPatient::ListView1_Click()
{
    QTreeWidgetItem* row = ListView1->SelectedItem();
    if (!row)
        return;
    Frame3->setEnabled(true);
    chooseRow(row);
    setLinksEnabled(true);
    SyncLedgerEntries();
}

// The checks of opening a row: walk-in patients on a personal account go to the
// cash assessment, and a closed out-patient account takes no more requests.
bool frmSearchPatient::rowMayOpen(QTreeWidgetItem* row)
{
    const QString admission = ui::ListView::SubItem(row, 1);
    if (!PatientTypes::isNumericAdmission(admission) && CheckCash(admission)) {
        ui::MsgBox(QStringLiteral("Patient`s with Personal Account is Not Allowed.\n"
                                  "Please Use Cash Assessment Entry Option for this Patient."),
                   ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    if (RowKind(row) == PatientTypes::Kind::OutPatient) {
        CurrentPatient::PatientTypeCode = QStringLiteral("O");
        if (!ui::ListView::SubItem(row, 4).isEmpty()) {
            ui::MsgBox(QStringLiteral("Patient's Account has already been closed, If you have charges to adjust, "
                                      "pls. notify the billing for further instructions."),
                       ui::vbExclamation, QStringLiteral("Message"));
            return false;
        }
    }
    return true;
}

void frmSearchPatient::openWorkstation(int tab)
{
    // An open workstation takes the newly chosen patient, unless the nurse keeps
    // the unsaved orders of the one it shows.
    if (ui::Forms::isLoaded<frmFinal>()) {
        frmFinal* open = ui::Forms::get<frmFinal>();
        if (!open->ShowsChosenPatient()) {
            if (!open->MayLeavePatient()) {
                selectPatient(open->txtPno->text(), open->txtId->text(), CurrentPatient::Kind);
                return;
            }
            open->LoadChosenPatient();
        }
    }
    CurrentPatient::SetReloadFlags();
    frmFinal* f = ui::Forms::get<frmFinal>();   // loads it for the chosen patient when it is not open
    f->tabSSTab1->setTab(tab);
    ui::showChild(f);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget()))
        sub->showMaximized();
}

void frmSearchPatient::selectPatient(const QString& hospitalNumber, const QString& admissionNumber,
                                     PatientTypes::Kind kind)
{
    CurrentPatient::SelectedHospitalNumber = hospitalNumber;
    CurrentPatient::SelectedAdmissionNumber = admissionNumber;
    CurrentPatient::SelectedKind = kind;
    // (found without a handle for every line a long list passes over)
    const int at = ListView1->FindLine([&](const QStringList& texts, const QVariant& tag) {
        return texts.value(0).trimmed() == hospitalNumber.trimmed()
            && texts.value(1).trimmed() == admissionNumber.trimmed() && PatientTypes::fromCode(tag.toString()) == kind;
    });
    if (QTreeWidgetItem* row = at > 0 ? ListView1->ListItem(at) : nullptr) {
        ListView1->setSelectedItem(row);
        ListView1->scrollToItem(row);
        return;
    }
    // The list no longer shows him: no other row may stay chosen.
    ListView1->setSelectedItem(nullptr);
    CurrentPatient::SelectedHospitalNumber = hospitalNumber;
    CurrentPatient::SelectedAdmissionNumber = admissionNumber;
    CurrentPatient::SelectedKind = kind;
    setLinksEnabled(false);
    SyncLedgerEntries();
}

void frmSearchPatient::openRow()
{
    QTreeWidgetItem* row = ListView1->SelectedItem();
    if (!row)
        return;
    chooseRow(row);
    if (!rowMayOpen(row))
        return;
    openWorkstation(frmFinal::TabRequests);
}

void frmSearchPatient::ListView1_DblClick() { openRow(); }

void frmSearchPatient::ListView1_KeyPress(int& KeyAscii)
{
    // Return lands the focus here after a search: a second name typed at once
    // must not open the top row's patient.
    if (ui::OpensRow(KeyAscii))
        openRow();
}

void frmSearchPatient::ListView1_ColumnClick(int columnIndex)
{
    // The direction reversed, then the clicked column the key: sorted once.
    ListView1->SortBy(columnIndex - 1, ListView1->SortOrder() == ui::ListView::lvwAscending
                                           ? ui::ListView::lvwDescending
                                           : ui::ListView::lvwAscending);
}

void frmSearchPatient::Label7_Click(int index)
{
    QTreeWidgetItem* row = ListView1->SelectedItem();
    if (!row)
        return;
    chooseRow(row);
    if (!rowMayOpen(row))
        return;
    static const int tabs[] = { frmFinal::TabRequests, frmFinal::TabResults, frmFinal::TabClinicalSummary };
    if (index == 1)
        CurrentPatient::RadiologySection = QStringLiteral("XR");
    openWorkstation(tabs[index]);
}

void frmSearchPatient::Label7_MouseMove(int index)
{
    static const int tops[] = { 240, 780, 1320 };
    for (QLabel* l : Label7)
        setTextColour(l, kLinkBlue);
    setTextColour(Label7[index], kLinkRed);
    // beside the link, clear of its caption
    Image2->move(qMax(px(2340), Label7[index]->geometry().right() + 4), px(tops[index]));
    Image2->show();
}

void frmSearchPatient::Frame3_MouseMove()
{
    for (QLabel* l : Label7)
        setTextColour(l, kLinkBlue);
    Image2->hide();
}

bool frmSearchPatient::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == Picture1->parentWidget()) {
        Picture1->resize(Picture1->width(), qMax(0, Picture1->parentWidget()->height() - Picture1->y()));
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        const int i = Label7.indexOf(static_cast<QLabel*>(watched));
        if (i >= 0)
            Label7_MouseMove(i);
        else if (watched == Frame3)
            Frame3_MouseMove();
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const int i = Label7.indexOf(static_cast<QLabel*>(watched));
        if (i >= 0 && Label7[i]->isEnabled() && Frame3->isEnabled()) {
            Label7_Click(i);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSearchPatient::ResetLinks()
{
    for (QLabel* l : Label7)
        setTextColour(l, kLinkBlue);
    Image2->hide();
    Frame3->setEnabled(false);
    for (ui::TextBox* t : txtSearch)
        t->clear();
    // The next patient is looked for by name, as after the log-in: the option
    // or the list that had the focus would take the keys typed for it.
    ui::focusOnReturn(txtSearch[0]);
    if (isVisible())
        txtSearch[0]->setFocus(Qt::OtherFocusReason);
}

bool frmSearchPatient::CheckCash(const QString& admissionNumber)
{
    db::Recordset rs = Global::DbConnection->Execute(
        QStringLiteral("Select HospNum, AccountNum, PatientType from Patient_data..tboutPatient where idnum = ?"),
        { admissionNumber });
    if (rs.EOF_())
        return false;
    if (rs.IsNull(QStringLiteral("HospNum")) || rs.IsNull(QStringLiteral("AccountNum"))
        || rs.IsNull(QStringLiteral("PatientType")))
        return false;
    return rs.Text(QStringLiteral("HospNum")) == rs.Text(QStringLiteral("AccountNum"))
        && rs.Text(QStringLiteral("PatientType")) == QLatin1String("W");
}
