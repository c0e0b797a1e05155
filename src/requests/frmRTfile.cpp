/*
 * Gives ExamPicker the pulmonary picker's description and names its list, department box and exit
 * button as this form's own members.
 */
#include "frmRTfile.h"

const ExamPickerInfo& frmRTfile::info()
{
    static const ExamPickerInfo i{ "frmRTfile", "Pulmonary Examinations", "lstListRTS", "txtRTdept", "cmdRTExit", "PA", true,
                                  QRect(0, 0, 4845, 7380), QRect(60, 60, 4755, 6810) };
    return i;
}

frmRTfile::frmRTfile() : ExamPicker(info()), lstListRTS(List), txtRTdept(DeptBox), cmdRTExit(ExitButton) {}
