// The copy between the treatment sheet window and the treatment record: every
// one of the 203 fields both ways through its own control, the check boxes,
// the guarded texts, the date and the three values from outside the window.
#include "platform/ui/DatePicker.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/TextBox.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include "treatment/sheet/SheetTransfer.h"
#include "treatment/sheet/frmHemoSheet.h"
#include <QCheckBox>
#include <QTest>

namespace {

// SheetToRecord writes these three outside values into f_RequestNum, f_PatientType and f_UserId,
// whatever the sheet shows.
const SheetTransfer::ContextValues kContext{ QStringLiteral("TQ7777"), QStringLiteral("O"), QStringLiteral("2002") };

// A record as a saved sheet has it: every check field "0", all else empty.
clsSaveTreatmentRecord savedBlank()
{
    // Fields that are not checks are left as a new record holds them, and the tests expect them to
    // show empty.
    clsSaveTreatmentRecord r;
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        if (f.kind == TreatmentField::Kind::Check)
            r.setValue(f.number, QStringLiteral("0"));
    return r;
}

// What the control of a field shows.
QString shown(const frmHemoSheet& w, const TreatmentField& f)
{
    // The reading depends on the control: text boxes by object name through controlText, grid
    // cells through the named grid's TextMatrix at the field's row and column, check boxes as "1"
    // or "0", and the date picker as MM/dd/yyyy. Context fields have no control, so they read as
    // an empty string.
    switch (f.control) {
    case TreatmentField::ControlKind::TextBox:
        return w.controlText(f.objectName());
    case TreatmentField::ControlKind::GridCell:
        return w.findChild<ui::HierFlexGrid*>(QString::fromLatin1(f.controlName))->TextMatrix(f.row, f.col);
    case TreatmentField::ControlKind::CheckBox:
        return w.findChild<QCheckBox*>(f.objectName())->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case TreatmentField::ControlKind::DatePicker:
        return w.dtpDate[0]->Value().date().toString(QStringLiteral("MM/dd/yyyy"));
    case TreatmentField::ControlKind::Context:
        break;
    }
    return QString();
}

} // namespace

class TestSheetTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyFieldHasItsControl();
    void eachFieldBothWays_data();
    void eachFieldBothWays();
    void untouchedSheet();
    void checkFieldTicksOnlyOnANonZeroNumber_data();
    void checkFieldTicksOnlyOnANonZeroNumber();
    void guardedTextUnderAnUntickedBox();
    void guardedTextTakesTypingOnlyWithItsBoxTicked_data();
    void guardedTextTakesTypingOnlyWithItsBoxTicked();
    void dateInTheFormsTheHospitalWrites_data();
    void dateInTheFormsTheHospitalWrites();
    void roundTripKeepsTheRecord();
};

void TestSheetTransfer::everyFieldHasItsControl()
{
    frmHemoSheet w;
    int onSheet = 0;
    // Grid cells are found by the grid's name rather than the field's object name. Context fields
    // are skipped, and the count must then reach 200.
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields()) {
        if (f.control == TreatmentField::ControlKind::Context)
            continue;
        ++onSheet;
        const QString name = f.control == TreatmentField::ControlKind::GridCell ? QString::fromLatin1(f.controlName)
                                                                                : f.objectName();
        QVERIFY2(w.findChild<QWidget*>(name), qPrintable(name));
    }
    QCOMPARE(onSheet, 200);
}

void TestSheetTransfer::eachFieldBothWays_data()
{
    QTest::addColumn<int>("number");
    // One data row per field, named by its number and name, so a failure points to the field.
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        QTest::addRow("%d %s", f.number, f.name) << f.number;
}

// One field set alone (a guarded text with its box ticked) shows in its own
// control and nowhere else, and comes back from the sheet unchanged.
void TestSheetTransfer::eachFieldBothWays()
{
    // The value depends on the field's kind: "1" for a check; for a guarded text, its guard is
    // ticked first and the value is "other N"; for plain text, "vN", or a real date for the date
    // picker. The picker is set to 2 January 2026 first, so a shown 03/05/2026 can only come from
    // the copy.
    QFETCH(int, number);
    const TreatmentField& f = *clsSaveTreatmentRecord::field(number);
    clsSaveTreatmentRecord r = savedBlank();
    QString value;
    switch (f.kind) {
    case TreatmentField::Kind::Check:
        value = QStringLiteral("1");
        break;
    case TreatmentField::Kind::Guarded:
        r.setValue(f.guard, QStringLiteral("1"));
        value = QStringLiteral("other %1").arg(number);
        break;
    case TreatmentField::Kind::Text:
        value = f.control == TreatmentField::ControlKind::DatePicker ? QStringLiteral("03/05/2026")
                                                                       : QStringLiteral("v%1").arg(number);
        break;
    }
    r.setValue(number, value);

    frmHemoSheet w;
    w.dtpDate[0]->setValue(QDate(2026, 1, 2));
    SheetTransfer::RecordToSheet(r, w);
    if (f.control != TreatmentField::ControlKind::Context)
        QCOMPARE(shown(w, f), value);
    // Every other field must show its blank: "0" for a check, an empty string for anything else.
    // The field itself, its ticked guard, the context fields and the date picker (which always
    // shows a date) are left out.
    for (const TreatmentField& other : clsSaveTreatmentRecord::Fields()) {
        if (other.number == number || other.number == f.guard || other.control == TreatmentField::ControlKind::Context
            || other.control == TreatmentField::ControlKind::DatePicker)
            continue;
        const QString expected = other.kind == TreatmentField::Kind::Check ? QStringLiteral("0") : QString();
        QVERIFY2(shown(w, other) == expected, other.name);
    }

    clsSaveTreatmentRecord back;
    SheetTransfer::SheetToRecord(w, back, kContext);
    // The context fields come back as kContext whatever the record held; every other field must
    // come back exactly as it was set.
    switch (f.number) {
    case clsSaveTreatmentRecord::f_RequestNum: QCOMPARE(back.value(number), kContext.requestNumber); break;
    case clsSaveTreatmentRecord::f_PatientType: QCOMPARE(back.value(number), kContext.patientType); break;
    case clsSaveTreatmentRecord::f_UserId: QCOMPARE(back.value(number), kContext.employeeCode); break;
    default: QCOMPARE(back.value(number), value);
    }
}

void TestSheetTransfer::untouchedSheet()
{
    frmHemoSheet w;
    w.dtpDate[0]->setValue(QDate(2026, 11, 30));
    clsSaveTreatmentRecord r;
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        r.setValue(f.number, QStringLiteral("left over"));   // the last sheet of the run
    SheetTransfer::SheetToRecord(w, r, kContext);
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields()) {
        // From an untouched sheet: checks become "0", the date comes from the picker (11/30/2026),
        // the three context fields come from kContext, and everything else, guarded texts
        // included, becomes empty.
        QString expected;
        if (f.kind == TreatmentField::Kind::Check)
            expected = QStringLiteral("0");
        else if (f.number == clsSaveTreatmentRecord::f_ResultDate)
            expected = QStringLiteral("11/30/2026");
        else if (f.number == clsSaveTreatmentRecord::f_RequestNum)
            expected = kContext.requestNumber;
        else if (f.number == clsSaveTreatmentRecord::f_PatientType)
            expected = kContext.patientType;
        else if (f.number == clsSaveTreatmentRecord::f_UserId)
            expected = kContext.employeeCode;
        QVERIFY2(r.value(f.number) == expected, f.name);
    }
}

void TestSheetTransfer::checkFieldTicksOnlyOnANonZeroNumber_data()
{
    // Only a number other than zero ticks the box: "2" and "-1" tick, "0.0" does not, and "",
    // "yes" and " " are not read as numbers. On the way back the box is written as "1" or "0", so
    // "2" returns as "1".
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("other non-zero number") << "2" << true;
    QTest::newRow("negative") << "-1" << true;
    QTest::newRow("zero written otherwise") << "0.0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not a number") << "yes" << false;
    QTest::newRow("blank") << " " << false;
}

void TestSheetTransfer::checkFieldTicksOnlyOnANonZeroNumber()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    clsSaveTreatmentRecord r = savedBlank();
    r.EdemaAscites(stored);
    frmHemoSheet w;
    w.chkEdema[2]->setChecked(!ticked);   // the copy sets it either way
    SheetTransfer::RecordToSheet(r, w);
    QCOMPARE(w.chkEdema[2]->isChecked(), ticked);
    clsSaveTreatmentRecord back;
    SheetTransfer::SheetToRecord(w, back, kContext);
    QCOMPARE(back.EdemaAscites(), ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestSheetTransfer::guardedTextUnderAnUntickedBox()
{
    // LOCText is stored without its box ticked. RecordToSheet then ticks nothing and leaves the
    // text box as it was ("as opened").
    clsSaveTreatmentRecord r = savedBlank();
    r.LOCText(QStringLiteral("restless"));
    frmHemoSheet w;
    w.txtPreDialysis[3]->setText(QStringLiteral("as opened"));
    SheetTransfer::RecordToSheet(r, w);
    QVERIFY(!w.chkLOC[4]->isChecked());
    QCOMPARE(w.txtPreDialysis[3]->text(), QStringLiteral("as opened"));

    // typed next to an unticked box: not taken; ticked with an empty box: "1" and ""
    clsSaveTreatmentRecord back;
    back.LOCText(QStringLiteral("left over"));
    back.ArrText(QStringLiteral("left over"));
    w.chkArrived[2]->setChecked(true);
    w.txtPreDialysis[1]->clear();
    // The LOC box is still unticked, so the "as opened" text is dropped and the "left over"
    // LOCText is cleared. The Arrived box is ticked with its text cleared, so ArrOther becomes "1"
    // and ArrText becomes empty.
    SheetTransfer::SheetToRecord(w, back, kContext);
    QCOMPARE(back.LOCOthers(), QStringLiteral("0"));
    QCOMPARE(back.LOCText(), QString());
    QCOMPARE(back.ArrOther(), QStringLiteral("1"));
    QCOMPARE(back.ArrText(), QString());
}

void TestSheetTransfer::guardedTextTakesTypingOnlyWithItsBoxTicked_data()
{
    QTest::addColumn<QString>("text");    // the text box
    QTest::addColumn<QString>("box");     // the check box that guards it
    QTest::addColumn<QString>("field");   // the field the typed text goes to
    // Each row pairs a guarded field's text box with the check box of its guard field, and names
    // the record field the text goes to.
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields())
        if (f.kind == TreatmentField::Kind::Guarded)
            QTest::newRow(f.name) << f.objectName() << clsSaveTreatmentRecord::field(f.guard)->objectName()
                                  << f.fieldName();
}

// Every text that the record keeps only under its ticked box is greyed while
// the box is unticked, on every tab: what can be typed is what is kept.
void TestSheetTransfer::guardedTextTakesTypingOnlyWithItsBoxTicked()
{
    QFETCH(QString, text);
    QFETCH(QString, box);
    QFETCH(QString, field);
    frmHemoSheet w;
    auto* edit = w.findChild<QLineEdit*>(text);
    auto* check = w.findChild<QCheckBox*>(box);
    QVERIFY(edit && check);
    QVERIFY(!check->isChecked());
    QVERIFY(!edit->isEnabled());
    check->setChecked(true);
    QVERIFY(edit->isEnabled());
    // The window is shown before typing so that the key clicks reach the enabled, focused line
    // edit.
    w.show();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("typed"));
    clsSaveTreatmentRecord r;
    SheetTransfer::SheetToRecord(w, r, kContext);
    QCOMPARE(r.value(field), QStringLiteral("typed"));
    check->setChecked(false);
    QVERIFY(!edit->isEnabled());

    // A saved sheet that ticks the box opens with the text ready for typing.
    clsSaveTreatmentRecord saved = savedBlank();
    // The guard is set through the field's own guard number, so RecordToSheet both ticks the box
    // and enables the text box that holds "stored".
    saved.setValue(clsSaveTreatmentRecord::field(field)->guard, QStringLiteral("1"));
    saved.setValue(field, QStringLiteral("stored"));
    frmHemoSheet loaded;
    SheetTransfer::RecordToSheet(saved, loaded);
    QVERIFY(loaded.findChild<QLineEdit*>(text)->isEnabled());
    QCOMPARE(loaded.findChild<QLineEdit*>(text)->text(), QStringLiteral("stored"));
}

void TestSheetTransfer::dateInTheFormsTheHospitalWrites_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("shown");
    // The picker shows "opened" before the copy. A stored string that does not read as a date
    // leaves it unchanged: "31/12/2025" has month 31, "03/05/26" has a two-digit year, and the
    // empty string has no date at all.
    const QDate opened(2026, 1, 2);
    QTest::newRow("the fixed form") << "03/05/2026" << QDate(2026, 3, 5);
    QTest::newRow("blanks around it") << " 12/31/2025 " << QDate(2025, 12, 31);
    QTest::newRow("without leading zeros") << "3/5/2026" << QDate(2026, 3, 5);
    QTest::newRow("day and month swapped out of range") << "31/12/2025" << opened;
    QTest::newRow("ISO form") << "2026-03-05" << QDate(2026, 3, 5);
    QTest::newRow("with a time") << "03/05/2026 10:00" << QDate(2026, 3, 5);
    QTest::newRow("two-digit year") << "03/05/26" << opened;
    QTest::newRow("empty") << "" << opened;
}

void TestSheetTransfer::dateInTheFormsTheHospitalWrites()
{
    QFETCH(QString, stored);
    QFETCH(QDate, shown);
    clsSaveTreatmentRecord r = savedBlank();
    r.ResultDate(stored);
    frmHemoSheet w;
    w.dtpDate[0]->setValue(QDate(2026, 1, 2));
    SheetTransfer::RecordToSheet(r, w);
    QCOMPARE(w.dtpDate[0]->Value().date(), shown);
    clsSaveTreatmentRecord back;
    SheetTransfer::SheetToRecord(w, back, kContext);
    // The date is always written back as MM/dd/yyyy, so "3/5/2026" returns as "03/05/2026", and an
    // unread date returns as the picker's 01/02/2026.
    QCOMPARE(back.ResultDate(), shown.toString(QStringLiteral("MM/dd/yyyy")));
}

// A full record to the sheet and back: every field as it was, but the three
// values from outside the window.
void TestSheetTransfer::roundTripKeepsTheRecord()
{
    clsSaveTreatmentRecord r;
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields()) {
        // Checks with odd numbers are ticked and those with even numbers are not. A guarded text
        // whose guard is unticked is therefore expected back empty.
        if (f.kind == TreatmentField::Kind::Check)
            r.setValue(f.number, f.number % 2 ? QStringLiteral("1") : QStringLiteral("0"));
        else
            r.setValue(f.number, QStringLiteral("%1 text").arg(f.name));
    }
    // The date replaces the "name text" value, which would not read as a date. The two multi-line
    // texts check that inner blank lines and a trailing newline survive the trip.
    r.ResultDate(QStringLiteral("07/14/2026"));
    r.PhysiciansOrders(QStringLiteral("HD 4 hours\nUF 2.4 L\n\nEPO post HD"));
    r.SignificantData(QStringLiteral("K 5.2\nHgb 98\n"));
    frmHemoSheet w;
    SheetTransfer::RecordToSheet(r, w);
    clsSaveTreatmentRecord back;
    SheetTransfer::SheetToRecord(w, back, kContext);
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields()) {
        QString expected = r.value(f.number);
        if (f.number == clsSaveTreatmentRecord::f_RequestNum)
            expected = kContext.requestNumber;
        else if (f.number == clsSaveTreatmentRecord::f_PatientType)
            expected = kContext.patientType;
        else if (f.number == clsSaveTreatmentRecord::f_UserId)
            expected = kContext.employeeCode;
        else if (f.kind == TreatmentField::Kind::Guarded && r.value(f.guard) != QLatin1String("1"))
            expected.clear();
        QVERIFY2(back.value(f.number) == expected,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(f.name), back.value(f.number))));
    }
}

// QTEST_MAIN builds the QApplication the sheet windows need and runs each slot in turn.
QTEST_MAIN(TestSheetTransfer)
#include "tst_sheettransfer.moc"
