// The fixed-width catalogue line and the order line cut from it.
#include "common/ExamCatalogueLine.h"
#include "common/OrderLine.h"
#include <QTest>

// Builds a run of n blanks so the expected lines spell out each pad; "Chest pa" is 8 characters,
// so sp(42) brings the description field to its 50 columns.
static QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// QTest runs each private slot as one test; a slot with a _data twin runs once per row that twin
// adds, fetching that row's columns by name.
class TestExamCatalogueLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void readersCutTheColumns_data();
    void readersCutTheColumns();
    void otherDepartmentLine();
    void orderLineFromCatalogue_data();
    void orderLineFromCatalogue();
    void gridHeader();
};

// The rows fix the layout: the description with only its first letter capital, cut to 45
// characters and padded to 50, then the two-letter department, then one blank on an exam line or
// the trimmed section left-aligned in three columns on a laboratory line, then the code
// right-aligned in four.
void TestExamCatalogueLine::layout_data()
{
    QTest::addColumn<bool>("lab");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    QTest::newRow("x-ray, 8-char name, 2-char code")
        << false << "CHEST PA" << "XR" << "" << "12" << "Chest pa" + sp(42) + "XR" + " " + "  12";
    // 45 characters are kept whole: "A" plus 44 lower-case letters, then 5 blanks to reach column
    // 50.
    QTest::newRow("name of exactly 45")
        << false << QString(45, 'A') << "US" << "" << "7" << "A" + QString(44, 'a') + sp(5) + "US" + " " + "   7";
    // The 15 characters past the 45th are dropped before the casing, so none of the Z's appears.
    QTest::newRow("name of 60 is cut to 45")
        << false << QString(45, 'B') + QString(15, 'Z') << "HS" << "" << "1234"
        << "B" + QString(44, 'b') + sp(5) + "HS" + " " + "1234";
    QTest::newRow("one-char code gets three blanks")
        << false << "Ecg" << "HS" << "" << "9" << "Ecg" + sp(47) + "HS" + " " + "   9";
    // "H" becomes "H  " and "101" becomes " 101", so the line is 50 + 2 + 3 + 4 = 59 wide.
    QTest::newRow("lab, one-char section padded to three")
        << true << "complete blood count" << "LB" << "H" << "101"
        << "Complete blood count" + sp(30) + "LB" + "H  " + " 101";
    QTest::newRow("lab, section trimmed before padding")
        << true << "Fbs" << "LB" << " CH " << "22" << "Fbs" + sp(47) + "LB" + "CH " + "  22";
    // A section of one blank trims to nothing and is then padded to three blanks, like a missing
    // section.
    QTest::newRow("lab, null section becomes blanks")
        << true << "Fbs" << "LB" << " " << "22" << "Fbs" + sp(47) + "LB" + "   " + "  22";
    QTest::newRow("mixed case name")
        << false << "uLTRASOUND Whole Abdomen" << "US" << "" << "55"
        << "Ultrasound whole abdomen" + sp(26) + "US" + " " + "  55";
    // An empty description still takes 50 blanks, so the department and code stay at their
    // columns.
    QTest::newRow("missing name keeps the codes in place")
        << false << "" << "CT" << "" << "31" << sp(50) + "CT" + " " + "  31";
}

void TestExamCatalogueLine::layout()
{
    QFETCH(bool, lab);
    QFETCH(QString, description);
    QFETCH(QString, dept);
    QFETCH(QString, section);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // laboratory() is given no department, yet its rows expect "LB" at column 51, so it writes
    // that department itself.
    const QString line = lab ? ExamCatalogueLine::laboratory(description, section, code)
                             : ExamCatalogueLine::exam(description, dept, code);
    QCOMPARE(line, expected);
    // 50 + 2 + 1 + 4 = 57 for an exam line, 50 + 2 + 3 + 4 = 59 for a laboratory line.
    QCOMPARE(line.size(), lab ? 59 : 57);
    // the department always starts at column 51, the code ends the line
    QCOMPARE(line.mid(50, 2), dept);
    // Trimming the last four columns undoes the right-alignment: "  12" gives back "12".
    QCOMPARE(line.right(4).trimmed(), code);
}

// The readers give the columns back untrimmed: the description as its first 45 characters with
// their blanks, "Urinalysis" plus 35, not the whole 50-column field.
void TestExamCatalogueLine::readersCutTheColumns_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("lab");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("trimmedCode");

    const QString lab = "Urinalysis" + sp(40) + "LB" + "CM " + "  45";
    QTest::newRow("laboratory") << lab << true << "Urinalysis" + sp(35) << "LB" << "CM " << "  45" << "45";
    const QString xr = "Skull aps" + sp(41) + "XR" + " " + "   8";
    // The code is one digit, so three blanks lead it: examCode gives "   8" and trimmedCode "8".
    QTest::newRow("x-ray") << xr << false << "Skull aps" + sp(36) << "XR" << "" << "   8" << "8";
}

void TestExamCatalogueLine::readersCutTheColumns()
{
    QFETCH(QString, line);
    QFETCH(bool, lab);
    QFETCH(QString, description);
    QFETCH(QString, department);
    QFETCH(QString, section);
    QFETCH(QString, code);
    QFETCH(QString, trimmedCode);
    QCOMPARE(ExamCatalogueLine::description(line), description);
    QCOMPARE(ExamCatalogueLine::department(line), department);
    // Only a laboratory line has a section to read; an exam line holds a single blank there.
    if (lab)
        QCOMPARE(ExamCatalogueLine::section(line), section);
    // Both kinds give back the code with its leading blanks, "  45" or "   8"; trimmedCode on the
    // next line drops them.
    QCOMPARE(ExamCatalogueLine::examCode(line, lab), code);
    QCOMPARE(ExamCatalogueLine::trimmedCode(line), trimmedCode);
}

void TestExamCatalogueLine::otherDepartmentLine()
{
    // Both arguments are trimmed before the layout: the name fills 43 columns, 13 letters plus 30
    // blanks, and the code follows with no gap.
    const QString line = ExamCatalogueLine::otherDepartment(QStringLiteral("  Heart Station "), QStringLiteral(" HS "));
    QCOMPARE(line, "Heart Station" + sp(30) + "HS");
    QCOMPARE(ExamCatalogueLine::otherDepartmentCode(line), QStringLiteral("HS"));
}

// Each row lists the order line's cells in order: department, code with its blanks, the 45-column
// description, quantity 1, the amount as passed, the section, the flag, the remarks, the list
// name, the whole catalogue line, and the third argument as text.
void TestExamCatalogueLine::orderLineFromCatalogue_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QStringList>("cells");

    const QString lab = "Urinalysis" + sp(40) + "LB" + "CM " + "  45";
    QTest::newRow("laboratory keeps its section")
        << lab << "lstListLaboratory"
        << QStringList{ "LB", "  45", "Urinalysis" + sp(35), "1", " 150", "CM ", "Y", "fasting", "lstListLaboratory", lab, "3" };
    // The single blank of an exam line's section becomes an empty cell, not " ".
    const QString us = "Kidneys" + sp(43) + "US" + " " + "   6";
    QTest::newRow("ultrasound has no section")
        << us << "lstListUltra"
        << QStringList{ "US", "   6", "Kidneys" + sp(38), "1", " 150", "", "Y", "fasting", "lstListUltra", us, "3" };
}

void TestExamCatalogueLine::orderLineFromCatalogue()
{
    QFETCH(QString, line);
    QFETCH(QString, listName);
    QFETCH(QStringList, cells);
    const OrderLine l = OrderLine::fromCatalogue(line, listName, 3, QStringLiteral(" 150"), QStringLiteral("Y"),
                                                 QStringLiteral("fasting"));
    QCOMPARE(l.cells(), cells);
    // Rebuilding a line from its own cells must give the same cells back, so cells() and
    // fromCells() stay inverse.
    QCOMPARE(OrderLine::fromCells(cells).cells(), cells);
}

void TestExamCatalogueLine::gridHeader()
{
    // Compared character for character, the blanks after DESCRIPTION included, so no title or its
    // padding can change without this string changing too.
    QCOMPARE(OrderLine::formatString(),
             QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING"));
}

QTEST_GUILESS_MAIN(TestExamCatalogueLine)
#include "tst_ExamCatalogueLine.moc"
