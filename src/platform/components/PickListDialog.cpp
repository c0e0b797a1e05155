#include "PickListDialog.h"
#include "platform/ui/SearchList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace components {

namespace {
// The fixed column only marks the rows (twips); what the dialog leaves of the
// screen's width beside it (pixels).
constexpr int kPickRowMarkerWidth = 150;
constexpr int kPickScreenMargin = 80;
} // namespace

PickListDialog::PickListDialog(const QString& caption, Search search, const QString& firstText, QWidget* parent)
    : QDialog(parent), m_search(std::move(search))
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("PickListDialog"));
    auto* v = new QVBoxLayout(this);
    auto* l = new QLabel(QStringLiteral("Search &for:"), this);
    txtSearch = new ui::TextBox(QStringLiteral("txtSearch"), this);
    l->setBuddy(txtSearch);
    grdList = new ui::FlexGrid(QStringLiteral("grdList"), this);
    grdList->setMinimumSize(560, 320);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(cmdSelect);
    h->addWidget(cmdCancel);
    v->addWidget(l);
    v->addWidget(txtSearch);
    v->addWidget(grdList, 1);
    v->addLayout(h);

    connect(cmdSelect, &QPushButton::clicked, this, &PickListDialog::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &PickListDialog::cmdCancel_Click);
    connect(grdList, &ui::FlexGrid::DblClick, this, &PickListDialog::cmdSelect_Click);
    connect(grdList, &ui::FlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == ui::vbKeyReturn)
            cmdSelect_Click();
    });
    connect(txtSearch, &ui::TextBox::KeyPress, this, [](int& key) {
        if (key > 0 && key <= 0xffff)
            key = QChar(key).toUpper().unicode();
    });
    // From the search box: Return takes the list's top row in sight (the only
    // one, or the top one, of what was found); Down goes on in the list, to the
    // row after its current one.
    connect(txtSearch, &ui::TextBox::KeyDown, this, [this](int& key, int shift) {
        if (key != ui::vbKeyReturn || shift != 0)
            return;
        key = 0;
        if (m_rows.RecordCount() == 0)
            return;
        grdList->setRow(qBound(1, grdList->TopRow(), grdList->Rows() - 1));
        grdList->setFocus();
        cmdSelect_Click();
    });
    ui::DownIntoList(txtSearch, grdList, [this] { return m_rows.RecordCount() > 0; });
    connect(txtSearch, &ui::TextBox::Change, this, &PickListDialog::Refresh);
    txtSearch->setText(firstText.trimmed().toUpper());
    Refresh();
    txtSearch->setFocus();
}

void PickListDialog::Refresh()
{
    m_rows = m_search(txtSearch->text().trimmed());
    grdList->bind(m_rows);
    grdList->setColWidth(0, kPickRowMarkerWidth);
    // Wide enough to show its rows whole, as far as the screen allows; it
    // never narrows while the search is typed.
    int most = grdList->WidthForContents();
    if (const QScreen* screen = this->screen())
        most = qMin(most, screen->availableGeometry().width() - kPickScreenMargin);
    grdList->setMinimumWidth(qMax(grdList->minimumWidth(), most));
    cmdSelect->setEnabled(m_rows.RecordCount() > 0);
}

QString PickListDialog::Picked(const QString& field) const
{
    if (m_pickedRow < 0 || m_pickedRow >= m_rows.RecordCount())
        return QString();
    const int i = m_rows.indexOf(field);
    return i < 0 ? QString() : m_rows.at(m_pickedRow, i).toString();
}

namespace {
bool g_quiet = false;
} // namespace

PickListDialog::QuietWhenNothingFound::QuietWhenNothingFound() : m_was(g_quiet) { g_quiet = true; }
PickListDialog::QuietWhenNothingFound::~QuietWhenNothingFound() { g_quiet = m_was; }

int PickListDialog::Show()
{
    if (m_rows.RecordCount() == 0) {
        // An empty list would only stand in the way of what is typed next.
        if (g_quiet)
            return QDialog::Rejected;
        const QString text = txtSearch->text().trimmed();
        ui::MsgBox(text.isEmpty() ? QStringLiteral("There is nothing to choose from.")
                                  : QStringLiteral("Nothing was found for \"%1\".").arg(text),
                   ui::vbInformation, windowTitle());
        return QDialog::Rejected;
    }
    return ui::ShowModal(this);
}

void PickListDialog::cmdSelect_Click()
{
    if (m_rows.RecordCount() == 0 || grdList->Row() < 1)
        return;
    m_pickedRow = grdList->Row() - 1;
    m_resultCode = m_rows.at(m_pickedRow, 0).toString().trimmed();
    m_valid = true;
    accept();
}

void PickListDialog::cmdCancel_Click()
{
    reject();
}

} // namespace components
