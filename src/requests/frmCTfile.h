#pragma once
#include "ExamPicker.h"

// The CT scan exam picker.
class frmCTfile : public ExamPicker {
    Q_OBJECT
public:
    frmCTfile();
    static const ExamPickerInfo& info();

    ui::CheckList* lstListCT;
    ui::TextBox* txtCtdept;
    QPushButton* cmdCtexit;
};
