// The charge window's package windows: the admission package picker and the
// breakdown of a posted package line.
#include "frmCharge.h"
#include "charges/frmListPackage.h"
#include "charges/frmListPackageCharges.h"
#include "common/GridEntry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"

void frmCharge::btnHemoPckge_Click()
{
    frmListPackage picker(this);
    picker.SourceGrid(mshflexEntry);
    picker.PackageGrid(mshflexPackageItems);
    ui::ShowModal(&picker);
    // The copied items are lines like lines typed, counted in the total; the
    // entry goes on at an empty line after them, never over the last one.
    TakeCopiedRows();
    keepEntryRow();
    ComputeGrandTotal();
    const int last = mshflexEntry->Rows() - 1;
    mshflexEntry->setRow(last);
    mshflexEntry->setCol(1);
    m_entry->PutTextBox(1, last);
}

void frmCharge::mshflexList_MouseDown(int Button, int, int, int)
{
    // The list shows the charges of the entry's own patient.
    ui::guarded([&] { frmListPackageCharges::OpenForLine(*mshflexList, Button, m_patient.AdmissionNumber, this); });
}
