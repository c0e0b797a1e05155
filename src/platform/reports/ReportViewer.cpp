/*
 * Builds the viewer widget: a toolbar of tree, print, export, page and zoom controls over a
 * splitter that holds the group tree and a scroll area with the page drawn by PageWidget.
 * viewReport makes a Renderer, runs its queries and lays out the first page. A zero-interval timer
 * then calls renderSome, which lays out pages in slices of about 30 ms and adds new group nodes to
 * the tree. The shared Document m_doc is what the page widget, tree, printing and PDF all read.
 * Printing, export and jumping to the last page first finish the layout. Page keys reach the
 * viewer through an event filter on the scroll area.
 */
#include "ReportViewer.h"
#include "ReportPainter.h"
#include "platform/ui/Forms.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace reports {

namespace {

// A printer: the sheet going in on top, the body, and the printed sheet coming out.
QIcon printerIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 2.5, 14, 9));            // sheet in
    p.setBrush(QColor(150, 155, 165));
    p.drawRoundedRect(QRectF(3, 10.5, 26, 12), 2, 2);   // body
    p.setBrush(QColor(90, 200, 90));
    p.drawEllipse(QRectF(23.5, 13, 3, 3));         // power light
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19.5, 16, 10));           // sheet out
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
    p.drawLine(QPointF(11, 26.5), QPointF(19, 26.5));
    return QIcon(pm);
}
// Added on each side of the sheet in PageWidget's size and taken off the viewport in pixelsPerMm,
// so the fitting zooms keep the same border.
constexpr int kGap = 12; // grey border around the page, in pixels
}

// Draws the current page on a white sheet at the viewer's scale.
class PageWidget : public QWidget {
public:
    explicit PageWidget(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("pagView")); }

    // The widget keeps no state of its own: through these callbacks each paint reads the viewer's
    // current document, 0-based page index and scale, and a right-click goes to the viewer's
    // popup.
    std::function<const Document*()> doc;
    std::function<int()> page;
    std::function<double()> scale;
    std::function<void(const QPoint&)> menu;

    void updateSize()
    {
        const Document* d = doc ? doc() : nullptr;
        // With no document or no page size the widget shrinks to one pixel, so the scroll area
        // shows only its dark background.
        if (!d || d->pageSizeMm.isEmpty()) {
            setFixedSize(1, 1);
            return;
        }
        const double k = scale();
        // At 3 px/mm an A4 sheet of 210 by 297 mm gives 630 + 24 = 654 by 891 + 24 = 915 pixels;
        // fractions of a pixel are dropped.
        setFixedSize(int(d->pageSizeMm.width() * k) + 2 * kGap, int(d->pageSizeMm.height() * k) + 2 * kGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The dark fill is drawn first so it forms the border around the sheet, and it is all that
        // shows while no page is laid out.
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const Document* d = doc ? doc() : nullptr;
        if (!d || d->pageCount() == 0)
            return;
        const double k = scale();
        const QRectF sheet(kGap, kGap, d->pageSizeMm.width() * k, d->pageSizeMm.height() * k);
        // The shadow is offset by 3 px and drawn before the sheet, so the sheet covers all of it
        // but a strip at the right and bottom.
        p.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 90));
        p.fillRect(sheet, Qt::white);
        paintPage(p, *d, page(), k, sheet.topLeft());
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (menu)
            menu(e->globalPos());
    }
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbrViewer"));
    m_toolbar->setIconSize(QSize(18, 18));
    // Makes an action with an object name, the style's icon (or the theme's icon by that name,
    // when the theme has one) and its text as tooltip, and connects it to the slot. Each action
    // created here is owned by the viewer.
    auto action = [&](const char* name, QStyle::StandardPixmap icon, const QString& text, auto slot,
                      const char* themeIcon = nullptr) {
        QIcon i = style()->standardIcon(icon);
        if (themeIcon)
            i = QIcon::fromTheme(QString::fromLatin1(themeIcon), i);
        auto* a = new QAction(i, text, this);
        a->setToolTip(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_tree = action("cmdGroupTree", QStyle::SP_FileDialogListView, tr("Group Tree"),
                    [this] { setDisplayGroupTree(!m_displayTree); });
    m_tree->setCheckable(true);
    m_print = action("cmdPrint", QStyle::SP_FileDialogDetailedView, tr("Print"), [this] { printReport(); }, "document-print");
    // The style has no printer picture and an icon theme may not either: draw one.
    if (!QIcon::hasThemeIcon(QStringLiteral("document-print")))
        m_print->setIcon(printerIcon());
    m_export = action("cmdExport", QStyle::SP_DialogSaveButton, tr("Export to PDF"), [this] { exportReport(); },
                      "document-save-as");
    m_first = action("cmdFirstPage", QStyle::SP_MediaSkipBackward, tr("First Page"), [this] { showPage(1); });
    // m_page is 0-based while showPage takes a 1-based number, so showPage(m_page) is the previous
    // page and showPage(m_page + 2) the next.
    m_prev = action("cmdPrevPage", QStyle::SP_MediaSeekBackward, tr("Previous Page"), [this] { showPage(m_page); });
    m_next = action("cmdNextPage", QStyle::SP_MediaSeekForward, tr("Next Page"), [this] { showPage(m_page + 2); });
    // The last page is known only when layout ends, so the remaining pages are laid out at once
    // before jumping.
    m_last = action("cmdLastPage", QStyle::SP_MediaSkipForward, tr("Last Page"), [this] {
        finishRendering();
        showPage(pageCount());
    });
    m_prev->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    m_next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    // The toolbar takes no focus: printing and saving are reached by keys too,
    // wherever the focus stands in this viewer (and in no other one open).
    m_print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_export->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The two actions are added to the viewer as well as to the toolbar, so the shortcut context
    // is the viewer's own widget tree.
    for (QAction* a : { m_print, m_export }) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("txtPage"));
    m_pageBox->setRange(1, 1);
    // The value is reported only when typing is done or a step is taken, so typing "12" does not
    // first jump to page 1.
    m_pageBox->setKeyboardTracking(false);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) {
        // updateControls sets this value with signals blocked. This check also skips a value that
        // already names the current page.
        if (v != m_page + 1)
            showPage(v);
    });
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    // Each item carries the level setZoom takes: 1 and 2 for the fitting modes, and 50 to 200 for
    // percentages, so the codes never collide.
    m_zoomBox->addItem(tr("Page Width"), int(PageWidth));
    m_zoomBox->addItem(tr("Whole Page"), int(WholePage));
    for (int pct : { 50, 75, 100, 125, 150, 200 })
        m_zoomBox->addItem(QStringLiteral("%1%").arg(pct), pct);
    // activated comes only from the user, not from setCurrentIndex in setZoom, so choosing a zoom
    // does not loop back.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setContentsMargins(8, 0, 8, 0);

    m_toolbar->addAction(m_tree);
    m_toolbar->addSeparator();
    m_toolbar->addAction(m_print);
    // The button most used says what it does, not only by its picture.
    if (auto* b = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(m_print)))
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->addAction(m_export);
    m_toolbar->addSeparator();
    m_toolbar->addAction(m_first);
    m_toolbar->addAction(m_prev);
    m_toolbar->addWidget(m_pageBox);
    m_toolbar->addWidget(m_pageCount);
    m_toolbar->addAction(m_next);
    m_toolbar->addAction(m_last);
    m_toolbar->addSeparator();
    m_toolbar->addWidget(m_zoomBox);
    m_toolbar->addWidget(m_status);
    layout->addWidget(m_toolbar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_treeView = new QTreeWidget(m_splitter);
    m_treeView->setObjectName(QStringLiteral("tvwGroupTree"));
    m_treeView->setHeaderHidden(true);
    connect(m_treeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Items store the node's 0-based page, so one is added for showPage.
        showPage(item->data(0, Qt::UserRole).toInt() + 1);
    });
    m_scroll = new QScrollArea(m_splitter);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // A fixed scroll bar keeps "page width" from flipping between two widths.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pageWidget = new PageWidget(m_scroll);
    m_pageWidget->doc = [this] { return m_doc.get(); };
    m_pageWidget->page = [this] { return m_page; };
    m_pageWidget->scale = [this] { return pixelsPerMm(); };
    m_pageWidget->menu = [this](const QPoint& p) { popup(p); };
    m_scroll->setWidget(m_pageWidget);
    // The viewport's resizes are watched so that page width and whole page follow the window (see
    // eventFilter).
    m_scroll->viewport()->installEventFilter(this);
    // The page is where the reader's keys go, without a click on it first: the
    // viewer hands its focus to the page (see eventFilter for its keys).
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    // The scroll area's own key presses pass through pageKey before the area scrolls.
    m_scroll->installEventFilter(this);
    setFocusProxy(m_scroll);
    // The tree keeps its width when the window grows; the page area takes the extra space.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 200, 800 });
    layout->addWidget(m_splitter, 1);

    // With a zero interval, renderSome runs each time the event loop is idle, so the window stays
    // responsive between slices.
    m_timer = new QTimer(this);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportViewer::renderSome);

    // The tree and its button start hidden until a caller enables them.
    setDisplayGroupTree(false);
    setEnableGroupTree(false);
    updateControls();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReportSource(std::shared_ptr<Report> report)
{
    // Any layout in progress is dropped. Nothing is queried until viewReport, so setting a source
    // raises no report error.
    m_timer->stop();
    m_report = std::move(report);
    m_renderer.reset();
    m_doc.reset();
    m_page = 0;
    m_treeNodes = 0;
    m_treeItems.clear();
    m_treeView->clear();
    m_pageWidget->updateSize();
    updateControls();
}

double ReportViewer::pixelsPerMm() const
{
    // At 96 dpi this is about 3.78 px/mm, the scale for a zoom of 100%.
    const double screen = logicalDpiX() / 25.4;
    if (!m_doc || m_doc->pageSizeMm.isEmpty())
        return screen;
    const QSize vp = m_scroll->viewport()->size();
    // The viewport width less both gaps, at least 10 px, across the page width: a 654 px viewport
    // on A4 gives (654 - 24) / 210 = 3.0 px/mm.
    const double byWidth = std::max(10.0, double(vp.width() - 2 * kGap)) / m_doc->pageSizeMm.width();
    if (m_zoom == PageWidth)
        return byWidth;
    if (m_zoom == WholePage)
        return std::min(byWidth, std::max(10.0, double(vp.height() - 2 * kGap)) / m_doc->pageSizeMm.height());
    return screen * m_zoom / 100.0;
}

void ReportViewer::setZoom(int level)
{
    // A zero or negative level falls back to page width. A percentage that is not in the box, such
    // as 90, still applies but leaves the box's selection as it was.
    m_zoom = level <= 0 ? PageWidth : level;
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    applyZoom();
}

void ReportViewer::applyZoom()
{
    m_pageWidget->updateSize();
}

void ReportViewer::setDisplayGroupTree(bool on)
{
    m_displayTree = on;
    m_treeView->setVisible(on);
    m_tree->setChecked(on);
    // The fitting zooms depend on the viewport, whose width changes with the tree, so the page is
    // sized again.
    applyZoom();
}

void ReportViewer::setEnableGroupTree(bool on)
{
    m_enableTree = on;
    m_tree->setEnabled(on);
    // This only offers or withdraws the button; it leaves the tree's shown state as it was.
    m_tree->setVisible(on);
}

void ReportViewer::ensureStarted()
{
    // An existing renderer is kept, so printing or export reuses the layout already made or under
    // way instead of running the queries again.
    if (m_renderer)
        return;
    if (!m_report)
        throw ReportError(QStringLiteral("There is no report to show."));
    auto renderer = std::make_unique<Renderer>(m_report);
    renderer->start();
    // The renderer is kept only once start() has succeeded: if start raises, m_renderer stays
    // empty and the next call tries again.
    m_renderer = std::move(renderer);
    // Fetched once; the viewer reads its page count again after each renderNext without fetching
    // it anew.
    m_doc = m_renderer->document();
}

void ReportViewer::viewReport()
{
    m_timer->stop();
    // Viewing always starts over, so the queries run again and the tree is rebuilt from its first
    // node.
    m_renderer.reset();
    m_doc.reset();
    m_treeNodes = 0;
    m_treeItems.clear();
    m_treeView->clear();
    ensureStarted();
    // The first page is laid out before returning, so it shows at once; errors from start and from
    // this call reach the caller.
    m_renderer->renderNext(1);
    m_page = 0;
    updateTree();
    applyZoom();
    updateControls();
    // A one-page report is done here, and the timer never starts.
    if (!m_renderer->finished())
        m_timer->start();
    else
        emit renderingFinished();
}

void ReportViewer::renderSome()
{
    if (!m_renderer) {
        m_timer->stop();
        return;
    }
    QElapsedTimer t;
    t.start();
    try {
        // At least one page is laid out per tick, and more until 30 ms have passed or no page
        // remains.
        while (t.elapsed() < 30 && m_renderer->renderNext(1)) {
        }
    } catch (const db::DbError& e) {
        m_timer->stop();
        ui::reportError(e.description());
        return;
    }
    updateTree();
    updateControls();
    if (m_renderer->finished()) {
        m_timer->stop();
        m_pageWidget->update(); // "Page n of N" texts now know N
        emit renderingFinished();
    }
}

void ReportViewer::finishRendering()
{
    if (!m_renderer)
        return;
    if (!m_renderer->finished()) {
        // Lays out on the GUI thread, showing a wait cursor meanwhile.
        ui::WaitCursor wait;
        m_renderer->finish();
        m_timer->stop();
        updateTree();
        updateControls();
        m_pageWidget->update();
        emit renderingFinished();
    }
}

bool ReportViewer::isRendering() const { return m_renderer && !m_renderer->finished(); }

int ReportViewer::pageCount() const { return m_doc ? m_doc->pageCount() : 0; }

void ReportViewer::showPage(int page)
{
    if (!m_doc || m_doc->pageCount() == 0)
        return;
    // With 5 pages, showPage(9) gives index 4 and showPage(0) index 0.
    const int p = std::clamp(page, 1, m_doc->pageCount()) - 1;
    // The same page neither scrolls to the top nor emits pageChanged.
    if (p == m_page)
        return;
    m_page = p;
    m_scroll->verticalScrollBar()->setValue(0);
    m_pageWidget->update();
    updateControls();
    emit pageChanged(m_page + 1);
}

void ReportViewer::updateControls()
{
    const int n = pageCount();
    const bool have = n > 0;
    m_first->setEnabled(have && m_page > 0);
    m_prev->setEnabled(have && m_page > 0);
    m_next->setEnabled(have && m_page + 1 < n);
    // Last stays enabled during layout even on the last page so far, because more pages may
    // follow.
    m_last->setEnabled(have && (m_page + 1 < n || isRendering()));
    m_print->setEnabled(m_report != nullptr);
    m_export->setEnabled(m_report != nullptr);
    // Signals are blocked so that setting the range and value does not call showPage back.
    m_pageBox->blockSignals(true);
    m_pageBox->setRange(1, std::max(1, n));
    m_pageBox->setValue(m_page + 1);
    m_pageBox->blockSignals(false);
    m_pageBox->setEnabled(have);
    // While pages are still laid out the count reads " of 3+ ".
    m_pageCount->setText(isRendering() ? tr(" of %1+ ").arg(n) : tr(" of %1 ").arg(n));
    // The page in preparation is the one after the n already done.
    m_status->setText(isRendering() ? tr("Preparing page %1...").arg(n + 1) : QString());
}

void ReportViewer::updateTree()
{
    if (!m_doc)
        return;
    // m_treeNodes counts the nodes already made into items, so each call adds only the nodes
    // appended since. Items are stored in node order, so node.parent indexes m_treeItems. A parent
    // out of that range makes a top-level item.
    for (; m_treeNodes < m_doc->groupTree.size(); ++m_treeNodes) {
        const GroupNode& node = m_doc->groupTree[m_treeNodes];
        QTreeWidgetItem* item = node.parent >= 0 && node.parent < m_treeItems.size()
            ? new QTreeWidgetItem(m_treeItems[node.parent])
            : new QTreeWidgetItem(m_treeView);
        item->setText(0, node.label);
        item->setData(0, Qt::UserRole, node.page);
        m_treeItems << item;
    }
}

QString ReportViewer::text() const { return m_doc ? documentText(*m_doc) : QString(); }

void ReportViewer::printReport()
{
    ensureStarted();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(m_doc->pageSize);
    printer.setPageOrientation(m_doc->orientation);
    printer.setDocName(m_doc->title);
    // Layout is finished before the dialog opens, so setMinMax offers the full page count.
    finishRendering();
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("dlgPrint"));
    dlg.setMinMax(1, std::max(1, pageCount()));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (ui::ShowModal(&dlg) != QDialog::Accepted)
        return;
    // With neither a page range nor the current page chosen, both stay 0 and all pages are
    // printed.
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page + 1;
    }
    ui::WaitCursor wait;
    m_print->setEnabled(false);
    // A range of 3 to 5 counts 5 - 3 + 1 = 3 pages; all of 12 pages counts 12 - 1 + 1 = 12.
    const int total = (to > 0 ? to : pageCount()) - (from > 0 ? from : 1) + 1;
    try {
        printDocument(*m_doc, printer, from, to, [this, total](int done) {
            m_status->setText(tr("Printing page %1 of %2...").arg(done).arg(total));
            // Events are processed so the status text repaints, but user input is held back while
            // printing runs.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
    } catch (...) {
        // The button and status are restored before the error is raised again, so a failed print
        // does not leave the viewer disabled.
        m_print->setEnabled(true);
        m_status->clear();
        throw;
    }
    m_print->setEnabled(true);
    m_status->clear();
}

void ReportViewer::exportReport()
{
    ensureStarted();
    // The proposed file is the title, or "report" when it has none, in the Documents folder.
    const QString base = m_doc->title.isEmpty() ? QStringLiteral("report") : m_doc->title;
    QFileDialog dlg(this, tr("Export to PDF"),
                    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(base + ".pdf"),
                    tr("PDF files (*.pdf)"));
    dlg.setObjectName(QStringLiteral("dlgExport"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    // A cancelled dialog, or one with no file chosen, writes nothing.
    if (ui::ShowModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    exportPdf(dlg.selectedFiles().first());
}

void ReportViewer::exportPdf(const QString& fileName)
{
    // It can be called without viewReport: the queries run if needed, and layout is finished so
    // the PDF has every page and its final page count.
    ensureStarted();
    finishRendering();
    ui::WaitCursor wait;
    writePdf(*m_doc, fileName);
}

void ReportViewer::popup(const QPoint& globalPos)
{
    // The menu is offered only after setEnablePopupMenu(true); it is off by default.
    if (!m_popupMenu)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuViewer"));
    // The menu reuses the toolbar's actions, so their enabled state and shortcuts match.
    menu.addAction(m_print);
    menu.addAction(m_export);
    menu.addSeparator();
    menu.addAction(tr("Page Width"), this, [this] { setZoom(PageWidth); });
    menu.addAction(tr("Whole Page"), this, [this] { setZoom(WholePage); });
    menu.addAction(QStringLiteral("100%"), this, [this] { setZoom(100); });
    menu.exec(globalPos);
}

bool ReportViewer::pageKey(QKeyEvent* e)
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The keypad flag is removed so keypad Home, End and Page keys act like the main ones.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        switch (e->key()) {
        case Qt::Key_Home: showPage(1); return true;
        case Qt::Key_End:
            finishRendering();
            showPage(pageCount());
            return true;
        default: return false;
        }
    }
    if (mods != Qt::NoModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Home: bar->setValue(bar->minimum()); return true;
    case Qt::Key_End: bar->setValue(bar->maximum()); return true;
    case Qt::Key_PageDown:
        // at the page's foot, on to the top of the next one
        if (bar->value() >= bar->maximum() && m_page + 1 < pageCount()) {
            showPage(m_page + 2);
            return true;
        }
        // False lets the scroll area page within the sheet as usual.
        return false;
    case Qt::Key_PageUp:
        // at the page's head, back to the foot of the one before
        if (bar->value() <= bar->minimum() && m_page > 0) {
            showPage(m_page);
            // showPage scrolled to the top first, so the bar is set to its foot after it.
            bar->setValue(bar->maximum());
            return true;
        }
        return false;
    default: return false;
    }
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    // Keys handled by pageKey are consumed; any other key goes on to the scroll area.
    if (watched == m_scroll && event->type() == QEvent::KeyPress && pageKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && (m_zoom == PageWidth || m_zoom == WholePage))
        QTimer::singleShot(0, this, [this] { applyZoom(); });
    return QWidget::eventFilter(watched, event);
}

} // namespace reports
