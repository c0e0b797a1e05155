/*
 * Runs a grid of exam rows for the LB, XR and US departments through the shared GridEntry, which
 * places the editor txtEntry over cells and calls columnAction as the nurse leaves a column. On
 * CODE, columnAction looks the typed text up through lookUpExam, fills the row, and refuses an
 * exam already entered or already in frmFinal's orders. STAT and REMARKS are written by
 * storeEditor, and statKeyPress lets only Y, N and Backspace into STAT. Save settles the editor's
 * pending text, hands every row to RequestEntry::Hand and appends the resulting lines to frmFinal.
 * The hidden department box must be set, as Open does, before any look-up, because lookUpExam,
 * Check_Code_Exist and save all read it.
 */
#include "platform/ui/Fonts.h"
#include "common/LineNamed.h"
#include "frmRequest.h"
#include "platform/ui/CloseQuestion.h"
#include "RequestEntry.h"
#include "UltraExamSearch.h"
#include "common/GridEntry.h"
#include "common/OrderLine.h"
#include "platform/components/CodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "requests/frmSearcher.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QGroupBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <cmath>

namespace {

using ui::px;
using ui::twipRect;

using ui::arial;

// The header captions in Column order: a blank one for the fixed column 0, then CODE through
// REMARKS, eight in all to match ColCount; the run of blanks pads DESCRIPTION's caption.
const QString kFormat = QStringLiteral(" |<CODE|<DESCRIPTION") + QString(38, QLatin1Char(' '))
    + QStringLiteral("|<QTY|<AMOUNT|<SECTION|STAT|<REMARKS");
const QString kCodePrompt
    = QStringLiteral("Type the Examination Code or First Letter(s) of the Examination name then Press the <Enter> Key");

} // namespace

frmRequest::frmRequest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRequest"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(arial(8.25));
    // The watcher is given a callback, not a flag, so it sees the cells and the editor as they
    // stand at the moment it asks.
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    // The prompts take up to two lines: the message frame is one line taller than designed.
    constexpr int kSecondLine = 285;
    setFixedSize(px(11520), px(4530 + kSecondLine));

    fraReq = new QGroupBox(this);
    fraReq->setObjectName(QStringLiteral("fraReq"));
    fraReq->setGeometry(twipRect(60, 0, 11415, 3855));
    mshflexEntry = new ui::FlexGrid(QStringLiteral("mshflexEntry"), fraReq);
    mshflexEntry->setGeometry(twipRect(60, 180, 11295, 3600));
    txtEntry = new ui::TextBox(QStringLiteral("txtEntry"), fraReq);
    txtEntry->setFrame(false);
    txtEntry->setFont(arial(9, true));
    txtEntry->setStyleSheet(QStringLiteral("background-color: #c0ffff;"));

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    fraMessage->setGeometry(twipRect(60, 3900, 7155, 555 + kSecondLine));
    lblMessage = new QLabel(fraMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFrameShape(QFrame::Box);
    lblMessage->setFont(arial(9.75));
    lblMessage->setGeometry(twipRect(60, 180, 6975, 315 + kSecondLine));
    lblMessage->setWordWrap(true);

    // Never shown: it carries the department code set by Open, which lookUpExam, Check_Code_Exist
    // and save read.
    txtDept = new ui::TextBox(QStringLiteral("txtDept"), this);
    txtDept->setLocked(true);
    txtDept->hide();

    // Table order, not screen order, gives each button its index for cmdOption_Click: Delete is
    // drawn leftmost yet is index 2.
    const struct { const char* caption; int left; QStyle::StandardPixmap icon; } buttons[] = {
        { "&Save", 9240, QStyle::SP_DialogSaveButton },
        { "Close", 10380, QStyle::SP_DialogCloseButton },
        { "&Delete", 8040, QStyle::SP_TrashIcon },
    };
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(style()->standardIcon(buttons[i].icon), QString::fromLatin1(buttons[i].caption), this);
        b->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        b->setGeometry(twipRect(buttons[i].left, 3900, 1035, 615));
        // Not auto-default, so Return typed in the editor does not press whichever button last had
        // focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
        cmdOption.append(b);
    }
    setTabOrder(txtEntry, cmdOption[0]);
    setTabOrder(cmdOption[0], cmdOption[1]);
    setTabOrder(cmdOption[1], mshflexEntry);
    setTabOrder(mshflexEntry, cmdOption[2]);

    m_entry = new GridEntry(mshflexEntry, txtEntry, this);
    m_entry->PromptLabel = lblMessage;
    m_entry->NumberNames = { { ColQty, QStringLiteral("a quantity") } };
    m_entry->Prompts = {
        { ColCode, kCodePrompt },
        { ColStat, QStringLiteral("Type [Y]-YES if the Exam. is STAT and [N]-NO if it is Routine") },
        { ColRemarks, QStringLiteral("Type additional Remarks.....") },
    };
    // A row is complete once its exam is found (the look-up fills the description
    // and the quantity together).
    m_entry->DepartmentCol = ColCode;
    m_entry->AmountCol = ColDescription;
    m_entry->AddRowBelowCol = 8;
    m_entry->RowEndCol = ColRemarks;
    m_entry->FreeTextCols = { ColRemarks };
    // Called as the nurse leaves a column; a false return keeps the editor where it is.
    m_entry->ColumnAction = [this](GridEntry&, int& col) { return columnAction(col); };
    m_entry->LookupCols = { { ColCode, { ColDescription, ColQty, ColAmount, ColSection, ColStat } } };
    // A code is taken only by its look-up, whichever way it is left: a code
    // no exam matches stays in the editor, refused, rather than reaching the
    // orders unseen. STAT and REMARKS are stored by their step too.
    m_entry->StepCols = { ColCode, ColStat, ColRemarks };
    // The exam's name, quantity, amount and section come from its look-up:
    // no editor opens over them.
    m_entry->ExemptFromTyping = [this](int, int col) { return m_entry->ExcemptCol(col); };
    // Runs after the shared upper-casing: STAT takes Y or N only.
    connect(txtEntry, &ui::TextBox::KeyPress, this, &frmRequest::statKeyPress);
    txtEntry->installEventFilter(this);
    mshflexEntry->installEventFilter(this);
    Form_Load();
}

// The dialog lives on the stack for the modal run; the department is in place before ShowModal, so
// every look-up sees it.
void frmRequest::Open(const QString& caption, const QString& department, QWidget* owner)
{
    frmRequest dlg(owner);
    dlg.setWindowTitle(caption);
    dlg.txtDept->setText(department);
    ui::ShowModal(&dlg);
}

void frmRequest::Form_Load()
{
    // One entry per grid column, column 0 first: CODE 4, DESCRIPTION 45, STAT 1 and REMARKS 100;
    // only QTY is numeric.
    m_entry->LengthTable = { 0, 4, 45, 1, 6, 3, 1, 100 };
    m_entry->NumericTable = { false, false, false, true, false, false, false, false };
    // The four columns filled by the look-up are closed to typing; the zeros pad the table to
    // eight entries.
    const int exempt[] = { ColDescription, ColQty, ColAmount, ColSection, 0, 0, 0, 0 };
    std::copy(std::begin(exempt), std::end(exempt), m_entry->ExemptTable);
    txtEntry->clear();
    mshflexEntry->setRedraw(false);
    m_entry->StartGrid(kFormat, ColCount);
    // A thirteenth of the grid's width, rounded: a Width() of 11295 gives 869 for CODE, QTY and
    // STAT.
    const int w13 = int(std::lround(mshflexEntry->Width() / 13.0));
    mshflexEntry->setColWidth(0, 1);
    mshflexEntry->setColWidth(ColCode, w13);
    mshflexEntry->setColWidth(ColDescription, mshflexEntry->ColWidth(0) + 4000);
    mshflexEntry->setColWidth(ColQty, w13);
    mshflexEntry->setColWidth(ColAmount, w13 + 200);
    mshflexEntry->setColWidth(ColSection, w13 + 200);
    mshflexEntry->setColWidth(ColStat, w13);
    mshflexEntry->setColWidth(ColRemarks, w13 + 1600);
    mshflexEntry->setRedraw(true);
    PutTextBox(ColCode, 1);
    // No pick left over from an earlier search can be read as this entry's.
    frmSearcher::SearcherResultCode.clear();
    txtEntry->setFocus();
}

// ---- grid-entry members ----

void frmRequest::PutTextBox(int col, int row)
{
    // The message is cleared on every move, and the editor then shows the cell's stored text, so
    // returning to a cell resumes what was stored.
    lblMessage->clear();
    m_entry->PutTextBox(col, row);
    txtEntry->setText(mshflexEntry->TextMatrix(row, col));
}

bool frmRequest::ExcemptCol(int col) const { return m_entry->ExcemptCol(col); }

// Complete only with CODE, DESCRIPTION and QTY all non-empty; STAT, REMARKS, AMOUNT and SECTION do
// not count.
bool frmRequest::CompleteRow(int row) const
{
    return !mshflexEntry->TextMatrix(row, ColCode).isEmpty() && !mshflexEntry->TextMatrix(row, ColDescription).isEmpty()
        && !mshflexEntry->TextMatrix(row, ColQty).isEmpty();
}

void frmRequest::AddRow(int row) { m_entry->AddRow(row); }
void frmRequest::DeleteRow(int row) { m_entry->DeleteRow(row); }
bool frmRequest::QualifiedRow(int row) const { return m_entry->QualifiedRow(row); }

// CODE of every data row, row 1 first, goes to RequestEntry::IsDuplicate together with the current
// row.
bool frmRequest::Check_Code(const QString& code) const
{
    QStringList codes;
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        codes << mshflexEntry->TextMatrix(r, ColCode);
    return RequestEntry::IsDuplicate(codes, mshflexEntry->Row(), code);
}

bool frmRequest::Check_Code_Exist(const QString& code) const
{
    // With no workstation form loaded there are no orders to clash with, so nothing counts as
    // existing.
    if (!ui::Forms::isLoaded<frmFinal>())
        return false;
    const frmFinal* f = ui::Forms::get<frmFinal>();
    QList<OrderLine> orders;
    for (int r = 1; r < f->mshflexOrders->Rows(); ++r)
        orders << f->OrderLineAt(r);
    return RequestEntry::InOrders(orders, txtDept->text(), code);
}

// ---- keys ----

void frmRequest::storeEditor()
{
    const int row = mshflexEntry->Row();
    const int col = mshflexEntry->Col();
    // The header row, the fixed column and the look-up-filled columns are never written from the
    // editor.
    if (row < 1 || col < 1 || ExcemptCol(col))
        return;
    // Example: a found row whose STAT was erased stores N; a row without an exam stores the empty
    // text as it is.
    QString text = txtEntry->text();
    // A found exam's priority is always Y or N: an emptied STAT means routine.
    if (col == ColStat && !RequestEntry::StatAccepted(text) && !mshflexEntry->TextMatrix(row, ColDescription).isEmpty())
        text = QStringLiteral("N");
    mshflexEntry->setTextMatrix(row, col, text);
}

void frmRequest::statKeyPress(int& KeyAscii)
{
    // Only the STAT column is limited; a KeyAscii already set to 0 was swallowed earlier.
    if (mshflexEntry->Col() != ColStat || KeyAscii == 0)
        return;
    if (KeyAscii == 'Y' || KeyAscii == 'N') {
        // One letter: the one typed replaces the one shown.
        txtEntry->setText(QString(QChar(KeyAscii)));
        KeyAscii = 0;
    } else if (KeyAscii != ui::vbKeyBack) {
        KeyAscii = 0;
    }
}

bool frmRequest::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtEntry || watched == mshflexEntry)) {
        auto* e = static_cast<QKeyEvent*>(event);
        int code = ui::vbKeyCode(e);
        // F3 is taken here and deletes the current row; returning true keeps the key from the
        // editor and the grid.
        if (code == ui::vbKeyF3) {
            Form_KeyDown(code, ui::vbShiftState(e->modifiers()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRequest::keyPressEvent(QKeyEvent* event)
{
    int code = ui::vbKeyCode(event);
    if (code == ui::vbKeyF3) {
        Form_KeyDown(code, ui::vbShiftState(event->modifiers()));
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmRequest::reject()
{
    // The dialog closes only when mayDropTypedWork allows it for the current unsaved state.
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

bool frmRequest::hasUnsavedEntries() const
{
    // Any cell from CODE to REMARKS holding more than blanks counts; column 0 is ignored, and a
    // hidden editor's text below is not counted.
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        for (int c = ColCode; c < ColCount; ++c)
            if (!mshflexEntry->TextMatrix(r, c).trimmed().isEmpty())
                return true;
    return !txtEntry->isHidden() && !txtEntry->text().trimmed().isEmpty();
}

void frmRequest::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Shift is ignored, so F3 with any modifier deletes the current row.
    if (KeyCode == ui::vbKeyF3)
        DeleteRow(mshflexEntry->Row());
}

void frmRequest::clearRow(int row)
{
    for (int c = ColCode; c < ColCount; ++c)
        mshflexEntry->setTextMatrix(row, c, QString());
}

bool frmRequest::columnAction(int col)
{
    // Leaving STAT or REMARKS stores the editor first, so the row's cells are current before its
    // code is checked.
    const int row = mshflexEntry->Row();
    // STAT and REMARKS are stored as typed (an emptied STAT of a found exam
    // is routine).
    if (col != ColCode)
        storeEditor();
    // On CODE the typed text is the code; elsewhere the row's own.
    const QString code = col == ColCode ? txtEntry->text() : mshflexEntry->TextMatrix(row, ColCode);
    if (code.trimmed().isEmpty()) {
        // A remark stored on a line without an exam is asked for its exam by
        // Return; a move or a save leaves it.
        if (col != ColCode && m_entry->KeepingTyped())
            return true;
        ui::MsgBox(kCodePrompt, ui::vbOKOnly);
        return false;
    }
    // STAT and REMARKS need only a code on their row; the look-up and the duplicate checks run on
    // CODE alone.
    if (col != ColCode)
        return true;
    bool found = false;
    if (!ui::guarded([&] { found = lookUpExam(row, code); }) || !found)
        return false;   // the typed text stays in the editor for another try
    // lookUpExam has written the found code into the cell, so the checks use it rather than the
    // letters typed.
    const QString foundCode = mshflexEntry->TextMatrix(row, ColCode);
    QString duplicate;
    // A duplicate within this entry is reported before a clash with the orders; only one message
    // is shown.
    if (Check_Code(foundCode))
        duplicate = QStringLiteral("Can't Request the Same Examination!");
    else if (Check_Code_Exist(foundCode))
        duplicate = QStringLiteral("Examination is already in the Orders List!");
    if (!duplicate.isEmpty()) {
        ui::MsgBox(LineNamed(row, duplicate), ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Message"));
        txtEntry->clear();
        // The whole row, just filled by the look-up, is emptied again along with the editor.
        clearRow(row);
        return false;
    }
    txtEntry->setText(foundCode);   // the editor writes the found code back when it moves on
    return true;
}

bool frmRequest::lookUpExam(int row, const QString& typed)
{
    // Trimmed before comparison with LB, XR and US; any other department finds nothing.
    const QString dept = txtDept->text().trimmed();
    QString code, name, section;
    if (dept == QLatin1String("XR") || dept == QLatin1String("LB")) {
        components::CodeSearch* search = Global::CodeSearch.get();
        // Without a code search, LB and XR look-ups fail by throwing, and columnAction's guarded
        // call turns that into a refused code.
        if (!search)
            throw db::DbError(QStringLiteral("The code search is not available."));
        const bool lab = dept == QLatin1String("LB");
        // LB and XR share one search call, differing only in the listing asked for; a false return
        // leaves the row untouched.
        if (!search->SearchListing(typed.trimmed(),
                                   lab ? components::CodeSearch::ListingLabExams : components::CodeSearch::ListingXRayExams))
            return false;
        if (lab) {
            code = search->LABExamRecord.ResultCode;
            name = search->LABExamRecord.LabExam;
            section = search->LABExamRecord.LabSectionID;
        } else {
            code = search->XRayExamRecord.ResultCode;
            name = search->XRayExamRecord.XrayExam;
        }
    } else if (dept == QLatin1String("US")) {
        // An exact code is tried first, with the text as typed; only when it finds nothing does
        // the search window open with that text as its query.
        if (const auto exam = UltraExamSearch::ByCode(Global::Session(), typed)) {
            code = exam->code;
            name = exam->name;
        } else {
            frmSearcher::SearcherQuery = typed;
            frmSearcher::Ask(this);
            // An empty result code means the window closed without a pick.
            if (frmSearcher::SearcherResultCode.isEmpty())
                return false;
            code = frmSearcher::SearcherResultCode;
            name = frmSearcher::SearcherResultName;
        }
    } else {
        return false;
    }
    // Every found exam starts as one of routine priority: QTY 1 and STAT N.
    mshflexEntry->setTextMatrix(row, ColDescription, name);
    mshflexEntry->setTextMatrix(row, ColCode, code);
    mshflexEntry->setTextMatrix(row, ColSection, section);
    mshflexEntry->setTextMatrix(row, ColQty, QStringLiteral("1"));
    mshflexEntry->setTextMatrix(row, ColStat, QStringLiteral("N"));
    return true;
}

// ---- buttons ----

void frmRequest::cmdOption_Click(int index)
{
    switch (index) {
    case 0:
        save();
        break;
    case 1:
        reject();   // nothing is handed over
        break;
    case 2:
        deleteCurrentRow();
        break;
    default:
        break;
    }
}

void frmRequest::save()
{
    // Text typed and not yet stored by a key belongs to the row: a remark as
    // typed, a code through its look-up, whose refusal stops the save.
    if (!m_entry->KeepTyped())
        return;
    m_entry->ReadingLines("the request's rows");
    QList<RequestEntry::Row> rows;
    // Every data row is passed, empty ones included; RequestEntry::Hand splits them into order
    // lines and not-found rows.
    for (int r = 1; r < mshflexEntry->Rows(); ++r) {
        auto cell = [&](int c) { return mshflexEntry->TextMatrix(r, c); };
        rows << RequestEntry::Row{ cell(ColCode), cell(ColDescription), cell(ColQty), cell(ColAmount),
                                   cell(ColSection), cell(ColStat), cell(ColRemarks) };
    }
    const RequestEntry::Handover h = RequestEntry::Hand(rows, txtDept->text());
    // Not-found rows are only reported; the save goes on with the rest.
    if (!h.notFound.isEmpty())
        ui::MsgBox(RequestEntry::NotFoundMessage(h.notFound), ui::vbInformation + ui::vbOKOnly,
                   QStringLiteral("Message"));
    // Lines reach the orders only when the workstation form is loaded; the dialog is accepted
    // either way.
    if (ui::Forms::isLoaded<frmFinal>()) {
        frmFinal* f = ui::Forms::get<frmFinal>();
        for (const OrderLine& l : h.lines)
            f->AddOrderLine(l, 8);
    }
    done(QDialog::Accepted);
}

// The Delete button goes through ConfirmDeleteRow, while F3 calls DeleteRow directly.
void frmRequest::deleteCurrentRow() { m_entry->ConfirmDeleteRow(); }
