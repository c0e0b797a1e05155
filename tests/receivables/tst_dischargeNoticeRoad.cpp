// tarquel-test: on-screen
// Discharge notices on the running program, by keys: the clearance shows the
// discharge order's remarks and the nurses' names whole and clears the patient
// with the remarks typed; the character that then announces the notices still
// pending keeps clear of every control of the window the nurse works in next.
// With TARQUEL_DISCHARGE_SCREENSHOTS set to a folder the clearance is saved there.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "receivables/DischargeNotices.h"
#include "receivables/frmClearPatient.h"
#include "receivables/frmDischargeNotice.h"
#include "receivables/frmHBPS.h"
#include "receivables/frmReceivable.h"
#include "assessment/frmAssessment.h"
#include "shell/frmLedger.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidgetItem>

using namespace testsupport;

class TestDischargeNoticeRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clearanceShowsTheOrderWhole_data();
    void clearanceShowsTheOrderWhole();
    void characterKeepsClearOfTheWindowAtWork_data();
    void characterKeepsClearOfTheWindowAtWork();
};

namespace {

const QString kRemarks = QStringLiteral(
    "FOR DISCHARGE AFTER THE LAST SESSION TODAY; BRING HOME THE EPO SCHEDULE AND RETURN ON MONDAY FOR THE FISTULA");
// Six lines and more at the box's width.
const QString kLongRemarks = kRemarks
    + QStringLiteral("; CHECK THE HEPARIN DOSE WITH DR. SANTOS, PHONE THE WARD BEFORE THE TRANSPORT ARRIVES, "
                     "KEEP THE ACCESS ARM DRY");
const QString kNurse = QStringLiteral("MARIA CONCEPCION DELA CRUZ-VILLANUEVA, RN");

// The pending notice of the demo shown first in the list.
QString pendingNotice(db::Connection& c)
{
    return exec(c, "SELECT TOP 1 IdNum FROM Velmora..tbKidneyDischargeNotice WHERE ClearDate IS NULL ORDER BY IdNum")
        .Text("IdNum");
}

// A one-line box shows its text whole.
bool shownWhole(const QLineEdit* box)
{
    return box->fontMetrics().horizontalAdvance(box->text()) <= box->width() - 8;
}

// The notice list worked by keys: the arrow keys down to the admission, then Select.
ModalScript::Step pickNotice(const QString& admission)
{
    return typedInto<frmDischargeNotice>([admission](frmDischargeNotice* l) {
        QCOMPARE(keyTarget(), static_cast<QWidget*>(l->lvwRequest));
        for (int i = 0; i < l->lvwRequest->ListItemCount()
                        && ui::ListView::SubItem(l->lvwRequest->currentItem(), 2) != admission;
             ++i)
            typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(ui::ListView::SubItem(l->lvwRequest->currentItem(), 2), admission);
        typeKeys(QStringLiteral("<Alt+S>"));
    });
}

// The shown controls of `window` that `r` (on the screen) covers: its buttons,
// boxes, labels with a text and lists.
QStringList controlsUnder(QWidget* window, const QRect& r)
{
    QStringList covered;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(c);
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c)
            || qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QComboBox*>(c)
            || qobject_cast<QAbstractItemView*>(c) || (label && !label->text().isEmpty());
        if (!control || !c->isVisible() || c->window() != window)
            continue;
        if (QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).intersects(r))
            covered << (c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName())
                    + (label ? QStringLiteral(" \"%1\"").arg(label->text()) : QString());
    }
    return covered;
}

// Where the character shows on the screen, its word balloon included; empty
// when it is out of sight.
QRect characterOnScreen(agent::Character* c)
{
    if (!c->isVisible())
        return QRect();
    QRect r = c->frameGeometry();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("AgentBalloon") && w->isVisible())
            r = r.united(w->frameGeometry());
    return r;
}

// "Discharge Notice" of the Maintenance menu, its list closed by Escape: the
// character announces the notices still pending. Null when it did not.
agent::Character* announced(frmMain* main)
{
    ModalScript modal;
    modal.then(typedInto<frmDischargeNotice>([](frmDischargeNotice*) { typeKeys(QStringLiteral("<Esc>")); }));
    if (!chooseMenu(QStringLiteral("Maintenance"), QStringLiteral("Discharge Notice")) || !modal.allConsumed())
        return nullptr;
    agent::Character* merlin = main->Agent1->Characters(QStringLiteral("merlin"));
    return merlin && waitUntil([merlin] { return merlin->isShown(); }) ? merlin : nullptr;
}

} // namespace

void TestDischargeNoticeRoad::clearanceShowsTheOrderWhole_data()
{
    QTest::addColumn<QString>("remarks");
    QTest::newRow("three lines") << kRemarks;
    QTest::newRow("176 characters") << kLongRemarks.left(176);
    QTest::newRow("a page's paragraph") << (kLongRemarks + QStringLiteral("; ") + kLongRemarks).left(600);
}

void TestDischargeNoticeRoad::clearanceShowsTheOrderWhole()
{
    QFETCH(QString, remarks);
    QString admission;
    DemoRun run([&](db::Connection& c) {
        admission = pendingNotice(c);
        exec(c, "UPDATE Velmora..tbKidneyDischargeNotice SET Remarks = ?, DischargeNurse = ? WHERE IdNum = ?",
             { remarks, kNurse, admission });
        exec(c, "UPDATE PASSWORD..tbPasswordMaster SET FirstName = 'MARIA CONCEPCION', "
                "LastName = 'DELA CRUZ-VILLANUEVA' WHERE EMPLOYEEID = '1001'");
    });
    QVERIFY(run.main);
    QVERIFY(!admission.isEmpty());
    MessageScript messages;
    ModalScript modal;
    modal.then(pickNotice(admission));
    modal.then(typedInto<frmClearPatient>([&](frmClearPatient* w) {
        QCOMPARE(w->txtAdmNo->text(), admission);
        // the order's remarks whole, in sight without scrolling
        QCOMPARE(w->txtRemarks->toPlainText(), remarks);
        QCOMPARE(w->txtRemarks->verticalScrollBar()->maximum(), 0);
        const QRect screen = w->screen()->availableGeometry();
        // as large as it shows, it fits the screen (where it stands is the
        // window manager's placing)
        QVERIFY2(w->frameGeometry().width() <= screen.width() && w->frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("window %1 x %2 on a screen of %3 x %4")
                                .arg(w->frameGeometry().width()).arg(w->frameGeometry().height())
                                .arg(screen.width()).arg(screen.height())));
        QCOMPARE(w->txtDischargeNurse->text(), kNurse);
        QVERIFY2(shownWhole(w->txtDischargeNurse),
                 qPrintable(QStringLiteral("%1 px wide, text %2 px, min %3").arg(w->txtDischargeNurse->width())
                                .arg(w->txtDischargeNurse->fontMetrics().horizontalAdvance(kNurse))
                                .arg(w->txtDischargeNurse->minimumWidth())));
        QVERIFY(w->txtClearedBy->text().contains(QStringLiteral("DELA CRUZ-VILLANUEVA")));
        QVERIFY2(shownWhole(w->txtClearedBy), qPrintable(w->txtClearedBy->text()));
        QVERIFY(shownWhole(w->txtDoctor));
        saveScreenShot(w, "TARQUEL_DISCHARGE_SCREENSHOTS", "clear-patient-long-texts.png");
        // the nurse's remarks typed where the window starts, then Save
        QCOMPARE(keyTarget(), static_cast<QWidget*>(w->txtClearRemarks));
        typeKeys(QStringLiteral("Cleared after the last session"));
        messages.expect(DischargeNotices::ClearedMessage);
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    QVERIFY(chooseMenu(QStringLiteral("Maintenance"), QStringLiteral("Discharge Notice")));
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.rows("SELECT UserId, ClearRemarks, Remarks, DischargeNurse FROM Velmora..tbKidneyDischargeNotice "
                      "WHERE IdNum = ? AND ClearDate IS NOT NULL",
                      { admission }),
             QStringList{ QStringLiteral("1001|Cleared after the last session|%1|%2").arg(remarks, kNurse) });
}

void TestDischargeNoticeRoad::characterKeepsClearOfTheWindowAtWork_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("patient's ledger") << "ledger";
    QTest::newRow("assessment") << "assessment";
    QTest::newRow("receivable entry") << "receivable";
    QTest::newRow("discharge order") << "discharge order";
}

void TestDischargeNoticeRoad::characterKeepsClearOfTheWindowAtWork()
{
    QFETCH(QString, window);
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = run.scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND BillingDate IS NULL AND RoomID IS NOT NULL ORDER BY IdNum")
                                  .toString();
    QVERIFY(!admission.isEmpty());
    if (window == QLatin1String("ledger")) {
        QVERIFY(choosePatient(admission));
    } else if (window == QLatin1String("discharge order")) {
        QVERIFY(openPatient(admission));
    }
    agent::Character* merlin = announced(run.main);
    QVERIFY(merlin);
    QVERIFY(merlin->requestLog().contains(QStringLiteral("MoveTo 650,450")));

    // What the character covers of the window at work once it has settled.
    QStringList covered;
    bool inSight = false;
    const auto look = [&](QWidget* w) {
        QVERIFY(waitUntil([&] {
            const QRect r = characterOnScreen(merlin);
            inSight = !r.isNull();
            covered = inSight ? controlsUnder(w, r) : QStringList();
            return inSight && covered.isEmpty();
        }, 3000));
    };
    MessageScript messages;
    messages.acceptAll(ui::vbYes);
    ModalScript modal;
    if (window == QLatin1String("ledger")) {
        QVERIFY(chooseMenu(QStringLiteral("Patient's Ledger")));
        QVERIFY(waitUntil([] { return ui::Forms::isLoaded<frmLedger>(); }));
        frmLedger* l = ui::Forms::get<frmLedger>();
        QVERIFY(QTest::qWaitForWindowActive(l));
        look(l);
        l->close();
    } else if (window == QLatin1String("assessment")) {
        modal.then(typedInto<frmAssessment>([&](frmAssessment* w) { look(w); }, true));
        typeKeys(QStringLiteral("<Ctrl+A>"));
    } else if (window == QLatin1String("receivable")) {
        modal.then(typedInto<frmReceivable>([&](frmReceivable* w) { look(w); }, true));
        typeKeys(QStringLiteral("<Ctrl+R>"));
    } else {
        modal.then(typedInto<frmHBPS>([&](frmHBPS* w) { look(w); }, true));
        typeKeys(QStringLiteral("<F9>"));
    }
    QVERIFY(modal.allConsumed());
    QVERIFY2(inSight, "the character went out of sight though the screen has room beside the window");
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral(", "))));
}

TARQUEL_ROAD_TEST_MAIN(TestDischargeNoticeRoad)
#include "tst_dischargeNoticeRoad.moc"
