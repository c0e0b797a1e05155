// The tracking lists' layout and filling, and the cancellation call.
#include "workstation/RequestTracking.h"
#include "common/RequestLine.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "TestSupport.h"
#include <QTest>

using namespace testsupport;
using namespace RequestTracking;

// Qt Test runs each private slot as one case. The grid cases call resetGrid and fillGrid on a bare
// ui::FlexGrid, and the two cancellation cases run against their own TestDb.
class TestRequestTracking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void widthsFollowTheListOnFirstShow();
    void rowsAreAppendedByCountingThem();
    void emptyResultLeavesOneBlankRowDisabled();
    void aGridWithRowsIsEnabledAgain();
    void cancellationSendsTheEightValuesOfTheRow();
    void cancellationErrorRollsBack();

private:
    static db::Recordset result(const QList<QStringList>& rows);
};

// Builds a Recordset with fieldNames() as its columns. Each row is cut to as many values as there
// are names, so extra values are dropped, and a short row stays short rather than being padded.
db::Recordset TestRequestTracking::result(const QList<QStringList>& rows)
{
    const QStringList names = fieldNames();
    QVector<QVector<QVariant>> data;
    for (const QStringList& r : rows) {
        QVector<QVariant> row;
        for (const QString& v : r.mid(0, names.size()))
            row << (v == "<null>" ? QVariant() : QVariant(v));
        data << row;
    }
    return db::Recordset(names, data);
}

void TestRequestTracking::layout()
{
    ui::FlexGrid g;
    // The size is given in twips and converted to pixels, so resetGrid has a width to divide among
    // the columns.
    g.resize(ui::twipsToPx(5715), ui::twipsToPx(2415));
    g.setRows(7);
    g.setCols(12);
    g.setTextMatrix(1, 2, "old");
    // resetGrid must drop the earlier 7 rows, the 12 columns and the text "old", leaving a header
    // and one blank row.
    resetGrid(g);
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.Cols(), 11);
    QCOMPARE(g.TextMatrix(1, 2), QString());
    // The description header carries 37 trailing spaces, which the comparison checks exactly.
    QCOMPARE(g.TextMatrix(0, Description), QStringLiteral("ITEM DESCRIPTION") + QString(37, ' '));
    QCOMPARE(g.TextMatrix(0, Code), QStringLiteral("Code"));
    QCOMPARE(g.TextMatrix(0, RequestedBy), QString());
    const int w = g.Width();
    // Widths are derived from the grid width or from column 0. For example, a width of 520 would
    // give Qty qRound(520/13.0) = 40 and ResultBy qRound(520/5.0) = 104.
    QCOMPARE(g.ColWidth(Description), g.ColWidth(0) + 3000);
    QCOMPARE(g.ColWidth(Qty), qRound(w / 13.0));
    QCOMPARE(g.ColWidth(RequestTime), g.ColWidth(0) + 2000);
    QCOMPARE(g.ColWidth(ResultBy), qRound(w / 5.0));
}

void TestRequestTracking::widthsFollowTheListOnFirstShow()
{
    // laid out while its tab is hidden: the grid has no size of its own yet
    QWidget page;
    auto* g = new ui::FlexGrid(&page);
    resetGrid(*g);
    // The page is sized and shown only after resetGrid, so the widths compared below must be
    // worked out again once the grid gets its real size.
    page.resize(ui::twipsToPx(5715), ui::twipsToPx(2415));
    g->setGeometry(0, 0, ui::twipsToPx(5715), ui::twipsToPx(2415));
    page.show();
    const int w = g->Width();
    // Checks that the grid has taken its size before its widths are compared against it.
    QVERIFY(w > 5000);
    for (int c : { int(Qty), int(Dept), int(Code) })
        QCOMPARE(g->ColWidth(c), qRound(w / 13.0));
    QCOMPARE(g->ColWidth(RequestedBy), qRound(w / 5.0));
    QCOMPARE(g->ColWidth(Description), g->ColWidth(0) + 3000);
}

void TestRequestTracking::rowsAreAppendedByCountingThem()
{
    ui::FlexGrid g;
    resetGrid(g);
    // the first line has no description: the second must not overwrite it
    db::Recordset rs = result({
        { "<null>", "1", "LB", "03/07/2024 02:05:09 PM", "21", "1001", "<null>", "<null>", "<null>", "<null>", "7" },
        { "Chest pa", "1", "XR", "03/07/2024 02:06:00 PM", "1", "1002", "", "", "", "", "8" },
        { "Kidneys", "2", "US", "03/07/2024 02:07:00 PM", "3", "1002", "", "", "", "", "9" },
    });
    QList<int> seen;
    // The callback receives the share of rows done. With three rows it gets 1*100/3 = 33, then 66,
    // then 100.
    fillGrid(g, rs, [&](int p) { seen << p; });
    // Four rows means one header row plus the three result lines.
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.TextMatrix(1, Description), QString());
    QCOMPARE(g.TextMatrix(1, Code), QStringLiteral("21"));
    QCOMPARE(g.TextMatrix(2, Description), QStringLiteral("Chest pa"));
    QCOMPARE(g.TextMatrix(3, Qty), QStringLiteral("2"));
    QCOMPARE(seen, (QList<int>{ 33, 66, 100 }));
    QVERIFY(g.isEnabled());
}

void TestRequestTracking::emptyResultLeavesOneBlankRowDisabled()
{
    ui::FlexGrid g;
    resetGrid(g);
    db::Recordset rs = result({});
    fillGrid(g, rs);
    // An empty result keeps the header and one blank row, and disables the grid so that nothing
    // can be picked from it.
    QCOMPARE(g.Rows(), 2);
    QVERIFY(g.IsEmpty());
    QVERIFY(!g.isEnabled());
    QCOMPARE(g.TextMatrix(0, Qty), QStringLiteral("QTY"));
}

void TestRequestTracking::aGridWithRowsIsEnabledAgain()
{
    ui::FlexGrid g;
    resetGrid(g);
    db::Recordset none = result({});
    fillGrid(g, none);
    QVERIFY(!g.isEnabled());
    // fillGrid must enable the grid again when rows arrive. Clearing it only on an empty result
    // would leave it disabled from the fill before.
    resetGrid(g);
    db::Recordset one = result({ { "Chest pa", "1", "XR", "", "1", "", "", "", "", "", "8" } });
    fillGrid(g, one);
    QVERIFY(g.isEnabled());
}

void TestRequestTracking::cancellationSendsTheEightValuesOfTheRow()
{
    TestDb t;
    RequestLine l;
    l.hospitalNumber = "000123";
    l.admissionNumber = "24000077";
    l.itemCode = "21";
    l.department = "LB";
    l.requestDateTime = "03/07/2024 02:05:09 PM";
    // The two log lines differ only in request time, so the cancellation has to pick its line by
    // the time shown in the grid row.
    testsupport::exec(t.conn(), l.call());
    l.requestDateTime = "03/07/2024 03:00:00 PM";
    testsupport::exec(t.conn(), l.call());

    ui::FlexGrid g;
    resetGrid(g);
    db::Recordset rs = result({
        { "Creatinine", "1", "LB", "03/07/2024 02:05:09 PM", "21", "", "", "", "", "" },
        { "Creatinine", "1", "LB", "03/07/2024 03:00:00 PM", "21", "", "", "", "", "" },
    });
    fillGrid(g, rs);
    // Row 2 is the second line, so the question carries the 03:00:00 PM time.
    QCOMPARE(cancelQuestion(g, 2), QStringLiteral("Cancel the request for Creatinine of 03/07/2024 03:00:00 PM?"));
    // The cancel moment 2024-03-08 09:00 is sent as the text "03/08/2024 09:00:00 AM", between the
    // row's values and the user code "1002".
    const db::SpCall call = cancelCall(g, 2, "000123", "24000077", QDateTime(QDate(2024, 3, 8), QTime(9, 0)), "1002");
    QCOMPARE(call.name, QStringLiteral("STATION..Nurse_UpdateNurseLogBook"));
    QCOMPARE(call.values, (QStringList{ "000123", "24000077", "21", "LB", "03/07/2024 03:00:00 PM", " ",
                                        "03/08/2024 09:00:00 AM", "1002" }));
    // One line is changed, and no transaction may be left open after the call returns.
    QCOMPARE(CancelRequest(t.conn(), call), 1);
    QVERIFY(!t.conn().InTransaction());
    // Ordered by LogID, the first line keeps its blank status and only the second becomes "C".
    QCOMPARE(t.scalar("SELECT group_concat(RecordStatus, '|') FROM (SELECT RecordStatus FROM STATION..tbNurseLogBook "
                      "ORDER BY LogID)").toString(), QStringLiteral(" |C"));
    // the same line again: nothing left to cancel
    QCOMPARE(CancelRequest(t.conn(), call), 0);
}

void TestRequestTracking::cancellationErrorRollsBack()
{
    TestDb t;
    // A value that is not a time makes the call fail on the server.
    db::SpCall bad("STATION..Nurse_UpdateNurseLogBook", { "000123", "24000077", "21", "LB", "03/07/2024 02:05:09 PM", " ", "not a time", "1002" });
    QVERIFY_THROWS_EXCEPTION(db::DbError, CancelRequest(t.conn(), bad));
    // CancelRequest must roll back before the DbError reaches the caller, so the connection is not
    // left inside a transaction.
    QVERIFY(!t.conn().InTransaction());
}

QTEST_MAIN(TestRequestTracking)
#include "tst_requesttracking.moc"
