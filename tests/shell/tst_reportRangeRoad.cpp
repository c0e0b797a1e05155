// tarquel-test: on-screen
// The report range window's dates typed as a clerk types them, by keys from the
// program's own start-up: the whole box selected or the caret at its start,
// the figures with or without "/"; the report is asked for the period typed.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/DatePicker.h"
#include "shell/Module1.h"
#include "shell/frmReportRange.h"
#include "shell/frmReportviewer.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestReportRangeRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedPeriodIsThePrintedOne_data();
    void typedPeriodIsThePrintedOne();
};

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
    QVariantList values;
    ModalScript modal;
    MessageScript messages;
    modal.then([&](QDialog* d) {
        if (qobject_cast<frmReportviewer*>(d) && Module1::CurrentReport)
            for (const auto& p : Module1::CurrentReport->parameterFields())
                if (p->hasCurrentValue())
                    values << p->currentValue();
        return int(QDialog::Rejected);
    });
    typeKeys(QStringLiteral("<Alt+V>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(values, (QVariantList{ start, end }));
}

TARQUEL_ROAD_TEST_MAIN(TestReportRangeRoad)
#include "tst_reportRangeRoad.moc"
