// tarquel-test: on-screen
// The request entries' grids (laboratory, X-ray, ultrasound, central supply,
// pharmacy) by keys from the program's own start-up on the demo data, crossed
// with every way a cell is left and every change of a cell that applies to
// them: the lines on screen, the focus, and the lines the log book then holds
// agree, and a line that cannot be requested is refused where it was typed.
#include "EntryLineTable.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "requests/SupplyEntryForm.h"
#include "requests/frmRequest.h"
#include "workstation/frmFinal.h"
#include <QHash>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace testsupport;
using EntryLineTable::Change;
using EntryLineTable::Grid;
using EntryLineTable::Leave;

class TestRequestLinesRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void laboratoryLines_data() { EntryLineTable::addRows(Grid::Laboratory); }
    void laboratoryLines() { examRow(Grid::Laboratory); }
    void xrayLines_data() { EntryLineTable::addRows(Grid::XRay); }
    void xrayLines() { examRow(Grid::XRay); }
    void ultrasoundLines_data() { EntryLineTable::addRows(Grid::Ultrasound); }
    void ultrasoundLines() { examRow(Grid::Ultrasound); }
    void centralSupplyLines_data() { EntryLineTable::addRows(Grid::CentralSupply); }
    void centralSupplyLines() { supplyRow(Grid::CentralSupply); }
    void pharmacyLines_data() { EntryLineTable::addRows(Grid::Pharmacy); }
    void pharmacyLines() { supplyRow(Grid::Pharmacy); }
    void unfoundSupplyCodeIsNeverLogged();
    void lettersNothingPickedStayInTheEditor_data();
    void lettersNothingPickedStayInTheEditor();
    void deletedRowLeavesTheEditorOverTheCurrentCell();

private:
    void examRow(Grid grid);
    void supplyRow(Grid grid);
    // The log book's lines of the department: item|quantity|amount.
    QStringList logged(const QString& dept);

    std::unique_ptr<DemoRun> m_run;
    QString m_admission;
    frmFinal* m_station = nullptr;
};

namespace {

using EntryLineTable::kErase;

QString figure(const QString& text) { return QString::number(text.toDouble()); }

// The rows known to fail on today's engine: "grid/row", then why.
QString knownFault(const char* grid)
{
    static const QHash<QString, QString> faults = {
    };
    return faults.value(QString::fromLatin1(grid) + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()));
}

// The table's view of a request entry: its grid, editor and Save button,
// the lines it shows (`shown`), a click leaving to the next row's code or to
// `otherCol` beside it.
EntryLineTable::Window requestWindow(ui::FlexGrid* g, ui::TextBox* editor, QAbstractButton* save,
                                     std::function<QStringList()> shown, int codeCol, int otherCol)
{
    EntryLineTable::Window win;
    win.grid = g;
    win.editor = editor;
    win.save = save;
    win.letter = QStringLiteral("<Alt+S>");
    win.shown = std::move(shown);
    win.clickTarget = [g, codeCol, otherCol](int row, int col) {
        return row + 1 < g->Rows() ? QPoint(row + 1, codeCol) : QPoint(row, col == codeCol ? otherCol : codeCol);
    };
    return win;
}

// An entry the save left open: closed by its keys, dropping its lines.
void closeLeftOpen(QDialog* w, ui::TextBox* editor, EntryLineTable::Findings& found)
{
    if (!w->isVisible())
        return;
    MessageScript agree;
    agree.agreeToAll();
    if (keyTarget() == editor)
        typeKeys(QStringLiteral("<Esc>"));
    typeKeys(QStringLiteral("<Esc>"));
    if (found.isEmpty())
        found << QStringLiteral("the save did not close the entry");
}

// The lines the log book took, against the lines expected.
void loggedAsExpected(const QStringList& took, const QStringList& expected, EntryLineTable::Findings& found)
{
    if (found.isEmpty() && took != expected)
        found << QStringLiteral("the log book took %1, not %2").arg(took.join(QStringLiteral(", ")),
                                                                 expected.join(QStringLiteral(", ")));
}

const char* gridName(Grid g)
{
    switch (g) {
    case Grid::Laboratory: return "laboratory";
    case Grid::XRay: return "x-ray";
    case Grid::Ultrasound: return "ultrasound";
    case Grid::CentralSupply: return "central supply";
    case Grid::Pharmacy: return "pharmacy";
    default: return "";
    }
}

} // namespace

void TestRequestLinesRoad::initTestCase()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
    // An in-patient whose accounts take every kind of request.
    m_admission = m_run
                      ->scalar("SELECT TOP 1 p.IdNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 q "
                               "ON q.Idnum = p.IdNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND "
                               "p.RoomID IS NOT NULL AND p.Okeylab = 1 AND p.Okeyxray = 1 AND p.Okeyultra = 1 AND "
                               "q.OkeyPH = 1 AND q.OkeyCS = 1 ORDER BY p.IdNum")
                      .toString();
    QVERIFY(!m_admission.isEmpty());
    m_station = openPatient(m_admission);
    QVERIFY(m_station && m_station->PatientFound());
}

void TestRequestLinesRoad::cleanupTestCase() { m_run.reset(); }

QStringList TestRequestLinesRoad::logged(const QString& dept)
{
    QStringList out;
    for (const QString& l : m_run->rows("SELECT ItemID, Quantity, Amount FROM STATION..tbNurseLogBook WHERE IdNum = ? "
                                        "AND RevenueID = ? AND RecordStatus = ' '",
                                        { m_admission, dept }))
        out << l.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + figure(l.section(QLatin1Char('|'), 1, 1))
                + QLatin1Char('|') + figure(l.section(QLatin1Char('|'), 2, 2));
    return out;
}

// The laboratory, X-ray and ultrasound entries: one exam a line, typed by
// its code; Save hands the lines to the workstation's orders, which are then
// saved to the log book.
void TestRequestLinesRoad::examRow(Grid grid)
{
    QFETCH(int, leave);
    QFETCH(int, change);
    const QString dept = grid == Grid::Laboratory ? QStringLiteral("LB")
        : grid == Grid::XRay                      ? QStringLiteral("XR")
                                                  : QStringLiteral("US");
    // Two exams of the department: the request names them, the hospital prices them.
    struct Exam { QString code; };
    const Exam first{ grid == Grid::Laboratory ? "21" : "1" };
    const Exam second{ grid == Grid::Laboratory ? "24" : grid == Grid::XRay ? "3" : "2" };
    const QString finished = first.code + QStringLiteral("<Enter><Enter><Enter>");
    EntryLineTable::Case c;
    QString wanted;   // the exam the line ends with
    switch (Change(change)) {
    case Change::UnfoundCode:
        c.typed = QStringLiteral("999");
        // The ultrasound entry searches its exams by what was typed.
        if (grid == Grid::Ultrasound)
            c.dialog = QStringLiteral("frmSearcher");
        else
            c.refusal = QStringLiteral("Nothing was found for \"999\".");
        c.fix = kErase + first.code + QStringLiteral("<Enter>");
        wanted = first.code;
        break;
    case Change::NewCodeOverFinished:
        c.setup = finished;
        c.clickRow = 1;
        c.clickCol = frmRequest::ColCode;
        c.typed = kErase + second.code;
        wanted = second.code;
        break;
    case Change::ErasedCode:
        c.setup = finished;
        c.clickRow = 1;
        c.clickCol = frmRequest::ColCode;
        c.typed = kErase;
        c.refusal = QStringLiteral("Type the Examination Code or First Letter(s) of the Examination name then Press "
                                   "the <Enter> Key");
        c.fix = first.code + QStringLiteral("<Enter>");
        wanted = first.code;
        break;
    default:
        QFAIL("the request entries take no such change");
    }
    const QStringList before = logged(dept);
    EntryLineTable::Findings found;
    ModalScript modal;
    MessageScript messages;
    messages.acceptAll();
    modal.then(typedInto<frmRequest>(
        [&](frmRequest* w) {
            ui::FlexGrid* g = w->mshflexEntry;
            EntryLineTable::Window win = requestWindow(
                g, w->txtEntry, w->cmdOption[0],
                [g] {
                    QStringList out;
                    for (int r = 1; r < g->Rows(); ++r)
                        if (!g->TextMatrix(r, frmRequest::ColDescription).isEmpty())
                            out << g->TextMatrix(r, frmRequest::ColCode);
                    return out;
                },
                frmRequest::ColCode, frmRequest::ColRemarks);
            win.probe = [](int col) { return col == frmRequest::ColStat ? QStringLiteral("Y") : QStringLiteral("7"); };
            c.lines = QStringList{ wanted };
            EntryLineTable::workRow(c, Leave(leave), win, messages, QString(), found);
            closeLeftOpen(w, w->txtEntry, found);
        },
        true));
    const QPushButton* button = grid == Grid::Laboratory ? m_station->cmdLabMore
        : grid == Grid::XRay                             ? m_station->cmdXrayMore
                                                         : m_station->cmdUltraMore;
    QVERIFY(pressByKeys(const_cast<QPushButton*>(button)));
    QVERIFY(modal.allConsumed());
    // The orders saved by the workstation: the log book holds the line shown.
    {
        MessageScript agree;
        agree.acceptAll();
        QVERIFY(pressByKeys(m_station->cmdSave));
    }
    QStringList took;
    for (const QString& l : rowsAdded(before, logged(dept)))
        took << l.section(QLatin1Char('|'), 0, 0);
    loggedAsExpected(took, c.lines, found);
    ENTRY_TABLE_VERDICT(found, knownFault(gridName(grid)));
}

// Central supply and the pharmacy: an item by its code, its quantity typed
// (the amount follows it); Save writes the lines to the log book.
void TestRequestLinesRoad::supplyRow(Grid grid)
{
    QFETCH(int, leave);
    QFETCH(int, change);
    const bool pharmacy = grid == Grid::Pharmacy;
    const QString dept = pharmacy ? QStringLiteral("PH") : QStringLiteral("CS");
    // Two items and their unit prices; a medicine's dosage is passed over.
    const QString first = pharmacy ? QStringLiteral("400102") : QStringLiteral("300101");
    const QString second = pharmacy ? QStringLiteral("400101") : QStringLiteral("300102");
    const QString toQuantity = pharmacy ? QStringLiteral("<Enter>od<Enter>") : QStringLiteral("<Enter>");
    const QString finished = first + toQuantity + QStringLiteral("2<Enter><Enter>");
    EntryLineTable::Case c;
    QString wanted = first;
    switch (Change(change)) {
    case Change::UnfoundCode:
        c.typed = QStringLiteral("999999");
        c.refusal = QStringLiteral("Line 1: Code Not Exists!");
        c.fix = kErase + first + toQuantity + QStringLiteral("2<Enter>");
        break;
    case Change::NewCodeOverFinished:
        c.setup = finished;
        c.clickRow = 1;
        c.clickCol = SupplyEntryForm::ColCode;
        c.typed = kErase + second;
        wanted = second;
        break;
    case Change::ErasedCode:
        c.setup = finished;
        c.clickRow = 1;
        c.clickCol = SupplyEntryForm::ColCode;
        c.typed = kErase;
        // An empty code offers the stock to pick from.
        c.dialog = QStringLiteral("PickListDialog");
        c.fix = first + QStringLiteral("<Enter>");
        break;
    case Change::ErasedQuantity:
    case Change::TooLargeQuantity:
        c.setup = first + toQuantity;
        c.typed = kErase + (Change(change) == Change::TooLargeQuantity ? QStringLiteral("99999999999999") : QString());
        c.refusal = Change(change) == Change::TooLargeQuantity
            ? QStringLiteral("Line 1: The quantity 99999999999999 at the unit price %1 gives an amount too large: the "
                             "largest figure taken is 9999999999999.99.")
                  .arg(pharmacy ? QStringLiteral("12") : QStringLiteral("12.5"))
            : QStringLiteral("Line 1: Quantity should be greater than zero!");
        c.fix = kErase + QStringLiteral("2<Enter>");
        break;
    default:
        QFAIL("the supply entries take no such change");
    }
    const QStringList before = logged(dept);
    EntryLineTable::Findings found;
    double price = 0;
    ModalScript modal;
    MessageScript messages;
    messages.acceptAll();
    modal.then(typedInto<SupplyEntryForm>(
        [&](SupplyEntryForm* w) {
            ui::FlexGrid* g = w->mshflexEntry;
            const EntryLineTable::Window win = requestWindow(
                g, w->txtEntry, w->cmdMedOption[0],
                [g] {
                    QStringList out;
                    for (int r = 1; r < g->Rows(); ++r)
                        if (!g->TextMatrix(r, SupplyEntryForm::ColDescription).isEmpty())
                            out << g->TextMatrix(r, SupplyEntryForm::ColCode) + QLatin1Char('|')
                                    + figure(g->TextMatrix(r, SupplyEntryForm::ColQuantity)) + QLatin1Char('|')
                                    + figure(g->TextMatrix(r, SupplyEntryForm::ColAmount));
                    return out;
                },
                SupplyEntryForm::ColCode, SupplyEntryForm::ColRemarks);
            c.priced = [&](EntryLineTable::Case& k, ui::FlexGrid*) {
                k.lines = QStringList{ wanted + QStringLiteral("|2|") + QString::number(2 * price) };
            };
            EntryLineTable::workRow(c, Leave(leave), win, messages, QString(), found);
            closeLeftOpen(w, w->txtEntry, found);
        },
        true));
    // The in-patient selling prices of the demo's items.
    price = QHash<QString, double>{ { "300101", 12.5 }, { "300102", 45 }, { "400101", 5.5 }, { "400102", 12 } }.value(wanted);
    typeKeys(pharmacy ? QStringLiteral("<F6>") : QStringLiteral("<F7>"));
    QVERIFY(modal.allConsumed());
    loggedAsExpected(rowsAdded(before, logged(dept)), c.lines, found);
    ENTRY_TABLE_VERDICT(found, knownFault(gridName(grid)));
}

// A code nothing was found for, left by a click with figures typed beside it,
// names no item: the save refuses its row by its number and logs nothing.
void TestRequestLinesRoad::unfoundSupplyCodeIsNeverLogged()
{
    const QStringList before = logged(QStringLiteral("CS"));
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<SupplyEntryForm>(
        [&](SupplyEntryForm* w) {
            ui::FlexGrid* g = w->mshflexEntry;
            typeKeys(QStringLiteral("12"));
            messages.expect(QStringLiteral("Line 1: Code Not Exists!"));
            EntryLineTable::clickCell(g, 1, SupplyEntryForm::ColQuantity);
            QVERIFY(messages.allConsumed());
            typeKeys(QStringLiteral("<Right>2<Tab>"));
            messages.expect(QStringLiteral("Row 1 (12): nothing was found for its code"));
            typeKeys(QStringLiteral("<Alt+S>"));
            QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QVERIFY(w->isVisible());
            EntryLineTable::Findings none;
            closeLeftOpen(w, w->txtEntry, none);
        },
        true));
    typeKeys(QStringLiteral("<F7>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(logged(QStringLiteral("CS")), before);
}

void TestRequestLinesRoad::lettersNothingPickedStayInTheEditor_data()
{
    QTest::addColumn<bool>("pharmacy");
    QTest::newRow("central supply") << false;
    QTest::newRow("pharmacy") << true;
}

// Letters that pick nothing, left by a click on another control, are refused
// there: they stand in the cell and stay in the editor, selected whole, so
// that the editor never shows an empty cell over letters the row holds.
void TestRequestLinesRoad::lettersNothingPickedStayInTheEditor()
{
    QFETCH(bool, pharmacy);
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<SupplyEntryForm>(
        [&](SupplyEntryForm* w) {
            ui::FlexGrid* g = w->mshflexEntry;
            typeKeys(QStringLiteral("QQ"));
            messages.expect(QStringLiteral("Nothing was found for \"QQ\"."));
            clickAt(w->cmdMedOption[2], w->cmdMedOption[2]->rect().center());
            QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QCOMPARE(keyTarget(), w->txtEntry);
            QCOMPARE(g->TextMatrix(1, SupplyEntryForm::ColCode), QStringLiteral("QQ"));
            QCOMPARE(w->txtEntry->text(), QStringLiteral("QQ"));
            QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("QQ"));
            typeKeys(QStringLiteral("<Tab>"));
            QCOMPARE(w->txtEntry->text(), g->TextMatrix(1, SupplyEntryForm::ColCode));
            EntryLineTable::Findings none;
            closeLeftOpen(w, w->txtEntry, none);
        },
        true));
    typeKeys(pharmacy ? QStringLiteral("<F6>") : QStringLiteral("<F7>"));
    QVERIFY(modal.allConsumed());
}

// Delete on a row below another: the row goes, and the editor lies over the
// cell now current, so that what is typed next lands where it shows; on the
// only row, clicked on its description, the row is emptied and the editor
// waits on its code.
void TestRequestLinesRoad::deletedRowLeavesTheEditorOverTheCurrentCell()
{
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmRequest>(
        [&](frmRequest* w) {
            ui::FlexGrid* g = w->mshflexEntry;
            typeKeys(QStringLiteral("1<Enter><Enter><Enter>"));
            QCOMPARE(g->Rows(), 3);
            EntryLineTable::clickCell(g, 2, frmRequest::ColStat);
            typeKeys(QStringLiteral("N"));
            messages.expect(QStringLiteral("Are you sure to delete the request?"), ui::vbYes);
            typeKeys(QStringLiteral("<Alt+D>"));
            QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QCOMPARE(g->Rows(), 2);
            QCOMPARE(keyTarget(), w->txtEntry);
            const QRect cell = g->CellRect(g->Row(), g->Col());
            const QRect over(g->mapTo(w->txtEntry->parentWidget(), cell.topLeft()), cell.size());
            QVERIFY2(w->txtEntry->isVisible() && w->txtEntry->geometry().intersects(over),
                     qPrintable(QStringLiteral("cell %1,%2").arg(g->Row()).arg(g->Col())));
            QCOMPARE(w->txtEntry->text(), g->TextMatrix(g->Row(), g->Col()));
            // The only row deleted from its description (a cell that takes no
            // typing): emptied, the editor over its code.
            EntryLineTable::clickCell(g, 1, frmRequest::ColDescription);
            messages.expect(QStringLiteral("Are you sure to delete the request?"), ui::vbYes);
            clickAt(w->cmdOption[2], w->cmdOption[2]->rect().center());
            QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QCOMPARE(g->Rows(), 2);
            QCOMPARE(g->TextMatrix(1, frmRequest::ColCode), QString());
            QCOMPARE(g->Row(), 1);
            QCOMPARE(g->Col(), int(frmRequest::ColCode));
            QCOMPARE(keyTarget(), w->txtEntry);
            typeKeys(QStringLiteral("2"));
            QCOMPARE(w->txtEntry->text(), QStringLiteral("2"));
            EntryLineTable::Findings none;
            closeLeftOpen(w, w->txtEntry, none);
        },
        true));
    QVERIFY(pressByKeys(m_station->cmdXrayMore));
    QVERIFY(modal.allConsumed());
}

TARQUEL_ROAD_TEST_MAIN(TestRequestLinesRoad)
#include "tst_requestLinesRoad.moc"
