/*
 * Lists the unit's discharge notices in a paged list, with a cleared or open picture on each line,
 * and returns an id from the line the user selects. A static initializer registers two entry
 * points with the main window. One shows this dialog modally and reports the chosen id and whether
 * a choice was made. The other shows the patient clearance dialog for a given id. Loading the
 * dialog hides the main window's character and stops its two timers, and destroying it turns only
 * the notice timer back on. Select and Close set the result fields before the dialog ends, and the
 * registered entry point reads them once the modal run returns.
 */
#include "frmDischargeNotice.h"
#include "frmClearPatient.h"
#include "receivables/DischargeNotices.h"
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidgetItem>

namespace {

// Runs during static initialization, so the main window's links are set before anything can call
// them; the bool exists only to force that run.
const bool linkedFrmDischargeNotice = [] {
    frmMain::links().dischargeNotice = [](QString* idNum) {
        frmDischargeNotice w(ui::Forms::isLoaded<frmMain>() ? ui::Forms::get<frmMain>() : nullptr);
        ui::ShowModal(&w);
        if (idNum)
            *idNum = w.IdNum();
        // Valid is false unless Select was pressed on a line, so closing the window or pressing
        // Escape reports no choice, and the id is then the empty string Form_Load left.
        return w.Valid();
    };
    frmMain::links().clearPatient = [](const QString& idNum) {
        frmClearPatient w(idNum, ui::Forms::isLoaded<frmMain>() ? ui::Forms::get<frmMain>() : nullptr);
        ui::ShowModal(&w);
    };
    return true;
}();

// Null when no main window is loaded; the destructor and Form_Load both test it, so the dialog
// also runs without one.
frmMain* mainWindow() { return ui::Forms::isLoaded<frmMain>() ? ui::Forms::get<frmMain>() : nullptr; }

} // namespace

QIcon frmDischargeNotice::StatusIcon(const QString& key)
{
    // A green tick for a cleared notice, an amber dot for one still open.
    QPixmap p(16, 16);
    // The transparent fill leaves only the tick or the dot visible over the list's background; any
    // key other than "clear", not only "open", gets the dot.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("clear")) {
        g.setPen(QPen(QColor(0, 140, 60), 2.5));
        g.drawLine(3, 8, 7, 12);
        g.drawLine(7, 12, 13, 3);
    } else {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(230, 150, 0));
        g.drawEllipse(3, 3, 10, 10);
    }
    return QIcon(p);
}

frmDischargeNotice::frmDischargeNotice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDischargeNotice"));
    setWindowTitle(QStringLiteral("Discharge Notice"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* band = new QLabel(QStringLiteral("Discharge Notice"), this);
    band->setStyleSheet(QStringLiteral("background: #365983; color: white; font-size: 14pt; font-weight: bold; "
                                       "padding: 6px;"));
    v->addWidget(band);
    auto* frame = new QGroupBox(this);
    auto* fv = new QVBoxLayout(frame);
    lvwRequest = new ui::ListView(QStringLiteral("lvwRequest"), frame);
    // The pictures are registered under the same keys the paging callback returns, so each line's
    // key picks its picture.
    lvwRequest->setSmallIcon(QStringLiteral("clear"), StatusIcon(QStringLiteral("clear")));
    lvwRequest->setSmallIcon(QStringLiteral("open"), StatusIcon(QStringLiteral("open")));
    lvwRequest->setMinimumSize(720, 260);
    fv->addWidget(lvwRequest);
    v->addWidget(frame, 1);
    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("Legend:"), this));
    imgClear = new QLabel(this);
    imgClear->setObjectName(QStringLiteral("imgClear"));
    imgOpen = new QLabel(this);
    imgOpen->setObjectName(QStringLiteral("imgOpen"));
    legend->addWidget(imgClear);
    legend->addWidget(new QLabel(QStringLiteral("Cleared"), this));
    legend->addWidget(imgOpen);
    legend->addWidget(new QLabel(QStringLiteral("Not Cleared"), this));
    legend->addStretch();
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : { cmdSelect, cmdClose }) {
        // Neither button becomes the default when it has the focus, so Enter does not press Select
        // or Close through that.
        b->setAutoDefault(false);
        legend->addWidget(b);
    }
    v->addLayout(legend);
    connect(cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);
    // Called last, once every widget it fills exists.
    Form_Load();
}

frmDischargeNotice::~frmDischargeNotice()
{
    // Unload: the notice check may run again.
    if (frmMain* m = mainWindow())
        m->tmrNotice.Enabled = true;
}

void frmDischargeNotice::Form_Load()
{
    // The character is hidden and both timers are stopped while the list is open; the destructor
    // re-enables only tmrNotice, so tmrMerlin stays off.
    if (frmMain* m = mainWindow()) {
        if (agent::Character* merlin = m->Agent1->Characters(QStringLiteral("merlin")))
            merlin->Hide();
        m->tmrMerlin.Enabled = false;
        m->tmrNotice.Enabled = false;
    }
    m_idNum.clear();
    m_valid = false;
    ui::WaitCursor wait;
    lvwRequest->ColumnHeadersClear();
    lvwRequest->AddColumnHeader(QStringLiteral("Patient"), 3000);
    lvwRequest->AddColumnHeader(QStringLiteral("Room"), 1440);
    lvwRequest->AddColumnHeader(QStringLiteral("Adm. #"), 1440);
    lvwRequest->AddColumnHeader(QStringLiteral("Discharge Nurse"), 1440);
    lvwRequest->AddColumnHeader(QStringLiteral("Notice Time"), 2100);
    lvwRequest->ListItemsClear();
    // Years of notices: the first screen shows at once, the rest is read while
    // the user looks at it, and the list holds only the pages about the screen.
    ui::guarded([&] {
        lvwRequest->AddLinesPaged(
            DischargeNotices::ListPages(*Global::DbConnection), DischargeNotices::LineTexts,
            [](const db::Recordset& rows, int i) {
                // The key comes from whether the row has a cleared time: "clear" with one, "open"
                // without.
                return DischargeNotices::ClearedAt(rows, i) ? QStringLiteral("clear") : QStringLiteral("open");
            });
    });
    imgClear->setPixmap(StatusIcon(QStringLiteral("clear")).pixmap(16, 16));
    imgOpen->setPixmap(StatusIcon(QStringLiteral("open")).pixmap(16, 16));
    // (the first line is there at once; counting them all would read every notice)
    if (QTreeWidgetItem* first = lvwRequest->ListItem(1))
        lvwRequest->setCurrentItem(first);
    lvwRequest->setFocus();
}

void frmDischargeNotice::cmdSelect_Click()
{
    // With no selection the window stays open and the results keep their values.
    QTreeWidgetItem* item = lvwRequest->SelectedItem();
    if (!item)
        return;
    // The id is the text of sub-item 2 of the selected line; Valid is set with it, so the two
    // always change together.
    m_idNum = ui::ListView::SubItem(item, 2);
    m_valid = true;
    accept();
}

void frmDischargeNotice::cmdClose_Click()
{
    // Both results are reset before rejecting, so the caller sees no choice even after an earlier
    // selection.
    m_idNum.clear();
    m_valid = false;
    reject();
}
