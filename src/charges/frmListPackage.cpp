/*
 * Lets the user pick items of one admission package and copy them into another grid. Construction
 * loads the unit's packages from STATION..sp_Get_AdmPackages into the left grid. Choosing a
 * package row loads its items from STATION..sp_Get_ADMPackage_Items into the right grid and
 * highlights that row. Each item's flag column decides its mark and colour, and a click or Space
 * flips it through PackagePicking::ToggleItem. Accept refuses when every item is unused; otherwise
 * it copies the selected items into the source grid, if one is set, and closes with accept, while
 * every other button closes with reject.
 */
#include "frmListPackage.h"
#include "charges/PackagePicking.h"
#include "platform/db/Connection.h"
#include "platform/db/SpCall.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

namespace {

using ui::px;
using ui::twipRect;

// The stations' number of the unit.
const QString kUnitStation = QStringLiteral("14");
// This is the colour of crossed items and of the chosen package row.
const QColor kRed(255, 0, 0);
// Twips the window and its package list are widened by.
constexpr int kWider = 1000;

// The palette's normal text colour, used to undo the red on rows that are no longer highlighted.
QColor windowText() { return QApplication::palette().color(QPalette::WindowText); }

// Draws a 16 by 16 mark: a green tick when checked, a red cross otherwise.
QPixmap mark(bool checked)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(checked ? QColor(0, 140, 0) : kRed, 2.5));
    if (checked) {
        g.drawLine(3, 8, 7, 12);
        g.drawLine(7, 12, 13, 3);
    } else {
        g.drawLine(3, 3, 13, 13);
        g.drawLine(13, 3, 3, 13);
    }
    return p;
}

// Draws a red disc with a white cross, used as the picture on the exit button.
QPixmap exitPicture()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(200, 40, 40));
    g.setPen(Qt::NoPen);
    g.drawEllipse(0, 0, 16, 16);
    g.setPen(QPen(Qt::white, 2));
    g.drawLine(5, 5, 11, 11);
    g.drawLine(11, 5, 5, 11);
    return p;
}

} // namespace

frmListPackage::frmListPackage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListPackage"));
    setWindowTitle(QStringLiteral("LIST OF PACKAGES"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Wider than the classic form by the room the package list needs to show
    // its descriptions whole.
    setFixedSize(px(10740 + kWider), px(6675));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Slots 0 and 1 are empty pixmaps, so slots 2 and 3 hold the tick and the cross that paintItem
    // and the legend use.
    ImageList1 = { QPixmap(), QPixmap(), mark(true), mark(false) };

    lblHeading = new QLabel(QStringLiteral("VELMORA PACKAGE"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setGeometry(twipRect(120, 60, 6000, 450));
    lblHeading->setStyleSheet(QStringLiteral("color: #1c3f94; font: bold italic 14pt 'Times New Roman';"));
    lblTitle = new QLabel(QStringLiteral("LIST OF PACKAGES"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twipRect(120, 600, 3200, 300));
    lblTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));

    mshflexPackage = new ui::FlexGrid(QStringLiteral("mshflexPackage"), this);
    mshflexPackage->setGeometry(twipRect(120, 900, 3300 + kWider, 4700));
    lblInfo.resize(3);
    for (int i = 1; i <= 2; ++i) {
        lblInfo[i] = new QLabel(this);
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo(%1)").arg(i));
        // the package's description and its gross amount on one line over the
        // items, the amount at the right (under it would be the items' grid)
        lblInfo[i]->setGeometry(i == 1 ? twipRect(3600 + kWider, 600, 4800, 285)
                                       : twipRect(8500 + kWider, 600, 2100, 285));
        if (i == 2)
            lblInfo[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblInfo[i]->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    mshflexPackageItems = new ui::FlexGrid(QStringLiteral("mshflexPackageItems"), this);
    mshflexPackageItems->setGeometry(twipRect(3600 + kWider, 900, 7000, 4700));

    lblGuideline = new QLabel(QStringLiteral("Guideline: Click on the List of Packages to view the details."), this);
    lblGuideline->setObjectName(QStringLiteral("lblGuideline"));
    lblGuideline->setGeometry(twipRect(120, 5700, 5400, 285));
    auto* legend = new QLabel(QStringLiteral("LEGEND:"), this);
    legend->setGeometry(twipRect(120, 6100, 900, 285));
    imgLegend.resize(3);
    const auto legendButton = [this](int i, const QPixmap& pic, const QString& caption, const QRect& r) {
        auto* b = new QPushButton(QIcon(pic), caption, this);
        b->setObjectName(QStringLiteral("imgLegend(%1)").arg(i));
        b->setFlat(true);
        b->setGeometry(r);
        connect(b, &QPushButton::clicked, this, [this, i] { imgLegend_Click(i); });
        imgLegend[i] = b;
    };
    // Each legend button gets the index that imgLegend_Click receives: 0 and 2 are the two legend
    // entries, and 1 is the exit picture.
    legendButton(2, ImageList1[2], QStringLiteral("Selected Item"), twipRect(1050, 6060, 1800, 360));
    legendButton(0, ImageList1[3], QStringLiteral("Un-used Item"), twipRect(2900, 6060, 1800, 360));
    legendButton(1, exitPicture(), QString(), twipRect(10260 + kWider, 60, 420, 420));
    imgLegend[1]->setToolTip(QStringLiteral("Exit"));

    cmdOption.resize(2);
    cmdOption[1] = new QPushButton(QStringLiteral("&Accept "), this);
    cmdOption[0] = new QPushButton(QStringLiteral("E&xit"), this);
    cmdOption[1]->setGeometry(twipRect(7800 + kWider, 5900, 1300, 480));
    cmdOption[0]->setGeometry(twipRect(9240 + kWider, 5900, 1300, 480));
    for (int i = 0; i < 2; ++i) {
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        cmdOption[i]->setAutoDefault(true);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    // Accept stays off until a package row is chosen.
    cmdOption[1]->setEnabled(false);

    ui::onRowChosen(mshflexPackage, this, [this] { mshflexPackage_Click(); });
    connect(mshflexPackageItems, &ui::FlexGrid::Click, this, &frmListPackage::mshflexPackageItems_Click);
    // Space ticks or clears the current item, as a click does.
    connect(mshflexPackageItems, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == ui::vbKeySpace) {
            keyAscii = 0;
            mshflexPackageItems_Click();
        }
    });
    // The package list is loaded during construction, so Global::DbConnection must be usable
    // before the dialog is made.
    Form_Load();
}

void frmListPackage::Form_Load()
{
    lblInfo[1]->clear();
    lblInfo[2]->clear();
    mshflexPackage->Clear();
    mshflexPackage->setCols(4);
    mshflexPackage->setRows(2);
    // A width of 0 hides a column, so column 0 is not shown, nor column 3, which holds the gross
    // amount read into the label.
    const int widths[] = { 0, 500, 2500, 0 };
    const char* headings[] = { "", "Code", "Description", "" };
    for (int c = 0; c < 4; ++c) {
        mshflexPackage->setColWidth(c, widths[c]);
        mshflexPackage->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }
    db::Recordset rs = Global::DbConnection->Execute(
        db::SpCall(QStringLiteral("STATION..sp_Get_AdmPackages"), { kUnitStation }));
    const bool any = !rs.EOF_();
    // Widths and headings are set again after binding so the bound grid shows them. With no
    // packages, the empty two-row grid keeps the first set and is disabled.
    if (any) {
        mshflexPackage->bind(rs);
        for (int c = 0; c < 4; ++c) {
            mshflexPackage->setColWidth(c, widths[c]);
            mshflexPackage->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
        }
    }
    mshflexPackage->setEnabled(any);
}

void frmListPackage::mshflexPackage_Click()
{
    const int row = mshflexPackage->Row();
    // The heading row and rows with no code are ignored.
    if (row < 1 || mshflexPackage->TextMatrix(row, 1).isEmpty())
        return;
    lblInfo[1]->clear();
    lblInfo[2]->clear();
    // Accept is enabled here, and LoadPackageItems then sets it again from whether the package has
    // any items.
    cmdOption[1]->setEnabled(true);
    mshflexPackage->setRedraw(false);
    LoadPackageItems(mshflexPackage->TextMatrix(row, 1));
    m_selected = row;
    lblInfo[1]->setText(mshflexPackage->TextMatrix(row, 2));
    lblInfo[2]->setText(QStringLiteral("Gross: ") + mshflexPackage->TextMatrix(row, 3).trimmed());
    // Every row from the heading down is repainted from column 1 on: the chosen row in red and
    // underlined, the rest in normal text. Row 0 never matches, since m_selected is at least 1
    // here.
    for (int r = 0; r < mshflexPackage->Rows(); ++r)
        for (int c = 1; c < mshflexPackage->Cols(); ++c) {
            mshflexPackage->setCellForeColor(r, c, r == m_selected ? kRed : windowText());
            mshflexPackage->setCellFontUnderline(r, c, r == m_selected);
        }
    mshflexPackage->setRedraw(true);
}

void frmListPackage::LoadPackageItems(const QString& packageCode)
{
    using namespace PackagePicking;
    ui::FlexGrid* g = mshflexPackageItems;
    g->Clear();
    g->setCols(9);
    g->setRows(2);
    // Columns 0, 7 and 8 are hidden by their zero width.
    const int widths[] = { 0, 350, 600, 800, 3500, 400, 800, 0, 0 };
    const char* headings[] = { "", "", "Code", "Revenue", "Description", "Qty", "Amt", "Location", "" };
    const auto layout = [&] {
        for (int c = 0; c < 9; ++c) {
            g->setColWidth(c, widths[c]);
            g->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
        }
    };
    layout();
    db::Recordset rs = Global::DbConnection->Execute(
        db::SpCall(QStringLiteral("STATION..sp_Get_ADMPackage_Items"), { packageCode.trimmed(), kUnitStation }));
    const bool any = !rs.EOF_();
    if (any) {
        g->bind(rs);
        layout();
    }
    g->setEnabled(any);
    // Accept follows whether the package has items, so a package with none cannot be accepted.
    cmdOption[1]->setEnabled(any);
    g->setRedraw(false);
    // The any test skips the loop when nothing was bound, leaving the empty row unpainted. Each
    // item row has its picture-column text cleared so only the mark shows there.
    for (int r = 1; r < g->Rows() && any; ++r) {
        g->setRowHeight(r, 280);
        g->setTextMatrix(r, ColPicture, QString());
        paintItem(r);
    }
    g->setRedraw(true);
}

void frmListPackage::paintItem(int row)
{
    using namespace PackagePicking;
    ui::FlexGrid* g = mshflexPackageItems;
    // Flag "1" gives the tick and normal text, and "2" gives the cross and red text. Any other
    // value, empty included, gives no picture but still gives red text.
    const QString flag = g->TextMatrix(row, ColFlag).trimmed();
    g->setCellPicture(row, ColPicture, flag == QLatin1String("1") ? ImageList1[2]
                                           : flag == QLatin1String("2") ? ImageList1[3]
                                                                        : QPixmap());
    for (int c = 1; c < g->Cols(); ++c)
        g->setCellForeColor(row, c, flag == QLatin1String("1") ? windowText() : kRed);
}

void frmListPackage::mshflexPackageItems_Click()
{
    const int row = mshflexPackageItems->Row();
    // The heading row and rows with an empty code are not toggled.
    if (row < 1 || mshflexPackageItems->TextMatrix(row, PackagePicking::ColCode).isEmpty())
        return;
    mshflexPackageItems->setRedraw(false);
    PackagePicking::ToggleItem(*mshflexPackageItems, row);
    paintItem(row);
    mshflexPackageItems->setRedraw(true);
}

bool frmListPackage::AllItemsUnused() const
{
    // Item state is read from the grid itself; the dialog keeps no separate list of choices.
    return PackagePicking::AllItemsUnused(*mshflexPackageItems);
}

void frmListPackage::cmdOption_Click(int index)
{
    if (index == 1) {
        if (AllItemsUnused()) {
            ui::MsgBox(QStringLiteral("Please select Package Items!"), ui::vbCritical, QStringLiteral("Message"));
            return;
        }
        // If the source grid was never set or has been destroyed, the QPointer is null and Accept
        // closes without copying.
        if (m_sourceGrid)
            PackagePicking::CopySelectedItems(*mshflexPackageItems, *m_sourceGrid);
        accept();
        return;
    }
    // Index 0, Exit, closes without copying.
    reject();
}

void frmListPackage::imgLegend_Click(int)
{
    // Every legend button lands here, so the two legend entries close the picker just as the exit
    // picture does.
    reject();
}
