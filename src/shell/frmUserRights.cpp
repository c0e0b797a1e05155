/*
 * Builds the fixed user-rights dialog and runs its pick-then-edit flow. The constructor lays out
 * the widgets, loads every active right item into the checkable list, and leaves the rights frame
 * and Save disabled. A search shows a grid of found employees over the rights area. Picking a row
 * stores the employee id, ticks his saved rights and keeps them in m_loadedRights, which
 * hasUnsavedEntries compares against. Typing in the search box drops the pick again. Save sends
 * the ticked ids, joined with '|', to a stored procedure; Close, Escape and the close box all go
 * through reject.
 */
#include "frmUserRights.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SearchList.h"
#include "Global.h"
#include "platform/components/CurrentUser.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Converts twips to pixels at 15 twips per pixel, rounded to nearest. For example, 6330 gives
// (6330 + 7) / 15 = 422.
static int rightsPx(int twips) { return (twips + 7) / 15; }

frmUserRights::frmUserRights()
{
    setObjectName(QStringLiteral("frmUserRights"));
    setWindowTitle(QStringLiteral("User Rights"));
    // a fixed dialog without control box
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The dialog is fixed at 422 x 452 pixels; every geometry below is laid out against that size.
    setFixedSize(rightsPx(6330), rightsPx(6780));
    // Gives the ui watcher the same unsaved-ticks test that reject uses.
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });

    lblTitle = new QLabel(QStringLiteral("Add/ Edit User Rights "), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont tf;
    tf.setFamilies({ ui::windowFamily(), QStringLiteral("DejaVu Sans") });
    tf.setPointSizeF(11.25);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setStyleSheet(QStringLiteral("background:#365983; color:white; padding-left:10px;"));
    lblTitle->setGeometry(0, 0, width(), 36);

    fraSearch = new QGroupBox(QStringLiteral("1. Search User"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    fraSearch->setGeometry(8, 44, width() - 16, 92);
    txtEmployeeID = new QLineEdit(fraSearch);
    txtEmployeeID->setObjectName(QStringLiteral("txtEmployeeID"));
    txtEmployeeID->setGeometry(12, 24, 150, 26);
    txtEmployeeID->setPlaceholderText(QStringLiteral("Code or name"));
    cmdSearch = new QPushButton(fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(QIcon(QStringLiteral(":/assets/icons/search.png")));
    cmdSearch->setIconSize(QSize(20, 20));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    cmdSearch->setGeometry(166, 22, 34, 30);
    txtEmployee = new QLineEdit(fraSearch);
    txtEmployee->setObjectName(QStringLiteral("txtEmployee"));
    txtEmployee->setReadOnly(true);
    txtEmployee->setGeometry(12, 56, fraSearch->width() - 24, 26);

    // The rights area runs from just under the search group to 48 pixels above the bottom, which
    // leaves the button row at height - 40 clear. At a height of 452 it is 262 pixels tall.
    const QRect rightsArea(8, 142, width() - 16, height() - 142 - 48);
    fraRights = new QGroupBox(QStringLiteral("2. Select User Rights"), this);
    fraRights->setObjectName(QStringLiteral("fraRights"));
    fraRights->setGeometry(rightsArea);
    chkSelectAll = new QCheckBox(QStringLiteral("Select &All"), fraRights);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setGeometry(12, 22, 160, 22);
    lstRights = new QListWidget(fraRights);
    lstRights->setObjectName(QStringLiteral("lstRights"));
    QFont lf;
    lf.setFamilies({ QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono") });
    lf.setPointSize(9);
    lstRights->setFont(lf);
    lstRights->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstRights->setTextElideMode(Qt::ElideNone);
    lstRights->setGeometry(12, 48, rightsArea.width() - 24, rightsArea.height() - 58);

    // The list of found employees lies over the rights while it is shown.
    fmeUsers = new QFrame(this);
    fmeUsers->setObjectName(QStringLiteral("fmeUsers"));
    fmeUsers->setFrameShape(QFrame::StyledPanel);
    fmeUsers->setAutoFillBackground(true);
    // The employee overlay takes exactly the rights group's rectangle, so when shown it covers
    // that group completely.
    fmeUsers->setGeometry(rightsArea);
    grdUsers = new ui::FlexGrid(QStringLiteral("grdUsers"), fmeUsers);
    grdUsers->setGeometry(4, 4, rightsArea.width() - 8, rightsArea.height() - 8);
    fmeUsers->hide();
    // Gives the grid its headers and one empty row before any search has run.
    FormatUserGrid();

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(width() - 200, height() - 40, 92, 30);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(width() - 100, height() - 40, 92, 30);

    // With autoDefault off, no button becomes default when focused, so Enter does not press one.
    // Enter in the search box is handled in eventFilter instead.
    for (QPushButton* b : { cmdSearch, cmdSave, cmdClose })
        b->setAutoDefault(false);
    txtEmployeeID->installEventFilter(this);
    // Down in the search box moves into the grid only when the first data row holds an employee
    // code, that is, only after a search found someone.
    ui::DownIntoList(txtEmployeeID, grdUsers, ui::DownTo::CurrentRow, [this] { return !grdUsers->TextMatrix(1, 1).isEmpty(); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmUserRights::cmdSearch_Click);
    connect(txtEmployeeID, &QLineEdit::textEdited, this, [this] { txtEmployeeID_Change(); });
    connect(grdUsers, &ui::FlexGrid::DblClick, this, &frmUserRights::grdUsers_DblClick);
    connect(grdUsers, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // Enter on the grid picks the current row, the same as a double-click.
        if (key == 13)
            grdUsers_DblClick();
    });
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmUserRights::chkSelectAll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmUserRights::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmUserRights::cmdClose_Click);

    // The right items are loaded once; picking another employee only changes which ones are
    // ticked.
    LoadRightItems();
    // Rights cannot be edited or saved until an employee is picked.
    fraRights->setEnabled(false);
    cmdSave->setEnabled(false);
}

// Only the last two characters are read. For example, a line ending in " 7" gives "7" and one
// ending in "12" gives "12".
QString frmUserRights::LineId(const QString& line) { return line.right(2).trimmed(); }

void frmUserRights::LoadRightItems()
{
    lstRights->clear();
    // Only items with status 'A' are offered.
    db::Recordset rs = Global::CurrentUser->SQLConnection()->Execute(
        QStringLiteral("Select * From STATION..tbNurseUserSettings Where Status = ?"), { QStringLiteral("A") });
    // The id stands at the end, pushed out of sight by the blanks.
    for (; !rs.EOF_(); rs.MoveNext()) {
        // The 120 blanks, together with no elision and no horizontal scrollbar, keep the id at the
        // end of the line and out of view; LineId relies on it standing last.
        auto* item = new QListWidgetItem(rs.Text(QStringLiteral("Description")) + QString(120, QLatin1Char(' '))
                                         + rs.Text(QStringLiteral("ItemID")));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        lstRights->addItem(item);
    }
}

void frmUserRights::FormatUserGrid()
{
    // Resets the grid to a header row plus one empty row, so results from a previous search never
    // remain.
    grdUsers->Clear();
    grdUsers->setRows(2);
    grdUsers->setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    const int widths[] = { 80, 1200, 3000, 1900 };
    for (int c = 0; c < 4; ++c)
        grdUsers->setColWidth(c, widths[c]);
}

void frmUserRights::cmdSearch_Click()
{
    fmeUsers->show();
    // Raised so that the overlay sits above the rights group, which shares its rectangle.
    fmeUsers->raise();
    SearchUsers();
}

void frmUserRights::SearchUsers()
{
    // Searches within the current unit (its code trimmed) using the typed text exactly as entered.
    db::Recordset rs = Global::CurrentUser->SQLConnection()->Execute(db::SpCall(
        QStringLiteral("STATION..spNurse_SearchNurseUsers"), { Global::UnitCode.trimmed(), txtEmployeeID->text() }));
    FormatUserGrid();
    // With no rows, the grid and frame are disabled so that a double-click or Enter finds a
    // disabled grid and does nothing.
    if (rs.EOF_()) {
        // an empty list that cannot be picked from
        grdUsers->setEnabled(false);
        fmeUsers->setEnabled(false);
        grdUsers->show();
        fmeUsers->show();
        return;
    }
    grdUsers->bind(rs);
    grdUsers->setEnabled(true);
    fmeUsers->setEnabled(true);
    grdUsers->show();
    fmeUsers->show();
    // Focus moves to the grid so the arrow keys and Enter can pick a row straight away.
    grdUsers->setFocus();
}

void frmUserRights::untickAll()
{
    for (int i = 0; i < lstRights->count(); ++i)
        lstRights->item(i)->setCheckState(Qt::Unchecked);
}

void frmUserRights::grdUsers_DblClick()
{
    const int row = grdUsers->Row();
    // Ignores a disabled grid, the header row 0, and rows whose code is blank.
    if (!grdUsers->isEnabled() || row < 1 || grdUsers->TextMatrix(row, 1).trimmed().isEmpty())
        return;
    m_employeeId = grdUsers->TextMatrix(row, 1).trimmed();
    // setText does not emit textEdited, so this does not run txtEmployeeID_Change and undo the
    // pick just made.
    txtEmployeeID->setText(grdUsers->TextMatrix(row, 1));
    txtEmployee->setText(grdUsers->TextMatrix(row, 2));
    // The ticks shown are the picked employee's own, never those of the one before.
    untickAll();
    // setChecked does not emit clicked, so this does not run chkSelectAll_Click.
    chkSelectAll->setChecked(false);
    LoadEmployeeRights();
    // Taken after loading, so the just-loaded ticks count as saved.
    m_loadedRights = tickedRights();
    fmeUsers->hide();
    fraRights->setEnabled(true);
    cmdSave->setEnabled(true);
}

void frmUserRights::LoadEmployeeRights()
{
    db::Recordset rs = Global::CurrentUser->SQLConnection()->Execute(
        QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), { m_employeeId });
    // A missing row, or a text shorter than two characters, leaves every right unticked.
    const QString rights = rs.EOF_() ? QString() : rs.Text(QStringLiteral("EmployeeRights"));
    if (rights.size() < 2)
        return;
    // Splitting "|3|12" gives "", "3", "12". Index 0 is the empty text before the leading bar, so
    // the loop starts at 1. Ids that match no line are skipped.
    const QStringList parts = rights.split(QLatin1Char('|'));
    for (int i = 1; i < parts.size(); ++i) {
        for (int j = 0; j < lstRights->count(); ++j) {
            if (LineId(lstRights->item(j)->text()) == parts[i]) {
                lstRights->item(j)->setCheckState(Qt::Checked);
                // Only the first line with a matching id is ticked.
                break;
            }
        }
    }
}

// Typing in the search box drops the pick: the rights shown belong to nobody
// until another employee is picked.
void frmUserRights::txtEmployeeID_Change()
{
    // With no pick there is nothing to drop, so repeated typing does no further work.
    if (m_employeeId.isEmpty())
        return;
    m_employeeId.clear();
    txtEmployee->clear();
    untickAll();
    chkSelectAll->setChecked(false);
    fraRights->setEnabled(false);
    cmdSave->setEnabled(false);
}

void frmUserRights::chkSelectAll_Click()
{
    // clicked fires only on a user click; the box's new state is copied to every line.
    const Qt::CheckState s = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lstRights->count(); ++i)
        lstRights->item(i)->setCheckState(s);
}

void frmUserRights::cmdSave_Click()
{
    // Save stays disabled without a pick; this guard also covers a direct call.
    if (m_employeeId.isEmpty())
        return;
    const QString rights = tickedRights();
    Global::CurrentUser->SQLConnection()->Execute(db::SpCall(QStringLiteral("STATION..spNurse_SaveUserRights"),
                                                             { m_employeeId, rights, Global::CurrentUser->EmployeeCode() }));
    ui::MsgBox(QStringLiteral("User Rights Updated"), ui::vbInformation, QStringLiteral("Message"));
    // accept closes without asking, unlike reject.
    accept();
}

// Routed through reject so that changed ticks are asked about.
void frmUserRights::cmdClose_Click() { reject(); }

QString frmUserRights::tickedRights() const
{
    QString rights;
    for (int i = 0; i < lstRights->count(); ++i)
        if (lstRights->item(i)->checkState() == Qt::Checked)
            rights += QLatin1Char('|') + LineId(lstRights->item(i)->text());
    return rights;
}

// Compared as text, so ticks changed and then changed back count as saved.
bool frmUserRights::hasUnsavedEntries() const { return !m_employeeId.isEmpty() && tickedRights() != m_loadedRights; }

void frmUserRights::reject()
{
    // The dialog closes only when ui::mayDropTypedWork allows it, given whether there are unsaved
    // ticks.
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

bool frmUserRights::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Both the main Return key and the keypad Enter count as Enter.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtEmployeeID) {
        if (enter) {
            cmdSearch_Click();
            // Returning true stops Enter from reaching the box or the dialog.
            return true;
        }
        if (key == Qt::Key_Down)
            return true;   // an empty list: the box keeps it (DownIntoList takes it otherwise)
    }
    return QDialog::eventFilter(watched, e);
}
