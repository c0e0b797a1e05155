#pragma once
#include "ExamPicker.h"

// The rehabilitation exam picker.
// Rehabilitation's pending requests are looked up in the request log book.
class frmPTFile : public ExamPicker {
    Q_OBJECT
public:
    frmPTFile();
    static const ExamPickerInfo& info();

    ui::CheckList* lstListPT;
    ui::TextBox* txtPtDept;
    QPushButton* cmdPTExit;
};
