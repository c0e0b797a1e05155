// The workstation's six department exam pickers: which picker serves which
// department, loading them on first use and unloading them with the window.
#include "frmFinal.h"
#include "platform/ui/Forms.h"
#include "requests/frmAudio.h"
#include "requests/frmCTfile.h"
#include "requests/frmHeart.h"
#include "requests/frmNuclear.h"
#include "requests/frmPTFile.h"
#include "requests/frmRTfile.h"

namespace {

template <class T> ExamPicker* pickerIf(const QString& key, bool byList)
{
    const ExamPickerInfo& i = T::info();
    const char* own = byList ? i.listName : i.department;
    return key == QLatin1String(own) ? ui::Forms::get<T>() : nullptr;
}

ExamPicker* findPicker(const QString& key, bool byList)
{
    // In the order a department line's code is looked up.
    if (ExamPicker* p = pickerIf<frmPTFile>(key, byList)) return p;
    if (ExamPicker* p = pickerIf<frmCTfile>(key, byList)) return p;
    if (ExamPicker* p = pickerIf<frmRTfile>(key, byList)) return p;
    if (ExamPicker* p = pickerIf<frmAudio>(key, byList)) return p;
    if (ExamPicker* p = pickerIf<frmNuclear>(key, byList)) return p;
    if (ExamPicker* p = pickerIf<frmHeart>(key, byList)) return p;
    return nullptr;
}

} // namespace

ExamPicker* frmFinal::PickerOfDepartment(const QString& code) { return findPicker(code, false); }
ExamPicker* frmFinal::PickerOfList(const QString& listName) { return findPicker(listName, true); }

void frmFinal::UnloadExamPickers()
{
    UnloadPickersAfterSave();
    ui::Forms::unload<frmHeart>();
}

void frmFinal::UnloadPickersAfterSave()
{
    ui::Forms::unload<frmPTFile>();
    ui::Forms::unload<frmCTfile>();
    ui::Forms::unload<frmRTfile>();
    ui::Forms::unload<frmAudio>();
    ui::Forms::unload<frmNuclear>();
}
