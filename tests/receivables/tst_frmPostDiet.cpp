// "Post New Diet" over the workstation's patient, on the demo data: the diet is
// found through the code search's diet listing (its code, else its pick list)
// with its remarks, and saved with its code; a text that finds no diet is never
// saved under an earlier diet's code; Cancel writes nothing. With
// TARQUEL_RECEIVABLES_SCREENSHOTS set to a folder the window is saved there.
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/frmPostDiet.h"
#include "platform/ui/TextBox.h"
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestFrmPostDiet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void foundDietIsSaved();
    void dietCodeFindsTheDietWithItsRemarks();
    void textWithoutDietIsRefused();
    void cancelWritesNothing();
    void escapeKeepsATypedDiet_data();
    void escapeKeepsATypedDiet();
    void typedLettersAreUpperCased();

private:
    int orders() { return m_db->scalar("SELECT COUNT(*) FROM STATION..tbNurseDiet").toInt(); }
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<frmPostDiet> m_w;
    QString m_diet;   // the workstation's diet box
};

void TestFrmPostDiet::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
    m_diet = "Regular diet";
    m_w = std::make_unique<frmPostDiet>("250185", "104606", m_diet, [this](const QString& d) { m_diet = d; });
    m_w->show();
}

void TestFrmPostDiet::cleanup()
{
    m_w.reset();
    m_session.reset();
    m_db.reset();
}

void TestFrmPostDiet::foundDietIsSaved()
{
    QCOMPARE(m_w->txtOldDiet->text(), QStringLiteral("Regular diet"));
    // A text that is no diet code opens the code search's diet list on the
    // diets it begins; the diet picked there comes with its own remarks.
    QStringList offered;
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* list = qobject_cast<components::PickListDialog*>(d);
        if (!list)
            return int(QDialog::Rejected);
        for (int r = 1; r < list->grdList->Rows(); ++r)
            offered << list->grdList->TextMatrix(r, 1);
        list->cmdSelect_Click();
        return list->result();
    });
    m_w->txtNewDiet->setText("renal diet, low");
    QTest::keyClick(m_w->txtNewDiet, Qt::Key_Return);
    QVERIFY(modal.allConsumed());
    QCOMPARE(offered, QStringList{ "RDLK" });
    QCOMPARE(m_w->txtNewDiet->text(), QStringLiteral("Renal diet, low potassium"));
    QCOMPARE(m_w->txtDietCode->text(), QStringLiteral("RDLK"));
    QCOMPARE(m_w->txtRemarks->toPlainText(),
             m_db->scalar("SELECT Remarks FROM BUILD_FILE..tbCoDiet WHERE DietID = 'RDLK'").toString());
    QVERIFY(!m_w->txtRemarks->toPlainText().isEmpty());
    // the remarks offered may be changed before saving
    m_w->txtRemarks->setPlainText("no bananas");
    m_w->chkExtraMeal->setChecked(true);
    saveScreenShot(m_w.get(), "TARQUEL_RECEIVABLES_SCREENSHOTS", "post-diet.png");
    m_w->Command1[0]->click();
    QCOMPARE(m_w->result(), int(QDialog::Accepted));
    QCOMPARE(m_db->scalar("SELECT IdNum || '|' || HospNum || '|' || DietCode || '|' || Remarks || '|' || ExtraMeal "
                          "FROM STATION..tbNurseDiet").toString(),
             QStringLiteral("250185|104606|RDLK|no bananas|Y"));
    QCOMPARE(m_diet, QStringLiteral("Renal diet, low potassium"));
}

void TestFrmPostDiet::dietCodeFindsTheDietWithItsRemarks()
{
    // the exact code finds the diet without a list; its remarks replace what the box held
    m_w->txtRemarks->setPlainText("typed before");
    m_w->txtNewDiet->setText("rd");
    QTest::keyClick(m_w->txtNewDiet, Qt::Key_Return);
    QCOMPARE(m_w->txtNewDiet->text(), QStringLiteral("Renal diet"));
    QCOMPARE(m_w->txtDietCode->text(), QStringLiteral("RD"));
    QCOMPARE(m_w->txtRemarks->toPlainText(),
             m_db->scalar("SELECT Remarks FROM BUILD_FILE..tbCoDiet WHERE DietID = 'RD'").toString());
    m_w->Command1[0]->click();
    QCOMPARE(m_db->scalar("SELECT DietCode || '|' || Remarks FROM STATION..tbNurseDiet").toString(),
             "RD|" + m_db->scalar("SELECT Remarks FROM BUILD_FILE..tbCoDiet WHERE DietID = 'RD'").toString());
}

void TestFrmPostDiet::textWithoutDietIsRefused()
{
    m_w->txtNewDiet->setText("RD");
    QTest::keyClick(m_w->txtNewDiet, Qt::Key_Return);
    QCOMPARE(m_w->txtDietCode->text(), QStringLiteral("RD"));
    m_w->txtNewDiet->setText("NO SUCH DIET");
    // the list would offer nothing for the text: it is not shown, and the
    // window says so once, in its own words
    MessageScript messages;
    messages.expect("Invalid Diet Name!");
    m_w->Command1[0]->click();
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.texts(), QStringList{ QStringLiteral("Invalid Diet Name!") });
    QCOMPARE(orders(), 0);
    QCOMPARE(m_diet, QStringLiteral("Regular diet"));
}

void TestFrmPostDiet::cancelWritesNothing()
{
    m_w->txtNewDiet->setText("RD");
    MessageScript messages;
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
    m_w->Command1[1]->click();
    QVERIFY(messages.allConsumed());
    QCOMPARE(m_w->result(), int(QDialog::Rejected));
    QCOMPARE(orders(), 0);
}

// Escape with a new diet typed asks, Cancel the default, and keeps it; with
// nothing typed it closes at once.
void TestFrmPostDiet::escapeKeepsATypedDiet_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing typed") << "";
    QTest::newRow("a diet typed") << "RD";
}

void TestFrmPostDiet::escapeKeepsATypedDiet()
{
    QFETCH(QString, typed);
    m_w->txtNewDiet->setText(typed);
    MessageScript messages;
    if (!typed.isEmpty())
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    QTest::keyClick(m_w.get(), Qt::Key_Escape);
    QVERIFY(messages.allConsumed());
    QCOMPARE(m_w->isVisible(), !typed.isEmpty());
    if (!typed.isEmpty()) {
        QCOMPARE(messages.seen().first().style, int(ui::vbQuestion + ui::vbOKCancel + ui::vbDefaultButton2));
        QCOMPARE(m_w->txtNewDiet->text(), typed);
    }
    QCOMPARE(orders(), 0);
}

void TestFrmPostDiet::typedLettersAreUpperCased()
{
    m_w->txtNewDiet->setFocus();
    QTest::keyClicks(m_w->txtNewDiet, "soft");
    QCOMPARE(m_w->txtNewDiet->text(), QStringLiteral("SOFT"));
}

QTEST_MAIN(TestFrmPostDiet)
#include "tst_frmPostDiet.moc"
