#pragma once
// The receivable entry as the road tests work it by keys.
#include "Keyboard.h"
#include "Roads.h"
#include "TestSupport.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmReceivable.h"
#include <QTest>

namespace testsupport {

// Scripts the way from the receivable entry to its list of charges: the
// patient found by his last name, the list opened by its keys, the patient
// picked again in the list's own search. The list itself is the next step;
// `entryMayStayOpen` as typedInto takes it.
inline void toListOfCharges(ModalScript& modal, const QString& lastName, const QString& admission,
                            bool entryMayStayOpen = false)
{
    modal.then(typedInto<frmReceivable>([lastName, admission](frmReceivable* w) {
        typeKeys(QStringLiteral("<Alt+I><Alt+L>") + lastName + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), admission);
        typeKeys(QStringLiteral("<Alt+H>"));
        typeKeys(QStringLiteral("<Alt+C>"));
    }, entryMayStayOpen));
    modal.then(pickReceivablePatient(admission));
}

} // namespace testsupport
