/*
 * Finds the admission's row in the patient list by its second column, selects it, and clicks
 * through to the workstation form. It then waits up to kWaitLimitMs for the form's timer to stop
 * before returning it, or returns null on timeout.
 */
#include "DemoPatient.h"
#include "TestSupport.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

namespace testsupport {

frmFinal* openOnWorkstation(const QString& admissionNumber)
{
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    QTreeWidgetItem* row = nullptr;
    // Rows are numbered from 1; when several rows match, the last one wins.
    for (int i = 1; i <= list->ListView1->ListItemCount(); ++i)
        if (list->ListView1->ListItem(i)->text(1) == admissionNumber)
            row = list->ListView1->ListItem(i);
    if (!row)
        return nullptr;
    list->ListView1->setCurrentItem(row);
    list->ListView1_Click();
    list->Label7_Click(0);
    frmFinal* f = ui::Forms::get<frmFinal>();
    // the header loads one timer tick later
    if (!QTest::qWaitFor([f] { return !f->Timer1->isActive(); }, kWaitLimitMs))
        return nullptr;
    return f;
}

} // namespace testsupport
