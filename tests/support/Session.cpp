#include "Session.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ListGeneric.h"
#include "platform/components/KeyPressComponent.h"
#include "platform/components/ListDrugs.h"
#include "platform/components/LoginDialog.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/ConfinementInquiry.h"
#include "platform/components/ConfinementResultInquiry.h"
#include "platform/components/RequestInquiry.h"
#include "platform/components/LabResultViewer.h"
#include "platform/components/ResultInquiry.h"
#include "platform/ui/Forms.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "treatment/record/HemoMain.h"
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

namespace testsupport {

ModalScript::Step logIn(const QString& employee, const QString& password, int tries)
{
    return [=](QDialog* d) {
        auto* dlg = qobject_cast<components::LoginDialog*>(d);
        if (!dlg) {
            QTest::qFail("the log-in dialog was expected", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        dlg->optEmbedded->setChecked(true);
        for (int i = 0; i < tries; ++i) {
            dlg->txtEmployeeID->setText(employee);
            dlg->txtPassword->setText(password);
            dlg->cmdOK->click();
            if (dlg->result() == QDialog::Accepted || dlg->failedTries() >= components::CurrentUser::MaxTries)
                break;
        }
        return dlg->result();
    };
}

ModalScript::Step cancelLogIn()
{
    return [](QDialog* d) {
        auto* dlg = qobject_cast<components::LoginDialog*>(d);
        if (!dlg) {
            QTest::qFail("the log-in dialog was expected", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        dlg->cmdCancel->click();
        return dlg->result();
    };
}

frmMain* startSignedIn()
{
    ModalScript modal;
    modal.then(logIn(QStringLiteral("1001"), QStringLiteral("nurse123")));
    MessageScript messages;
    return frmMain::Start();
}

bool saveScreenShot(QWidget* w, const char* folderVariable, const QString& name)
{
    const QString dir = qEnvironmentVariable(folderVariable);
    if (dir.isEmpty())
        return true;
    QTest::qWait(300);
    return screenShot(w).save(QDir(dir).filePath(name), "PNG");
}

DemoRun::DemoRun() : m_db(true)
{
    QStandardPaths::setTestModeEnabled(true);
    Global::DataFolder = m_db.dir();
    main = startSignedIn();
    if (!main)
        return;
    main->resize(1280, 800);
    main->showMaximized();
    if (!QTest::qWaitForWindowExposed(main))
        main = nullptr;
}

DemoRun::~DemoRun()
{
    ui::Forms::unloadAll();
    Global::ReleaseSession();
}

QPixmap screenShot(QWidget* w)
{
    return QGuiApplication::platformName() == QLatin1String("xcb") ? w->screen()->grabWindow(0) : w->grab();
}

DemoCopy::DemoCopy()
{
    static TestDb demo(true);
    const QDir from(demo.dir());
    for (const QString& f : from.entryList({ QStringLiteral("*.db") }, QDir::Files))
        QFile::copy(from.filePath(f), QDir(m_dir.path()).filePath(f));
    m_conn = hisdb::openEmbedded(m_dir.path());
}

DemoCopy::~DemoCopy() = default;

QVariant DemoCopy::scalar(const QString& sql, const QVariantList& params)
{
    db::Recordset rs = m_conn->Execute(sql, params);
    return rs.EOF_() ? QVariant() : rs.Value(0);
}

Session::Session(TestDb& db, const QString& employee) : Session(db.conn(), db.dir(), employee) {}
Session::Session(DemoCopy& db, const QString& employee) : Session(db.conn(), db.dir(), employee) {}

Session::Session(db::Connection& conn, const QString& dataDir, const QString& employee)
{
    Global::DataFolder = dataDir;
    Global::CurrentUser = std::make_unique<components::CurrentUser>();
    if (!Global::CurrentUser->AttachSession(&conn, employee))
        QTest::qFail(qPrintable(QStringLiteral("no employee %1 in the test database").arg(employee)), __FILE__,
                     __LINE__);
    Global::DbConnection = &conn;
    Global::PasswordDeptCode = QStringLiteral("9");
    Global::UnitCode = QStringLiteral("TQ");
    Global::AppTitle = QStringLiteral("Visual Ravlin - Tarquel");
    Global::SlipSuffix = QStringLiteral("K");
    Global::PatientSearch = std::make_unique<components::PatientSearch>();
    QString reserved;
    Global::PatientSearch->InitConnection(Global::CurrentUser->SQLConnection(), reserved);
    Global::RequestInquiry = std::make_unique<components::RequestInquiry>();
    Global::ConfinementInquiry = std::make_unique<components::ConfinementInquiry>();
    Global::ConfinementResultInquiry = std::make_unique<components::ConfinementResultInquiry>();
    Global::HemoMain = std::make_unique<HemoMain>();
    Global::HemoMain->SQLConnection(&conn);
    // results tabs: the result inquiry, the laboratory viewer, the doctors' look-up
    // and the hospital's heading of the reports
    Global::ResultInquiry = std::make_unique<components::ResultInquiry>();
    Global::LabViewer = std::make_unique<components::LabResultViewer>();
    Global::CodeSearch = std::make_unique<components::CodeSearch>();
    Global::CodeSearch->Connection(&Global::CurrentUser->SQLConnection());
    db::Recordset site = conn.Execute(QStringLiteral("SELECT company, Address1 FROM PATIENT_DATA..tbhospitalInfo"));
    Global::HospitalName = site.EOF_() ? QString() : site.Text(QStringLiteral("company"));
    Global::HospitalAddress = site.EOF_() ? QString() : site.Text(QStringLiteral("Address1"));
    // The look-up components of charge posting, on the test connection.
    Global::DrugMaster = std::make_unique<components::DrugMaster>();
    Global::DrugMaster->attach(&conn);
    Global::DrugList = std::make_unique<components::ListDrugs>();
    Global::DrugList->attach(&conn);
    // The pharmacy entry's pick list, by the site's generic-name setting.
    if (Global::ByGeneric)
        Global::DrugPicker = std::make_unique<components::ListGeneric>();
    else
        Global::DrugPicker = std::make_unique<components::ListDrugs>();
    Global::DrugPicker->attach(&conn);
    Global::KeyPressHelper = std::make_unique<components::KeyPressComponent>();
}

Session::~Session() { Global::ReleaseSession(); }

} // namespace testsupport
