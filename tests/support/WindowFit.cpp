#include "WindowFit.h"
#include "Keyboard.h"
#include "Session.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMainWindow>
#include <QStyleOption>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyleOptionHeader>
#include <QIcon>
#include <QTabBar>
#include <QTextLayout>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTest>

namespace testsupport {

QString controlName(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

namespace {

// Rows of a list looked at for cut text: enough for every list of the demo data.
constexpr int kRowsLooked = 400;
// A pixel of slack for rounding.
constexpr int kSlack = 1;

QString shown(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("&&"), QLatin1String("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    t = t.simplified();
    return t.size() > 40 ? t.left(37) + QStringLiteral("...") : t;
}

class Inspector {
public:
    explicit Inspector(QWidget* window) : m_window(window), m_top(window->window()) {}

    QStringList faults() const { return m_faults; }

    void windowItself()
    {
        const QString title = windowCaption();
        // The nursing lists' viewer opens without a title of its own, as the
        // unit's lists always have: the title bar shows the program's name.
        const bool untitledByDesign =
            m_window->objectName() == QLatin1String("frmReportviewer") && title.trimmed().isEmpty();
        if (!untitledByDesign
            && (title.trimmed().isEmpty() || title.compare(QStringLiteral("tarquel"), Qt::CaseInsensitive) == 0
                || title == QCoreApplication::applicationName()))
            fault(m_window, QStringLiteral("the window has no caption of its own (the title bar reads \"%1\")")
                                .arg(QCoreApplication::applicationName()));
        if (QScreen* screen = m_top->screen()) {
            const QRect area = screen->availableGeometry();
            if (!area.contains(m_top->geometry()))
                fault(m_top, QStringLiteral("the window (%1) reaches beyond the screen (%2)")
                                 .arg(rectText(m_top->geometry()), rectText(area)));
        }
        // A child window of the main window: inside the MDI area, which must not scroll.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget())) {
            if (QMdiArea* mdi = sub->mdiArea()) {
                if (!QRect(QPoint(0, 0), mdi->viewport()->size()).contains(sub->geometry()))
                    fault(m_window, QStringLiteral("the window (%1) reaches beyond the main window's area (%2x%3)")
                                        .arg(rectText(sub->geometry()))
                                        .arg(mdi->viewport()->width())
                                        .arg(mdi->viewport()->height()));
                scrollBars(mdi, QStringLiteral("the main window's area"));
            }
        }
    }

    // Every visible control under `scope`, then the other pages of its tab controls.
    void visit(QWidget* scope)
    {
        walk(scope);
        for (QTabWidget* tabs : outerTabs(scope)) {
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == was || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                settle();
                if (tabs->currentIndex() != i || !tabs->currentWidget())
                    continue;
                saveScreenShot(m_window, "TARQUEL_FIT_SCREENSHOTS",
                               QStringLiteral("%1-%2-%3.png").arg(controlName(m_window), controlName(tabs)).arg(i));
                visit(tabs->currentWidget());
            }
            if (tabs->currentIndex() != was && was >= 0) {
                tabs->setCurrentIndex(was);
                settle();
            }
        }
    }

private:
    QString windowCaption() const
    {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget()))
            return sub->windowTitle().isEmpty() ? m_window->windowTitle() : sub->windowTitle();
        return m_window->windowTitle();
    }

    static QString rectText(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    void fault(const QWidget* w, const QString& what)
    {
        const QString where = w == m_window ? controlName(m_window)
                                            : QStringLiteral("%1: %2").arg(controlName(m_window), path(w));
        const QString line = QStringLiteral("%1: %2").arg(where, what);
        if (!m_faults.contains(line))
            m_faults << line;
    }

    // A control's name, with the tab page it stands on when it is on one.
    QString path(const QWidget* w) const
    {
        QString name = controlName(w);
        for (const QWidget* p = w->parentWidget(); p && p != m_window; p = p->parentWidget()) {
            if (auto* tabs = qobject_cast<const QTabWidget*>(p)) {
                const int i = tabs->currentIndex();
                name = QStringLiteral("[%1 \"%2\"] %3").arg(controlName(tabs), shown(tabs->tabText(i)), name);
                break;
            }
        }
        return name;
    }

    // The tab controls under `scope` with no other tab control between.
    static QList<QTabWidget*> outerTabs(QWidget* scope)
    {
        QList<QTabWidget*> found;
        const auto all = scope->findChildren<QTabWidget*>();
        for (QTabWidget* t : all) {
            if (!t->isVisible())
                continue;
            bool nested = false;
            for (QWidget* p = t->parentWidget(); p && p != scope; p = p->parentWidget())
                if (qobject_cast<QTabWidget*>(p) || qobject_cast<QMdiArea*>(p) || p->isWindow())
                    nested = true;   // inside another tab control, child window or window
            if (!nested)
                found << t;
        }
        return found;
    }

    // The rectangle of `w` in the top-level window.
    QRect inTop(const QWidget* w) const { return QRect(w->mapTo(m_top, QPoint(0, 0)), w->size()); }
    // The rectangle of `w` in the window looked at.
    QRect inWindow(const QWidget* w) const
    {
        return w == m_window ? m_window->rect() : QRect(w->mapTo(m_window, QPoint(0, 0)), w->size());
    }

    // What the parents of `w` let show of it, in the top-level window.
    QRect visibleArea(const QWidget* w) const
    {
        QRect area = m_top->rect();
        for (const QWidget* p = w->parentWidget(); p && p != m_top; p = p->parentWidget())
            area &= inTop(p);
        return area;
    }

    void scrollBars(QAbstractScrollArea* area, const QString& what)
    {
        const bool h = area->horizontalScrollBar() && area->horizontalScrollBar()->isVisible();
        const bool v = area->verticalScrollBar() && area->verticalScrollBar()->isVisible();
        if (h || v)
            fault(area, QStringLiteral("%1 needs scrolling (%2)")
                            .arg(what, h && v ? QStringLiteral("both ways")
                                        : h   ? QStringLiteral("sideways")
                                              : QStringLiteral("up and down")));
    }

    void walk(QWidget* w)
    {
        if (!w->isVisible() || qobject_cast<QSizeGrip*>(w) || qobject_cast<QScrollBar*>(w))
            return;
        if (w != m_window && w->isWindow())
            return;
        if (w->objectName() == QLatin1String("qt_toolbar_ext_button")) {
            fault(w->parentWidget(), QStringLiteral("the toolbar's buttons do not all fit (its extension arrow shows)"));
            return;
        }
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return;   // the inner parts of Qt's own widgets
        if (w != m_window) {
            const QRect r = inTop(w);
            const QRect area = visibleArea(w);
            if (!r.isEmpty() && !area.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(r))
                fault(w, QStringLiteral("lies outside the visible area (%1 in the window's %2)")
                             .arg(rectText(inWindow(w)), rectText(m_window->rect())));
        }
        text(w);
        if (auto* mdi = qobject_cast<QMdiArea*>(w)) {
            scrollBars(mdi, QStringLiteral("the main window's area"));
            return;   // its child windows are looked at on their own
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            itemView(view);
            return;
        }
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            // A document may scroll in its area; a control must not need it.
            if (scroll->widget())
                scrolledControls(scroll);
            return;
        }
        if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QLineEdit*>(w) || qobject_cast<QTabBar*>(w))
            return;
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            walk(tabs->tabBar());
            if (tabs->currentWidget())
                walk(tabs->currentWidget());
            for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (qobject_cast<QToolButton*>(c) || qobject_cast<QAbstractButton*>(c))
                    walk(c);   // corner widgets
            return;
        }
        for (QObject* o : w->children())
            if (auto* c = qobject_cast<QWidget*>(o))
                walk(c);
    }

    void scrolledControls(QScrollArea* scroll)
    {
        const QRect shown(scroll->viewport()->mapTo(m_top, QPoint(0, 0)), scroll->viewport()->size());
        const auto all = scroll->widget()->findChildren<QWidget*>();
        for (QWidget* c : all) {
            if (!c->isVisible() || c->focusPolicy() == Qt::NoFocus)
                continue;
            if (!shown.contains(inTop(c)))
                fault(c, QStringLiteral("needs scrolling to be reached in %1").arg(controlName(scroll)));
        }
    }

    // A control's text drawn in another font than the windows' (the measures
    // below are then those of a font the user does not get).
    void font(QWidget* w)
    {
        const bool showsText = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)
            || qobject_cast<QGroupBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QTabBar*>(w) || qobject_cast<QComboBox*>(w) || w == m_window;
        if (!showsText)
            return;
        // a control in the window's own font shares the window's fault
        if (w != m_window && w->font() == m_window->font())
            return;
        const QString shortfall = ui::windowFontShortfall(w->font());
        if (!shortfall.isEmpty())
            fault(w, QStringLiteral("the font is %1").arg(shortfall));
    }

    // Text that does not fit its control.
    void text(QWidget* w)
    {
        font(w);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            label(l);
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            if (!t->text().isEmpty() && t->toolButtonStyle() != Qt::ToolButtonIconOnly) {
                const QSize need = t->sizeHint();
                if (need.width() > t->width() + kSlack)
                    cut(t, t->text(), need.width() - t->width());
            }
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (!b->text().isEmpty()) {
                const QFontMetrics fm(b->font());
                const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
                int need = ui::drawnWidth(fm, shown(b->text())) + 2 * frame + 4;
                if (!b->icon().isNull())
                    need += b->iconSize().width() + 4;
                if (need > b->width() + kSlack)
                    cut(b, b->text(), need - b->width());
                if (fm.height() > b->height() - 2 * frame + kSlack)
                    fault(b, QStringLiteral("\"%1\" is cut off: the button is %2 px high for a %3 px line")
                                 .arg(shown(b->text()))
                                 .arg(b->height())
                                 .arg(fm.height()));
            }
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty()) {
                const QSize need = b->sizeHint();
                if (need.width() > b->width() + kSlack)
                    cut(b, b->text(), need.width() - b->width());
                if (QFontMetrics(b->font()).height() > b->height() + kSlack)
                    fault(b, QStringLiteral("\"%1\" is cut off: the box is %2 px high").arg(shown(b->text())).arg(b->height()));
            }
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (!g->title().isEmpty()) {
                const int need = ui::drawnWidth(QFontMetrics(g->font()), shown(g->title())) + 16;
                if (need > g->width() + kSlack)
                    cut(g, g->title(), need - g->width());
                acrossTheFrame(g);
            }
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            QWidget* room = bar->parentWidget() ? bar->parentWidget() : bar;
            const int need = bar->sizeHint().width();
            if (need > room->width() + kSlack)
                fault(bar, QStringLiteral("the tabs need %1 px and have %2: some are cut off or need scrolling")
                               .arg(need)
                               .arg(room->width()));
        }
    }

    // An option button or check box of a titled group box whose caption the
    // box's top frame line runs through (the line is drawn just above the
    // box's inside, under the title).
    void acrossTheFrame(QGroupBox* g)
    {
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.lineWidth = 1;
        option.textAlignment = g->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect inside = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, g);
        if (inside.isEmpty())
            return;
        const int line = inside.top() - 3;
        for (QWidget* c : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            auto* b = qobject_cast<QAbstractButton*>(c);
            if (!b || !(qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) || !b->isVisible()
                || b->text().isEmpty())
                continue;
            const QRect r = b->geometry();
            const int textHeight = QFontMetrics(b->font()).height();
            const int textTop = r.top() + (r.height() - textHeight) / 2;
            if (textTop + 2 < line && line < textTop + textHeight - 2)
                fault(b, QStringLiteral("\"%1\" is drawn across the frame line of %2 (its text %3 to %4 px, the line "
                                        "at %5 px)")
                             .arg(shown(b->text()), controlName(g))
                             .arg(textTop)
                             .arg(textTop + textHeight)
                             .arg(line));
        }
    }

    void cut(QWidget* w, const QString& text, int missing)
    {
        fault(w, QStringLiteral("\"%1\" is cut off (%2 px short)").arg(shown(text)).arg(missing));
    }

    void label(QLabel* l)
    {
        if (l->text().trimmed().isEmpty() || l->hasScaledContents())
            return;
        covered(l);
        captionUnderItsBox(l);
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            if (need > l->height() + kSlack)
                fault(l, QStringLiteral("\"%1\" is cut off: it needs %2 px of height and has %3")
                             .arg(shown(l->text()))
                             .arg(need)
                             .arg(l->height()));
            strandedEnd(l);
            return;
        }
        // the label's own measure of its text (mnemonic, margins, indent, rich text)
        const QSize need = l->sizeHint();
        if (need.width() > l->width() + kSlack)
            cut(l, l->text(), need.width() - l->width());
        else if (need.height() > l->height() + 2)
            fault(l, QStringLiteral("\"%1\" is cut off: it needs %2 px of height and has %3")
                         .arg(shown(l->text()))
                         .arg(need.height())
                         .arg(l->height()));
    }

    // The rectangle a label's text is drawn in, in the window.
    QRect labelText(QLabel* l) const
    {
        const QRect inside = l->contentsRect();
        const QSize need = l->sizeHint().boundedTo(inside.size() + QSize(2 * l->margin(), 2 * l->margin()));
        const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(), need, inside);
        return text.translated(inWindow(l).topLeft());
    }

    // A label's text under (or over) another control or another label's text:
    // neither can be read where they cross.
    void covered(QLabel* l)
    {
        const QRect text = labelText(l);
        const auto all = m_window->findChildren<QWidget*>();
        for (QWidget* o : all) {
            if (o == l || !o->isVisible() || o->isWindow() || o->isAncestorOf(l) || l->isAncestorOf(o))
                continue;
            if (o->objectName().startsWith(QLatin1String("qt_")) || !o->window()->isAncestorOf(l)
                || o->window() != l->window())
                continue;
            QRect other;
            if (auto* ol = qobject_cast<QLabel*>(o)) {
                // each pair of labels once; a caption over its own shadow is one caption
                if (ol->text().trimmed().isEmpty() || ol->hasScaledContents() || ol < l || ol->text() == l->text())
                    continue;
                other = labelText(ol);
            } else if (qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o)
                       || qobject_cast<QAbstractButton*>(o) || qobject_cast<QAbstractScrollArea*>(o)) {
                other = inWindow(o);
            } else {
                continue;
            }
            const QRect both = text & other;
            if (both.width() > 2 * kSlack && both.height() > 2 * kSlack)
                fault(l, QStringLiteral("\"%1\" lies under %2 (%3 in the window's %4)")
                             .arg(shown(l->text()), controlName(o), rectText(both), rectText(m_window->rect())));
        }
    }

    // A wrapped label that leaves the end of its text (a word's last letter, a
    // colon) alone on a line of its own, for want of a few pixels of width.
    void strandedEnd(QLabel* l)
    {
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return;
        const int width = l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent());
        if (width <= 0)
            return;
        QString text = l->text();
        if (l->buddy()) {   // a mnemonic's marks are not drawn
            text.replace(QLatin1String("&&"), QLatin1String("\x01"));
            text.remove(QLatin1Char('&'));
            text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        QTextLayout layout(text, l->font());
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        const auto wordless = [](const QString& t) {
            for (QChar ch : t)
                if (ch.isLetterOrNumber())
                    return false;
            return true;
        };
        if (lines.size() >= 2 && (lines.last().size() <= 1 || wordless(lines.last()))) {
            fault(l, QStringLiteral("\"%1\" leaves \"%2\" alone on its last line").arg(shown(l->text()), lines.last()));
            return;
        }
        // A wrapping label whose text ends in a mark of its own (a colon after a
        // blank) leaves it alone on a line wherever the text is a little wider
        // than here (another face, another size): the mark must stay with its word.
        const QStringList words = text.trimmed().split(QRegularExpression(QStringLiteral("[ \\t\\n]+")));
        if (words.size() >= 2 && wordless(words.last()))
            fault(l, QStringLiteral("\"%1\" wraps, and may leave \"%2\" alone on its last line")
                         .arg(shown(l->text()), words.last()));
    }

    // A caption standing under the box it names, where the window's other
    // captions stand over theirs: read downwards it names nothing, or the
    // box under it.
    void captionUnderItsBox(QLabel* l)
    {
        if (l->wordWrap() || l->buddy() || l->text().trimmed().isEmpty() || !l->parentWidget())
            return;
        const auto isBox = [](QWidget* w) {
            return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
        };
        const QRect text = labelText(l);
        const int gap = 2 * l->fontMetrics().height();
        QWidget* above = nullptr;
        QWidget* below = nullptr;
        bool captionsOver = false;
        const auto siblings = l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* o : siblings) {
            if (!o->isVisible())
                continue;
            if (isBox(o)) {
                const QRect r = inWindow(o);
                // a box beside it on its line is the one it names
                if (r.top() <= text.bottom() && r.bottom() >= text.top() && r.left() >= text.right()
                    && r.left() - text.right() <= 3 * gap)
                    return;
                if (r.left() > text.right() || r.right() < text.left())
                    continue;
                if (r.bottom() <= text.top() && text.top() - r.bottom() <= gap)
                    above = o;
                if (r.top() >= text.bottom() && r.top() - text.bottom() <= gap)
                    below = o;
            } else if (auto* other = qobject_cast<QLabel*>(o); other && other != l && !other->wordWrap()) {
                // another caption of the same parent with its box right under it
                const QRect t = labelText(other);
                for (QWidget* b : siblings)
                    if (b->isVisible() && isBox(b)) {
                        const QRect r = inWindow(b);
                        if (r.top() >= t.bottom() && r.top() - t.bottom() <= gap && r.left() <= t.right()
                            && r.right() >= t.left())
                            captionsOver = true;
                    }
            }
        }
        if (above && !below && captionsOver)
            fault(l, QStringLiteral("\"%1\" stands under %2, where the other captions stand over their boxes")
                         .arg(shown(l->text()), controlName(above)));
    }

    // Free width beside a control in the window: to its right up to the next
    // control beside it, or the window's edge.
    int roomBeside(QWidget* w) const
    {
        const QRect r = inWindow(w);
        int right = m_window->width() - 8;
        const auto all = m_window->findChildren<QWidget*>();
        for (QWidget* o : all) {
            if (o == w || !o->isVisible() || o->isWindow() || o->isAncestorOf(w) || w->isAncestorOf(o))
                continue;
            if (o->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QRect or_ = inWindow(o);
            if (or_.isEmpty() || or_.left() <= r.right() || or_.bottom() < r.top() || or_.top() > r.bottom())
                continue;
            right = qMin(right, or_.left() - 6);
        }
        return qMax(0, right - r.right());
    }

    // A fixed column of row headings that shows nothing is room too (all but a
    // few pixels of it).
    static int blankRowHeadings(QAbstractItemView* view)
    {
        auto* table = qobject_cast<QTableView*>(view);
        if (!table || !table->verticalHeader()->isVisible())
            return 0;
        QAbstractItemModel* model = table->model();
        for (int r = 0; r < model->rowCount() && r < kRowsLooked; ++r)
            if (!model->headerData(r, Qt::Vertical).toString().trimmed().isEmpty())
                return 0;
        return qMax(0, table->verticalHeader()->width() - 8);
    }

    // A window of its own could take the screen's width beside it: one the
    // user may widen, for any list; and, for a grid's columns, one of a fixed
    // size too, which the program sizes (a grid that would show its texts whole
    // on a wider window cuts them while there is room). The main window fills
    // the screen already.
    int roomToGrow(bool grid) const
    {
        if (m_window != m_top || m_top->isMaximized() || qobject_cast<QMainWindow*>(m_top) || !m_top->screen())
            return 0;
        const bool fixed = m_top->minimumWidth() == m_top->maximumWidth();
        if (fixed && !grid)
            return 0;
        const int widest = fixed ? QWIDGETSIZE_MAX : m_top->maximumWidth();
        return qMax(0, qMin(widest, m_top->screen()->availableGeometry().width() - 16) - m_top->width());
    }

    // Whether a list shows no text in any of its cells.
    static bool showsNothing(QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model)
            return true;
        const QModelIndex root = view->rootIndex();
        const int columns = model->columnCount(root);
        for (int r = 0; r < model->rowCount(root) && r < kRowsLooked; ++r)
            for (int c = 0; c < columns; ++c)
                if (!model->index(r, c, root).data(Qt::DisplayRole).toString().trimmed().isEmpty())
                    return false;
        return true;
    }

    // A list beside this one in the same row of the window that shows nothing
    // yet: what it is given beyond what its headings take is room this one's
    // texts could have had (lists laid out side by side share their row).
    int roomOfEmptyListsBeside(QAbstractItemView* view) const
    {
        const QRect r = inWindow(view);
        int room = 0;
        const auto all = m_window->findChildren<QAbstractItemView*>();
        for (QAbstractItemView* o : all) {
            if (o == view || !o->isVisible() || o->window() != view->window() || o->parentWidget() != view->parentWidget()
                || !showsNothing(o))
                continue;
            const QRect or_ = inWindow(o);
            if (or_.bottom() < r.top() || or_.top() > r.bottom())
                continue;
            int headings = 2 * o->frameWidth();
            if (auto* table = qobject_cast<QTableView*>(o)) {
                for (int c = 0; c < table->model()->columnCount(); ++c)
                    if (!table->isColumnHidden(c)
                        && !table->model()->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty())
                        headings += ui::headingWidthNeeded(table->horizontalHeader(), c);
                if (table->verticalHeader()->isVisible())
                    headings += table->verticalHeader()->width();
            }
            room += qMax(0, or_.width() - headings);
        }
        return room;
    }

    void itemView(QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        auto* table = qobject_cast<QTableView*>(view);
        auto* tree = qobject_cast<QTreeView*>(view);
        auto* list = qobject_cast<QListView*>(view);
        QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
        const QModelIndex root = view->rootIndex();
        const int columns = list ? 1 : model->columnCount(root);
        const int rows = qMin(model->rowCount(root), kRowsLooked);
        const int viewportWidth = view->viewport()->width();

        // columns beyond the right edge
        if (header) {
            int total = 0;
            for (int c = 0; c < columns; ++c)
                if (!header->isSectionHidden(c))
                    total += header->sectionSize(c);
            if (total > viewportWidth + kSlack) {
                int left = 0;
                for (int v = 0; v < header->count(); ++v) {
                    const int c = header->logicalIndex(v);
                    if (header->isSectionHidden(c))
                        continue;
                    const int right = left + header->sectionSize(c);
                    if (right > viewportWidth + kSlack)
                        fault(view, QStringLiteral("column %1 \"%2\" lies beyond the grid's right edge (%3 px of %4 shown)")
                                        .arg(c + 1)
                                        .arg(shown(model->headerData(c, Qt::Horizontal).toString()))
                                        .arg(qMax(0, viewportWidth - left))
                                        .arg(header->sectionSize(c)));
                    left = right;
                }
            }
        }
        if (!list)
            scrollBarsSideways(view);

        int used = 0;
        if (header)
            for (int c = 0; c < columns; ++c)
                if (!header->isSectionHidden(c))
                    used += header->sectionSize(c);
        // the room is measured to the pixel but a layout's spacing is not: two
        // pixels of it count for nothing
        const int outside = qMax(0, (header ? qMax(0, viewportWidth - used) : 0) + blankRowHeadings(view)
                                        + roomBeside(view) + roomToGrow(table != nullptr) + roomOfEmptyListsBeside(view)
                                        - 2);

        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.fontMetrics = QFontMetrics(view->font());
        const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
        option.decorationPosition = QStyleOptionViewItem::Left;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = view->textElideMode();
        const int grid = table && table->showGrid() ? 1 : 0;

        // Every shown column with what its heading and its widest text take.
        struct Column {
            int c = 0;
            int width = 0;
            int heading = 0;   // 0: no heading shown
            int cells = 0;     // 0: no text
            QString widest;
            int need() const { return qMax(heading, cells); }
        };
        QList<Column> shownColumns;
        for (int c = 0; c < columns; ++c) {
            if (header && header->isSectionHidden(c))
                continue;
            Column col;
            col.c = c;
            col.width = header ? header->sectionSize(c) : viewportWidth;
            if (col.width <= 0)
                continue;
            if (header && header->isVisible() && !model->headerData(c, Qt::Horizontal).toString().isEmpty())
                col.heading = ui::headingWidthNeeded(header, c);
            for (int r = 0; r < rows; ++r) {
                if (table && table->isRowHidden(r))
                    continue;
                const QModelIndex index = model->index(r, c, root);
                const QString t = index.data(Qt::DisplayRole).toString();
                if (t.trimmed().isEmpty())
                    continue;
                QStyleOptionViewItem o = option;
                int need = view->itemDelegateForIndex(index)->sizeHint(o, index).width() + grid;
                if (tree && c == tree->treePosition() && tree->rootIsDecorated())
                    need += tree->indentation();
                if (need > col.cells) {
                    col.cells = need;
                    col.widest = t;
                }
            }
            shownColumns << col;
        }
        // What the columns are given beyond their texts (all of a column that
        // shows nothing) is room a cut text could have had.
        int spare = 0;
        for (const Column& col : shownColumns)
            spare += qMax(0, col.width - col.need());

        for (const Column& col : shownColumns) {
            const QString caption = model->headerData(col.c, Qt::Horizontal).toString();
            // The room for a cut text: the grid's and the window's free room and
            // what the other columns have to spare; and where the list is wider
            // than its room, the width of a cut column that would stay wider than
            // this one even after giving it what it lacks.
            const auto judged = [&](int short_) -> QString {
                if (short_ <= 0)
                    return {};
                const int room = outside + spare;
                if (short_ <= room)
                    return QStringLiteral("%1 px short, %2 px free or to spare").arg(short_).arg(room);
                for (const Column& other : shownColumns)
                    if (other.c != col.c && other.width < other.need() && other.width - short_ >= col.need())
                        return QStringLiteral("%1 px short while column %2 \"%3\", itself cut, is %4 px wide")
                            .arg(short_)
                            .arg(other.c + 1)
                            .arg(shown(model->headerData(other.c, Qt::Horizontal).toString()))
                            .arg(other.width);
                return {};
            };
            const QString heading = judged(col.heading - col.width);
            if (!heading.isEmpty())
                fault(view, QStringLiteral("the heading of column %1 \"%2\" is cut off (%3)")
                                .arg(col.c + 1)
                                .arg(shown(caption), heading));
            const QString cells = judged(col.cells - col.width);
            if (!cells.isEmpty())
                fault(view, QStringLiteral("column %1 \"%2\" cuts \"%3\" (%4)")
                                .arg(col.c + 1)
                                .arg(shown(caption), shown(col.widest), cells));
        }
    }

    void scrollBarsSideways(QAbstractItemView* view)
    {
        if (view->horizontalScrollBar() && view->horizontalScrollBar()->isVisible()
            && view->horizontalScrollBar()->maximum() > 0)
            fault(view, QStringLiteral("the grid needs scrolling sideways to show all its columns"));
    }

    QWidget* m_window;
    QWidget* m_top;
    QStringList m_faults;
};

} // namespace

void settleGeometry(QWidget* window)
{
    QWidget* top = window->window();
    // On a busy machine the window manager may take seconds to map a window;
    // until then its geometry is a placeholder, not what the user will see.
    if (!QTest::qWaitForWindowExposed(top, 30000))
        return;
    (void)QTest::qWaitFor([top] { return top->frameGeometry().width() > 1; }, 10000);
    QRect was = top->frameGeometry();
    for (int i = 0; i < 40; ++i) {
        settle(50);
        const QRect now = top->frameGeometry();
        if (now == was && i > 0)
            break;
        was = now;
    }
}

QStringList windowFaults(QWidget* window)
{
    settleGeometry(window);
    Inspector inspector(window);
    inspector.windowItself();
    inspector.visit(window);
    return inspector.faults();
}

void FitWalk::look(QWidget* window)
{
    const QString name = controlName(window);
    seen << name;
    const QStringList found = windowFaults(window);
    for (const QString& f : found)
        if (!faults.contains(f)) {
            faults << f;
            qWarning("%s", qPrintable(f));
        }
    // With TARQUEL_FIT_SCREENSHOTS set to a folder, what the screen shows is kept there.
    saveScreenShot(window, "TARQUEL_FIT_SCREENSHOTS",
                   QStringLiteral("%1-%2.png").arg(seen.count(name)).arg(name));
}

void FitWalk::lookAtMessages(const MessageScript& script)
{
    // The window manager's title font (a bold sans of 8 points) and its
    // frame: the window's icon on the left, three buttons on the right.
    QFont titleFont(QStringLiteral("Sans"));
    titleFont.setPointSize(8);
    titleFont.setBold(true);
    const QFontMetrics fm(titleFont);
    const int frame = 4 * (fm.height() + 6) + 16;
    for (const ui::Message& m : script.seen()) {
        const QString key = m.title + QLatin1Char('\n') + m.text;
        if (m_messagesLooked.contains(key))
            continue;
        m_messagesLooked << key;
        std::unique_ptr<QMessageBox> box = ui::messageBox(m);
        box->show();
        settleGeometry(box.get());
        const int need = fm.horizontalAdvance(m.title) + frame;
        // What the box asks for is its own width; a window manager that has not
        // framed it yet reports a placeholder frame of 1 px.
        const int wide = qMax(box->frameGeometry().width(), box->geometry().width());
        if (wide < need) {
            const QString f = QStringLiteral("message box \"%1\": the title \"%2\" is cut off (the box is %3 px wide, "
                                             "its title bar needs %4)")
                                  .arg(shown(m.text), m.title)
                                  .arg(wide)
                                  .arg(need);
            faults << f;
            qWarning("%s", qPrintable(f));
        }
        box->hide();
    }
}

bool FitWalk::report(const QStringList& expected)
{
    if (messages)
        lookAtMessages(*messages);
    bool ok = true;
    for (const QString& name : expected)
        if (!seen.contains(name)) {
            qWarning("%s was not opened; seen: %s", qPrintable(name), qPrintable(seen.join(QStringLiteral(", "))));
            ok = false;
        }
    return ok && faults.isEmpty();
}

ModalScript::Step FitWalk::lookInto(std::function<void(QDialog*)> act)
{
    return typedInto(
        [this, act](QDialog* d) {
            settleGeometry(d);
            look(d);
            if (act)
                act(d);
        },
        true);
}

} // namespace testsupport
