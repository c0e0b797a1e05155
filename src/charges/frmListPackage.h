#pragma once
#include "platform/ui/FlexGrid.h"
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QVector>

class QLabel;
class QPushButton;
namespace ui { class FlexGrid; }

// "LIST OF PACKAGES": the nursing stations' admission packages of the unit.
// Clicking a package lists its items, each marked selected or left out;
// clicking an item flips its mark; Accept copies the selected items into the
// charge entry grid (SourceGrid) as ordinary lines. Opened modally by the
// charge window's "HEMO Package", made afresh each time.
class frmListPackage : public QDialog {
    Q_OBJECT
public:
    explicit frmListPackage(QWidget* parent = nullptr);

    ui::FlexGrid* SourceGrid() const { return m_sourceGrid; }
    void SourceGrid(ui::FlexGrid* grid) { m_sourceGrid = grid; }
    ui::FlexGrid* PackageGrid() const { return m_packageGrid; }
    void PackageGrid(ui::FlexGrid* grid) { m_packageGrid = grid; }

    QLabel* lblHeading;
    QLabel* lblTitle;
    ui::FlexGrid* mshflexPackage;
    ui::FlexGrid* mshflexPackageItems;
    QVector<QLabel*> lblInfo;            // 1 description, 2 gross amount (0 unused)
    QLabel* lblGuideline;
    QVector<QPushButton*> imgLegend;     // 0 "Un-used Item", 1 exit, 2 "Selected Item"
    QVector<QPushButton*> cmdOption;     // 0 Exit, 1 Accept
    QVector<QPixmap> ImageList1;         // 1 unused, 2 "Checked", 3 "Crossed" (index 0 unused)

    void LoadPackageItems(const QString& packageCode);
    bool AllItemsUnused() const;
    // The package row clicked last (0 when none).
    int SelectedPackage() const { return m_selected; }

public Q_SLOTS:
    void Form_Load();
    void mshflexPackage_Click();
    void mshflexPackageItems_Click();
    void cmdOption_Click(int index);
    void imgLegend_Click(int index);

private:
    void paintItem(int row);

    QPointer<ui::FlexGrid> m_sourceGrid;
    QPointer<ui::FlexGrid> m_packageGrid;
    int m_selected = 0;
};
