// tarquel-test: on-screen
// Packages in the charge window on the demo, by keys alone: a package charged as
// one line from the package section (its contents posted with it) or typed by
// its code as the department (its contents listed, the package charged the
// same way), broken down
// from the list of charges by the context-menu key and cancelled there (its
// contents reversed); an admission package's items picked in the package picker
// with the arrow keys and Space. The stored rows are read back.
#include "Keyboard.h"
#include "PageText.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "charges/frmListPackage.h"
#include "charges/frmListPackageCharges.h"
#include "platform/reports/ReportRenderer.h"
#include "shell/Module1.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

class TestPackageRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void packageChargedBrokenDownAndCancelled();
    void admissionPackageItemsPicked();
    void entryGoesOnAfterAPackage();
    void packageCostsItsAmountWhicheverWayItIsTyped_data();
    void packageCostsItsAmountWhicheverWayItIsTyped();
    void packageTypedByItsCodeIsRemovedWhole();
    void packageTypedByItsCodeShowsWhatIsSaved();
    void packageStandsOnceOnASlip();
    void postedListsShowAPackagesContentsUnderIt_data();
    void postedListsShowAPackagesContentsUnderIt();

private:
    std::unique_ptr<DemoRun> m_run;
    QString m_admission;
    frmCharge* m_charges = nullptr;
};

void TestPackageRoad::init()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
    m_admission = m_run->scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                "AND BillingDate IS NULL ORDER BY IdNum")
                      .toString();
    frmFinal* f = openPatient(m_admission);
    QVERIFY(f);
    QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]));
    m_charges = ui::Forms::get<frmCharge>();
    QCOMPARE(keyTarget(), m_charges->txtEntry);
}

void TestPackageRoad::cleanup() { m_run.reset(); }

void TestPackageRoad::packageChargedBrokenDownAndCancelled()
{
    frmCharge* w = m_charges;
    const QString packageDept = Global::HemoPackageId;
    QCOMPARE(packageDept, QStringLiteral("PK"));
    // The package section offers the packages.
    typeKeys(packageDept + QStringLiteral("<Enter>PKG-A<Enter>"));
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 3), QStringLiteral("HEMODIALYSIS PACKAGE A"));
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 5), QStringLiteral("6500"));
    typeKeys(QStringLiteral("1<Enter><Enter>"));
    QCOMPARE(w->txtTotal->text(), QStringLiteral("6500.00"));
    typeKeys(QStringLiteral("<Alt+S>"));
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    QCOMPARE(m_run->rows("SELECT RevenueID, ItemID, Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ?", { slip }),
             QStringList{ "PK|PKG-A|6500" });
    // its contents: medicines and supplies from the unit's stock, the treatment as package content
    const QString stock = "SELECT ItemID, CAST(SUM(Quantity) AS INT) FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? "
                          "AND PackageID = 'PKG-A' GROUP BY ItemID ORDER BY ItemID";
    QCOMPARE(m_run->rows(stock, { slip }), (QStringList{ "MD210|1", "SP110|1", "SP120|1", "SP130|2" }));
    const QString content = "SELECT ItemID, CAST(SUM(Quantity) AS INT) FROM Velmora..tq_PostedPackageContent WHERE RefNum = ? "
                            "GROUP BY ItemID";
    QCOMPARE(m_run->rows(content, { slip }), QStringList{ "HD01|1" });

    // The list of charges; the package line chosen by the arrow keys.
    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(tabTo(w->mshflexList));
    ui::FlexGrid* list = w->mshflexList;
    QVERIFY(downToRow(list, 6, slip));
    QCOMPARE(list->TextMatrix(list->Row(), 2), QStringLiteral("PKG-A"));

    // Broken down by the context-menu key.
    ModalScript modal;
    QStringList items;
    modal.then(typedInto<frmListPackageCharges>([&](frmListPackageCharges* b) {
        for (int r = 1; r < b->grdExams->Rows(); ++r)
            items << b->grdExams->TextMatrix(r, 1);
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Menu>"));
    QVERIFY(modal.allConsumed());
    items.sort();
    QCOMPARE(items, (QStringList{ "HD01", "MD210", "SP110", "SP120", "SP130" }));

    // Cancelled: its button shows for the chosen line; the contents are reversed.
    MessageScript messages;
    messages.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
    QVERIFY(w->cmdOption[1]->isVisible());
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QVERIFY(messages.allConsumed());
    QCOMPARE(m_run->rows("SELECT TransType, ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ? ORDER BY TransType",
                         { slip }),
             (QStringList{ "C|PKG-A", "D|PKG-A" }));
    QCOMPARE(m_run->rows(stock, { slip }), (QStringList{ "MD210|0", "SP110|0", "SP120|0", "SP130|0" }));
    QCOMPARE(m_run->rows(content, { slip }), QStringList{ "HD01|0" });
}

void TestPackageRoad::admissionPackageItemsPicked()
{
    frmCharge* w = m_charges;
    ModalScript modal;
    MessageScript messages;
    QStringList picked;
    modal.then(typedInto<frmListPackage>([&](frmListPackage* p) {
        QVERIFY(tabTo(p->mshflexPackage));
        // the first package's items, by the arrow keys
        typeKeys(QStringLiteral("<Down><Up>"));
        QCOMPARE(p->mshflexPackage->TextMatrix(p->mshflexPackage->Row(), 1), QStringLiteral("A01"));
        QVERIFY(!p->mshflexPackageItems->TextMatrix(1, 2).isEmpty());
        // every item left out but the first two, by Space
        QVERIFY(tabTo(p->mshflexPackageItems));
        for (int r = 1; r < p->mshflexPackageItems->Rows(); ++r) {
            const bool wanted = r <= 2;
            const bool selected = p->mshflexPackageItems->TextMatrix(r, 8).trimmed() == QLatin1String("1");
            if (wanted != selected)
                typeKeys(QStringLiteral("<Space>"));
            if (wanted)
                picked << p->mshflexPackageItems->TextMatrix(r, 2);
            typeKeys(QStringLiteral("<Down>"));
        }
        typeKeys(QStringLiteral("<Alt+A>"));
    }));
    QVERIFY(pressByKeys(w->btnHemoPckge));
    QVERIFY(modal.allConsumed());
    QStringList entered;
    for (int r = 1; r < w->mshflexEntry->Rows(); ++r)
        if (!w->mshflexEntry->TextMatrix(r, 2).isEmpty())
            entered << w->mshflexEntry->TextMatrix(r, 2);
    QCOMPARE(entered, picked);
    QVERIFY(messages.seen().isEmpty());
}

// A package code typed as the department: the entry goes on at the line after
// the package's lines, as in the assessment.
void TestPackageRoad::entryGoesOnAfterAPackage()
{
    frmCharge* w = m_charges;
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.expect(QStringLiteral("You have selected HEMODIALYSIS PACKAGE A"));
    typeKeys(QStringLiteral("PKG-A<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("PKG-A"));
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("HD01"));
    // The editor waits on the line after the package, and the line is typed there.
    QCOMPARE(keyTarget(), w->txtEntry);
    const int next = g->Rows() - 1;
    QCOMPARE(g->Row(), next);
    QCOMPARE(g->Col(), 1);
    typeKeys(QStringLiteral("HM<Enter>"));
    QCOMPARE(g->TextMatrix(next, 1), QStringLiteral("HM"));
    QCOMPARE(g->Col(), 2);
}

// A package costs its package amount whether its code is typed as the
// department (its contents loaded below it at their list prices) or it is
// charged from the package section: the total shown, the stored charge, the
// stock moved under the package, the patient's bill and the printed slip.
void TestPackageRoad::packageCostsItsAmountWhicheverWayItIsTyped_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("notice");     // the message the road shows, if any
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("amount");
    QTest::newRow("HMO package by its code") << "PKG-H<Enter>" << "You have selected HMO DIALYSIS PACKAGE" << "PKG-H"
                                             << "HMO DIALYSIS PACKAGE" << 5000.0;
    QTest::newRow("package A by its code") << "PKG-A<Enter>" << "You have selected HEMODIALYSIS PACKAGE A" << "PKG-A"
                                           << "HEMODIALYSIS PACKAGE A" << 6500.0;
    QTest::newRow("HMO package from the section") << "PK<Enter>PKG-H<Enter>1<Enter><Enter>" << "" << "PKG-H"
                                                  << "HMO DIALYSIS PACKAGE" << 5000.0;
    // made in the builder, kept only in the package master
    QTest::newRow("builder's package by its code") << "PKG-D<Enter>" << "You have selected HEMODIALYSIS PACKAGE D"
                                                   << "PKG-D" << "HEMODIALYSIS PACKAGE D" << 7500.0;
    QTest::newRow("builder's package from the section") << "PK<Enter>PKG-D<Enter>1<Enter><Enter>" << "" << "PKG-D"
                                                        << "HEMODIALYSIS PACKAGE D" << 7500.0;
}

void TestPackageRoad::packageCostsItsAmountWhicheverWayItIsTyped()
{
    QFETCH(QString, keys);
    QFETCH(QString, notice);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(double, amount);
    frmCharge* w = m_charges;
    ui::FlexGrid* g = w->mshflexEntry;
    const QString money = QLocale(QLocale::English).toString(amount, 'f', 2);
    MessageScript messages;
    if (!notice.isEmpty())
        messages.expect(notice);
    typeKeys(keys);
    QVERIFY(messages.allConsumed());
    QCOMPARE(w->txtTotal->text(), QString::number(amount, 'f', 2));
    // By its code the package's contents stand listed in the grid.
    QStringList listed;
    for (int r = 1; r < g->Rows(); ++r)
        if (w->PackageContentRow(r))
            listed << g->TextMatrix(r, 2);
    const QStringList contents =
        m_run->rows("SELECT ItemID FROM Velmora..tbHemoPackage WHERE PackageCode = ? ORDER BY rowid", { code });
    QCOMPARE(listed, notice.isEmpty() ? QStringList() : contents);

    ModalScript modal;
    QString printed;
    modal.then(viewedReport(&printed));
    typeKeys(QStringLiteral("<Alt+P>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().size() == (notice.isEmpty() ? 0 : 1), qPrintable(messages.texts().join('\n')));
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    const QString line = QStringLiteral("%1|%2").arg(code).arg(amount);
    QCOMPARE(m_run->rows("SELECT RevenueID, ItemID, Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ?",
                         { slip, m_admission }),
             QStringList{ "PK|" + line });
    QCOMPARE(m_run->rows("SELECT ItemID, Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND IdNum = ?",
                         { slip, m_admission }),
             QStringList{ line });
    // The medicines and supplies of the package left the stock under it.
    QCOMPARE(m_run->rows("SELECT ItemID FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND PackageID = ? "
                         "ORDER BY ItemID",
                         { slip, code }),
             m_run->rows("SELECT ItemID FROM Velmora..tbHemoPackage WHERE PackageCode = ? "
                         "AND RevenueID IN ('KM', 'KU') ORDER BY ItemID",
                         { code }));
    // The slip: one line at the package amount, which is its total.
    QVERIFY2(printed.contains(name), qPrintable(printed));
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("TOTAL\\s+") + QRegularExpression::escape(money))),
             qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("DIALYZER")), qPrintable(printed));
    // A fresh entry, and its total.
    QCOMPARE(w->txtTotal->text(), QStringLiteral("0.00"));
}

// One line of a package typed by its code removed (Ignore) removes the
// package: its contents would be posted with it unseen. The total follows.
void TestPackageRoad::packageTypedByItsCodeIsRemovedWhole()
{
    frmCharge* w = m_charges;
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter>1<Enter><Enter>"));
    const double chair = g->TextMatrix(1, 6).toDouble();
    QVERIFY(chair > 0);
    messages.expect(QStringLiteral("You have selected HMO DIALYSIS PACKAGE"));
    typeKeys(QStringLiteral("PKG-H<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(w->txtTotal->text(), QString::number(chair + 5000, 'f', 2));
    // Up to the package's last line, then Ignore.
    typeKeys(QStringLiteral("<Up>"));
    QCOMPARE(g->TextMatrix(g->Row(), 9), QStringLiteral("PKG-H"));
    typeKeys(QStringLiteral("<Alt+I>"));
    for (int r = 1; r < g->Rows(); ++r)
        QVERIFY2(g->TextMatrix(r, 9).isEmpty(), qPrintable(g->TextMatrix(r, 2)));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("TQ01"));
    QCOMPARE(w->txtTotal->text(), QString::number(chair, 'f', 2));
    QCOMPARE(keyTarget(), w->txtEntry);
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join('\n')));
    const QString slip = Global::CurrentSlipNumber;
    QCOMPARE(m_run->rows("SELECT ItemID, Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ?", { slip }),
             QStringList{ QStringLiteral("TQ01|%1").arg(chair) });
    QCOMPARE(m_run->rows("SELECT ItemID, Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ?", { slip }),
             QStringList{ QStringLiteral("TQ01|%1").arg(chair) });
    QCOMPARE(m_run->scalar("SELECT COUNT(*) FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ?", { slip }).toInt(), 0);
}

// A package typed by its code stands in the grid as the slip posts it: one
// line at its package amount, as from the package section, with its contents
// listed under it without prices of their own. A figure typed over a content
// line is refused, saying why; the screen, the slip, the stock and the bill
// then hold the same package.
void TestPackageRoad::packageTypedByItsCodeShowsWhatIsSaved()
{
    frmCharge* w = m_charges;
    ui::FlexGrid* g = w->mshflexEntry;
    const auto line = [g](int r) {
        QStringList cells;
        for (int c : { 1, 2, 3, 4, 5, 6 })
            cells << g->TextMatrix(r, c);
        return cells.join(QLatin1Char('|'));
    };
    MessageScript messages;
    messages.expect(QStringLiteral("You have selected HEMODIALYSIS PACKAGE A"));
    typeKeys(QStringLiteral("PKG-A<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(line(1), QStringLiteral("PK|PKG-A|HEMODIALYSIS PACKAGE A|1|6500|6500"));
    QStringList contents;
    for (int r = 2; r < g->Rows() - 1; ++r)
        contents << line(r);
    QCOMPARE(contents, (QStringList{ "HM|HD01|HEMODIALYSIS TREATMENT, 4 HOURS|1||",
                                     "KU|SP110|DIALYZER, HIGH FLUX 1.6 SQ.M.|1||",
                                     "KU|SP120|BLOODLINE SET, ARTERIAL AND VENOUS|1||",
                                     "KU|SP130|AV FISTULA NEEDLE 16G|2||",
                                     "KM|MD210|HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL|1||" }));
    QCOMPARE(w->txtTotal->text(), QStringLiteral("6500.00"));

    // Up to the needles, on to their quantity: a 3 typed there is refused.
    typeKeys(QStringLiteral("<Up><Up>"));
    QCOMPARE(g->TextMatrix(g->Row(), 2), QStringLiteral("SP130"));
    typeKeys(QStringLiteral("<Enter><Enter>"));
    QCOMPARE(g->Col(), 4);
    QCOMPARE(keyTarget(), w->txtEntry);
    messages.expect(QStringLiteral("HEMODIALYSIS PACKAGE A is charged as one line at its package amount"));
    typeKeys(QStringLiteral("3<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(line(5), QStringLiteral("KU|SP130|AV FISTULA NEEDLE 16G|2||"));
    // The package's own line takes nothing either.
    typeKeys(QStringLiteral("<Up><Up><Up><Up>"));
    QCOMPARE(g->Row(), 1);
    messages.expect(QStringLiteral("F3 or Ignore removes the whole package"));
    typeKeys(QStringLiteral("2"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(line(1), QStringLiteral("PK|PKG-A|HEMODIALYSIS PACKAGE A|1|6500|6500"));
    QCOMPARE(w->txtTotal->text(), QStringLiteral("6500.00"));

    ModalScript modal;
    QString printed;
    modal.then(viewedReport(&printed));
    typeKeys(QStringLiteral("<Alt+P>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().size() == 3, qPrintable(messages.texts().join('\n')));
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    QCOMPARE(m_run->rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ?",
                         { slip }),
             QStringList{ "PK|PKG-A|1|6500" });
    QCOMPARE(m_run->rows("SELECT ItemID, Amount FROM BILLING..tbBillDailyBill WHERE Refnum = ?", { slip }),
             QStringList{ "PKG-A|6500" });
    QCOMPARE(m_run->rows("SELECT ItemID, CAST(SUM(Quantity) AS INT) FROM INVENTORY..tq_StockCardMovement "
                         "WHERE Refnum = ? AND PackageID = 'PKG-A' GROUP BY ItemID ORDER BY ItemID",
                         { slip }),
             (QStringList{ "MD210|1", "SP110|1", "SP120|1", "SP130|2" }));
    QCOMPARE(m_run->rows("SELECT ItemID, CAST(SUM(Quantity) AS INT) FROM Velmora..tq_PostedPackageContent "
                         "WHERE RefNum = ? GROUP BY ItemID",
                         { slip }),
             QStringList{ "HD01|1" });
    // The slip: the package's one line, its total the package amount.
    QVERIFY2(printed.contains(QStringLiteral("HEMODIALYSIS PACKAGE A")), qPrintable(printed));
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("TOTAL\\s+6,500\\.00"))), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("270.00")) && !printed.contains(QStringLiteral("NEEDLE")),
             qPrintable(printed));
}

// A package is charged once on a slip, whichever way it is entered again: by
// its code, or from the package section.
void TestPackageRoad::packageStandsOnceOnASlip()
{
    frmCharge* w = m_charges;
    MessageScript messages;
    messages.expect(QStringLiteral("You have selected HMO DIALYSIS PACKAGE"));
    typeKeys(QStringLiteral("PKG-H<Enter>"));
    messages.expect(QStringLiteral("Can't charge the same Service !"));
    typeKeys(QStringLiteral("PKG-H<Enter>"));
    QVERIFY(messages.allConsumed());
    messages.expect(QStringLiteral("Can't charge the same Service !"));
    // The refused code rubbed out of the editor, the package from the section.
    typeKeys(QStringLiteral("<Backspace>").repeated(5) + QStringLiteral("PK<Enter>PKG-H<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(w->txtTotal->text(), QStringLiteral("5000.00"));
    // The refused line given up (F3), the slip saved.
    typeKeys(QStringLiteral("<F3><Alt+S>"));
    QVERIFY2(messages.seen().size() == 3, qPrintable(messages.texts().join('\n')));
    QCOMPARE(m_run->rows("SELECT RevenueID, ItemID, Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ?",
                         { Global::CurrentSlipNumber }),
             QStringList{ "PK|PKG-H|5000" });
}

void TestPackageRoad::postedListsShowAPackagesContentsUnderIt_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("packageA");   // its contents in the list, as printed
    QTest::addColumn<QStringList>("packageH");
    QTest::newRow("supplies")
        << "Posted Supplies.RPT"
        << QStringList{ "- DIALYZER, HIGH FLUX 1.6 SQ.M.", "- BLOODLINE SET, ARTERIAL AND VENOUS",
                        "- AV FISTULA NEEDLE 16G 2" }
        << QStringList{ "- DIALYZER, HIGH FLUX 1.6 SQ.M." };
    QTest::newRow("medicines") << "Posted Medicines.RPT"
                               << QStringList{ "- HEPARIN SODIUM 5,000 IU/ML, 5 ML VIAL" }
                               << QStringList{ "- EPOETIN ALFA 4,000 IU PREFILLED SYRINGE" };
}

// Two packages on one slip draw six movements from the unit's stock: the lists
// of supplies and medicines posted show each package with what it drew under
// it, at the package's charge (the contents add nothing to the list's total).
void TestPackageRoad::postedListsShowAPackagesContentsUnderIt()
{
    QFETCH(QString, report);
    QFETCH(QStringList, packageA);
    QFETCH(QStringList, packageH);
    MessageScript messages;
    messages.expect(QStringLiteral("You have selected HMO DIALYSIS PACKAGE"));
    typeKeys(QStringLiteral("PK<Enter>PKG-A<Enter>1<Enter><Enter>PKG-H<Enter><Alt+S>"));
    QVERIFY(messages.allConsumed());
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    QCOMPARE(m_run->scalar("SELECT count(*) FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND IdNum = ?",
                           { slip, m_admission }).toInt(), 6);

    Module1::OpenReport(Module1::ReportPath(report), { m_admission });
    const QStringList lines =
        printedPages(*reports::renderReport(Module1::CurrentReport)).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    Module1::CurrentReport.reset();
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(!all.contains(QStringLiteral("were posted for this patient")), qPrintable(all));
    // The line of the slip holding `text`, from line `from` on; -1 when none.
    const auto lineOf = [&](const QString& text, int from) {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(slip) && lines[i].contains(text))
                return i;
        return -1;
    };
    const int a = lineOf(QStringLiteral("PKG-A HEMODIALYSIS PACKAGE A"), 0);
    const int h = lineOf(QStringLiteral("PKG-H HMO DIALYSIS PACKAGE"), 0);
    QVERIFY2(a >= 0 && h >= 0, qPrintable(all));
    // each package's contents follow it, before the other package
    for (const QString& item : packageA) {
        const int at = lineOf(item, a);
        QVERIFY2(at > a && (a > h || at < h), qPrintable(item + QStringLiteral(" not under package A:\n") + all));
    }
    for (const QString& item : packageH) {
        const int at = lineOf(item, h);
        QVERIFY2(at > h && (h > a || at < a), qPrintable(item + QStringLiteral(" not under package H:\n") + all));
    }
    // the contents are charged in their package: no amount of their own
    for (const QString& l : lines)
        if (l.contains(slip) && l.contains(QStringLiteral(" - ")))
            QVERIFY2(!l.contains(QRegularExpression(QStringLiteral("\\d\\.\\d\\d"))), qPrintable(l));
}

TARQUEL_ROAD_TEST_MAIN(TestPackageRoad)
#include "tst_packageRoad.moc"
