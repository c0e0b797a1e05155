#pragma once
#include <QObject>
#include <QString>

namespace ui {

class FlexGrid;

// Whether the user has chosen a line of a list since it was last read: a click
// on a line, a move of the current line (the arrows, a click elsewhere), Return
// on it, or the list reached by Tab, Shift+Tab, the mouse or a shortcut. The
// list's reading calls forget(), so that a line is never acted on (a cancel, a
// reversal) only because it happens to be current after a reload; the focus
// coming back to the list when a message closes chooses nothing.
class LineChoice : public QObject {
public:
    explicit LineChoice(FlexGrid* grid);
    bool chosen() const { return m_chosen; }
    void forget() { m_chosen = false; }
    // What a list of charges says when a cancel (or what `what` names) finds no
    // line chosen.
    static QString NotChosenMessage(const QString& what = QStringLiteral("the charge to cancel"));
    // A double click on a line chooses it; one beside the lines does not.
    void chooseAtMouse();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    FlexGrid* m_grid;
    bool m_chosen = false;
};

} // namespace ui
