// tarquel-test: on-screen
// Requesting medicines and supplies on the demo as a nurse does, by keys alone:
// the program started and signed in, the patient opened on the workstation, the
// pharmacy entry opened by F6 and the central-supply entry by F7, the lines
// typed into the entry grid (an exact code, the start of a name through the
// pick list, a free item, a dosage's proposed quantity typed over, a code
// retyped), walked with Return, Tab, Shift+Tab, Home, End and Escape, and saved;
// the request log book's rows are read back.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/TextBox.h"
#include "requests/frmCSREntry.h"
#include "requests/frmPHEntry.h"
#include "workstation/frmFinal.h"
#include <QDebug>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <functional>

using namespace testsupport;

class TestMedicineSupplyRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void medicinesByCodeByNameAndFreeItem();
    void editorKeysInThePharmacyEntry();
    void medicinesByGenericName();
    void suppliesByCodeAndByName();
    void emptyPickListSaysSoAndGivesTheKeysBack();
    void typedTextStaysWhenTheEditorMoves_data();
    void typedTextStaysWhenTheEditorMoves();
    void aClickTakesTheTypedTextAsTheKeysDo_data();
    void aClickTakesTheTypedTextAsTheKeysDo();
    void aFullRemarkSaysSo();
    void shiftTabLeavesTheEditorBackwards_data();
    void shiftTabLeavesTheEditorBackwards();
    void tabTakesTheQuantityThroughItsStep();
};

namespace {

// Opens the workstation on a current in-patient whose pharmacy and central-supply
// accounts are open; answers his admission number ("" when it did not open).
QString openRequestingPatient(DemoRun& run)
{
    const QString admission =
        run.scalar("SELECT TOP 1 p.IdNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 q "
                   "ON q.Idnum = p.IdNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.RoomID IS NOT NULL "
                   "AND q.OkeyPH = 1 AND q.OkeyCS = 1 ORDER BY p.IdNum")
            .toString();
    frmFinal* f = run.main && !admission.isEmpty() ? openPatient(admission) : nullptr;
    return f && f->PatientFound() ? admission : QString();
}

// The log book's request lines of the patient for one department, in the
// order they were written.
QStringList requestLines(DemoRun& run, const QString& admission, const QString& department)
{
    return run.rows("SELECT ItemID, Description, Dosage, Quantity, Amount, Remarks, IsGeneric FROM "
                    "STATION..tbNurseLogBook WHERE IdNum = ? AND RevenueID = ? ORDER BY LogID",
                    { admission, department });
}

// The editor lies exactly over the grid's current cell.
bool editorOverCell(SupplyEntryForm* w)
{
    ui::FlexGrid* g = w->mshflexEntry;
    const QRect cell = g->CellRect(g->Row(), g->Col());
    const QRect want(g->mapTo(w->txtEntry->parentWidget(), cell.topLeft()), cell.size());
    if (!w->txtEntry->isVisible() || w->txtEntry->geometry() != want)
        qWarning() << "editor" << w->txtEntry->isVisible() << w->txtEntry->geometry() << "cell" << want << "at"
                   << g->Row() << g->Col();
    return w->txtEntry->isVisible() && w->txtEntry->geometry() == want;
}

// The entry goes on in column `col`: the editor over its cell takes the keys.
bool editingIn(SupplyEntryForm* w, int col)
{
    if (w->mshflexEntry->Col() != col || keyTarget() != w->txtEntry) {
        qWarning() << "editing in column" << w->mshflexEntry->Col() << "not" << col << "; the keys go to"
                   << (keyTarget() ? keyTarget()->objectName() : QStringLiteral("nothing"));
        return false;
    }
    return editorOverCell(w);
}

// Opens the entry by the workstation's key `window` (<F7> central supply, <F6>
// pharmacy) on a requesting patient, works it with `act`, then presses Save
// by its letter. `said` are the messages expected, in order. With no `saved`
// line the window stays open after Save, the refused text still in its editor,
// and is then left dropping it; the log book then holds the `saved` lines.
void enterAndSave(const QString& window, const QStringList& said, const QStringList& saved,
                  const std::function<void(SupplyEntryForm*)>& act)
{
    DemoRun run;
    const QString admission = openRequestingPatient(run);
    QVERIFY(!admission.isEmpty());
    ModalScript modal;
    MessageScript messages;
    for (const QString& m : said)
        messages.expect(m);
    bool stayed = false;
    modal.then(typedInto<SupplyEntryForm>(
        [&](SupplyEntryForm* w) {
            act(w);
            if (QTest::currentTestFailed())
                return;
            const QString editorText = w->txtEntry->text();
            typeKeys(QStringLiteral("<Alt+S>"));
            stayed = w->isVisible();
            if (stayed) {
                // the refused text is still in the editor, the cell it was typed in
                QCOMPARE(keyTarget(), w->txtEntry);
                QCOMPARE(w->txtEntry->text(), editorText);
                MessageScript agree;
                agree.agreeToAll();
                typeKeys(QStringLiteral("<Esc><Esc>"));
            }
        },
        true));
    typeKeys(window);
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(stayed, saved.isEmpty());
    QCOMPARE(requestLines(run, admission, window == QLatin1String("<F7>") ? QStringLiteral("CS") : QStringLiteral("PH")),
             saved);
}

} // namespace

void TestMedicineSupplyRoad::medicinesByCodeByNameAndFreeItem()
{
    DemoRun run;
    const QString admission = openRequestingPatient(run);
    QVERIFY(!admission.isEmpty());

    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    modal.then(typedInto<frmPHEntry>([&](frmPHEntry* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        QVERIFY(editingIn(w, g->Col()));

        // An exact code: found, described and priced; the editor goes on to the dosage.
        typeKeys(QStringLiteral("400102<Enter>"));
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("400102"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("AMLODIPINE 5 MG TABLET"));
        QVERIFY(editingIn(w, 3));
        // The dosage proposes its doses a day as the quantity; the proposal is
        // selected whole, so what is typed replaces it: 0 is refused as 0, not
        // taken as 10.
        typeKeys(QStringLiteral("od<Enter>"));
        QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("OD"));
        QVERIFY(editingIn(w, 4));
        QCOMPARE(w->txtEntry->text(), QStringLiteral("1"));
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("1"));
        messages.expect(QStringLiteral("Line 1: Quantity should be greater than zero!"));
        typeKeys(QStringLiteral("0<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("1"));
        typeKeys(QStringLiteral("<Back>2<Enter>"));
        QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("2"));
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("24"));
        // The amount takes no typing: on to the remarks, then the next row.
        QVERIFY(editingIn(w, 6));
        typeKeys(QStringLiteral("for pressure<Enter>"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));
        QVERIFY(editorOverCell(w));

        // The start of a name opens the pick list; the picked code stays in the
        // cell, not the letters typed.
        modal.then(pickByKeys(&offered, QStringLiteral("FUROSEMIDE 40 MG TABLET")));
        typeKeys(QStringLiteral("furo<Enter>"));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("400104"));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("FUROSEMIDE 40 MG TABLET"));
        QCOMPARE(g->Col(), 3);
        typeKeys(QStringLiteral("BID<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("400104"));
        QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("2"));
        QCOMPARE(g->TextMatrix(2, 5), QStringLiteral("16"));
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(3, 1));

        // A free item: its description is typed, its amount stays 0 and takes no
        // editor, so nothing typed there is dropped unseen.
        typeKeys(QStringLiteral("00<Enter>"));
        QVERIFY(editingIn(w, 2));
        typeKeys(QStringLiteral("oral rehydration salts<Enter>"));
        QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("ORAL REHYDRATION SALTS"));
        typeKeys(QStringLiteral("TID<Enter>"));
        QCOMPARE(g->Col(), 4);
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("3"));
        // End stops at the quantity: the free item's amount takes no typing.
        typeKeys(QStringLiteral("<End>"));
        QCOMPARE(g->Col(), 4);
        QVERIFY(editingIn(w, g->Col()));
        // Home goes back to the description, typed over and entered again.
        typeKeys(QStringLiteral("<Home><Home>"));
        QCOMPARE(g->Col(), 2);
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("ORAL REHYDRATION SALTS"));
        typeKeys(QStringLiteral("ors sachet<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("ORS SACHET"));
        QCOMPARE(g->Col(), 4);
        typeKeys(QStringLiteral("6<Enter>"));
        QCOMPARE(g->TextMatrix(3, 4), QStringLiteral("6"));
        QCOMPARE(g->TextMatrix(3, 5), QStringLiteral("0"));
        QVERIFY(editingIn(w, 6));
        typeKeys(QStringLiteral("after each exchange<Enter>"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(4, 1));

        // A code retyped after its look-up is looked up again before the line counts.
        typeKeys(QStringLiteral("400101<Enter>"));
        QCOMPARE(g->TextMatrix(4, 2), QStringLiteral("PARACETAMOL 500 MG TABLET"));
        typeKeys(QStringLiteral("<Home>"));
        QCOMPARE(g->Col(), 1);
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("400101"));
        typeKeys(QStringLiteral("400103<Enter>"));
        QCOMPARE(g->TextMatrix(4, 1), QStringLiteral("400103"));
        QCOMPARE(g->TextMatrix(4, 2), QStringLiteral("CALCIUM CARBONATE 500 MG TABLET"));
        QCOMPARE(g->TextMatrix(4, 5), QStringLiteral("4.75"));
        typeKeys(QStringLiteral("OD<Enter><Enter><Enter>"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(5, 1));
        QVERIFY(modal.allConsumed());
        QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));

        // Saved by the button's letter.
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    typeKeys(QStringLiteral("<F6>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(requestLines(run, admission, QStringLiteral("PH")),
             (QStringList{ "400102|AMLODIPINE 5 MG TABLET|OD|2|24|FOR PRESSURE|0",
                           "400104|FUROSEMIDE 40 MG TABLET|BID|2|16||0",
                           "00|ORS SACHET|TID|6|0|AFTER EACH EXCHANGE|",
                           "400103|CALCIUM CARBONATE 500 MG TABLET|OD|1|4.75||0" }));
}

void TestMedicineSupplyRoad::editorKeysInThePharmacyEntry()
{
    DemoRun run;
    const QString admission = openRequestingPatient(run);
    QVERIFY(!admission.isEmpty());

    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    modal.then(typedInto<frmPHEntry>([&](frmPHEntry* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(QStringLiteral("400101<Enter>"));
        QCOMPARE(g->Col(), 3);
        // End goes right as far as the quantity, Home back to the code.
        typeKeys(QStringLiteral("<End>"));
        QVERIFY(editingIn(w, 4));
        typeKeys(QStringLiteral("<End>"));
        QCOMPARE(g->Col(), 4);
        typeKeys(QStringLiteral("<Home>"));
        QCOMPARE(g->Col(), 3);
        typeKeys(QStringLiteral("<Home>"));
        QVERIFY(editingIn(w, 1));
        QCOMPARE(w->txtEntry->text(), QStringLiteral("400101"));

        // Escape closes only the editor: the window and the row stay, Return
        // opens the editor again over the same cell.
        typeKeys(QStringLiteral("<End>qid<Esc>"));
        QVERIFY(w->isVisible());
        QVERIFY(w->txtEntry->isHidden());
        QCOMPARE(g->TextMatrix(1, 3), QString());
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("400101"));
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        QVERIFY(editingIn(w, 3));
        QCOMPARE(w->txtEntry->text(), QString());

        // A dosage nothing is found for: one refusal, one box naming the
        // line (the dosage list that finds nothing says nothing of its own),
        // and the editor keeps what was typed.
        const qsizetype seenBefore = messages.seen().size();
        messages.expect(QStringLiteral("Line 1: Dosage Code Does not Exist !"));
        typeKeys(QStringLiteral("ZZQ<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(messages.seen().size(), seenBefore + 1);
        QVERIFY(editingIn(w, 3));
        QCOMPARE(w->txtEntry->text(), QStringLiteral("ZZQ"));
        QCOMPARE(g->TextMatrix(1, 3), QString());
        typeKeys(QStringLiteral("<Esc><Enter>"));
        QVERIFY(editingIn(w, 3));
        QCOMPARE(w->txtEntry->text(), QString());

        // Tab leaves the grid for the buttons (from the code: the line's empty
        // dosage would be asked for first); Return on the focused Delete
        // presses Delete (it asks), not Save; Shift+Tab comes back to the entry.
        typeKeys(QStringLiteral("<Home>"));
        QVERIFY(editingIn(w, 1));
        typeKeys(QStringLiteral("<Tab>"));
        QCOMPARE(keyTarget(), w->cmdMedOption[2]);
        messages.expect(QStringLiteral("Are you sure to delete the request?"), ui::vbNo);
        typeKeys(QStringLiteral("<Enter>"));
        QVERIFY(messages.allConsumed());
        QVERIFY(w->isVisible());
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        QVERIFY(editingIn(w, 1));
        typeKeys(QStringLiteral("<End>"));
        QVERIFY(editingIn(w, 3));
        typeKeys(QStringLiteral("QID<Enter>"));
        QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("QID"));
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("4"));
        typeKeys(QStringLiteral("<Enter><Enter>"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));
        QVERIFY(editorOverCell(w));

        // The same medicine on a second line is refused and its code emptied.
        messages.expect(QStringLiteral("Line 2: Can't Request the Same Medicine!"));
        typeKeys(QStringLiteral("400101<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));
        QCOMPARE(w->txtEntry->text(), QString());
        // Up and Down move the editor between the lines with each cell's text.
        typeKeys(QStringLiteral("<Up>"));
        QCOMPARE(g->Row(), 1);
        QVERIFY(editorOverCell(w));
        QCOMPARE(w->txtEntry->text(), QStringLiteral("400101"));
        typeKeys(QStringLiteral("<Down>"));
        QCOMPARE(g->Row(), 2);
        QVERIFY(editorOverCell(w));
        QCOMPARE(keyTarget(), w->txtEntry);
        // A code not in the master is refused and stays where it was typed.
        messages.expect(QStringLiteral("Line 2: Code Not Exists!"));
        typeKeys(QStringLiteral("999999<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("999999"));
        // Return in the editor presses no button: the window is still open, and
        // none of its buttons is a default one.
        QVERIFY(w->isVisible());
        for (QPushButton* b : w->findChildren<QPushButton*>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
        // F3 drops the line being typed; the saved request is the first line's.
        typeKeys(QStringLiteral("<F3>"));
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TextMatrix(2, 1), QString());
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    typeKeys(QStringLiteral("<F6>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(requestLines(run, admission, QStringLiteral("PH")),
             QStringList{ "400101|PARACETAMOL 500 MG TABLET|QID|4|22||0" });
}

void TestMedicineSupplyRoad::medicinesByGenericName()
{
    // A site that requests its medicines by generic name.
    DemoRun run([](db::Connection& c) { exec(c, "UPDATE PATIENT_DATA..tbhospitalInfo SET ByGeneric = 1"); });
    const QString admission = openRequestingPatient(run);
    QVERIFY(!admission.isEmpty());

    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    modal.then(typedInto<frmPHEntry>([&](frmPHEntry* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        // A generic by its code: described with its class, no price.
        typeKeys(QStringLiteral("500102<Enter>"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("AMLODIPINE(ANTIHYPERTENSIVE)"));
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("0"));
        QCOMPARE(g->Col(), 3);
        typeKeys(QStringLiteral("BID<Enter><Enter><Enter>"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));
        // The same generic again is refused.
        messages.expect(QStringLiteral("Line 2: Can't Request the Same Medicine!"));
        typeKeys(QStringLiteral("500102<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));
        // A generic by the start of its name, from the generic pick list.
        modal.then(pickByKeys(&offered, QStringLiteral("FUROSEMIDE")));
        typeKeys(QStringLiteral("furo<Enter>"));
        QVERIFY(modal.allConsumed());
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("500104"));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("FUROSEMIDE(DIURETIC)"));
        typeKeys(QStringLiteral("OD<Enter><Enter><Enter>"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(3, 1));
        // A stock item: as needed, one proposed; Return on the dosage proposes
        // its quantity again, selected whole, so 0 is refused as 0, not taken as 10.
        typeKeys(QStringLiteral("400103<Enter>"));
        QCOMPARE(g->TextMatrix(3, 3), QStringLiteral("PRN"));
        QCOMPARE(g->TextMatrix(3, 4), QStringLiteral("1"));
        QCOMPARE(g->Col(), 3);
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("PRN"));
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(g->Col(), 4);
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("1"));
        messages.expect(QStringLiteral("Line 3: Quantity should be greater than zero!"));
        typeKeys(QStringLiteral("0<Enter>"));
        QVERIFY(messages.allConsumed());
        typeKeys(QStringLiteral("<Back>4<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(3, 4), QStringLiteral("4"));
        QCOMPARE(g->TextMatrix(3, 5), QStringLiteral("19"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(4, 1));
        QVERIFY2(messages.seen().size() == 2, qPrintable(messages.texts().join(QLatin1Char('\n'))));
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    typeKeys(QStringLiteral("<F6>"));
    QCOMPARE(requestLines(run, admission, QStringLiteral("PH")),
             (QStringList{ "500102|AMLODIPINE(ANTIHYPERTENSIVE)|BID|2|0||1", "500104|FUROSEMIDE(DIURETIC)|OD|1|0||1",
                           // a stock item requested by generic name carries no flag
                           "400103|CALCIUM CARBONATE 500 MG TABLET|PRN|4|19||" }));
}

void TestMedicineSupplyRoad::suppliesByCodeAndByName()
{
    DemoRun run;
    const QString admission = openRequestingPatient(run);
    QVERIFY(!admission.isEmpty());

    ModalScript modal;
    MessageScript messages;
    QStringList offered;
    modal.then(typedInto<frmCSREntry>([&](frmCSREntry* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        QVERIFY(editingIn(w, g->Col()));
        // An exact code goes on to the quantity, the quantity to the remarks.
        typeKeys(QStringLiteral("300101<Enter>"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("SYRINGE, DISPOSABLE 10 ML"));
        QVERIFY(editingIn(w, 4));
        typeKeys(QStringLiteral("3<Enter>"));
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("37.5"));
        QVERIFY(editingIn(w, 6));
        // Home from the remarks goes back to the quantity (the amount takes no
        // typing); the stored quantity is selected, typed over and entered again.
        typeKeys(QStringLiteral("<Home>"));
        QVERIFY(editingIn(w, 4));
        QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("3"));
        typeKeys(QStringLiteral("2<Enter>"));
        QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("2"));
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("25"));
        typeKeys(QStringLiteral("for the fistula<Enter>"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(2, 1));

        // The start of a name through the pick list; the picked code stays.
        modal.then(pickByKeys(&offered, QStringLiteral("MICROPORE TAPE 1 INCH")));
        typeKeys(QStringLiteral("micro<Enter>"));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("300104"));
        QCOMPARE(g->Col(), 4);
        // Escape closes only the editor, dropping what it held; Return opens it again.
        typeKeys(QStringLiteral("1<Esc>"));
        QVERIFY(w->isVisible());
        QVERIFY(w->txtEntry->isHidden());
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(g->Col(), 4);
        typeKeys(QStringLiteral("1<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("300104"));
        QCOMPARE(g->TextMatrix(2, 5), QStringLiteral("60"));
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(3, 1));

        // A code retyped over a found one is looked up again.
        typeKeys(QStringLiteral("300103<Enter>"));
        QCOMPARE(g->Col(), 4);
        typeKeys(QStringLiteral("<Home>"));
        QCOMPARE(g->Col(), 1);
        typeKeys(QStringLiteral("<End>"));
        QCOMPARE(g->Col(), 4);
        typeKeys(QStringLiteral("<Home>300102<Enter>"));
        QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("300102"));
        QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("IV CANNULA G18"));
        typeKeys(QStringLiteral("2<Enter><Enter>"));
        QCOMPARE(g->TextMatrix(3, 5), QStringLiteral("90"));
        QVERIFY(modal.allConsumed());
        QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));

        // A name the pick list is closed on without a pick: no message, the
        // editor back over the code, and Escape then leaves the line as it was.
        modal.then(typedInto<components::PickListDialog>([](components::PickListDialog*) {
            typeKeys(QStringLiteral("<Esc>"));
        }));
        typeKeys(QStringLiteral("micro<Enter>"));
        QVERIFY(modal.allConsumed());
        QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(4, 1));
        QVERIFY(editingIn(w, g->Col()));
        typeKeys(QStringLiteral("<F3>"));
        QCOMPARE(g->Rows(), 5);
        QCOMPARE(g->TextMatrix(4, 1), QString());

        // Tab to the buttons and Shift+Tab back to the entry; Escape on the grid
        // asks before the window closes, Cancel keeps it and its lines.
        typeKeys(QStringLiteral("<Tab>"));
        QCOMPARE(keyTarget(), w->cmdMedOption[2]);
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(messages.allConsumed());
        QVERIFY(w->isVisible());
        QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("300102"));
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QVERIFY(editingIn(w, g->Col()));
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    typeKeys(QStringLiteral("<F7>"));
    QVERIFY(modal.allConsumed());
    QCOMPARE(requestLines(run, admission, QStringLiteral("CS")),
             (QStringList{ "300101|SYRINGE, DISPOSABLE 10 ML||2|25|FOR THE FISTULA|0",
                           "300104|MICROPORE TAPE 1 INCH||1|60||0", "300102|IV CANNULA G18||2|90||0" }));
}

void TestMedicineSupplyRoad::emptyPickListSaysSoAndGivesTheKeysBack()
{
    DemoRun run;
    const QString admission = openRequestingPatient(run);
    QVERIFY(!admission.isEmpty());
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmCSREntry>([&](frmCSREntry* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        // Letters no supply has: no list stands open, the editor has the keys.
        messages.expect(QStringLiteral("Nothing was found for \"DIALY\"."));
        typeKeys(QStringLiteral("dialy<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(keyTarget(), w->txtEntry);
        // Letters some have: Return in the list's search box takes its top row.
        QString top;
        modal.then(typedInto<components::PickListDialog>([&](components::PickListDialog* d) {
            QVERIFY(d->grdList->Rows() > 1);
            top = d->grdList->TextMatrix(1, 1);
            typeKeys(QStringLiteral("<Enter>"));
        }));
        typeKeys(QStringLiteral("<Ctrl+A>syr<Enter>"));
        QCOMPARE(top, QStringLiteral("300101"));
        QCOMPARE(g->TextMatrix(1, 1), top);
        // Down from the search box reaches the list, Return there takes its row.
        typeKeys(QStringLiteral("1<Enter><Enter>"));
        QCOMPARE(g->Row(), 2);
        modal.then(typedInto<components::PickListDialog>([&](components::PickListDialog* d) {
            QCOMPARE(d->grdList->TextMatrix(1, 1), QStringLiteral("300102"));
            typeKeys(QStringLiteral("<Down>"));
            QCOMPARE(keyTarget(), d->grdList);
            typeKeys(QStringLiteral("<Enter>"));
        }));
        typeKeys(QStringLiteral("iv<Enter>"));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("300102"));
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
        typeKeys(QStringLiteral("<Esc><Esc>"));
    }));
    typeKeys(QStringLiteral("<F7>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
}

// Up, Down, Home and End never drop what the nurse typed: a key that leaves
// the cell takes the text along as Return would (a code looked up, a quantity
// checked, a remark stored), and one the column refuses keeps the editor where
// it is; Home and End in the text being typed move in it. Save stores what the
// editor still holds. A stored text the nurse erased is typed empty: a remark
// is stored empty, a quantity refused as Return refuses it (the old one came
// back). `keys` are typed from the first code on, then Save.
void TestMedicineSupplyRoad::typedTextStaysWhenTheEditorMoves_data()
{
    QTest::addColumn<QString>("window");   // the workstation's key: <F7> central supply, <F6> pharmacy
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("said");    // the messages, in order
    QTest::addColumn<QStringList>("saved");   // the log book's lines (none: the window stays open)
    const QString syringe = QStringLiteral("300101|SYRINGE, DISPOSABLE 10 ML||3|37.5|%1|0");
    const QString amlodipine = QStringLiteral("400102|AMLODIPINE 5 MG TABLET|OD|2|24|%1|0");
    QTest::newRow("supply: a remark left by Up")
        << "<F7>" << "300101<Enter>3<Enter>give at 8pm<Up>" << QStringList{} << QStringList{ syringe.arg("GIVE AT 8PM") };
    QTest::newRow("supply: a code left by Down is looked up")
        << "<F7>" << "300101<Down><End>3<Enter>" << QStringList{} << QStringList{ syringe.arg("") };
    QTest::newRow("supply: End in a typed code stays in it")
        << "<F7>" << "300101<End><Enter>3<Enter>" << QStringList{} << QStringList{ syringe.arg("") };
    QTest::newRow("supply: Home and End in a remark")
        << "<F7>" << "300101<Enter>3<Enter>at 8pm<Home>give <End> daily<Enter>" << QStringList{}
        << QStringList{ syringe.arg("GIVE AT 8PM DAILY") };
    QTest::newRow("supply: a remark still in the editor at Save")
        << "<F7>" << "300101<Enter>3<Enter>give at 8pm" << QStringList{} << QStringList{ syringe.arg("GIVE AT 8PM") };
    QTest::newRow("supply: a quantity left by Up")
        << "<F7>" << "300101<Enter>3<Up><Enter><Enter>" << QStringList{} << QStringList{ syringe.arg("") };
    QTest::newRow("supply: an unknown code left by Down stays, and Save names its row")
        << "<F7>" << "999999<Down>" << QStringList{ "Line 1: Code Not Exists!", "Row 1 (999999): nothing was found for its code; no quantity, amount" }
        << QStringList{};
    QTest::newRow("supply: a quantity of 0 left by Up stays in the editor")
        << "<F7>" << "300101<Enter>0<Up>" << QStringList{ "Line 1: Quantity should be greater than zero!",
                                                        "Line 1: Quantity should be greater than zero!" }
        << QStringList{};
    QTest::newRow("pharmacy: a remark left by Down")
        << "<F6>" << "400102<Enter>od<Enter>2<Enter>give at 8pm<Down>" << QStringList{}
        << QStringList{ amlodipine.arg("GIVE AT 8PM") };
    QTest::newRow("pharmacy: a dosage left by Up")
        << "<F6>" << "400102<Enter>od<Up><End>2<Enter>" << QStringList{} << QStringList{ amlodipine.arg("") };
    QTest::newRow("pharmacy: a code left by Down is looked up")
        << "<F6>" << "400102<Down><End>od<Enter>2<Enter>" << QStringList{} << QStringList{ amlodipine.arg("") };
    QTest::newRow("pharmacy: a remark still in the editor at Save")
        << "<F6>" << "400102<Enter>od<Enter>2<Enter>give at 8pm" << QStringList{}
        << QStringList{ amlodipine.arg("GIVE AT 8PM") };
    // a stored line opened again: Up to it, End to the quantity, Return on to the remark
    const QString supplyLine = QStringLiteral("300101<Enter>3<Enter>keep this<Enter><Up><End>");
    const QString pharmacyLine = QStringLiteral("400102<Enter>od<Enter>2<Enter>keep this<Enter><Up><End><End>");
    const QStringList noQuantity{ "Line 1: Quantity should be greater than zero!", "Line 1: Quantity should be greater than zero!" };
    QTest::newRow("supply: a remark erased and left by Up is stored empty")
        << "<F7>" << supplyLine + "<Enter><Back><Up>" << QStringList{} << QStringList{ syringe.arg("") };
    QTest::newRow("supply: a remark erased and left by Down is stored empty")
        << "<F7>" << supplyLine + "<Enter><Back><Down>" << QStringList{} << QStringList{ syringe.arg("") };
    QTest::newRow("supply: a remark erased at Save is stored empty")
        << "<F7>" << supplyLine + "<Enter><Back>" << QStringList{} << QStringList{ syringe.arg("") };
    QTest::newRow("supply: a quantity erased and left by Up is refused")
        << "<F7>" << supplyLine + "<Back><Up>" << noQuantity << QStringList{};
    QTest::newRow("supply: a quantity erased at Save is refused")
        << "<F7>" << supplyLine + "<Back>" << noQuantity.mid(1) << QStringList{};
    QTest::newRow("pharmacy: a remark erased and left by Down is stored empty")
        << "<F6>" << pharmacyLine + "<Enter><Back><Down>" << QStringList{} << QStringList{ amlodipine.arg("") };
    QTest::newRow("pharmacy: a remark erased at Save is stored empty")
        << "<F6>" << pharmacyLine + "<Enter><Back>" << QStringList{} << QStringList{ amlodipine.arg("") };
    QTest::newRow("pharmacy: a quantity erased and left by Down is refused")
        << "<F6>" << pharmacyLine + "<Back><Down>" << noQuantity << QStringList{};
}

void TestMedicineSupplyRoad::typedTextStaysWhenTheEditorMoves()
{
    QFETCH(QString, window);
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    QFETCH(QStringList, saved);
    enterAndSave(window, said, saved, [&](SupplyEntryForm*) { typeKeys(keys); });
}

// A click on another cell takes what the editor holds typed into its cell as
// Up and Down do (a code looked up, a quantity checked, a remark stored, one
// erased stored empty), or refuses it there: the click then moves nothing and
// the editor keeps the text. A click beside the rows moves nothing and keeps
// it too. A click on a cell puts the caret where it fell, so that what is
// typed next adds to the text. `keys` are typed from the first code on, then
// the cell (row, column) is clicked at `at` of its width, `after` is typed,
// then Save.
void TestMedicineSupplyRoad::aClickTakesTheTypedTextAsTheKeysDo_data()
{
    QTest::addColumn<QString>("window");   // the workstation's key: <F7> central supply, <F6> pharmacy
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QPoint>("cell");      // (row, column); (0, 0): beside the rows
    QTest::addColumn<double>("at");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("said");    // the messages, in order
    QTest::addColumn<QStringList>("saved");   // the log book's lines (none: the window stays open)
    const QString syringe = QStringLiteral("300101|SYRINGE, DISPOSABLE 10 ML||3|37.5|%1|0");
    const QString amlodipine = QStringLiteral("400102|AMLODIPINE 5 MG TABLET|OD|2|24|%1|0");
    const QString supplyLine = QStringLiteral("300101<Enter>3<Enter>");
    const QString pharmacyLine = QStringLiteral("400102<Enter>od<Enter>2<Enter>");
    QTest::newRow("supply: a remark, then a click on the next row")
        << "<F7>" << supplyLine + "give at 8pm" << QPoint(2, 1) << 0.5 << "" << QStringList{}
        << QStringList{ syringe.arg("GIVE AT 8PM") };
    QTest::newRow("supply: a code, then a click on its quantity")
        << "<F7>" << "300101" << QPoint(1, 4) << 0.5 << "3<Enter>" << QStringList{} << QStringList{ syringe.arg("") };
    QTest::newRow("supply: a quantity of 0, then a click on the remark")
        << "<F7>" << "300101<Enter>0" << QPoint(1, 6) << 0.5 << ""
        << QStringList{ "Line 1: Quantity should be greater than zero!", "Line 1: Quantity should be greater than zero!" }
        << QStringList{};
    QTest::newRow("supply: a stored remark erased, then a click on the next row")
        << "<F7>" << supplyLine + "keep this<Enter><Up><End><Enter><Back>" << QPoint(2, 1) << 0.5 << ""
        << QStringList{} << QStringList{ syringe.arg("") };
    QTest::newRow("supply: a remark, then a click beside the rows")
        << "<F7>" << supplyLine + "give at 8pm" << QPoint(0, 0) << 0.5 << " daily" << QStringList{}
        << QStringList{ syringe.arg("GIVE AT 8PM DAILY") };
    QTest::newRow("supply: a click into a stored remark, End, and more typed")
        << "<F7>" << supplyLine + "keep this<Enter>" << QPoint(1, 6) << 0.5 << "<End> dry<Enter>" << QStringList{}
        << QStringList{ syringe.arg("KEEP THIS DRY") };
    QTest::newRow("supply: a click at the start of a stored remark")
        << "<F7>" << supplyLine + "this<Enter>" << QPoint(1, 6) << 0.0 << "keep <Enter>" << QStringList{}
        << QStringList{ syringe.arg("KEEP THIS") };
    QTest::newRow("pharmacy: a remark, then a click on the next row")
        << "<F6>" << pharmacyLine + "give at 8pm" << QPoint(2, 1) << 0.5 << "" << QStringList{}
        << QStringList{ amlodipine.arg("GIVE AT 8PM") };
    QTest::newRow("pharmacy: a dosage, then a click on the remark")
        << "<F6>" << "400102<Enter>od" << QPoint(1, 6) << 0.5 << "<Home>2<Enter>" << QStringList{}
        << QStringList{ amlodipine.arg("") };
    QTest::newRow("pharmacy: a stored quantity erased, then a click on the next row")
        << "<F6>" << pharmacyLine + "keep this<Enter><Up><End><End><Back>" << QPoint(2, 1) << 0.5 << ""
        << QStringList{ "Line 1: Quantity should be greater than zero!", "Line 1: Quantity should be greater than zero!" }
        << QStringList{};
    QTest::newRow("pharmacy: a click into a stored remark, End, and more typed")
        << "<F6>" << pharmacyLine + "keep this<Enter>" << QPoint(1, 6) << 0.5 << "<End> dry<Enter>" << QStringList{}
        << QStringList{ amlodipine.arg("KEEP THIS DRY") };
}

void TestMedicineSupplyRoad::aClickTakesTheTypedTextAsTheKeysDo()
{
    QFETCH(QString, window);
    QFETCH(QString, keys);
    QFETCH(QPoint, cell);
    QFETCH(double, at);
    QFETCH(QString, after);
    QFETCH(QStringList, said);
    QFETCH(QStringList, saved);
    enterAndSave(window, said, saved, [&](SupplyEntryForm* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(keys);
        const QPoint where(g->Row(), g->Col());
        const QString typed = w->txtEntry->text();
        QVERIFY(cell.isNull() || cell != where);
        if (cell.isNull()) {
            // below the last row
            const QRect last = g->CellRect(g->Rows() - 1, 1);
            clickAt(g, QPoint(last.center().x(), last.bottom() + 3 * last.height()));
        } else {
            const QRect r = g->CellRect(cell.x(), cell.y());
            clickAt(g, QPoint(r.left() + 1 + int(at * (r.width() - 2)), r.center().y()));
        }
        if (!said.isEmpty() || cell.isNull()) {
            // refused, or nowhere to go: nothing moved, the text is still at work
            QCOMPARE(QPoint(g->Row(), g->Col()), where);
            QCOMPARE(keyTarget(), w->txtEntry);
            QCOMPARE(w->txtEntry->text(), typed);
        } else {
            QCOMPARE(QPoint(g->Row(), g->Col()), cell);
            QVERIFY(editorOverCell(w));
            QCOMPARE(keyTarget(), w->txtEntry);
        }
        typeKeys(after);
    });
}

// The pharmacy's remarks take 30 characters: the 31st is refused with a sign
// under the editor naming the limit, and the 30 are saved.
void TestMedicineSupplyRoad::aFullRemarkSaysSo()
{
    DemoRun run;
    const QString admission = openRequestingPatient(run);
    QVERIFY(!admission.isEmpty());
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<frmPHEntry>([&](frmPHEntry* w) {
        typeKeys(QStringLiteral("400102<Enter>od<Enter>2<Enter>for today's run, 2nd vial if c"));
        QCOMPARE(w->txtEntry->text(), QStringLiteral("FOR TODAY'S RUN, 2ND VIAL IF C"));
        QVERIFY(!QToolTip::isVisible());
        typeKeys(QStringLiteral("l"));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), ui::lengthLimitText(30));
        QCOMPARE(w->txtEntry->text(), QStringLiteral("FOR TODAY'S RUN, 2ND VIAL IF C"));
        typeKeys(QStringLiteral("<Enter><Alt+S>"));
    }));
    typeKeys(QStringLiteral("<F6>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(requestLines(run, admission, QStringLiteral("PH")),
             QStringList{ "400102|AMLODIPINE 5 MG TABLET|OD|2|24|FOR TODAY'S RUN, 2ND VIAL IF C|0" });
}

void TestMedicineSupplyRoad::shiftTabLeavesTheEditorBackwards_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("col");   // where the entry goes on after the code
    QTest::addColumn<QString>("typed");   // what that column takes
    QTest::newRow("pharmacy") << "<F6>" << "400101" << 3 << "OD";
    QTest::newRow("central supply") << "<F7>" << "300101" << 4 << "2";
}

void TestMedicineSupplyRoad::shiftTabLeavesTheEditorBackwards()
{
    QFETCH(QString, window);
    QFETCH(QString, code);
    QFETCH(int, col);
    QFETCH(QString, typed);
    DemoRun run;
    QVERIFY(!openRequestingPatient(run).isEmpty());
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<SupplyEntryForm>([&](SupplyEntryForm* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(code + QStringLiteral("<Enter>"));
        QVERIFY(editingIn(w, col));
        typeKeys(typed);
        // Shift+Tab takes it through the column's step and goes back past the
        // grid to the buttons before it, one after the other, as Tab goes
        // forward.
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdMedOption[1]);
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdMedOption[0]);
        // Tab comes back to the editor over the same cell, with what was typed.
        typeKeys(QStringLiteral("<Tab><Tab>"));
        QVERIFY(editingIn(w, col));
        QCOMPARE(w->txtEntry->text(), typed);
        QCOMPARE(g->Row(), 1);
        // Closed by Escape, the editor leaves the grid as the Tab stop.
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(w->txtEntry->isHidden());
        QCOMPARE(keyTarget(), g);
        typeKeys(QStringLiteral("<Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdMedOption[1]);
        MessageScript agree;
        agree.agreeToAll();
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(window);
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}


// Tab leaves a typed quantity as Return does: the line's amount follows it at
// once, the focus goes to the button it shows on, and the save stores what
// the screen showed.
void TestMedicineSupplyRoad::tabTakesTheQuantityThroughItsStep()
{
    DemoRun run;
    const QString admission = openRequestingPatient(run);
    QVERIFY(!admission.isEmpty());
    ModalScript modal;
    MessageScript messages;
    modal.then(typedInto<SupplyEntryForm>([&](SupplyEntryForm* w) {
        ui::FlexGrid* g = w->mshflexEntry;
        typeKeys(QStringLiteral("300101<Enter>"));
        QVERIFY(editingIn(w, SupplyEntryForm::ColQuantity));
        const double price = g->TextMatrix(1, SupplyEntryForm::ColAmount).toDouble();
        QCOMPARE(price, 12.5);
        typeKeys(QStringLiteral("4<Tab>"));
        QCOMPARE(g->TextMatrix(1, SupplyEntryForm::ColQuantity).toDouble(), 4.0);
        QCOMPARE(g->TextMatrix(1, SupplyEntryForm::ColAmount).toDouble(), 50.0);
        QCOMPARE(keyTarget(), w->cmdMedOption[2]);
        typeKeys(QStringLiteral("<Alt+S>"));
    }));
    typeKeys(QStringLiteral("<F7>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(requestLines(run, admission, QStringLiteral("CS")),
             QStringList{ QStringLiteral("300101|SYRINGE, DISPOSABLE 10 ML||4|50||0") });
}

TARQUEL_ROAD_TEST_MAIN(TestMedicineSupplyRoad)
#include "tst_medicineSupplyRoad.moc"
