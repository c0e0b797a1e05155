/*
 * Shows one discharge notice for an admission in a fixed-size tool window and lets the user record
 * clearance remarks against it. The constructor builds four grouped panels of boxes and then calls
 * Form_Load, which fetches the notice through DischargeNotices::Load and fills them. A missing
 * notice leaves Save disabled and the remarks locked, and a notice that is already cleared is
 * shown with its clearance data and Save disabled. Save passes the admission number, the current
 * user's code and the typed remarks to DischargeNotices::Clear, then accepts. When the window is
 * shown, the read-only boxes widen to their text and the order's remarks box grows to fit its
 * lines.
 */
#include "frmClearPatient.h"
#include "receivables/DischargeNotices.h"
#include "common/Formats.h"
#include "platform/components/CurrentUser.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QtMath>

namespace {

// Each box is named for lookup, is read-only unless the caller says otherwise, and is at least 230
// pixels wide. A maxLength of 0 or less leaves the box's own length limit in place, as the room
// and doctor boxes do.
ui::TextBox* clearanceBox(QWidget* parent, const char* name, int maxLength, bool readOnly = true)
{
    auto* t = new ui::TextBox(QString::fromLatin1(name), parent);
    t->setReadOnly(readOnly);
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    t->setMinimumWidth(230);
    return t;
}

// A read-only box is as wide as its text needs (within a third of the screen),
// so that a name or a date the nurse cannot scroll through is read whole.
void widenToText(ui::TextBox* box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    // The style's frame width is counted on both sides, and only when the box draws a frame at
    // all.
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QMargins margins = box->textMargins();
    // QLineEdit keeps two pixels beside its text on either side, and the cursor's.
    int width = box->fontMetrics().horizontalAdvance(box->text()) + 2 * 2 + margins.left() + margins.right()
        + 2 * frame + 2;
    // The screen caps the growth. On an available width of 1920 pixels, for example, no box grows
    // past 640.
    if (const QScreen* screen = box->screen())
        width = qMin(width, screen->availableGeometry().width() / 3);
    // This only ever widens the box, so it never drops below the 230 pixels set by clearanceBox.
    if (width > box->minimumWidth())
        box->setMinimumWidth(width);
}

// The order's remarks box at its smallest: three lines.
constexpr int kRemarksHeight = 60;

void row(QGridLayout* g, int r, const QString& label, QWidget* w)
{
    // The label belongs to the widget's own parent, its group box. It is top-aligned so it stays
    // beside the first line of a taller widget such as a remarks box.
    g->addWidget(new QLabel(label, w->parentWidget()), r, 0, Qt::AlignTop);
    g->addWidget(w, r, 1);
}

} // namespace

frmClearPatient::frmClearPatient(const QString& idNum, QWidget* parent) : QDialog(parent), m_idNum(idNum)
{
    setObjectName(QStringLiteral("frmClearPatient"));
    setWindowTitle(QStringLiteral("Clear Patient"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // hasUnsavedEntries is the test the shared close question uses to decide whether typed work is
    // at stake.
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    auto* g = new QGridLayout(this);
    auto* band = new QLabel(QStringLiteral("Clear Patient for Discharge"), this);
    band->setStyleSheet(QStringLiteral("background: #365983; color: white; font-size: 14pt; font-weight: bold; "
                                       "padding: 6px;"));
    g->addWidget(band, 0, 0, 1, 2);

    auto* names = new QGroupBox(QStringLiteral("Patient's Name"), this);
    auto* gn = new QGridLayout(names);
    row(gn, 0, QStringLiteral("Last Name "), txtSname = clearanceBox(names, "txtSname", 30));
    row(gn, 1, QStringLiteral("First Name  "), txtFname = clearanceBox(names, "txtFname", 30));
    row(gn, 2, QStringLiteral("Middle Name "), txtMname = clearanceBox(names, "txtMname", 30));
    auto* hosp = new QGroupBox(QStringLiteral("Hospital Information"), this);
    auto* gh = new QGridLayout(hosp);
    row(gh, 0, QStringLiteral("Hospital No."), txtHospNo = clearanceBox(hosp, "txtHospNo", 15));
    row(gh, 1, QStringLiteral("Admission No."), txtAdmNo = clearanceBox(hosp, "txtAdmNo", 20));
    row(gh, 2, QStringLiteral("Admission Date"), txtAdmDate = clearanceBox(hosp, "txtAdmDate", 10));
    row(gh, 3, QStringLiteral("Room No."), txtRoomNo = clearanceBox(hosp, "txtRoomNo", 0));
    row(gh, 4, QStringLiteral("Attending Doctor"), txtDoctor = clearanceBox(hosp, "txtDoctor", 0));
    auto* notice = new QGroupBox(QStringLiteral("Notice Information"), this);
    auto* gt = new QGridLayout(notice);
    row(gt, 0, QStringLiteral("Notice Date/Time "), txtNoticeDate = clearanceBox(notice, "txtNoticeDate", 30));
    row(gt, 1, QStringLiteral("Order Date/Time "), txtOrderDate = clearanceBox(notice, "txtOrderDate", 30));
    row(gt, 2, QStringLiteral("Discharge Nurse"), txtDischargeNurse = clearanceBox(notice, "txtDischargeNurse", 0));
    txtRemarks = new QPlainTextEdit(notice);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setReadOnly(true);
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->setFixedHeight(kRemarksHeight);   // grows to its text when shown (fitRemarksToText)
    txtRemarks->setMinimumWidth(230);
    row(gt, 3, QStringLiteral("Remarks"), txtRemarks);
    auto* clearing = new QGroupBox(QStringLiteral("Clearing Information"), this);
    auto* gc = new QGridLayout(clearing);
    row(gc, 0, QStringLiteral("Cleared by:"), txtClearedBy = clearanceBox(clearing, "txtClearedBy", 0));
    row(gc, 1, QStringLiteral("Cleared Date:"), txtClearDate = clearanceBox(clearing, "txtClearDate", 30));
    txtClearRemarks = new QPlainTextEdit(clearing);
    txtClearRemarks->setObjectName(QStringLiteral("txtClearRemarks"));
    txtClearRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the clearance remarks instead of typing a tab character, so the buttons stay
    // reachable from the keyboard.
    txtClearRemarks->setTabChangesFocus(true);
    txtClearRemarks->setMaximumHeight(70);
    txtClearRemarks->setMinimumWidth(230);
    auto* lblClear = new QLabel(QStringLiteral("&Remarks"), clearing);
    // Alt+R reaches the clearance remarks through this label.
    lblClear->setBuddy(txtClearRemarks);
    gc->addWidget(lblClear, 2, 0, Qt::AlignTop);
    gc->addWidget(txtClearRemarks, 2, 1);
    g->addWidget(names, 1, 0);
    g->addWidget(hosp, 1, 1);
    g->addWidget(notice, 2, 0);
    g->addWidget(clearing, 2, 1);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdIgnore = new QPushButton(QStringLiteral("&Ignore"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : { cmdSave, cmdIgnore }) {
        // With auto-default off, neither button becomes the dialog's default, so a stray Return
        // does not press Save or Ignore.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, 3, 0, 1, 2);
    connect(cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmClearPatient::cmdIgnore_Click);
    // The load runs only after every box it fills exists.
    Form_Load();
}

void frmClearPatient::Form_Load()
{
    std::optional<DischargeNotices::Notice> n;
    {
        ui::WaitCursor wait;
        // If the load does not assign n, it stays empty and the window takes the not-found path
        // below.
        ui::guarded([&] { n = DischargeNotices::Load(*Global::DbConnection, m_idNum); });
    }
    // cmdSave_Click checks this flag again before it clears anything.
    m_loaded = n.has_value();
    // Only a notice that was found can be cleared.
    cmdSave->setEnabled(m_loaded);
    // With no notice, every box stays empty. Locking the remarks makes hasUnsavedEntries false, so
    // Ignore closes the window without a question.
    if (!n) {
        txtClearRemarks->setReadOnly(true);
        cmdIgnore->setFocus();
        return;
    }
    txtSname->setText(n->LastName);
    txtFname->setText(n->FirstName);
    txtMname->setText(n->MiddleName);
    txtHospNo->setText(n->HospNum);
    txtAdmNo->setText(n->IdNum);
    txtDoctor->setText(n->Doctor);
    txtRoomNo->setText(n->RoomID);
    txtDischargeNurse->setText(n->DischargeNurse);
    // The discharge order's remarks whole: the nurse clears by what they say.
    txtRemarks->setPlainText(n->Remarks);
    txtAdmDate->setText(Formats::DateText(n->AdmDate));
    txtNoticeDate->setText(DischargeNotices::GeneralDate(n->NoticeDate));
    txtOrderDate->setText(DischargeNotices::GeneralDate(n->OrderedDate));
    // The cursor goes to the start so that long date and doctor texts show their beginning rather
    // than their end.
    for (ui::TextBox* t : { txtNoticeDate, txtOrderDate, txtDoctor })
        t->setCursorPosition(0);
    // The stored clearing user is shown if there is one. Otherwise the current user is shown as
    // "(code) name", meaning the person about to clear.
    txtClearedBy->setText(!n->UserId.isEmpty() ? n->UserId
                                               : QStringLiteral("(") + Global::CurrentUser->EmployeeCode()
                                                     + QStringLiteral(") ") + Global::CurrentUser->EmployeeName());
    txtClearedBy->setCursorPosition(0);
    // A notice not yet cleared keeps its remarks editable and takes the focus there, with a
    // placeholder in place of the clear date.
    if (!n->Cleared()) {
        txtClearDate->setText(QStringLiteral("For clearing"));
        txtClearRemarks->setFocus();
        return;
    }
    txtClearDate->setText(DischargeNotices::GeneralDate(n->ClearDate));
    txtClearRemarks->setPlainText(n->ClearRemarks);
    // A cleared notice is read-only throughout: its remarks can no longer count as unsaved, and
    // Ignore becomes Close.
    txtClearRemarks->setReadOnly(true);
    cmdSave->setEnabled(false);
    cmdIgnore->setText(QStringLiteral("&Close"));
    cmdIgnore->setFocus();
}

void frmClearPatient::cmdSave_Click()
{
    // This repeats the load and enabled checks so that a direct call to the slot cannot clear a
    // missing or already-cleared notice.
    if (!m_loaded || !cmdSave->isEnabled())
        return;
    QString error;
    bool done = false;
    {
        ui::WaitCursor wait;
        // The admission number is taken from its box, which Form_Load filled from the notice's
        // IdNum. The remarks go as typed, without trimming.
        done = DischargeNotices::Clear(*Global::DbConnection, txtAdmNo->text(), Global::CurrentUser->EmployeeCode(),
                                       txtClearRemarks->toPlainText(), &error);
    }
    if (!done) {
        // On failure the message shows the error text. The window stays open with the remarks
        // intact, so the save can be retried.
        ui::MsgBox(QStringLiteral("Error While Clearing Patient  ") + error, ui::vbCritical);
        return;
    }
    ui::MsgBox(DischargeNotices::ClearedMessage, ui::vbInformation);
    // accept bypasses the unsaved-work question in reject.
    accept();
}

void frmClearPatient::cmdIgnore_Click() { reject(); }

// The boxes are widened to their texts in the font they are shown in, and the
// order's remarks box grows to their lines at the width it then has.
void frmClearPatient::showEvent(QShowEvent* e)
{
    // Widening waits until show time because only then is the font the boxes are drawn in final.
    for (ui::TextBox* t : findChildren<ui::TextBox*>())
        if (t->isReadOnly())
            widenToText(t);
    // This runs after the widening so that the remarks box is measured at the width the wider
    // layout gives it.
    fitRemarksToText();
    QDialog::showEvent(e);
}

// The discharge order's remarks in sight whole, without scrolling: the box is
// as tall as their lines at its width, as far as the screen leaves room for the
// window (beyond that, which no order of a page's length reaches, it scrolls).
void frmClearPatient::fitRemarksToText()
{
    // Activating the layout first makes the viewport width read below current.
    layout()->activate();
    // A separate document with the box's font, wrap option and margin, laid out at the viewport's
    // width, gives the height the box's text actually needs.
    QTextDocument doc;
    doc.setDefaultFont(txtRemarks->font());
    doc.setDefaultTextOption(txtRemarks->document()->defaultTextOption());
    doc.setDocumentMargin(txtRemarks->document()->documentMargin());
    doc.setPlainText(txtRemarks->toPlainText());
    doc.setTextWidth(txtRemarks->viewport()->width());
    // The height adds both frame widths and two pixels of slack. For example, a document 95.3 high
    // with a 1-pixel frame gives 96 + 2 + 2 = 100.
    int height = qCeil(doc.size().height()) + 2 * txtRemarks->frameWidth() + 2;
    if (const QScreen* screen = this->screen()) {
        // the window's frame and title bar besides what the layout asks for
        const int frame = qMax(0, frameGeometry().height() - geometry().height());
        // This is the height the layout wants for everything except the remarks box.
        const int others = layout()->sizeHint().height() - txtRemarks->height();
        // For example, an available height of 1040, a frame of 30 (raised to 40) and 500 for the
        // rest cap the box at 500.
        height = qMin(height, screen->availableGeometry().height() - qMax(frame, 40) - others);
    }
    // The box never shrinks below the three-line minimum, even for an empty order.
    txtRemarks->setFixedHeight(qMax(kRemarksHeight, height));
}

void frmClearPatient::reject()
{
    // The question is put only when hasUnsavedEntries is true; otherwise the window closes
    // directly.
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

bool frmClearPatient::hasUnsavedEntries() const
{
    // Remarks that are locked, or hold only whitespace, never count as unsaved.
    return !txtClearRemarks->isReadOnly() && !txtClearRemarks->toPlainText().trimmed().isEmpty();
}
