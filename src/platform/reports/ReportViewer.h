#pragma once
// The report viewer control: shows a report's pages with zoom, page navigation,
// an optional group tree, printing and export to PDF. The first page shows as
// soon as it is laid out; the others follow in the background.
#include "ReportRenderer.h"
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

class PageWidget;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    enum Zoom { PageWidth = 1, WholePage = 2 }; // any other level is a percentage

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    void setReportSource(std::shared_ptr<Report> report);
    std::shared_ptr<Report> reportSource() const { return m_report; }

    void setZoom(int level);
    int zoom() const { return m_zoom; }
    // The scale the page is drawn at, in pixels to the millimetre.
    double pixelsPerMm() const;

    // Whether the group tree is shown, and whether its toolbar button is offered.
    void setDisplayGroupTree(bool on);
    bool displayGroupTree() const { return m_displayTree; }
    void setEnableGroupTree(bool on);
    bool enableGroupTree() const { return m_enableTree; }
    // The page's right-click menu (print, export, zoom).
    void setEnablePopupMenu(bool on) { m_popupMenu = on; }
    bool enablePopupMenu() const { return m_popupMenu; }

    // Lays out the report source and shows its first page; the remaining pages are
    // laid out while the event loop runs. Errors of the report (a query that fails,
    // a table without log-on) are raised here.
    void viewReport();
    // Asks for a printer (print dialog) and prints the chosen pages.
    void printReport();
    // Asks for a file and writes the report there as PDF.
    void exportReport();
    void exportPdf(const QString& fileName);

    void showPage(int page); // 1-based
    int currentPage() const { return m_page + 1; }
    int pageCount() const;
    bool isRendering() const;
    // Lays out every page that is still missing.
    void finishRendering();
    std::shared_ptr<const Document> document() const { return m_doc; }
    // The text of the laid-out pages (see documentText).
    QString text() const;

signals:
    void renderingFinished();
    void pageChanged(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's own keys: Home and End to its head and foot, PageDown at its
    // foot and PageUp at its head on to the next or previous page, Ctrl+Home
    // and Ctrl+End to the first and last page (the arrows and PageUp/PageDown
    // scroll as in any scrolled area). False for a key it leaves alone.
    bool pageKey(QKeyEvent* e);
    void renderSome();
    void updateControls();
    void updateTree();
    void applyZoom();
    void ensureStarted();
    void popup(const QPoint& globalPos);

    std::shared_ptr<Report> m_report;
    std::unique_ptr<Renderer> m_renderer;
    std::shared_ptr<const Document> m_doc;
    int m_page = 0;
    int m_zoom = PageWidth;
    bool m_displayTree = false;
    bool m_enableTree = false;
    bool m_popupMenu = false;
    size_t m_treeNodes = 0;
    QList<QTreeWidgetItem*> m_treeItems;

    QToolBar* m_toolbar = nullptr;
    QAction* m_first = nullptr;
    QAction* m_prev = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_print = nullptr;
    QAction* m_export = nullptr;
    QAction* m_tree = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_status = nullptr;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_treeView = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageWidget* m_pageWidget = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace reports
