// tarquel-test: on-screen
// Discharge notices on the running program, by keys: the clearance shows the
// discharge order's remarks and the nurses' names whole and clears the patient
// with the remarks typed.
// With TARQUEL_DISCHARGE_SCREENSHOTS set to a folder the clearance is saved there.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "receivables/DischargeNotices.h"
#include "receivables/frmClearPatient.h"
#include "receivables/frmDischargeNotice.h"
#include "shell/frmMain.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidgetItem>

using namespace testsupport;

class TestDischargeNoticeRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clearanceShowsTheOrderWhole();
};

namespace {

const QString kRemarks = QStringLiteral(
    "FOR DISCHARGE AFTER THE LAST SESSION TODAY; BRING HOME THE EPO SCHEDULE AND RETURN ON MONDAY FOR THE FISTULA");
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

} // namespace

void TestDischargeNoticeRoad::clearanceShowsTheOrderWhole()
{
    QString admission;
    DemoRun run([&](db::Connection& c) {
        admission = pendingNotice(c);
        exec(c, "UPDATE Velmora..tbKidneyDischargeNotice SET Remarks = ?, DischargeNurse = ? WHERE IdNum = ?",
             { kRemarks, kNurse, admission });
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
        QCOMPARE(w->txtRemarks->toPlainText(), kRemarks);
        QCOMPARE(w->txtRemarks->verticalScrollBar()->maximum(), 0);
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
             QStringList{ QStringLiteral("1001|Cleared after the last session|%1|%2").arg(kRemarks, kNurse) });
}

TARQUEL_ROAD_TEST_MAIN(TestDischargeNoticeRoad)
#include "tst_dischargeNoticeRoad.moc"
