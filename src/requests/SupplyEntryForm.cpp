/*
 * Runs a supply request entry dialog on top of GridEntry. The constructor lays out the grid, the
 * cell editor, the message label and three option buttons, and wires GridEntry's prompts, column
 * roles and ColumnAction so that Enter in a column runs columnEntered. startGrid must run before
 * typing: it sets the format, the lengths and the numeric flags, and places a hidden unit-price
 * column after the given columns. The quantity step and setItem keep the amount derived from that
 * price. save reads every row through EntryRows, checks completeness and saves through the
 * workstation's request context. F3 deletes a row, and Escape, Close and reject all ask before
 * discarding typed rows.
 */
#include "platform/ui/Fonts.h"
#include "common/LineNamed.h"
#include "SupplyEntryForm.h"
#include "RequestEntry.h"
#include "common/Formats.h"
#include "common/GridEntry.h"
#include "common/TypedNumbers.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridRoom.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

using ui::px;
using ui::twipRect;

using ui::arial;

} // namespace

// The same text is the code column's prompt and the message that startGrid shows first.
const QString SupplyEntryForm::CodePrompt
    = QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....");

SupplyEntryForm::SupplyEntryForm(SupplyRequests::Kind kind, const QString& caption, const QString& objectName,
                                 const Layout& layout, QWidget* parent)
    : QDialog(parent), m_kind(kind)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // No control box: the window ends through Save or Close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(arial(8.25));
    // The size is given in twips, 8235 by 5280, and growForGrid below may still widen it.
    setFixedSize(px(8235), px(5280));
    // The platform receives the same unsaved-entries test that the Close question uses.
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });

    mshflexEntry = new ui::FlexGrid(QStringLiteral("mshflexEntry"), this);
    // The grid takes the top 4560 twips, and the message label and the buttons sit below it.
    mshflexEntry->setGeometry(twipRect(0, 0, 8235, 4560));
    txtEntry = new ui::TextBox(QStringLiteral("txtEntry"), this);
    txtEntry->setFrame(false);
    txtEntry->setFont(arial(9, true));
    txtEntry->setStyleSheet(QStringLiteral("background-color: #c0ffff;"));
    // A full cell (a remark at its 30 characters) says so rather than dropping
    // keys unseen.
    ui::showLengthLimit(txtEntry);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(arial(9, true));
    lblMessage->setWordWrap(true);
    lblMessage->setGeometry(twipRect(layout.messageLeft, 4680, layout.messageWidth, 495));

    // Each entry's index is the cmdMedOption index that cmdMedOption_Click switches on: 0 Save, 1
    // Close (icon only, with a tooltip), 2 Delete.
    const struct { const char* caption; int left; QStyle::StandardPixmap icon; } buttons[] = {
        { "&Save", layout.saveLeft, QStyle::SP_DialogSaveButton },
        { "", layout.closeLeft, QStyle::SP_DialogCloseButton },
        { "&Delete", layout.deleteLeft, QStyle::SP_TrashIcon },
    };
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(style()->standardIcon(buttons[i].icon), QString::fromLatin1(buttons[i].caption), this);
        b->setObjectName(QStringLiteral("cmdMedOption(%1)").arg(i));
        b->setFont(arial(9));
        b->setGeometry(twipRect(buttons[i].left, 4620, layout.buttonWidth, 615));
        // With auto-default off, pressing Enter to store a cell does not press a button.
        b->setAutoDefault(false);
        // i is captured by value, so each button passes its own index.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMedOption_Click(i); });
        cmdMedOption.append(b);
    }
    cmdMedOption[1]->setToolTip(QStringLiteral("Close"));
    // The tab order runs editor, Delete, Save, Close, grid.
    setTabOrder(txtEntry, cmdMedOption[2]);
    setTabOrder(cmdMedOption[2], cmdMedOption[0]);
    setTabOrder(cmdMedOption[0], cmdMedOption[1]);
    setTabOrder(cmdMedOption[1], mshflexEntry);

    m_entry = new GridEntry(mshflexEntry, txtEntry, this);
    // long descriptions and remarks widen the window rather than being cut
    ui::growForGrid(this, mshflexEntry);
    m_entry->PromptLabel = lblMessage;
    m_entry->NumberNames = { { ColQuantity, QStringLiteral("a quantity") }, { ColAmount, QStringLiteral("an amount") } };
    m_entry->Prompts = {
        { ColCode, CodePrompt },
        { ColQuantity, QStringLiteral("Type Quantity to request then Press <Enter>....") },
        { ColRemarks, QStringLiteral("Type Addition Remarks and then Press <Enter>....") },
    };
    m_entry->DepartmentCol = ColCode;
    m_entry->AddRowBelowCol = 7;
    m_entry->RowEndCol = ColRemarks;
    m_entry->LastNavigableCol = ColRemarks;
    m_entry->EndBoundCol = ColAmount;   // End never jumps from the quantity to the remarks
    m_entry->FreeTextCols = { ColRemarks };
    // Only Enter stores what was typed: a quantity must pass its step so that
    // the amount always follows it.
    m_entry->StoreOnLeave = false;
    // An exempt cell (the amount of a stock row) takes no typing: no editor over it.
    m_entry->ExemptFromTyping = [this](int, int col) { return m_entry->ExcemptCol(col); };
    // Enter in a column runs columnEntered for the grid's current row. A failure caught by guarded
    // counts as not accepted, just as a refusal from the step does.
    m_entry->ColumnAction = [this](GridEntry&, int& col) {
        bool accepted = false;
        const int row = mshflexEntry->Row();
        if (!ui::guarded([&] { accepted = columnEntered(col, row); }))
            return false;
        return accepted;
    };
    // Both filters catch F3 before the editor or the grid can consume it.
    txtEntry->installEventFilter(this);
    mshflexEntry->installEventFilter(this);
}

void SupplyEntryForm::startGrid(const QString& format, int cols, const QVector<int>& lengths,
                                const QVector<bool>& numeric)
{
    // The price column's index is cols, one past the format's own columns, which is why StartGrid
    // gets an extra '|' and cols + 1. For example, with cols 8 the price sits in column 8 of a
    // 9-column grid.
    m_priceCol = cols;
    m_entry->LengthTable = lengths;
    m_entry->NumericTable = numeric;
    m_entry->StartGrid(format + QLatin1Char('|'), cols + 1);
    // The dosage width from the format is read before any width changes. Trace with c3 at 900:
    // column 0 becomes 350, code 850, description 3400, and dosage 850 for pharmacy, or 0 (hidden)
    // otherwise.
    const int c3 = mshflexEntry->ColWidth(ColDosage);
    // Quantity gets one eleventh of the grid width, and c4 keeps that value for the amount (c4)
    // and remarks (2 × c4) columns.
    mshflexEntry->setColWidth(ColQuantity, mshflexEntry->Width() / 11);
    const int c4 = mshflexEntry->ColWidth(ColQuantity);
    mshflexEntry->setColWidth(0, c3 / 3 + 50);
    mshflexEntry->setColWidth(ColCode, mshflexEntry->ColWidth(0) + 500);
    mshflexEntry->setColWidth(ColDescription, mshflexEntry->ColWidth(ColCode) * 4);
    mshflexEntry->setColWidth(ColDosage, m_kind == SupplyRequests::Kind::Pharmacy ? mshflexEntry->ColWidth(0) + 500 : 0);
    mshflexEntry->setColWidth(ColAmount, c4);
    mshflexEntry->setColWidth(ColRemarks, c4 * 2);
    // Columns between remarks and the price keep a 1-unit width, and the price column is hidden
    // with width 0.
    for (int c = ColRemarks + 1; c < cols; ++c)
        mshflexEntry->setColWidth(c, 1);
    mshflexEntry->setColWidth(m_priceCol, 0);
    lblMessage->setText(CodePrompt);
    // Entry starts in the code cell of row 1.
    m_entry->PutTextBox(ColCode, 1);
    txtEntry->setFocus();
}

// ---- grid-entry members ----

void SupplyEntryForm::PutTextBox(int col, int row) { m_entry->PutTextBox(col, row); }
bool SupplyEntryForm::ExcemptCol(int col) const { return m_entry->ExcemptCol(col); }
bool SupplyEntryForm::CompleteRow(int row) const { return m_entry->CompleteRow(row); }
void SupplyEntryForm::AddRow(int row) { m_entry->AddRow(row); }
void SupplyEntryForm::DeleteRow(int row) { m_entry->DeleteRow(row); }
bool SupplyEntryForm::QualifiedRow(int row) const { return m_entry->QualifiedRow(row); }

// Codes are collected row 1 first, as IsDuplicate expects, and the grid's current row is excluded,
// so re-entering a row's own code is not a duplicate.
bool SupplyEntryForm::Check_Code(const QString& code) const
{
    QStringList codes;
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        codes << mshflexEntry->TextMatrix(r, ColCode);
    return RequestEntry::IsDuplicate(codes, mshflexEntry->Row(), code);
}

double SupplyEntryForm::UnitPrice(int row) const { return mshflexEntry->TextMatrix(row, m_priceCol).toDouble(); }

// One Row is built for each data row, blank rows included. Dosage and the column after remarks are
// filled only for pharmacy requests.
QList<SupplyRequests::Row> SupplyEntryForm::EntryRows() const
{
    const bool pharmacy = m_kind == SupplyRequests::Kind::Pharmacy;
    QList<SupplyRequests::Row> rows;
    for (int r = 1; r < mshflexEntry->Rows(); ++r) {
        auto cell = [&](int c) { return mshflexEntry->TextMatrix(r, c); };
        rows << SupplyRequests::Row{ cell(ColCode), cell(ColDescription), pharmacy ? cell(ColDosage) : QString(),
                                     cell(ColQuantity), cell(ColAmount), cell(ColRemarks),
                                     pharmacy ? cell(ColRemarks + 1) : QString() };
    }
    return rows;
}

// ---- column steps ----

bool SupplyEntryForm::typedCode() const { return Formats::Val(txtEntry->text()) > 0; }

// The result is what ColumnAction reports to GridEntry as accepted. Description and remarks store
// the editor's text as typed, and every other column accepts without change.
bool SupplyEntryForm::columnEntered(int col, int row)
{
    switch (col) {
    case ColCode:
        return codeEntered(row);
    case ColQuantity:
        return quantityEntered(row);
    case ColDescription:
    case ColRemarks:
        mshflexEntry->setTextMatrix(row, col, txtEntry->text());
        return true;
    default:
        return true;   // Amount keeps what the quantity step left
    }
}

bool SupplyEntryForm::quantityEntered(int row)
{
    const std::optional<double> q = SupplyRequests::ParseQuantity(txtEntry->text());
    // No parsed quantity is reported with the message that the quantity must be above zero, and
    // nothing is stored.
    if (!q) {
        ui::MsgBox(LineNamed(row, QStringLiteral("Quantity should be greater than zero!")), ui::vbOKOnly);
        return false;
    }
    // A refused amount leaves the cell unchanged and selects the typed text for retyping.
    if (!TypedNumbers::AmountTaken(*q, UnitPrice(row), row)) {
        txtEntry->selectAll();
        return false;
    }
    // The formatted quantity is stored before the recompute, because recomputeAmount reads the
    // cell text rather than q.
    mshflexEntry->setTextMatrix(row, ColQuantity, SupplyRequests::QuantityText(*q));
    recomputeAmount(row);
    return true;
}

void SupplyEntryForm::setItem(int row, const QString& code, const QString& description, double unitPrice)
{
    mshflexEntry->setTextMatrix(row, ColCode, code);
    mshflexEntry->setTextMatrix(row, ColDescription, description);
    // The price must be in its hidden column before recomputeAmount reads it back.
    mshflexEntry->setTextMatrix(row, m_priceCol, Formats::GeneralNumber(unitPrice));
    recomputeAmount(row);
}

void SupplyEntryForm::recomputeAmount(int row)
{
    // The amount is rebuilt from the hidden price and the quantity text every time, which is why
    // the amount step takes no typing.
    mshflexEntry->setTextMatrix(row, ColAmount,
                                SupplyRequests::AmountText(UnitPrice(row), mshflexEntry->TextMatrix(row, ColQuantity)));
}

// ---- keys ----

bool SupplyEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses aimed at the editor or the grid are examined. F3 is consumed here, and
    // every other key passes on.
    if (event->type() == QEvent::KeyPress && (watched == txtEntry || watched == mshflexEntry)) {
        auto* e = static_cast<QKeyEvent*>(event);
        int code = ui::vbKeyCode(e);
        if (code == ui::vbKeyF3) {
            Form_KeyDown(code, ui::vbShiftState(e->modifiers()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SupplyEntryForm::keyPressEvent(QKeyEvent* event)
{
    int code = ui::vbKeyCode(event);
    if (code == ui::vbKeyF3) {
        Form_KeyDown(code, ui::vbShiftState(event->modifiers()));
        return;
    }
    // Escape goes straight to the Close question instead of the dialog's default handling.
    if (event->key() == Qt::Key_Escape) {
        askClose();   // Escape is the Close button, question included
        return;
    }
    QDialog::keyPressEvent(event);
}

void SupplyEntryForm::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // F3 deletes the grid's current row at once, and the Shift state is ignored.
    if (KeyCode == ui::vbKeyF3)
        DeleteRow(mshflexEntry->Row());
}

// ---- buttons ----

void SupplyEntryForm::cmdMedOption_Click(int index)
{
    switch (index) {
    case 0:
        save();
        break;
    case 1:
        askClose();
        break;
    case 2:
        // The Delete button goes through ConfirmDeleteRow, while F3 calls DeleteRow directly.
        m_entry->ConfirmDeleteRow();
        break;
    default:
        break;
    }
}

void SupplyEntryForm::askClose()
{
    // The dialog ends as rejected only when askToClose returns true, given the unsaved state.
    if (ui::askToClose(windowTitle(), hasUnsavedEntries()))
        done(QDialog::Rejected);
}

// The dialog's own reject path, Escape included, runs the same question.
void SupplyEntryForm::reject() { askClose(); }

bool SupplyEntryForm::hasUnsavedEntries() const
{
    // Any qualified row counts as unsaved, and so does a visible editor holding non-blank text.
    // Blank-only text does not count.
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (m_entry->QualifiedRow(r))
            return true;
    return !txtEntry->isHidden() && !txtEntry->text().trimmed().isEmpty();
}

void SupplyEntryForm::save()
{
    using namespace SupplyRequests;
    // What the editor holds belongs to its row: stored through its column's
    // step, or the step's refusal stops the save.
    if (!m_entry->KeepTyped())
        return;
    m_entry->ReadingLines("the request's rows");
    const QList<Row> rows = EntryRows();
    // Incomplete rows stop the save with a message naming them, and nothing is sent.
    const QList<int> incomplete = IncompleteRows(rows, m_kind);
    if (!incomplete.isEmpty()) {
        ui::MsgBox(IncompleteMessage(rows, incomplete, m_kind), ui::vbExclamation + ui::vbOKOnly,
                   QStringLiteral("Message"));
        return;
    }
    // No finished row: there is nothing to send, and the window closes as after a save.
    if (std::none_of(rows.begin(), rows.end(), [this](const Row& r) { return Complete(r, m_kind); })) {
        done(QDialog::Accepted);
        return;
    }
    QString error;
    bool saved = false;
    // A missing workstation, a context that cannot be built or a failed Save each leave an error
    // text. The window then stays open with its rows.
    if (!ui::Forms::isLoaded<frmFinal>())
        error = QStringLiteral("No patient is open in the workstation.");
    else if (const std::optional<RequestSaving::Context> ctx = RequestSaving::ContextOf(*ui::Forms::get<frmFinal>(), &error))
        saved = Save(*Global::DbConnection, rows, m_kind, *ctx, &error);
    if (!saved) {
        ui::MsgBox(SaveErrorPrefix + error);
        return;
    }
    // The window closes as accepted only after Save has returned true.
    done(QDialog::Accepted);
}
