#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class PackageLineGrid;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Build Package": the unit's packages. On "Add Package" a new package gets
// its code, name, type and lines and is saved; on "Edit Package" a stored
// package is loaded, written back under the code it was loaded with, or
// deleted. Both grids are package line grids (department, code, particular,
// price, quantity, amount), priced at rate A and the in-patient selling price. A modal dialog, made afresh at every
// opening (the main window's "Build Package").
class frmBuild_Package : public QDialog {
    Q_OBJECT
public:
    explicit frmBuild_Package(QWidget* parent = nullptr);
    ~frmBuild_Package() override;
    static void Open();

    QLabel* lblBanner;
    QTabWidget* SSTab1;

    // ---- Add Package ----
    ui::TextBox* txtPackageCode;
    ui::TextBox* txtPackagename;
    QGroupBox* fraPackageType;
    QVector<QRadioButton*> optPackageType;   // 0 HMO, 1 NON - HMO
    ui::TextBox* txtPackageAmount;
    QGroupBox* fraExams;
    ui::FlexGrid* grdTable;
    ui::TextBox* txtEntry;
    QVector<QPushButton*> cmdPackage;        // 0 Save, 1 Exit

    // ---- Edit Package ----
    ui::TextBox* txtEditPack;
    ui::TextBox* txtEditPackName;
    QGroupBox* fraEditPackType;
    QVector<QRadioButton*> optEditPackType;  // 0 HMO, 1 NON - HMO
    ui::TextBox* txtEditPackAmount;
    QGroupBox* Frame1;
    ui::FlexGrid* mshFgEditPackage;
    ui::TextBox* txtEdit;
    QVector<QPushButton*> cmdEditPack;       // 0 Exit, 1 Update, 2 Add, 3 Delete, 4 View Package Code

    PackageLineGrid& AddGrid() const { return *m_add; }
    PackageLineGrid& EditGrid() const { return *m_edit; }
    // The code the package on the edit tab was loaded under ("" when none is).
    QString LoadedCode() const { return m_loadedCode; }
    // The package master loaded the package stored under `code` into the edit tab.
    void PackageLoaded(const QString& code) { m_loadedCode = code; }

    // The first wrap past the last row of either grid stays on its cell and
    // turns this on; from then on a wrap appends a row. One for the window.
    bool MayAddRow = false;

    void FormatPackageGrid();
    void FormatEditGrid();
    // The package section of the code search on `code`: true when a package
    // was chosen; it then stands in the code, name and amount boxes given.
    bool PickPackageCode(const QString& code, ui::TextBox* codeBox, ui::TextBox* nameBox, ui::TextBox* amountBox);
    // A new package being typed, or lines on the edit tab, not saved yet.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void txtPackageCode_KeyPress(int& KeyAscii);
    void txtPackagename_Change();
    void txtPackagename_KeyPress(int& KeyAscii);
    void optPackageType_Click(int index);
    void cmdPackage_Click(int index);
    void txtEditPack_KeyPress(int& KeyAscii);
    void txtEditPackName_KeyPress(int& KeyAscii);
    void optEditPackType_Click(int index);
    void cmdEditPack_Click(int index);
    void SSTab1_Click();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void askToClose();
    void writeBack();
    void deletePackage();

    PackageLineGrid* m_add = nullptr;
    PackageLineGrid* m_edit = nullptr;
    QString m_loadedCode;
    bool m_closing = false;
};
