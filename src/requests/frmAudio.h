#pragma once
#include "ExamPicker.h"

// The audiometry exam picker.
// Audiometry has no price list of its own here: its lines carry no amount.
class frmAudio : public ExamPicker {
    Q_OBJECT
public:
    frmAudio();
    static const ExamPickerInfo& info();

    ui::CheckList* lstListAudio;
    ui::TextBox* txtAUDept;
    QPushButton* cmdAUexit;
};
