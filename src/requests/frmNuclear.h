/*
 * Declares the nuclear-medicine picker, whose settings come from info() and whose members name
 * ExamPicker's widgets.
 */
#pragma once
#include "ExamPicker.h"

// The nuclear-medicine exam picker.
class frmNuclear : public ExamPicker {
    Q_OBJECT
public:
    frmNuclear();
    static const ExamPickerInfo& info();

    ui::CheckList* lstListNuclear;
    ui::TextBox* txtNUDept;
    QPushButton* cmdNUexit;
};
