#pragma once
#include "DialysisResultList.h"
#include <QDialog>
#include <QVector>

class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Velmora Patient": the door to the treatment sheet. The upper grid lists the
// dialysis patients of the mode the dialysis context holds (result entry or
// result inquiry); a click on a patient lists his requests in the lower grid;
// "&Select" (or a double click) on a request hands it to the dialysis context,
// closes the list and opens the treatment sheet.
class frmHemoResultEntry : public QDialog {
    Q_OBJECT
public:
    frmHemoResultEntry();

    // Shows the list modally; a chosen request then opens its treatment sheet.
    static void ShowList();

    QGroupBox* fraSearch;
    ui::TextBox* txtSearch;
    QPushButton* cmdSearch;
    QGroupBox* fraGuide;
    QLabel* Picture1;
    QLabel* lblGuide;
    QGroupBox* fraPT;
    QLabel* Label1;
    QLabel* Label2;
    ui::FlexGrid* MSHKidneyPatient;
    QLabel* Label3;
    QLabel* Label4;
    ui::FlexGrid* MSHFlexKidneyList;
    QVector<QPushButton*> cmdExit;   // 0 "&Exit", 1 "&Select"

    // Whether a request was chosen, and which.
    bool Selected = false;
    DialysisResultList::SelectedRequest Request;

public Q_SLOTS:
    void Form_Load();
    void MSHKidneyPatient_Click();
    void MSHFlexKidneyList_DblClick();
    void cmdExit_Click(int Index);
    void txtSearch_KeyPress(int& KeyAscii);

private:
    void setUpGrids();
    void selectRequest();
};
