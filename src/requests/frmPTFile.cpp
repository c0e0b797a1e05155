/*
 * Describes the rehabilitation picker to ExamPicker and exposes the picker's list, department box
 * and exit button under this form's own names.
 */
#include "frmPTFile.h"

const ExamPickerInfo& frmPTFile::info()
{
    static const ExamPickerInfo i{ "frmPTFile", "PTExaminations", "lstListPT", "txtPtDept", "cmdPTExit", "PT", true,
                                  QRect(0, 0, 5010, 7215), QRect(60, 120, 4875, 6540),
                                  ExamPickerInfo::Pending::LogBook };
    return i;
}

frmPTFile::frmPTFile() : ExamPicker(info()), lstListPT(List), txtPtDept(DeptBox), cmdPTExit(ExitButton) {}
