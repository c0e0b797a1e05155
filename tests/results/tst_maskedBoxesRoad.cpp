// tarquel-test: on-screen
// The masked boxes of the vital signs, worked as a nurse does on the real
// program: a click anywhere in a box, then the figures typed, fill it from its
// first free place; the reading is saved and read back.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestMaskedBoxesRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void vitalSignsTypedAfterAClick_data();
    void vitalSignsTypedAfterAClick();
};

void TestMaskedBoxesRoad::vitalSignsTypedAfterAClick_data()
{
    QTest::addColumn<double>("where");   // the click's place across the box, 0 left .. 1 right
    QTest::newRow("right half") << 0.8;
    QTest::newRow("middle") << 0.5;
    QTest::newRow("left edge") << 0.02;
}

void TestMaskedBoxesRoad::vitalSignsTypedAfterAClick()
{
    QFETCH(double, where);
    DemoRun run;
    QVERIFY(run.main);
    const QString admission = firstOpenAdmission(run);
    frmFinal* f = openPatient(admission);
    QVERIFY(f && f->PatientFound());
    typeKeys(QStringLiteral("<Alt+L>"));
    QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabVitalSigns));
    const auto clickIn = [where](ui::MaskEdBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(box->width() * where), box->height() / 2));
        settle();
        QCOMPARE(keyTarget(), box);
    };
    clickIn(f->mskBloodP);
    typeKeys(QStringLiteral("12080"));
    QCOMPARE(f->mskBloodP->Text(), QStringLiteral("120/80 "));
    clickIn(f->mskTemp);
    typeKeys(QStringLiteral("3650"));
    QCOMPARE(f->mskTemp->Text(), QStringLiteral("36.50"));
    typeKeys(QStringLiteral("<Enter>18<Enter>72"));
    MessageScript messages;
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(run.rows("SELECT BloodPressure, Temperature, RespiratoryRate, PulseRate FROM STATION..tbNurseVitalSigns "
                      "WHERE IdNum = ? AND BloodPressure = '120/80'",
                      { admission }),
             QStringList{ QStringLiteral("120/80|36.50|18|72") });
}

TARQUEL_ROAD_TEST_MAIN(TestMaskedBoxesRoad)
#include "tst_maskedBoxesRoad.moc"
