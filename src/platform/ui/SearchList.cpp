/*
 * Lets a search box hand the keyboard to its result list. DownIntoList attaches a DownFilter to
 * the box, and the filter turns an unmodified Down into moving the focus into the list and making
 * the row named by DownTo current there. The filter is a child of the box, so it lives as long as
 * the box does. It holds the list through a QPointer, so once the list is deleted the filter
 * simply stops acting. The file also holds the test for keys that open a row and the "nothing
 * found" note a search window shows under its list.
 */
#include "SearchList.h"
#include <QLabel>
#include "Keys.h"
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTreeView>

namespace ui {

namespace {

class DownFilter : public QObject {
public:
    DownFilter(QLineEdit* box, QAbstractItemView* list, DownTo to, std::function<bool()> enterable)
        : QObject(box), m_list(list), m_to(to), m_enterable(std::move(enterable))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only key presses are handled, and none once the list is gone: the QPointer reads null
        // after the list is deleted.
        if (e->type() != QEvent::KeyPress || !m_list)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Down with Shift, Ctrl, Alt or Meta held stays with the box, as does every other key.
        if (k->key() != Qt::Key_Down
            || (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QAbstractItemModel* model = m_list->model();
        const bool rows = model && model->rowCount() > 0;
        // The list must be enabled, visible and hold at least one row. `enterable`, when given,
        // must also agree. A list with no rows is never entered, even when `enterable` returns
        // true.
        if (!m_list->isEnabled() || !m_list->isVisible() || !(m_enterable ? m_enterable() : rows) || !rows)
            return false;
        // Read before the list takes the focus: an item view without a current
        // row makes its first one current on taking it.
        const QModelIndex current = m_list->currentIndex();
        // With no current row, the column used is the first one not hidden in a tree or table
        // view, so the row made current has a cell the user can see.
        const int column = current.isValid() ? current.column() : firstShownColumn();
        m_list->setFocus(Qt::OtherFocusReason);
        switch (m_to) {
        case DownTo::NextRow:
            if (current.isValid()) {
                // A current row exists, so a plain Down is sent to the list itself and it moves on
                // as its own Down key would.
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QCoreApplication::sendEvent(m_list, &down);
            } else {
                m_list->setCurrentIndex(model->index(0, column));
            }
            break;
        case DownTo::TopRow: {
            // indexAt(0,0) reads the row at the top-left of the viewport. It gives row -1 when no
            // row is shown there, and that falls back to row 0.
            const int top = m_list->indexAt(QPoint(0, 0)).row();
            m_list->setCurrentIndex(model->index(top < 0 ? 0 : top, column));
            break;
        }
        case DownTo::FirstRow:
            m_list->setCurrentIndex(model->index(0, column));
            break;
        case DownTo::CurrentRow:
            // A row already current is left as it is; only the focus has moved.
            if (!current.isValid())
                m_list->setCurrentIndex(model->index(0, column));
            break;
        }
        // The key is consumed, so the box never sees this Down.
        return true;
    }

private:
    // Columns count as hidden only in a QTreeView or QTableView. Any other view, or one with every
    // column hidden, gives column 0.
    int firstShownColumn() const
    {
        const QAbstractItemModel* model = m_list->model();
        const auto* tree = qobject_cast<const QTreeView*>(m_list.data());
        const auto* table = qobject_cast<const QTableView*>(m_list.data());
        for (int c = 0; c < model->columnCount(); ++c)
            if (!(tree && tree->isColumnHidden(c)) && !(table && table->isColumnHidden(c)))
                return c;
        return 0;
    }

    QPointer<QAbstractItemView> m_list;
    DownTo m_to;
    std::function<bool()> m_enterable;
};

} // namespace

// Only the Return and Space key codes open a row; any other code, Escape and letters included,
// returns false.
bool OpensRow(int KeyAscii) { return KeyAscii == vbKeyReturn || KeyAscii == vbKeySpace; }

void DownIntoList(QLineEdit* box, QAbstractItemView* list, DownTo to, std::function<bool()> enterable)
{
    // The filter installs itself on the box and is owned by it, so the pointer needs no keeping.
    new DownFilter(box, list, to, std::move(enterable));
}

void DownIntoList(QLineEdit* box, QAbstractItemView* list, std::function<bool()> enterable)
{
    DownIntoList(box, list, DownTo::NextRow, std::move(enterable));
}

QLabel* NewFoundNote(QWidget* parent)
{
    // The note starts hidden and stays so until ShowFoundNote reports a search that found nothing.
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("lblFound"));
    note->hide();
    return note;
}

void ShowFoundNote(QLabel* note, bool found, const QString& what, const QString& typed)
{
    // The typed text is trimmed first, so a box holding only spaces gets the short wording.
    const QString text = typed.trimmed();
    note->setText(text.isEmpty() ? QStringLiteral("No %1 was found.").arg(what)
                                 : QStringLiteral("No %1 was found for \"%2\".").arg(what, text));
    // The text is set in both cases; only the note's visibility follows `found`.
    note->setVisible(!found);
}

} // namespace ui
