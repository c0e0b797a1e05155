#include "GridEntry.h"
#include "common/TypedNumbers.h"
#include "platform/components/KeyPress.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <utility>

namespace {

// The next (or previous) widget of `from`'s window that Tab stops at, `from`'s
// own children not counted; null when there is none.
QWidget* tabStopBeside(QWidget* from, bool forward)
{
    QWidget* const top = from->window();
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == top && !from->isAncestorOf(w) && w->isEnabled() && w->isVisible() && !w->focusProxy()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    }
    return nullptr;
}

// A key that types (a character, no Alt or Ctrl) pressed on the grid while
// its editor is closed (after Escape) opens the editor with `open` and goes
// into it, so that nothing typed is dropped. False when the key is not such
// a key or the editor did not open; the grid then handles the key itself.
bool typeIntoClosedEditor(QKeyEvent* e, QWidget* editor, const std::function<void()>& open)
{
    if (!editor || !editor->isHidden() || (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return false;
    const QString t = e->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    open();
    if (editor->isHidden() || editor->window()->focusWidget() != editor)
        return false;
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), t, e->isAutoRepeat(), e->count());
    QCoreApplication::sendEvent(editor, &copy);
    return true;
}

// Left, Right, Home and End in the editor: while the nurse works in the
// editor's text (typed into it, or a caret placed in it) they move in the
// text; over an empty editor or a cell's text offered whole for typing over
// they leave the cell for the column beside, Left and Home back, Right and
// End on. Answers -1 or +1 for such a move, 0 for the text's own key (and for
// any other key).
int columnStepOfKey(int keyCode, const QLineEdit* editor)
{
    if (keyCode != ui::vbKeyLeft && keyCode != ui::vbKeyRight && keyCode != ui::vbKeyHome && keyCode != ui::vbKeyEnd)
        return 0;
    const QString text = editor->text();
    if (!text.isEmpty() && editor->selectedText() != text)
        return 0;
    return keyCode == ui::vbKeyLeft || keyCode == ui::vbKeyHome ? -1 : 1;
}

} // namespace

bool GridEntry::StrictReading = false;

// Watches every event of the program for the commands that may act on the
// grid's window while its editor holds typed text.
class GridCommandGuard : public QObject {
public:
    explicit GridCommandGuard(GridEntry* entry) : QObject(entry), m_entry(entry) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Close:
            return m_entry->commandEvent(watched, event);
        default:
            return false;
        }
    }

private:
    GridEntry* m_entry;
};

GridEntry::GridEntry(ui::FlexGrid* grid, ui::TextBox* editor, QObject* parent)
    : QObject(parent), m_grid(grid), m_editor(editor)
{
    grid->setKeepColumnWidths(true);   // the editor is sized to the columns as laid out
    connect(grid, &ui::FlexGrid::EnterCell, this, &GridEntry::enteredCell);
    connect(grid, &ui::FlexGrid::LeaveCell, this, &GridEntry::LeaveCell);
    connect(grid, &ui::FlexGrid::Click, this, &GridEntry::Click);
    connect(grid, &ui::FlexGrid::GotFocus, this, &GridEntry::GotFocus);
    connect(grid, &ui::FlexGrid::KeyDown, this, &GridEntry::GridKeyDown);
    connect(grid, &ui::FlexGrid::CellChanged, this, &GridEntry::cellWritten);
    connect(editor, &ui::TextBox::KeyPress, this, &GridEntry::EditorKeyPress);
    connect(editor, &ui::TextBox::KeyDown, this, &GridEntry::EditorKeyDown);
    // What the nurse did to the text, as against what the window put there: an
    // editor she emptied stands for an empty cell, one the window left empty
    // for nothing typed.
    connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_edited = true;
        m_editedText = text;
    });
    // The keys and clicks on the grid and the editor (Tab, the closed editor,
    // a click elsewhere); the editor follows its cell when the grid is laid
    // out again (the window maximised, the headers laid out once the grid is
    // shown), scrolled or its columns resized.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    editor->installEventFilter(this);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridEntry::followCell);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridEntry::followCell);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, &GridEntry::followCell);
    // Whatever takes the focus from the editor, or acts on its window
    // without taking it, takes the cell first.
    m_guard = new GridCommandGuard(this);
    qApp->installEventFilter(m_guard);
    connect(qApp, &QApplication::focusChanged, this, &GridEntry::focusLeft);
}

bool GridEntry::commandEvent(QObject* watched, QEvent* event)
{
    if (!m_grid || !m_editor || busy() || QCoreApplication::closingDown() || !m_editor->isVisible())
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Shortcut:
        // A letter or shortcut acts while the keys are in the editor, whether
        // or not its control takes the focus.
        if (QApplication::focusWidget() != m_editor)
            return false;
        break;
    case QEvent::Close:
        // The editor's window closing, or the window that holds it (a child
        // window of the main window, the main window itself).
        if (!w || !w->isAncestorOf(m_editor))
            return false;
        break;
    default: {
        // A click on another control of the window: a click on the grid's
        // cells is the grid's own (eventFilter), one on the editor its own,
        // and one on what holds the editor (the window's frame, its title bar
        // in the main window) commands nothing.
        const auto* m = static_cast<QMouseEvent*>(event);
        if (!w || m->button() != Qt::LeftButton || w->window() != m_editor->window() || w == m_editor
            || w == m_grid || m_grid->isAncestorOf(w) || w->isAncestorOf(m_editor))
            return false;
        if (m_refusedNow)
            return true;
        break;
    }
    }
    // Only text typed is taken here: a cell the line still needs, left empty,
    // is asked for by the keys that leave it and by the save, not by every
    // command of the window.
    if (!HoldsUntaken() || takeBeforeCommand())
        return false;
    // Refused: the command does not run.
    if (event->type() == QEvent::Close)
        event->ignore();
    return true;
}

void GridEntry::focusLeft(QWidget* old, QWidget* now)
{
    // A focus gone nowhere (the window hidden or being destroyed, the program
    // left) is no command of the window.
    if (old != m_editor || !now || !m_grid || !m_editor || busy() || QCoreApplication::closingDown()
        || now == m_editor || now == m_grid || m_grid->isAncestorOf(now) || m_editor->isHidden()
        || !m_editor->window()->isVisible())
        return;
    if (!HoldsUntaken() || takeBeforeCommand())
        return;
    // Refused: the click that gave the focus away (the focus moves before
    // the press is delivered) is dropped when it comes, not taken again.
    m_refusedNow = true;
    QTimer::singleShot(0, this, [this] { m_refusedNow = false; });
}

bool GridEntry::takeBeforeCommand()
{
    const QScopedValueRollback<bool> taking(m_taking, true);
    if (KeepTyped())
        return true;
    if (!m_editor)
        return false;
    // Refused after a tab of the window was changed (Ctrl+Tab): the page of
    // the refused cell comes back, so that the editor is where it is at work,
    // once the tab's own change has ended (changed back in the middle of it,
    // the tabs and the page shown would part).
    const bool pageLeft = !m_editor->isVisible();
    const auto back = [this] {
        if (!m_editor)
            return;
        for (QWidget* p = m_editor->parentWidget(); p && !m_editor->isVisible(); p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(m_editor))
                        tabs->setCurrentIndex(i);
        if (m_editor->isVisible()) {
            if (!m_editor->isActiveWindow())
                m_editor->activateWindow();
            m_editor->setFocus(Qt::OtherFocusReason);
        }
    };
    if (pageLeft)
        QTimer::singleShot(0, this, back);
    else
        back();
    return false;
}

bool GridEntry::HoldsUntaken() const
{
    if (!m_editor || !m_grid || m_editor->isHidden() || busy() || m_advancing)
        return false;
    const int row = m_grid->Row(), col = m_grid->Col();
    if (row < 1 || col < 1 || row >= m_grid->Rows() || row != m_placedRow || col != m_placedCol)
        return false;
    if (typingRefused(row, col) || locked(row, col))
        return false;
    return typedOverCell(row, col);
}

bool GridEntry::typedOverCell(int row, int col) const
{
    const QString text = m_editor->text();
    if (text == m_grid->TextMatrix(row, col))
        return false;
    return !text.isEmpty() || emptiedByHand();
}

void GridEntry::ReadingLines(const char* what) const
{
    if (StrictReading && HoldsUntaken())
        qFatal("%s read while the grid's editor holds \"%s\" untaken over row %d, column %d", what,
               qPrintable(m_editor->text()), m_grid->Row(), m_grid->Col());
}

bool GridEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_grid || !m_editor)
        return QObject::eventFilter(watched, event);
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        m_clickedAt = m_grid->viewport()->mapToGlobal(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (watched == m_grid && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        followCell();
    // The cells move without an event of their own when the grid lays its
    // headers out after being shown: the editor is checked before they are drawn.
    else if (watched == m_grid->viewport() && event->type() == QEvent::Paint)
        followCell();
    // A click on the editor over a code or a figure offers its text whole,
    // however many times it is clicked; only a remark takes the caret where
    // the click fell.
    if (watched == m_editor
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
            || event->type() == QEvent::MouseMove)
        && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
        && !FreeTextCols.contains(m_grid->Col())) {
        if (event->type() != QEvent::MouseMove) {
            if (!m_editor->hasFocus())
                m_editor->setFocus(Qt::MouseFocusReason);
            m_editor->selectAll();
        }
        return true;
    }
    // Tab and Shift+Tab take what was typed first.
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !m_editor->isHidden() && !KeepTyped())
            return true;
    }
    // The editor stands for the grid in the Tab order.
    if (watched == m_grid && event->type() == QEvent::FocusIn && m_editor->isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            if (QWidget* next = tabStopBeside(m_grid, reason == Qt::TabFocusReason)) {
                next->setFocus(reason);
                return true;
            }
        }
    }
    // The closed editor: a character typed opens it and goes in; Return and
    // F2 open it.
    if (watched == m_grid && event->type() == QEvent::KeyPress && opens(m_grid->Row(), m_grid->Col())) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (typeIntoClosedEditor(k, m_editor, [this] { EnterCell(); }))
            return true;
        if (m_editor->isHidden() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_F2)
            && !(k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            EnterCell();
            if (!m_editor->isHidden())
                return true;
        }
    }
    // A click on another cell takes what was typed first; refused, it moves
    // nothing.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && holdsTyped()) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int row = m_grid->rowAt(p.y()) + 1, col = m_grid->columnAt(p.x()) + 1;
        if (row >= 1 && col >= 1 && (row != m_grid->Row() || col != m_grid->Col())) {
            // The step's messages and pick list hand the focus back to the
            // editor, not to the grid, whose focus would load the cell over
            // the typed text.
            if (m_editor->isVisible())
                m_editor->setFocus(Qt::MouseFocusReason);
            const int rows = m_grid->Rows();
            if (!KeepTyped())
                return true;
            // A step that laid the grid out afresh (a package's rows) moved
            // what lay under the pointer: the click is dropped, and the editor
            // opens where the step left the entry.
            if (m_grid->Rows() != rows) {
                EnterCell();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool GridEntry::opens(int row, int col) const
{
    return m_grid->isEnabled() && row >= 1 && col >= 1 && !typingRefused(row, col);
}

void GridEntry::followCell()
{
    // Only a move: the editor's stacking and text stay as they are.
    if (m_editor && m_grid && !m_editor->isHidden() && m_placedRow >= 0 && m_placedRow < m_grid->Rows()
        && m_placedCol < m_grid->Cols())
        fitOver(m_placedCol, m_placedRow, false);
}

void GridEntry::cellWritten(int row, int col, const QString& previous)
{
    if (m_leaving || m_inAction || !m_editor || m_editor->isHidden() || row != m_placedRow || col != m_placedCol
        || row != m_grid->Row() || col != m_grid->Col() || previous.isEmpty() || m_editor->text() != previous)
        return;
    loadEditor(m_grid->TextMatrix(row, col));
    m_editor->selectAll();
}

bool GridEntry::editorNumberRead(int col)
{
    if (!numeric(col) || m_editor->text().trimmed().isEmpty())
        return true;
    const std::optional<double> v =
        TypedNumbers::Read(m_editor->text(), NumberNames.value(col, QStringLiteral("a number")), m_grid->Row());
    if (!v) {
        m_editor->selectAll();
        if (NumberRefused)
            NumberRefused(col);
        return false;
    }
    m_editor->setText(TypedNumbers::Plain(*v));
    return true;
}

int GridEntry::lastCol() const { return m_grid->Cols() - 1; }

void GridEntry::StartGrid(const QString& formatString, int cols)
{
    RowCounter = 1;
    m_grid->Clear();
    m_grid->setFormatString(formatString);
    m_grid->setCols(cols);
    m_grid->setRows(2);
    for (int c = 0; c < cols; ++c)
        m_grid->setTextMatrix(1, c, QString());
    m_grid->setTextMatrix(1, 0, RowNumberText(RowCounter));
    m_grid->blockSignals(true);
    m_grid->setRow(1);
    m_grid->setCol(1);
    m_grid->blockSignals(false);
    m_editor->setFixedHeight(ui::twipsToPx(m_grid->CellHeight()));
    m_editor->setMaxLength(lengthOf(1) > 0 ? lengthOf(1) : 32767);
    PutTextBox(1, 1);
}

// ---- placing the editor ----

void GridEntry::showPrompt(int col)
{
    if (PromptLabel && Prompts.contains(col))
        PromptLabel->setText(Prompts.value(col));
}

void GridEntry::fitOver(int col, int row, bool scrollIntoView)
{
    QWidget* parent = m_editor->parentWidget();
    const QRect cell = m_grid->CellRect(row, col, scrollIntoView);
    const QPoint topLeft = parent ? parent->mapFromGlobal(m_grid->mapToGlobal(cell.topLeft())) : cell.topLeft();
    const QRect r(topLeft, cell.size());
    if (m_editor->geometry() != r) {
        m_editor->move(r.topLeft());
        m_editor->setFixedSize(r.size());
    }
    // Only the part inside the grid's cells shows: the editor never covers
    // the captions or what lies beside the grid.
    const QRect cells(m_grid->viewport()->mapTo(m_grid, QPoint(0, 0)), m_grid->viewport()->size());
    const QRect inSight = cell & cells;
    if (inSight == cell)
        m_editor->clearMask();
    else if (inSight.isEmpty())
        m_editor->setMask(QRegion(-1, -1, 1, 1));   // nothing of it shows, yet it keeps the keys
    else
        m_editor->setMask(QRegion(inSight.translated(-cell.topLeft())));
}

void GridEntry::placeEditor(int col, int row, bool scrollIntoView)
{
    m_placedRow = row;
    m_placedCol = col;
    fitOver(col, row, scrollIntoView);
    // Over a cell that takes no typing the editor only shows it.
    m_editor->setLocked(locked(row, col));
    m_toldLocked = false;
    if (m_editor->isHidden())
        m_editor->show();
    m_editor->raise();
}

void GridEntry::PutTextBox(int col, int row)
{
    showPrompt(col);
    const bool exempt = shifted(m_grid->Row()) ? ExcemptCol1(col) : ExcemptCol(col);
    if (exempt)
        return;
    placeEditor(col, row);
}

void GridEntry::PutTextBox1(int col, int row)
{
    showPrompt(col);
    if (!ExcemptCol1(col))
        placeEditor(col, row);
    loadEditor(m_grid->TextMatrix(row, col));
}

void GridEntry::PutTextBoxReturn(int& col, int row, const QString& departmentCode)
{
    showPrompt(col);
    if (!ExcemptCol(col))
        placeEditor(col, row);
    m_grid->setTextMatrix(m_grid->Row(), DepartmentCol, departmentCode);
    loadEditor(QString());
    col = DepartmentCol;
    m_grid->setCol(DepartmentCol);
}

bool GridEntry::beyondLimit(int col) const
{
    return col > (LastNavigableCol < 0 ? lastCol() : LastNavigableCol);
}

bool GridEntry::inExemptTable(int col) const
{
    for (int i = 0; i <= 6; ++i)
        if (ExemptTable[i] == col)
            return true;
    return false;
}

bool GridEntry::ExcemptCol(int col) const
{
    if (OpenRow && OpenRow(m_grid->Row()))
        return col < 1 || beyondLimit(col);
    return beyondLimit(col) || inExemptTable(col);
}
bool GridEntry::ExcemptCol1(int col) const { return beyondLimit(col) || inExemptTable(col + 2); }

// ---- rows ----

bool GridEntry::CompleteRow(int row) const
{
    if (row < 1 || row >= m_grid->Rows())
        return false;
    if (!RequiredCols.isEmpty()) {
        for (int c : RequiredCols)
            if (m_grid->TextMatrix(row, c).isEmpty())
                return false;
        return true;
    }
    return !m_grid->TextMatrix(row, AmountCol).isEmpty() && !m_grid->TextMatrix(row, DepartmentCol).isEmpty();
}

bool GridEntry::QualifiedRow(int row) const
{
    if (row < 1 || row >= m_grid->Rows())
        return false;
    for (int c = 1; c < m_grid->Cols(); ++c)
        if (!m_grid->TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

void GridEntry::appendRow()
{
    m_grid->setRows(m_grid->Rows() + 1);
}

void GridEntry::Renumber()
{
    for (int r = 1; r < m_grid->Rows(); ++r)
        m_grid->setTextMatrix(r, 0, RowNumberText(r));
}

void GridEntry::AddRow(int row)
{
    const int dataRows = m_grid->Rows() - 1;
    if (dataRows >= 2) {
        if (CompleteRow(m_grid->Rows() - 1) && CompleteRow(row)) {
            ++RowCounter;
            appendRow();
            Renumber();
        }
    } else if (CompleteRow(row)) {
        appendRow();
        numberLastRow();
    }
    EnterCell();
}

void GridEntry::AddRow1(int)
{
    appendRow();
    numberLastRow();
}

void GridEntry::numberLastRow()
{
    // The label is the row's place: rows a package or a pick list poured in
    // count too, so that a message naming "Line n" names the row labelled n.
    RowCounter = m_grid->Rows() - 1;
    m_grid->setTextMatrix(RowCounter, 0, RowNumberText(RowCounter));
}

void GridEntry::DeleteRow(int row)
{
    if (row == 1) {
        // Every column, the hidden package and stock columns too: a kept row must
        // not carry a removed line's package code or stock location into the save.
        for (int c = 1; c < m_grid->Cols(); ++c)
            m_grid->setTextMatrix(1, c, QString());
    } else if (row > 1 && row < m_grid->Rows()) {
        m_grid->RemoveItem(row);
        --RowCounter;
    }
    // The next entry goes on an empty line: after the line removed, the last one
    // may be a complete line, which it must not overwrite.
    if (CompleteRow(m_grid->Rows() - 1))
        AddRow1(m_grid->Rows() - 1);
    const int last = m_grid->Rows() - 1;
    // The next entry starts in the first column of the last line: the grid's
    // current cell goes there with the editor, so that what is typed next is
    // taken as a department (or code), not as whatever column was current.
    m_grid->blockSignals(true);
    m_grid->setRow(last);
    m_grid->setCol(DepartmentCol);
    m_grid->blockSignals(false);
    loadEditor(m_grid->TextMatrix(last, DepartmentCol));
    m_editor->setFocus();
    PutTextBox(DepartmentCol, last);
    m_editor->selectAll();
}

void GridEntry::ConfirmDeleteRow()
{
    const int row = m_grid->Row();
    if (!QualifiedRow(row)) {
        ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."),
                   ui::vbInformation + ui::vbOKOnly, QStringLiteral("MESSAGE"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbQuestion + ui::vbYesNo,
                   QStringLiteral("MESSAGE"))
        == ui::vbYes) {
        if (m_grid->Rows() < 3) {
            for (int c = 1; c < m_grid->Cols(); ++c)
                m_grid->setTextMatrix(row, c, QString());
        } else {
            m_grid->RemoveItem(row);
            --RowCounter;
        }
        // The next entry starts in the first column of the row now current
        // (the row emptied, or the one that took the removed row's place),
        // the editor over it: what is typed next lands where it shows, never
        // in a cell that takes no typing.
        const int now = m_grid->Row();
        m_grid->blockSignals(true);
        m_grid->setCol(DepartmentCol);
        m_grid->blockSignals(false);
        loadEditor(m_grid->TextMatrix(now, DepartmentCol));
        m_editor->setFocus();
        PutTextBox(DepartmentCol, now);
        m_editor->selectAll();
    }
    for (int r = 1; r < m_grid->Rows(); ++r)
        m_grid->setTextMatrix(r, 0, QString::number(r));
}

bool GridEntry::StoreTypedCode(int row, int col, const QString& text)
{
    if (!LookupCols.contains(col) || row < 1 || row >= m_grid->Rows())
        return false;
    const QString found = m_grid->TextMatrix(row, col);
    m_grid->setTextMatrix(row, col, text);
    if (found.isEmpty() || found.trimmed() == text.trimmed())
        return true;
    for (int c : LookupCols.value(col))
        m_grid->setTextMatrix(row, c, QString());
    return true;
}

bool GridEntry::Check_Code(const QString& code) const
{
    const int current = m_grid->Row();
    const QString dept = m_grid->TextMatrix(current, DepartmentCol).trimmed();
    const QString item = code.trimmed();
    for (int r = 1; r < m_grid->Rows(); ++r) {   // every other row, the last one included
        if (r == current)
            continue;
        if (m_grid->TextMatrix(r, DepartmentCol).trimmed() == dept && m_grid->TextMatrix(r, ItemCol).trimmed() == item)
            return true;
    }
    return false;
}

// ---- events ----

void GridEntry::enteredCell()
{
    if (m_ownMove)
        return;
    if (CurrentCellRule && m_grid->Row() >= 1) {
        int col = m_grid->Col();
        const bool open = CurrentCellRule(m_grid->Row(), col);
        if (col != m_grid->Col())
            GoTo(m_grid->Row(), col);
        if (!open) {
            CloseEditor();
            return;
        }
    }
    EnterCell();
}

void GridEntry::GoTo(int row, int col)
{
    const QScopedValueRollback<bool> own(m_ownMove, true);
    if (row != m_grid->Row())
        m_grid->setRow(row);
    if (col != m_grid->Col())
        m_grid->setCol(col);
}

void GridEntry::GoOnAt(int row, int col)
{
    m_goOn = Next{ row, col };
}

void GridEntry::CloseEditor()
{
    m_editor->hide();
    if (m_grid->isEnabled()) {
        const QScopedValueRollback<bool> handing(m_handing, true);
        m_grid->setFocus();
    }
}

void GridEntry::StayOnRefused()
{
    if (m_editor->isHidden() && m_grid->Row() >= 1 && m_grid->Col() >= 1)
        placeEditor(m_grid->Col(), m_grid->Row());
    m_editor->selectAll();
    if (m_editor->isVisible())
        m_editor->setFocus(Qt::OtherFocusReason);
}

void GridEntry::ShowCellInEditor()
{
    loadEditor(m_grid->Text());
}

void GridEntry::EnterCell()
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (row < 1 || col < 1 || !m_grid->isEnabled())
        return;
    m_editorClosed = false;
    if (CellOpening)
        CellOpening(row, col);
    // Laid again over the cell it holds typed text for (a refusal, a window
    // opening it again), the editor keeps that text.
    const bool again = row == m_openedRow && col == m_openedCol;
    const bool keep = again && !m_stepTook && holdsTyped();
    // The column's length first: the cell's text is not cut to the length of
    // the column the editor comes from.
    m_editor->setMaxLength(lengthOf(col) > 0 ? lengthOf(col) : 32767);
    if (!keep)
        loadEditor(m_grid->TextMatrix(row, col));
    const bool refused = typingRefused(row, col);
    placeEditor(col, row);
    if (refused)
        m_editor->hide();
    PutTextBox(col, row);
    if (refused) {
        m_editor->hide();
        m_grid->setFocus();
        return;
    }
    m_editor->selectAll();
    if (m_editor->isVisible())
        m_editor->setFocus();
    if (!again) {
        m_openedRow = row;
        m_openedCol = col;
        if (Opened)
            Opened(row, col);
    }
    passOn();
}

void GridEntry::passOn()
{
    if (!PassesOn || m_passingOn || !PassesOn(m_grid->Row(), m_grid->Col()))
        return;
    {
        const QScopedValueRollback<bool> passing(m_passingOn, true);
        for (int guard = m_grid->Rows() * m_grid->Cols(); guard > 0 && PassesOn(m_grid->Row(), m_grid->Col());
             --guard) {
            const Next next = nextCell(m_grid->Col());
            // The end of the last row: the cursor stays.
            if (next.row == m_grid->Row() && next.col == m_grid->Col())
                break;
            GoTo(next.row, next.col);
        }
    }
    EnterCell();
}

GridEntry::Next GridEntry::nextCell(int entryCol) const
{
    if (m_goOn)
        return *m_goOn;
    const int row = m_grid->Row(), col = m_grid->Col();
    // The step answers where the row ends: the column it was taken as.
    if (entryCol != RowEndCol) {
        if (const int next = openColumn(1, lastCol()); next >= 0)
            return { row, next };
        if (!WrapPastLast)
            return { row, col };
    }
    const int to = RowAfter ? RowAfter(row) : (row < m_grid->Rows() - 1 ? row + 1 : row);
    return to < 0 ? Next{ row, col } : Next{ to, DepartmentCol };
}

int GridEntry::openColumn(int step, int last) const
{
    for (int c = m_grid->Col() + step; c >= 1 && c <= last; c += step)
        if (!passedOver(c))
            return c;
    return -1;
}

void GridEntry::LeaveCell()
{
    if (m_leaving)
        return;
    m_leaving = true;
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    m_openedRow = m_openedCol = -1;
    if (!StoreOnLeave || typingRefused(row, col) || locked(row, col)) {
        m_editor->hide();
        loadEditor(QString());
        if (CompleteRow(row) && col < AddRowBelowCol)
            AddRow(row);
    } else if ((!m_editor->text().isEmpty() || emptiedByHand()) && row == m_placedRow && col == m_placedCol) {
        // A number that cannot be read is named and not stored: the cell keeps
        // what it held. An editor the nurse emptied empties its cell. Only
        // the cell the editor lies over takes its text: a move passing
        // through a cell (GoTo) writes nothing there.
        if (!editorNumberRead(col))
            loadEditor(QString());
        else
            storeTyped(row, col);
        m_editor->hide();
        loadEditor(QString());
        if (CompleteRow(row) && col < AddRowBelowCol)
            AddRow(row);
    } else {
        // An editor left empty by the window changes no cell: lookups and
        // package loads write cells behind the editor's back, and those must
        // stay. One closed by Escape stays closed.
        if (!m_editorClosed)
            m_editor->show();
    }
    m_leaving = false;
}

void GridEntry::closeEditor()
{
    const int row = m_grid->Row(), col = m_grid->Col();
    const bool opened = row == m_openedRow && col == m_openedCol;
    loadEditor(m_grid->TextMatrix(row, col));
    m_editorClosed = true;   // the grid's focus-in must not open it again
    m_grid->setFocus();
    m_editor->hide();
    m_openedRow = m_openedCol = -1;
    if (opened && Dropped)
        Dropped(row, col);
}

void GridEntry::Click()
{
    const QPoint at = std::exchange(m_clickedAt, QPoint(-1, -1));
    // A click that moved nowhere (beside the rows, or on a cell whose column
    // refused the typed text) leaves the text in the editor, at work.
    if (holdsTyped()) {
        m_editor->setFocus(Qt::MouseFocusReason);
        return;
    }
    if (!m_grid->Text().isEmpty()) {
        m_editor->setText(m_grid->Text());
        m_grid->setFocus();
    }
    EnterCell();
    // Clicked into a remark, the nurse adds to it where she clicked: the
    // caret goes there. A code or a figure clicked is offered whole for
    // typing over.
    if (m_editor->isVisible() && at != QPoint(-1, -1) && FreeTextCols.contains(m_grid->Col())) {
        const QPoint inEditor = m_editor->mapFromGlobal(at);
        if (m_editor->rect().contains(inEditor)) {
            m_editor->deselect();
            m_editor->setCursorPosition(m_editor->cursorPositionAt(inEditor));
        }
    }
}

void GridEntry::GotFocus()
{
    if (m_editorClosed || m_handing)
        return;
    // The grid taking the focus (a click, Tab round the window) never drops
    // what the editor holds typed: the editor goes on with it.
    if (holdsTyped()) {
        m_editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Back in the grid on a quantity or amount, the entry goes on at the first
    // column of the last line: the current cell moves there with the editor,
    // so that what is typed lands where the editor stands.
    const QString heading = m_grid->TextMatrix(0, m_grid->Col()).trimmed();
    if (FocusHeadings.contains(heading) && m_editor->isHidden()) {
        const int last = m_grid->Rows() - 1;
        m_grid->blockSignals(true);
        m_grid->setRow(last);
        m_grid->setCol(FocusReturnCol);
        m_grid->blockSignals(false);
    }
    if (!typingRefused(m_grid->Row(), m_grid->Col()))
        EnterCell();
}

void GridEntry::GridKeyDown(int& KeyCode, int)
{
    // Closed by Escape, the editor stays closed whatever else is pressed on
    // the grid (Escape again included): a character typed opens it, Return
    // and F2 do (eventFilter), a move opens it on the cell moved to.
    if (m_editorClosed && m_editor->isHidden())
        return;
    LeaveCell();
}

void GridEntry::EditorKeyPress(int& KeyAscii)
{
    // Escape closed the editor at its KeyDown, Return moved on: the window
    // does not see them.
    if (KeyAscii == ui::vbKeyEscape || KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        return;
    }
    const int col = m_grid->Col();
    if (KeyAscii >= 32 || KeyAscii == ui::vbKeyBack) {
        const QString why = lockedWhy(m_grid->Row(), col);
        if (!why.isEmpty()) {
            KeyAscii = 0;
            // Said once for the cell: the rest of a figure typed goes nowhere.
            if (!m_toldLocked) {
                m_toldLocked = true;
                ui::MsgBox(why, ui::vbInformation);
            }
            return;
        }
    }
    if (Takes.contains(col)) {
        if (KeyAscii >= 32 && !Takes.value(col).contains(QChar(KeyAscii)))
            KeyAscii = 0;
    } else if (numeric(col)) {
        const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
        if (!(digit || KeyAscii == '.' || KeyAscii == ',' || KeyAscii == '/' || KeyAscii == ui::vbKeyBack))
            KeyAscii = 0;
        return;
    }
    if (Upper.isEmpty())
        components::KeyPress().AllUppers(KeyAscii);
    else if (Upper.value(col) && KeyAscii >= 32)
        KeyAscii = QChar(KeyAscii).toUpper().unicode();
}

QString GridEntry::lockedWhy(int row, int col) const
{
    return LockedCell && row >= 1 && col >= 1 && row < m_grid->Rows() ? LockedCell(row, col) : QString();
}

bool GridEntry::passedOver(int col) const
{
    return ExcemptCol(col) || typingRefused(m_grid->Row(), col) || (PassesOn && PassesOn(m_grid->Row(), col));
}

void GridEntry::EditorKeyDown(int& KeyCode, int)
{
    switch (KeyCode) {
    case ui::vbKeyHome: case ui::vbKeyEnd: case ui::vbKeyUp: case ui::vbKeyDown:
    case ui::vbKeyReturn: case ui::vbKeyLeft: case ui::vbKeyRight:
        for (const auto& e : NavigationExempt)
            if (e.first >= 0 && e.first < 8)
                ExemptTable[e.first] = e.second;
        break;
    case ui::vbKeyEscape:
        break;
    default:
        return;
    }
    const int key = KeyCode;
    const int row = m_grid->Row(), col = m_grid->Col();
    if (key == ui::vbKeyEscape) {
        KeyCode = 0;
        closeEditor();
        return;
    }
    if (key == ui::vbKeyReturn) {
        KeyCode = 0;
        takeAndAdvance();
        return;
    }
    if (key == ui::vbKeyUp || key == ui::vbKeyDown) {
        KeyCode = 0;
        if (!keepForMove(false))
            return;
        const int to = key == ui::vbKeyUp ? row - 1 : row + 1;
        GoTo(to >= 1 && to < m_grid->Rows() ? to : row, col);
        EnterCell();
        return;
    }
    const int step = columnStepOfKey(key, m_editor);
    if (step == 0)
        return;
    KeyCode = 0;
    const int beside = openColumn(step, step < 0 || EndBoundCol < 0 ? lastCol() : EndBoundCol);
    if (!keepForMove(true))
        return;
    GoTo(row, beside >= 0 ? beside : col);
    EnterCell();
}

bool GridEntry::keepForMove(bool alongLine)
{
    // Whatever the key, a number that cannot be read goes no further: the
    // editor stays on it with the text selected for typing over.
    if (!editorNumberRead(m_grid->Col()))
        return false;
    // Along the line a cell the line still needs may be passed while empty:
    // its cells are filled in any order. Every other way out of the cell
    // asks for it (emptyRequired, OwedCell).
    const QScopedValueRollback<bool> along(m_alongLine, alongLine);
    return KeepTyped();
}

void GridEntry::takeAndAdvance()
{
    int entryCol = m_grid->Col();
    m_goOn.reset();
    // A cell left as it stands changes nothing: its step is not asked again
    // (it might start the line's figures again), the entry only moves on.
    const bool unchanged = !holdsTyped() && StandsTaken && StandsTaken(m_grid->Row(), entryCol);
    if (!unchanged) {
        const QScopedValueRollback<bool> taking(m_taking, true);
        if (!editorNumberRead(m_grid->Col()))
            return;
        if (!runColumnAction(entryCol))
            return;
    }
    const QScopedValueRollback<bool> advancing(m_advancing, true);
    if (CompleteRow(m_grid->Row()) && entryCol < AddRowBelowCol) {
        // The step took what was typed: the row's cells are what the editor
        // shows from here on.
        const QScopedValueRollback<bool> taken(m_stepTook, true);
        AddRow(m_grid->Row());
    }
    const Next next = nextCell(entryCol);
    m_goOn.reset();
    // Column first, then row, as the advance always moved.
    GoTo(m_grid->Row(), next.col);
    GoTo(next.row, next.col);
    if (AfterAdvance)
        AfterAdvance();
    EnterCell();
}

bool GridEntry::runColumnAction(int& entryCol)
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (!ColumnAction || locked(row, col))
        return true;
    const QString before = m_grid->TextMatrix(row, col);
    m_goOn.reset();
    {
        const QScopedValueRollback<bool> acting(m_inAction, true);
        if (!ColumnAction(*this, entryCol))
            return false;
    }
    // What the action wrote into the cell (the code it found, the quantity it
    // accepted) stays there when the editor moves on. An action that laid the
    // grid out afresh (a package's rows) may have taken the row away.
    if (m_grid->Row() != row || m_grid->Col() != col || row >= m_grid->Rows() || col >= m_grid->Cols())
        return true;
    const QString found = m_grid->TextMatrix(row, col);
    if (!found.isEmpty() && (found != before || LookupCols.contains(col)))
        m_editor->setText(found);
    return true;
}

void GridEntry::storeTyped(int row, int col)
{
    if (!StoreTypedCode(row, col, m_editor->text()))
        m_grid->setTextMatrix(row, col, m_editor->text());
}

bool GridEntry::KeepTyped()
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (!holdsTyped() || typingRefused(row, col) || locked(row, col))
        return true;   // nothing typed: an editor the window left empty changes no cell
    // What the step opens (a message, a pick list) takes the focus without
    // taking the cell again.
    const QScopedValueRollback<bool> taking(m_taking, true);
    // Refused, the text is at work again where it was typed, whatever button
    // or cell the click that asked for it went to.
    const auto refused = [this] {
        if (m_editor->isVisible())
            m_editor->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (!editorNumberRead(col))
        return refused();
    if (!takenByStep(col)) {
        if (StoreOnLeave)
            storeTyped(row, col);
        return true;
    }
    int entryCol = col;
    bool taken = false;
    {
        const QScopedValueRollback<bool> keeping(m_keeping, true);
        taken = runColumnAction(entryCol);
    }
    m_goOn.reset();   // a move or a save: the step's advance is not taken
    if (!taken)
        return refused();
    if (m_grid->Row() == row && m_grid->Col() == col) {
        // Taken by a step that wrote nothing (no look-up for the line's
        // department): kept as typed, as Enter keeps it when it moves on.
        if (StoreOnLeave && holdsTyped())
            storeTyped(row, col);
        // The editor shows what the step stored (the code found, the quantity
        // read), so that nothing is taken for typed a second time.
        loadEditor(m_grid->TextMatrix(row, col));
        // What the step took is what Escape gives back from now on.
        if (Opened && row == m_openedRow && col == m_openedCol)
            Opened(row, col);
    }
    return true;
}

void GridEntry::loadEditor(const QString& text)
{
    m_edited = false;
    m_editedText.clear();
    m_editor->setText(text);
}

bool GridEntry::emptiedByHand() const
{
    return m_edited && m_editedText.isEmpty() && m_editor->text().isEmpty();
}

bool GridEntry::holdsTyped() const
{
    if (!m_editor || !m_grid || m_editor->isHidden())
        return false;
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (row < 1 || col < 1 || row >= m_grid->Rows())
        return false;
    const QString text = m_editor->text();
    if (text.isEmpty() && emptyRequired(row, col))
        return true;
    if (OwedCell && text.trimmed().isEmpty() && !m_alongLine && OwedCell(row, col))
        return true;
    return typedOverCell(row, col);
}

bool GridEntry::emptyRequired(int row, int col) const
{
    // Left empty, a cell the line needs is as good as erased: its step says
    // what is missing where it stands, whichever way the cell is left, rather
    // than the save finding the line incomplete later. A line not begun (the
    // trailing empty row) needs nothing.
    return !m_alongLine && RequiredCols.contains(col) && takenByStep(col) && m_grid->TextMatrix(row, col).isEmpty()
        && QualifiedRow(row);
}
