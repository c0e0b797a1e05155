#pragma once
#include <QColor>
#include <QTableWidget>
#include <QVector>

namespace ui {

// The hierarchical flex grid as the entry grids use it: a text grid with one
// fixed row (row 0, the captions) and no fixed column, so every column from 0
// on is an ordinary cell column. Cells are addressed as TextMatrix(row, col)
// over rows 0..Rows-1 and columns 0..Cols-1; sizes are in twips.
//
// The current cell (Row, Col) is a cell below the captions. Every change of it,
// by the user (arrow keys, a click) or by setting Row or Col, raises LeaveCell
// while Row and Col still give the old cell, then EnterCell for the new one.
// Cells are never edited in place: the window writes them.
class HierFlexGrid : public QTableWidget {
    Q_OBJECT
public:
    HierFlexGrid(const QString& objectName, int rows, int cols, QWidget* parent);

    int Rows() const { return rowCount() + 1; }
    int Cols() const { return columnCount(); }
    // A shape change that drops the current cell moves it onto the last cell
    // without events.
    void setRows(int rows);
    void setCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // Geometry of the current cell inside the grid, in twips.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);

    // Alignment of every column at once (1: left, centred vertically).
    void setAllColAlignment(int alignment);
    int ColAlignment() const { return m_alignment; }

    QColor CellBackColor() const { return cellBackColor(m_row, m_col); }
    void setCellBackColor(const QColor& c) { setCellBackColor(m_row, m_col, c); }
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& c);

    // 0 never, 1 always: whether the current cell is drawn selected.
    int HighLight() const { return m_highlight; }
    void setHighLight(int mode);

    // The entry text of the current cell, kept by the window.
    QString Tag;

Q_SIGNALS:
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void MouseDown(int Button, int Shift, int x, int y);
    void LeaveCell();
    void EnterCell();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyboardSearch(const QString&) override {}

private:
    QTableWidgetItem* cell(int row, int col, bool create);
    void moveCurrent(int row, int col);
    void onQtCurrentChanged(int row, int col);
    int m_row = 1;
    int m_col = 0;
    int m_mouseRow = 0;
    int m_mouseCol = 0;
    int m_highlight = 1;
    int m_alignment = 1;
    bool m_syncing = false;
};

} // namespace ui
