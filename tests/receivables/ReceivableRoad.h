#pragma once
// The receivable entry as the road tests work it by keys.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmReceivable.h"
#include <QTest>

namespace testsupport {

// The program started (`run`) and its first in-patient with late charges:
// his admission and last name.
inline void onLateChargePatient(DemoRun& run, QString& admission, QString& lastName)
{
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    admission = patient[0];
    lastName = patient[1];
}

// The patient found on the receivable entry by his last name; true when the
// entry shows his admission.
inline bool foundByLastName(frmReceivable* w, const QString& lastName, const QString& admission)
{
    typeKeys(QStringLiteral("<Alt+I><Alt+L>") + lastName + QStringLiteral("<Enter>"));
    [&] { QCOMPARE(w->txtIDNum->text(), admission); }();
    return w->txtIDNum->text() == admission;
}

// Scripts the way from the receivable entry to its list of charges: the
// patient found by his last name, the list opened by its keys, the patient
// picked again in the list's own search. The list itself is the next step;
// `entryMayStayOpen` as typedInto takes it.
inline void toListOfCharges(ModalScript& modal, const QString& lastName, const QString& admission,
                            bool entryMayStayOpen = false)
{
    modal.then(typedInto<frmReceivable>(
        [lastName, admission](frmReceivable* w) {
            QVERIFY(foundByLastName(w, lastName, admission));
            typeKeys(QStringLiteral("<Alt+H>"));
            typeKeys(QStringLiteral("<Alt+C>"));
        },
        entryMayStayOpen));
    modal.then(pickReceivablePatient(admission));
}

} // namespace testsupport
