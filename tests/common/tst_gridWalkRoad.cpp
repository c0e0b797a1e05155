// tarquel-test: on-screen
// Random walks over every entry grid, from the program's own start-up on the
// demo data: steps drawn from a fixed seed (every key the grid takes, the
// window's letters and buttons, clicks on cells and other controls, codes
// found and not found, figures, erasures), and after every step the line
// model, the screen's lines and its total agree, the keys land where the
// screen shows, a slip never goes below zero and a package stays whole; at the
// end the save stores what the screen showed. A failure names its seed and the
// shortest sequence of steps that still fails (GridWalk.h: TARQUEL_WALKS,
// TARQUEL_WALK_STEPS, TARQUEL_WALK_SEED run longer walks or replay one).
#include "../charges/ChargeRoad.h"
#include "GridWalk.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/ExamEntryGrid.h"
#include "assessment/ItemEntryGrid.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmOutpatient.h"
#include "charges/SlipRules.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "../charges/BuilderRoad.h"
#include "TableRows.h"
#include "charges/PackageLineGrid.h"
#include "charges/frmBuild_Package.h"
#include "receivables/ReceivableItemGrid.h"
#include "requests/SupplyEntryForm.h"
#include "requests/frmRequest.h"
#include "workstation/frmFinal.h"
#include "receivables/frmReceivable.h"
#include "charges/frmCharge.h"
#include "common/EntryLine.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QCheckBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <memory>

using namespace testsupport;
using GridWalk::Reply;

// Each slot walks one entry window: it builds an Opener that opens the window, fills a
// GridWalk::Grid with the window's grid, editor, keys, controls, texts, box replies and checks,
// and calls the walk it is given; GridWalk::walk runs the walks from the slot's seed.
class TestGridWalkRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase();
    void chargeWindowWalks();
    void assessmentWalks();
    void receivableWalks();
    void paidRequestWalks();
    // Each window has its own seed, so the seed a failure names points at one window.
    void laboratoryWalks() { examWalks(QStringLiteral("LB"), 5001); }
    void xrayWalks() { examWalks(QStringLiteral("XR"), 6001); }
    void ultrasoundWalks() { examWalks(QStringLiteral("US"), 7001); }
    void centralSupplyWalks() { supplyWalks(false, 8001); }
    void pharmacyWalks() { supplyWalks(true, 9001); }
    void builderAddWalks() { builderWalks(false, 10001); }
    void builderEditWalks() { builderWalks(true, 11001); }

private:
    void examWalks(const QString& dept, quint32 seed);
    void supplyWalks(bool pharmacy, quint32 seed);
    void builderWalks(bool editTab, quint32 seed);
    // Counts builder walks across both builder slots, so each walk stores its package under a code
    // not used earlier in the run; the first add walk uses AW1.
    int m_package = 0;
    // The workstation of the in-patient whose accounts take every request.
    frmFinal* requestStation();
    // Set by requestStation's first call, then reused by later calls and by supplyWalks for its
    // log-book query.
    QString m_requestAdmission;
};

namespace {

// The walks of every grid: few and short enough for the suite; the
// environment runs longer ones.
constexpr int kWalks = 4;
// Each window gets kWalks walks of kSteps steps: 4 x 40 = 160 steps in the suite.
constexpr int kSteps = 40;

// One demo run shared by every slot, made on the first demo() call and dropped in cleanupTestCase.
std::unique_ptr<DemoRun> s_run;
DemoRun& demo()
{
    if (!s_run)
        s_run = std::make_unique<DemoRun>();
    return *s_run;
}

// A pattern for a message box's text and the button that answers a box matching it; vbOK unless
// another is given.
Reply reply(const QString& pattern, int answer = ui::vbOK)
{
    return Reply{ QRegularExpression(pattern), answer };
}

// Two decimals, the form amount cells are compared in: 1080 gives "1080.00".
QString figure(double v) { return QString::number(v, 'f', 2); }

// A package line stands whole: quantity 1, at the package's own amount.
QString packageWhole(const EntryLine& l, int row)
{
    // A line of the package department is a package on every road, whatever
    // kind its grid gives it.
    static const QString packageDepartment = SlipRules::PackageDepartment(demo().conn());
    // The kind alone is not enough: a line in the package department counts as a package even when
    // its grid gives it another kind.
    const bool package = l.kind() == EntryLine::Kind::Package
        || SlipRules::IsPackageDepartment(l.department(), packageDepartment);
    // An empty string means the line passes, as every line that is no package or is not yet found
    // does.
    if (!package || !l.found())
        return {};
    // The package's amount comes from the package master, looked up by the line's code.
    const std::optional<SlipRules::Package> p = SlipRules::PackageOf(demo().conn(), l.item().Code);
    if (!p)
        return QStringLiteral("line %1 is package %2, which the package master does not hold").arg(row).arg(l.item().Code);
    // A package passes only at quantity exactly 1 and an amount within half a cent of the
    // master's, so 2 x 6500 or 6500.01 fails.
    if (l.quantity() != 1 || std::abs(l.amount() - p->Amount) > 0.005)
        return QStringLiteral("package %1 on line %2 stands at %3 x %4, not once at %5")
            .arg(l.item().Code)
            .arg(row)
            .arg(l.quantity())
            .arg(figure(l.amount()))
            .arg(figure(p->Amount));
    return {};
}

// The boxes the charge window's entry says on its own, whatever the walk typed.
// The boxes every priced grid may show whatever the walk typed: a figure too
// large or unreadable, Escape's question, why a cell takes no typing.
QList<Reply> pricedGridReplies()
{
    // Patterns without ^ or $ may match part of a box's text; every box here is answered OK except
    // Escape's close question.
    return {
        reply(QStringLiteral("too large")),
        // Escape on a closed editor asks before the window closes: kept.
        reply(QStringLiteral("^Are you sure to close this program\\?$"), ui::vbCancel),
        // Why a cell takes no typing, said at the first key typed there.
        reply(QStringLiteral(" is charged as one line at its package amount; ")),
        reply(QStringLiteral("^The description is the one the code's look-up found: type the code to change it\\.$")),
        reply(QStringLiteral("^The stock location is the one the item was found in\\.$")),
        reply(QStringLiteral("^This item is charged as part of its package\\.$")),
        reply(QStringLiteral("^A discount has no unit price: type its amount\\.$")),
        reply(QStringLiteral("^A discount is taken once: type its amount\\.$")),
        reply(QStringLiteral("^The amount is the quantity times the unit price: type those\\.$")),
        reply(QStringLiteral("^Line \\d+: \".*\" cannot be read as .*: type it in figures, such as 2, 1500 or 1,500\\.50\\.$")),
    };
}

// The charge window's own boxes, then those every priced grid shows; "^Line \\d+: " on its own
// answers any box that opens with a line number.
QList<Reply> chargeReplies()
{
    return QList<Reply>{
        reply(QStringLiteral("^Nothing was found for \".*\"\\.$")),
        reply(QStringLiteral("^Line \\d+: Department Code Not Exist!!!$")),
        reply(QStringLiteral("^Line \\d+: Code Not Exists!$")),
        reply(QStringLiteral("^Line \\d+: Can't charge the same (Service|Medicine/Supply) !$")),
        reply(QStringLiteral("^You have selected ")),
        reply(QStringLiteral("^Line \\d+: ")),
        reply(QStringLiteral("^Line \\d+ has no (item|department)")),
        reply(QStringLiteral("^A package is charged once, with its contents: its quantity stays 1\\.$")),
        reply(QStringLiteral("^Row cannot be deleted because there are no entries yet\\.$")),
        reply(QStringLiteral("^Cannot save charges with no requesting doctor\\.$")),
        reply(QStringLiteral("^Can't Save a Blank Charge!! Enter a Charge first\\.\\.\\.\\.\\.$")),
        reply(QStringLiteral("^Choose (the charge to cancel|a charge of the slip to re-print) in the list first")),
        // A posted charge chosen in the list and Cancel Charges: kept.
        reply(QStringLiteral("^Are you sure you want to Cancel this Charge\\?$"), ui::vbNo),
        reply(QStringLiteral("is larger than the charges of")),
    } + pricedGridReplies();
}

// The boxes of the item grids (the assessment, the receivable entry, the
// paid request) on their own, whatever the walk typed.
QList<Reply> itemReplies()
{
    // The broad "^Line \\d+" answers every box that opens with a line number, so the narrower line
    // patterns beside it only name the boxes expected.
    return QList<Reply>{
        reply(QStringLiteral("^Nothing was found for \".*\"")),
        reply(QStringLiteral("^Line \\d+: Invalid (Department )?Code\\.?$")),
        reply(QStringLiteral("^Line \\d+: (Exam|Supply) already selected\\.$")),
        reply(QStringLiteral("^Line \\d+: Can't charge the same Medicine/Supply !$")),
        reply(QStringLiteral("^Line \\d+")),
        reply(QStringLiteral("^Line \\d+: Input quantity\\.$")),
        reply(QStringLiteral("^Line \\d+: Item does not exists\\.$")),   // a department nothing was found for
        reply(QStringLiteral("^You have already entered a package for this patient\\.\\.\\.$")),
        reply(QStringLiteral("^Please enter the quantity for the exam ")),
        reply(QStringLiteral("^A package is charged once, with its contents: its quantity stays 1\\.$")),
        reply(QStringLiteral("is larger than the charges")),
        // The saves' own words over no line to save.
        reply(QStringLiteral("^No data to be saved!$")),
        reply(QStringLiteral("^There are no (charges|exams) to save\\.$")),
    } + pricedGridReplies();
}

QString figureText(double v)
{
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Rows of department|code|quantity|amount with their figures as numbers, a
// fee's empty quantity as 1, sorted.
QStringList figures(const QStringList& rows)
{
    // Columns from the third on become numbers through Val and figureText, so "HM|HD01|2|8400.00"
    // becomes "HM|HD01|2|8400"; an empty third column, a fee's quantity, becomes 1, while
    // department and code stay as text.
    QStringList out;
    for (const QString& r : rows) {
        QStringList f = r.split(QLatin1Char('|'));
        for (int i = 2; i < f.size(); ++i)
            f[i] = f[i].isEmpty() && i == 2 ? QStringLiteral("1") : figureText(Formats::Val(f[i]));
        out << f.join(QLatin1Char('|'));
    }
    // Sorted, so lists from the screen and from the database compare whatever their order.
    out.sort();
    return out;
}

// The lines an item grid shows: department|code|quantity|amount of each row
// with a department and an amount.
QStringList itemLinesShown(ui::FlexGrid* g)
{
    QStringList shown;
    // Row 0 is the header; a row counts only with both a department and an amount, so a half-typed
    // line is left out.
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, ItemEntryGrid::ColDepartment).isEmpty()
            && !g->TextMatrix(r, ItemEntryGrid::ColAmount).isEmpty())
            shown << QStringList{ g->TextMatrix(r, ItemEntryGrid::ColDepartment), g->TextMatrix(r, ItemEntryGrid::ColCode),
                                  g->TextMatrix(r, ItemEntryGrid::ColQuantity), g->TextMatrix(r, ItemEntryGrid::ColAmount) }
                         .join(QLatin1Char('|'));
    return figures(shown);
}

// An item grid's line model against its cells and its total box.
QString itemLinesAgree(ItemEntryGrid* e, ui::TextBox* total)
{
    ui::FlexGrid* g = e->grid();
    const QVector<EntryLine> lines = e->RowLines();
    // Row r pairs with line r - 1 of RowLines, the header row having no line.
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, ItemEntryGrid::ColMark) == QLatin1String("*"))
            continue;   // a package's contents, shown as the package holds them
        const EntryLine& l = lines.at(r - 1);
        const QString amountCell = g->TextMatrix(r, ItemEntryGrid::ColAmount);
        // A row with no department may show no amount; one that does shows a figure with no line
        // behind it.
        if (l.department().isEmpty()) {
            if (!amountCell.isEmpty())
                return QStringLiteral("row %1 shows an amount of %2 on no line").arg(r).arg(amountCell);
            continue;
        }
        const bool fee = l.kind() == EntryLine::Kind::DoctorFee;
        const bool discount = l.kind() == EntryLine::Kind::Discount;
        // A line that charges nothing may show no amount (a paid request's
        // exam before its quantity).
        const bool shows = l.found() && (l.amount() != 0 || (!fee && !discount && !l.item().Code.isEmpty()))
            && !(l.amount() == 0 && amountCell.isEmpty());
        const QString cells = QStringList{ g->TextMatrix(r, ItemEntryGrid::ColDepartment),
                                           g->TextMatrix(r, ItemEntryGrid::ColCode), amountCell }
                                  .join(QLatin1Char('|'));
        const QString model = QStringList{ l.department(), l.codeText(), shows ? figure(l.amount()) : QString() }
                                  .join(QLatin1Char('|'));
        // Compared field by field with GridWalk::sameText: department, code, then amount.
        const QStringList a = cells.split(QLatin1Char('|')), b = model.split(QLatin1Char('|'));
        for (int i = 0; i < 3; ++i)
            if (!GridWalk::sameText(a[i], b[i]))
                return QStringLiteral("row %1 shows %2, its line is %3").arg(r).arg(cells, model);
        const QString qty = g->TextMatrix(r, ItemEntryGrid::ColQuantity);
        // The quantity is checked only when its cell holds one, and a fee's line at quantity 1
        // passes whatever quantity its cell shows.
        if (!qty.isEmpty() && !GridWalk::sameText(qty, figure(l.quantity())) && !(fee && l.quantity() == 1))
            return QStringLiteral("row %1 shows the quantity %2, its line %3").arg(r).arg(qty).arg(l.quantity());
        if (const QString p = packageWhole(l, r); !p.isEmpty())
            return p;
    }
    // The model's total, not the cells', is what the total box and the below-zero check use.
    const double sum = EntryLines::Total(lines);
    // An empty total box passes when the lines come to 0; the paid request passes no box, so only
    // its lines are checked.
    if (total && !GridWalk::sameText(total->text(), figure(sum)) && !(total->text().isEmpty() && sum == 0))
        return QStringLiteral("the total shows %1, the lines come to %2").arg(total->text(), figure(sum));
    // Half a cent of tolerance keeps rounding from failing a slip that comes to exactly zero.
    if (sum < -0.005)
        return QStringLiteral("the slip comes to %1, below zero").arg(figure(sum));
    return {};
}

// What every item grid types: the unit's codes found and not found, figures,
// a whole line now and then.
QStringList itemTexts()
{
    // Texts holding <Enter> press it between their parts, so "SM<Enter>300<Enter>" types a
    // discount line of 300; the rest are single codes or figures typed into whichever cell holds
    // the keys.
    return QStringList{ "HM", "HD01", "HD05", "HD09", "ZZZ", "TQ", "TQ01", "TQ02", "SM", "MD", "2101", "PKG-H",
                        "PK", "PKG-A", "3", "2", "1", "100", "500", "1500", "0", "HM<Enter>HD01<Enter><Enter>",
                        "SM<Enter>300<Enter>", "PK<Enter>PKG-A<Enter>" };
}

// An entry holding nothing: no cell of its grid filled, nothing in
// the editor.
bool nothingEntered(ui::FlexGrid* g, ui::TextBox* editor)
{
    // Typing standing in an open editor counts as an entry although no cell holds it yet.
    if (editor->isVisible() && !editor->text().trimmed().isEmpty())
        return false;
    // Row 0 and column 0 are skipped: only the body cells count.
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 1; c < g->Cols(); ++c)
            if (!g->TextMatrix(r, c).trimmed().isEmpty())
                return false;
    return true;
}

// The keys an item grid's walk draws from; the charge and request grids add F3.
const QStringList kItemKeys{ "<Enter>", "<Tab>", "<Shift+Tab>", "<Up>", "<Down>", "<Left>",
                             "<Right>", "<Home>", "<End>",       "<Esc>", "<Back>", "<Del>" };

// Closes a modal entry window that a walk left open, dropping its lines: the
// editor's typing dropped first, then its close button, every question
// agreed to. A window that unloads as it closes is deleted by the click:
// it is held only through guards.
void closeDropping(QWidget* w, ui::TextBox* editor, QAbstractButton* close)
{
    MessageScript agree;
    agree.agreeToAll();
    const QPointer<QWidget> window(w);
    const QPointer<ui::TextBox> entry(editor);
    const QPointer<QAbstractButton> button(close);
    // Up to three tries, stopping as soon as the window or its button is gone or the window is
    // hidden; Escape is typed only while the keys go to the editor.
    for (int i = 0; i < 3 && window && window->isVisible() && button; ++i) {
        if (entry && keyTarget() == entry)
            typeKeys(QStringLiteral("<Esc>"));
        clickAt(button, button->rect().center());
    }
    // QVERIFY2 in a void helper returns from the helper only: the failure is recorded and the
    // caller goes on.
    QVERIFY2(!window || !window->isVisible(), "the window did not close");
}

} // namespace

// Drops the shared demo run after the last slot.
void TestGridWalkRoad::cleanupTestCase() { s_run.reset(); }

// The charge window: a walk on a fresh window for the first open admission.
void TestGridWalkRoad::chargeWindowWalks()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    // The station is opened once; each walk then opens a fresh charge window on it.
    const QString admission = firstOpenAdmission(run);
    QVERIFY(!admission.isEmpty());
    frmFinal* station = openPatient(admission);
    QVERIFY(station && station->PatientFound());
    // The opener builds the window and its Grid and calls walk(g) itself, so the window serves
    // exactly that walk.
    const GridWalk::Opener open = [&](const std::function<void(GridWalk::Grid&)>& walk) {
        frmCharge* w = nullptr;
        openFreshChargeByKeys(w);
        // With no window opened, no steps run on this opening.
        if (!w)
            return;
        GridWalk::Grid g;
        g.name = QStringLiteral("charge window");
        g.window = w;
        g.grid = w->mshflexEntry;
        g.editor = w->txtEntry;
        // The charge grid takes F3 besides the item grids' keys.
        g.keys = QStringList{ "<Enter>", "<Tab>", "<Shift+Tab>", "<Up>", "<Down>", "<Left>", "<Right>",
                              "<Home>",  "<End>", "<Esc>",       "<Back>", "<Del>", "<F3>" };
        // Every letter but the save's (the walk's end) and Exit's.
        g.letters = QStringList{ "<Alt+Q>", "<Alt+H>", "<Alt+D>", "<Alt+I>", "<Alt+L>",
                                 "<Alt+N>", "<Alt+C>", "<Alt+F>", "<Alt+T>" };
        g.controls = { w->txtDoctorID, w->chkDiscounted, w->Command1[1], w->Command1[3], w->Command1[8],
                       w->cmdOption[0], w->cmdOption[1], w->btnHemoPckge, w->mshflexList };
        // Codes, figures and whole lines; "HM<Enter>HD01<Enter>2<Enter><Enter>" types a whole line
        // with a quantity of 2.
        g.typed = QStringList{ "HM", "HD01", "HD05", "ZZZ", "TQ", "TQ01", "SM", "MD", "2106", "PK", "PKG-A",
                               "3", "2", "1", "500", "1500", "0", "LB", "21",
                               "HM<Enter>HD01<Enter>2<Enter><Enter>", "SM<Enter>300<Enter>", "PK<Enter>PKG-A<Enter>" };
        g.replies = chargeReplies();
        // A dialog whose class name is listed is closed with Rejected; any other returns -1 and is
        // left to GridWalk.
        g.dialog = [](QDialog* d) {
            // A pick list, the HEMO package list, the searches and the slip
            // a re-print shows: closed without a choice.
            static const QStringList kinds{ "components::PickListDialog", "frmListPackage", "frmSearch",
                                            "frmReportviewer" };
            return kinds.contains(QString::fromLatin1(d->metaObject()->className())) ? int(QDialog::Rejected) : -1;
        };
        g.agree = [w]() -> QString {
            ui::FlexGrid* grid = w->mshflexEntry;
            const QVector<EntryLine> lines = w->Lines();
            // Rows holding a package's contents are skipped; packageWhole checks the package line
            // itself.
            for (int r = 1; r < grid->Rows(); ++r) {
                if (w->PackageContentRow(r))
                    continue;
                const EntryLine l = w->LineOf(r);
                const bool priced = l.found();
                const bool discount = l.kind() == EntryLine::Kind::Discount;
                // Columns 1, 2, 4 and 6 of the charge grid are compared with department, code,
                // quantity and amount.
                const QString cells = QStringLiteral("%1|%2|%3|%4")
                                          .arg(grid->TextMatrix(r, 1), grid->TextMatrix(r, 2), grid->TextMatrix(r, 4),
                                               grid->TextMatrix(r, 6));
                // An unfound line shows neither quantity nor amount, and a discount shows no
                // amount until it is above 0.
                const QString model = QStringLiteral("%1|%2|%3|%4")
                                          .arg(l.department(), l.codeText(), priced ? figure(l.quantity()) : QString(),
                                               priced && (!discount || l.amount() > 0) ? figure(l.amount()) : QString());
                const QStringList a = cells.split(QLatin1Char('|')), b = model.split(QLatin1Char('|'));
                for (int i = 0; i < 4; ++i)
                    if (!GridWalk::sameText(a[i], b[i]))
                        return QStringLiteral("row %1 shows %2, its line is %3").arg(r).arg(cells, model);
                if (const QString p = packageWhole(l, r); !p.isEmpty())
                    return p;
            }
            const double total = EntryLines::Total(lines);
            if (!GridWalk::sameText(w->txtTotal->text(), figure(total)))
                return QStringLiteral("the Grand Total shows %1, the lines come to %2").arg(w->txtTotal->text(),
                                                                                            figure(total));
            if (total < -0.005)
                return QStringLiteral("the slip comes to %1, below zero").arg(figure(total));
            // Save and Print/Save are held back only by a refused quantity
            // still standing in the editor: with none, they take the slip.
            const bool heldBack = !w->Command1[0]->isEnabled() || !w->Command1[5]->isEnabled();
            // Column 4 is the quantity column, so a disabled Save or Print/Save passes only while
            // the editor stands open there.
            if (heldBack && !(w->txtEntry->isVisible() && grid->Col() == 4))
                return QStringLiteral("Save and Print/Save stand disabled with no refused quantity in the editor");
            return {};
        };
        g.shown = [w] { return shownChargeLines(w); };
        g.save = [w, &run, admission](bool* saved) {
            // A refused quantity standing in the editor holds the slip back:
            // Save stands disabled, its letter does nothing.
            if (!w->Command1[0]->isEnabled()) {
                *saved = false;
                return QStringList{ QStringLiteral("Save stands disabled") };
            }
            // The slip number changes only when a save stored a slip, so an unchanged number means
            // nothing was saved.
            const QString before = Global::CurrentSlipNumber;
            typeKeys(QStringLiteral("<Alt+S>"));
            *saved = Global::CurrentSlipNumber != before;
            if (!*saved)
                return QStringList();
            QStringList lines = storedChargeLines(run, admission);
            // The bill holds each line, a discount taken off.
            QStringList bill;
            // Each stored line becomes code|amount for the bill, a discount's amount negated:
            // "SM|X|1|80" gives "X|-80".
            for (const QString& l : lines)
                bill << QStringLiteral("%1|%2").arg(l.section(QLatin1Char('|'), 1, 1))
                            .arg((l.startsWith(QLatin1String("SM|")) ? -1 : 1) * l.section(QLatin1Char('|'), 3).toDouble());
            bill.sort();
            QStringList billed = billedChargeLines(run, admission);
            billed.sort();
            // A mismatch is added to the stored lines as an extra "billed" entry, so the
            // comparison with what the screen showed fails with the bill in its text.
            if (billed != bill)
                lines << QStringLiteral("billed %1").arg(billed.join(QLatin1Char(',')));
            return lines;
        };
        walk(g);
    };
    // Seed 1001; the walks of every other window start from their own seeds.
    const QString failed = GridWalk::walk(QStringLiteral("charge window"), open, 1001, kWalks, kSteps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// The assessment of the demo's cash in-patient, the requesting doctor given.
void TestGridWalkRoad::assessmentWalks()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    // The patient's two fields: patient[0] answers the patient pick, patient[1] is typed into the
    // window.
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    const GridWalk::Opener open = [&](const std::function<void(GridWalk::Grid&)>& walk) {
        // The steps for the modal windows are queued before Ctrl+A opens them; allConsumed then
        // checks every queued step ran.
        ModalScript modal;
        modal.then(typedInto<frmAssessment>(
            [&](frmAssessment* w) {
                // A doctor code is typed two fields back and Tab returns the keys to the grid's
                // editor, which the next check confirms.
                typeKeys(patient[1] + QStringLiteral("<Enter>"));
                typeKeys(QStringLiteral("<Shift+Tab><Shift+Tab>2101<Enter><Tab>"));
                QCOMPARE(keyTarget(), w->txtEntry);
                GridWalk::Grid g;
                g.name = QStringLiteral("assessment");
                g.window = w;
                g.grid = w->grdTable;
                g.editor = w->txtEntry;
                g.keys = kItemKeys;
                // Every letter but the saves' and Close's; Clear starts the
                // window over on another patient.
                g.letters = QStringList{ "<Alt+N>" };
                g.controls = { w->chkSenior, w->txtDoctorID, w->txtGross };
                g.typed = itemTexts();
                g.replies = itemReplies();
                g.dialog = [](QDialog* d) {
                    return QString::fromLatin1(d->metaObject()->className()) == QLatin1String("components::PickListDialog")
                            || QString::fromLatin1(d->metaObject()->className()) == QLatin1String("frmSearch")
                        ? int(QDialog::Rejected)
                        : -1;
                };
                g.agree = [w] { return itemLinesAgree(w->Grid(), w->txtGross); };
                // A package under the package department is stored as the
                // package typed by its code is: its contents, each at its own
                // amount.
                g.shown = [w, &run] {
                    // Looked up once per process, on the first call of this lambda.
                    static const QString packageDepartment = SlipRules::PackageDepartment(run.conn());
                    QStringList out;
                    for (const QString& l : itemLinesShown(w->grdTable)) {
                        if (!SlipRules::IsPackageDepartment(l.section(QLatin1Char('|'), 0, 0), packageDepartment)) {
                            out << l;
                            continue;
                        }
                        // A package-department line is replaced by the stored rows of its package,
                        // read as department|code|quantity|amount.
                        out << figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tbHemoPackage "
                                                "WHERE PackageCode = ?",
                                                { l.section(QLatin1Char('|'), 1, 1) }));
                    }
                    out.sort();
                    return out;
                };
                g.save = [w, &run](bool* saved) {
                    typeKeys(QStringLiteral("<Alt+S>"));
                    // An empty saved number means the save did not go through.
                    const QString number = w->SavedNumber();
                    *saved = !number.isEmpty();
                    if (!*saved)
                        return QStringList();
                    QStringList stored = figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM "
                                                          "Velmora..tbKidneyAssessment WHERE AssessmentNum = ?",
                                                          { number }));
                    const QStringList slip = figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM "
                                                              "Velmora..tq_AssessmentSlipLine WHERE AssessmentNum = ?",
                                                              { number }));
                    // The slip table must hold the same lines; a mismatch is added as a "slip"
                    // entry so the comparison fails with both.
                    if (slip != stored)
                        stored << QStringLiteral("slip %1").arg(slip.join(QLatin1Char(',')));
                    return stored;
                };
                walk(g);
                if (g.window && g.window->isVisible())
                    closeDropping(w, w->txtEntry, w->cmdClose);
            },
            true));
        // The patient pick is answered with patient[0].
        modal.then(pickAssessmentPatient(patient[0]));
        typeKeys(QStringLiteral("<Ctrl+A>"));
        QVERIFY(modal.allConsumed());
    };
    const QString failed = GridWalk::walk(QStringLiteral("assessment"), open, 2001, kWalks, kSteps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// The receivable entry of the demo's first in-patient taking late charges.
void TestGridWalkRoad::receivableWalks()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    const GridWalk::Opener open = [&](const std::function<void(GridWalk::Grid&)>& walk) {
        ModalScript modal;
        modal.then(typedInto<frmReceivable>(
            [&](frmReceivable* w) {
                typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
                QCOMPARE(w->txtIDNum->text(), patient[0]);
                QCOMPARE(keyTarget(), w->txtEntry);
                GridWalk::Grid g;
                g.name = QStringLiteral("receivable entry");
                g.window = w;
                g.grid = w->grdTable;
                g.editor = w->txtEntry;
                g.keys = kItemKeys;
                // Every letter but the saves' and Close's: In and Out Patient
                // ask before they clear the entry (answered No), Last Name
                // takes the keys to the name, List of Charges opens the list.
                g.letters = QStringList{ "<Alt+I>", "<Alt+O>", "<Alt+L>", "<Alt+H>" };
                g.controls = { w->txtSname, w->txtGross, w->cmdListCharges, w->optType[0], w->optType[1] };
                g.typed = itemTexts();
                g.replies = itemReplies();
                // Changing the patient is answered No, so the lines typed stay.
                g.replies << reply(QStringLiteral("^The charges entered will be cleared\\. Change the patient\\?$"), ui::vbNo)
                          << reply(QStringLiteral("^Record Saved!$"));
                g.dialog = [](QDialog* d) {
                    const QString kind = QString::fromLatin1(d->metaObject()->className());
                    return kind == QLatin1String("components::PickListDialog") || kind == QLatin1String("frmListReceivable")
                            || kind == QLatin1String("frmSearch")
                            || kind == QLatin1String("frmARPatients")
                        ? int(QDialog::Rejected)
                        : -1;
                };
                g.agree = [w] { return itemLinesAgree(w->Grid(), w->txtGross); };
                // Escape on its grid closes it while it holds nothing.
                g.mayClose = [w] {
                    // Closing is taken only when no row has a department and the editor, if open,
                    // is empty.
                    for (int r = 1; r < w->grdTable->Rows(); ++r)
                        if (!w->grdTable->TextMatrix(r, ItemEntryGrid::ColDepartment).trimmed().isEmpty())
                            return false;
                    return !(w->txtEntry->isVisible() && !w->txtEntry->text().trimmed().isEmpty());
                };
                g.shown = [w] { return itemLinesShown(w->grdTable); };
                g.save = [&run, patient](bool* saved) {
                    // Cleared first, so a slip number left by an earlier save is not read as this
                    // one's.
                    frmReceivable::LastChargeSlip.clear();
                    typeKeys(QStringLiteral("<Alt+S>"));
                    const QString slip = frmReceivable::LastChargeSlip;
                    *saved = slip.startsWith(QLatin1Char('C'));
                    if (!*saved)
                        return QStringList();
                    QStringList stored = figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM "
                                                          "STATION..tbNursePatientCharges WHERE RefNum = ? AND IdNum = ?",
                                                          { slip, patient[0] }));
                    // The stored lines summed with discount ("SM|") lines negated must equal the
                    // bill's sum for the slip within half a cent; otherwise the bill's figure is
                    // added as an entry.
                    double sum = 0;
                    for (const QString& l : stored)
                        sum += (l.startsWith(QLatin1String("SM|")) ? -1 : 1) * l.section(QLatin1Char('|'), 3).toDouble();
                    const double billed = run.scalar("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE Refnum = ? "
                                                      "AND IdNum = ?",
                                                      { slip, patient[0] })
                                              .toDouble();
                    if (std::abs(billed - sum) > 0.005)
                        stored << QStringLiteral("billed %1").arg(billed);
                    return stored;
                };
                walk(g);
                if (g.window && g.window->isVisible())
                    closeDropping(w, w->txtEntry, w->cmdClose);
            },
            true));
        modal.then(pickReceivablePatient(patient[0]));
        typeKeys(QStringLiteral("<Ctrl+R>"));
        QVERIFY(modal.allConsumed());
    };
    const QString failed = GridWalk::walk(QStringLiteral("receivable entry"), open, 3001, kWalks, kSteps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// The paid request of the demo's official receipt OR0250102.
void TestGridWalkRoad::paidRequestWalks()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    // The in-patient is read from the receipt's record.
    const QString inPatient =
        run.scalar("SELECT IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250102'").toString();
    QVERIFY(!inPatient.isEmpty());
    const GridWalk::Opener open = [&](const std::function<void(GridWalk::Grid&)>& walk) {
        // The window is opened directly, with "I" and the in-patient's number.
        frmOutpatient* w = frmOutpatient::Open(QStringLiteral("I"), inPatient, QString(), false);
        QVERIFY(w && w->grdTable->isEnabled());
        QVERIFY(waitUntil([w] { return w->isActiveWindow(); }));
        // The keys may already be in the editor; otherwise tabbing must reach it.
        if (keyTarget() != w->txtEntry)
            QVERIFY(tabTo(w->txtEntry));
        GridWalk::Grid g;
        g.name = QStringLiteral("paid request");
        g.window = w;
        g.grid = w->grdTable;
        g.editor = w->txtEntry;
        g.keys = kItemKeys;
        // No letters are drawn on this window.
        g.letters = QStringList{};
        g.controls = { w->txtDoctorID, w->txtORNum };
        g.typed = QStringList{ "TQ", "TQ01", "TQ02", "ZZZ", "MD", "2101", "3", "2", "1", "1500", "0",
                               "<Enter>TQ01<Enter>2<Enter>", "MD<Enter>2101<Enter>1500<Enter>" };
        g.replies = itemReplies();
        g.dialog = [](QDialog* d) {
            const QString kind = QString::fromLatin1(d->metaObject()->className());
            return kind == QLatin1String("components::PickListDialog") || kind == QLatin1String("frmSearch")
                ? int(QDialog::Rejected)
                : -1;
        };
        // No total box is passed, so only the lines and the below-zero check apply.
        g.agree = [w] { return itemLinesAgree(w->Grid(), nullptr); };
        // The request holds no quantity: each line's department, code and amount.
        g.shown = [w] {
            QStringList out;
            for (const QString& l : itemLinesShown(w->grdTable))
                out << l.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') + l.section(QLatin1Char('|'), 3);
            return out;
        };
        g.save = [&run, inPatient](bool* saved) {
            // The newest C slip for the patient before and after the save: a new one means the
            // save stored a slip.
            const QString before = run.scalar("SELECT MAX(RefNum) FROM Velmora..tbKidneyReceivableRequest WHERE IdNum = ? "
                                              "AND RefNum LIKE 'C%'",
                                              { inPatient })
                                       .toString();
            typeKeys(QStringLiteral("<Alt+S>"));
            const QString slip = run.scalar("SELECT MAX(RefNum) FROM Velmora..tbKidneyReceivableRequest WHERE IdNum = ? "
                                            "AND RefNum LIKE 'C%'",
                                            { inPatient })
                                     .toString();
            *saved = slip != before;
            if (!*saved)
                return QStringList();
            QStringList stored;
            // The stored rows are read with a quantity of 1 so figures() can take them, then the
            // quantity is dropped again.
            for (const QString& l : figures(run.rows("SELECT RevenueID, ItemID, '1', Amount FROM "
                                                     "Velmora..tbKidneyReceivableRequest WHERE RefNum = ? AND IdNum = ?",
                                                     { slip, inPatient })))
                stored << l.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') + l.section(QLatin1Char('|'), 3);
            // Each stored line's code|amount, compared with the bill's rows for the slip.
            QStringList bill;
            for (const QString& l : stored)
                bill << l.section(QLatin1Char('|'), 1);
            bill.sort();
            // An empty department column keeps the bill's rows in the four-column form figures()
            // reads; only code and amount are kept after.
            QStringList billed = figures(run.rows("SELECT '', ItemID, '1', Amount FROM BILLING..tbBillDailyBill "
                                                  "WHERE Refnum = ? AND IdNum = ?",
                                                  { slip, inPatient }));
            for (QString& l : billed)
                l = l.section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') + l.section(QLatin1Char('|'), 3);
            billed.sort();
            if (billed != bill)
                stored << QStringLiteral("billed %1").arg(billed.join(QLatin1Char(',')));
            return stored;
        };
        walk(g);
        // Pending deleteLater deletions are carried out before the window is checked, and again
        // after closing, so a closed window is gone before the next walk opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (g.window && g.window->isVisible())
            closeDropping(w, w->txtEntry, w->cmdClose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QString failed = GridWalk::walk(QStringLiteral("paid request"), open, 4001, kWalks, kSteps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

namespace {

// The boxes of the request entries on their own.
QList<Reply> requestReplies()
{
    // Deleting a request is answered Yes and closing the program Cancel; every other box takes OK.
    return {
        reply(QStringLiteral("^Type the Examination Code or First Letter\\(s\\) of the Examination name then Press the <Enter> Key$")),
        reply(QStringLiteral("^Line \\d+: Can't Request the Same (Examination|Supply|Medicine)!$")),
        reply(QStringLiteral("^Line \\d+: Examination is already in the Orders List!$")),
        reply(QStringLiteral("^No examination was found for .*: not added to the Orders List\\.$")),
        reply(QStringLiteral("^Line \\d+: Code Not Exists!$")),
        reply(QStringLiteral("^Nothing was found for \".*\"\\.$")),
        reply(QStringLiteral("^Line \\d+: Record is inactive\\.\\.\\.please reenter\\.\\.\\.$")),
        reply(QStringLiteral("^Line \\d+: Dosage Code Does not Exist !$")),
        reply(QStringLiteral("^Line \\d+: Quantity should be greater than zero!$")),
        reply(QStringLiteral("^These rows are not complete:\\n")),
        reply(QStringLiteral("^Row cannot be deleted because there are no entries yet\\.$")),
        reply(QStringLiteral("^Are you sure to delete the request\\?$"), ui::vbYes),
        reply(QStringLiteral("^Are you sure to close this program\\?$"), ui::vbCancel),
        reply(QStringLiteral("too large")),
        reply(QStringLiteral("^Line \\d+: \".*\" cannot be read as .*: type it in figures, such as 2, 1500 or 1,500\\.50\\.$")),
    };
}

const QStringList kRequestKeys{ "<Enter>", "<Tab>", "<Shift+Tab>", "<Up>", "<Down>", "<Left>", "<Right>",
                                "<Home>",  "<End>", "<Esc>",       "<Back>", "<Del>", "<F3>" };

// Pick lists and both search windows are closed with no choice; any other dialog returns -1 for
// GridWalk.
int closedWithoutChoice(QDialog* d)
{
    const QString kind = QString::fromLatin1(d->metaObject()->className());
    return kind == QLatin1String("components::PickListDialog") || kind == QLatin1String("frmSearch")
            || kind == QLatin1String("frmSearcher")
        ? int(QDialog::Rejected)
        : -1;
}


} // namespace

frmFinal* TestGridWalkRoad::requestStation()
{
    DemoRun& run = demo();
    // The query and the opening run only while no admission is held; later calls fetch the open
    // station from ui::Forms.
    if (m_requestAdmission.isEmpty()) {
        // The first admission by IdNum that is neither discharged nor billed, has a room, and has
        // all five flags set.
        m_requestAdmission = run
                                 .scalar("SELECT TOP 1 p.IdNum FROM PATIENT_DATA..tbPatient p JOIN "
                                         "PATIENT_DATA..tbpatient2 q ON q.Idnum = p.IdNum WHERE p.DcrDate IS NULL AND "
                                         "p.BillingDate IS NULL AND p.RoomID IS NOT NULL AND p.Okeylab = 1 AND "
                                         "p.Okeyxray = 1 AND p.Okeyultra = 1 AND q.OkeyPH = 1 AND q.OkeyCS = 1 "
                                         "ORDER BY p.IdNum")
                                 .toString();
        // With no such patient the result is null, and the calling slot fails its QVERIFY.
        if (m_requestAdmission.isEmpty())
            return nullptr;
        if (frmFinal* f = openPatient(m_requestAdmission); !f || !f->PatientFound())
            return nullptr;
    }
    return ui::Forms::get<frmFinal>();
}

// The laboratory, X-ray and ultrasound entries: their Save hands the lines
// to the workstation's orders, which are then what the screen showed.
void TestGridWalkRoad::examWalks(const QString& dept, quint32 seed)
{
    QVERIFY(demo().main);
    frmFinal* station = requestStation();
    QVERIFY(station);
    // Two codes per department for the typed pool: 21 and 24 for the laboratory, 1 and 3 for
    // X-ray, 1 and 2 for ultrasound.
    const QString first = dept == QLatin1String("LB") ? QStringLiteral("21") : QStringLiteral("1");
    const QString second = dept == QLatin1String("LB") ? QStringLiteral("24")
        : dept == QLatin1String("XR")                  ? QStringLiteral("3")
                                                       : QStringLiteral("2");
    const GridWalk::Opener open = [&](const std::function<void(GridWalk::Grid&)>& walk) {
        ModalScript modal;
        modal.then(typedInto<frmRequest>(
            [&](frmRequest* w) {
                GridWalk::Grid g;
                g.name = dept;
                g.window = w;
                g.grid = w->mshflexEntry;
                g.editor = w->txtEntry;
                g.keys = kRequestKeys;
                g.letters = QStringList{ "<Alt+D>" };
                g.controls = { w->cmdOption[2] };
                g.typed = QStringList{ first, second, "999", "Y", "N", "STAT", first + "<Enter><Enter><Enter>" };
                g.replies = requestReplies();
                g.dialog = closedWithoutChoice;
                // Escape closing the window is taken only when nothing is entered.
                g.mayClose = [w] { return nothingEntered(w->mshflexEntry, w->txtEntry); };
                g.shown = [w] {
                    QStringList out;
                    ui::FlexGrid* grid = w->mshflexEntry;
                    for (int r = 1; r < grid->Rows(); ++r)
                        if (!grid->TextMatrix(r, frmRequest::ColDescription).isEmpty())
                            out << grid->TextMatrix(r, frmRequest::ColCode).trimmed();
                    return out;
                };
                // The station's order lines before and after Alt+S; the save counts when the
                // window closed or was deleted.
                g.save = [w, alive = QPointer<QWidget>(w), station, dept](bool* saved) {
                    QStringList before;
                    for (int r = 1; r <= station->OrderLineCount(); ++r)
                        before << station->OrderLineAt(r).dept + QLatin1Char('|') + station->OrderLineAt(r).code.trimmed();
                    typeKeys(QStringLiteral("<Alt+S>"));
                    *saved = !alive || !alive->isVisible();
                    QStringList after;
                    for (int r = 1; r <= station->OrderLineCount(); ++r)
                        after << station->OrderLineAt(r).dept + QLatin1Char('|') + station->OrderLineAt(r).code.trimmed();
                    QStringList out;
                    // Only the lines the save added count; those of this department lose their
                    // "dept|" prefix to match the shown codes, any other keeps it and so shows as
                    // a mismatch.
                    for (const QString& l : rowsAdded(before, after))
                        out << (l.startsWith(dept + QLatin1Char('|')) ? l.section(QLatin1Char('|'), 1) : l);
                    return out;
                };
                walk(g);
                if (g.window && g.window->isVisible())
                    closeDropping(w, w->txtEntry, w->cmdOption[1]);
            },
            true));
        // Each department opens from its own button on the station.
        QPushButton* button = dept == QLatin1String("LB") ? station->cmdLabMore
            : dept == QLatin1String("XR")                 ? station->cmdXrayMore
                                                          : station->cmdUltraMore;
        QVERIFY(pressByKeys(button));
        QVERIFY(modal.allConsumed());
        // The next walk starts on no orders.
        station->ResetOrdersGrid();
    };
    const QString failed = GridWalk::walk(dept + QStringLiteral(" request entry"), open, seed, kWalks, kSteps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// Central supply and the pharmacy: their Save writes the lines to the log book.
void TestGridWalkRoad::supplyWalks(bool pharmacy, quint32 seed)
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    frmFinal* station = requestStation();
    QVERIFY(station);
    const QString dept = pharmacy ? QStringLiteral("PH") : QStringLiteral("CS");
    const QString first = pharmacy ? QStringLiteral("400102") : QStringLiteral("300101");
    const QString second = pharmacy ? QStringLiteral("400101") : QStringLiteral("300102");
    const QString admission = m_requestAdmission;
    // The admission's log-book rows for this department with a blank status, as
    // code|quantity|amount with trimmed figures.
    const auto logged = [&run, admission, dept] {
        QStringList out;
        for (const QString& l : run.rows("SELECT ItemID, Quantity, Amount FROM STATION..tbNurseLogBook WHERE IdNum = ? "
                                         "AND RevenueID = ? AND RecordStatus = ' '",
                                         { admission, dept }))
            out << l.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + figureText(l.section(QLatin1Char('|'), 1, 1).toDouble())
                    + QLatin1Char('|') + figureText(l.section(QLatin1Char('|'), 2, 2).toDouble());
        return out;
    };
    const GridWalk::Opener open = [&](const std::function<void(GridWalk::Grid&)>& walk) {
        ModalScript modal;
        modal.then(typedInto<SupplyEntryForm>(
            [&](SupplyEntryForm* w) {
                GridWalk::Grid g;
                g.name = dept;
                g.window = w;
                g.grid = w->mshflexEntry;
                g.editor = w->txtEntry;
                g.keys = kRequestKeys;
                g.letters = QStringList{ "<Alt+D>" };
                g.controls = { w->cmdMedOption[2] };
                // The pharmacy line takes OD in the cell between item and quantity; central supply
                // goes straight to the quantity.
                g.typed = QStringList{ first, second, "999999", "OD", "3", "2", "0", "12",
                                       first + (pharmacy ? "<Enter>OD<Enter>2<Enter>" : "<Enter>2<Enter>") };
                g.replies = requestReplies();
                g.dialog = closedWithoutChoice;
                g.mayClose = [w] { return nothingEntered(w->mshflexEntry, w->txtEntry); };
                g.shown = [w] {
                    QStringList out;
                    ui::FlexGrid* grid = w->mshflexEntry;
                    for (int r = 1; r < grid->Rows(); ++r)
                        if (!grid->TextMatrix(r, SupplyEntryForm::ColDescription).isEmpty())
                            out << grid->TextMatrix(r, SupplyEntryForm::ColCode) + QLatin1Char('|')
                                    + figureText(Formats::Val(grid->TextMatrix(r, SupplyEntryForm::ColQuantity)))
                                    + QLatin1Char('|')
                                    + figureText(Formats::Val(grid->TextMatrix(r, SupplyEntryForm::ColAmount)));
                    return out;
                };
                // Saved when the window is gone or hidden; the log-book rows the save added are
                // what it stored.
                g.save = [w, alive = QPointer<QWidget>(w), logged](bool* saved) {
                    const QStringList before = logged();
                    typeKeys(QStringLiteral("<Alt+S>"));
                    *saved = !alive || !alive->isVisible();
                    return rowsAdded(before, logged());
                };
                walk(g);
                if (g.window && g.window->isVisible())
                    closeDropping(w, w->txtEntry, w->cmdMedOption[1]);
            },
            true));
        // F6 opens the pharmacy entry, F7 central supply.
        typeKeys(pharmacy ? QStringLiteral("<F6>") : QStringLiteral("<F7>"));
        QVERIFY(modal.allConsumed());
    };
    const QString failed = GridWalk::walk(dept + QStringLiteral(" request entry"), open, seed, kWalks, kSteps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

namespace {

// The lines a builder grid shows: department|code|quantity|amount, and the
// package amount.
QStringList builderShown(ui::FlexGrid* g, ui::TextBox* amount)
{
    QStringList out;
    // Columns 1 and 2 hold department and code, 5 and 6 quantity and amount, read through Val so
    // an empty cell counts 0.
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 1).isEmpty())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(g->TextMatrix(r, 1), g->TextMatrix(r, 2))
                       .arg(Formats::Val(g->TextMatrix(r, 5)))
                       .arg(Formats::Val(g->TextMatrix(r, 6)));
    // The package amount box ends the list, so its figure is compared with the saved amount too.
    out << QStringLiteral("package at %1").arg(Formats::Val(amount->text()));
    return out;
}

// A builder grid's lines as the package stores them against its cells, and
// its amount box against the lines (a loaded package's own amount stands until
// a line changes).
QString builderAgree(PackageLineGrid& e, ui::TextBox* amount, double loaded)
{
    ui::FlexGrid* g = e.grid();
    const QVector<PackageBuilding::Line> lines = e.PackageLines();
    QStringList cells, model;
    // The grid's rows with a department against the package's lines, both as
    // department|code|quantity|amount with trimmed figures.
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 1).isEmpty())
            cells << QStringList{ g->TextMatrix(r, 1), g->TextMatrix(r, 2), figureText(Formats::Val(g->TextMatrix(r, 5))),
                                  figureText(Formats::Val(g->TextMatrix(r, 6))) }
                         .join(QLatin1Char('|'));
    for (const PackageBuilding::Line& l : lines)
        model << QStringList{ l.DepartmentCode, l.ItemCode, figureText(Formats::Val(l.Quantity)),
                              figureText(Formats::Val(l.Amount)) }
                     .join(QLatin1Char('|'));
    if (cells != model)
        return QStringLiteral("the grid shows [%1], the package's lines are [%2]")
            .arg(cells.join(QStringLiteral(", ")), model.join(QStringLiteral(", ")));
    // A NON-HMO package has no amount of its own: its box stands empty (and
    // stays so when HMO is chosen again, until one is typed: the save asks
    // for it).
    if (amount->text().isEmpty())
        return {};
    const double box = Formats::Val(amount->text());
    // The box must match the lines' total within half a cent or, on the edit tab, the amount
    // loaded with the package; loaded is -1 on the add tab, so only the total counts there.
    if (std::abs(box - e.Total()) > 0.005 && !(loaded >= 0 && std::abs(box - loaded) < 0.005))
        return QStringLiteral("the package amount shows %1, its lines come to %2").arg(amount->text()).arg(e.Total());
    return {};
}

QList<Reply> builderReplies()
{
    // The item grids' replies plus the builder's own; a delete is answered No, so the edit walk's
    // package stays.
    QList<Reply> r = itemReplies();
    r << reply(QStringLiteral("^Package Successfully (Saved|Added)$"))
      << reply(QStringLiteral("^Input Package (Name|Code)\\.\\.\\.$"))
      << reply(QStringLiteral("^Choose the Package Type\\.\\.\\.$"))
      << reply(QStringLiteral("^Package Amount Left Blank\\.\\.\\.$"))
      // The package amount is no line's: its refusal names none.
      << reply(QStringLiteral("^\".*\" cannot be read as the package amount: type it in figures, such as 2, 1500 or "
                              "1,500\\.50\\.$"))
      << reply(QStringLiteral("^The package has no lines\\. Enter at least one line\\.\\.\\.$"))
      << reply(QStringLiteral("^Package Code Already Exist!$"))
      << reply(QStringLiteral("^Delete package .* with all its lines\\?$"), ui::vbNo);
    return r;
}

} // namespace

// The package builder's add tab (a new package) and its edit tab (a copy of
// the demo's HMO package loaded), opened by its menu item.
void TestGridWalkRoad::builderWalks(bool editTab, quint32 seed)
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    const GridWalk::Opener open = [&](const std::function<void(GridWalk::Grid&)>& walk) {
        // A code not used earlier in this run: "A" or "E" for the tab, then W and the counter,
        // such as EW3.
        const QString code = QStringLiteral("%1W%2").arg(editTab ? "E" : "A").arg(++m_package);
        // The edit tab works on a copy of the demo's HMO package under the new code, so the demo
        // package itself is not changed.
        if (editTab)
            copyHmoPackageAs(run, code);
        openBuilderByMenu(run, [&](frmBuild_Package* w) {
            if (editTab)
                loadOnEditTab(w, code);
            else
                typeKeys(code + QStringLiteral("<Enter>WALK<Enter>"));
            ui::FlexGrid* grid = editTab ? w->mshFgEditPackage : w->grdTable;
            ui::TextBox* editor = editTab ? w->txtEdit : w->txtEntry;
            ui::TextBox* amount = editTab ? w->txtEditPackAmount : w->txtPackageAmount;
            // The line model of whichever tab is walked; agree compares it with that tab's grid.
            PackageLineGrid& lines = editTab ? w->EditGrid() : w->AddGrid();
            GridWalk::Grid g;
            g.name = editTab ? QStringLiteral("builder, edit tab") : QStringLiteral("builder, add tab");
            g.window = w;
            g.grid = grid;
            g.editor = editor;
            g.keys = kItemKeys;
            // Every letter but the saves' and Exit's: the code and name
            // boxes, the package type; on the edit tab Delete (answered No).
            g.letters = editTab ? QStringList{ "<Alt+N>", "<Alt+M>", "<Alt+O>", "<Alt+D>" }
                                : QStringList{ "<Alt+C>", "<Alt+N>", "<Alt+M>", "<Alt+O>" };
            g.controls = editTab ? QList<QPointer<QWidget>>{ w->txtEditPackName, w->optEditPackType[0],
                                                            w->optEditPackType[1], w->cmdEditPack[3] }
                                 : QList<QPointer<QWidget>>{ w->txtPackagename, w->optPackageType[0],
                                                            w->optPackageType[1] };
            g.typed = QStringList{ "HM", "HD01", "HD02", "ZZZ", "TQ", "TQ01", "KU", "SP110", "KM", "MD210", "MD",
                                   "2101", "SM", "3", "2", "1", "3000", "1500", "0", "HM<Enter>HD01<Enter><Enter>2<Enter>" };
            g.replies = builderReplies();
            g.dialog = closedWithoutChoice;
            // The amount as loaded, read before any step; -1 on the add tab.
            const double loaded = editTab ? Formats::Val(amount->text()) : -1;
            g.agree = [&lines, amount, loaded] { return builderAgree(lines, amount, loaded); };
            g.shown = [grid, amount] { return builderShown(grid, amount); };
            g.save = [&run, code, editTab](bool* saved) {
                // The stored name marked: a save writes the package again.
                exec(run.conn(), "UPDATE Velmora..tbHemoPackage SET PackageName = '-' WHERE PackageCode = ?", { code });
                // Alt+U saves the edit tab, Alt+S the add tab.
                typeKeys(editTab ? QStringLiteral("<Alt+U>") : QStringLiteral("<Alt+S>"));
                const QStringList rows = storedPackage(run, code);
                *saved = !rows.isEmpty() && !rows.first().startsWith(QLatin1String("-|"));
                QStringList out;
                // Fields 3 to 6 of each stored row give department, code, quantity and amount;
                // field 2 of the first row is the package amount, 0 with no rows.
                for (const QString& l : rows)
                    out << QStringLiteral("%1|%2|%3|%4")
                               .arg(l.section(QLatin1Char('|'), 3, 3), l.section(QLatin1Char('|'), 4, 4))
                               .arg(l.section(QLatin1Char('|'), 5, 5).toDouble())
                               .arg(l.section(QLatin1Char('|'), 6, 6).toDouble());
                out << QStringLiteral("package at %1").arg(rows.isEmpty() ? 0 : rows.first().section(QLatin1Char('|'), 2, 2).toDouble());
                return out;
            };
            walk(g);
            // The window is closed after the walk: every question agreed to, Escape first while
            // the editor holds the keys, then Alt+E, up to three times.
            MessageScript agree;
            agree.agreeToAll();
            for (int i = 0; i < 3 && g.window && g.window->isVisible(); ++i) {
                if (keyTarget() == editor)
                    typeKeys(QStringLiteral("<Esc>"));
                typeKeys(QStringLiteral("<Alt+E>"));
            }
        });
    };
    const QString failed = GridWalk::walk(editTab ? QStringLiteral("builder, edit tab") : QStringLiteral("builder, add tab"),
                                          open, seed, kWalks, kSteps);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

TARQUEL_ROAD_TEST_MAIN(TestGridWalkRoad)
#include "tst_gridWalkRoad.moc"
