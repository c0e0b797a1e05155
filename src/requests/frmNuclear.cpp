/*
 * Gives the nuclear-medicine exam picker its names, its code "NU" and its rectangles, and exposes
 * ExamPicker's widgets under its own member names.
 */
#include "frmNuclear.h"

const ExamPickerInfo& frmNuclear::info()
{
    static const ExamPickerInfo i{ "frmNuclear", "Nuclear Medicine Examinations", "lstListNuclear", "txtNUDept", "cmdNUexit", "NU", true,
                                  QRect(0, 0, 4845, 6945), QRect(60, 120, 4755, 6270) };
    return i;
}

frmNuclear::frmNuclear() : ExamPicker(info()), lstListNuclear(List), txtNUDept(DeptBox), cmdNUexit(ExitButton) {}
