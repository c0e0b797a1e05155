// tarquel-test: on-screen
// A package is the same package on the receivable entry and in the assessment,
// by keys on the running program: a package of the package master (one made
// in the builder, kept nowhere else, among them) is found by its own code typed
// as the department and under the package department, charged once at the
// master's amount with its contents drawn from stock, and printed by its name.
#include "Keyboard.h"
#include "PageText.h"
#include "ReceivableRoad.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/AssessmentSaving.h"
#include "assessment/frmAssessment.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmReceivable.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <QDate>
#include <QTest>

using namespace testsupport;

class TestPackageEveryRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void receivableTakesEveryPackage_data();
    void receivableTakesEveryPackage();
    void assessmentFindsTheBuildersPackageUnderPK();
};

void TestPackageEveryRoad::receivableTakesEveryPackage_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("amount");
    QTest::newRow("builder's package by its code") << "PKG-D<Enter><Enter>" << "PKG-D" << "HEMODIALYSIS PACKAGE D"
                                                   << 7500.0;
    QTest::newRow("builder's package under PK, typed small") << "PK<Enter>pkg-d<Enter><Enter>" << "PKG-D"
                                                             << "HEMODIALYSIS PACKAGE D" << 7500.0;
    QTest::newRow("price list's package by its code") << "PKG-A<Enter><Enter>" << "PKG-A" << "HEMODIALYSIS PACKAGE A"
                                                      << 6500.0;
}

void TestPackageEveryRoad::receivableTakesEveryPackage()
{
    QFETCH(QString, keys);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(double, amount);
    DemoRun run;
    QString admission, lastName;
    onLateChargePatient(run, admission, lastName);
    if (QTest::currentTestFailed())
        return;

    ModalScript modal;
    MessageScript messages;
    QString slip, shownName, shownDept;
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        QVERIFY(foundByLastName(w, lastName, admission));
        typeKeys(keys);
        shownDept = w->grdTable->TextMatrix(1, 1);
        shownName = w->grdTable->TextMatrix(1, 3);
        typeKeys(QStringLiteral("<Alt+S>"));
        slip = frmReceivable::LastChargeSlip;
    }));
    modal.then(pickReceivablePatient(admission));
    messages.expect(QStringLiteral("Record Saved!"));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(shownDept, Global::HemoPackageId);
    QCOMPARE(shownName, name);
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    // once, at the master's amount, its stocked contents drawn under it
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM STATION..tbNursePatientCharges "
                      "WHERE RefNum = ? AND IdNum = ?",
                      { slip, admission }),
             QStringList{ QStringLiteral("PK|%1|1|%2").arg(code).arg(amount) });
    QCOMPARE(run.rows("SELECT ItemID FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND PackageID = ? "
                      "ORDER BY ItemID",
                      { slip, code }),
             run.rows("SELECT ItemID FROM Velmora..tbHemoPackage WHERE PackageCode = ? AND RevenueID IN ('KM', 'KU') "
                      "ORDER BY ItemID",
                      { code }));

    // The day's report prints the package by its name, at its amount.
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("DailyTransactionReport.rpt")),
                        { today, today, QStringLiteral("Address"), QStringLiteral("TRANSACTIONS"),
                          QStringLiteral("K") });
    const QStringList lines =
        printedPages(*reports::renderReport(Module1::CurrentReport)).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    Module1::CurrentReport.reset();
    QString line;
    for (const QString& l : lines)
        if (l.contains(code) && l.contains(QLocale(QLocale::English).toString(amount, 'f', 2)))
            line = l;
    QVERIFY2(line.contains(name), qPrintable(lines.join('\n')));
}

// Under the package department the assessment finds the package made in the
// builder, at its amount, and stores it as the package.
void TestPackageEveryRoad::assessmentFindsTheBuildersPackageUnderPK()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    MessageScript messages;
    QString shown, total;
    const QString number = assessByKeys(patient, messages, [&](frmAssessment* w) {
        QCOMPARE(keyTarget(), w->txtEntry);
        typeKeys(QStringLiteral("PK<Enter>PKG-D<Enter><Enter>"));
        shown = w->grdTable->TextMatrix(1, 3);
        total = w->txtGross->text();
        typeKeys(QStringLiteral("<Shift+Tab>"));
        if (keyTarget() == w->txtEntry)
            typeKeys(QStringLiteral("<Esc><Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdDoctor);
        typeKeys(QStringLiteral("<Shift+Tab>2101<Enter><Alt+S>"));
    });
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(shown, QStringLiteral("HEMODIALYSIS PACKAGE D"));
    QCOMPARE(total, QStringLiteral("7500.00"));
    QVERIFY(!number.isEmpty());
    QString employee;
    const QVector<AssessmentSaving::Line> stored = AssessmentSaving::SlipLines(Global::Session(), number, &employee);
    QCOMPARE(stored.size(), 5);
    QCOMPARE(AssessmentSaving::Total(stored), 7500.0);
}

TARQUEL_ROAD_TEST_MAIN(TestPackageEveryRoad)
#include "tst_packageEveryRoad.moc"
