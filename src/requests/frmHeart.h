/*
 * Declares the heart-station picker, whose settings come from info() and whose members name
 * ExamPicker's widgets.
 */
#pragma once
#include "ExamPicker.h"

// The heart-station exam picker.
class frmHeart : public ExamPicker {
    Q_OBJECT
public:
    frmHeart();
    static const ExamPickerInfo& info();

    ui::CheckList* lstListHS;
    ui::TextBox* txtHSDept;
    QPushButton* cmdHSexit;
};
