#pragma once
// The steps of a road test, taken as a user takes them on the real program
// (DemoRun): by keys only, through the focused widget (typeKeys), so that the
// program's own focus chain, shortcuts and handlers decide what happens.
#include "TestSupport.h"
#include "common/PatientTypes.h"
#include "platform/ui/TarquelApplication.h"
#include <QApplication>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QMenu;
class frmAssessment;
class frmFinal;
class frmSearchPatient;
namespace ui {
class FlexGrid;
}

namespace testsupport {

class DemoRun;

// Moves the focus with Tab until `target` has it (the focus chain of the window
// at work); false, and a failed test, when a round of the chain misses it.
bool tabTo(QWidget* target);

// Presses a button without the mouse: Tab to it, then Return.
bool pressByKeys(QAbstractButton* button);

// The patient list that start-up shows (null when it is not open).
frmSearchPatient* patientList();

// Chooses a registration in the patient list by keys: the patient type by the
// arrow keys in its option group, the admission number typed into its search
// box and Return, then the arrow keys down the list to the row. False when the
// list does not show the admission.
bool choosePatient(const QString& admission, PatientTypes::Kind kind = PatientTypes::Kind::InPatient);

// choosePatient, then Return on the row: the workstation opens on the patient
// ("Send Requests / Post charges") and its header is loaded. Null when it did
// not open.
frmFinal* openPatient(const QString& admission, PatientTypes::Kind kind = PatientTypes::Kind::InPatient);

// Runs an entry of the main window's menu bar by keys: Alt pressed alone (the
// menu bar's keyboard mode), the menu's underlined letter (the arrow keys along
// the bar when its caption has none), the arrow keys down to `item` and Return. A top-level entry with an
// action of its own ("Patient's Ledger") is run with an empty `item`. False, and a
// failed test, when the menu or the entry is not there or disabled.
bool chooseMenu(const QString& menu, const QString& item = QString());

// The top-level windows from the bottom up as the window manager stacks them
// (on-screen tests; empty without a window manager).
QList<WId> windowStacking();
// Whether the window manager shows `upper`'s window above `lower`'s.
bool stackedAbove(QWidget* upper, QWidget* lower);

// A modal-script step for a pick list (components::PickListDialog) worked by
// keys: the offered rows noted in `offered` ("code name"), then the row whose
// name is `wanted` chosen by Down (from the search box into the list, on its
// second row), the arrow keys and Return. Fails the test when it is not offered.
ModalScript::Step pickByKeys(QStringList* offered, const QString& wanted);

// A modal-script step for the assessment's patient search: `searchName`, when
// given, searched for in its box, then Tab to the list, the arrow keys down to
// the admission's row, Return.
ModalScript::Step pickAssessmentPatient(const QString& admission, const QString& searchName = QString());

// The assessment opened by Ctrl+A for `patient` (admission, name): the name
// typed in its box and Return, then `work` in the window; when nothing was
// saved, the window closed by its button, its question answered OK. Answers
// the number saved ("" when none was).
QString assessByKeys(const QStringList& patient, MessageScript& messages,
                     const std::function<void(frmAssessment*)>& work);

// A modal-script step for the receivable patient search: Tab to its list, the
// arrow keys down to the admission's row, Alt+S.
ModalScript::Step pickReceivablePatient(const QString& admission);

// A modal-script step for the report viewer a print opens: its caption and the
// text of its pages, a line apart, noted in `shown`; the viewer closed.
ModalScript::Step viewedReport(QString* shown);
// The same, after the viewer's "Last Page" button: the text of every page of a
// long report (the viewer lays out the later pages as they are asked for).
ModalScript::Step viewedToItsLastPage(QString* shown);

// Escape twice in an entry window holding typed lines: the first closes the
// grid's editor, the second asks "Are you sure to close this program?", answered
// Cancel. True when the editor closed, the question came and the window stayed.
bool escapeAskedAndCancelled(MessageScript& messages, QWidget* window, QWidget* editor);

// Leaving a window that holds typed work by `leave` (its keys, or its close box):
// "Are you sure to close this program?" comes under the window's caption with
// Cancel the default, is answered Cancel, and the window stays; then the main
// window's close (E&xit's question) names the window, is answered Cancel, and
// both stay. False, and a failed test, otherwise.
bool closeAskedAndKept(MessageScript& messages, QWidget* window, const std::function<void()>& leave);

// Goes down the grid that has the focus by Down keys to the first row, from
// the current one, whose column `col` holds `text`; false, and a failed test,
// when none does.
bool downToRow(ui::FlexGrid* grid, int col, const QString& text);

// Clicks the left mouse button at `pos` of `w` as a user does: through the
// window system's path, so that the widget the window shows there takes the
// click (an editor lying over a grid's cell, not the grid under it), the
// focus moves as a click moves it, and what the click sets off runs.
void clickAt(QWidget* w, const QPoint& pos);

// Waits until `pred` holds, letting the events run; false after `ms`.
bool waitUntil(const std::function<bool()>& pred, int ms = kWaitLimitMs);

// The shown and active top-level window of kind W, waited for; null after `ms`.
template <class W> W* activeWindow(int ms = kWaitLimitMs)
{
    W* found = nullptr;
    waitUntil(
        [&found] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<W*>(w); t && t->isVisible() && t->isActiveWindow())
                    found = t;
            return found != nullptr;
        },
        ms);
    return found;
}

// Patients of the demo the roads are walked with, as rows of their columns
// joined by '|' split apart (empty when the demo has none):
// the first current in-patient whose account is open (admission number);
QString firstOpenAdmission(DemoRun& run);
// the `nth` current in-patient in a room whose account takes late charges
// (admission number, last name);
QStringList lateChargeInPatient(DemoRun& run, int nth = 0);
// the first current in-patient on cash basis (admission number, last name);
QStringList cashInPatient(DemoRun& run);
// the first current out-patient visit not yet billed (admission number), given
// a second registration whose number begins with its own, so that the ledger
// cannot tell which one is meant and asks.
QString outPatientWithLookAlike(DemoRun& run);

} // namespace testsupport

// The main() of a road test: the program's own application object, so that an
// error escaping a handler is shown in a message box as the user sees it (and
// fails the test through the message script) instead of ending the test program.
#define TARQUEL_ROAD_TEST_MAIN(TestObject)                                                                           \
    int main(int argc, char** argv)                                                                                  \
    {                                                                                                                \
        ui::TarquelApplication app(argc, argv);                                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                     \
        TestObject tc;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                                        \
    }
