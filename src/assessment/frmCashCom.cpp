/*
 * Runs the first cash window. It shows a list of cash communications read from a stored procedure,
 * offers a name search that rebinds the list, and an Adjust action from a button or the
 * right-click menu. Open shows it modally and switches cash mode off afterwards. Double-click or
 * Return on a line stores that line's reference in the dialysis context as strORRef, closes this
 * window and shows the cash patient pick with the line's patient name already typed. The pick
 * reads strORRef to fill the receipt box and load the paid exams.
 */
#include "frmCashCom.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SearchList.h"
#include "assessment/CashWindows.h"
#include "assessment/frmCashList.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "treatment/record/HemoMain.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using CashWindows::session;

// The main window's "Cash Patient" item.
const bool linkedFrmCashCom = [] {
    // Runs during static initialization, so the main window's item reaches this road without the
    // shell naming this class.
    frmMain::links().cashCommunication = [] { frmCashCom::Open(); };
    return true;
}();

} // namespace

frmCashCom::frmCashCom(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashCom"));
    setWindowTitle(QStringLiteral("CASH COMMUNICATION"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(ui::windowFamily());
    f.setPointSizeF(8.25);
    setFont(f);
    resize(900, 520);
    auto* v = new QVBoxLayout(this);
    auto* band = new QLabel(QStringLiteral("Cash Communication"), this);
    band->setObjectName(QStringLiteral("lblTitle"));
    band->setStyleSheet(QStringLiteral("background: #1c3f94; color: yellow; font: bold italic 18pt 'Verdana'; padding: 4px;"));
    v->addWidget(band);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Patient Name:"), this);
    txtSearch = new ui::TextBox(QStringLiteral("txtSearch"), this);
    // The buddy lets Alt+P move focus to the search box.
    label->setBuddy(txtSearch);
    row->addWidget(label);
    row->addWidget(txtSearch, 1);
    v->addLayout(row);

    MSHFlexCashcom = new ui::FlexGrid(QStringLiteral("MSHFlexCashcom"), this);
    MSHFlexCashcom->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(MSHFlexCashcom, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const captions[] = { "E&xit", "&Adjust" };
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        cmdOption.append(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    // Adjust is laid out before Exit, although Exit holds index 0.
    buttons->addWidget(cmdOption[1]);
    buttons->addWidget(cmdOption[0]);
    v->addLayout(buttons);

    mnuMenu = new QMenu(QStringLiteral("Menu"), this);
    mnuMenu->setObjectName(QStringLiteral("mnuMenu"));
    mnuAdjust = mnuMenu->addAction(QStringLiteral("Adjust"));
    mnuAdjust->setObjectName(QStringLiteral("mnuAdjust"));

    connect(txtSearch, &ui::TextBox::KeyPress, this, &frmCashCom::txtSearch_KeyPress);
    ui::DownIntoList(txtSearch, MSHFlexCashcom, [this] { return !MSHFlexCashcom->IsEmpty(); });
    connect(MSHFlexCashcom, &ui::FlexGrid::DblClick, this, &frmCashCom::MSHFlexCashcom_DblClick);
    // Return on a communication opens it, as a double click does.
    connect(MSHFlexCashcom, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k != ui::vbKeyReturn)
            return;
        k = 0;
        MSHFlexCashcom_DblClick();
    });
    connect(MSHFlexCashcom, &ui::FlexGrid::MouseDown, this, &frmCashCom::MSHFlexCashcom_MouseDown);
    connect(mnuAdjust, &QAction::triggered, this, &frmCashCom::mnuAdjust_Click);

    ui::guarded([this] { LoadList(); });
    txtSearch->setFocus();
}

void frmCashCom::Open()
{
    frmCashCom list;
    ui::ShowModal(&list);
    // Every way the road can end passes here: nothing stays in cash mode.
    Global::HemoMain->blnCash(false);
}

void frmCashCom::LoadList()
{
    // The grid is first reset to its header and blank line, then filled with the whole list.
    CashWindows::setupList(MSHFlexCashcom, 6, GridFormat, GridWidths);
    CashWindows::bindList(MSHFlexCashcom, session().Execute(db::SpCall(QStringLiteral("velmora..spKidney_HemoCashList"))),
                          GridFormat, GridWidths);
}

QString frmCashCom::currentReference() const
{
    const int row = MSHFlexCashcom->Row();
    // Row 0 is the header, so any row before 1 yields an empty reference.
    return row >= 1 ? MSHFlexCashcom->TextMatrix(row, 1) : QString();
}

void frmCashCom::txtSearch_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    // An empty search is ignored, and the list keeps what it shows.
    if (txtSearch->text().isEmpty())
        return;
    // The search narrows the whole list whatever it shows now; a search that
    // finds nothing says so and leaves the blank line.
    ui::guarded([this] {
        db::Recordset rs = session().Execute(
            db::SpCall(QStringLiteral("Velmora..spKidney_HemoSearchCashList"), { txtSearch->text() }));
        if (!CashWindows::bindList(MSHFlexCashcom, rs, GridFormat, GridWidths))
            ui::MsgBox(NoRecordsMessage);
    });
}

void frmCashCom::MSHFlexCashcom_DblClick()
{
    const QString reference = currentReference();
    if (reference.trimmed().isEmpty() || !MSHFlexCashcom->isEnabled())
        return;   // the blank line of an empty list is no communication
    // Column 2 holds the patient name, which is typed into the pick's search box.
    const QString name = MSHFlexCashcom->TextMatrix(MSHFlexCashcom->Row(), 2).trimmed();
    frmCashList pick;
    pick.txtCash->setText(name);
    // The pick and the charges window read this reference for the receipt box and for the paid
    // exams.
    Global::HemoMain->strORRef(reference);
    // hide and done end this window before the pick appears. The pick's modal run happens inside
    // this handler, so Open's ShowModal returns, and cash mode goes off, only after the pick and
    // the charges window it opens have closed.
    hide();
    done(QDialog::Accepted);
    ui::ShowModal(&pick);
}

void frmCashCom::MSHFlexCashcom_MouseDown(int Button, int, int, int)
{
    // The menu pops up at the cursor only for button 2, and only while the grid is enabled.
    if (Button == 2 && MSHFlexCashcom->isEnabled())
        mnuMenu->popup(QCursor::pos());
}

void frmCashCom::mnuAdjust_Click()
{
    const QString reference = currentReference();
    // With no line chosen, or only the blank line, a note is shown instead of an adjustment.
    if (reference.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select the communication to adjust."), ui::vbOKOnly | ui::vbInformation,
                   QStringLiteral("Adjust"));
        return;
    }
    ui::guarded([&] {
        // After the reference goes to GetPatientIdnum, the list is reloaded so that it shows what
        // the adjustment left.
        Global::HemoMain->GetPatientIdnum(reference);
        LoadList();
    });
}

void frmCashCom::cmdOption_Click(int index)
{
    // Index 0 is Exit, which rejects; any other index runs Adjust, just as the menu item does.
    if (index == 0)
        reject();
    else
        mnuAdjust_Click();
}
