#pragma once
#include "ExamPicker.h"

// The pulmonary (respiratory therapy) exam picker.
class frmRTfile : public ExamPicker {
    Q_OBJECT
public:
    frmRTfile();
    static const ExamPickerInfo& info();

    ui::CheckList* lstListRTS;
    ui::TextBox* txtRTdept;
    QPushButton* cmdRTExit;
};
