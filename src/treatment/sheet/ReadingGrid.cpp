#include "ReadingGrid.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints a reading cell in its own background colour, the current one too: the
// grid marks the current cell only by the colour the sheet gives it (none in the
// machine readings) and a dotted outline while the grid has the focus, never by
// the selection's fill.
class ReadingCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        // The grid has already filled a selected cell's row panel with the
        // selection's colour: a cell without a colour of its own covers it
        // with the window's.
        const QVariant back = index.data(Qt::BackgroundRole);
        if (!back.isValid() || back.value<QBrush>().style() == Qt::NoBrush)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
        QStyledItemDelegate::paint(painter, plain, index);
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

} // namespace

ReadingGrid::ReadingGrid(ui::HierFlexGrid* grid, ui::TextBox* editor, QCheckBox* autoReturn,
                         const QColor& currentColor, QObject* parent)
    : QObject(parent), m_grid(grid), m_editor(editor), m_autoReturn(autoReturn), m_currentColor(currentColor)
{
    m_editor->setFrame(false);
    m_editor->setMaxLength(EditorMaxLength);
    ui::showLengthLimit(m_editor);
    m_editor->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    m_editor->hide();
    m_autoReturn->setChecked(true);
    m_grid->setItemDelegate(new ReadingCellDelegate(m_grid));

    connect(m_grid, &ui::HierFlexGrid::EnterCell, this, &ReadingGrid::grid_EnterCell);
    connect(m_grid, &ui::HierFlexGrid::LeaveCell, this, &ReadingGrid::grid_LeaveCell);
    connect(m_grid, &ui::HierFlexGrid::KeyDown, this, &ReadingGrid::grid_KeyDown);
    connect(m_grid, &ui::HierFlexGrid::KeyPress, this, &ReadingGrid::grid_KeyPress);
    connect(m_grid, &ui::HierFlexGrid::MouseDown, this, [this](int button, int, int, int) { grid_MouseDown(button); });
    connect(m_editor, &ui::TextBox::KeyDown, this, &ReadingGrid::editor_KeyDown);
    connect(m_editor, &ui::TextBox::KeyPress, this, &ReadingGrid::editor_KeyPress);
    connect(m_editor, &ui::TextBox::Change, this, &ReadingGrid::editor_Change);
    // Back in an open editor (Shift+Tab from the next control), typing goes on
    // after the reading as it did before the focus left, not over it.
    connect(m_editor, &ui::TextBox::GotFocus, this, [this] {
        if (m_open)
            m_editor->setSelStart(int(m_editor->text().size()));
    });
    connect(m_autoReturn, &QCheckBox::clicked, this, [this] { m_grid->setFocus(); });
}

void ReadingGrid::SetUp(const QStringList& captions, int col1Width)
{
    m_grid->setAllColAlignment(1);
    if (col1Width > 0)
        m_grid->setColWidth(1, col1Width);
    for (int c = 0; c < captions.size() && c < m_grid->Cols(); ++c)
        m_grid->setTextMatrix(0, c, captions[c]);
    m_grid->setRow(1);
    m_grid->setCol(0);
    // The starting cell's own text, so that Esc before any move brings it back
    // rather than an empty text; and its colour as the current cell, which a
    // grid already standing on it was not given by the move. The focus stays
    // where the window puts it.
    m_grid->Tag = m_grid->TextMatrix(m_grid->Row(), m_grid->Col());
    m_grid->setCellBackColor(m_currentColor);
}

void ReadingGrid::hideEditor()
{
    m_open = false;
    m_editor->hide();
}

void ReadingGrid::ShowCellEditor()
{
    const QString text = m_grid->TextMatrix(m_grid->Row(), m_grid->Col());
    m_editor->setGeometry(ui::twipsToPx(ui::pxToTwips(m_grid->x()) + m_grid->CellLeft()),
                          ui::twipsToPx(ui::pxToTwips(m_grid->y()) + m_grid->CellTop()),
                          ui::twipsToPx(m_grid->CellWidth()), ui::twipsToPx(m_grid->CellHeight()));
    m_editor->setText(text);
    m_open = true;
    m_editor->show();
    m_editor->raise();
    m_editor->setSelStart(int(text.size()));
    m_editor->setFocus();
}

void ReadingGrid::MoveNextCell()
{
    m_grid->setHighLight(0);
    if (m_grid->Col() < m_grid->Cols() - 1) {
        m_grid->setCol(m_grid->Col() + 1);
    } else if (m_grid->Row() < m_grid->Rows() - 1) {
        m_grid->setRow(m_grid->Row() + 1);
        if (m_autoReturn->checkState() != Qt::Unchecked)
            m_grid->setCol(0);
    }
    m_grid->setHighLight(1);
}

void ReadingGrid::grid_EnterCell()
{
    hideEditor();
    m_grid->Tag = m_grid->TextMatrix(m_grid->Row(), m_grid->Col());
    m_grid->setCellBackColor(m_currentColor);
    m_grid->setFocus();
}

void ReadingGrid::grid_LeaveCell() { m_grid->setCellBackColor(ui::vbColor(ui::vbWindowBackground)); }

void ReadingGrid::grid_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == ui::vbKeyF2) {
        ShowCellEditor();
    } else if (Shift == ui::vbCtrlMask && KeyCode == 'C') {
        QApplication::clipboard()->setText(m_grid->TextMatrix(m_grid->Row(), m_grid->Col()));
        KeyCode = 0;
    } else if (Shift == ui::vbCtrlMask && KeyCode == 'V') {
        // Pasted as if typed after F2: into the editor at the end of the cell's
        // text, which the cell then follows; Esc brings the cell's text back.
        ShowCellEditor();
        m_editor->paste();
        KeyCode = 0;
    }
}

void ReadingGrid::grid_KeyPress(int& KeyAscii)
{
    const int row = m_grid->Row(), col = m_grid->Col();
    switch (KeyAscii) {
    case ui::vbKeyReturn:
        MoveNextCell();
        break;
    case ui::vbKeyEscape:
        break;
    case ui::vbKeyBack: {
        QString text = m_grid->TextMatrix(row, col);
        text.chop(1);
        m_grid->setTextMatrix(row, col, text);
        ShowCellEditor();
        break;
    }
    default:
        // A control character (Ctrl+C, Ctrl+V, Ctrl+Tab...) types nothing: it
        // never replaces a reading.
        if (KeyAscii < 0x20)
            break;
        m_grid->setTextMatrix(row, col, QString(QChar(KeyAscii)));
        ShowCellEditor();
        break;
    }
    KeyAscii = 0;
}

void ReadingGrid::grid_MouseDown(int Button)
{
    hideEditor();
    if (Button != 2)
        return;
    const int row = m_grid->MouseRow(), col = m_grid->MouseCol();
    if (row != 0 && col != 0)
        return;
    m_grid->setCol(col == 0 ? 1 : col);
    m_grid->setRow(row == 0 ? 1 : row);
}

void ReadingGrid::editor_KeyDown(int& KeyCode, int)
{
    const int caret = m_editor->SelStart();
    const bool atEnd = caret >= m_editor->text().size();
    const int row = m_grid->Row(), col = m_grid->Col();
    const int lastCol = m_grid->Cols() - 1, lastRow = m_grid->Rows() - 1;
    switch (KeyCode) {
    case ui::vbKeyEscape:
        m_editor->setText(m_grid->Tag);   // the cell follows through the change
        m_editor->setSelStart(int(m_editor->text().size()));
        break;
    case ui::vbKeyLeft:
        if (caret == 0 && col > 1) {
            m_grid->setCol(col - 1);
        } else if (caret == 0 && row > 1) {
            m_grid->setRow(row - 1);
            m_grid->setCol(lastCol);
        }
        break;
    case ui::vbKeyUp:
        if (row > 1)
            m_grid->setRow(row - 1);
        break;
    case ui::vbKeyRight:
        if (atEnd && col < lastCol) {
            m_grid->setCol(col + 1);
        } else if (atEnd && row < lastRow) {
            m_grid->setRow(row + 1);
            m_grid->setCol(1);
        }
        break;
    case ui::vbKeyDown:
        if (row < lastRow)
            m_grid->setRow(row + 1);
        break;
    default:
        break;
    }
}

void ReadingGrid::editor_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        m_grid->setTextMatrix(m_grid->Row(), m_grid->Col(), m_editor->text());
        hideEditor();
        MoveNextCell();
        m_grid->setFocus();
    } else if (KeyAscii == ui::vbKeyEscape) {
        KeyAscii = 0;   // already handled on key down
    }
}

void ReadingGrid::editor_Change()
{
    if (m_open)
        m_grid->setTextMatrix(m_grid->Row(), m_grid->Col(), m_editor->text());
}

void ReadingGrid::MovePreviousCell()
{
    hideEditor();
    m_grid->Tag = m_grid->TextMatrix(m_grid->Row(), m_grid->Col());
    m_grid->setCellBackColor(m_currentColor);
    if (m_editor->SelStart() != 0)
        return;
    const int row = m_grid->Row(), col = m_grid->Col();
    if (col > 1) {
        m_grid->setCol(col - 1);
        m_grid->setCellBackColor(ui::vbColor(ui::vbWindowBackground));
        m_grid->setCol(col);
    } else if (row > 1) {
        m_grid->setRow(row - 1);
        m_grid->setCol(m_grid->Cols() - 1);
    }
}

void ReadingGrid::ResetCellColor() { m_grid->setCellBackColor(ui::vbColor(ui::vbWindowBackground)); }

void ReadingGrid::AddGridColumn()
{
    m_grid->setCols(m_grid->Cols() + 1);
    const int col = m_grid->Cols() - 1;
    m_grid->setCol(col);
    m_grid->setTextMatrix(0, col, QStringLiteral("Col  %1").arg(col));
}

void ReadingGrid::AddGridRow()
{
    m_grid->setRows(m_grid->Rows() + 1);
    const int row = m_grid->Rows() - 1;
    m_grid->setRow(row);
    m_grid->setTextMatrix(row, 0, QStringLiteral("Row  %1").arg(row));
}

void ReadingGrid::DeleteGridColumn()
{
    if (m_grid->Cols() < 3)
        return;
    const int last = m_grid->Cols() - 1;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        if (m_grid->TextMatrix(r, last).isEmpty())
            continue;
        if (ui::MsgBox(QStringLiteral("There is data in Col %1 ! Delete anyway?").arg(last),
                       ui::vbYesNo + ui::vbDefaultButton2,
                       QStringLiteral("Delete Column!"))
            == ui::vbNo)
            return;
        break;
    }
    if (m_grid->Col() == last)
        m_grid->setCol(last - 1);
    m_grid->setCols(last);
}
