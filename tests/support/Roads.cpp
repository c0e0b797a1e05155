/*
 * Drives the program as a user does, only through typeKeys and clicks, and builds larger steps
 * from smaller ones: tabTo under pressByKeys and choosePatient, choosePatient under openPatient,
 * and the keyboard modal-script steps under assessByKeys. A step that cannot go on records a
 * failure with QTest::qFail and returns false or null. The test function keeps running after that,
 * so each caller returns at once on that result. Other helpers read the window manager's stacking
 * through xprop, and pick or make demo patients with SQL on a DemoRun.
 */
#include "Roads.h"
#include "Keyboard.h"
#include "Session.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCashWalkIn.h"
#include "platform/components/PickListDialog.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmARPatients.h"
#include "shell/frmMain.h"
#include "shell/frmReportviewer.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWindow>

namespace testsupport {

namespace {

// qFail only records the failure at this file's place; the caller must still return.
void fail(const QString& why) { QTest::qFail(qPrintable(why), __FILE__, __LINE__); }

QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }

// The focus chain of the window at work has at most this many stops.
constexpr int kLongestChain = 120;

} // namespace

// The point goes from widget to global to window coordinates, so the click is sent to the native
// window and Qt itself picks the widget under it.
void clickAt(QWidget* w, const QPoint& pos)
{
    QWindow* window = w ? w->window()->windowHandle() : nullptr;
    if (!window) {
        fail(QStringLiteral("no window to click in"));
        return;
    }
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(w->mapToGlobal(pos)));
    settle();
}

QList<WId> windowStacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") });
    if (!xprop.waitForFinished(kWaitLimitMs))
        return {};
    // _NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x200010, 0x200015
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    // The ids follow the '#'. Each comma-separated part is parsed as hexadecimal, so " 0x200010"
    // gives 0x200010, and parts that do not parse are dropped. Without a '#', indexOf gives -1 and
    // the whole output is tried.
    for (const QString& part : out.mid(out.indexOf(QLatin1Char('#')) + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const WId id = part.trimmed().toULongLong(&ok, 16);
        if (ok)
            ids << id;
    }
    return ids;
}

bool stackedAbove(QWidget* upper, QWidget* lower)
{
    const QList<WId> order = windowStacking();
    const qsizetype u = order.indexOf(upper->window()->winId());
    const qsizetype l = order.indexOf(lower->window()->winId());
    // The list runs bottom up, so a higher index is higher on screen. A window missing from the
    // list, or an upper one that is hidden, gives false.
    return upper->window()->isVisible() && u >= 0 && l >= 0 && u > l;
}

bool waitUntil(const std::function<bool()>& pred, int ms)
{
    return QTest::qWaitFor([&] { return pred(); }, ms);
}

bool tabTo(QWidget* target)
{
    // The focus is checked before each Tab, so a target that already has it costs no key. After
    // 120 Tabs without reaching it, the chain is taken to have gone round.
    for (int i = 0; i < kLongestChain; ++i) {
        if (keyTarget() == target)
            return true;
        typeKeys(QStringLiteral("<Tab>"));
    }
    fail(QStringLiteral("Tab never reached %1 (the focus is on %2)")
             .arg(target->objectName(), keyTarget() ? keyTarget()->objectName() : QStringLiteral("nothing")));
    return false;
}

bool pressByKeys(QAbstractButton* button)
{
    // Checked first because a disabled button takes no focus, and tabTo would go round the whole
    // chain and fail with a less telling message.
    if (!button->isEnabled()) {
        fail(QStringLiteral("the button %1 is disabled").arg(plain(button->text())));
        return false;
    }
    if (!tabTo(button))
        return false;
    typeKeys(QStringLiteral("<Enter>"));
    return true;
}

frmSearchPatient* patientList()
{
    return ui::Forms::isLoaded<frmSearchPatient>() ? ui::Forms::get<frmSearchPatient>() : nullptr;
}

bool choosePatient(const QString& admission, PatientTypes::Kind kind)
{
    frmSearchPatient* list = patientList();
    if (!list) {
        fail(QStringLiteral("the patient list is not open"));
        return false;
    }
    ui::activateChild(list);
    settle();
    // The patient type: the arrow keys move the choice inside the option group.
    const int type = kind == PatientTypes::Kind::InPatient ? 0 : 1;
    if (!list->optPatientType[type]->isChecked()) {
        // Index 0 is the in-patient option. Tab goes to the option now checked, and one arrow key
        // from there moves the check. For an in-patient wanted with the options side by side, that
        // key is Left.
        QRadioButton* checked = list->optPatientType[1 - type];
        if (!tabTo(checked))
            return false;
        // Side by side the options follow Left and Right, one above the other Up and Down.
        const bool sideBySide = list->optPatientType[1]->x() != list->optPatientType[0]->x();
        typeKeys(sideBySide ? (type == 0 ? QStringLiteral("<Left>") : QStringLiteral("<Right>"))
                            : (type == 0 ? QStringLiteral("<Up>") : QStringLiteral("<Down>")));
        if (!list->optPatientType[type]->isChecked()) {
            fail(QStringLiteral("the arrow keys did not change the patient type"));
            return false;
        }
    }
    if (!tabTo(list->txtSearch[2]))
        return false;
    typeKeys(admission + QStringLiteral("<Enter>"));
    // After the typed number and Return, the focus must be on the list, else the search did not
    // hand over.
    if (keyTarget() != list->ListView1) {
        fail(QStringLiteral("Return in the search box did not move to the list"));
        return false;
    }
    // Down the list to the row, as the arrow keys choose it.
    ui::ListView* rows = list->ListView1;
    // Each pass checks column 1 of the selected row before pressing Down, up to one pass more than
    // the list's rows. A list that never shows the admission gives false without failing the test.
    for (int i = 0; i <= rows->ListItemCount(); ++i) {
        QTreeWidgetItem* row = rows->SelectedItem();
        if (row && ui::ListView::SubItem(row, 1).trimmed() == admission.trimmed())
            return true;
        typeKeys(QStringLiteral("<Down>"));
    }
    return false;
}

frmFinal* openPatient(const QString& admission, PatientTypes::Kind kind)
{
    if (!choosePatient(admission, kind))
        return nullptr;
    typeKeys(QStringLiteral("<Enter>"));
    if (!ui::Forms::isLoaded<frmFinal>())
        return nullptr;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // the header loads one timer tick later
    if (!waitUntil([f] { return !f->Timer1->isActive(); }))
        return nullptr;
    // Lets what the timer's tick posted run before the window is handed back.
    settle();
    return f;
}

bool chooseMenu(const QString& menu, const QString& item)
{
    if (!ui::Forms::isLoaded<frmMain>()) {
        fail(QStringLiteral("the main window is not open"));
        return false;
    }
    QMenuBar* bar = ui::Forms::get<frmMain>()->menuBar();
    QAction* top = nullptr;
    // Every visible entry is checked, so the last one with the caption wins.
    for (QAction* a : bar->actions())
        if (a->isVisible() && plain(a->text()) == menu)
            top = a;
    if (!top || !top->isEnabled()) {
        fail(QStringLiteral("no menu \"%1\" to choose").arg(menu));
        return false;
    }
    // The menu bar's keyboard mode (Alt alone), then the menu's letter, or the
    // arrows along the bar to a menu without one. (Alt with the letter at once
    // belongs to the toolbar when a toolbar button has the same letter.)
    const QKeySequence mnemonic = QKeySequence::mnemonic(top->text());
    typeKeys(QStringLiteral("<Alt>"));
    if (!mnemonic.isEmpty() && top->menu()) {
        // For a caption like "&File", QKeySequence::mnemonic gives Alt+F. right(1) and toLower
        // leave "f", which is typed alone while the bar is in keyboard mode.
        typeKeys(mnemonic.toString().right(1).toLower());
    } else {
        // At most one Right per bar entry, stopping as soon as the wanted entry is active; Down
        // then opens its menu.
        for (int i = 0; i < bar->actions().size() && bar->activeAction() != top; ++i)
            typeKeys(QStringLiteral("<Right>"));
        if (bar->activeAction() != top) {
            fail(QStringLiteral("the arrow keys along the menu bar never reached \"%1\"").arg(menu));
            return false;
        }
        if (top->menu())
            typeKeys(QStringLiteral("<Down>"));
    }
    // An entry with no menu runs on Return, and `item` is then not used.
    if (!top->menu()) {
        typeKeys(QStringLiteral("<Enter>"));
        return true;
    }
    QMenu* popup = top->menu();
    if (QApplication::activePopupWidget() != popup) {
        fail(QStringLiteral("the menu \"%1\" did not open").arg(menu));
        return false;
    }
    // Up to one Down per menu action plus one, checking the active action before each key.
    for (int i = 0; i <= popup->actions().size(); ++i) {
        if (popup->activeAction() && plain(popup->activeAction()->text()) == item) {
            typeKeys(QStringLiteral("<Enter>"));
            return true;
        }
        typeKeys(QStringLiteral("<Down>"));
    }
    // The first Escape closes the popup and the second leaves the menu bar's keyboard mode, so
    // later keys go to the window again.
    typeKeys(QStringLiteral("<Esc><Esc>"));
    fail(QStringLiteral("the menu \"%1\" has no entry \"%2\" to choose").arg(menu, item));
    return false;
}

QString assessByKeys(const QStringList& patient, MessageScript& messages,
                     const std::function<void(frmAssessment*)>& work)
{
    ModalScript modal;
    QString number;
    // The assessment's step is queued first because Ctrl+A opens it. The patient search is queued
    // second because it opens while that step is still typing the name.
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            typeKeys(patient[1] + QStringLiteral("<Enter>"));
            work(w);
            number = w->SavedNumber();
            if (number.isEmpty()) {
                messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
                QVERIFY(pressByKeys(w->cmdClose));
            }
        },
        true));
    modal.then(pickAssessmentPatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    // Both steps must have run; when the assessment never opened, the number stays empty.
    if (!modal.allConsumed())
        QTest::qFail("the assessment or its patient search did not open", __FILE__, __LINE__);
    return number;
}

ModalScript::Step pickAssessmentPatient(const QString& admission, const QString& searchName)
{
    return typedInto<frmCashWalkIn>([admission, searchName](frmCashWalkIn* s) {
        if (!searchName.isEmpty()) {
            QCOMPARE(keyTarget(), s->txtCash);
            typeKeys(QStringLiteral("<Ctrl+A>") + searchName + QStringLiteral("<Enter>"));
        }
        QVERIFY(tabTo(s->MSHFlexCash));
        // Column 2 holds the admission number, and the Downs start from the grid's current row.
        QVERIFY(downToRow(s->MSHFlexCash, 2, admission));
        typeKeys(QStringLiteral("<Enter>"));
    });
}

ModalScript::Step pickReceivablePatient(const QString& admission)
{
    return typedInto<frmARPatients>([admission](frmARPatients* s) {
        QVERIFY(tabTo(s->grdTable));
        QVERIFY(downToRow(s->grdTable, 2, admission));
        // Alt+S presses the dialog's button whose letter is S.
        typeKeys(QStringLiteral("<Alt+S>"));
    });
}

ModalScript::Step pickByKeys(QStringList* offered, const QString& wanted)
{
    return typedInto<components::PickListDialog>([offered, wanted](components::PickListDialog* d) {
        offered->clear();
        int at = -1;
        // Rows are read from 1. Only the first row whose column 2 matches is kept as the target,
        // and later duplicates are only listed.
        for (int r = 1; r < d->grdList->Rows(); ++r) {
            offered->append(d->grdList->TextMatrix(r, 1) + QLatin1Char(' ') + d->grdList->TextMatrix(r, 2));
            if (d->grdList->TextMatrix(r, 2).trimmed() == wanted && at < 0)
                at = r;
        }
        // at stays -1 when nothing matches, and the failure message then lists every offered row.
        QVERIFY2(at > 0, qPrintable(offered->join(QLatin1Char('\n'))));
        // Down from the search box goes on in the list, to the row after the
        // top one; the arrow keys there go on to the row wanted.
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(keyTarget(), d->grdList);
        // Down while above the wanted row, then Up while past it, each loop bounded by the row
        // count.
        for (int i = 0; i < d->grdList->Rows() && d->grdList->Row() < at; ++i)
            typeKeys(QStringLiteral("<Down>"));
        for (int i = 0; i < d->grdList->Rows() && d->grdList->Row() > at; ++i)
            typeKeys(QStringLiteral("<Up>"));
        QCOMPARE(d->grdList->Row(), at);
        typeKeys(QStringLiteral("<Enter>"));
    });
}

bool escapeAskedAndCancelled(MessageScript& messages, QWidget* window, QWidget* editor)
{
    typeKeys(QStringLiteral("<Esc>"));
    // The first Escape must only close the grid's editor. While the editor still shows, false
    // comes back without a failed test and without any expected question.
    if (!editor->isHidden())
        return false;
    // The answer is registered before the second Escape, since that key raises the question.
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    typeKeys(QStringLiteral("<Esc>"));
    return messages.allConsumed() && window->isVisible();
}

bool closeAskedAndKept(MessageScript& messages, QWidget* window, const std::function<void()>& leave)
{
    const QString caption = window->windowTitle().trimmed();
    // Shadows the file's fail so that each check can give false in one return statement.
    const auto fail = [](const QString& what) {
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        return false;
    };
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    leave();
    settle();
    if (!messages.allConsumed())
        return fail(QStringLiteral("%1 closed without asking").arg(caption));
    const ui::Message asked = messages.seen().last();
    // The question must come under the window's own caption, with the question icon, OK and
    // Cancel, and the second button, Cancel, as the default.
    if (asked.title != caption || asked.style != ui::vbQuestion + ui::vbOKCancel + ui::vbDefaultButton2)
        return fail(QStringLiteral("the close question came under \"%1\" with the style %2").arg(asked.title)
                        .arg(asked.style));
    if (!window->isVisible())
        return fail(QStringLiteral("%1 closed on Cancel").arg(caption));
    if (!ui::Forms::isLoaded<frmMain>())
        return fail(QStringLiteral("no main window"));
    frmMain* main = ui::Forms::get<frmMain>();
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    // Closing the main window raises the program's end question, which must name the window
    // holding work. Cancel must leave both windows open.
    main->close();
    settle();
    if (!messages.allConsumed() || messages.seen().last().text != ui::endProgramQuestion({ caption }))
        return fail(QStringLiteral("the program's end did not name %1").arg(caption));
    if (!main->isVisible() || !window->isVisible())
        return fail(QStringLiteral("a window closed on Cancel"));
    return true;
}

ModalScript::Step viewedReport(QString* shown)
{
    return [shown](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d))
            *shown = v->windowTitle() + QLatin1Char('\n') + v->CRViewer1->text();
        else
            QTest::qFail(qPrintable(QStringLiteral("another dialog came: %1").arg(d->metaObject()->className())),
                         __FILE__, __LINE__);
        // The step always answers Rejected as the viewer's result.
        return int(QDialog::Rejected);
    };
}

ModalScript::Step viewedToItsLastPage(QString* shown)
{
    return [shown](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        auto* last = v ? v->findChild<QAction*>(QStringLiteral("cmdLastPage")) : nullptr;
        if (!last) {
            QTest::qFail("no report viewer with its Last Page button came", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        // Triggering Last Page makes the viewer lay out every page before its text is read.
        last->trigger();
        return viewedReport(shown)(d);
    };
}

bool downToRow(ui::FlexGrid* grid, int col, const QString& text)
{
    // Starts from the current row: with it on row 1 and the text on row 3, two Downs. There are at
    // most Rows() keys, then one last check.
    for (int i = 0; i < grid->Rows() && grid->TextMatrix(grid->Row(), col) != text; ++i)
        typeKeys(QStringLiteral("<Down>"));
    if (grid->TextMatrix(grid->Row(), col) == text)
        return true;
    QTest::qFail(qPrintable(QStringLiteral("no row holds \"%1\" in column %2").arg(text).arg(col)), __FILE__, __LINE__);
    return false;
}

QString firstOpenAdmission(DemoRun& run)
{
    return run
        .scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
                "ORDER BY IdNum")
        .toString();
}

QStringList lateChargeInPatient(DemoRun& run, int nth)
{
    // QList::value gives an empty string when `nth` is past the rows, and the split with
    // SkipEmptyParts then gives an empty list.
    return run
        .rows("SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p "
              "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
              "WHERE p.Latecharges = 1 AND p.DcrDate IS NULL AND p.RoomID IS NOT NULL ORDER BY p.IdNum")
        .value(nth)
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QStringList cashInPatient(DemoRun& run)
{
    return run
        .rows("SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 t "
              "ON t.Idnum = p.IdNum JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
              "WHERE p.DcrDate IS NULL AND t.OkeyDI = 1 ORDER BY p.IdNum")
        .value(0)
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString outPatientWithLookAlike(DemoRun& run)
{
    const QString visit = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbOutPatient "
                                     "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum")
                              .toString();
    // With no such visit, nothing is inserted and the empty number comes back.
    if (visit.isEmpty())
        return visit;
    // The copy takes the visit's row under its number with "1" appended (N becomes N1), so a
    // search by N matches two registrations. The ? placeholders are bound in order: the new
    // number, then the old one.
    exec(run.conn(),
         QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AccountNum, PatientType, AdmDate) "
                        "SELECT ?, HospNum, AccountNum, PatientType, AdmDate FROM PATIENT_DATA..tbOutPatient "
                        "WHERE IdNum = ?"),
         { visit + QLatin1Char('1'), visit });
    return visit;
}

} // namespace testsupport
