#include "Session.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/LoginDialog.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/RequestInquiry.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

Session::Session(TestDb& db, const QString& employee)
{
    Global::DataFolder = db.dir();
    Global::CurrentUser = std::make_unique<components::CurrentUser>();
    if (!Global::CurrentUser->AttachSession(&db.conn(), employee))
        QTest::qFail(qPrintable(QStringLiteral("no employee %1 in the test database").arg(employee)), __FILE__,
                     __LINE__);
    Global::DbConnection = &db.conn();
    Global::PasswordDeptCode = QStringLiteral("9");
    Global::UnitCode = QStringLiteral("TQ");
    Global::AppTitle = QStringLiteral("Visual Ravlin - Tarquel");
    Global::SlipSuffix = QStringLiteral("K");
    Global::PatientSearch = std::make_unique<components::PatientSearch>();
    QString reserved;
    Global::PatientSearch->InitConnection(Global::CurrentUser->SQLConnection(), reserved);
    Global::RequestInquiry = std::make_unique<components::RequestInquiry>();
    Global::HemoMain = std::make_unique<HemoMain>();
    Global::HemoMain->SQLConnection(&db.conn());
}

Session::~Session() { Global::ReleaseSession(); }

} // namespace testsupport
