// The workstation's chart tabs: "Vita&L Signs" (3), "Patient &ProFile" (4),
// "&Clinical Summary" (5) and "Summary Of Medicines" (6). Members of frmFinal,
// kept apart from the window's own file; the logic behind each tab lives beside
// this file (VitalSigns, NurseProfile, ClinicalSummary, SummaryOfMedicines).
#include "workstation/frmFinal.h"
#include "platform/ui/Fonts.h"
#include "common/CurrentPatient.h"
#include "common/Formats.h"
#include "platform/components/ConfinementInquiry.h"
#include "platform/components/ConfinementResultInquiry.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/RequestInquiry.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "results/ClinicalSummary.h"
#include "results/NurseProfile.h"
#include "results/SummaryOfMedicines.h"
#include "results/VitalSigns.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "treatment/record/HemoMain.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Builds a font in the window's family at a fractional point size and weight, for captions that
// need a fixed look whatever the default font is.
QFont arialFont(double points, bool bold = false)
{
    QFont f(ui::windowFamily());
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// An Exit button that shows only an icon, so its tooltip supplies the caption. Its object name
// carries the workstation's control name, as on every button built here.
QPushButton* chartExitButton(const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(b->style()->standardIcon(QStyle::SP_DialogCloseButton));
    b->setToolTip(QStringLiteral("Exit"));
    return b;
}

// A captioned button named after the workstation's control; an '&' in the caption marks the Alt
// letter that presses it.
QPushButton* chartButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Hands out the shared connection and throws a DbError instead of dereferencing null when start-up
// has not connected yet.
db::Connection& connection()
{
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("The program is not connected to the database."));
    return *Global::DbConnection;
}

// The connection string the nursing inquiry components are handed.
QString inquiryConnectionString()
{
    // Throws when no user is signed in, because the connection string is taken from that user's
    // SQL connection.
    if (!Global::CurrentUser)
        throw db::DbError(QStringLiteral("Nobody is signed in."));
    return Global::CurrentUser->SQLConnection().ConnectionString();
}

// A patient component of the chart's own, on the session's connection, so that
// reading another confinement never replaces the workstation's patient in the
// shared one. None before start-up has connected the shared one.
std::unique_ptr<components::PatientSearch> ownPatientSearch()
{
    // With no shared component, no connection on it, or a closed one, there is nothing to share;
    // the caller must handle the null this returns.
    if (!Global::PatientSearch || !Global::PatientSearch->connection() || !Global::PatientSearch->connection()->IsOpen())
        return nullptr;
    auto own = std::make_unique<components::PatientSearch>();
    QString reserved;
    // The reserved string is only passed through to InitConnection; nothing here reads it
    // afterwards.
    own->InitConnection(*Global::PatientSearch->connection(), reserved);
    return own;
}

// Ticks the box at index. An index outside the group ticks nothing, so a value the lookup cannot
// place is dropped.
void tickGroup(QVector<QCheckBox*>& boxes, int index)
{
    if (index >= 0 && index < boxes.size())
        boxes[index]->setChecked(true);
}

// A group's limit: more ticks than its storage holds takes back the box just ticked.
void limitGroup(QVector<QCheckBox*>& boxes, int index, int limit, const QString& message)
{
    // Counts every ticked box of the group, including the one whose toggle brought us here.
    int ticked = 0;
    for (QCheckBox* b : boxes)
        ticked += b->isChecked() ? 1 : 0;
    // Returns while the count is within the limit or the index is out of range. With a limit of 5,
    // a sixth tick shows the message and takes that box back.
    if (ticked <= limit || index < 0 || index >= boxes.size())
        return;
    ui::MsgBox(message);
    // Unticking fires toggled again and so reaches this function once more. By then the count is
    // back at the limit, so that call returns at once.
    boxes[index]->setChecked(false);
}

} // namespace

// ---------------------------------------------------------------------------
// building

void frmFinal::buildVitalSignsTab(QWidget* page)
{
    auto* g = new QGridLayout(page);
    // The history grid spans both rows of column 0, beside the entry frame and the buttons. Its
    // double-click goes to the shared processed-list handler with index 3.
    mshflexProcessed[3] = new ui::FlexGrid(QStringLiteral("mshflexProcessed(3)"), page);
    connect(mshflexProcessed[3], &ui::FlexGrid::DblClick, this, [this] { mshflexProcessed_DblClick(3); });
    g->addWidget(mshflexProcessed[3], 0, 0, 2, 1);

    frame5 = new QGroupBox(QStringLiteral("Vital Sign Data Entry:"), page);
    frame5->setObjectName(QStringLiteral("frame5"));
    auto* f = new QVBoxLayout(frame5);
    // Index 0 is left empty, so indexes 1 to 4 match the control names imgVitalSigns(1) to
    // imgVitalSigns(4).
    const char* const captions[] = { nullptr, "Blood Pressure", "Temperature", "Respiratory Rate", "Pulse Rate" };
    imgVitalSigns.resize(5);
    for (int i = 1; i <= 4; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), frame5);
        l->setObjectName(QStringLiteral("imgVitalSigns(%1)").arg(i));
        l->setFont(arialFont(9.75, true));
        imgVitalSigns[i] = l;
    }
    mskBloodP = new ui::MaskEdBox(QStringLiteral("mskBloodP"), frame5);
    // A blank prompt character leaves unfilled positions as blanks. BloodPressure and Temperature
    // strip these blanks before looking for digits.
    mskBloodP->setPromptChar(QLatin1Char(' '));
    mskBloodP->setMask(QStringLiteral("###/###"));
    mskTemp = new ui::MaskEdBox(QStringLiteral("mskTemp"), frame5);
    mskTemp->setPromptChar(QLatin1Char(' '));
    mskTemp->setMask(QStringLiteral("##.##"));
    txtRespiratoryrate = new ui::TextBox(QStringLiteral("txtRespiratoryrate"), frame5);
    txtPulserate = new ui::TextBox(QStringLiteral("txtPulserate"), frame5);
    imgVitalSigns[1]->setBuddy(mskBloodP);
    imgVitalSigns[2]->setBuddy(mskTemp);
    imgVitalSigns[3]->setBuddy(txtRespiratoryrate);
    imgVitalSigns[4]->setBuddy(txtPulserate);
    QWidget* boxes[] = { nullptr, mskBloodP, mskTemp, txtRespiratoryrate, txtPulserate };
    for (int i = 1; i <= 4; ++i) {
        f->addWidget(imgVitalSigns[i]);
        f->addWidget(boxes[i]);
    }
    f->addStretch(1);
    g->addWidget(frame5, 0, 1);

    // "&Save" shares its letter with the "&Send Requests" tab: on this page the
    // button wins (ButtonKeys), so that Alt+S saves the reading.
    cmdSaveVitalSign = chartButton(QStringLiteral("cmdSaveVitalSign"), QStringLiteral("&Save"), page);
    // Index 0 is Exit and index 1 is Refresh, the two cases cmdVitalExit_Click tells apart.
    cmdVitalExit.resize(2);
    cmdVitalExit[0] = chartExitButton(QStringLiteral("cmdVitalExit(0)"), page);
    cmdVitalExit[1] = chartButton(QStringLiteral("cmdVitalExit(1)"), QStringLiteral("&Refresh"), page);
    auto* b = new QHBoxLayout;
    b->addWidget(cmdSaveVitalSign);
    b->addWidget(cmdVitalExit[1]);
    b->addWidget(cmdVitalExit[0]);
    g->addLayout(b, 1, 1, Qt::AlignBottom);
    g->setColumnStretch(0, 1);
    g->setRowStretch(0, 1);

    // The tab order follows the entry order and ends on Save. The Enter handlers move along this
    // same chain through focusNextChild.
    setTabOrder(mskBloodP, mskTemp);
    setTabOrder(mskTemp, txtRespiratoryrate);
    setTabOrder(txtRespiratoryrate, txtPulserate);
    setTabOrder(txtPulserate, cmdSaveVitalSign);

    connect(cmdSaveVitalSign, &QPushButton::clicked, this, &frmFinal::cmdSaveVitalSign_Click);
    // Each lambda captures its own index by value, so each button reports its own index.
    for (int i = 0; i < 2; ++i)
        connect(cmdVitalExit[i], &QPushButton::clicked, this, [this, i] { cmdVitalExit_Click(i); });
    connect(mskBloodP, &ui::TextBox::KeyPress, this, &frmFinal::mskBloodP_KeyPress);
    connect(mskTemp, &ui::TextBox::KeyPress, this, &frmFinal::mskTemp_KeyPress);
    connect(txtPulserate, &ui::TextBox::KeyPress, this, &frmFinal::txtPulserate_KeyPress);
    connect(txtRespiratoryrate, &ui::TextBox::KeyPress, this, &frmFinal::txtRespiratoryrate_KeyPress);
}

void frmFinal::buildProfileTab(QWidget* page)
{
    auto* g = new QGridLayout(page);

    frame6 = new QGroupBox(page);
    frame6->setObjectName(QStringLiteral("frame6"));
    auto* f6 = new QGridLayout(frame6);
    // Every admission box is created locked, since the profile only shows what is stored.
    auto box = [this](const char* name, QWidget* parent) {
        auto* t = new ui::TextBox(QString::fromLatin1(name), parent);
        t->setLocked(true);
        return t;
    };
    txtMannerOfAdmission = box("txtMannerOfAdmission", frame6);
    txtADMDiagnosis = box("txtADMDiagnosis", frame6);
    txtChiefComplaints = box("txtChiefComplaints", frame6);
    txtImpression = box("txtImpression", frame6);
    txtBriefHistory = new QPlainTextEdit(frame6);
    txtBriefHistory->setObjectName(QStringLiteral("txtBriefHistory"));
    txtBriefHistory->setReadOnly(true);
    txtBriefHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each caption is paired with its box so that the loop below can place them row by row:
    // caption on the left, box on the right.
    const struct { const char* caption; QWidget* w; } admission[] = {
        { "Manner of Admission:", txtMannerOfAdmission }, { "Admitting Diagnosis:", txtADMDiagnosis },
        { "Chief Complaints:", txtChiefComplaints },      { "Impression:", txtImpression },
        { "Brief History:", txtBriefHistory },
    };
    int row = 0;
    for (const auto& a : admission) {
        f6->addWidget(new QLabel(QString::fromLatin1(a.caption), frame6), row, 0, Qt::AlignTop);
        f6->addWidget(a.w, row++, 1);
    }
    g->addWidget(frame6, 0, 0);

    frame7 = new QGroupBox(QStringLiteral("Physical Examinations:"), page);
    frame7->setObjectName(QStringLiteral("frame7"));
    auto* f7 = new QGridLayout(frame7);
    QPlainTextEdit** exam[] = { &txtSkin,        &txtHeadNeck,  &txtThorax, &txtAbdomen,     &txtExtremeties,
                                &txtLympNodes,   &txtGenitalia, &txtRectal, &txtNeurological };
    const char* const examNames[] = { "txtSkin",      "txtHeadNeck",  "txtThorax", "txtAbdomen",     "txtExtremeties",
                                      "txtLympNodes", "txtGenitalia", "txtRectal", "txtNeurological" };
    const char* const examCaptions[] = { "Skin:",       "Head/Neck:",  "Thorax:", "Abdomen:",     "Extremeties:",
                                         "Lymp Nodes:", "Genitalia:",  "Rectal:", "Neurological:" };
    // three across, so that the whole profile fits the workstation's height
    for (int i = 0; i < 9; ++i) {
        auto* t = new QPlainTextEdit(frame7);
        t->setObjectName(QString::fromLatin1(examNames[i]));
        t->setReadOnly(true);
        t->setMaximumHeight(ui::twipsToPx(600));
        *exam[i] = t;
        // Each group of three takes a caption row and a box row. For i = 4 the caption goes to row
        // 2, column 1, and the box to row 3, column 1.
        f7->addWidget(new QLabel(QString::fromLatin1(examCaptions[i]), frame7), (i / 3) * 2, i % 3);
        f7->addWidget(t, (i / 3) * 2 + 1, i % 3);
    }
    g->addWidget(frame7, 0, 1);

    // Builds a titled frame of checkboxes named boxName(0), boxName(1) and so on. The boxes fill
    // the frame column by column, and the group's vector is resized to the number of captions.
    auto group = [this](QGroupBox*& frame, const char* name, const char* caption, QVector<QCheckBox*>& boxes,
                        const char* boxName, QStringList captions, int columns, QWidget* parent) {
        frame = new QGroupBox(QString::fromLatin1(caption), parent);
        frame->setObjectName(QString::fromLatin1(name));
        auto* l = new QGridLayout(frame);
        l->setVerticalSpacing(0);
        boxes.resize(captions.size());
        for (int i = 0; i < captions.size(); ++i) {
            auto* c = new QCheckBox(captions[i], frame);
            c->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(boxName)).arg(i));
            boxes[i] = c;
            // Rows per column are rounded up. For example, 10 captions in 4 columns give 3 rows
            // per column, so box 7 lands in row 1, column 2.
            const int perColumn = (int(captions.size()) + columns - 1) / columns;
            l->addWidget(c, i % perColumn, i / perColumn);
        }
    };
    auto names = [](const auto& table) {
        QStringList l;
        for (const char* c : table)
            l << QString::fromLatin1(c);
        return l;
    };
    QStringList allergyCaptions;
    // Allergy captions come from a table of entries rather than plain strings, so they are
    // gathered here before the group is built.
    for (const auto& a : NurseProfile::Allergies)
        allergyCaptions << QString::fromLatin1(a.caption);
    auto* histories = new QWidget(page);
    auto* h = new QGridLayout(histories);
    h->setContentsMargins(0, 0, 0, 0);
    group(frame8, "frame8", "Past History:", chkPH, "chkPH", names(NurseProfile::PastHistory), 4, histories);
    group(frame10, "frame10", "Personal and Social History:", chkPSH, "chkPSH",
          names(NurseProfile::PersonalSocialHistory), 1, histories);
    group(frame11, "frame11", "Family History:", chkFH, "chkFH", names(NurseProfile::FamilyHistory), 2, histories);
    group(frame9, "frame9", "Allergies:", chkAllergy, "chkAllergy", allergyCaptions, 3, histories);
    // the histories side by side under the admission and the examinations
    h->addWidget(frame8, 0, 0);
    h->addWidget(frame10, 0, 1);
    h->addWidget(frame11, 0, 2);
    h->addWidget(frame9, 0, 3);
    g->addWidget(histories, 1, 0, 1, 2);

    // The profile is read only: its frames take no input.
    for (QGroupBox* frame : { frame6, frame7, frame8, frame9, frame10, frame11 })
        frame->setEnabled(false);

    cmdUpdate = chartButton(QStringLiteral("cmdUpdate"), QStringLiteral("&Edit"), page);
    cmdSaveprofile = chartButton(QStringLiteral("cmdSaveprofile"), QStringLiteral("&Save"), page);
    // Edit and Save start disabled, in keeping with the disabled frames above.
    cmdUpdate->setEnabled(false);
    cmdSaveprofile->setEnabled(false);
    cmdEXitProfile = chartExitButton(QStringLiteral("cmdEXitProfile"), page);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(cmdUpdate);
    b->addWidget(cmdSaveprofile);
    b->addWidget(cmdEXitProfile);
    g->addLayout(b, 2, 0, 1, 2);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);

    // Only allergies, past history and family history get a limit; personal and social history
    // ticks are never counted. toggled also fires when code ticks a box, so loading goes through
    // these handlers too.
    for (int i = 0; i < chkAllergy.size(); ++i)
        connect(chkAllergy[i], &QCheckBox::toggled, this, [this, i] { chkAllergy_Click(i); });
    for (int i = 0; i < chkPH.size(); ++i)
        connect(chkPH[i], &QCheckBox::toggled, this, [this, i] { chkPH_Click(i); });
    for (int i = 0; i < chkFH.size(); ++i)
        connect(chkFH[i], &QCheckBox::toggled, this, [this, i] { chkFH_Click(i); });
    connect(cmdEXitProfile, &QPushButton::clicked, this, &frmFinal::cmdEXitProfile_Click);
}

void frmFinal::buildClinicalSummaryTab(QWidget* page)
{
    auto* g = new QGridLayout(page);
    // Indexes 0 to 18 are used: 0 is the title, 1 to 8 are the captions, 9 and 12 to 18 are the
    // values, and 10 is the summary caption. Index 11 stays null.
    lblClinHEad.resize(19);

    auto* left = new QGroupBox(page);
    left->setObjectName(QStringLiteral("fraClinPersonal"));
    auto* l = new QGridLayout(left);
    // Files each label under its index so later code can reach it through lblClinHEad. The colour
    // value is converted by ui::vbColor.
    auto head = [this, left](int i, const QString& caption, double size, bool bold, quint32 colour) {
        auto* lb = new QLabel(caption, left);
        lb->setObjectName(QStringLiteral("lblClinHEad(%1)").arg(i));
        lb->setFont(arialFont(size, bold));
        QPalette p = lb->palette();
        p.setColor(QPalette::WindowText, ui::vbColor(colour));
        lb->setPalette(p);
        lblClinHEad[i] = lb;
        return lb;
    };
    auto* title = head(0, QStringLiteral("PERSONAL INFORMATION"), 9.75, true, 0x00C00000);
    title->setAlignment(Qt::AlignCenter);
    l->addWidget(title, 0, 0, 1, 2);
    const char* const captions[] = { "ADDRESS :", "BIRTH PLACE :", "NATIONALITY :", "RELIGION :",
                                     "CIVIL STATUS :", "SPOUSE :", "FATHER :", "MOTHER :" };
    // Caption i's value label is lblClinHEad(values[i]); Get_ClinicalSummary clears and fills
    // these same indexes.
    const int values[] = { 9, 12, 13, 14, 15, 16, 17, 18 };
    for (int i = 0; i < 8; ++i) {
        QLabel* c = head(i + 1, QString::fromLatin1(captions[i]), 8.25, true, 0);
        c->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QLabel* v = head(values[i], QString(), 8.25, true, 0x00FF0000);
        v->setWordWrap(true);
        l->addWidget(c, i + 1, 0);
        l->addWidget(v, i + 1, 1);
    }
    // The stretch on the row below the last pair keeps the eight pairs packed at the top of the
    // frame.
    l->setRowStretch(9, 1);
    l->setColumnStretch(1, 1);
    g->addWidget(left, 0, 0, 2, 1);

    auto* right = new QGroupBox(page);
    right->setObjectName(QStringLiteral("fraClinConfinements"));
    auto* r = new QVBoxLayout(right);
    mshflexClin = new ui::FlexGrid(QStringLiteral("mshflexClin"), right);
    // The confinement list is capped in height so that the summary document below gets the rest of
    // the page.
    mshflexClin->setMaximumHeight(ui::twipsToPx(2200));
    r->addWidget(mshflexClin);
    cmdClinical.resize(2);
    cmdClinical[0] = chartButton(QStringLiteral("cmdClinical(0)"), QStringLiteral("&View"), right);
    cmdClinical[0]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdClinical[1] = chartExitButton(QStringLiteral("cmdClinical(1)"), right);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(cmdClinical[0]);
    b->addWidget(cmdClinical[1]);
    r->addLayout(b);
    g->addWidget(right, 0, 1);

    auto* doc = new QVBoxLayout;
    QLabel* caption = head(10, QStringLiteral("Clinical Summary"), 9.75, true, 0x00C0FFFF);
    caption->setAutoFillBackground(true);
    QPalette p = caption->palette();
    p.setColor(QPalette::Window, ui::vbColor(0x00800000));
    caption->setPalette(p);
    doc->addWidget(caption);
    rtbClinical = new QTextEdit(page);
    rtbClinical->setObjectName(QStringLiteral("rtbClinical"));
    rtbClinical->setReadOnly(true);   // composed for reading; nothing of it is kept
    // With wrapping off, composed lines keep their layout; longer ones scroll sideways.
    rtbClinical->setLineWrapMode(QTextEdit::NoWrap);
    doc->addWidget(rtbClinical, 1);
    g->addLayout(doc, 1, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 3);
    g->setRowStretch(1, 1);

    for (int i = 0; i < 2; ++i)
        connect(cmdClinical[i], &QPushButton::clicked, this, [this, i] { cmdClinical_Click(i); });
    // Double-clicking a confinement composes its summary, just as the View button does.
    connect(mshflexClin, &ui::FlexGrid::DblClick, this, &frmFinal::mshflexClin_DblClick);
}

void frmFinal::buildSummaryTab(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* f = new QGroupBox(QStringLiteral("List Of Medicines"), page);
    f->setObjectName(QStringLiteral("fraSummary"));
    auto* fv = new QVBoxLayout(f);
    flxSummary = new ui::FlexGrid(QStringLiteral("flxSummary"), f);
    flxSummary->setKeepColumnWidths(true);   // edited through T1
    // Until a load binds a recordset, the grid has one header row and one empty data row.
    flxSummary->setRows(2);
    flxSummary->setCols(7);
    fv->addWidget(flxSummary);
    // The editor floats over the current cell; it is not part of the layout.
    T1 = new ui::TextBox(QStringLiteral("T1"), f);
    // Without a frame and on a white base, the editor blends into the cell it covers.
    T1->setFrame(false);
    // ShowCellEditor raises this limit for each cell whose stored text is longer.
    T1->setMaxLength(20);
    QPalette p = T1->palette();
    p.setColor(QPalette::Base, Qt::white);
    T1->setPalette(p);
    T1->hide();
    AutoReturn = new QCheckBox(QStringLiteral("Auto Return to Col. 1"), f);
    AutoReturn->setObjectName(QStringLiteral("AutoReturn"));
    AutoReturn->setChecked(true);
    // AutoReturn stays hidden and ticked here, so MoveToNextCell by default wraps back to column
    // 2.
    AutoReturn->hide();
    v->addWidget(f, 1);

    cmdSummary.resize(3);
    // The indexes cmdSummary_Click branches on are 0 Exit, 1 Save and 2 Print/Save. They are added
    // in reverse order so that Exit sits rightmost.
    cmdSummary[2] = chartButton(QStringLiteral("cmdSummary(2)"), QStringLiteral("&Print/Save"), page);
    cmdSummary[1] = chartButton(QStringLiteral("cmdSummary(1)"), QStringLiteral("&Save"), page);
    cmdSummary[0] = chartButton(QStringLiteral("cmdSummary(0)"), QStringLiteral("&Exit"), page);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    for (int i = 2; i >= 0; --i)
        b->addWidget(cmdSummary[i]);
    v->addLayout(b);

    for (int i = 0; i < 3; ++i)
        connect(cmdSummary[i], &QPushButton::clicked, this, [this, i] { cmdSummary_Click(i); });
    connect(flxSummary, &ui::FlexGrid::EnterCell, this, &frmFinal::flxSummary_EnterCell);
    connect(flxSummary, &ui::FlexGrid::KeyDown, this, &frmFinal::flxSummary_KeyDown);
    connect(flxSummary, &ui::FlexGrid::KeyPress, this, &frmFinal::flxSummary_KeyPress);
    connect(flxSummary, &ui::FlexGrid::MouseDown, this, &frmFinal::flxSummary_MouseDown);
    connect(T1, &ui::TextBox::KeyDown, this, &frmFinal::T1_KeyDown);
    connect(T1, &ui::TextBox::KeyPress, this, &frmFinal::T1_KeyPress);
    // The cell follows the editor, whatever changed its text (typing, Backspace,
    // Delete, pasting), so the two never differ.
    connect(T1, &ui::TextBox::Change, this, [this] {
        // The text is copied only while the editor is showing and a data row is current, so a
        // hidden editor's text never lands in a cell or in the header row.
        if (!T1->isHidden() && flxSummary->Row() >= 1)
            flxSummary->setText(T1->text());
    });
}

// ---------------------------------------------------------------------------
// "Vita&L Signs"

void frmFinal::Get_VitalSigns()
{
    // When the components are missing, the recordset stays as constructed. ShowHistory still
    // clears the grid back to its header, so no earlier patient's readings remain.
    db::Recordset readings;
    // Before start-up has created the components there is nothing to inquire.
    if (Global::RequestInquiry && Global::CurrentUser)
        readings = Global::RequestInquiry->GetRequests(inquiryConnectionString(), txtId->text(),
                                                       QString::fromLatin1(components::RequestInquiry::VitalSigns));
    VitalSigns::ShowHistory(*mshflexProcessed[3], readings);
}

void frmFinal::cmdSaveVitalSign_Click()
{
    // Both masked values must parse. Pulse and respiratory rate are not checked and are saved as
    // typed, trimmed, and may be empty.
    const auto bloodPressure = VitalSigns::BloodPressure(mskBloodP->Text());
    const auto temperature = VitalSigns::Temperature(mskTemp->Text());
    if (!bloodPressure || !temperature) {
        ui::MsgBox(VitalSigns::IncompleteMessage);
        return;
    }
    QString error;
    bool saved = false;
    // A missing connection or signed-in user goes through the same message as a failed save, so
    // the entry is kept in both cases.
    if (!Global::DbConnection) {
        error = QStringLiteral("The program is not connected to the database.");
    } else if (!Global::CurrentUser || !Global::CurrentUser->Connected()) {
        error = QStringLiteral("Nobody is signed in.");
    } else {
        // The reading is stamped with the time of the Save click, and the encoder is the signed-in
        // employee's code.
        const VitalSigns::Reading r{ txtId->text().trimmed(),         QDateTime::currentDateTime(),
                                     *bloodPressure,                  *temperature,
                                     txtPulserate->text().trimmed(),  txtRespiratoryrate->text().trimmed(),
                                     Global::CurrentUser->EmployeeCode() };
        saved = VitalSigns::Save(*Global::DbConnection, r, &error);
    }
    if (!saved) {
        // the entry stays for another try
        ui::MsgBox(VitalSigns::SaveErrorPrefix + error);
        return;
    }
    // The entry is cleared and the history reloaded only after a successful save. The reload runs
    // through ui::guarded, apart from the save that has already finished.
    ClearVitalSignEntry();
    mskBloodP->setFocus();
    ui::guarded([this] { Get_VitalSigns(); });
}

void frmFinal::ClearVitalSignEntry()
{
    // Switching to a mask of blanks and back to the real mask resets each masked box to empty
    // positions; this is how the entry is cleared.
    mskBloodP->setMask(QStringLiteral("   /   "));
    mskBloodP->setMask(QStringLiteral("###/###"));
    mskTemp->setMask(QStringLiteral("  .  "));
    mskTemp->setMask(QStringLiteral("##.##"));
    txtPulserate->clear();
    txtRespiratoryrate->clear();
}

void frmFinal::cmdVitalExit_Click(int index)
{
    // Index 1 is Refresh and reloads the history; index 0 leaves through cmdExit_Click.
    if (index == 1)
        Get_VitalSigns();
    else
        cmdExit_Click();
}

// Enter moves on like Tab.
void frmFinal::mskBloodP_KeyPress(int& KeyAscii)
{
    // Setting KeyAscii to 0 swallows the Enter, so the box never receives it before focus moves
    // on.
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        focusNextChild();
    }
}

void frmFinal::mskTemp_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        focusNextChild();
    }
}

void frmFinal::txtRespiratoryrate_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        focusNextChild();
        return;
    }
    // Backspace passes. Any other key passes only when IsRateCharacter accepts it, so a typed
    // letter is dropped.
    if (KeyAscii != ui::vbKeyBack && !VitalSigns::IsRateCharacter(KeyAscii))
        KeyAscii = 0;
}

void frmFinal::txtPulserate_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        // Enter in the last box enables Save before moving on, and the tab order makes Save the
        // next control.
        cmdSaveVitalSign->setEnabled(true);
        KeyAscii = 0;
        focusNextChild();
        return;
    }
    if (KeyAscii != ui::vbKeyBack && !VitalSigns::IsRateCharacter(KeyAscii))
        KeyAscii = 0;
}

// ---------------------------------------------------------------------------
// "Patient &ProFile"

void frmFinal::LoadNurseProfile()
{
    // Every box and text is cleared first. If the components are missing and the load stops below,
    // the tab shows an empty profile rather than the previous patient's.
    for (auto* group : { &chkPH, &chkPSH, &chkFH, &chkAllergy })
        for (QCheckBox* c : *group)
            c->setChecked(false);
    for (QPlainTextEdit* t : { txtSkin, txtHeadNeck, txtThorax, txtAbdomen, txtExtremeties, txtLympNodes, txtGenitalia,
                               txtRectal, txtNeurological, txtBriefHistory })
        t->clear();

    // Before start-up has connected the components there is nothing to read.
    components::PatientSearch* patients = Global::PatientSearch.get();
    if (!patients || !patients->connection() || !patients->connection()->IsOpen() || !Global::DbConnection)
        return;
    // The shared component's patient master becomes this window's patient; its
    // admission and visit stay as they are. The header load has just read his
    // master with his registration: taken from there rather than read twice.
    QDateTime admitted;
    // The flag tells NurseProfile::Read whether the master already holds the shared registration's
    // patient. The admission date filled in here is not used by this load.
    const bool masterRead = fromSharedRegistration(patients->PatientMaster, &admitted);
    const NurseProfile::Profile p =
        NurseProfile::Read(connection(), *patients, txtPno->text(), txtId->text(), masterRead);
    // Ticking from code fires toggled as well, so the group limits of chkAllergy_Click and the
    // others also apply to stored values. An allergy code that maps outside the group ticks
    // nothing.
    for (const QString& code : p.allergyCodes)
        tickGroup(chkAllergy, NurseProfile::AllergyBox(code));
    txtBriefHistory->setPlainText(p.briefHistory);
    QPlainTextEdit* exam[] = { txtSkin,      txtHeadNeck,  txtThorax, txtAbdomen,     txtExtremeties,
                               txtLympNodes, txtGenitalia, txtRectal, txtNeurological };
    for (int i = 0; i < 9; ++i)
        exam[i]->setPlainText(p.examination[i]);
    for (const QString& v : p.pastHistory)
        tickGroup(chkPH, NurseProfile::HistoryBoxByValue(v, chkPH.size()));
    for (const QString& v : p.familyHistory)
        tickGroup(chkFH, NurseProfile::HistoryBoxByValue(v, chkFH.size()));
    for (const QString& v : p.personalSocialHistory)
        tickGroup(chkPSH, NurseProfile::HistoryBoxByText(v, chkPSH.size()));
}

// Allows five allergies and four past or family histories. The sixth or fifth tick is taken back
// with the matching message.
void frmFinal::chkAllergy_Click(int index) { limitGroup(chkAllergy, index, 5, NurseProfile::ChooseFive); }
void frmFinal::chkPH_Click(int index) { limitGroup(chkPH, index, 4, NurseProfile::ChooseFour); }
void frmFinal::chkFH_Click(int index) { limitGroup(chkFH, index, 4, NurseProfile::ChooseFour); }

void frmFinal::cmdEXitProfile_Click()
{
    // Only once a patient is loaded: the name box holds one blank until then.
    if (!txtPatient->text().startsWith(QLatin1Char(' ')))
        cmdExit_Click();
}

// ---------------------------------------------------------------------------
// "&Clinical Summary"

// ---- the registration the workstation has read ----

// When the shared patient component holds this window's registration (the
// workstation opening has just read it), its patient master and date serve the
// clinical summary as they are: nothing is read twice. A visit's patient is read
// into the shared visit, where the header takes it from. False when the shared
// component holds another registration.
bool frmFinal::fromSharedRegistration(components::PatientRecord& master, QDateTime* admitted)
{
    components::PatientSearch* shared = Global::PatientSearch.get();
    if (!shared)
        return false;
    // Both numbers are trimmed and compared case-insensitively with the shared component's
    // records.
    const QString id = txtId->text().trimmed();
    const QString hosp = txtPno->text().trimmed();
    // An in-patient is matched against the shared admission, and an out-patient against the shared
    // visit.
    if (CurrentPatient::IsInPatient()) {
        const components::AdmissionRecord& a = shared->Admission;
        if (a.IDNumber.compare(id, Qt::CaseInsensitive) != 0
            || a.Patient.HospitalNumber.compare(hosp, Qt::CaseInsensitive) != 0)
            return false;
        *admitted = a.AdmissionDate;
        // The result is CopyFrom's own; the admission date has already been set even if the copy
        // fails.
        return master.CopyFrom(a.Patient);
    }
    components::OutPatientVisit& v = shared->PatientClass.clsOutPatient;
    if (v.IDNumber.compare(id, Qt::CaseInsensitive) != 0 || v.HospitalNumber.compare(hosp, Qt::CaseInsensitive) != 0)
        return false;
    // If the visit holds a patient other than this hospital number, this patient is loaded into it
    // first; a failed load returns false.
    if (v.Patient.HospitalNumber.compare(hosp, Qt::CaseInsensitive) != 0 && !v.Patient.LoadPatient(hosp))
        return false;
    *admitted = v.AdmissionDate;
    return master.CopyFrom(v.Patient);
}

void frmFinal::Get_ClinicalSummary()
{
    // The old document is cleared straight away, so none of it stays beside a newly loaded list.
    rtbClinical->clear();

    ui::FlexGrid& list = *mshflexClin;
    const QString format =
        QStringLiteral(" |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No.");
    list.Clear();
    list.setCols(5);
    list.setRows(2);
    list.setFormatString(format);
    // Column 0 gets width 1, which hides it. The other columns get fixed widths.
    const int widths[] = { 1, 2500, 4000, 4000, 1000 };
    for (int c = 0; c < 5; ++c)
        list.setColWidth(c, widths[c]);

    // The personal data are the patient's of the workstation's hospital number,
    // read into a component of the chart's own: neither the shared component's
    // current admission (which may still be the patient opened before, or an
    // admission loaded by another window) nor the header is involved; only when
    // the shared component holds this very registration are its records used.
    db::Recordset rs;
    // The value labels are cleared first, so when a component is missing they stay empty instead
    // of showing the previous patient.
    for (int i : { 9, 12, 13, 14, 15, 16, 17, 18 })
        lblClinHEad[i]->clear();
    // Before start-up has connected the components there is nothing to read.
    const std::unique_ptr<components::PatientSearch> patients = ownPatientSearch();
    // All three components must exist. Otherwise the labels stay cleared, rs stays as constructed
    // and the empty branch below disables the list.
    if (patients && Global::ConfinementInquiry && Global::CurrentUser) {
        components::PatientRecord& m = patients->PatientMaster;
        QDateTime admitted;
        const bool shared = fromSharedRegistration(m, &admitted);
        // The patient is read by hospital number into the chart's own component only when the
        // shared registration did not match.
        if (!shared)
            patients->ValidatePatient(txtPno->text());
        lblClinHEad[9]->setText(m.Address.CompleteAddress.trimmed());
        lblClinHEad[12]->setText(m.BirthPlace);
        lblClinHEad[13]->setText(m.Nationality.Description);
        lblClinHEad[14]->setText(m.Religion.Description);
        lblClinHEad[15]->setText(m.CivilStatus.Description);
        lblClinHEad[16]->setText(m.Spouse.SpouseName);
        lblClinHEad[17]->setText(m.Father.FatherName);
        lblClinHEad[18]->setText(m.Mother.MotherName);

        // The confinements up to this admission or visit.
        if (!shared && CurrentPatient::IsInPatient()) {
            // Without a shared match, the date comes from the admission or visit read into the
            // chart's own component. If that read fails, admitted stays as constructed and is
            // passed on unchanged.
            if (patients->ValidateAdmission(txtId->text()))
                admitted = patients->Admission.AdmissionDate;
        } else if (!shared && patients->PatientClass.clsOutPatient.OpenOutPatient(txtId->text(), txtPno->text())) {
            admitted = patients->PatientClass.clsOutPatient.AdmissionDate;
        }
        // The period query gets the hospital number and the admission date of this admission or
        // visit.
        rs = Global::ConfinementInquiry->GetConfinementPeriod(inquiryConnectionString(), txtPno->text(), admitted);
    }

    // With no confinements the list shows its header and one empty row and is disabled. View is
    // disabled too, so nothing can be composed.
    if (rs.EOF_()) {
        list.setFormatString(format);
        list.setRows(2);
        list.setEnabled(false);
        cmdClinical[0]->setEnabled(false);
        return;
    }
    list.setEnabled(true);
    cmdClinical[0]->setEnabled(true);
    for (; !rs.EOF_(); rs.MoveNext()) {
        // The first record fills the empty row 1 left by setRows(2), and each later record adds a
        // row. For example, three records fill rows 1 to 3.
        int r = 1;
        if (!list.TextMatrix(1, 1).isEmpty()) {
            list.AddItem(QString());
            r = list.Rows() - 1;
        }
        list.setTextMatrix(r, 1, rs.Text(QStringLiteral("Admision No.")));
        list.setTextMatrix(r, 2, rs.Text(QStringLiteral("Admision Date/Time")));
        list.setTextMatrix(r, 3, rs.Text(QStringLiteral("Discharged Date/Time")));
        list.setTextMatrix(r, 4, rs.Text(QStringLiteral("Room")));
    }
}

void frmFinal::ComposeClinicalSummary()
{
    const ui::FlexGrid& list = *mshflexClin;
    // Only a data row inside the grid is composed; the header row or an out-of-range row returns
    // and leaves the document unchanged.
    const int row = list.Row();
    if (row < 1 || row >= list.Rows())
        return;
    const QString admission = list.TextMatrix(row, 1);
    // A row without an admission number is no confinement: nothing to compose.
    if (admission.trimmed().isEmpty())
        return;

    // The confinement is read into a component of the chart's own: the shared
    // one keeps the workstation's patient and the header stays as it is.
    const std::unique_ptr<components::PatientSearch> patients = ownPatientSearch();
    // Unlike the loader, composing throws a DbError when a component is missing, because there is
    // nothing partial worth showing.
    if (!patients)
        throw db::DbError(QStringLiteral("The patient record component is not available."));
    // The block may come back empty; Compose receives it exactly as it is.
    const std::optional<ClinicalSummary::PatientBlock> patient =
        ClinicalSummary::LoadPatientBlock(*patients, admission, txtPno->text());
    if (!Global::ConfinementResultInquiry)
        throw db::DbError(QStringLiteral("The confinement results component is not available."));
    const QString cs = inquiryConnectionString();
    // Headed by the hospital's name and address, as every other result print.
    const QList<ClinicalSummary::Run> runs = ClinicalSummary::Compose(
        Global::HospitalName, Global::HospitalAddress, list.TextMatrix(row, 2), list.TextMatrix(row, 3), patient,
        [&cs, &admission](const QString& kind) {
            return Global::ConfinementResultInquiry->GetConfinementResults(cs, admission, kind);
        });

    rtbClinical->clear();
    // Each run is appended with its own text, size, font, colour and italics, in the order Compose
    // returned them.
    for (const ClinicalSummary::Run& r : runs)
        Module1::AppendClinicalText(r.text, short(r.size), r.fontName, r.colour, r.italic, false);
    // The cursor goes back to the start, so the document opens at its heading instead of its end.
    rtbClinical->moveCursor(QTextCursor::Start);
}

void frmFinal::cmdClinical_Click(int index)
{
    if (index == 0)
        ComposeClinicalSummary();
    else
        cmdExit_Click();
}

void frmFinal::mshflexClin_DblClick() { ComposeClinicalSummary(); }

// ---------------------------------------------------------------------------
// "Summary Of Medicines"

void frmFinal::initializetable()
{
    // A bound recordset may bring fewer than seven columns, so the grid is widened first and all
    // seven widths can be set.
    if (flxSummary->Cols() < 7)
        flxSummary->setCols(7);
    // Columns 0 and 1 get width 0 and are hidden, including the line numbers in column 0.
    for (int c = 0; c < 7; ++c)
        flxSummary->setColWidth(c, SummaryOfMedicines::ColumnWidths[c]);
}

void frmFinal::LoadSummaryOfMedicines()
{
    if (!Global::HemoMain)
        throw db::DbError(QStringLiteral("The dialysis component is not available."));
    // The floating editor is hidden so that it cannot stay over a cell of the reloaded grid.
    T1->hide();
    // CheckSummary picks the source: the admission's saved summary when one exists, otherwise its
    // list of drugs.
    Global::HemoMain->CheckSummary(txtId->text());
    const QString proc = Global::HemoMain->blnCheckSummary() ? QStringLiteral("Velmora..spKidney_LoadupdatedSummary")
                                                             : QStringLiteral("Velmora..spKidney_ListOfDrugs");
    db::Recordset rs = connection().Execute(db::SpCall(proc, { txtId->text() }));
    flxSummary->bind(rs);
    flxSummary->setAllColAlignment(ui::FlexGrid::flexAlignLeftCenter);
    initializetable();
    // Number the lines the grid holds: the count may exceed them, and a number
    // must never stand in a row without a line.
    const int n = qMin(Global::HemoMain->CountSummary(), rs.RecordCount());
    // For example, if CountSummary gives 5 but only 3 records came back, rows 1 to 3 are numbered
    // " 1" to " 3" and nothing more.
    for (int r = 1; r <= n && r < flxSummary->Rows(); ++r)
        flxSummary->setTextMatrix(r, 0, QLatin1Char(' ') + QString::number(r));
    // Tag keeps the current cell's text as it was, which Escape in the editor restores.
    flxSummary->Tag = flxSummary->Text();
    // The lines as loaded are kept as the last saved state of the summary.
    m_summaryAsSaved = SummaryOfMedicines::LinesOf(*flxSummary);
    flxSummary->setFocus();   // the tab's work starts in the grid
}

void frmFinal::flxSummary_EnterCell()
{
    T1->hide();
    // Entering column 3 moves straight on to column 4, so the drug name is not left current by
    // entering its cell.
    if (flxSummary->Col() == 3) {
        // the drug name is not edited here: go on to the dosage
        flxSummary->setCol(4);
        return;
    }
    // Records the cell's text on entry, so Escape in the editor can restore it.
    flxSummary->Tag = flxSummary->Text();
    flxSummary->setFocus();
}

void frmFinal::flxSummary_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // F2 opens the editor on the current cell with its full text, on data rows only.
    if (KeyCode == ui::vbKeyF2 && flxSummary->Row() >= 1) {
        KeyCode = 0;
        ShowCellEditor();
    }
}

void frmFinal::flxSummary_KeyPress(int& KeyAscii)
{
    const int key = KeyAscii;
    // Every key is swallowed first, so the grid never takes typing itself; only the cases below
    // act.
    KeyAscii = 0;
    if (flxSummary->Row() < 1)
        return;   // no line to edit
    switch (key) {
    case ui::vbKeyBack: {
        const QString t = flxSummary->Text();
        if (t.isEmpty())
            return;   // nothing to take away
        // Backspace removes the cell's last character and opens the editor on what is left, so
        // "abc" becomes "ab".
        flxSummary->setText(t.left(t.size() - 1));
        ShowCellEditor();
        break;
    }
    case ui::vbKeyReturn:
        MoveToNextCell();
        break;
    // Escape does nothing here, because no editor is open whose changes could be undone.
    case ui::vbKeyEscape:
        break;
    default:
        // Other control characters are ignored. A printable key replaces the whole cell text with
        // that one character and opens the editor after it.
        if (key < 32)
            return;
        flxSummary->setText(QString(QChar(key)));
        ShowCellEditor();
        break;
    }
}

void frmFinal::ShowCellEditor()
{
    ui::FlexGrid* g = flxSummary;
    // The cell's position is in twips relative to the grid. It is converted to pixels and offset
    // by the grid's top-left corner within the frame the editor shares with it.
    const QPoint at = g->geometry().topLeft() + QPoint(ui::twipsToPx(g->CellLeft()), ui::twipsToPx(g->CellTop()));
    T1->setGeometry(QRect(at, QSize(ui::twipsToPx(g->CellWidth()), ui::twipsToPx(g->CellHeight()))));
    // Typing stops at 20 characters; a longer stored value is shown whole and
    // kept, never cut by the editor (and saved cut).
    T1->setMaxLength(qMax(20, int(g->Text().size())));
    T1->setText(g->Text());
    T1->show();
    T1->raise();
    // The caret goes to the end, so typing carries on after the existing text.
    T1->setCursorPosition(T1->text().size());
    T1->setFocus();
}

void frmFinal::MoveToNextCell()
{
    ui::FlexGrid* g = flxSummary;
    g->setHighLight(0);
    if (g->Col() < g->Cols() - 1) {
        // From column 2 Enter skips column 3, so the drug name is passed over: 2 goes to 4, and 4
        // goes to 5.
        g->setCol(g->Col() == 2 ? 4 : g->Col() + 1);
    } else if (g->Row() < g->Rows() - 1) {
        g->setRow(g->Row() + 1);
        if (AutoReturn->isChecked())
            g->setCol(2);
    }
    g->setHighLight(1);
}

void frmFinal::flxSummary_MouseDown(int Button, int Shift, int x, int y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    T1->hide();
    // Only the right button (2) moves the selection, and only when the click is on the header row
    // or the first column.
    if (Button != 2)
        return;
    const int row = flxSummary->MouseRow();
    const int col = flxSummary->MouseCol();
    if (row != 0 && col != 0)
        return;
    if (flxSummary->Rows() < 2 || flxSummary->Cols() < 2)
        return;
    // A click on the header selects row 1 and a click on column 0 selects column 1, keeping the
    // selection off row 0 and column 0.
    flxSummary->setCol(col == 0 ? 1 : col);
    flxSummary->setRow(row == 0 ? 1 : row);
}

void frmFinal::T1_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    ui::FlexGrid* g = flxSummary;
    const int caret = T1->cursorPosition();
    switch (KeyCode) {
    case ui::vbKeyEscape:
        // Escape puts back the text the cell had on entry; the Change handler copies it into the
        // cell as well.
        T1->setText(g->Tag);
        T1->setCursorPosition(T1->text().size());
        KeyCode = 0;
        break;
    case ui::vbKeyLeft:
        // Left and Right leave the cell only when the caret is already at the text's edge;
        // otherwise they move the caret inside the editor.
        if (caret != 0)
            return;
        KeyCode = 0;
        // From column 1, Left wraps to the last column of the row above; on row 1, column 1 it
        // stays put. Right, by contrast, wraps to column 1 of the next row.
        if (g->Col() > 1) {
            g->setCol(g->Col() - 1);
        } else if (g->Row() > 1) {
            g->setRow(g->Row() - 1);
            g->setCol(g->Cols() - 1);
        }
        break;
    case ui::vbKeyUp:
        // Up and Down change rows whatever the caret position, never above row 1 or below the last
        // row.
        KeyCode = 0;
        if (g->Row() > 1)
            g->setRow(g->Row() - 1);
        break;
    case ui::vbKeyRight:
        if (caret != T1->text().size())
            return;
        KeyCode = 0;
        if (g->Col() < g->Cols() - 1) {
            g->setCol(g->Col() + 1);
        } else if (g->Row() < g->Rows() - 1) {
            g->setRow(g->Row() + 1);
            g->setCol(1);
        }
        break;
    case ui::vbKeyDown:
        KeyCode = 0;
        if (g->Row() < g->Rows() - 1)
            g->setRow(g->Row() + 1);
        break;
    default:
        break;
    }
}

void frmFinal::T1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;   // its KeyDown brought the cell back; the window does not see it
        return;
    }
    if (KeyAscii != ui::vbKeyReturn)
        return;   // the editor takes the key; the cell follows its text
    // Enter commits the editor's text to the cell, closes the editor and moves on just as Enter in
    // the grid does.
    KeyAscii = 0;
    flxSummary->setText(T1->text());
    T1->hide();
    MoveToNextCell();
    flxSummary->setFocus();
}

void frmFinal::cmdSummary_Click(int index)
{
    // Index 0 exits, 1 saves and confirms, and 2 saves and then prints.
    if (index == 0) {
        cmdExit_Click();
        return;
    }
    QString error;
    bool saved = false;
    if (!Global::DbConnection) {
        error = QStringLiteral("The program is not connected to the database.");
    } else if (!Global::HemoMain) {
        error = QStringLiteral("The dialysis component is not available.");
    } else {
        // A missing connection or dialysis component is reported with the same prefix as a failed
        // save, and the grid is kept either way.
        saved = SummaryOfMedicines::Save(*Global::DbConnection, *Global::HemoMain, txtId->text(),
                                         SummaryOfMedicines::LinesOf(*flxSummary), &error);
    }
    if (!saved) {
        // the grid keeps the nurse's corrections for another try
        ui::MsgBox(SummaryOfMedicines::SaveErrorPrefix + error);
        return;
    }
    // The saved state is updated only after the save has succeeded.
    m_summaryAsSaved = SummaryOfMedicines::LinesOf(*flxSummary);
    if (index == 1) {
        ui::MsgBox(SummaryOfMedicines::SavedMessage, ui::vbInformation, QStringLiteral("Message"));
        return;
    }
    // Printing runs only after a successful save, and it goes through ui::guarded.
    ui::guarded([this] {
        // The report gets the admission number, patient, age, room and doctor as the header boxes
        // show them.
        Module1::OpenUnitReport(Module1::ReportPath(SummaryOfMedicines::ReportFile),
                                { txtId->text(), txtPatient->text(), txtAge->text(), txtRoom->text(),
                                  txtDoctor1->text() });
        Module1::ShowReportViewer(false, SummaryOfMedicines::ViewerCaption, false);
    });
}
