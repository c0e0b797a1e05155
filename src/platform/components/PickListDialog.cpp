#include "PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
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
    connect(txtSearch, &ui::TextBox::KeyDown, this, [this](int& key, int) {
        if (key == ui::vbKeyReturn || key == ui::vbKeyDown) {
            grdList->setFocus();
            key = 0;
        }
    });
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
