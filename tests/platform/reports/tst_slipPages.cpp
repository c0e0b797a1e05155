// The unit's slips on paper: every page of a long slip says whose slip it is, and
// a slip number prints whole in the reports that list slips. Read back from the
// printed pages (PDF), with the values and parameters the program gives.
#include "PageText.h"
#include "TestSupport.h"
#include "platform/components/DrugMaster.h"
#include "receivables/ReceivableSaving.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "platform/reports/ValueFormat.h"
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace testsupport;
using reports::Report;
using reports::Segment;

namespace {

QString reportsDir()
{
    // Set by the test run to the source's Reports folder.
    return qEnvironmentVariable("TARQUEL_REPORTS_DIR", QStringLiteral("Reports"));
}

// The fields a report's bands and groups show (as written, once each).
QStringList shownFields(const reports::ReportDef& def, QSet<QString>* numbers, QSet<QString>* dates)
{
    QMap<QString, QString> names; // lower case -> as written
    auto collect = [&](const QList<reports::BandDef>& bands) {
        for (const reports::BandDef& b : bands)
            for (const reports::ItemDef& it : b.items)
                for (const Segment& s : it.text) {
                    if ((s.kind != Segment::Field && s.kind != Segment::Aggregate) || s.text.isEmpty())
                        continue;
                    names.insert(s.text.toLower(), s.text);
                    if (reports::isNumberFormat(s.format) && !s.format.isEmpty())
                        numbers->insert(s.text.toLower());
                    else if (!s.format.isEmpty() && s.kind == Segment::Field)
                        dates->insert(s.text.toLower());
                    else if (s.kind == Segment::Aggregate)
                        numbers->insert(s.text.toLower());
                }
    };
    for (const auto* bands : { &def.reportHeader, &def.pageHeader, &def.detail, &def.noRows, &def.reportFooter,
                               &def.pageFooter })
        collect(*bands);
    for (const reports::GroupDef& g : def.groups) {
        names.insert(g.field.toLower(), g.field);
        collect(g.header);
        collect(g.footer);
    }
    return names.values();
}

// `count` rows of the columns the report shows: the values of `given` (by field
// name, any case; a list gives one value per row, in turn), numbers where the
// report totals or formats a number, times where it formats a date, else a text
// that names the field and the row.
db::Recordset madeRows(const Report& r, int count, const QVariantHash& given)
{
    QSet<QString> numbers, dates;
    const QStringList fields = shownFields(r.definition(), &numbers, &dates);
    QHash<QString, QVariant> byKey;
    for (auto it = given.begin(); it != given.end(); ++it)
        byKey.insert(it.key().toLower(), it.value());
    QVector<QVector<QVariant>> rows;
    for (int row = 0; row < count; ++row) {
        QVector<QVariant> values;
        for (const QString& f : fields) {
            const QString key = f.toLower();
            if (byKey.contains(key)) {
                const QVariant v = byKey.value(key);
                values << (v.typeId() == QMetaType::QVariantList ? v.toList().at(row % v.toList().size()) : v);
            } else if (numbers.contains(key)) {
                values << 100.0 + row;
            } else if (dates.contains(key)) {
                values << QDateTime(QDate(2026, 3, 14), QTime(8, 5));
            } else if (key.contains(QLatin1String("description"))) {
                values << QStringLiteral("Description %1").arg(row + 1);
            } else {
                values << QStringLiteral("%1%2").arg(f.left(2).toUpper()).arg(row + 1);
            }
        }
        rows << values;
    }
    return db::Recordset(fields, rows);
}

// A report file with its parameters and formulas set as the program sets them,
// and `count` rows of made-up lines.
std::shared_ptr<Report> openWithRows(const QString& file, const QVariantList& parameters,
                                     const QVariantHash& formulas, int count, const QVariantHash& fields)
{
    auto r = Report::open(QDir(reportsDir()).filePath(file));
    for (int i = 0; i < parameters.size(); ++i)
        r->parameterFields().at(size_t(i))->addCurrentValue(parameters[i]);
    for (auto it = formulas.begin(); it != formulas.end(); ++it)
        r->formulaField(it.key())->setText(it.value().toString());
    r->keepRows(r->definition().query, madeRows(*r, count, fields));
    if (!r->definition().lookup.trimmed().isEmpty())
        r->keepRows(r->definition().lookup,
                    db::Recordset({ QStringLiteral("HospitalName"), QStringLiteral("HospitalAddress") },
                                  { { QStringLiteral("Velmora General Hospital"),
                                      QStringLiteral("12 Riverside Avenue, Velmora") } }));
    return r;
}

} // namespace

class TestSlipPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyPageNamesTheSlipAndThePatient_data();
    void everyPageNamesTheSlipAndThePatient();
    void savedReceivableSlipNamesItsPatientOnEveryPage();
    void adjustmentSlipNumberPrintsWholeOnOneLine_data();
    void adjustmentSlipNumberPrintsWholeOnOneLine();
};

void TestSlipPages::initTestCase()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
}

void TestSlipPages::everyPageNamesTheSlipAndThePatient_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<QVariantHash>("formulas");
    QTest::addColumn<QVariantHash>("fields");
    QTest::addColumn<QString>("slip");
    QTest::addColumn<QString>("patient");
    const QString patient = QStringLiteral("DELA CRUZ, JUAN SANTOS");
    // what every line of one slip shares
    const QVariantHash onPatient{ { "PatientName", patient }, { "IdNum", "24000077" },  { "HospNum", "000123" },
                                  { "RoomID", "2101" },       { "DoctorName", "DR. JOSE REYES" },
                                  { "RequestNum", "TQ99001" },
                                  { "HospitalName", "Velmora General Hospital" },
                                  { "HospitalAddress", "12 Riverside Avenue, Velmora" } };
    QVariantHash formatted = onPatient;
    formatted.insert(QStringLiteral("DoctorLabel"), QStringLiteral("Requesting doctor:"));
    // The receivable window's Save/Print and the charge window's Print/Save.
    QTest::newRow("receivable slip")
        << "Chargeslip_formatted.RPT"
        << QVariantList{ "Velmora Slip No.: C20001K", "C20001K", "24000077", "TQ" } << QVariantHash{}
        << formatted << "C20001K" << patient;
    // The paid request's Save and Print: the patient and the number in formulas.
    QTest::newRow("paid request's slip")
        << "ChargeSlip.rpt" << QVariantList{}
        << QVariantHash{ { "TITLE", "VELMORA KIDNEY UNIT CC. NO. C20002K" },
                         { "PATIENT", patient },
                         { "COMPANY", "" },
                         { "ADMNO", "ADM. NO. #24000077" },
                         { "ISSUER", "Maria Santos" },
                         { "REMARKS", "" },
                         { "USERID", "1001" },
                         { "CHARGEDATE", "03/14/2026" } }
        << onPatient << "C20002K" << patient;
    // The assessment's Save/Print and the charge window's re-print of a line.
    QTest::newRow("assessment's slip")
        << "Chargeslip.RPT" << QVariantList{ "Velmora Slip No.: TQ-1523", "TQ-1523", "24000077", "TQ" }
        << QVariantHash{} << onPatient << "TQ-1523" << patient;
    QTest::newRow("charge slip re-printed")
        << "HemoChargeSlip_New.RPT"
        << QVariantList{ "C20003K", "24000077", "TQ", "Maria Santos", "Velmora General Hospital", "Velmora" }
        << QVariantHash{} << onPatient << "C20003K" << patient;
    QTest::newRow("request form")
        << "Hemo_RequestForm.rpt" << QVariantList{ "C20004K", "Velmora General Hospital", "Velmora" }
        << QVariantHash{} << onPatient << "C20004K" << patient;
}

// A long slip goes over several pages: a page that comes loose is matched to
// its bill by what it prints itself.
void TestSlipPages::everyPageNamesTheSlipAndThePatient()
{
    QFETCH(QString, file);
    QFETCH(QVariantList, parameters);
    QFETCH(QVariantHash, formulas);
    QFETCH(QVariantHash, fields);
    QFETCH(QString, slip);
    QFETCH(QString, patient);
    const auto r = openWithRows(file, parameters, formulas, 90, fields);
    const auto doc = reports::renderReport(r, QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    const QStringList pages = printedPages(*doc);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = squeezed(pages[i]);
        for (const QString& shown : { slip, QStringLiteral("Patient: ") + patient,
                                      QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()) })
            QVERIFY2(page.contains(squeezed(shown)),
                     qPrintable(QStringLiteral("page %1 lacks \"%2\":\n%3").arg(i + 1).arg(shown, pages[i])));
        // read from the top down: whose slip it is before its lines
        const qsizetype firstLine = page.indexOf(QLatin1String("Description"));
        QVERIFY2(firstLine < 0 || page.indexOf(squeezed(slip)) < firstLine, qPrintable(pages[i]));
    }
    // and no line is lost between two pages
    for (int line = 1; line <= 90; ++line)
        QVERIFY2(firstMissing(pages, { QStringLiteral("Description %1").arg(line) }).isEmpty(),
                 qPrintable(QString::number(line)));
}

// A receivable slip of 60 lines as the receivable window saves and prints it:
// the patient's name as the admission's record holds it, on every page.
void TestSlipPages::savedReceivableSlipNamesItsPatientOnEveryPage()
{
    TestDb db;
    db::Connection& conn = db.conn();
    components::DrugMaster drugs;
    drugs.attach(&conn);
    Global::DbConnection = &conn;
    const auto restore = qScopeGuard([] {
        Global::DbConnection = nullptr;
        Module1::CurrentReport.reset();
    });
    exec(conn, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) "
               "VALUES ('000123', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M')");
    exec(conn, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) "
               "VALUES ('24000077', '000123', '2026-03-01', '2101')");
    exec(conn, "UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = 20001");
    QList<Receivables::Line> lines;
    for (int i = 1; i <= 60; ++i)
        lines << Receivables::Line{ "LB", QStringLiteral("L%1").arg(i), QStringLiteral("Laboratory exam %1").arg(i), "1",
                                    "250.00", "" };
    QString slip, error;
    const QString admission = QStringLiteral("24000077");
    QVERIFY2(Receivables::SaveReceivable(conn, drugs, lines, { "000123", admission, "I", "2101", "1001" }, "K", {}, true,
                                         &slip, &error,
                                         [&](const QString& drawn) {
                                             error = Module1::OpenAndReadReport(
                                                 Module1::ReportPath(QStringLiteral("Chargeslip_formatted.RPT")),
                                                 { QStringLiteral("Velmora Slip No.: ") + drawn, drawn, admission,
                                                   QStringLiteral("TQ") });
                                         }),
             qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(slip, QStringLiteral("C20001K"));
    const QStringList pages = printedPages(*reports::renderReport(Module1::CurrentReport));
    QVERIFY2(pages.size() >= 2, qPrintable(pages.join(QLatin1Char('\n'))));
    for (int i = 0; i < pages.size(); ++i)
        for (const QString& shown : { QStringLiteral("Velmora Slip No.: C20001K"),
                                      QStringLiteral("Patient: DELA CRUZ, JUAN SANTOS"),
                                      QStringLiteral("Adm. #: 24000077"),
                                      QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()) })
            QVERIFY2(squeezed(pages[i]).contains(squeezed(shown)),
                     qPrintable(QStringLiteral("page %1 lacks \"%2\":\n%3").arg(i + 1).arg(shown, pages[i])));
    QVERIFY(firstMissing(pages, { QStringLiteral("Laboratory exam 1"), QStringLiteral("Laboratory exam 60") }).isEmpty());
}

void TestSlipPages::adjustmentSlipNumberPrintsWholeOnOneLine_data()
{
    QTest::addColumn<QString>("reference");
    // an official receipt of a paid request, the unit's slips at the demo's
    // counters and at a counter of seven digits, with either site's suffix
    QTest::newRow("official receipt") << "OR0250102";
    QTest::newRow("charge slip") << "C20001K";
    QTest::newRow("seven digits") << "C1234567K";
    QTest::newRow("other site's suffix") << "C9999999Y";
}

// The slip column of the adjustment report holds a slip number on one line,
// apart from the time before it and the patient after it.
void TestSlipPages::adjustmentSlipNumberPrintsWholeOnOneLine()
{
    QFETCH(QString, reference);
    const QString patient = QStringLiteral("WIDEWORD");
    const auto r = openWithRows(
        QStringLiteral("AdjustmentReport.rpt"),
        { QDate(2026, 3, 14), QDate(2026, 3, 14), "12 Riverside Avenue, Velmora", "VELMORA", "K" }, {}, 3,
        { { "Reference", reference },
          { "PatientName", patient },
          { "IdNum", "24000077" },
          { "Kind", "RECEIVABLE" },
          { "AdjustedAt", QDateTime(QDate(2026, 3, 14), QTime(12, 55)) },
          { "AdjustDay", QDate(2026, 3, 14) } });
    const auto doc = reports::renderReport(r, QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    const QList<QList<PrintedWord>> pages = printedWords(*doc);
    QVERIFY(!pages.isEmpty());
    int lines = 0;
    const QList<PrintedWord>& words = pages.first();
    for (int i = 0; i < words.size(); ++i) {
        if (!words[i].text.contains(patient))
            continue;
        ++lines;
        // the words of the patient's line before his name: the time, the kind, the slip
        QList<PrintedWord> before;
        for (const PrintedWord& w : words)
            if (qAbs(w.yMin - words[i].yMin) < 1 && w.xMax <= words[i].xMin + 0.5)
                before << w;
        const auto slip =
            std::find_if(before.begin(), before.end(), [&](const PrintedWord& w) { return w.text == reference; });
        QStringList texts;
        for (const PrintedWord& w : before)
            texts << w.text;
        QVERIFY2(slip != before.end(), qPrintable(QStringLiteral("\"%1\" is not whole on the line: %2")
                                                      .arg(reference, texts.join(QLatin1Char('|')))));
        // a clear space from the name (1.5 mm)
        QVERIFY2(words[i].xMin - slip->xMax >= 1.5 * 72 / 25.4,
                 qPrintable(QStringLiteral("\"%1\" runs into the patient's name (%2 pt apart)")
                                .arg(reference)
                                .arg(words[i].xMin - slip->xMax)));
    }
    QCOMPARE(lines, 3);
}

QTEST_MAIN(TestSlipPages)
#include "tst_slipPages.moc"
