// tarquel-test: on-screen
// "Update Walk-In File" on the demo, worked by keys: a walk-in found by his last
// name and loaded; changes to him are dropped by Escape, "Close" or the close box
// only on the clerk's word (Cancel the default), and the program's end names the
// window while they stand; Enter from the middle name reaches the birth date also
// while the record holds none (its tick first, then the picker).
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/CashPatients.h"
#include "assessment/frmWalkInUpdate.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/frmMain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

using namespace testsupport;

class TestWalkInUpdateRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesKeptUntilTheClerkAgrees_data();
    void changesKeptUntilTheClerkAgrees();
    void enterFromTheMiddleNameReachesTheBirthDate_data();
    void enterFromTheMiddleNameReachesTheBirthDate();
};

namespace {

const QString kCloseQuestion = QStringLiteral("Are you sure to close this program?");

// A walk-in of the demo: hospital number, last name, first name.
QStringList walkIn(DemoRun& run, bool withBirthDate)
{
    return run
        .rows(QStringLiteral("SELECT HospNum, LastName, FirstName FROM PATIENT_DATA..tbWalkIn WHERE BirthDate IS %1 "
                             "ORDER BY HospNum")
                  .arg(withBirthDate ? QStringLiteral("NOT NULL") : QStringLiteral("NULL")))
        .value(0)
        .split(QLatin1Char('|'));
}

// From the search box: the walk-in's last name searched, Down into the list to
// his line and Enter, which loads him into the edit tab.
void loadByKeys(frmWalkInUpdate* w, const QStringList& person)
{
    QCOMPARE(keyTarget(), w->txtSearch);
    typeKeys(person[1].toLower() + QStringLiteral("<Enter><Down>"));
    QVERIFY(downToRow(w->grdTable, 1, person[0]));
    typeKeys(QStringLiteral("<Enter>"));
    QCOMPARE(w->ssWalkIn->currentIndex(), 1);
    QCOMPARE(w->LoadedNumber(), person[0]);
}

// The window opened as the program opens it, modally over the main window,
// with `act` typing into it.
void openWalkInUpdate(DemoRun& run, std::function<void(frmWalkInUpdate*)> act)
{
    frmWalkInUpdate w(run.main);
    ModalScript modal;
    modal.then(typedInto<frmWalkInUpdate>(std::move(act)));
    ui::ShowModal(&w);
    QVERIFY(modal.allConsumed());
}

// Leaves the window the way named: Escape, "Close" by its letter, or the close box.
void leave(frmWalkInUpdate* w, const QString& way)
{
    if (way == QLatin1String("Escape"))
        typeKeys(QStringLiteral("<Esc>"));
    else if (way == QLatin1String("Close"))
        typeKeys(QStringLiteral("<Alt+C>"));
    else
        w->close();
    settle();
}

} // namespace

void TestWalkInUpdateRoad::changesKeptUntilTheClerkAgrees_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("changed");
    for (const char* way : { "Escape", "Close", "close box" }) {
        QTest::newRow(qPrintable(QStringLiteral("loaded, %1").arg(way))) << way << false;
        QTest::newRow(qPrintable(QStringLiteral("changed, %1").arg(way))) << way << true;
    }
}

void TestWalkInUpdateRoad::changesKeptUntilTheClerkAgrees()
{
    QFETCH(QString, way);
    QFETCH(bool, changed);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList person = walkIn(run, true);
    QCOMPARE(person.size(), 3);
    MessageScript messages;
    bool closed = false;
    openWalkInUpdate(run, [&](frmWalkInUpdate* w) {
        loadByKeys(w, person);
        if (!changed) {
            // a record only looked at closes at once
            leave(w, way);
            closed = !w->isVisible();
            return;
        }
        QVERIFY(tabTo(w->txtFirstName));
        typeKeys(QStringLiteral("<End>ita"));
        const QString typed = person[2] + QStringLiteral("ITA");
        QCOMPARE(w->txtFirstName->text(), typed);

        QVERIFY(closeAskedAndKept(messages, w, [&] { leave(w, way); }));
        QCOMPARE(w->txtFirstName->text(), typed);
        messages.expect(kCloseQuestion, ui::vbOK);
        leave(w, way);
        QVERIFY(messages.allConsumed());
        closed = !w->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(messages.seen().size(), changed ? 3 : 0);
    QCOMPARE(run.scalar("SELECT FirstName FROM PATIENT_DATA..tbWalkIn WHERE HospNum = ?", { person[0] }).toString(),
             person[2]);
}

void TestWalkInUpdateRoad::enterFromTheMiddleNameReachesTheBirthDate_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("no record loaded") << "none";
    QTest::newRow("a record without a birth date") << "undated";
    QTest::newRow("a record with a birth date") << "dated";
}

void TestWalkInUpdateRoad::enterFromTheMiddleNameReachesTheBirthDate()
{
    QFETCH(QString, record);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList person = walkIn(run, record == QLatin1String("dated"));
    QCOMPARE(person.size(), 3);
    MessageScript messages;
    openWalkInUpdate(run, [&](frmWalkInUpdate* w) {
        if (record == QLatin1String("none")) {
            typeKeys(QStringLiteral("<Alt+T>"));
            QCOMPARE(w->ssWalkIn->currentIndex(), 1);
        } else {
            loadByKeys(w, person);
        }
        QVERIFY(tabTo(w->txtMiddleName));
        typeKeys(QStringLiteral("<Enter>"));
        if (record == QLatin1String("dated")) {
            QCOMPARE(keyTarget(), w->dtpBirthDate);
            typeKeys(QStringLiteral("<Esc>"));
            return;
        }
        // the picker holds no date and takes no focus: its tick does
        QVERIFY(!w->chkBirthDate->isChecked());
        QCOMPARE(keyTarget(), w->chkBirthDate);
        if (record == QLatin1String("none")) {
            typeKeys(QStringLiteral("<Enter>"));   // unticked, Enter goes on to the sex
            QCOMPARE(keyTarget(), w->cmbSex);
            typeKeys(QStringLiteral("<Esc>"));
            return;
        }
        // ticked, Enter takes the date; the date typed is saved
        typeKeys(QStringLiteral("<Space><Enter>"));
        QVERIFY(w->chkBirthDate->isChecked());
        QCOMPARE(keyTarget(), w->dtpBirthDate);
        typeKeys(QStringLiteral("<Ctrl+A>03051961<Enter>"));
        QCOMPARE(keyTarget(), w->cmbSex);
        QCOMPARE(w->dtpBirthDate->Value().date(), QDate(1961, 3, 5));
        messages.acceptAll();
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY2(messages.texts().contains(frmWalkInUpdate::UpdatedMessage), qPrintable(messages.texts().join('\n')));
        QCOMPARE(w->ssWalkIn->currentIndex(), 0);
        typeKeys(QStringLiteral("<Esc>"));
    });
    if (record != QLatin1String("undated"))
        return;
    const int age = CashPatients::AgeInYears(QDate(1961, 3, 5), QDate::currentDate());
    QCOMPARE(run.rows("SELECT BirthDate, Age FROM PATIENT_DATA..tbWalkIn WHERE HospNum = ?", { person[0] }),
             QStringList{ QStringLiteral("1961-03-05|%1").arg(age) });
}

TARQUEL_ROAD_TEST_MAIN(TestWalkInUpdateRoad)
#include "tst_walkInUpdateRoad.moc"
