#pragma once
#include <QColor>
#include <QObject>
#include <QStringList>

class QCheckBox;
namespace ui {
class HierFlexGrid;
class TextBox;
} // namespace ui

// One reading grid of the treatment sheet with its cell editor: the borderless
// box that floats over the current cell and its "Auto Return to Col. 1" box.
// While the editor is open the cell always equals the editor's text, whatever
// changed it (a typed character, Backspace, Delete, a paste); Esc brings the text
// the cell had when it became current back into both.
class ReadingGrid : public QObject {
    Q_OBJECT
public:
    // The stored readings are texts of any length: the editor takes as much as
    // a one-line box can hold and says so when it is full.
    static constexpr int EditorMaxLength = 32767;

    // `currentColor`: the background the current cell gets.
    ReadingGrid(ui::HierFlexGrid* grid, ui::TextBox* editor, QCheckBox* autoReturn, const QColor& currentColor,
                QObject* parent);

    // The set-up at the end of the window's load: alignment, the optional width
    // of column 1, the captions, and row 1, column 0 current.
    void SetUp(const QStringList& captions, int col1Width = 0);

    // Opens the editor on the current cell.
    void ShowCellEditor();
    // The Enter move: on along the row, then to the next row (column 0 when the
    // auto-return box is ticked, else the last column); the last cell stays.
    void MoveNextCell();

    // Kept for the machine-readings grid though nothing on the sheet calls them:
    // a step back that only repaints, the current cell's plain colour, and
    // adding or removing a column or row.
    void MovePreviousCell();
    void ResetCellColor();
    void AddGridColumn();
    void AddGridRow();
    void DeleteGridColumn();

    bool editorOpen() const { return m_open; }
    ui::HierFlexGrid* grid() const { return m_grid; }
    ui::TextBox* editor() const { return m_editor; }

private:
    void grid_EnterCell();
    void grid_LeaveCell();
    void grid_KeyDown(int& KeyCode, int Shift);
    void grid_KeyPress(int& KeyAscii);
    void grid_MouseDown(int Button);
    void editor_KeyDown(int& KeyCode, int Shift);
    void editor_KeyPress(int& KeyAscii);
    void editor_Change();
    void hideEditor();

    ui::HierFlexGrid* m_grid;
    ui::TextBox* m_editor;
    QCheckBox* m_autoReturn;
    QColor m_currentColor;
    bool m_open = false;
};
