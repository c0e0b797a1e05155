// No two controls of a window share a mnemonic, across the small windows and dialogs.
#include "TestSupport.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/LoginDialog.h"
#include "platform/components/SettingsPasswordDialog.h"
#include "requests/frmRemarks.h"
#include "shell/frmCensus.h"
#include "shell/frmReportRange.h"
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>

using namespace testsupport;

using Make = std::function<std::unique_ptr<QWidget>()>;
// Checks that no two controls of a window share a mnemonic. Each data row holds a factory that
// builds a new window, and the test shows it, waits until it is exposed, then asks sharedMnemonics
// for clashes, failing with the joined list. Make is declared as a metatype so it can serve as a
// test-data column.
Q_DECLARE_METATYPE(Make)

class TestMnemonics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void noneShared_data();
    void noneShared();
};

void TestMnemonics::noneShared_data()
{
    QTest::addColumn<Make>("make");
    // Static, so the user outlives every log-in dialog built from it.
    static components::CurrentUser user;
    QTest::newRow("log-in, database section open") << Make([] {
        auto d = std::make_unique<components::LoginDialog>(&user);
        // The database section is opened so that its controls take part in the check too.
        d->cmdDatabase->setChecked(true);
        return std::unique_ptr<QWidget>(std::move(d));
    });
    QTest::newRow("rights-settings password")
        << Make([] { return std::unique_ptr<QWidget>(new components::SettingsPasswordDialog()); });
    QTest::newRow("remarks") << Make([] { return std::unique_ptr<QWidget>(new frmRemarks()); });
    QTest::newRow("report range") << Make([] { return std::unique_ptr<QWidget>(new frmReportRange()); });
    QTest::newRow("census") << Make([] { return std::unique_ptr<QWidget>(new frmCensus()); });
}

void TestMnemonics::noneShared()
{
    QFETCH(Make, make);
    std::unique_ptr<QWidget> w = make();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QStringList shared = sharedMnemonics(w.get());
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join("; ")));
}

QTEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
