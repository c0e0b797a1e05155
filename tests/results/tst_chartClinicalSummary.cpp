// The clinical summary of the workstation's chart: the tab's personal data and
// confinement list, and the document composed for one confinement, with its own
// patient component so that the workstation's patient stays where it is.
#include "ChartFixture.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/ConfinementInquiry.h"
#include "platform/components/ConfinementResultInquiry.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "results/ClinicalSummary.h"
#include "shell/Global.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace testsupport;
using Kind = PatientTypes::Kind;
using ClinicalSummary::Run;

namespace {

// Splits on '\n' because QTextEdit's plain text separates paragraphs that way, so each entry is
// one paragraph of the composed document.
QStringList lines(const QTextEdit* box) { return box->toPlainText().split(QLatin1Char('\n')); }

// The line of the document that starts with `prefix`, "" when none does.
QString lineStarting(const QTextEdit* box, const QString& prefix)
{
    // The first matching line wins, so each prefix the tests ask for must be unique in the
    // document; "Admitting Doctor" and "Admitting Diagnosis" differ only after their shared first
    // word.
    for (const QString& l : lines(box))
        if (l.startsWith(prefix))
            return l;
    return QString();
}

// Builds a recordset in memory from field names and rows; each row's values line up with `fields`
// by position.
db::Recordset records(const QStringList& fields, const QVector<QVector<QVariant>>& rows) { return { fields, rows }; }

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data feeds the slot of the same name
// one row at a time.
class TestChartClinicalSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void centred_data();
    void centred();
    void sexText_data();
    void sexText();
    void kindOfConfinement_data();
    void kindOfConfinement();
    void documentWithoutPatientBlock();
    void medicationAndExaminationRows();
    void confinementPeriods();
    void tabShowsThePatientOfTheHospitalNumber();
    void patientWithoutConfinements();
    void documentForOnePatientAfterAnother();
    void blankAdmissionNumberDoesNothing();
    void exitButtonAsks();

private:
    // Declared before m_session, so the session is destroyed first and never outlives the database
    // it was made on.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

// Runs once for the whole class, so every test reads the same seeded chart data; the session is
// built only after seeding, over the same database.
void TestChartClinicalSummary::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    fixture::seedChart(m_db->conn());
    m_session = std::make_unique<Session>(*m_db);
}

// Runs after every test, so each test opens a fresh workstation form instead of inheriting another
// test's tab, grid or document.
void TestChartClinicalSummary::cleanup() { ui::Forms::unload<frmFinal>(); }

void TestChartClinicalSummary::centred_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("blanks");
    // Blanks are the column minus half the trimmed length, with a half-way result going to the
    // even neighbour: 40 − 5/2 = 37.5 gives 38, 40 − 7/2 = 36.5 gives 36, and 70 − 16/2 = 62.
    QTest::newRow("odd length, half down to even") << "Abcde" << 40 << 38;
    QTest::newRow("odd length, half up to even") << "Abcdefg" << 40 << 36;
    QTest::newRow("the title") << "Clinical Summary" << 70 << 62;
    QTest::newRow("trimmed first") << "  Abcde  " << 40 << 38;
    QTest::newRow("nothing") << "" << 40 << 40;
}

void TestChartClinicalSummary::centred()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(int, blanks);
    // The expected value is blanks plus the trimmed text, so Centred trims before counting and
    // adds no blanks after the text.
    QCOMPARE(ClinicalSummary::Centred(text, column), QString(blanks, ' ') + text.trimmed());
}

void TestChartClinicalSummary::sexText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    // The code is matched without regard to case; any other letter, or none, gives an empty text
    // rather than a default.
    QTest::newRow("M") << "M" << "Male";
    QTest::newRow("m") << "m" << "Male";
    QTest::newRow("F") << "F" << "Female";
    QTest::newRow("f") << "f" << "Female";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("other") << "U" << "";
}

void TestChartClinicalSummary::sexText()
{
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(ClinicalSummary::SexText(code), shown);
}

void TestChartClinicalSummary::kindOfConfinement_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("visit");
    // In these rows a number ending in an upper-case B, with surrounding blanks ignored, is an
    // out-patient visit; a lower-case b is not.
    QTest::newRow("admission") << "5001" << false;
    QTest::newRow("visit") << "7001B" << true;
    QTest::newRow("visit with blanks") << " 7001B  " << true;
    QTest::newRow("lower-case b") << "7001b" << false;
}

void TestChartClinicalSummary::kindOfConfinement()
{
    QFETCH(QString, number);
    QFETCH(bool, visit);
    QCOMPARE(ClinicalSummary::IsOutPatientVisit(number), visit);
}

// A confinement that is not found: the heading, then straight the sections; a
// section without records leaves only its line break, and nothing follows CT.
void TestChartClinicalSummary::documentWithoutPatientBlock()
{
    // No patient is passed and the section callback returns an empty recordset for every kind, so
    // only the heading and the section breaks remain.
    const QList<Run> doc = ClinicalSummary::Compose("ACME", "Main St", "", "", std::nullopt,
                                                    [](const QString&) { return db::Recordset(); });
    const QString nl = ClinicalSummary::NewLine;
    // Run fields in order are text, font name, size, colour and a flag. The heading takes five
    // runs: a leading break, the company centred at 40 (38 blanks for four letters), the address
    // (36 blanks for seven), the title centred at 70, and a blank line; the rest are the empty
    // sections.
    const QList<Run> expected = {
        { nl, "Arial", 14, ClinicalSummary::Blue, false },
        { QString(38, ' ') + "ACME" + nl, "Courier New", 10, 0, false },
        { QString(36, ' ') + "Main St" + nl, "Courier New", 10, 0, false },
        { QString(62, ' ') + "Clinical Summary" + nl, "Monotype Corsiva", 14, ClinicalSummary::Blue, false },
        { nl, "Arial", 14, ClinicalSummary::Blue, false },
        { nl, "Arial", 14, ClinicalSummary::Blue, true },
        { nl, "Arial", 14, ClinicalSummary::Blue, true },
        { nl, "Arial", 14, ClinicalSummary::Blue, true },
    };
    // Compares the count and every field of every run, so an extra or missing run fails here too.
    QCOMPARE(doc, expected);
}

void TestChartClinicalSummary::medicationAndExaminationRows()
{
    const QStringList med = { "TransDate", "Drug Name", "Dosage", "Quantity" };
    const QStringList exam = { "Examination", "Exam. Date", "INTERPRETATION" };
    // The callback receives the section kind; "1" feeds medications and "4" the CT examinations,
    // the same kinds ConfinementResultInquiry is asked for in confinementPeriods.
    const QList<Run> doc = ClinicalSummary::Compose("", "", "", "", std::nullopt, [&](const QString& kind) {
        if (kind == "1")
            return records(med, { { QVariant(), "SKIPPED", "1 mg", "1" }, { "01/10/2026", "EPOETIN", "4000 IU", "2" } });
        if (kind == "4")
            return records(exam, { { "CT ABDOMEN", "01/10/2026", QVariant() } });
        return db::Recordset();
    });
    const QString nl = ClinicalSummary::NewLine;
    // Index 5 is the first run after the five heading runs, a position that holds only because no
    // patient block is composed.
    QCOMPARE(doc[5], (Run{ "Medications :" + nl, "Arial", 10, ClinicalSummary::Blue, true }));
    // the header has no line break: the first row continues its line
    const Run header = doc[6];
    // 7 + 13 + 10 + 25 + 6 + 19 + 5 = 85: the column titles padded to their widths.
    QCOMPARE(header.text.size(), 85);
    QCOMPARE(header.text, QString(7, ' ') + "Rx Date      " + "Brand Name" + QString(25, ' ') + "Dosage" + QString(19, ' ')
                              + "Qty  ");
    // the record without a date wrote nothing; the other is one row of 78 characters
    const Run row = doc[7];
    // Widths traced: date 10 + 3 blanks, drug name padded to 30 (7 + 23), 5 blanks then dosage
    // padded to 20 (7 + 13), 5 blanks then quantity "2  " and 2 more blanks, 78 characters before
    // the line break.
    QCOMPARE(row.text, "01/10/2026" + QString(3, ' ') + "EPOETIN" + QString(23, ' ') + QString(5, ' ') + "4000 IU"
                           + QString(13, ' ') + QString(5, ' ') + "2  " + "  " + nl);
    // The line break is subtracted by its own size so the check does not depend on what NewLine
    // holds.
    QCOMPARE(row.text.size() - nl.size(), 78);
    QCOMPARE(row.fontName, QStringLiteral("Courier New"));
    QCOMPARE(doc[8], (Run{ nl, "Arial", 14, ClinicalSummary::Blue, true }));   // end of medications
    // the CT section: title, the exam line, its (empty) interpretation and an empty line
    const int ct = doc.size() - 4;
    QCOMPARE(doc[ct].text, "CT-Scan Examinations :" + nl);
    // The exam line is ten blanks, the exam name, one blank and the date, in Arial 8 blue.
    QCOMPARE(doc[ct + 1], (Run{ QString(10, ' ') + "CT ABDOMEN 01/10/2026" + nl, "Arial", 8, ClinicalSummary::Blue, false }));
    // The null interpretation still writes a line break, in colour 0.
    QCOMPARE(doc[ct + 2], (Run{ nl, "Arial", 8, 0, false }));
    QCOMPARE(doc[ct + 3], (Run{ nl, "Arial", 8, 0, false }));
}

void TestChartClinicalSummary::confinementPeriods()
{
    // The inquiries are given a connection string rather than the connection object.
    const QString cs = m_db->conn().ConnectionString();
    components::ConfinementInquiry inquiry;
    // With a null QDateTime no admission date limits the result, so both of the patient's visits
    // come back.
    db::Recordset all = inquiry.GetConfinementPeriod(cs, "H3", QDateTime());
    QCOMPARE(all.RecordCount(), 2);   // the visit of today and the one before, latest first
    QCOMPARE(all.Text("Admision No."), QStringLiteral("7001B"));
    // Dates come back as text, month/day/year with a 12-hour clock.
    QCOMPARE(all.Text("Admision Date/Time"), QStringLiteral("01/14/2026 07:45:00 AM"));
    QVERIFY(all.IsNull("Discharged Date/Time"));
    QCOMPARE(all.Text("Room"), QStringLiteral("OPD"));
    // up to an admission date: later confinements are left out
    db::Recordset upTo = inquiry.GetConfinementPeriod(cs, "H1", QDate(2025, 6, 1).startOfDay());
    QCOMPARE(upTo.RecordCount(), 1);
    QCOMPARE(upTo.Text("Admision No."), QStringLiteral("5002"));
    QCOMPARE(upTo.Text("Room"), QStringLiteral("205"));
    // An unknown hospital number gives an empty recordset, but an unusable connection string
    // throws DbError.
    QVERIFY(inquiry.GetConfinementPeriod(cs, "H9", QDateTime()).EOF_());
    QVERIFY_THROWS_EXCEPTION(db::DbError, inquiry.GetConfinementPeriod("no such connection", "H1", QDateTime()));

    components::ConfinementResultInquiry results;
    db::Recordset xray = results.GetConfinementResults(cs, "5001", "2");   // not released yet
    QVERIFY(xray.EOF_());
    db::Recordset ct = results.GetConfinementResults(cs, "5001", "4");
    QCOMPARE(ct.Text("Examination"), QStringLiteral("CT ABDOMEN"));
    QCOMPARE(ct.Text("Exam. Date"), QStringLiteral("01/10/2026"));
    db::Recordset meds = results.GetConfinementResults(cs, "5001", "1");
    QCOMPARE(meds.RecordCount(), 2);
    // The undated charge is ordered first, so the test reads it before moving to the dated one.
    QVERIFY(meds.IsNull("TransDate"));   // a charge without a date comes first
    QCOMPARE(meds.Text("Quantity"), QStringLiteral("10"));
    meds.MoveNext();
    QCOMPARE(meds.Text("TransDate"), QStringLiteral("01/10/2026"));
    QCOMPARE(meds.Text("Dosage"), QStringLiteral("4000 IU"));   // from the unit's request
    QCOMPARE(meds.Text("Quantity"), QStringLiteral("2"));
    // An unknown kind throws DbError instead of giving an empty result like a known kind without
    // records.
    QVERIFY_THROWS_EXCEPTION(db::DbError, results.GetConfinementResults(cs, "5001", "9"));
}

void TestChartClinicalSummary::tabShowsThePatientOfTheHospitalNumber()
{
    // An admission of another patient is current in the shared component when the
    // out-patient's workstation opens: the tab still shows the out-patient.
    QVERIFY(Global::PatientSearch->ValidateAdmission("5001"));
    frmFinal* f = fixture::openWorkstation("7001B", "H3", Kind::OutPatient);
    f->tabSSTab1->setTab(frmFinal::TabClinicalSummary);
    QCOMPARE(f->lblClinHEad[12]->text(), QStringLiteral("Riverside"));
    QCOMPARE(f->lblClinHEad[14]->text(), QStringLiteral("Iglesia"));
    QCOMPARE(f->lblClinHEad[17]->text(), QStringLiteral("Jose Reyes"));
    // One header row plus the patient's two visits.
    QCOMPARE(f->mshflexClin->Rows(), 3);
    QCOMPARE(f->mshflexClin->TextMatrix(1, 1), QStringLiteral("7001B"));
    QCOMPARE(f->mshflexClin->TextMatrix(2, 1), QStringLiteral("7004B"));

    frmFinal* g = fixture::openWorkstation("5001", "H1", Kind::InPatient);
    g->tabSSTab1->setTab(frmFinal::TabClinicalSummary);
    QCOMPARE(g->lblClinHEad[9]->text(), QStringLiteral("12 Mabini St, San Roque, Velmora, Riverside"));
    // Label 12 keeps its trailing blank, while label 9, the address, comes back trimmed.
    QCOMPARE(g->lblClinHEad[12]->text(), QStringLiteral("Velmora City "));   // only the address is trimmed
    QCOMPARE(g->lblClinHEad[13]->text(), QStringLiteral("Filipino"));
    QCOMPARE(g->lblClinHEad[15]->text(), QStringLiteral("Married"));
    QCOMPARE(g->lblClinHEad[16]->text(), QStringLiteral("Rosa Dela Cruz"));
    QCOMPARE(g->mshflexClin->FormatString(),
             QStringLiteral(" |<Admision No. |<Admision Date/Time     |<Discharged Date/Time |<Room No."));
    QCOMPARE(g->mshflexClin->ColWidth(2), 4000);
    const QStringList second = { g->mshflexClin->TextMatrix(2, 1), g->mshflexClin->TextMatrix(2, 2),
                                 g->mshflexClin->TextMatrix(2, 3), g->mshflexClin->TextMatrix(2, 4) };
    QCOMPARE(second, QStringList({ "5002", "06/01/2025 09:00:00 AM", "06/05/2025 02:15:00 PM", "205" }));
    // Both are enabled when the patient has confinements; in patientWithoutConfinements both are
    // disabled.
    QVERIFY(g->mshflexClin->isEnabled() && g->cmdClinical[0]->isEnabled());
}

void TestChartClinicalSummary::patientWithoutConfinements()
{
    // Declared outside the block so the form outlives the MessageScript, which answers the
    // header's messages only while the block lasts.
    frmFinal* f = nullptr;
    {
        MessageScript msgs;
        msgs.acceptAll();   // the header does not find him
        f = fixture::openWorkstation("5999", "H9", Kind::InPatient);
        f->tabSSTab1->setTab(frmFinal::TabClinicalSummary);
    }
    f->rtbClinical->setPlainText("old");
    // Called directly after putting text in the box, to show the document is cleared when there
    // are no confinements.
    f->Get_ClinicalSummary();
    // Two rows, the header and one empty data row, which is why IsEmpty is checked besides the
    // count.
    QCOMPARE(f->mshflexClin->Rows(), 2);
    QVERIFY(f->mshflexClin->IsEmpty());
    QVERIFY(!f->mshflexClin->isEnabled());
    QVERIFY(!f->cmdClinical[0]->isEnabled());
    QVERIFY(f->rtbClinical->toPlainText().isEmpty());
}

void TestChartClinicalSummary::documentForOnePatientAfterAnother()
{
    frmFinal* f = fixture::openWorkstation("5001", "H1", Kind::InPatient);
    f->tabSSTab1->setTab(frmFinal::TabClinicalSummary);
    // Row 2 holds the past admission; the button composes the document for the selected row.
    f->mshflexClin->setRow(2);   // the past admission 5002
    f->cmdClinical[0]->click();
    // Fixed layout: the first label padded to 13 characters, the name to 16, the middle label to
    // 14 and its value to 11 ("Male" and 7 blanks), then the admission field.
    QCOMPARE(lineStarting(f->rtbClinical, "Lastname"),
             QStringLiteral("Lastname   : Dela Cruz       Age         : 75         Admission Number : 5002"));
    QCOMPARE(lineStarting(f->rtbClinical, "Firstname"),
             QStringLiteral("Firstname  : Juan            Sex         : Male       Hospital Number  : H1"));
    QCOMPARE(lineStarting(f->rtbClinical, "Middlename"),
             QStringLiteral("Middlename : Santos          Civil Status: Married    Room/Ward Number : 205"));
    QCOMPARE(lineStarting(f->rtbClinical, "Birthdate"), QStringLiteral("Birthdate  : 02/03/1950"));
    // Labels of this block are padded to 21 characters, then ":" and five blanks before the value.
    QCOMPARE(lineStarting(f->rtbClinical, "Date Admitted"), QStringLiteral("Date Admitted        :     06/01/2025"));
    QCOMPARE(lineStarting(f->rtbClinical, "Admitting Doctor"),
             QStringLiteral("Admitting Doctor     :     Arturo Mendoza"));
    QCOMPARE(lineStarting(f->rtbClinical, "Final Diagnosis"),
             QStringLiteral("Final Diagnosis      :     Community-acquired pneumonia"));
    // Each X-ray exam is its exam line followed by its interpretation on the next line.
    QVERIFY(f->rtbClinical->toPlainText().contains("          CHEST PA 06/01/2025\nRight lower lobe pneumonia.\n"));
    QVERIFY(f->rtbClinical->toPlainText().contains("Ultrasound Examinations :"));
    // The stored interpretation is shown as plain text in the document.
    QVERIFY(f->rtbClinical->toPlainText().contains("KIDNEYS 06/02/2025\nSmall kidneys."));   // rich text as plain
    // Admission 5002 has no medicine records, and the title is not written for it.
    QVERIFY(!f->rtbClinical->toPlainText().contains("Medications :"));
    // the workstation's patient stays current in the shared component, the header as it was
    QCOMPARE(Global::PatientSearch->Admission.IDNumber, QStringLiteral("5001"));
    QCOMPARE(f->txtRoom->text(), QStringLiteral("301"));

    // the next patient, an out-patient: his own visit and nothing of the first
    frmFinal* g = fixture::openWorkstation("7001B", "H3", Kind::OutPatient);
    g->tabSSTab1->setTab(frmFinal::TabClinicalSummary);
    QCOMPARE(g->mshflexClin->TextMatrix(1, 1), QStringLiteral("7001B"));
    g->mshflexClin->setRow(1);
    // Double-clicking the grid composes the document just as the button does.
    g->mshflexClin_DblClick();
    const QString doc = g->rtbClinical->toPlainText();
    QVERIFY(!doc.contains("Dela Cruz"));
    QCOMPARE(lineStarting(g->rtbClinical, "Firstname"),
             QStringLiteral("Firstname  : Ana             Sex         : Female     Hospital Number  : H3"));
    QCOMPARE(lineStarting(g->rtbClinical, "Middlename"),
             QStringLiteral("Middlename : Lim             Civil Status: Single     Room/Ward Number : ER/OPD"));
    // An empty admitting diagnosis still writes its label, colon and five blanks.
    QCOMPARE(lineStarting(g->rtbClinical, "Admitting Diagnosis"), QStringLiteral("Admitting Diagnosis  :     "));
    QCOMPARE(lineStarting(g->rtbClinical, "Chief Complaints"),
             QStringLiteral("Chief Complaints     :     Scheduled hemodialysis"));
    // a visit has no final diagnosis: its label ends the block
    QVERIFY(doc.contains("Final Diagnosis      :\n"));
    QVERIFY(doc.contains("01/14/2026   IRON SUCROSE 100 MG"));
    // The header keeps the visit's room "OPD" while the document's room field reads "ER/OPD".
    QCOMPARE(g->txtRoom->text(), QStringLiteral("OPD"));
    QCOMPARE(Global::PatientSearch->PatientClass.clsOutPatient.IDNumber, QStringLiteral("7001B"));

    // the format of the runs reaches the box
    QTextCursor c(g->rtbClinical->document());
    // One past the start, because QTextCursor::charFormat reports the character before the cursor;
    // at the first character it would read the previous run.
    c.setPosition(g->rtbClinical->toPlainText().indexOf("Chief Complaints") + 1);
    QVERIFY(c.charFormat().fontItalic());
    QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
}

void TestChartClinicalSummary::blankAdmissionNumberDoesNothing()
{
    frmFinal* f = fixture::openWorkstation("5001", "H1", Kind::InPatient);
    f->tabSSTab1->setTab(frmFinal::TabClinicalSummary);
    // The admission cell holds only blanks.
    f->mshflexClin->setTextMatrix(1, 1, "   ");
    f->mshflexClin->setRow(1);
    f->rtbClinical->setPlainText("the document before");
    f->cmdClinical[0]->click();
    // A blank admission number composes nothing, so the earlier text stays.
    QCOMPARE(f->rtbClinical->toPlainText(), QStringLiteral("the document before"));
}

void TestChartClinicalSummary::exitButtonAsks()
{
    frmFinal* f = fixture::openWorkstation("5001", "H1", Kind::InPatient);
    f->rtbClinical->setPlainText("kept");
    MessageScript msgs;
    // Answering No keeps the form loaded and its document untouched.
    msgs.expect("Do you want to Exit?", ui::vbNo);
    f->cmdClinical[1]->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    QCOMPARE(f->rtbClinical->toPlainText(), QStringLiteral("kept"));
}

QTEST_MAIN(TestChartClinicalSummary)
#include "tst_chartClinicalSummary.moc"
