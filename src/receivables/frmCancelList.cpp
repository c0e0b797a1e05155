#include "frmCancelList.h"
#include "common/Formats.h"
#include "receivables/RequestCancellation.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/SearchList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

frmCancelList::frmCancelList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCancelList"));
    setWindowTitle(QStringLiteral("Search Request to Cancel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Cancellation List    "), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    v->addWidget(title);
    auto* search = new QHBoxLayout;
    auto* lblSearch = new QLabel(QStringLiteral("Sear&ch"), this);
    cmbSearch = new QComboBox(this);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    cmbSearch->setEditable(false);
    txtSearch = new ui::TextBox(QStringLiteral("txtSearch"), this);
    lblSearch->setBuddy(txtSearch);
    search->addWidget(lblSearch);
    search->addWidget(cmbSearch);
    search->addWidget(txtSearch, 1);
    v->addLayout(search);
    auto* frame = new QGroupBox(QStringLiteral("Patient List"), this);
    auto* fv = new QVBoxLayout(frame);
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), frame);
    grdTable->setMinimumSize(600, 280);
    fv->addWidget(grdTable);
    lblFound = ui::NewFoundNote(frame);
    fv->addWidget(lblFound);
    v->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close"));
    for (QPushButton* b : { cmdSelect, cmdClose })
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    v->addLayout(buttons);

    connect(txtSearch, &ui::TextBox::KeyPress, this, &frmCancelList::txtSearch_KeyPress);
    ui::DownIntoList(txtSearch, grdTable, ui::DownTo::FirstRow, [this] { return cmdSelect->isEnabled(); });
    connect(grdTable, &ui::FlexGrid::KeyPress, this, &frmCancelList::grdTable_KeyPress);
    connect(grdTable, &ui::FlexGrid::DblClick, this, &frmCancelList::grdTable_DblClick);
    connect(cmdSelect, &QPushButton::clicked, this, &frmCancelList::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCancelList::cmdClose_Click);

    // Load
    cmbSearch->addItems({ QStringLiteral("Patient"), QStringLiteral("Charge Slip #") });
    cmbSearch->setCurrentIndex(0);
    FormatGrid();
}

frmCancelList::~frmCancelList()
{
    holdHourglass(false);
}

void frmCancelList::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtSearch->setFocus();
    // While the user types, the search is made ready, so that his first one
    // does not wait for it; a failure is left for the search to report.
    QTimer::singleShot(0, this, [] {
        if (!Global::DbConnection)
            return;
        try {
            RequestCancellation::PrepareSearch(*Global::DbConnection);
        } catch (const db::DbError&) {
        }
    });
}

void frmCancelList::FormatGrid()
{
    grdTable->setRows(1);
    grdTable->setRows(2);
    grdTable->setCols(6);
    // the date column is wide enough for a whole date
    const int widths[] = { 200, 0, 1250, 3000, 3000, 1300 };
    for (int c = 0; c < 6; ++c)
        grdTable->setColWidth(c, widths[c]);
    const char* headers[] = { "", "", "Charge Slip", "Patient", "Exam", "Date" };
    for (int c = 0; c < 6; ++c)
        grdTable->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    cmdSelect->setEnabled(false);
}

namespace {
// Rows read first (a screen and a little more), then at a time while idle; a
// search that finds its rows slowly (a name or slip with few requests among
// years of them) shows what it found within about the time given, and reads
// on while the user does nothing.
constexpr int kFirstScreen = 24;
constexpr int kPage = 64;
int g_firstScreenMs = 20;
int g_pageMs = 50;
}

void frmCancelList::setReadingTimes(int firstScreenMs, int pageMs)
{
    g_firstScreenMs = firstScreenMs;
    g_pageMs = pageMs;
}

void frmCancelList::SearchRequests()
{
    ui::WaitCursor wait;
    ++m_search; // a page still to read of an earlier search is not read
    holdHourglass(false);
    const bool searched = ui::guarded([&] {
        m_rows = db::Recordset();
        m_shown = 0;
        m_searched = txtSearch->text();
        m_rows = RequestCancellation::Search(*Global::DbConnection, cmbSearch->currentIndex(), m_searched);
        FormatGrid();
        m_rows.needWithin(kFirstScreen, g_firstScreenMs);
        showRead();
    });
    if (!searched) {
        holdHourglass(false);
        lblFound->setVisible(false);
    }
}

// Adds the rows read since the last call to the list (the first of them made
// current and Select enabled), and asks for the next page once the user has
// nothing waiting.
void frmCancelList::showRead()
{
    const int have = m_rows.FetchedCount();
    if (have > m_shown) {
        const bool first = m_shown == 0;
        grdTable->setRedraw(false);
        if (grdTable->Rows() < have + 1)
            grdTable->setRows(have + 1);
        for (; m_shown < have; ++m_shown) {
            const int n = m_shown + 1;
            m_rows.setAbsolutePosition(n);
            grdTable->setTextMatrix(n, 1, m_rows.Text(QStringLiteral("RequestNum")));
            grdTable->setTextMatrix(n, 2, m_rows.Text(QStringLiteral("RefNum")));
            grdTable->setTextMatrix(n, 3, m_rows.Text(QStringLiteral("Patient")));
            grdTable->setTextMatrix(n, 4, m_rows.Text(QStringLiteral("Exam")));
            grdTable->setTextMatrix(n, 5, Formats::Shown(m_rows.Value(QStringLiteral("TransDate")),
                                                         Formats::DatePattern, Formats::DatePattern));
        }
        grdTable->setRedraw(true);
        if (first) {
            // The current cell on the slip column: on the hidden request
            // number the arrows would find no shown cell to move to.
            grdTable->setRow(1);
            grdTable->setCol(2);
            cmdSelect->setEnabled(true);
        }
    }
    // Nothing found is said only once the search has read to its end: an
    // empty list is never taken for one still loading. Until its first row
    // or its end, the list says it is still reading, under the hourglass.
    const bool reading = have == 0 && !m_rows.Complete();
    if (reading) {
        lblFound->setText(QStringLiteral("Still reading the requests..."));
        lblFound->setVisible(true);
    } else {
        ui::ShowFoundNote(lblFound, have > 0, QStringLiteral("request"), m_searched);
    }
    holdHourglass(reading);
    if (!m_rows.Complete())
        QTimer::singleShot(0, this, [this, search = m_search] {
            if (search == m_search)
                readMore();
        });
}

void frmCancelList::holdHourglass(bool on)
{
    if (on != m_hourglass)
        ui::setHourglass(on);
    m_hourglass = on;
}

void frmCancelList::hideEvent(QHideEvent* e)
{
    // a search left reading stops with the window, and so does its hourglass
    // (not when the window system hides it for a while)
    if (!e->spontaneous()) {
        ++m_search;
        holdHourglass(false);
    }
    QDialog::hideEvent(e);
}

void frmCancelList::readMore()
{
    const bool read = ui::guarded([&] {
        m_rows.needWithin(m_rows.FetchedCount() + kPage, g_pageMs);
        showRead();
    });
    if (!read) {
        // the reading stopped at the error: the list no longer says it reads
        holdHourglass(false);
        lblFound->setVisible(false);
    }
}

void frmCancelList::txtSearch_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        SearchRequests();
        return;
    }
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
}

void frmCancelList::grdTable_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn)
        grdTable_DblClick();
}

void frmCancelList::grdTable_DblClick()
{
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmCancelList::cmdSelect_Click()
{
    ++m_search;
    m_valid = true;
    m_resultCode = grdTable->TextMatrix(grdTable->Row(), 1);
    accept();
}

void frmCancelList::cmdClose_Click()
{
    ++m_search;
    m_valid = false;
    reject();
}
