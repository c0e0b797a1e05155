// The dialysis treatment record: its field table, the copies from and to the
// sheet that the table drives, the stored row (save and load), and saving the
// dialysis file with the record in one transaction.
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include "treatment/record/TreatmentRecordSaving.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include <QSet>
#include <QTest>

using namespace testsupport;
using Kind = TreatmentField::Kind;
using Ctl = TreatmentField::ControlKind;

namespace {

// A value for every field that the database and the statement text must keep
// as it is: an apostrophe, a line break and trailing blanks.
QString awkward(const TreatmentField& f)
{
    // For field HospNum this gives "O'HospNum\nline 2 ". The quote must be doubled in statement
    // text, and the line break and trailing blank must survive saving and loading.
    return QStringLiteral("O'%1\nline 2 ").arg(f.fieldName());
}

// A record whose every field holds `value(f)`, check fields included.
clsSaveTreatmentRecord filled(const std::function<QString(const TreatmentField&)>& value)
{
    clsSaveTreatmentRecord r;
    // Values are set by field number, so every entry of Fields(), check fields and context fields
    // included, receives value(f).
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        r.setValue(f.number, value(f));
    return r;
}

// A record of one patient's sheet, with every box ticked and every text given.
clsSaveTreatmentRecord sheetOf(const QString& hosp, const QString& id, const QString& request)
{
    clsSaveTreatmentRecord r = filled([&](const TreatmentField& f) {
        // Check fields get "1" so no guarded text is blanked on save. Texts carry the hospital
        // number, e.g. "LOCText of H1", so a value left over from another patient can be
        // recognised.
        return f.kind == Kind::Check ? QStringLiteral("1") : QStringLiteral("%1 of %2").arg(f.fieldName(), hosp);
    });
    // The lambda filled the key fields with text too, so the real numbers are written over them
    // here.
    r.HospNum(hosp);
    r.IdNum(id);
    r.RequestNum(request);
    return r;
}

int rowCount(TestDb& t)
{
    // Counts every stored treatment row of any patient; tests use it to tell an insert from an
    // update.
    return t.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbVelmoraResultEntry")).toInt();
}

} // namespace

// Tests the field table of clsSaveTreatmentRecord and the copies to and from the sheet driven by
// it. They also test saving and loading the stored row and the combined save through
// TreatmentRecordSaving.
class TestTreatmentRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fieldTable();
    void controlsOfTheSheet_data();
    void controlsOfTheSheet();
    void readersAndWritersKeepTextAsIs();
    void fillFromSheetStartsEmptyAndGuardsTexts();
    void fillFromSheetCheckFields_data();
    void fillFromSheetCheckFields();
    void copyToSheetSkipsContextAndUntickedTexts();
    void saveSendsGuardedTextOfUntickedBoxEmpty();
    void saveCallCarriesFieldsInOrder();
    void roundTripOfAllFields();
    void saveTwiceKeepsOneRowAndMarksLogbook();
    void loadWithoutRowSaysSoAndFillsNothing();
    void loadReadsNullAsEmpty();
    void twoPatientsInTurn();
    void saveWithoutKeyIsRefused_data();
    void saveWithoutKeyIsRefused();
    void programWideRecordIsOneInstance();
    void fileAndRecordAreOneTransaction();
    void fileAndRecordSaved();

private:
    std::unique_ptr<TestDb> m_db;
};

void TestTreatmentRecord::init()
{
    m_db = std::make_unique<TestDb>();
    // The program-wide Global::DbConnection points at this test's database. Overloads called
    // without a connection argument, such as those used through gTreatmentRecord(), therefore run
    // against it.
    Global::DbConnection = &m_db->conn();
}

void TestTreatmentRecord::cleanup()
{
    // The global is nulled before the database is destroyed, so it never points at a deleted
    // connection.
    Global::DbConnection = nullptr;
    m_db.reset();
}

void TestTreatmentRecord::fieldTable()
{
    const auto& fields = clsSaveTreatmentRecord::Fields();
    QSet<QString> names;
    QSet<QString> controls;
    int checks = 0, guarded = 0, context = 0;
    for (int i = 0; i < int(fields.size()); ++i) {
        const TreatmentField& f = fields[i];
        // Numbers run from 1 without gaps in table order, so number - 1 indexes both Fields() and
        // the list from saveValues().
        QCOMPARE(f.number, i + 1);
        // Names are unique ignoring case, and field() by name finds the table entry itself in any
        // case.
        QVERIFY2(!names.contains(f.fieldName().toLower()), f.name);
        names.insert(f.fieldName().toLower());
        QCOMPARE(clsSaveTreatmentRecord::field(f.fieldName()), &f);
        QCOMPARE(clsSaveTreatmentRecord::field(f.fieldName().toUpper()), &f);
        // A field is a check field exactly when its control is a check box.
        if (f.kind == Kind::Check) {
            ++checks;
            QCOMPARE(f.control, Ctl::CheckBox);
        } else {
            QVERIFY2(f.control != Ctl::CheckBox, f.name);
        }
        // A guarded text's guard is the number of an earlier check field. This order lets a pass
        // in field order meet the box before its text.
        if (f.kind == Kind::Guarded) {
            ++guarded;
            // its box stands before it and is a check field
            QVERIFY(f.guard < f.number);
            QCOMPARE(fields[f.guard - 1].kind, Kind::Check);
        } else {
            QCOMPARE(f.guard, 0);
        }
        // Context fields have no control on the sheet and are left out of the uniqueness check.
        // Each other field needs its own objectName/row/col so fieldForControl maps a control back
        // to one field.
        if (f.control == Ctl::Context) {
            ++context;
            continue;
        }
        const QString key = QStringLiteral("%1/%2/%3").arg(f.objectName()).arg(f.row).arg(f.col);
        QVERIFY2(!controls.contains(key), qPrintable(key));
        controls.insert(key);
    }
    // Of the 203 fields, 53 are check fields, 17 are guarded texts and 3 are context fields.
    QCOMPARE(checks, 53);
    QCOMPARE(guarded, 17);
    QCOMPARE(context, 3);
    // Numbers outside 1..203 and unknown names give nullptr.
    QCOMPARE(clsSaveTreatmentRecord::field(0), nullptr);
    QCOMPARE(clsSaveTreatmentRecord::field(204), nullptr);
    QCOMPARE(clsSaveTreatmentRecord::field(QStringLiteral("NoSuchField")), nullptr);
}

void TestTreatmentRecord::controlsOfTheSheet_data()
{
    // row and col are grid cells; plain controls use 0 for both.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("hospital number") << "HospNum" << 1 << "txtHospital(0)" << 0 << 0;
    QTest::newRow("dialysis number") << "DialysisNumber" << 4 << "txtPreDialysis(39)" << 0 << 0;
    QTest::newRow("result date") << "ResultDate" << 7 << "dtpDate(0)" << 0 << 0;
    QTest::newRow("nurse at machine") << "HdNurseMachine1" << 17 << "txtVelmora(11)" << 0 << 0;
    QTest::newRow("UFV") << "UFV" << 19 << "txtVelmora(8)" << 0 << 0;
    QTest::newRow("significant data") << "SignificantData" << 30 << "txtVelmora(21)" << 0 << 0;
    // The first grid ends with field 50 at row 4, col 4; the next field opens the second grid at
    // row 1, col 0.
    QTest::newRow("first grid, last TMP") << "TMP4" << 50 << "flxDialysis" << 4 << 4;
    QTest::newRow("second grid, first time") << "TIMETIME1" << 51 << "flxDialysis1" << 1 << 0;
    // The second grid runs from field 51 at row 1, col 0 to field 100 at row 10, col 4.
    QTest::newRow("second grid, last temp") << "TEMP10" << 100 << "flxDialysis1" << 10 << 4;
    QTest::newRow("rales text") << "LungsRalesText" << 126 << "txtPreDialysis(6)" << 0 << 0;
    QTest::newRow("lungs others") << "LungsOthers" << 127 << "chkLungs(2)" << 0 << 0;
    QTest::newRow("post-dialysis breathing") << "PDEvalBreathNormal" << 194 << "CHKBreathing(3)" << 0 << 0;
    QTest::newRow("events grid, last event") << "IntraDialyticEvent6" << 186 << "flxDialysis2" << 6 << 1;
    QTest::newRow("EPO box") << "PDEvalEPO" << 189 << "chkEPO" << 0 << 0;
    QTest::newRow("discharge others") << "PDEvalDcrOThers" << 201 << "chkDischarge(2)" << 0 << 0;
    QTest::newRow("evaluation nurse") << "PDEvalNurse" << 203 << "txtPreDialysis(37)" << 0 << 0;
}

void TestTreatmentRecord::controlsOfTheSheet()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, objectName);
    QFETCH(int, row);
    QFETCH(int, col);
    const TreatmentField* f = clsSaveTreatmentRecord::field(name);
    QVERIFY(f);
    QCOMPARE(f->number, number);
    QCOMPARE(f->objectName(), objectName);
    // Both directions of the lookup must agree: name to field to object name, and control back to
    // the same table entry.
    QCOMPARE(clsSaveTreatmentRecord::fieldForControl(objectName, row, col), f);
}

void TestTreatmentRecord::readersAndWritersKeepTextAsIs()
{
    clsSaveTreatmentRecord r;
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        QVERIFY(r.value(f.number).isEmpty());
    QString typed = QStringLiteral("  'a, b'\r\nc  ");
    r.PhysiciansOrders(typed);
    // QString detaches on write, so the record keeps its own copy and this change to typed does
    // not reach it.
    typed[2] = QLatin1Char('x');   // changing the source afterwards changes nothing
    // Leading and trailing blanks, the quote, the comma and the CR/LF are kept exactly; nothing is
    // trimmed.
    QCOMPARE(r.PhysiciansOrders(), QStringLiteral("  'a, b'\r\nc  "));
    // value() with a lower-case name reaches the same field as the named reader.
    QCOMPARE(r.value(QStringLiteral("physiciansorders")), r.PhysiciansOrders());
    // Setting one field leaves every other field empty.
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        if (f.number != clsSaveTreatmentRecord::f_PhysiciansOrders)
            QVERIFY2(r.value(f.number).isEmpty(), f.name);
    r.setValue(QStringLiteral("heartrhythregular"), QStringLiteral("1"));
    QCOMPARE(r.HeartRhythRegular(), QStringLiteral("1"));
    // Clear empties every field; check fields become empty, not "0".
    r.Clear();
    QVERIFY(r.PhysiciansOrders().isEmpty());
    QVERIFY(r.HeartRhythRegular().isEmpty());
}

void TestTreatmentRecord::fillFromSheetStartsEmptyAndGuardsTexts()
{
    // The record holds an earlier sheet with every box ticked and every text given.
    clsSaveTreatmentRecord r = sheetOf(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("TQ1"));
    // The new sheet: untouched but for LOC "Others" ticked with its text, and the
    // ticked Access Care box left without a text.
    QList<int> asked;
    // The lambda plays the sheet and records the number of each field it is asked for.
    r.FillFromSheet([&](const TreatmentField& f) -> QString {
        asked << f.number;
        switch (f.number) {
        case clsSaveTreatmentRecord::f_LOCOthers:
        case clsSaveTreatmentRecord::f_PDEvalAccessCare:
            // Two boxes are ticked: LOCOthers with a text, and PDEvalAccessCare with its text left
            // empty.
            return QStringLiteral("1");
        case clsSaveTreatmentRecord::f_LOCText:
            return QStringLiteral("restless");
        default:
            // Every other box reads unticked and every other text empty.
            return f.kind == Kind::Check ? QStringLiteral("0") : QString();
        }
    });
    // A ticked box's guarded text is taken as the sheet gives it, the empty text included.
    QCOMPARE(r.LOCOthers(), QStringLiteral("1"));
    QCOMPARE(r.LOCText(), QStringLiteral("restless"));
    QCOMPARE(r.PDEvalAccessCare(), QStringLiteral("1"));
    QCOMPARE(r.PDEvalAccessText(), QString());
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields()) {
        if (f.number == clsSaveTreatmentRecord::f_LOCOthers || f.number == clsSaveTreatmentRecord::f_LOCText
            || f.number == clsSaveTreatmentRecord::f_PDEvalAccessCare)
            continue;
        // nothing of the earlier sheet is left
        QCOMPARE(r.value(f.number), f.kind == Kind::Check ? QStringLiteral("0") : QString());
        // a guarded text under an unticked box is not even read from the sheet
        if (f.kind == Kind::Guarded && f.guard != clsSaveTreatmentRecord::f_LOCOthers
            && f.guard != clsSaveTreatmentRecord::f_PDEvalAccessCare)
            QVERIFY2(!asked.contains(f.number), f.name);
    }
    // fields are asked in field order, each box before its text
    QVERIFY(std::is_sorted(asked.begin(), asked.end()));
}

void TestTreatmentRecord::fillFromSheetCheckFields_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ticked") << "1" << "1";
    QTest::newRow("unticked") << "0" << "0";
    // The stored value is normalised to "1" or "0". "2" (the value of Qt::Checked) becomes "1",
    // while "" and a non-number become "0".
    QTest::newRow("checked state 2 of a check box") << "2" << "1";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("not a number") << "yes" << "0";
}

void TestTreatmentRecord::fillFromSheetCheckFields()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    // Runs once for each of the 53 check boxes, ticking only that box.
    for (const TreatmentField& box : clsSaveTreatmentRecord::Fields()) {
        if (box.kind != Kind::Check)
            continue;
        clsSaveTreatmentRecord r;
        r.FillFromSheet([&](const TreatmentField& f) {
            return f.number == box.number ? given : (f.kind == Kind::Check ? QStringLiteral("0") : QString());
        });
        for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
            if (f.kind == Kind::Check)
                QCOMPARE(r.value(f.number), f.number == box.number ? stored : QStringLiteral("0"));
    }
}

void TestTreatmentRecord::copyToSheetSkipsContextAndUntickedTexts()
{
    clsSaveTreatmentRecord r = filled([](const TreatmentField& f) {
        // Texts hold their own field name, so each written value can be traced to its field.
        return f.kind == Kind::Check ? QStringLiteral("1") : f.fieldName();
    });
    // LOCOthers unticked means LOCText must not be written.
    r.LOCOthers(QStringLiteral("0"));
    // An empty box counts as unticked, so the EdemaText under it is skipped as well.
    r.EdemaLowerExt(QString());   // a record never filled: no tick
    QList<int> written;
    QHash<int, QString> got;
    r.CopyToSheet([&](const TreatmentField& f, const QString& v) {
        written << f.number;
        got.insert(f.number, v);
    });
    // Writes come in field order.
    QVERIFY(std::is_sorted(written.begin(), written.end()));
    QVERIFY(!written.contains(clsSaveTreatmentRecord::f_RequestNum));
    QVERIFY(!written.contains(clsSaveTreatmentRecord::f_PatientType));
    QVERIFY(!written.contains(clsSaveTreatmentRecord::f_UserId));
    QVERIFY(!written.contains(clsSaveTreatmentRecord::f_LOCText));
    QVERIFY(!written.contains(clsSaveTreatmentRecord::f_EdemaText));
    // The unticked box itself is still written as "0"; only the text under it is skipped.
    QCOMPARE(got.value(clsSaveTreatmentRecord::f_LOCOthers), QStringLiteral("0"));
    QCOMPARE(got.value(clsSaveTreatmentRecord::f_GaitText), QStringLiteral("GaitText"));
    QCOMPARE(got.value(clsSaveTreatmentRecord::f_ResultDate), QStringLiteral("ResultDate"));
    // 203 fields minus the 3 context fields minus the 2 texts under unticked boxes gives 198
    // writes.
    QCOMPARE(written.size(), 203 - 3 - 2);
}

void TestTreatmentRecord::saveSendsGuardedTextOfUntickedBoxEmpty()
{
    clsSaveTreatmentRecord r = sheetOf(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("TQ1"));
    // One box is unticked by "0", the other by an empty value; both blank their text.
    r.ArrOther(QStringLiteral("0"));
    r.PDEvalEPO(QString());
    // One string per field in field order, so field n sits at index n - 1.
    const QStringList v = r.saveValues();
    QCOMPARE(v.size(), 203);
    // Texts under unticked boxes go out empty; texts under ticked boxes go out as held.
    QCOMPARE(v[clsSaveTreatmentRecord::f_ArrText - 1], QString());
    QCOMPARE(v[clsSaveTreatmentRecord::f_PDEvalEPOText - 1], QString());
    QCOMPARE(v[clsSaveTreatmentRecord::f_GaitText - 1], r.GaitText());
    QCOMPARE(v.first(), QStringLiteral("H1"));
    // The first value is HospNum (field 1) and the last PDEvalNurse (field 203).
    QCOMPARE(v.last(), r.PDEvalNurse());
    // the record itself is left as it was
    QCOMPARE(r.ArrText(), QStringLiteral("ArrText of H1"));

    r.SaveDialysisTreatmentRecord(m_db->conn());
    // The stored row shows the blanked text while GaitText, under a ticked box, keeps its value.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT ArrText FROM Velmora..tbVelmoraResultEntry")).toString(), QString());
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT GaitText FROM Velmora..tbVelmoraResultEntry")).toString(),
             QStringLiteral("GaitText of H1"));
}

void TestTreatmentRecord::saveCallCarriesFieldsInOrder()
{
    clsSaveTreatmentRecord r = filled([](const TreatmentField& f) {
        // Texts "v<number>" make the position of every argument visible in the statement.
        return f.kind == Kind::Check ? QStringLiteral("1") : QStringLiteral("v%1").arg(f.number);
    });
    r.IdNum(QStringLiteral("1"));
    r.RequestNum(QStringLiteral("TQ1"));
    r.PostHDRemarks(QStringLiteral("it's, fine"));
    // With recording on, the connection keeps the statement text so the exact call can be
    // compared.
    m_db->conn().setRecording(true);
    r.SaveDialysisTreatmentRecord(m_db->conn());
    const QString sent = m_db->conn().statementLog().value(0);
    // Field 1 is 'v1', then IdNum '1', RequestNum 'TQ1' and field 4 'v4'. Every argument is
    // quoted, check fields included.
    QVERIFY2(sent.startsWith(QStringLiteral("Velmora..spKidney_SaveVelmoraTreatMentRecord 'v1','1','TQ1','v4',")),
             qPrintable(sent));
    QVERIFY(sent.endsWith(QStringLiteral(",'v203'")));
    // The apostrophe is doubled and the comma stays inside the quoted literal.
    QVERIFY(sent.contains(QStringLiteral(",'it''s, fine',")));
    // With every box ticked, values() holds exactly what is sent, so the call text matches the
    // SpCall built from TreatmentRecord::SaveProc and those values.
    QCOMPARE(sent, db::SpCall(TreatmentRecord::SaveProc, r.values()).commandText());
}

void TestTreatmentRecord::roundTripOfAllFields()
{
    // Check fields hold "1" so that every guarded text is kept.
    clsSaveTreatmentRecord saved = filled([](const TreatmentField& f) {
        // Every text is an awkward() string.
        return f.kind == Kind::Check ? QStringLiteral("1") : awkward(f);
    });
    saved.SaveDialysisTreatmentRecord(m_db->conn());
    QCOMPARE(rowCount(*m_db), 1);

    clsSaveTreatmentRecord loaded;
    // A load that finds the row returns true, and every field, awkward texts included, comes back
    // equal.
    QVERIFY(loaded.UpdateDialysisTreatmentRecord(m_db->conn(), saved.IdNum(), saved.RequestNum()));
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        QCOMPARE(loaded.value(f.number), saved.value(f.number));
    // the keys come from the row; the arguments are compared as the server does
    clsSaveTreatmentRecord again;
    // The argument is "O'IdNum\nline 2" followed by three blanks, yet the loaded IdNum equals the
    // stored "O'IdNum\nline 2 ", so the key is taken from the row.
    QVERIFY(again.UpdateDialysisTreatmentRecord(m_db->conn(), saved.IdNum().trimmed() + QStringLiteral("   "),
                                                saved.RequestNum()));
    QCOMPARE(again.IdNum(), saved.IdNum());
}

void TestTreatmentRecord::saveTwiceKeepsOneRowAndMarksLogbook()
{
    // Two waiting logbook lines (status " ") of one admission, one per request.
    for (const char* req : { "TQ1", "TQ2" })
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RequestNum, RecordStatus) "
                                            "VALUES ('H1', '1', ?, ' ')"),
                             { QString::fromLatin1(req) });
    clsSaveTreatmentRecord r = sheetOf(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("TQ1"));
    r.SaveDialysisTreatmentRecord(m_db->conn());
    r.DryWeight(QStringLiteral("57.5"));
    // The second save with a changed DryWeight updates the row instead of adding one.
    r.SaveDialysisTreatmentRecord(m_db->conn());
    QCOMPARE(rowCount(*m_db), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT DryWeight FROM Velmora..tbVelmoraResultEntry")).toString(),
             QStringLiteral("57.5"));
    // Only the logbook line of the saved request is marked "R"; the other request's line keeps "
    // ".
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT RecordStatus FROM Velmora..tbvelmoraLogbook WHERE RequestNum = 'TQ1'"))
                 .toString(),
             QStringLiteral("R"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT RecordStatus FROM Velmora..tbvelmoraLogbook WHERE RequestNum = 'TQ2'"))
                 .toString(),
             QStringLiteral(" "));
    // another request of the same admission is a row of its own
    r.RequestNum(QStringLiteral("TQ2"));
    // The stored row is keyed by admission and request number together, so a new request inserts a
    // second row.
    r.SaveDialysisTreatmentRecord(m_db->conn());
    QCOMPARE(rowCount(*m_db), 2);
}

void TestTreatmentRecord::loadWithoutRowSaysSoAndFillsNothing()
{
    sheetOf(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("TQ1")).SaveDialysisTreatmentRecord(m_db->conn());
    clsSaveTreatmentRecord r = sheetOf(QStringLiteral("H2"), QStringLiteral("2"), QStringLiteral("TQ2"));
    // No row matches request TQ9, so the load returns false.
    QVERIFY(!r.UpdateDialysisTreatmentRecord(m_db->conn(), QStringLiteral("1"), QStringLiteral("TQ9")));
    // The record held H2's sheet before, yet every field is now empty: a failed load leaves no
    // earlier patient's values behind.
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        QVERIFY2(r.value(f.number).isEmpty(), f.name);
}

void TestTreatmentRecord::loadReadsNullAsEmpty()
{
    // Only the keys and HospNum are given; every other column is NULL.
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbVelmoraResultEntry (IdNum, RequestNum, HospNum) "
                                        "VALUES ('5', 'TQ5', 'H5')"));
    clsSaveTreatmentRecord r = sheetOf(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("TQ1"));
    QVERIFY(r.UpdateDialysisTreatmentRecord(m_db->conn(), QStringLiteral("5"), QStringLiteral("TQ5")));
    QCOMPARE(r.HospNum(), QStringLiteral("H5"));
    QCOMPARE(r.RequestNum(), QStringLiteral("TQ5"));
    // a NULL column empties a field that held a value before
    QCOMPARE(r.PhysiciansOrders(), QString());
    // A NULL check column is read as empty, not as "0".
    QCOMPARE(r.LOCOthers(), QString());
}

void TestTreatmentRecord::twoPatientsInTurn()
{
    // Patient A's sheet: every box ticked, every text given, saved.
    clsSaveTreatmentRecord& rec = gTreatmentRecord();
    // The program-wide record is used through the overloads without a connection argument, which
    // run on Global::DbConnection.
    const clsSaveTreatmentRecord a = sheetOf(QStringLiteral("HA"), QStringLiteral("100"), QStringLiteral("TQ1"));
    // The reader returns a's values, so the shared record now holds sheet A.
    rec.FillFromSheet([&](const TreatmentField& f) { return a.value(f.number); });
    rec.SaveDialysisTreatmentRecord();
    // Patient B's sheet, in the same run: only his numbers and his dry weight.
    rec.FillFromSheet([&](const TreatmentField& f) -> QString {
        switch (f.number) {
        case clsSaveTreatmentRecord::f_HospNum: return QStringLiteral("HB");
        case clsSaveTreatmentRecord::f_IdNum: return QStringLiteral("200");
        case clsSaveTreatmentRecord::f_RequestNum: return QStringLiteral("TQ2");
        case clsSaveTreatmentRecord::f_DryWeight: return QStringLiteral("61");
        // Every other field is unticked or empty, so filling must drop everything A left in the
        // shared record.
        default: return f.kind == Kind::Check ? QStringLiteral("0") : QString();
        }
    });
    rec.SaveDialysisTreatmentRecord();
    QCOMPARE(rowCount(*m_db), 2);

    // Loading A, then B: nothing of A is in B.
    QVERIFY(rec.UpdateDialysisTreatmentRecord(QStringLiteral("100"), QStringLiteral("TQ1")));
    QCOMPARE(rec.LOCText(), QStringLiteral("LOCText of HA"));
    QVERIFY(rec.UpdateDialysisTreatmentRecord(QStringLiteral("200"), QStringLiteral("TQ2")));
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields()) {
        const QString v = rec.value(f.number);
        // After loading A just before, no field of B contains A's hospital number "HA" or
        // admission number "100".
        QVERIFY2(!v.contains(QLatin1String("HA")) && !v.contains(QLatin1String("100")), f.name);
    }
    QCOMPARE(rec.DryWeight(), QStringLiteral("61"));
    QCOMPARE(rec.LOCOthers(), QStringLiteral("0"));
    QCOMPARE(rec.LOCText(), QString());
    // Cleared so the shared instance is empty for later tests.
    rec.Clear();
}

void TestTreatmentRecord::saveWithoutKeyIsRefused_data()
{
    QTest::addColumn<QString>("idnum");
    QTest::addColumn<QString>("request");
    QTest::newRow("no admission number") << "" << "TQ1";
    // A request number of blanks counts as missing, like an empty admission number.
    QTest::newRow("blank request number") << "1" << "  ";
}

void TestTreatmentRecord::saveWithoutKeyIsRefused()
{
    QFETCH(QString, idnum);
    QFETCH(QString, request);
    clsSaveTreatmentRecord r = sheetOf(QStringLiteral("H1"), idnum, request);
    // The refused save throws db::DbError and inserts no row.
    QVERIFY_THROWS_EXCEPTION(db::DbError, r.SaveDialysisTreatmentRecord(m_db->conn()));
    QCOMPARE(rowCount(*m_db), 0);
}

void TestTreatmentRecord::programWideRecordIsOneInstance()
{
    clsSaveTreatmentRecord& first = gTreatmentRecord();
    first.Clear();
    first.MachineNumber(QStringLiteral("M-7"));
    // Each call of gTreatmentRecord() returns the same object, so a value set through one
    // reference is seen through the next.
    QCOMPARE(&gTreatmentRecord(), &first);
    QCOMPARE(gTreatmentRecord().MachineNumber(), QStringLiteral("M-7"));
    first.Clear();
    // no connection: the save raises the error
    Global::DbConnection = nullptr;
    QVERIFY_THROWS_EXCEPTION(db::DbError, first.SaveDialysisTreatmentRecord());
}

void TestTreatmentRecord::fileAndRecordAreOneTransaction()
{
    HemoMain h;
    // HemoMain works on the same connection as the record, so both writes can share one
    // transaction.
    h.SQLConnection(&m_db->conn());
    // The record lacks its request number: the procedure refuses it.
    clsSaveTreatmentRecord r = sheetOf(QStringLiteral("H1"), QStringLiteral("1"), QString());
    QString error;
    // In fileAndRecordSaved the third and fourth list items come back as DialysisNumber and
    // filenumber. On failure SaveTreatment returns false and reports through error instead of
    // throwing.
    QVERIFY(!TreatmentRecordSaving::SaveTreatment(m_db->conn(), h, r,
                                                  { QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("D-1"),
                                                    QStringLiteral("F-1") },
                                                  &error));
    // The message names the missing request number.
    QVERIFY(error.contains(QLatin1String("request number")));
    // No transaction is left open after the failure.
    QVERIFY(!m_db->conn().InTransaction());
    // the dialysis file written before the failure is rolled back with it
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbvelmoramasterfile")).toInt(), 0);
    QCOMPARE(rowCount(*m_db), 0);
}

void TestTreatmentRecord::fileAndRecordSaved()
{
    HemoMain h;
    h.SQLConnection(&m_db->conn());
    clsSaveTreatmentRecord r = sheetOf(QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("TQ1"));
    QString error;
    // On success error is shown in the failure message only if the call unexpectedly returns
    // false.
    QVERIFY2(TreatmentRecordSaving::SaveTreatment(m_db->conn(), h, r,
                                                  { QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("D-1 "),
                                                    QStringLiteral("F-1") },
                                                  &error),
             qPrintable(error));
    QCOMPARE(rowCount(*m_db), 1);
    h.checkdialysisfile(QStringLiteral("H1"));
    // checkdialysisfile reads back what the save wrote, the trailing blank of "D-1 " included.
    QCOMPARE(h.DialysisNumber(), QStringLiteral("D-1 "));
    QCOMPARE(h.filenumber(), QStringLiteral("F-1"));
}

QTEST_MAIN(TestTreatmentRecord)
#include "tst_treatmentrecord.moc"
