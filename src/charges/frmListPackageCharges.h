#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Package Breakdown": the items charged under one posted package line of the
// charge window (its slip, admission and package code). Read-only and modal,
// opened by the right button on a package line of the posted charges; made
// afresh for every showing.
class frmListPackageCharges : public QDialog {
    Q_OBJECT
public:
    explicit frmListPackageCharges(QWidget* parent = nullptr);

    void RefNum(const QString& v) { m_refNum = v; }
    void IdNum(const QString& v) { m_idNum = v; }
    void PackageCode(const QString& v) { m_packageCode = v; }
    void PackageName(const QString& v) { m_packageName = v; }

    QFrame* Frame1;
    QLabel* lblExam;
    ui::TextBox* txtRefNum;
    ui::FlexGrid* grdExams;

    // Fills the window from the four values (the window's load step).
    void Form_Load();
    void LoadPackageCharges();
    void FormatGrid();

    // The charge window's opening rule: a right button on a line whose
    // department is the package department shows the window for that line.
    // True when it was shown.
    static bool OpenForLine(ui::FlexGrid& list, int button, const QString& admissionNumber, QWidget* owner);

private:
    QString m_refNum;
    QString m_idNum;
    QString m_packageCode;
    QString m_packageName;
};
