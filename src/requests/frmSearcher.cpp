/*
 * Lets the nurse pick an Ultra exam by name when its code was not found: frmRequest sets
 * SearcherQuery, calls Ask, then reads SearcherResultCode and SearcherResultName once the modal
 * window returns. The constructor clears both results and loads the list for the preset query, and
 * every later change of the search text reloads it through UltraExamSearch::NameStartsWith. Return
 * in the box or the list, a double click on a data row, or Select copies the current row's name
 * and code. Cancel, Escape and the close box clear both results.
 */
#include "frmSearcher.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SearchList.h"
#include "UltraExamSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

using ui::px;
using ui::twipRect;

// Builds a font from a family, a size in points, and bold and italic flags.
QFont makeFont(const QString& family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

frmSearcher::frmSearcher(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearcher"));
    setWindowTitle(QStringLiteral("Search Ultra Exam"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(8310), px(6765));

    lblTitle = new QLabel(QStringLiteral("Ultra Exam "), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(makeFont("Tahoma", 18, true));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setGeometry(twipRect(0, 0, 8310, 600));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(px(480), px(480)));
    Image1->setGeometry(twipRect(180, 0, 600, 600));

    txtSearchStr = new ui::TextBox(QStringLiteral("txtSearchStr"), this);
    txtSearchStr->setFont(makeFont(ui::windowFamily(), 9, true));
    QPalette pal = txtSearchStr->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    txtSearchStr->setPalette(pal);
    txtSearchStr->setGeometry(twipRect(195, 690, 6525, 375));

    cmdSelect = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setGeometry(twipRect(6930, 660, 1185, 645));

    cmdCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel (Esc)"));
    cmdCancel->setGeometry(twipRect(6915, 1410, 1185, 645));

    fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    fraDispWinFrame->setFont(makeFont(ui::windowFamily(), 9, true, true));
    fraDispWinFrame->setGeometry(twipRect(195, 1140, 6525, 5175));

    grdDispWindow = new ui::FlexGrid(QStringLiteral("grdDispWindow"), fraDispWinFrame);
    grdDispWindow->setFont(makeFont(ui::windowFamily(), 9));
    grdDispWindow->setGeometry(twipRect(135, 270, 6270, 4770));
    grdDispWindow->setHighLight(1);

    imgHelpTip = new QLabel(this);
    imgHelpTip->setObjectName(QStringLiteral("imgHelpTip"));
    imgHelpTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(px(240), px(240)));
    imgHelpTip->setGeometry(twipRect(195, 6390, 300, 300));

    lblHelpTip = new QLabel(
        QStringLiteral("Press [Select] Enter or Double Click on the Table to Select, Cancel to Abort"), this);
    lblHelpTip->setObjectName(QStringLiteral("lblHelpTip"));
    lblHelpTip->setFont(makeFont(ui::windowFamily(), 8.25, true, true));
    lblHelpTip->setWordWrap(true);
    lblHelpTip->setGeometry(twipRect(555, 6360, 6165, 390));

    chkAutoSearch = new QCheckBox(QStringLiteral("AutoSearch"), this);
    chkAutoSearch->setObjectName(QStringLiteral("chkAutoSearch"));
    chkAutoSearch->setChecked(true);
    chkAutoSearch->setGeometry(twipRect(6780, 6105, 1440, 255));

    setTabOrder(txtSearchStr, grdDispWindow);
    setTabOrder(grdDispWindow, cmdCancel);
    setTabOrder(cmdCancel, cmdSelect);
    setTabOrder(cmdSelect, chkAutoSearch);

    connect(txtSearchStr, &ui::TextBox::Change, this, &frmSearcher::txtSearchStr_Change);
    connect(txtSearchStr, &ui::TextBox::KeyDown, this, &frmSearcher::txtSearchStr_KeyDown);
    ui::DownIntoList(txtSearchStr, grdDispWindow);
    connect(grdDispWindow, &ui::FlexGrid::KeyDown, this, &frmSearcher::grdDispWindow_KeyDown);
    connect(grdDispWindow, &ui::FlexGrid::DblClick, this, &frmSearcher::grdDispWindow_DblClick);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSearcher::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSearcher::cmdCancel_Click);

    // Nothing picked until the nurse picks here.
    SearcherResultName.clear();
    SearcherResultCode.clear();
    {
        // The preset query goes in with Change blocked, so the list loads once, by the explicit
        // call below, not twice.
        const QSignalBlocker quiet(txtSearchStr);
        txtSearchStr->setText(SearcherQuery);
    }
    LoadExamList();
    // Selected, so that a name typed at once replaces the code that found nothing.
    txtSearchStr->selectAll();
    txtSearchStr->setFocus();
}

// Modal on the stack; returns after the window closes, when the results are ready to read.
void frmSearcher::Ask(QWidget* owner)
{
    frmSearcher dlg(owner);
    ui::ShowModal(&dlg);
}

// Column 0 is narrowed always; the name and code widths apply only when the bound result has at
// least three columns.
void frmSearcher::setColumnWidths()
{
    grdDispWindow->setColWidth(0, 100);
    if (grdDispWindow->Cols() > 2) {
        grdDispWindow->setColWidth(1, 4200);
        grdDispWindow->setColWidth(2, 1500);
    }
}

void frmSearcher::LoadExamList()
{
    // Query errors are caught by guarded, and the widths are set after it whatever the outcome.
    ui::guarded([this] { grdDispWindow->bind(UltraExamSearch::NameStartsWith(Global::Session(), txtSearchStr->text())); });
    setColumnWidths();
}

// Every edit of the search text re-queries, one query per change.
void frmSearcher::txtSearchStr_Change() { LoadExamList(); }

void frmSearcher::txtSearchStr_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Return selects the current row, and KeyCode 0 keeps the key from going further.
    if (KeyCode == ui::vbKeyReturn) {
        KeyCode = 0;
        cmdSelect_Click();
    }
}

void frmSearcher::grdDispWindow_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // The list handles Return the same way as the search box.
    if (KeyCode == ui::vbKeyReturn) {
        KeyCode = 0;
        cmdSelect_Click();
    }
}

void frmSearcher::grdDispWindow_DblClick()
{
    // Only a double click on an exam's row picks it.
    if (grdDispWindow->MouseRow() >= 1 && grdDispWindow->MouseRow() < grdDispWindow->Rows())
        cmdSelect_Click();
}

void frmSearcher::cmdSelect_Click()
{
    // A pick needs a data row beyond the header (Rows at least 2), a current row of 1 or more, and
    // a third column for the code.
    const int r = grdDispWindow->Row();
    // An empty list has nothing to pick: the window closes with no pick (an empty code).
    if (grdDispWindow->Rows() < 2 || r < 1 || grdDispWindow->Cols() < 3) {
        SearcherResultCode.clear();
        done(QDialog::Rejected);
        return;
    }
    // Column 1 holds the name and column 2 the code, matching the widths set in setColumnWidths.
    SearcherResultName = grdDispWindow->TextMatrix(r, 1);
    SearcherResultCode = grdDispWindow->TextMatrix(r, 2);
    done(QDialog::Accepted);
}

void frmSearcher::cmdCancel_Click()
{
    // Both results are cleared, so the caller sees no pick.
    SearcherResultCode.clear();
    SearcherResultName.clear();
    done(QDialog::Rejected);
}

// Escape and the close box go the way of Cancel, so a window closed this way leaves no pick
// behind.
void frmSearcher::reject() { cmdCancel_Click(); }
