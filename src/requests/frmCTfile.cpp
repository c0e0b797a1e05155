/*
 * Gives the CT scan exam picker its names, its code "CT" and its rectangles, and exposes
 * ExamPicker's widgets under its own member names.
 */
#include "frmCTfile.h"

const ExamPickerInfo& frmCTfile::info()
{
    static const ExamPickerInfo i{ "frmCTfile", "CT Scan Examinations", "lstListCT", "txtCtdept", "cmdCtexit", "CT", true,
                                  QRect(0, 0, 5475, 7080), QRect(180, 120, 5175, 6270) };
    return i;
}

frmCTfile::frmCTfile() : ExamPicker(info()), lstListCT(List), txtCtdept(DeptBox), cmdCtexit(ExitButton) {}
