// tarquel-test: on-screen
// The laboratory, X-ray and ultrasound request entry walked by keys on the real
// program: the patient opened from the patient list, the entry opened from the
// workstation's "Search ... Exams" button, every line typed through the focused
// widget (an exact code, letters that open the pick list or the ultrasound
// search and a pick from it), Return, Tab, Shift+Tab, Home, End and Escape,
// typing over the proposed STAT; the orders saved and the log book read back.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "requests/frmRequest.h"
#include "requests/frmSearcher.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// An open in-patient admission whose account takes laboratory, X-ray and
// ultrasound requests, or an open out-patient visit.
QString requestableAdmission(DemoRun& run, PatientTypes::Kind kind)
{
    return run
        .scalar(kind == PatientTypes::Kind::InPatient
                    ? "SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
                      "AND RoomID IS NOT NULL AND Okeylab = 1 AND Okeyxray = 1 AND Okeyultra = 1 ORDER BY IdNum"
                    : "SELECT TOP 1 IdNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL "
                      "AND BillingDate IS NULL AND PatientType = 'O' ORDER BY IdNum")
        .toString();
}

// Whether the editor lies over the grid's current cell and has the keys.
bool editorOnCell(frmRequest* w, int row, int col)
{
    ui::FlexGrid* g = w->mshflexEntry;
    return g->Row() == row && g->Col() == col && w->txtEntry->isVisible() && keyTarget() == w->txtEntry;
}

// The request lines of the admission in the log book, by department and code.
QStringList loggedLines(DemoRun& run, const QString& admission, const QString& dept)
{
    return run.rows("SELECT ItemID, Description, Stat, Remarks, Amount FROM STATION..tbNurseLogBook "
                    "WHERE IdNum = ? AND RevenueID = ? AND RecordStatus = ' ' ORDER BY ItemID",
                    { admission, dept });
}


// The program started on the demo and signed in, with the admission the walk
// orders for and its log book lines of one department as they stood before.
struct Walk {
    explicit Walk(const QString& dept, PatientTypes::Kind kind = PatientTypes::Kind::InPatient)
        : department(dept), admission(requestableAdmission(run, kind)), before(loggedLines(run, admission, dept))
    {
    }
    bool ready() const { return run.main && !admission.isEmpty(); }
    // The department's lines the walk added to the log book.
    QStringList added() { return rowsAdded(before, loggedLines(run, admission, department)); }

    DemoRun run;
    QString department;
    QString admission;
    QStringList before;
};

} // namespace

class TestRequestEntryRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laboratoryByCodeAndByName();
    void retypedCodeIsLookedUpAgain();
    void homeAndEndMoveInTheTypedText_data();
    void homeAndEndMoveInTheTypedText();
    void aClickTakesTheTypedRemark_data();
    void aClickTakesTheTypedRemark();
    void exemptCellsTakeNoTyping();
    void tabAndShiftTabPassOverTheGrid();
    void xrayAndUltrasoundByKeys();
    void outPatientLinesDeletedByKeys();
    void escapeAsksBeforeTypedRowsAreDropped();
    void deleteLetterTakesTheTypedCode();

private:
    // Opens the workstation on `admission` and the request entry by its button;
    // `act` works the entry, which is then left by its own keys.
    bool entry(const QString& admission, QPushButton* frmFinal::*button, ModalScript& modal,
               const std::function<void(frmRequest*)>& act);
    // Saves the workstation's orders by keys.
    void saveOrders(frmFinal* f);
    // Opens the laboratory (LB) or X-ray (XR) entry on a requesting patient,
    // works it with `act` without a message, saves it by its letter and the
    // orders by keys: the department's one line added to the log book is `line`.
    void enterOneLine(const QString& dept, const std::function<void(frmRequest*)>& act, const QString& line);
};

bool TestRequestEntryRoad::entry(const QString& admission, QPushButton* frmFinal::*button, ModalScript& modal,
                                 const std::function<void(frmRequest*)>& act)
{
    frmFinal* f = openPatient(admission);
    if (!f || !f->PatientFound())
        return false;
    modal.then(typedInto<frmRequest>(act));
    return pressByKeys(f->*button);
}

void TestRequestEntryRoad::saveOrders(frmFinal* f)
{
    MessageScript msgs;
    msgs.acceptAll();
    QVERIFY(pressByKeys(f->cmdSave));
    QVERIFY(f->mshflexOrders->IsEmpty());
}

void TestRequestEntryRoad::enterOneLine(const QString& dept, const std::function<void(frmRequest*)>& act,
                                        const QString& line)
{
    Walk walk(dept);
    QVERIFY(walk.ready());
    ModalScript modal;
    MessageScript messages;
    const bool opened = entry(walk.admission, dept == QLatin1String("LB") ? &frmFinal::cmdLabMore : &frmFinal::cmdXrayMore,
                              modal, [&](frmRequest* w) {
                                  act(w);
                                  typeKeys(QStringLiteral("<Alt+S>"));
                              });
    QVERIFY(opened);
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    saveOrders(ui::Forms::get<frmFinal>());
    QCOMPARE(walk.added(), QStringList{ line });
}

void TestRequestEntryRoad::laboratoryByCodeAndByName()
{
    Walk walk(QStringLiteral("LB"));
    QVERIFY(walk.ready());
    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    const bool opened = entry(walk.admission, &frmFinal::cmdLabMore, modal, [&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        QCOMPARE(w->windowTitle(), QStringLiteral("Laboratory Request Entry"));
        QVERIFY(editorOnCell(w, 1, frmRequest::ColCode));
        // An exact code: the exam is found at once and the editor goes on to STAT,
        // its proposed "N" selected whole, so that the letter typed replaces it.
        typeKeys(QStringLiteral("21<Enter>"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("CREATININE"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColSection), QStringLiteral("CHE"));
        QVERIFY(editorOnCell(w, 1, frmRequest::ColStat));
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("N"));
        typeKeys(QStringLiteral("y<Enter>"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColStat), QStringLiteral("Y"));
        QVERIFY(editorOnCell(w, 1, frmRequest::ColRemarks));
        typeKeys(QStringLiteral("before the run<Enter>"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColRemarks), QStringLiteral("BEFORE THE RUN"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColCode));

        // Letters of a name: the pick list offers the exams, the pick fills the row
        // with its code, not with the letters typed.
        modal.then(pickByKeys(&offered, QStringLiteral("POTASSIUM")));
        typeKeys(QStringLiteral("potas<Enter>"));
        QCOMPARE(g->TextMatrix(2, frmRequest::ColCode), QStringLiteral("24"));
        QCOMPARE(g->TextMatrix(2, frmRequest::ColDescription), QStringLiteral("POTASSIUM"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColStat));
        // Home and End walk the typed columns only; End stops at REMARKS.
        typeKeys(QStringLiteral("<Home>"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColCode));
        QCOMPARE(w->txtEntry->text(), QStringLiteral("24"));
        typeKeys(QStringLiteral("<End>"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColStat));
        typeKeys(QStringLiteral("<End>"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColRemarks));
        typeKeys(QStringLiteral("<End>"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColRemarks));
        typeKeys(QStringLiteral("post dialysis"));
        // Tab leaves the editor for the buttons and Shift+Tab comes back to it,
        // the typed remark still there.
        typeKeys(QStringLiteral("<Tab>"));
        QCOMPARE(keyTarget(), w->cmdOption[0]);
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("POST DIALYSIS"));
        // Escape closes only the editor: the window stays, Return opens it again.
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(w->isVisible());
        QVERIFY(w->txtEntry->isHidden());
        typeKeys(QStringLiteral("<Enter>"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColRemarks));
        typeKeys(QStringLiteral("post dialysis<Enter>"));
        QCOMPARE(g->TextMatrix(2, frmRequest::ColRemarks), QStringLiteral("POST DIALYSIS"));
        QVERIFY(editorOnCell(w, 3, frmRequest::ColCode));
        // Saved by its button's letter.
        typeKeys(QStringLiteral("<Alt+S>"));
    });
    QVERIFY(opened);
    QVERIFY(modal.allConsumed());
    QVERIFY(offered.contains(QStringLiteral("24 POTASSIUM")));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    frmFinal* f = ui::Forms::get<frmFinal>();
    QCOMPARE(f->OrderLineCount(), 2);
    saveOrders(f);
    QCOMPARE(walk.added(),
             (QStringList{ QStringLiteral("21|CREATININE|Y|BEFORE THE RUN|"),
                           QStringLiteral("24|POTASSIUM|N|POST DIALYSIS|") }));
}

// A code typed over the exam found before is looked up again before the line
// counts, whichever key leaves it: never saved under the earlier exam's name,
// and it meets the duplicate test.
void TestRequestEntryRoad::retypedCodeIsLookedUpAgain()
{
    Walk walk(QStringLiteral("LB"));
    QVERIFY(walk.ready());
    ModalScript modal;
    MessageScript messages;
    const bool opened = entry(walk.admission, &frmFinal::cmdLabMore, modal, [&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(QStringLiteral("21<Enter><Enter><Enter>"));   // CREATININE, routine, no remark
        QVERIFY(editorOnCell(w, 2, frmRequest::ColCode));
        typeKeys(QStringLiteral("22<Enter><Enter><Enter>"));   // BLOOD UREA NITROGEN
        QVERIFY(editorOnCell(w, 3, frmRequest::ColCode));
        // Back on row 2's code, the code of row 1 typed and looked up: a duplicate,
        // and the row is emptied.
        typeKeys(QStringLiteral("<Up><Home>"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColCode));
        messages.expect(QStringLiteral("Line 2: Can't Request the Same Examination!"));
        typeKeys(QStringLiteral("21<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(g->TextMatrix(2, frmRequest::ColCode), QString());
        QCOMPARE(g->TextMatrix(2, frmRequest::ColDescription), QString());
        // A code retyped and left by Down is looked up: the exam found before
        // is gone, the new one in its place.
        typeKeys(QStringLiteral("<Up>"));
        QVERIFY(editorOnCell(w, 1, frmRequest::ColCode));
        typeKeys(QStringLiteral("23<Down>"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColCode));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColCode), QStringLiteral("23"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("SODIUM"));
        typeKeys(QStringLiteral("<Alt+S>"));
    });
    QVERIFY(opened);
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    frmFinal* f = ui::Forms::get<frmFinal>();
    QCOMPARE(f->OrderLineCount(), 1);
    QCOMPARE(f->OrderLineAt(1).code.trimmed(), QStringLiteral("23"));
    QCOMPARE(f->OrderLineAt(1).description.trimmed(), QStringLiteral("SODIUM"));
    QVERIFY(walk.added().isEmpty());
}

// The cells the look-up fills take no editor: what is typed on AMOUNT or
// DESCRIPTION is kept nowhere and never reaches the log book.
// Home and End in the editor holding what the nurse types move in that text,
// as Left and Right do: a remark is extended where she means, not replaced by
// the next keys in a cell Home or End jumped to. Over a cell's text offered
// whole for typing over, they still walk the columns.
void TestRequestEntryRoad::homeAndEndMoveInTheTypedText_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("keys");   // typed from the first code on
    QTest::addColumn<QString>("line");   // the line saved: code, description, stat, remarks, amount
    QTest::newRow("laboratory: Home and End in a remark") << "LB" << "21<Enter><Enter>graft site<Home>left <End> / dressing<Enter>"
                                            << "21|CREATININE|N|LEFT GRAFT SITE / DRESSING|";
    QTest::newRow("laboratory: End over a found code, then in the remark")
        << "LB" << "21<Enter><Home><End><End>graft site<Home><End> / dressing<Enter>"
        << "21|CREATININE|N|GRAFT SITE / DRESSING|";
    QTest::newRow("x-ray: Home in a remark") << "XR" << "1<Enter><Enter>site<Home>graft <Enter>"
                                             << "1|CHEST PA|N|GRAFT SITE|";
}

void TestRequestEntryRoad::homeAndEndMoveInTheTypedText()
{
    QFETCH(QString, dept);
    QFETCH(QString, keys);
    QFETCH(QString, line);
    enterOneLine(dept, [&](frmRequest* w) {
        typeKeys(keys);
        QVERIFY(editorOnCell(w, 2, frmRequest::ColCode));
    }, line);
}

// A click on another cell stores the remark typed, one the nurse erased
// empty, as the keys that leave a cell do; a click on a stored remark puts
// the caret where it fell, so that what is typed next adds to it. `keys` are
// typed from the first code on, the cell (row, column) is clicked in its
// middle, then `after` is typed.
void TestRequestEntryRoad::aClickTakesTheTypedRemark_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("line");   // the line saved: code, description, stat, remarks, amount
    QTest::newRow("a remark, then a click on the next row")
        << "21<Enter><Enter>graft site" << QPoint(2, 1) << "" << "21|CREATININE|N|GRAFT SITE|";
    QTest::newRow("a stored remark erased, then a click on the next row")
        << "21<Enter><Enter>graft site<Enter><Up><End><End><Back>" << QPoint(2, 1) << "" << "21|CREATININE|N||";
    QTest::newRow("a click into a stored remark, End, and more typed")
        << "21<Enter><Enter>graft site<Enter>" << QPoint(1, 7) << "<End> left<Enter>"
        << "21|CREATININE|N|GRAFT SITE LEFT|";
}

void TestRequestEntryRoad::aClickTakesTheTypedRemark()
{
    QFETCH(QString, keys);
    QFETCH(QPoint, cell);
    QFETCH(QString, after);
    QFETCH(QString, line);
    enterOneLine(QStringLiteral("LB"), [&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(keys);
        clickAt(g, g->CellRect(cell.x(), cell.y()).center());
        QVERIFY(editorOnCell(w, cell.x(), cell.y()));
        typeKeys(after);
    }, line);
}

// While the editor is open it is the grid's stop: Shift+Tab leaves it
// backwards and Tab forwards, past the grid, and the text typed waits in it.
void TestRequestEntryRoad::tabAndShiftTabPassOverTheGrid()
{
    enterOneLine(QStringLiteral("LB"), [&](frmRequest* w) {
        typeKeys(QStringLiteral("21<Enter>y"));
        QVERIFY(editorOnCell(w, 1, frmRequest::ColStat));
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdOption[2]);
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdOption[1]);
        typeKeys(QStringLiteral("<Tab>"));
        QCOMPARE(keyTarget(), w->cmdOption[2]);
        typeKeys(QStringLiteral("<Tab>"));
        QVERIFY(editorOnCell(w, 1, frmRequest::ColStat));
        QCOMPARE(w->txtEntry->text(), QStringLiteral("Y"));
        typeKeys(QStringLiteral("<Enter><Enter>"));
        QVERIFY(editorOnCell(w, 2, frmRequest::ColCode));
    }, QStringLiteral("21|CREATININE|Y||"));
}

void TestRequestEntryRoad::exemptCellsTakeNoTyping()
{
    Walk walk(QStringLiteral("LB"));
    QVERIFY(walk.ready());
    ModalScript modal;
    MessageScript messages;
    const bool opened = entry(walk.admission, &frmFinal::cmdLabMore, modal, [&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(QStringLiteral("1<Enter>"));   // COMPLETE BLOOD COUNT, on STAT
        QVERIFY(editorOnCell(w, 1, frmRequest::ColStat));
        // The editor closed and the grid walked by its arrow keys to AMOUNT, then
        // to DESCRIPTION: no editor opens there and the typing is kept nowhere.
        typeKeys(QStringLiteral("<Esc><Left><Left>"));
        QCOMPARE(g->Col(), int(frmRequest::ColAmount));
        QVERIFY(w->txtEntry->isHidden());
        typeKeys(QStringLiteral("500<Enter>"));
        QVERIFY(w->txtEntry->isHidden());
        QCOMPARE(g->TextMatrix(1, frmRequest::ColAmount), QString());
        typeKeys(QStringLiteral("<Left><Left>"));
        QCOMPARE(g->Col(), int(frmRequest::ColDescription));
        typeKeys(QStringLiteral("free text<Enter>"));
        QVERIFY(w->txtEntry->isHidden());
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("COMPLETE BLOOD COUNT"));
        typeKeys(QStringLiteral("<Alt+S>"));
    });
    QVERIFY(opened);
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    frmFinal* f = ui::Forms::get<frmFinal>();
    QCOMPARE(f->OrderLineCount(), 1);
    saveOrders(f);
    QCOMPARE(walk.added(),
             QStringList{ QStringLiteral("1|COMPLETE BLOOD COUNT|N||") });
}

void TestRequestEntryRoad::xrayAndUltrasoundByKeys()
{
    Walk walk(QStringLiteral("XR"));
    QVERIFY(walk.ready());
    const QStringList ultraBefore = loggedLines(walk.run, walk.admission, QStringLiteral("US"));
    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    // X-ray: an exact code and a name's letters through the pick list.
    bool opened = entry(walk.admission, &frmFinal::cmdXrayMore, modal, [&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        QCOMPARE(w->windowTitle(), QStringLiteral("Xray Request Entry"));
        typeKeys(QStringLiteral("1<Enter><Enter><Enter>"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("CHEST PA"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColSection), QString());
        modal.then(pickByKeys(&offered, QStringLiteral("PLAIN ABDOMEN (KUB)")));
        typeKeys(QStringLiteral("plain<Enter>"));
        QCOMPARE(g->TextMatrix(2, frmRequest::ColCode), QStringLiteral("10"));
        typeKeys(QStringLiteral("<Alt+S>"));
    });
    QVERIFY(opened);
    QVERIFY(modal.allConsumed());
    frmFinal* f = ui::Forms::get<frmFinal>();
    QCOMPARE(f->OrderLineCount(), 2);

    // Ultrasound: an exact code found at once, and letters that open the
    // ultrasound search, where Down and Return pick the second exam listed
    // (Down from the search box goes on to the row after the top one).
    QString picked;
    modal.then(typedInto<frmRequest>([&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        QCOMPARE(w->windowTitle(), QStringLiteral("Ultrasound Request Entry"));
        typeKeys(QStringLiteral("2<Enter>y<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("KIDNEYS, URINARY BLADDER (KUB)"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColStat), QStringLiteral("Y"));
        modal.then(typedInto<frmSearcher>([&](frmSearcher* s) {
            QCOMPARE(s->txtSearchStr->text(), QStringLiteral("RENA"));
            QVERIFY(s->grdDispWindow->Rows() >= 3);
            picked = s->grdDispWindow->TextMatrix(2, 1);
            typeKeys(QStringLiteral("<Down>"));
            QCOMPARE(keyTarget(), s->grdDispWindow);
            QCOMPARE(s->grdDispWindow->Row(), 2);
            typeKeys(QStringLiteral("<Enter>"));
        }));
        // CODE takes four characters: the search starts from them.
        typeKeys(QStringLiteral("renal<Enter>"));
        QCOMPARE(g->TextMatrix(2, frmRequest::ColDescription), picked);
        QVERIFY(editorOnCell(w, 2, frmRequest::ColStat));
        typeKeys(QStringLiteral("<Enter>left arm<Enter><Alt+S>"));
    }));
    QVERIFY(pressByKeys(f->cmdUltraMore));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(f->OrderLineCount(), 4);
    saveOrders(f);
    QCOMPARE(walk.added(),
             (QStringList{ QStringLiteral("1|CHEST PA|N||"), QStringLiteral("10|PLAIN ABDOMEN (KUB)|N||") }));
    const QStringList us = rowsAdded(ultraBefore, loggedLines(walk.run, walk.admission, QStringLiteral("US")));
    QCOMPARE(us.size(), 2);
    QVERIFY2(us.contains(QStringLiteral("2|KIDNEYS, URINARY BLADDER (KUB)|Y||")), qPrintable(us.join('\n')));
    QVERIFY2(!us.filter(QStringLiteral("|") + picked + QStringLiteral("|N|LEFT ARM|")).isEmpty(), qPrintable(us.join('\n')));
}

// An out-patient's X-ray lines: F3 takes out the line the editor is on, Tab
// reaches the Delete button past the grid, which refuses a line without
// entries, and the rest is saved for him.
void TestRequestEntryRoad::outPatientLinesDeletedByKeys()
{
    Walk walk(QStringLiteral("XR"), PatientTypes::Kind::OutPatient);
    QVERIFY(walk.ready());
    const QString visit = walk.admission;
    frmFinal* f = openPatient(visit, PatientTypes::Kind::OutPatient);
    QVERIFY(f);
    QVERIFY(f->PatientFound());
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmRequest>([&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(QStringLiteral("1<Enter><Enter><Enter>3<Enter><Enter><Enter>"));
        QVERIFY(editorOnCell(w, 3, frmRequest::ColCode));
        QCOMPARE(g->TextMatrix(2, frmRequest::ColDescription), QStringLiteral("CHEST PA AND LATERAL"));
        // F3 on row 2 takes it out; the entry goes on in the last row's code.
        typeKeys(QStringLiteral("<Up><F3>"));
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("CHEST PA"));
        QCOMPARE(g->TextMatrix(2, frmRequest::ColCode), QString());
        QVERIFY(editorOnCell(w, 2, frmRequest::ColCode));
        // Delete, reached by Tab past the grid, on the empty line: refused, nothing asked.
        messages.expect(QStringLiteral("Row cannot be deleted because there are no entries yet."));
        QVERIFY(pressByKeys(w->cmdOption[2]));
        QVERIFY(messages.allConsumed());
        QCOMPARE(g->Rows(), 3);
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    QVERIFY(pressByKeys(f->cmdXrayMore));
    QVERIFY(modal.allConsumed());
    QCOMPARE(f->OrderLineCount(), 1);
    saveOrders(f);
    QCOMPARE(walk.added(), QStringList{ QStringLiteral("1|CHEST PA|N||") });
    QCOMPARE(walk.run.scalar("SELECT PatientType FROM STATION..tbNurseLogBook WHERE IdNum = ? AND RevenueID = 'XR' "
                        "AND ItemID = '1' AND RecordStatus = ' '",
                        { visit })
                 .toString(),
             QStringLiteral("O"));
}

// A complete row typed: Escape on the grid asks before the window drops it.
void TestRequestEntryRoad::escapeAsksBeforeTypedRowsAreDropped()
{
    Walk walk(QStringLiteral("LB"));
    QVERIFY(walk.ready());
    ModalScript modal;
    MessageScript messages;
    const bool opened = entry(walk.admission, &frmFinal::cmdLabMore, modal, [&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(QStringLiteral("21<Enter>y<Enter>"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("CREATININE"));
        // Escape closes the editor; the next asks, and Cancel keeps the row.
        QVERIFY(escapeAskedAndCancelled(messages, w, w->txtEntry));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColCode), QStringLiteral("21"));
        // OK lets it go, nothing handed to the workstation.
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
        typeKeys(QStringLiteral("<Esc>"));
    });
    QVERIFY(opened);
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    frmFinal* f = ui::Forms::get<frmFinal>();
    QVERIFY(f->mshflexOrders->IsEmpty());

    // An entry with nothing typed ends on Escape without a question.
    modal.then(typedInto<frmRequest>([&](frmRequest*) { typeKeys(QStringLiteral("<Esc><Esc>")); }));
    QVERIFY(pressByKeys(f->cmdLabMore));
    QVERIFY(modal.allConsumed());
    QCOMPARE(messages.seen().size(), 2);
}

// A code typed and the Delete button's letter pressed while the editor holds
// it: the code is taken first, so the row it shows has an entry to delete,
// and the question comes for it.
void TestRequestEntryRoad::deleteLetterTakesTheTypedCode()
{
    Walk walk(QStringLiteral("LB"));
    QVERIFY(walk.ready());
    ModalScript modal;
    MessageScript messages;
    const bool opened = entry(walk.admission, &frmFinal::cmdLabMore, modal, [&](frmRequest* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(QStringLiteral("21"));
        messages.expect(QStringLiteral("Are you sure to delete the request?"), ui::vbNo);
        typeKeys(QStringLiteral("<Alt+D>"));
        QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColCode), QStringLiteral("21"));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("CREATININE"));
        messages.expect(QStringLiteral("Are you sure to delete the request?"), ui::vbYes);
        typeKeys(QStringLiteral("<Alt+D>"));
        QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(g->TextMatrix(1, frmRequest::ColCode), QString());
        typeKeys(QStringLiteral("<Esc><Esc>"));
    });
    QVERIFY(opened);
    QVERIFY(modal.allConsumed());
    QCOMPARE(messages.seen().size(), 2);
    QVERIFY(ui::Forms::get<frmFinal>()->mshflexOrders->IsEmpty());
}

TARQUEL_ROAD_TEST_MAIN(TestRequestEntryRoad)
#include "tst_requestEntryRoad.moc"
