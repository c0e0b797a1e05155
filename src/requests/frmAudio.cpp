/*
 * Gives the audiometry exam picker its names, its code "AU" and its rectangles, and exposes
 * ExamPicker's widgets under its own member names.
 */
#include "frmAudio.h"

const ExamPickerInfo& frmAudio::info()
{
    static const ExamPickerInfo i{ "frmAudio", "Audiometry Examinations", "lstListAudio", "txtAUDept", "cmdAUexit", "AU", false,
                                  QRect(0, 0, 4845, 7110), QRect(60, 60, 4755, 6540) };
    return i;
}

frmAudio::frmAudio() : ExamPicker(info()), lstListAudio(List), txtAUDept(DeptBox), cmdAUexit(ExitButton) {}
