#pragma once
#include "platform/db/Recordset.h"
#include <QColor>
#include <QTableView>
#include <memory>
#include <QVector>
#include <functional>

namespace ui {

struct ColumnNeed;

// The grid of every list and entry window: a text grid with one fixed header row
// (row 0) and one fixed column (column 0), addressed as TextMatrix(row, col) over
// rows 0..Rows-1 and columns 0..Cols-1. Sizes are in twips (15 to the pixel); a
// column of width 0 is hidden but keeps its text, which is how windows carry codes
// along unseen. Cells are never edited in place: windows write them.
//
// The current cell (Row, Col) is one data cell. Every change of it, by the user
// or by setting Row or Col, raises LeaveCell (Row/Col still the old cell), then
// EnterCell and RowColChange (the new cell). Rows and Cols that shrink under the
// current cell, Clear, and filling from a recordset move it without events.
//
// Grids are filled row by row: an empty cell at row 1, column 1 means the grid
// holds nothing (IsEmpty); NextWriteRow gives row 1 while the grid is empty and
// appends a row otherwise; removing the only data row blanks it (RemoveItem).
//
// The cells live in the grid's own model as plain texts, with the few cells
// that have a colour, a weight or a picture kept apart; only the cells on the
// screen are ever drawn. A grid bound to a result (bind) keeps the result and
// makes a cell's text from it when the cell is first shown or read, so a list
// of ten thousand rows costs no more to show than its first screen.
//
// The columns are shown at the widths the window gives them as long as they fit
// the grid and their texts fit them. Where they would run past the grid's right
// edge, the columns that show nothing give way, then (unless the grid keeps its
// column widths, as a grid edited through a floating editor does) the columns
// wider than their texts, then all of them alike; where the grid has room to
// spare, the columns whose texts are cut share it. ColWidth keeps what the
// window set; CellWidth and ColPos give what is shown. The texts measured are
// those already made (read or shown) and those of the rows on the screen, so
// fitting never makes the texts of a long bound result.
class FlexGridModel;
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    // Alignments as ColAlignment takes them.
    enum Alignment {
        flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
        flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
        flexAlignGeneral = 9,
    };
    static constexpr int DefaultColWidth = 960;   // twips
    static constexpr int FixedRows = 1;
    static constexpr int FixedCols = 1;

    explicit FlexGrid(QWidget* parent = nullptr);
    FlexGrid(const QString& objectName, QWidget* parent);

    // shape
    int Rows() const;
    void setRows(int rows);               // at least 1 (the header row)
    int Cols() const;
    void setCols(int cols);               // at least 1 (the fixed column)

    // cells
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }
    // Empties every cell, header included; rows, columns and widths stay.
    void Clear();
    // Header captions and column alignments in one text: captions separated by
    // "|", each optionally led by "<" (left), "^" (centre) or ">" (right). It
    // widens each captioned column to fit its caption and never removes columns.
    void setFormatString(const QString& format);
    QString FormatString() const { return m_formatString; }

    // rows
    // Adds a row at the end (or before `index`); `text` fills its cells from
    // column 0, tab-separated.
    void AddItem(const QString& text = QString(), int index = -1);
    // Removes a data row; the only data row is blanked instead (columns 1..Cols-1).
    void RemoveItem(int row);

    // The row-by-row rule of the windows.
    bool IsEmpty() const { return Rows() < 2 || TextMatrix(1, 1).isEmpty(); }
    int NextWriteRow();                   // row 1 when empty, else a new last row
    int DataRowCount() const { return IsEmpty() ? 0 : Rows() - 1; }
    // Some cell below the header, from column `firstCol` on, holds more than blanks.
    bool HoldsText(int firstCol = 1) const;

    // Fills the grid from a whole result: row 0 holds the field names from column
    // 1 on, each result row one grid row; Rows is 1 when the result has no row.
    // The texts are made from the result when they are first needed.
    void bind(const db::Recordset& rs);
    // Rows first .. first + count - 1 (the grid grows to hold them) take their
    // texts from texts(i) (i from 0, the texts of columns 1 on), made when the
    // rows are first shown or read; whatever texts() reads must outlive them.
    void FillRows(int first, int count, std::function<QStringList(int)> texts);

    // current cell
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int TopRow() const;
    void setTopRow(int row);
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    // The last mouse press or double click fell on a cell (not on the empty
    // space beside or below the cells).
    bool MouseOnCell() const { return m_mouseOnCell; }

    // geometry, in twips
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColPos(int col) const;            // left of a column inside the grid
    int RowPos(int row) const;            // top of a row inside the grid
    // The cell's rectangle in the grid's own pixels, as it is drawn now
    // (scrolling included); scrolled into view first when `ensureVisible`.
    QRect CellRect(int row, int col, bool ensureVisible = false);
    int CellLeft() const { return ColPos(m_col); }
    int CellTop() const { return RowPos(m_row); }
    int CellWidth() const;                // the current cell's width as shown
    int CellHeight() const { return RowHeight(m_row); }
    int Width() const;                    // the grid's own width
    int Height() const;
    // A grid whose cells are edited through a floating editor keeps its columns
    // at least as wide as the window set them (only the ones showing nothing
    // give way); others may narrow columns to their texts to fit.
    bool KeepColumnWidths() const { return m_keepWidths; }
    void setKeepColumnWidths(bool keep);
    // The width in pixels the grid takes to show its columns at the widths the
    // window set, with its frame and a vertical scroll bar (for a layout that
    // must leave an entry grid room for all its columns).
    int WidthForColumns() const;
    // The width in pixels the grid takes to show every column's heading and text
    // whole (none narrower than the window set it), with its frame and a
    // vertical scroll bar (for a window that sizes itself to its list).
    int WidthForContents() const;

    // appearance
    int ColAlignment(int col) const { return m_align.value(col, flexAlignGeneral); }
    void setColAlignment(int col, int alignment);
    void setAllColAlignment(int alignment); // every column at once
    // The current cell's colours and weight.
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& c);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& c);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    // The same for any cell, without moving the current one.
    void setCellFontBold(int row, int col, bool bold);
    void setCellBackColor(int row, int col, const QColor& c);
    // Text colour, underline and picture of any cell, without moving the current one.
    QColor CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& c);
    bool CellFontUnderline(int row, int col) const;
    void setCellFontUnderline(int row, int col, bool underline);
    void setCellPicture(int row, int col, const QPixmap& picture);
    // 0 never, 1 always, 2 only while the grid has the focus.
    int HighLight() const { return m_highlight; }
    void setHighLight(int mode);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    QString Tag;

Q_SIGNALS:
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, int x, int y);
    void LeaveCell();
    void EnterCell();
    void RowColChange();
    void GotFocus();
    void LostFocus();
    // A data cell's text was changed by setTextMatrix (or setText) from
    // `previous`; not raised by Clear, by filling from a result or by rows
    // added or removed.
    void CellChanged(int row, int col, const QString& previous);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // The keyboard's context-menu key acts on the current cell as a right-button
    // press on it does (MouseDown with button 2), so that what a right click
    // opens opens from the keyboard too.
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyboardSearch(const QString&) override {}
    bool eventFilter(QObject* watched, QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class FlexGridModel;
    void moveCurrent(int row, int col, bool events);
    void syncCurrent();
    void applyWidth(int col);
    void applyHighlight();
    void onQtCurrentChanged(int row, int col);
    void trackMouse(const QPoint& viewportPos);
    // Qt's alignment of a cell's text by its column's alignment.
    Qt::Alignment alignmentOf(int row, int col, const QString& text) const;
    // Fits the columns to the grid (see the class comment), soon or now.
    void scheduleFit();
    void fitColumns();
    // The columns the window did not hide (their numbers in `shown`), each with
    // its width and what its heading and texts need.
    QVector<ColumnNeed> columnNeeds(QVector<int>* shown) const;

    FlexGridModel* m_model;

    int m_row = 0;
    int m_col = 0;
    int m_mouseRow = 0;
    bool m_mouseOnCell = false;
    int m_mouseCol = 0;
    int m_highlight = 1;
    bool m_redraw = true;
    bool m_syncing = false;
    bool m_keepWidths = false;
    bool m_fitPending = false;
    QString m_formatString;
    QVector<int> m_widths;     // twips; -1 = default
    QVector<int> m_align;
    QVector<int> m_rowHeights; // twips; -1 = default
};

// A row chosen as the user chooses it: clicked, reached by the arrow, Home, End
// and page keys (once the key is let go) or Return on it. Lists whose click fills
// another list or shows a row's details take their rows this way, so that they
// work from the keyboard too.
void onRowChosen(FlexGrid* grid, QObject* context, const std::function<void()>& chosen);

} // namespace ui
