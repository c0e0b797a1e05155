/*
 * Builds and drives the result tabs of a patient's workstation window: eight pages (X-ray,
 * ultrasound, CT, laboratory, heart station, rehabilitation, nuclear, pulmonary), each a list grid
 * with detail boxes and buttons. Choosing a tab runs that page's loader only while its reload flag
 * is set, and the flag is cleared once the load succeeds. A loader fills the grid from a stored
 * procedure or the result-inquiry component and records the number of data rows in m_records. A
 * row click goes through clickedDataRow, which records m_selected, and then copies that row's
 * cells into the detail boxes, so print and view actions need a load followed by a click. The
 * three radiology pages share one set of code driven by the Radiology record, and the nuclear and
 * pulmonary pages share another.
 */
#include "ResultsPages.h"
#include "ResultList.h"
#include "ResultPrints.h"
#include "platform/format/RtfText.h"
#include "common/CurrentPatient.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/LabResultViewer.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/ResultInquiry.h"
#include "platform/components/SessionConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "workstation/frmFinal.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Column layout of the radiology lists; loadRadiology appends an Idnum column. Column 0 holds no
// field: every read below takes field k of a Fill list from column k+1, so trans. no is in column
// 1, the interpretation in 8 and Idnum in 9.
const QString kRadiologyFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
    "|<DR. Middlename |<Interpretation ");
const QVector<int> kRadiologyWidths = { 1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500, 1500 };

// Lab list layout. Its headed columns end at 5, so the sixth field, Reference, lands in column 6,
// one of the seven columns Get_LabResults asks for, and mshflexLab_Click reads the CS number from
// there.
const QString kLabFormat = QStringLiteral(
    " |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name               |<Section Name             ");
const QVector<int> kLabWidths = { 1000, 2000, 1000, 4000, 2000, 1000 };

// Columns 1 to 7 hold request no., exam name, trans. date, result date, form, and the attending
// doctor's and cardiologist's codes. mshflexHeart_Click turns the two codes into names, and View
// passes the form, request no. and cardiologist code to ResultPrints.
const QString kHeartFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<FORM |<ATTN. DOCTOR             "
    "|<CARDIOLOGIST             |");
const QVector<int> kHeartWidths = { 1000, 3000, 2000, 2000, 1000, 4000, 4000 };

// Shared by the nuclear and pulmonary lists. Unlike the radiology layout it has no Idnum column,
// and the interpretation in column 8 is shown as plain text.
const QString kTwinFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
    "|<DR. Middlename |<Interpretation");
const QVector<int> kTwinWidths = { 1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500 };

// Columns 5 to 7 (result, initial evaluation, endorsement) feed the three text boxes of the
// rehabilitation page in that order.
const QString kPTFormat = QStringLiteral(" |<REF. NO |<REQ. NO |<EXAM. NAME |<RESULT DATE |<RESULT |<INITIALEVALUATION |<ENDORSEMENT ");
const QVector<int> kPTWidths = { 1000, 1000, 2500, 1200, 2000, 2000, 2000 };

// Connection string of the signed-in user's SQL connection, handed to the result-inquiry
// component. With nobody signed in it throws a DbError, so the calling action stops before any
// component call is made.
QString connectionString()
{
    if (!Global::CurrentUser)
        throw db::DbError(QStringLiteral("No user is signed in."));
    return Global::CurrentUser->SQLConnection().ConnectionString();
}

// A value box: a bordered label in the window's background colour.
QLabel* valueBox(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(140);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel* caption(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A text box for an interpretation or result; locked makes it read-only. buildTwinPage turns
// rich-text input back off for its own boxes.
QTextEdit* memo(const QString& name, bool locked, QWidget* parent)
{
    auto* t = new QTextEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(locked);
    t->setAcceptRichText(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return t;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    return b;
}

// An icon-only button with an Exit tooltip. Every exit button built here reaches exitWorkstation
// through its page's handler.
QPushButton* exitButton(const QString& name, QWidget* parent)
{
    auto* b = button(name, QString(), parent);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCloseButton));
    b->setToolTip(QStringLiteral("Exit"));
    return b;
}

// A grid's row chosen by a click or by keys.
void onClick(ui::FlexGrid* grid, ResultsPages* pages, void (ResultsPages::*slot)())
{
    // slot is a pointer to a member function, so one helper wires every page's row handler, and a
    // row chosen by mouse or by keys runs the same handler under ui::guarded.
    ui::onRowChosen(grid, pages, [pages, slot] { ui::guarded([&] { (pages->*slot)(); }); });
}

} // namespace

// What sets the three radiology pages apart.
struct ResultsPages::Radiology {
    ui::FlexGrid* grid;
    QTextEdit* interp;
    // Points at the page's member vector (Refresh, Exit, Print at indexes 0 to 2), so loaders and
    // click handlers can switch the Print button through the record.
    QVector<QPushButton*>* buttons;
    // Indexes into the 36 shared lblXrayInfo labels; captions[i] is laid out beside values[i].
    int captions[6];     // trans. no, trans. date, result date, exam name, films, doctor
    int values[6];
    // Stored procedure that lists the page's results; loadRadiology calls it with the hospital
    // number from txtPno.
    const char* proc;
    bool middleName;     // the list has the doctor's middle name (not the X-ray list)
};

// Copies the page's widget pointers into a record, so it gives usable values only after
// buildRadiologyPage has assigned them. const_cast lets this const method hand out a writable
// pointer to the button vector. X-ray uses labels 0 to 11, ultrasound 12 to 23 and CT 24 to 35;
// ultrasound and CT number their pairs in reverse order.
ResultsPages::Radiology ResultsPages::radiology(Page page) const
{
    auto* self = const_cast<ResultsPages*>(this);
    switch (page) {
    case PageUltra:
        return { mshflexUltra, txtUltraInterp, &self->cmdResultU, { 23, 22, 21, 20, 19, 18 },
                 { 17, 16, 15, 14, 13, 12 }, "Velmora..spkidney_getultra", true };
    case PageCT:
        return { mshflexCT, txtCTInterp, &self->cmdCTexit, { 35, 34, 33, 32, 31, 30 }, { 29, 28, 27, 26, 25, 24 },
                 "Velmora..spKidney_GetCT", true };
    // X-ray is the default case; every caller passes one of the three radiology pages.
    default:
        return { mshflexXray, txtXrayInterp, &self->cmdResultX, { 0, 1, 2, 3, 4, 5 }, { 6, 7, 8, 9, 10, 11 },
                 "Velmora..spkidney_getxray", false };
    }
}

ResultsPages::ResultsPages(frmFinal* owner, ui::TabControl* tab) : QObject(owner), m_owner(owner), m_tab(tab)
{
    setObjectName(QStringLiteral("ResultsPages"));
    // Tabs are added in the order of the Page values, so pages[PageX] is that page's widget and
    // m_tab->Tab() can be compared with a Page directly.
    const char* const captions[] = { "&X-ray", "&Ultrasound", "CT-Scan", "La&boratory", "Heart Station",
                                     "Rehab. Medicine", "Nuclear", "Pulmonary" };
    QVector<QWidget*> pages;
    for (const char* c : captions)
        pages << tab->AddTab(QString::fromLatin1(c));

    // Must be sized before the radiology builders, which assign into these 36 slots by index.
    lblXrayInfo.resize(36);
    buildRadiologyPage(PageXray, pages[PageXray]);
    buildRadiologyPage(PageUltra, pages[PageUltra]);
    buildRadiologyPage(PageCT, pages[PageCT]);
    buildLabPage(pages[PageLab]);
    buildHeartPage(pages[PageHeart]);
    buildPTPage(pages[PagePT]);
    buildTwinPage(PageNuclear, pages[PageNuclear]);
    buildTwinPage(PagePulmo, pages[PagePulmo]);

    // The constructor itself runs no query; lists load when a tab is clicked, through the reload
    // flags.
    connect(tab, &ui::TabControl::Click, this, &ResultsPages::tabSSTab2_Click);
}

// ---------------------------------------------------------------------------
// building the pages

void ResultsPages::buildRadiologyPage(Page page, QWidget* w)
{
    // Each of these arrays is indexed by the Page value, in X-ray, ultrasound, CT order.
    static const char* const gridNames[] = { "mshflexXray", "mshflexUltra", "mshflexCT" };
    static const char* const frameNames[] = { "fraXray", "fraUltra", "fraCT" };
    static const char* const interpNames[] = { "txtXrayInterp", "txtUltraInterp", "txtCTInterp" };
    static const char* const buttonNames[] = { "cmdResultX", "cmdResultU", "cmdCTexit" };
    static const char* const doctor[] = { "Radiologist", "Sonologist", "Radiologist" };

    auto* grid = new ui::FlexGrid(QString::fromLatin1(gridNames[page]), w);
    auto* frame = new QGroupBox(QStringLiteral("Interpretation"), w);
    frame->setObjectName(QString::fromLatin1(frameNames[page]));
    auto* interp = memo(QString::fromLatin1(interpNames[page]), true, frame);
    (new QVBoxLayout(frame))->addWidget(interp);
    QVector<QPushButton*> buttons;
    const QString arrayName = QString::fromLatin1(buttonNames[page]);
    // The names follow an indexed control array: 0 Refresh, 1 Exit, 2 Print, the same index the
    // button's handler receives.
    buttons << button(QStringLiteral("%1(0)").arg(arrayName), QStringLiteral("Re&fresh"), w)
            << exitButton(QStringLiteral("%1(1)").arg(arrayName), w)
            << button(QStringLiteral("%1(2)").arg(arrayName), QStringLiteral("Pri&nt"), w);
    // Print needs a selected result: off until a row is clicked.
    buttons[2]->setEnabled(false);

    // The members must be set before radiology(page) below, because the record it returns copies
    // these pointers.
    switch (page) {
    case PageUltra:
        mshflexUltra = grid, fraUltra = frame, txtUltraInterp = interp, cmdResultU = buttons;
        break;
    case PageCT:
        mshflexCT = grid, fraCT = frame, txtCTInterp = interp, cmdCTexit = buttons;
        break;
    default:
        mshflexXray = grid, fraXray = frame, txtXrayInterp = interp, cmdResultX = buttons;
        break;
    }
    const Radiology r = radiology(page);
    const QString texts[] = { QStringLiteral("Trans. No."), QStringLiteral("Trans.Date"), QStringLiteral("Result Date"),
                              QStringLiteral("Exam. Name"), QStringLiteral("No. of Films"),
                              QString::fromLatin1(doctor[page]) };
    auto* details = new QGridLayout;
    // Row i pairs caption captions[i] with value box values[i]; for ultrasound, row 0 puts Trans.
    // No. in lblXrayInfo(23) beside value box lblXrayInfo(17).
    for (int i = 0; i < 6; ++i) {
        lblXrayInfo[r.captions[i]] = caption(QStringLiteral("lblXrayInfo(%1)").arg(r.captions[i]), texts[i], w);
        lblXrayInfo[r.values[i]] = valueBox(QStringLiteral("lblXrayInfo(%1)").arg(r.values[i]), w);
        details->addWidget(lblXrayInfo[r.captions[i]], i, 0);
        details->addWidget(lblXrayInfo[r.values[i]], i, 1);
    }
    // Row 6 takes the spare height, so the six detail rows stay packed at the top.
    details->setRowStretch(6, 1);

    auto* g = new QGridLayout(w);
    g->addWidget(heading(QStringLiteral("List of Examinations"), w), 0, 0, 1, 2);
    g->addWidget(grid, 1, 0, 1, 2);
    g->addLayout(details, 2, 0);
    g->addWidget(frame, 2, 1);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    for (QPushButton* p : buttons)
        b->addWidget(p);
    g->addLayout(b, 3, 0, 1, 2);
    // The list gets three parts of the spare height and the details-plus-interpretation row two;
    // the interpretation column takes the spare width.
    g->setRowStretch(1, 3);
    g->setRowStretch(2, 2);
    g->setColumnStretch(1, 1);

    // Indexed by page like the name arrays above.
    void (ResultsPages::*clicks[])() = { &ResultsPages::mshflexXray_Click, &ResultsPages::mshflexUltra_Click,
                                         &ResultsPages::mshflexCT_Click };
    onClick(grid, this, clicks[page]);
    // Each button's lambda captures its own index and the page, so one body serves all three
    // radiology pages.
    for (int i = 0; i < 3; ++i)
        connect(buttons[i], &QPushButton::clicked, this, [this, page, i] {
            if (page == PageXray)
                cmdResultX_Click(i);
            else if (page == PageUltra)
                cmdResultU_Click(i);
            else
                cmdCTexit_Click(i);
        });
}

void ResultsPages::buildLabPage(QWidget* w)
{
    // View starts disabled; mshflexLab_Click enables it only for a data row, and each load turns
    // it off again.
    mshflexLab = new ui::FlexGrid(QStringLiteral("mshflexLab"), w);
    cmdLabView = button(QStringLiteral("cmdLabView"), QStringLiteral("&View"), w);
    cmdLabView->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdLabView->setEnabled(false);
    // Index 0 is Exit and 1 Refresh; they are laid out in reverse, so Refresh shows left of Exit.
    cmdExitResultL << exitButton(QStringLiteral("cmdExitResultL(0)"), w)
                   << button(QStringLiteral("cmdExitResultL(1)"), QStringLiteral("Re&fresh"), w);
    auto* v = new QVBoxLayout(w);
    v->addWidget(heading(QStringLiteral("List of Examinations"), w));
    v->addWidget(mshflexLab, 1);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(cmdLabView);
    b->addWidget(cmdExitResultL[1]);
    b->addWidget(cmdExitResultL[0]);
    v->addLayout(b);
    onClick(mshflexLab, this, &ResultsPages::mshflexLab_Click);
    connect(cmdLabView, &QPushButton::clicked, this, [this] { cmdLabView_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdExitResultL[i], &QPushButton::clicked, this, [this, i] { cmdExitResultL_Click(i); });
}

void ResultsPages::buildHeartPage(QWidget* w)
{
    mshflexHeart = new ui::FlexGrid(QStringLiteral("mshflexHeart"), w);
    fraHeart = new QGroupBox(w);
    fraHeart->setObjectName(QStringLiteral("fraHeart"));
    // Slots 0 to 5 are captions and 6 to 11 their value boxes; caption i pairs with value i+6.
    lblHEart.resize(12);
    const char* const texts[] = { "Request No.", "Exam. Date", "Result Date", "Exam. Name", "Attending Doctor",
                                  "Cardiologist" };
    auto* d = new QGridLayout(fraHeart);
    for (int i = 0; i < 6; ++i) {
        lblHEart[i] = caption(QStringLiteral("lblHEart(%1)").arg(i), QString::fromLatin1(texts[i]), fraHeart);
        lblHEart[i + 6] = valueBox(QStringLiteral("lblHEart(%1)").arg(i + 6), fraHeart);
        // Two columns of three pairs: caption i goes to row i%3, grid column (i/3)*2. For example
        // i=4, Attending Doctor, lands in row 1, column 2, with its value box lblHEart(10) in
        // column 3.
        d->addWidget(lblHEart[i], i % 3, (i / 3) * 2);
        d->addWidget(lblHEart[i + 6], i % 3, (i / 3) * 2 + 1);
    }
    d->setColumnStretch(1, 1);
    d->setColumnStretch(3, 1);
    // Index 0 Exit, 1 Refresh, 2 View (which prints); shown in the order View, Refresh, Exit.
    cmdExitResultE << exitButton(QStringLiteral("cmdExitResultE(0)"), w)
                   << button(QStringLiteral("cmdExitResultE(1)"), QStringLiteral("Re&fresh"), w)
                   << button(QStringLiteral("cmdExitResultE(2)"), QStringLiteral("&View"), w);
    auto* v = new QVBoxLayout(w);
    v->addWidget(heading(QStringLiteral("List of Examinations"), w));
    v->addWidget(mshflexHeart, 1);
    v->addWidget(fraHeart);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(cmdExitResultE[2]);
    b->addWidget(cmdExitResultE[1]);
    b->addWidget(cmdExitResultE[0]);
    v->addLayout(b);
    onClick(mshflexHeart, this, &ResultsPages::mshflexHeart_Click);
    for (int i = 0; i < 3; ++i)
        connect(cmdExitResultE[i], &QPushButton::clicked, this, [this, i] { cmdExitResultE_Click(i); });
}

// The rehabilitation page has no buttons: its list is loaded from the tab dispatcher, and a row
// click fills the three boxes.
void ResultsPages::buildPTPage(QWidget* w)
{
    mshflexPT = new ui::FlexGrid(QStringLiteral("mshflexPT"), w);
    lblPT = heading(QStringLiteral("List of Examinations"), w);
    lblPT->setObjectName(QStringLiteral("lblPT"));
    const char* const titles[] = { "Result", "Initial Evaluation", "Endorsement" };
    auto* frames = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* f = new QGroupBox(QString::fromLatin1(titles[i]), w);
        f->setObjectName(QStringLiteral("fraPT(%1)").arg(i));
        auto* t = memo(QStringLiteral("txtPT(%1)").arg(i), true, f);
        (new QVBoxLayout(f))->addWidget(t);
        fraPT << f;
        txtPT << t;
        frames->addWidget(f);
    }
    auto* v = new QVBoxLayout(w);
    v->addWidget(lblPT);
    v->addWidget(mshflexPT, 3);
    v->addLayout(frames, 2);
    onClick(mshflexPT, this, &ResultsPages::mshflexPT_Click);
}

void ResultsPages::buildTwinPage(Page page, QWidget* w)
{
    const bool nuclear = page == PageNuclear;
    const QString infoName = nuclear ? QStringLiteral("lblNuclearInfo") : QStringLiteral("lblPulmoInfo");
    auto* grid = new ui::FlexGrid(nuclear ? QStringLiteral("mshflexNuclear") : QStringLiteral("mshflexPulmo"), w);
    auto* frame = new QGroupBox(QStringLiteral("Interpretation"), w);
    frame->setObjectName(nuclear ? QStringLiteral("fraInterpretation") : QStringLiteral("fraPulmo"));
    // Both boxes only show the released interpretation: typing would change nothing that is kept.
    auto* interp = memo(nuclear ? QStringLiteral("txtNucInterp") : QStringLiteral("txtPulmoInterpretation"), true,
                        frame);
    interp->setAcceptRichText(false);
    (new QVBoxLayout(frame))->addWidget(interp);
    // Slots 0 to 4 hold captions and 5 to 9 value boxes.
    QVector<QLabel*> info(10);
    // caption index beside each value box 5..9
    const int captionOf[] = { 0, 2, 4, 1, 3 };
    const char* const nuclearTexts[] = { "Trans. No.", "Exam. Name", "Trans. Date", "Attending Dr.", "Result Date" };
    const char* const pulmoTexts[] = { "Trans. No.", "Trans. Date", "Result Date", "Exam. Name", "Doctor" };
    auto* details = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        // Nuclear keeps its caption numbers while the rows follow the pulmonary order. Row 1 shows
        // caption 2, Trans. Date, beside value box 6, which twinClick fills with the trans. date;
        // for pulmonary the caption index is just the row.
        const int capIndex = nuclear ? captionOf[i] : i;
        const char* text = nuclear ? nuclearTexts[capIndex] : pulmoTexts[capIndex];
        info[capIndex] = caption(QStringLiteral("%1(%2)").arg(infoName).arg(capIndex), QString::fromLatin1(text), w);
        info[i + 5] = valueBox(QStringLiteral("%1(%2)").arg(infoName).arg(i + 5), w);
        details->addWidget(info[capIndex], i, 0);
        details->addWidget(info[i + 5], i, 1);
    }
    details->setRowStretch(5, 1);
    const QString buttonName = nuclear ? QStringLiteral("cmdNuclear") : QStringLiteral("cmdPulmo");
    QVector<QPushButton*> buttons;
    buttons << button(QStringLiteral("%1(0)").arg(buttonName), QStringLiteral("Re&fresh"), w)
            << exitButton(QStringLiteral("%1(1)").arg(buttonName), w);

    auto* g = new QGridLayout(w);
    g->addWidget(heading(QStringLiteral("List of Examinations"), w), 0, 0, 1, 2);
    g->addWidget(grid, 1, 0, 1, 2);
    g->addLayout(details, 2, 0);
    g->addWidget(frame, 2, 1);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(buttons[0]);
    b->addWidget(buttons[1]);
    g->addLayout(b, 3, 0, 1, 2);
    g->setRowStretch(1, 3);
    g->setRowStretch(2, 2);
    g->setColumnStretch(1, 1);

    // The members are stored only after the layout is built, and only the matching grid's click
    // handler is connected.
    if (nuclear) {
        mshflexNuclear = grid, fraInterpretation = frame, txtNucInterp = interp, lblNuclearInfo = info,
        cmdNuclear = buttons;
        onClick(grid, this, &ResultsPages::mshflexNuclear_Click);
    } else {
        mshflexPulmo = grid, fraPulmo = frame, txtPulmoInterpretation = interp, lblPulmoInfo = info,
        cmdPulmo = buttons;
        onClick(grid, this, &ResultsPages::mshflexPulmo_Click);
    }
    // Index 0 Refresh and 1 Exit, the reverse of the lab and heart pages.
    for (int i = 0; i < 2; ++i)
        connect(buttons[i], &QPushButton::clicked, this, [this, nuclear, i] {
            if (nuclear)
                cmdNuclear_Click(i);
            else
                cmdPulmo_Click(i);
        });
}

// ---------------------------------------------------------------------------
// the dispatcher and shared steps

void ResultsPages::tabSSTab2_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    bool* flag = nullptr;
    void (ResultsPages::*loader)() = nullptr;
    // Tab indexes follow the Page values, since the tabs were added in that order. CT and
    // rehabilitation keep their flags on the owner window; the other pages use CurrentPatient's
    // static flags.
    switch (m_tab->Tab()) {
    case PageXray: flag = &CurrentPatient::ReloadXrayResults, loader = &ResultsPages::Get_XrayResults; break;
    case PageUltra: flag = &CurrentPatient::ReloadUltrasoundResults, loader = &ResultsPages::Get_UltrasoundResults; break;
    case PageCT: flag = &m_owner->ReloadCTResults, loader = &ResultsPages::Get_CTResults; break;
    case PageLab: flag = &CurrentPatient::ReloadLabResults, loader = &ResultsPages::Get_LabResults; break;
    case PageHeart: flag = &CurrentPatient::ReloadHeartResults, loader = &ResultsPages::Get_HeartResults; break;
    case PagePT: flag = &m_owner->ReloadPTResults, loader = &ResultsPages::Get_PTResults; break;
    case PageNuclear: flag = &CurrentPatient::ReloadNuclearResults, loader = &ResultsPages::Get_NuclearResults; break;
    case PagePulmo: flag = &CurrentPatient::ReloadPulmoResults, loader = &ResultsPages::Get_PulmoResults; break;
    default: return;
    }
    // A list that failed to load stays due, so that the next visit tries again.
    if (*flag && ui::guarded([&] { (this->*loader)(); }))
        *flag = false;
}

// Row 0 is the header, and data rows are 1 to m_records[page]; anything else gives 0. For example,
// with 3 records row 4 gives 0, and after an empty load (0 records) even row 1 gives 0. The result
// is kept in m_selected[page] for later print and view checks.
int ResultsPages::clickedDataRow(Page page, ui::FlexGrid* grid)
{
    const int row = grid->Row();
    const int selected = row >= 1 && row <= m_records[page] ? row : 0;
    m_selected[page] = selected;
    return selected;
}

// Runs proc with the patient's txtId value, unlike the radiology lists, which use the hospital
// number from txtPno.
void ResultsPages::fillByAdmission(Page page, ui::FlexGrid* grid, const QString& proc, const QStringList& fields)
{
    db::Recordset rs = Global::Session().Execute(db::SpCall(proc, { m_owner->txtId->text() }));
    // No result: one blank row that takes no click.
    grid->setEnabled(!rs.EOF_());
    // m_records comes from Fill's count, which is how clickedDataRow knows which rows are data.
    m_records[page] = ResultList::Fill(grid, rs, fields);
}

// Closes through the owner's own Exit handler, so each page's Exit acts like the window's.
void ResultsPages::exitWorkstation()
{
    m_owner->cmdExit_Click();
}

// ---------------------------------------------------------------------------
// radiology

void ResultsPages::Get_XrayResults() { loadRadiology(PageXray); }
void ResultsPages::Get_UltrasoundResults() { loadRadiology(PageUltra); }
void ResultsPages::Get_CTResults() { loadRadiology(PageCT); }

void ResultsPages::loadRadiology(Page page)
{
    const Radiology r = radiology(page);
    // Nothing is selected in a list being loaded: its print waits for a click.
    m_selected[page] = 0;
    m_records[page] = 0;
    (*r.buttons)[2]->setEnabled(false);
    // On an X-ray load the value boxes and interpretation are cleared here; ultrasound and CT
    // clear only their interpretation box, after SetUp.
    if (page == PageXray) {
        for (int i = 6; i <= 17; ++i)
            lblXrayInfo[i]->clear();
        for (int i = 24; i <= 29; ++i)
            lblXrayInfo[i]->clear();
        txtXrayInterp->clear();
    }
    const QString format = kRadiologyFormat + (page == PageXray ? QStringLiteral("| <Idnum") : QStringLiteral("|<Idnum"));
    // Ten columns: the nine of the format plus Idnum.
    ResultList::SetUp(r.grid, 10, format, kRadiologyWidths);
    if (page != PageXray)
        r.interp->clear();

    // Radiology lists are queried by the hospital number in txtPno.
    db::Recordset rs = Global::Session().Execute(db::SpCall(QString::fromLatin1(r.proc), { m_owner->txtPno->text() }));
    // X-ray passes an empty name in the middle-name slot, which keeps the interpretation in column
    // 8 and IdNum in column 9 on all three pages.
    m_records[page] = ResultList::Fill(
        r.grid, rs,
        { QStringLiteral("TRANS. NO"), QStringLiteral("EXAM. NAME"), QStringLiteral("TRANS. DATE"),
          QStringLiteral("RESULT DATE"), QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. FIRSTNAME"),
          r.middleName ? QStringLiteral("Dr. MiddleName") : QString(), QStringLiteral("INTERPRETATION"),
          QStringLiteral("IdNum") });
    // The list shows an interpretation's words; its box shows it as it was stored.
    QStringList& stored = m_interpretations[page];
    // Rebuilt on each load: entry row-1 holds that row's original cell text. Text that is not RTF
    // is kept, and stays in the grid, unchanged.
    stored.clear();
    for (int row = 1; row <= m_records[page]; ++row) {
        const QString text = r.grid->TextMatrix(row, 8);
        stored << text;
        if (RtfText::isRtf(text))
            r.grid->setTextMatrix(row, 8, RtfText::toPlainText(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
}

void ResultsPages::mshflexXray_Click() { radiologyClick(PageXray); }
void ResultsPages::mshflexUltra_Click() { radiologyClick(PageUltra); }
void ResultsPages::mshflexCT_Click() { radiologyClick(PageCT); }

void ResultsPages::radiologyClick(Page page)
{
    const Radiology r = radiology(page);
    const int row = clickedDataRow(page, r.grid);
    (*r.buttons)[2]->setEnabled(row > 0);
    for (int i : { 0, 1, 2, 3, 4, 5 })
        lblXrayInfo[r.values[i]]->clear();
    r.interp->clear();
    // A header or blank row leaves every detail box and the interpretation empty.
    if (row == 0)
        return;
    // Columns 1, 3, 4 and 2 go to trans. no, trans. date, result date and exam name. The doctor
    // box reads last , first middle from columns 5 to 7.
    lblXrayInfo[r.values[0]]->setText(r.grid->TextMatrix(row, 1));
    lblXrayInfo[r.values[1]]->setText(r.grid->TextMatrix(row, 3));
    lblXrayInfo[r.values[2]]->setText(r.grid->TextMatrix(row, 4));
    lblXrayInfo[r.values[3]]->setText(r.grid->TextMatrix(row, 2));
    lblXrayInfo[r.values[5]]->setText(r.grid->TextMatrix(row, 5) + QStringLiteral(" , ") + r.grid->TextMatrix(row, 6)
                                      + QLatin1Char(' ') + r.grid->TextMatrix(row, 7));
    // value() gives an empty string when row-1 is past the stored list.
    RtfText::setTextRTF(r.interp, m_interpretations[page].value(row - 1));
    // The number of films, as the result's print gives it.
    ui::guarded([&] {
        // The films box was cleared above, so if this lookup throws it stays empty while the other
        // boxes keep their text. The lookup uses the trans. no, the IdNum in column 9 and the
        // section's code.
        if (!Global::ResultInquiry)
            throw db::DbError(QStringLiteral("The result inquiry component is not available."));
        lblXrayInfo[r.values[4]]->setText(Global::ResultInquiry->GetRadiologyFilms(
            connectionString(), r.grid->TextMatrix(row, 1), r.grid->TextMatrix(row, 9),
            ResultPrints::Section(page).code));
    });
}

void ResultsPages::cmdResultX_Click(int index) { radiologyButton(PageXray, index); }
void ResultsPages::cmdResultU_Click(int index) { radiologyButton(PageUltra, index); }
void ResultsPages::cmdCTexit_Click(int index) { radiologyButton(PageCT, index); }

void ResultsPages::radiologyButton(Page page, int index)
{
    // Exit runs outside ui::guarded. Refresh reloads the list, which also clears the selection and
    // disables Print.
    if (index == 1) {
        exitWorkstation();
        return;
    }
    ui::guarded([&] {
        if (index == 0)
            loadRadiology(page);
        else if (index == 2)
            printRadiology(page);
    });
}

void ResultsPages::printRadiology(Page page)
{
    const Radiology r = radiology(page);
    const int row = m_selected[page];
    // m_selected is checked here as well, even though the Print button is disabled while nothing
    // is selected.
    if (row == 0) {
        ui::MsgBox(QStringLiteral("Please select a result in the list first."), ui::vbInformation + ui::vbOKOnly,
                   QStringLiteral("Message"));
        return;
    }
    // Every value of the result comes from the selected row itself.
    ResultPrints::RadiologyResult result;
    result.transactionNumber = r.grid->TextMatrix(row, 1);
    result.resultDate = r.grid->TextMatrix(row, 4);
    result.admissionNumber = r.grid->TextMatrix(row, 9);
    // An empty employee code is passed when nobody is signed in.
    const QString employee = Global::CurrentUser ? Global::CurrentUser->EmployeeCode() : QString();
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("radioresult.rpt")),
                        ResultPrints::RadiologyValues(ResultPrints::Section(page), Global::HospitalName,
                                                      Global::HospitalAddress, employee, result));
    // The interpretation prints as the row holds it, rich text without its formatting.
    if (reports::FormulaField* f = Module1::CurrentReport->formulaField(QStringLiteral("Interpretation")))
        f->setText(ResultPrints::InterpretationText(r.grid->TextMatrix(row, 8)));
    // The report is shown only after its Interpretation formula has been set; when the report has
    // no such field, nothing is set.
    Module1::ShowReportViewer(false, QStringLiteral("Radiology Test"), true);
}

// ---------------------------------------------------------------------------
// laboratory

void ResultsPages::Get_LabResults()
{
    m_selected[PageLab] = 0;
    m_records[PageLab] = 0;
    // View needs a selected result: off until a row is clicked.
    cmdLabView->setEnabled(false);
    // Seven columns: the six of the format plus column 6, which has no heading and receives
    // Reference.
    ResultList::SetUp(mshflexLab, 7, kLabFormat, kLabWidths);
    // Throwing here leaves the list set up but empty, with m_records 0 and View disabled.
    if (!Global::ResultInquiry)
        throw db::DbError(QStringLiteral("The result inquiry component is not available."));
    // Lab results come from the result-inquiry component by txtId and the Laboratory section, not
    // from a stored procedure.
    db::Recordset rs = Global::ResultInquiry->GetResults(connectionString(), m_owner->txtId->text(),
                                                         QString::fromLatin1(components::ResultInquiry::Laboratory));
    m_records[PageLab] = ResultList::Fill(
        mshflexLab, rs,
        { QStringLiteral("RequestNum"), QStringLiteral("ResultDate"), QStringLiteral("LabExamID"),
          QStringLiteral("LabExam"), QStringLiteral("SectionName"), QStringLiteral("Reference") });
}

void ResultsPages::mshflexLab_Click()
{
    // Cleared first, so it stays empty for a header or blank row; otherwise it holds column 6, the
    // Reference field.
    LabCSNumber.clear();
    const int row = clickedDataRow(PageLab, mshflexLab);
    cmdLabView->setEnabled(row > 0);
    if (row > 0)
        LabCSNumber = mshflexLab->TextMatrix(row, 6).trimmed();
}

void ResultsPages::cmdLabView_Click()
{
    ui::guarded([this] {
        // A result must have been chosen since the list was loaded; both numbers
        // then come from the list's current row.
        const int row = mshflexLab->Row();
        // After a refresh m_selected is 0, so View reports no selection until a row is clicked
        // again.
        if (m_selected[PageLab] == 0 || row < 1 || row > m_records[PageLab]) {
            ui::MsgBox(QStringLiteral("Please select a laboratory result in the list first."),
                       ui::vbInformation + ui::vbOKOnly, QStringLiteral("Message"));
            return;
        }
        if (!Global::ResultInquiry || !Global::LabViewer)
            throw db::DbError(QStringLiteral("The laboratory result viewer is not available."));
        // The results are fetched again for the viewer. When none come back, the viewer keeps the
        // numbers and flags set below but is not shown.
        db::Recordset rs = Global::ResultInquiry->GetResults(
            connectionString(), m_owner->txtId->text(), QString::fromLatin1(components::ResultInquiry::Laboratory));
        components::LabResultViewer& v = *Global::LabViewer;
        // Both numbers name the one selected result.
        v.CSNumber = mshflexLab->TextMatrix(row, 6).trimmed();
        v.RequestNum = mshflexLab->TextMatrix(row, 1).trimmed();
        v.AutoPrint = true;
        v.ViewMode = 0;
        if (rs.EOF_())
            return;
        v.SQLConnection = Global::DbConnection;
        v.HospitalNumber = m_owner->txtPno->text().trimmed();
        v.IDNumber = m_owner->txtId->text().trimmed();
        v.RoomNumber = m_owner->txtRoom->text().trimmed();
        v.PatientName = m_owner->txtPatient->text();
        v.Age = m_owner->txtAge->text();
        v.Sex = m_owner->txtSex->text();
        v.Status = QString();
        v.StationID = QStringLiteral("TQ");
        v.UserId = Global::CurrentUser ? Global::CurrentUser->EmployeeCode() : QString();
        v.Recordset = rs;
        v.Show_Results();
    });
}

void ResultsPages::cmdExitResultL_Click(int index)
{
    // Index 0 Exit, 1 Refresh.
    if (index == 0)
        exitWorkstation();
    else
        ui::guarded([this] { Get_LabResults(); });
}

// ---------------------------------------------------------------------------
// heart station

void ResultsPages::Get_HeartResults()
{
    m_selected[PageHeart] = 0;
    m_records[PageHeart] = 0;
    // Nine columns; value boxes 6 to 11 are cleared so no details from the last list remain.
    ResultList::SetUp(mshflexHeart, 9, kHeartFormat, kHeartWidths);
    for (int i = 6; i <= 11; ++i)
        lblHEart[i]->clear();
    fillByAdmission(PageHeart, mshflexHeart, QStringLiteral("STATION..Nurse_GetHrt"),
        { QStringLiteral("REQUEST NO."), QStringLiteral("EXAMINATION NAME"), QStringLiteral("TRANS. DATE"),
          QStringLiteral("RESULT DATE"), QStringLiteral("Form"), QStringLiteral("ATTN. DOCTOR"),
          QStringLiteral("CARDIOLOGIST") });
}

void ResultsPages::mshflexHeart_Click()
{
    for (int i = 6; i <= 11; ++i)
        lblHEart[i]->clear();
    const int row = clickedDataRow(PageHeart, mshflexHeart);
    if (row == 0)
        return;
    // Turns a doctor code into DR. first last through the code-search component. An empty code, a
    // missing component or a failed lookup gives an empty name.
    auto doctorName = [](const QString& code) -> QString {
        const QString c = code.trimmed();
        if (c.isEmpty() || !Global::CodeSearch || !Global::CodeSearch->FindListing(c, components::CodeSearch::ListingDoctor))
            return QString();
        return QStringLiteral("DR. ") + Global::CodeSearch->DoctorRecord.FirstName + QLatin1Char(' ')
               + Global::CodeSearch->DoctorRecord.LastName;
    };
    // Columns 6 and 7 hold doctor codes (attending, cardiologist); columns 1, 3, 4 and 2 fill
    // request no., exam date, result date and exam name.
    lblHEart[10]->setText(doctorName(mshflexHeart->TextMatrix(row, 6)));
    lblHEart[11]->setText(doctorName(mshflexHeart->TextMatrix(row, 7)));
    lblHEart[6]->setText(mshflexHeart->TextMatrix(row, 1));
    lblHEart[7]->setText(mshflexHeart->TextMatrix(row, 3));
    lblHEart[8]->setText(mshflexHeart->TextMatrix(row, 4));
    lblHEart[9]->setText(mshflexHeart->TextMatrix(row, 2));
}

void ResultsPages::cmdExitResultE_Click(int index)
{
    if (index == 0) {
        exitWorkstation();
        return;
    }
    ui::guarded([this, index] {
        if (index == 1) {
            Get_HeartResults();
            return;
        }
        // View uses the grid's current row, not m_selected; the header row does nothing.
        const int row = mshflexHeart->Row();
        if (row < 1)
            return;
        ResultPrints::HeartPatient p;
        p.name = m_owner->txtPatient->text();
        p.age = m_owner->txtAge->text();
        p.sex = m_owner->txtSex->text();
        p.civilStatus = m_owner->txtStatus->text();
        p.room = m_owner->txtRoom->text();
        p.secondDoctor = m_owner->txtDoctor2->text();
        p.hospitalNumber = m_owner->txtPno->text();
        p.address = m_owner->Copies.PatientAddress;
        p.masterAddress = Global::PatientSearch ? Global::PatientSearch->PatientMaster.Address.CompleteAddress
                                                : QString();
        const QString employee = Global::CurrentUser ? Global::CurrentUser->EmployeeName() : QString();
        // The reports are headed with the hospital's own address.
        const ResultPrints::HeartReport report = ResultPrints::HeartReportFor(
            mshflexHeart->TextMatrix(row, 5), mshflexHeart->TextMatrix(row, 1), mshflexHeart->TextMatrix(row, 7),
            Global::HospitalAddress, employee, p);
        if (!report.valid)
            return;
        // The report's statement is executed before its report file is opened.
        Global::Session().Execute(report.statement);
        Module1::OpenReport(Module1::ReportPath(report.file), report.values);
        Module1::ShowReportViewer(false, report.caption, false);
    });
}

// ---------------------------------------------------------------------------
// rehabilitation, nuclear and pulmonary

void ResultsPages::Get_PTResults()
{
    m_selected[PagePT] = 0;
    m_records[PagePT] = 0;
    // Eight columns; the three text boxes are cleared along with the list.
    ResultList::SetUp(mshflexPT, 8, kPTFormat, kPTWidths);
    for (QTextEdit* t : txtPT)
        t->clear();
    fillByAdmission(PagePT, mshflexPT, QStringLiteral("STATION..Nurse_GetPT"),
        { QStringLiteral("REF. NO"), QStringLiteral("REQ. NO"), QStringLiteral("EXAM. NAME"),
          QStringLiteral("RESULT DATE"), QStringLiteral("result"), QStringLiteral("INITIALEVALUATION"),
          QStringLiteral("Endorsement") });
}

void ResultsPages::mshflexPT_Click()
{
    for (QTextEdit* t : txtPT)
        t->clear();
    const int row = clickedDataRow(PagePT, mshflexPT);
    if (row == 0)
        return;
    // Boxes 0 to 2 take columns 5 to 7: result, initial evaluation, endorsement.
    for (int i = 0; i < 3; ++i)
        txtPT[i]->setPlainText(mshflexPT->TextMatrix(row, 5 + i));
}

void ResultsPages::Get_NuclearResults() { loadTwin(PageNuclear); }
void ResultsPages::Get_PulmoResults() { loadTwin(PagePulmo); }

void ResultsPages::loadTwin(Page page)
{
    const bool nuclear = page == PageNuclear;
    ui::FlexGrid* grid = nuclear ? mshflexNuclear : mshflexPulmo;
    const QVector<QLabel*>& info = nuclear ? lblNuclearInfo : lblPulmoInfo;
    QTextEdit* interp = nuclear ? txtNucInterp : txtPulmoInterpretation;
    m_selected[page] = 0;
    m_records[page] = 0;
    // Nine columns with the interpretation in column 8; value boxes 5 to 9 and the interpretation
    // box are cleared with the list.
    ResultList::SetUp(grid, 9, kTwinFormat, kTwinWidths);
    for (int i = 5; i <= 9; ++i)
        info[i]->clear();
    interp->clear();
    const QString proc = nuclear ? QStringLiteral("STATION..Nurse_GetNuclear") : QStringLiteral("STATION..Nurse_GetPulmo");
    fillByAdmission(page, grid, proc,
        { QStringLiteral("TRANS. NO."), QStringLiteral("EXAM. NAME"), QStringLiteral("TRANS. DATE"),
          QStringLiteral("RESULT DATE"), QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. FIRSTNAME"),
          QStringLiteral("Dr. MiddleName"), QStringLiteral("INTERPRETATION") });
}

void ResultsPages::mshflexNuclear_Click() { twinClick(PageNuclear); }
void ResultsPages::mshflexPulmo_Click() { twinClick(PagePulmo); }

void ResultsPages::twinClick(Page page)
{
    const bool nuclear = page == PageNuclear;
    ui::FlexGrid* grid = nuclear ? mshflexNuclear : mshflexPulmo;
    const QVector<QLabel*>& info = nuclear ? lblNuclearInfo : lblPulmoInfo;
    QTextEdit* interp = nuclear ? txtNucInterp : txtPulmoInterpretation;
    for (int i = 5; i <= 9; ++i)
        info[i]->clear();
    interp->clear();
    const int row = clickedDataRow(page, grid);
    if (row == 0)
        return;
    // Columns 1, 3, 4 and 2 fill trans. no, trans. date, result date and exam name; box 9 gets the
    // doctor as last , first middle.
    info[5]->setText(grid->TextMatrix(row, 1));
    info[6]->setText(grid->TextMatrix(row, 3));
    info[7]->setText(grid->TextMatrix(row, 4));
    info[8]->setText(grid->TextMatrix(row, 2));
    info[9]->setText(grid->TextMatrix(row, 5) + QStringLiteral(" , ") + grid->TextMatrix(row, 6) + QLatin1Char(' ')
                     + grid->TextMatrix(row, 7));
    // Shown as plain text, unlike the radiology boxes, which take the stored text through RtfText.
    interp->setPlainText(grid->TextMatrix(row, 8));
}

void ResultsPages::cmdNuclear_Click(int index)
{
    if (index == 0)
        ui::guarded([this] { Get_NuclearResults(); });
    else
        exitWorkstation();
}

void ResultsPages::cmdPulmo_Click(int index)
{
    // Same indexes as cmdNuclear_Click: 0 reloads under ui::guarded, any other index exits.
    if (index == 0)
        ui::guarded([this] { Get_PulmoResults(); });
    else
        exitWorkstation();
}
