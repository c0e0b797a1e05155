// tarquel-test: on-screen
// The treatment sheet's reading grids on the demo as a nurse types into them, by
// keys alone: the program started and signed in, Result Entry opened from the
// main window, the patient and his waiting request chosen by keys, the sheet's
// machine readings, vital signs and intradialytic events typed through their
// cell editors (Return, Tab, Shift+Tab, Home, End, Escape, F2, typing over a
// reading, Ctrl+C and Ctrl+V) and saved; the treatment record is read back.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "treatment/record/TreatmentRecordSaving.h"
#include "treatment/sheet/frmHemoResultEntry.h"
#include "treatment/sheet/frmHemoSheet.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDebug>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestReadingGridRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readingsTypedAndSaved();
};

namespace {

const QColor kLightYellow(255, 255, 192);

// The list row whose cell in `col` reads `text` (-1 when none).
int rowOf(ui::FlexGrid* grid, int col, const QString& text)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, col).trimmed() == text)
            return r;
    return -1;
}

// Down the list to the row by the arrow keys, then Return on it.
void chooseRow(ui::FlexGrid* grid, int row)
{
    while (grid->Row() < row) {
        const int before = grid->Row();
        typeKeys(QStringLiteral("<Down>"));
        if (grid->Row() == before)
            break;
    }
    typeKeys(QStringLiteral("<Enter>"));
}

QPoint current(const ui::HierFlexGrid* g) { return QPoint(g->Row(), g->Col()); }

// The editor box lies exactly over the grid's current cell (its grid line
// included), which the grid shows.
bool editorOverCell(ui::HierFlexGrid* g, ui::TextBox* box)
{
    const QRect cell = g->visualRect(g->model()->index(g->Row() - 1, g->Col()));
    const int line = g->showGrid() ? 1 : 0;
    const QRect inFrame(g->viewport()->mapTo(box->parentWidget(), cell.topLeft()),
                        cell.size() + QSize(line, line));
    const bool over = box->isVisible() && box->geometry() == inFrame && g->viewport()->rect().contains(cell);
    if (!over)
        qWarning() << "editor" << box->isVisible() << box->geometry() << "cell" << inFrame << "shown"
                   << g->viewport()->rect().contains(cell);
    return over;
}

// The colour the screen shows inside a cell, away from its text and edges.
QColor shownColour(ui::HierFlexGrid* g, int row, int col)
{
    const QRect cell = g->visualRect(g->model()->index(row - 1, col));
    const QImage shot = g->viewport()->grab().toImage();
    return shot.pixelColor(cell.right() - 4, cell.center().y());
}

} // namespace

void TestReadingGridRoad::readingsTypedAndSaved()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList waiting = run.rows("SELECT HospNum, IdNum FROM Velmora..tbvelmoraLogbook "
                                         "WHERE RequestNum = 'TQ9001'");
    QCOMPARE(waiting.size(), 1);
    const QString hospNum = waiting[0].section(QLatin1Char('|'), 0, 0);

    ModalScript modal;
    MessageScript messages;
    bool chosen = false;
    bool walked = false;
    modal.then(typedInto<frmHemoResultEntry>([&](frmHemoResultEntry* list) {
        QCOMPARE(keyTarget(), list->MSHKidneyPatient);
        const int patientRow = rowOf(list->MSHKidneyPatient, 1, hospNum);
        QVERIFY(patientRow > 0);
        chooseRow(list->MSHKidneyPatient, patientRow);
        const int requestRow = rowOf(list->MSHFlexKidneyList, 3, QStringLiteral("TQ9001"));
        QVERIFY(requestRow > 0);
        QVERIFY(tabTo(list->MSHFlexKidneyList));
        while (list->MSHFlexKidneyList->Row() < requestRow)
            typeKeys(QStringLiteral("<Down>"));
        typeKeys(QStringLiteral("<Alt+S>"));
        chosen = true;
    }));
    modal.then(typedInto<frmHemoSheet>([&](frmHemoSheet* w) {
        ui::HierFlexGrid* machine = w->flxDialysis;
        ui::HierFlexGrid* vitals = w->flxDialysis1;
        ui::HierFlexGrid* events = w->flxDialysis2;

        // Until a grid is entered its current cell (the first) shows the
        // sheet's colour for it, never the selection's fill; entering changes
        // nothing of it.
        QCOMPARE(shownColour(machine, 1, 0), ui::vbColor(ui::vbWindowBackground));
        QCOMPARE(shownColour(vitals, 1, 0), kLightYellow);

        // ---- the machine readings: typed along the first row with Return ----
        QVERIFY(tabTo(machine));
        QCOMPARE(current(machine), QPoint(1, 0));
        QCOMPARE(shownColour(machine, 1, 0), ui::vbColor(ui::vbWindowBackground));
        QCOMPARE(shownColour(vitals, 1, 0), kLightYellow);
        typeKeys(QStringLiteral("08:00<Enter>"));
        QCOMPARE(machine->TextMatrix(1, 0), QStringLiteral("08:00"));
        QCOMPARE(current(machine), QPoint(1, 1));
        QVERIFY(w->T1->isHidden());
        QCOMPARE(keyTarget(), machine);
        typeKeys(QStringLiteral("300<Enter>-150<Enter><Enter>50<Enter>"));
        QCOMPARE(machine->TextMatrix(1, 1), QStringLiteral("300"));
        QCOMPARE(machine->TextMatrix(1, 2), QStringLiteral("-150"));
        QCOMPARE(machine->TextMatrix(1, 3), QString());
        QCOMPARE(machine->TextMatrix(1, 4), QStringLiteral("50"));
        // past the row's end onto the next row's time, the box being ticked
        QCOMPARE(current(machine), QPoint(2, 0));
        // The current cell is not marked in the machine readings: the screen
        // shows it in the window background's colour.
        QCOMPARE(shownColour(machine, 2, 0), ui::vbColor(ui::vbWindowBackground));

        // Typing over a reading replaces it as it is typed; Escape brings the
        // reading back and leaves the editor open; Return writes what it shows.
        typeKeys(QStringLiteral("<Up><Right>"));
        QCOMPARE(current(machine), QPoint(1, 1));
        typeKeys(QStringLiteral("25"));
        QVERIFY(editorOverCell(machine, w->T1));
        QCOMPARE(machine->TextMatrix(1, 1), QStringLiteral("25"));
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(w->T1->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(w->T1->text(), QStringLiteral("300"));
        QCOMPARE(machine->TextMatrix(1, 1), QStringLiteral("300"));
        typeKeys(QStringLiteral("<Back><Back><Back>280<Enter>"));
        QCOMPARE(machine->TextMatrix(1, 1), QStringLiteral("280"));
        QCOMPARE(current(machine), QPoint(1, 2));
        // F2 opens the editor on the reading with the caret at its end.
        typeKeys(QStringLiteral("<F2>0<Esc><Enter>"));
        QCOMPARE(machine->TextMatrix(1, 2), QStringLiteral("-150"));
        QCOMPARE(current(machine), QPoint(1, 3));

        // Home and End move along the row; Escape on the grid closes nothing.
        typeKeys(QStringLiteral("<Home>"));
        QCOMPARE(current(machine), QPoint(1, 0));
        typeKeys(QStringLiteral("<End>"));
        QCOMPARE(current(machine), QPoint(1, 4));
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(w->isVisible());
        QCOMPARE(machine->TextMatrix(1, 4), QStringLiteral("50"));

        // Ctrl+C copies a reading and Ctrl+V pastes it; neither writes a
        // control character over a cell.
        typeKeys(QStringLiteral("<Left><Left><Left>"));
        QCOMPARE(current(machine), QPoint(1, 1));
        typeKeys(QStringLiteral("<Ctrl+C>"));
        QCOMPARE(machine->TextMatrix(1, 1), QStringLiteral("280"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("280"));
        QVERIFY(w->T1->isHidden());
        typeKeys(QStringLiteral("<Down><Ctrl+V>"));
        QCOMPARE(current(machine), QPoint(2, 1));
        QCOMPARE(machine->TextMatrix(2, 1), QStringLiteral("280"));
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(machine->TextMatrix(2, 1), QStringLiteral("280"));
        QCOMPARE(current(machine), QPoint(2, 2));
        typeKeys(QStringLiteral("<Left><Ctrl+C><Ctrl+V>"));
        QCOMPARE(machine->TextMatrix(1, 1), QStringLiteral("280"));

        // Tab leaves an open editor for the next control and Shift+Tab comes
        // back to it; Return on the check box presses no button.
        typeKeys(QStringLiteral("<Esc><Enter><Enter>"));
        QCOMPARE(current(machine), QPoint(2, 3));
        typeKeys(QStringLiteral("9"));
        QVERIFY(w->T1->isVisible());
        typeKeys(QStringLiteral("<Tab>"));
        QVERIFY(keyTarget() != w->T1);
        typeKeys(QStringLiteral("<Enter>"));
        QVERIFY(w->isVisible());
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->T1);
        typeKeys(QStringLiteral("0<Enter>"));
        QCOMPARE(machine->TextMatrix(2, 3), QStringLiteral("90"));
        QCOMPARE(current(machine), QPoint(2, 4));

        // ---- the vital signs: the current cell is light yellow on the screen ----
        QVERIFY(tabTo(vitals));
        QCOMPARE(current(vitals), QPoint(1, 0));
        QCOMPARE(shownColour(vitals, 1, 0), kLightYellow);
        typeKeys(QStringLiteral("09:00<Enter>130/80<Enter>"));
        QCOMPARE(current(vitals), QPoint(1, 2));
        QCOMPARE(shownColour(vitals, 1, 2), kLightYellow);
        QCOMPARE(shownColour(vitals, 1, 1), ui::vbColor(ui::vbWindowBackground));
        typeKeys(QStringLiteral("88<Enter>"));
        QCOMPARE(shownColour(vitals, 1, 3), kLightYellow);
        QCOMPARE(shownColour(vitals, 1, 2), ui::vbColor(ui::vbWindowBackground));
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QVERIFY(keyTarget() != vitals);
        typeKeys(QStringLiteral("<Tab>"));
        QCOMPARE(keyTarget(), vitals);
        typeKeys(QStringLiteral("<Ctrl+V>"));
        QCOMPARE(vitals->TextMatrix(1, 3), QStringLiteral("280"));
        typeKeys(QStringLiteral("<Esc><Enter>"));
        QCOMPARE(vitals->TextMatrix(1, 3), QString());
        // Down to the last reading, which the grid scrolls into view with the
        // editor over it.
        for (int r = 1; r < 10; ++r)
            typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(current(vitals), QPoint(10, 4));
        typeKeys(QStringLiteral("36.8"));
        QVERIFY(editorOverCell(vitals, w->T2));
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(vitals->TextMatrix(10, 4), QStringLiteral("36.8"));
        QCOMPARE(current(vitals), QPoint(10, 4));
        // Unticked by Space, the Auto Return box hands the focus back to its
        // grid, and Return at a row's end goes down in the last column.
        QVERIFY(tabTo(w->AutoReturn1));
        typeKeys(QStringLiteral(" "));
        QVERIFY(!w->AutoReturn1->isChecked());
        QCOMPARE(keyTarget(), vitals);
        typeKeys(QStringLiteral("<Up><Enter>"));
        QCOMPARE(current(vitals), QPoint(10, 4));
        for (int r = 1; r < 10; ++r)
            typeKeys(QStringLiteral("<Up>"));
        QCOMPARE(current(vitals), QPoint(1, 4));

        // ---- the intradialytic events, on the third tab ----
        typeKeys(QStringLiteral("<Ctrl+Tab><Ctrl+Tab>"));
        QCOMPARE(w->SSTab1->currentIndex(), 2);
        QCOMPARE(current(vitals), QPoint(1, 4));
        QCOMPARE(vitals->TextMatrix(1, 4), QString());
        QCOMPARE(shownColour(events, 1, 0), kLightYellow);
        QVERIFY(tabTo(events));
        QCOMPARE(shownColour(events, 1, 0), kLightYellow);
        typeKeys(QStringLiteral("10:15<Enter>cramps, saline given"));
        QVERIFY(editorOverCell(events, w->T3));
        // the box takes the whole event, past twenty characters
        typeKeys(QStringLiteral(", relieved<Enter>"));
        QCOMPARE(events->TextMatrix(1, 1), QStringLiteral("cramps, saline given, relieved"));
        QCOMPARE(current(events), QPoint(2, 0));
        QCOMPARE(shownColour(events, 2, 0), kLightYellow);
        QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));

        // Saved by its button's letter, left by Exit's.
        messages.expect(TreatmentRecordSaving::SavedMessage);
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());
        typeKeys(QStringLiteral("<Alt+E>"));
        walked = true;
    }));
    typeKeys(QStringLiteral("<Ctrl+E>"));
    QVERIFY(chosen);
    QVERIFY(walked);
    QVERIFY(modal.allConsumed());
    QCOMPARE(run.rows("SELECT Time1, Bfr1, AP1, VP1, TMP1, Bfr2, VP2, TIMETIME1, BP1, CR1, RR1, "
                      "TEMP10, IntraDialyticTime1, IntraDialyticEvent1 FROM Velmora..tbVelmoraResultEntry "
                      "WHERE RequestNum = 'TQ9001'"),
             QStringList{ "08:00|280|-150||50|280|90|09:00|130/80|88||36.8|10:15|cramps, saline given, relieved" });
}

TARQUEL_ROAD_TEST_MAIN(TestReadingGridRoad)
#include "tst_readingGridRoad.moc"
