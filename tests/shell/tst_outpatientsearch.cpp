// The out-patient registration lookup and its picker.
#include "TestSupport.h"
#include "shell/Global.h"
#include "shell/clsOutpatientSearch.h"
#include "shell/frmRegisteredOPD.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// Seeds three patients and four visits that the tests below depend on: H0001 has a current visit,
// 120305A, and an older one, 120301A, that was discharged and billed; H0002 is a walk-in with no
// details; H0003 has one current visit. Visits 120306B and 120306C share the prefix 120306.
void addRegistrations(db::Connection& c)
{
    // Each row follows the column order of the INSERT below. H0002 leaves every field after Sex
    // null, and the walk-in test reads those back as empty strings.
    const QVariantList patients[] = {
        { "H0001", "DELA CRUZ", "JUAN", "SANTOS", "M", "1960-07-01", "2", "12 Rizal St.", "San Roque", "Velmora", "Laguna" },
        { "H0002", "O'NEIL", "MARY", QVariant(), "F", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant() },
        { "H0003", "DELA CRUZ", "ANA", "REYES", "F", "1975-02-14", "1", "3 Mabini St.", "Poblacion", "Velmora", "Laguna" },
    };
    for (const QVariantList& p : patients)
        testsupport::exec(c, QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                 "BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                  p);
    // Only 120301A has a discharge and billing date, and only it drops out of the picker's list
    // while "current only" is ticked. 120306B has a null account, company and age.
    const QVariantList visits[] = {
        { "120305A", "H0001", "H0001", "O", "2012-03-05 14:07:00", QVariant(), QVariant(), "", "51" },
        { "120301A", "H0001", "ACME", "O", "2012-03-01 09:00:00", "2012-03-01 13:30:00", "2012-03-01 15:00:00",
          "ACME CORPORATION", "51" },
        { "120306B", "H0002", QVariant(), "W", "2012-03-06 08:15:00", QVariant(), QVariant(), QVariant(), QVariant() },
        { "120306C", "H0003", "H0003", "O", "2012-03-06 10:40:00", QVariant(), QVariant(), "", "37" },
    };
    for (const QVariantList& v : visits)
        testsupport::exec(c, QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AccountNum, PatientType, "
                                 "AdmDate, DcrDate, BillingDate, Company, Age) VALUES (?,?,?,?,?,?,?,?,?)"),
                  v);
}

// Returns the column's text from row 1 down, because row 0 holds the headers ("Adm. Date", "Adm
// #"). The result is empty when the grid has only its header row.
QStringList column(const ui::FlexGrid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, col);
    return out;
}

} // namespace

class TestOutpatientSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void commandText_data();
    void commandText();
    void oneRegistrationIsTakenWithoutThePicker_data();
    void oneRegistrationIsTakenWithoutThePicker();
    void unknownNumberOpensThePicker();
    void numberOfSeveralRegistrationsOpensThePicker();
    void cancelledPickerAnswersFalse();
    void apostropheInTheSearchText();
    void comboAloneDoesNotSearch();
    void demoRegistration();

private:
    // Created anew by init before each test function and destroyed by cleanup after it, so no test
    // sees another test's rows.
    std::unique_ptr<TestDb> m_db;
};

// The global connection is pointed at the seeded database so that clsOutpatientSearch and
// frmRegisteredOPD query it rather than a real one.
void TestOutpatientSearch::init()
{
    m_db = std::make_unique<TestDb>();
    addRegistrations(m_db->conn());
    Global::DbConnection = &m_db->conn();
}

// Forms are unloaded and the global pointer is cleared before the database is reset, so nothing is
// left pointing at the destroyed connection.
void TestOutpatientSearch::cleanup()
{
    ui::Forms::unloadAll();
    Global::DbConnection = nullptr;
    m_db.reset();
}

void TestOutpatientSearch::commandText_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    QTest::newRow("lookup") << "0" << "1" << "120305A" << "BILLING..spGlobal_RegisteredOPD '0','1', '120305A'";
    QTest::newRow("picker") << "1" << "0" << "DELA CRUZ" << "BILLING..spGlobal_RegisteredOPD '1','0', 'DELA CRUZ'";
    // The expected text doubles the apostrophe, so O'NEIL stays one quoted value instead of
    // closing the string early.
    QTest::newRow("apostrophe stays one value") << "1" << "0" << "O'NEIL"
                                                << "BILLING..spGlobal_RegisteredOPD '1','0', 'O''NEIL'";
}

void TestOutpatientSearch::commandText()
{
    QFETCH(QString, flag);
    QFETCH(QString, by);
    QFETCH(QString, text);
    QFETCH(QString, command);
    QCOMPARE(frmRegisteredOPD::spOutpatient(flag, by, text), command);
    // the text reads back as the same three values
    db::SpCall parsed;
    // Round trip: parsing the built command must give the same call that spOutpatientCall builds
    // from the same three values.
    QVERIFY(db::SpCall::parse(command, &parsed));
    QCOMPARE(parsed, frmRegisteredOPD::spOutpatientCall(flag, by, text));
}

void TestOutpatientSearch::oneRegistrationIsTakenWithoutThePicker_data()
{
    QTest::addColumn<QString>("number");
    // Each row checks only the properties it lists, so the shorter rows leave the other properties
    // unchecked.
    QTest::addColumn<QStringList>("expected"); // property=value
    QTest::newRow("current, not discharged")
        << "120305A"
        << QStringList{ "IDNumber=120305A", "HospitalNumber=H0001", "LastName=DELA CRUZ", "FirstName=JUAN",
                        "MiddleName=SANTOS", "AccountNum=H0001", "Company=", "AdmDate=03/05/2012",
                        "AdmTime=02:07PM", "DcrDate=", "DcrTime=", "BillingDate=", "Sex=M", "BirthDate=07/01/1960",
                        "Age=51", "HouseStreet=12 Rizal St.", "Barangay=San Roque", "Town=Velmora",
                        "Province=Laguna", "CivilStatus=2" };
    // Dates come back as MM/dd/yyyy and times as hh:mm with AM/PM. For example, a discharge at
    // 13:30 reads "01:30PM".
    QTest::newRow("old, discharged and billed")
        << "120301A"
        << QStringList{ "IDNumber=120301A", "AccountNum=ACME", "Company=ACME CORPORATION", "AdmDate=03/01/2012",
                        "AdmTime=09:00AM", "DcrDate=03/01/2012", "DcrTime=01:30PM", "BillingDate=03/01/2012" };
    // The number is typed in lower case and still yields 120306B. H0002's null CivilStatus reads
    // back as "1".
    QTest::newRow("walk-in without details")
        << "120306b"
        << QStringList{ "IDNumber=120306B", "LastName=O'NEIL", "MiddleName=", "AccountNum=", "Company=",
                        "BirthDate=", "Age=", "Town=", "CivilStatus=1" };
}

void TestOutpatientSearch::oneRegistrationIsTakenWithoutThePicker()
{
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    MessageScript msgs;
    ModalScript modal;
    clsOutpatientSearch& os = Global::OutpatientSearch();
    // Global::OutpatientSearch must hand back the same object on every call.
    QCOMPARE(&os, &Global::OutpatientSearch());
    QVERIFY(os.ValidatePatient(number));
    const QHash<QString, QString> got{
        { "IDNumber", os.IDNumber() }, { "HospitalNumber", os.HospitalNumber() }, { "LastName", os.LastName() },
        { "FirstName", os.FirstName() }, { "MiddleName", os.MiddleName() }, { "AccountNum", os.AccountNum() },
        { "Company", os.Company() }, { "AdmDate", os.AdmDate() }, { "AdmTime", os.AdmTime() },
        { "DcrDate", os.DcrDate() }, { "DcrTime", os.DcrTime() }, { "BillingDate", os.BillingDate() },
        { "Sex", os.Sex() }, { "BirthDate", os.BirthDate() }, { "Age", os.Age() },
        { "HouseStreet", os.HouseStreet() }, { "Barangay", os.Barangay() }, { "Town", os.Town() },
        { "Province", os.Province() }, { "CivilStatus", os.CivilStatus() } };
    for (const QString& e : expected) {
        // The name is the text before the first '='. The comparison rebuilds "name=value", so a
        // failure shows both whole strings.
        const QString name = e.section('=', 0, 0);
        QVERIFY2(got.contains(name), qPrintable(name));
        QCOMPARE(name + '=' + got.value(name), e);
    }
    // An exact single match is loaded without any dialog being shown.
    QCOMPARE(modal.shown(), 0);
}

void TestOutpatientSearch::unknownNumberOpensThePicker()
{
    // Recording makes every statement sent through the connection available from statementLog for
    // the checks at the end.
    m_db->conn().setRecording(true);
    MessageScript msgs;
    ModalScript modal;
    int rowAfterDown = 0;
    // The handler runs in place of the dialog's modal loop, and its return value becomes the
    // dialog's result. show() is needed so the simulated keys reach visible widgets.
    modal.then([&rowAfterDown](QDialog* d) {
        auto* f = static_cast<frmRegisteredOPD*>(d);
        f->show();
        // QCOMPARE and QVERIFY expand to a plain return on failure, which cannot compile inside a
        // lambda returning int, so the checks sit in an inner void lambda.
        [&] {
            QCOMPARE(f->windowTitle(), QStringLiteral("Registered Outpatients"));
            QCOMPARE(f->txtSearch->text(), QStringLiteral("1203"));
            QCOMPARE(f->cmbSearch->currentText(), QStringLiteral("Last Name"));
            QVERIFY(f->chkCurrent->isChecked());
            // taken as a last name, nothing is found
            QCOMPARE(f->grdTable->Rows(), 2);
            QCOMPARE(f->grdTable->Cols(), 6);
            QCOMPARE(f->grdTable->TextMatrix(0, 5), QStringLiteral("Adm. Date"));
            QVERIFY(!f->cmdSelect->isEnabled());
            // by admission number: current registrations only
            f->cmbSearch->setCurrentIndex(1);
            QTest::keyClick(f->txtSearch, Qt::Key_Return);
            QCOMPARE(column(f->grdTable, 1), (QStringList{ "120305A", "120306B", "120306C" }));
            QCOMPARE(f->grdTable->Cols(), 6);
            QCOMPARE(f->grdTable->TextMatrix(0, 1), QStringLiteral("Adm #"));
            QCOMPARE(f->grdTable->ColWidth(2), 2000);
            // The grid shows the admission as date and time with seconds. For example, 14:07
            // becomes "03/05/2012 2:07:00 PM".
            QCOMPARE(f->grdTable->TextMatrix(1, 5), QStringLiteral("03/05/2012 2:07:00 PM"));
            QVERIFY(f->cmdSelect->isEnabled());
            // all registrations at once when the box is unticked
            f->chkCurrent->click();
            QCOMPARE(column(f->grdTable, 1), (QStringList{ "120301A", "120305A", "120306B", "120306C" }));
        }();
        // Down from the box goes to the first row, whichever was current.
        f->grdTable->setRow(3);
        QTest::keyClick(f->txtSearch, Qt::Key_Down);
        rowAfterDown = f->grdTable->Row();
        // Return on the grid picks its current row, here row 1, which is 120301A once discharged
        // visits are listed.
        QTest::keyClick(f->grdTable, Qt::Key_Return);
        return f->result();
    });
    clsOutpatientSearch os;
    QVERIFY(os.ValidatePatient(QStringLiteral("1203")));
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(rowAfterDown, 1);
    QCOMPARE(os.IDNumber(), QStringLiteral("120301A"));
    QCOMPARE(os.DcrTime(), QStringLiteral("01:30PM"));
    const QStringList log = m_db->conn().statementLog();
    // The statements show the whole path: a failed lookup by number, the picker's search by last
    // name, then a fresh lookup of the picked number that loads its properties.
    QCOMPARE(log.first(), QStringLiteral("BILLING..spGlobal_RegisteredOPD '0','1','1203'"));
    QVERIFY(log.contains(QStringLiteral("BILLING..spGlobal_RegisteredOPD '1','0','1203'")));
    QCOMPARE(log.last(), QStringLiteral("BILLING..spGlobal_RegisteredOPD '0','1','120301A'"));
}

// "120306" matches two registrations, so no single one is taken and the picker opens. Row 2 in the
// admission-number list is 120306C.
void TestOutpatientSearch::numberOfSeveralRegistrationsOpensThePicker()
{
    MessageScript msgs;
    ModalScript modal;
    QStringList listed;
    modal.then([&listed](QDialog* d) {
        auto* f = static_cast<frmRegisteredOPD*>(d);
        f->cmbSearch->setCurrentIndex(1);
        QTest::keyClick(f->txtSearch, Qt::Key_Return);
        listed = column(f->grdTable, 1);
        f->grdTable->setRow(2);
        f->cmdSelect->click();
        return f->result();
    });
    clsOutpatientSearch os;
    QVERIFY(os.ValidatePatient(QStringLiteral("120306")));
    QCOMPARE(listed, (QStringList{ "120306B", "120306C" }));
    QCOMPARE(os.IDNumber(), QStringLiteral("120306C"));
    // Properties of the picked visit come from the master record too; ANA is H0003's first name.
    QCOMPARE(os.FirstName(), QStringLiteral("ANA"));
}

// Handlers are used in the order they were queued. The first ValidatePatient call finds 120305A
// directly, so the Close button and then Escape answer the two calls for "X".
void TestOutpatientSearch::cancelledPickerAnswersFalse()
{
    MessageScript msgs;
    ModalScript modal;
    modal.then([](QDialog* d) {
        static_cast<frmRegisteredOPD*>(d)->cmdClose->click();
        return d->result();
    });
    modal.then([](QDialog* d) {
        auto* f = static_cast<frmRegisteredOPD*>(d);
        f->show();
        QTest::keyClick(f->txtSearch, Qt::Key_Escape);
        return d->result();
    });
    clsOutpatientSearch os;
    QVERIFY(os.ValidatePatient(QStringLiteral("120305A")));
    QVERIFY(!os.ValidatePatient(QStringLiteral("X")));
    QVERIFY(!os.ValidatePatient(QStringLiteral("X")));
    QCOMPARE(modal.shown(), 2);
    // A cancelled pick returns false and keeps the properties loaded by the last successful
    // lookup, without showing any message.
    QCOMPARE(os.IDNumber(), QStringLiteral("120305A"));
    QVERIFY(msgs.seen().isEmpty());
}

void TestOutpatientSearch::apostropheInTheSearchText()
{
    MessageScript msgs;
    ModalScript modal;
    QStringList listed;
    modal.then([&listed](QDialog* d) {
        auto* f = static_cast<frmRegisteredOPD*>(d);
        // When the picker opens, it has already searched the given text as a last name.
        listed = column(f->grdTable, 2); // the first search: the text as a last name
        f->txtSearch->clear();
        // Lower case with trailing spaces still matches O'NEIL, so the search text is matched
        // regardless of case and with its trailing spaces ignored.
        QTest::keyClicks(f->txtSearch, QStringLiteral("o'n  "));
        QTest::keyClick(f->txtSearch, Qt::Key_Return);
        listed += column(f->grdTable, 2);
        // A double-click on the grid picks the current row, as Select does.
        Q_EMIT f->grdTable->DblClick();
        return f->result();
    });
    clsOutpatientSearch os;
    QVERIFY(os.ValidatePatient(QStringLiteral("O'NEIL")));
    QCOMPARE(listed, (QStringList{ "O'NEIL", "O'NEIL" }));
    QCOMPARE(os.IDNumber(), QStringLiteral("120306B"));
}

void TestOutpatientSearch::comboAloneDoesNotSearch()
{
    m_db->conn().setRecording(true);
    MessageScript msgs;
    ModalScript modal;
    int searchesAfterCombo = -1;
    // Counts the statements sent while only the combo changes, which must be none. A search runs
    // only on Return or a change of the check box.
    modal.then([this, &searchesAfterCombo](QDialog* d) {
        auto* f = static_cast<frmRegisteredOPD*>(d);
        const int before = int(m_db->conn().statementLog().size());
        f->cmbSearch->setCurrentIndex(1);
        searchesAfterCombo = int(m_db->conn().statementLog().size()) - before;
        return int(QDialog::Rejected);
    });
    // The form is opened directly with "DELA" as the text. Show returns the dialog's result.
    frmRegisteredOPD* f = ui::Forms::get<frmRegisteredOPD>();
    f->setPatientRecord(QStringLiteral("DELA"));
    f->Show();
    QCOMPARE(searchesAfterCombo, 0);
    // opened again: fresh, by last name, current only
    modal.then([](QDialog* d) {
        auto* f = static_cast<frmRegisteredOPD*>(d);
        // Returning 99 makes the comparison below fail unless the reopened form is back to last
        // name and current only.
        return f->cmbSearch->currentIndex() == 0 && f->chkCurrent->isChecked() ? int(QDialog::Rejected) : 99;
    });
    QCOMPARE(f->Show(), int(QDialog::Rejected));
    // The reopened form has searched "DELA" again by last name among current visits: 120305A and
    // 120306C, both DELA CRUZ.
    QCOMPARE(column(f->grdTable, 2), (QStringList{ "DELA CRUZ", "DELA CRUZ" }));
}

void TestOutpatientSearch::demoRegistration()
{
    // This database is built with true rather than by addRegistrations. The global connection is
    // pointed at it for this test only, and cleanup clears the pointer.
    TestDb demo(true);
    Global::DbConnection = &demo.conn();
    MessageScript msgs;
    ModalScript modal;
    // The smallest existing IdNum is taken from the data itself, so the test does not depend on
    // any particular number.
    const QString first = demo.scalar(QStringLiteral("SELECT min(IdNum) FROM PATIENT_DATA..tbOutPatient")).toString();
    clsOutpatientSearch os;
    QVERIFY(os.ValidatePatient(first));
    QCOMPARE(os.IDNumber(), first);
    QVERIFY(!os.LastName().isEmpty());
    QVERIFY(!os.AdmDate().isEmpty());
    QCOMPARE(modal.shown(), 0);
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestOutpatientSearch)
#include "tst_outpatientsearch.moc"
