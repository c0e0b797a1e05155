/*
 * Gives the heart-station exam picker its names, its code "HS" and its rectangles, and exposes
 * ExamPicker's widgets under its own member names.
 */
#include "frmHeart.h"

const ExamPickerInfo& frmHeart::info()
{
    static const ExamPickerInfo i{ "frmHeart", "Heart Station Examinations", "lstListHS", "txtHSDept", "cmdHSexit", "HS", true,
                                  QRect(0, 0, 4620, 6930), QRect(60, 120, 4515, 6270) };
    return i;
}

frmHeart::frmHeart() : ExamPicker(info()), lstListHS(List), txtHSDept(DeptBox), cmdHSexit(ExitButton) {}
