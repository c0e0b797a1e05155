// tarquel-test: on-screen
// The report range window's dates typed as a clerk types them, by keys from the
// program's own start-up: the whole box selected or the caret at its start,
// the figures with or without "/"; the report is asked for the period typed,
// and its viewer prints and saves it by keys.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/DatePicker.h"
#include "shell/Module1.h"
#include "shell/frmReportRange.h"
#include "shell/frmReportviewer.h"
#include <QAbstractScrollArea>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QApplication>
#include <QScrollBar>
#include "platform/reports/ReportViewer.h"
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestReportRangeRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedPeriodIsThePrintedOne_data();
    void typedPeriodIsThePrintedOne();
    void oneTabLeavesTheStartDate();
    void viewersPageTakesTheKeysAtOnce();
    void viewerPrintsAndSavesByKeys_data();
    void viewerPrintsAndSavesByKeys();
};

namespace {

// View by its letter: the report's parameter values as the viewer got them.
QVariantList viewedPeriod()
{
    QVariantList values;
    ModalScript modal;
    modal.then([&](QDialog* d) {
        if (qobject_cast<frmReportviewer*>(d) && Module1::CurrentReport)
            for (const auto& p : Module1::CurrentReport->parameterFields())
                if (p->hasCurrentValue())
                    values << p->currentValue();
        return int(QDialog::Rejected);
    });
    typeKeys(QStringLiteral("<Alt+V>"));
    if (!modal.allConsumed())
        QTest::qFail("no report was shown", __FILE__, __LINE__);
    return values;
}

} // namespace

void TestReportRangeRoad::typedPeriodIsThePrintedOne_data()
{
    QTest::addColumn<QString>("startKeys");   // the way to the first figure's place
    QTest::addColumn<QString>("endKeys");
    QTest::addColumn<bool>("slashes");        // the figures typed with their "/"
    QTest::newRow("all selected") << "<Ctrl+A>" << "<Ctrl+A>" << false;
    QTest::newRow("from Home") << "<Home>" << "<Home>" << false;
    QTest::newRow("with the slashes") << "<Ctrl+A>" << "<Home>" << true;
}

void TestReportRangeRoad::typedPeriodIsThePrintedOne()
{
    QFETCH(QString, startKeys);
    QFETCH(QString, endKeys);
    QFETCH(bool, slashes);
    DemoRun run;
    QVERIFY(run.main);
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Audit Report")));
    frmReportRange* range = activeWindow<frmReportRange>();
    QVERIFY(range);
    // A period that is not the one the boxes open with.
    const QDate start = QDate::currentDate().addMonths(-2).addDays(-3);
    const QDate end = QDate::currentDate().addMonths(-1);
    const QString form = slashes ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("MMddyyyy");
    if (keyTarget() != range->dtpStartDate)
        QVERIFY(tabTo(range->dtpStartDate));
    typeKeys(startKeys + start.toString(form));
    QCOMPARE(range->dtpStartDate->Value().date(), start);
    QVERIFY(tabTo(range->dtpEndDate));
    typeKeys(endKeys + end.toString(form));
    QCOMPARE(range->dtpEndDate->Value().date(), end);
    // View asks the report for that period.
    MessageScript messages;
    const QVariantList values = viewedPeriod();
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(values, (QVariantList{ start, end }));
}

// The start date typed, one Tab, the end date typed: Tab leaves the start
// date's box as it leaves any box, so the second date is the end date (it had
// moved from the month to the day of the start date, which took the end date's
// figures without a word).
void TestReportRangeRoad::oneTabLeavesTheStartDate()
{
    DemoRun run;
    QVERIFY(run.main);
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Daily Transaction Report")));
    frmReportRange* range = activeWindow<frmReportRange>();
    QVERIFY(range);
    const QDate today = QDate::currentDate();
    const QDate start = QDate(today.year(), today.month(), 1).addMonths(-2);
    const QDate end = QDate(today.year(), today.month(), 1).addMonths(-1);
    if (keyTarget() != range->dtpStartDate)
        QVERIFY(tabTo(range->dtpStartDate));
    typeKeys(QStringLiteral("<Ctrl+A>") + start.toString(QStringLiteral("MMddyyyy")) + QStringLiteral("<Tab>"));
    QCOMPARE(keyTarget(), static_cast<QWidget*>(range->dtpEndDate));
    typeKeys(end.toString(QStringLiteral("MMddyyyy")));
    QCOMPARE(range->dtpStartDate->Value().date(), start);
    QCOMPARE(range->dtpEndDate->Value().date(), end);
    // and back: Shift+Tab from the end date is the start date again
    typeKeys(QStringLiteral("<Shift+Tab>"));
    QCOMPARE(keyTarget(), static_cast<QWidget*>(range->dtpStartDate));
    MessageScript messages;
    const QVariantList values = viewedPeriod();
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(values.mid(0, 2), (QVariantList{ start, end }));
}

// The report shown: its page takes the reader's keys at once, without a click
// on it (they went to the page-number box): Down, PageDown and End scroll
// down the page, Home back to its head; PageDown at a page's foot turns to the
// next page's head, PageUp at its head back to the foot of the one before,
// Ctrl+End to the last page and Ctrl+Home to the first.
void TestReportRangeRoad::viewersPageTakesTheKeysAtOnce()
{
    DemoRun run;
    QVERIFY(run.main);
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Daily Transaction Report")));
    frmReportRange* range = activeWindow<frmReportRange>();
    QVERIFY(range);
    if (keyTarget() != range->dtpStartDate)
        QVERIFY(tabTo(range->dtpStartDate));
    // a period long enough for pages to turn
    typeKeys(QStringLiteral("<Ctrl+A>") + QDate::currentDate().addYears(-2).toString(QStringLiteral("MMddyyyy")));
    ModalScript modal;
    MessageScript messages;
    int pages = 0;
    modal.then(typedInto<frmReportviewer>([&](frmReportviewer* v) {
        auto* page = v->findChild<QAbstractScrollArea*>(QStringLiteral("scrPages"));
        QVERIFY(page);
        QCOMPARE(keyTarget(), static_cast<QWidget*>(page));
        QScrollBar* bar = page->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        typeKeys(QStringLiteral("<Down>"));
        const int down = bar->value();
        QVERIFY(down > 0);
        typeKeys(QStringLiteral("<PgDown>"));
        QVERIFY(bar->value() > down);
        typeKeys(QStringLiteral("<End>"));
        QCOMPARE(bar->value(), bar->maximum());
        typeKeys(QStringLiteral("<Home>"));
        QCOMPARE(bar->value(), 0);
        reports::ReportViewer* viewer = v->CRViewer1;
        viewer->finishRendering();
        pages = viewer->pageCount();
        QVERIFY(pages >= 2);
        QCOMPARE(viewer->currentPage(), 1);
        typeKeys(QStringLiteral("<End><PgDown>"));
        QCOMPARE(viewer->currentPage(), 2);
        QCOMPARE(bar->value(), 0);
        typeKeys(QStringLiteral("<PgUp>"));
        QCOMPARE(viewer->currentPage(), 1);
        QCOMPARE(bar->value(), bar->maximum());
        typeKeys(QStringLiteral("<Ctrl+End>"));
        QCOMPARE(viewer->currentPage(), pages);
        typeKeys(QStringLiteral("<Ctrl+Home>"));
        QCOMPARE(viewer->currentPage(), 1);
        QCOMPARE(keyTarget(), static_cast<QWidget*>(page));
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Alt+V>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(pages >= 2);
}

void TestReportRangeRoad::viewerPrintsAndSavesByKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("print") << QStringLiteral("<Ctrl+P>");
    QTest::newRow("save as PDF") << QStringLiteral("<Ctrl+S>");
}

// With the viewer's page at work, its key prints the report (here to a PDF
// file through the print dialog) or saves it through the file dialog.
void TestReportRangeRoad::viewerPrintsAndSavesByKeys()
{
    QFETCH(QString, key);
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    DemoRun run;
    QVERIFY(run.main);
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Daily Transaction Report")));
    QVERIFY(activeWindow<frmReportRange>());
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("report.pdf"));
    ModalScript modal;
    MessageScript messages;
    QString shown;
    modal.then(typedInto<frmReportviewer>([&](frmReportviewer* v) {
        QCOMPARE(keyTarget(), static_cast<QWidget*>(v->findChild<QAbstractScrollArea*>(QStringLiteral("scrPages"))));
        v->CRViewer1->finishRendering();
        shown = v->CRViewer1->text();
        typeKeys(key);
        typeKeys(QStringLiteral("<Esc>"));
    }));
    modal.then([&](QDialog* d) {
        if (auto* pd = qobject_cast<QPrintDialog*>(d)) {
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(out);
        } else if (auto* fd = qobject_cast<QFileDialog*>(d)) {
            fd->selectFile(out);
        } else {
            return int(QDialog::Rejected);
        }
        return int(QDialog::Accepted);
    });
    typeKeys(QStringLiteral("<Alt+V>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const QString firstLine = shown.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    QVERIFY(!firstLine.isEmpty());
    const QString printed = pdfText(out);
    QVERIFY2(printed.contains(firstLine), qPrintable(firstLine + QStringLiteral(" not in: ") + printed));
}

TARQUEL_ROAD_TEST_MAIN(TestReportRangeRoad)
#include "tst_reportRangeRoad.moc"
