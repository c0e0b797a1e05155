/*
 * Implements the panel status bar. Each AddPanel creates a sunken label and a Panel record for it,
 * and refresh rewrites every label from PanelDisplay. A one-second timer, started by the first
 * date or time panel, keeps those panels current. Panels are numbered from 1, and panel() does the
 * bounds check, throwing std::out_of_range.
 */
#include "StatusBar.h"
#include "Twips.h"
#include <QDateTime>
#include <QLabel>
#include <QTimer>
#include <stdexcept>

namespace ui {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    m_clock = new QTimer(this);
    // The timer is created stopped. AddPanel starts it only for a panel that is not a text panel,
    // and nothing here stops it.
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &StatusBar::refresh);
}

StatusBar::StatusBar(const QString& objectName, QWidget* parent) : StatusBar(parent) { setObjectName(objectName); }

int StatusBar::AddPanel(int style, const QString& text, int widthTwips)
{
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The width is a minimum given in twips: the default 1440 gives 96 pixels.
    label->setMinimumWidth(twipsToPx(widthTwips));
    label->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size() + 1));
    m_panels.append({ style, text, label });
    // Text panels stretch on the left. Any other style becomes a permanent widget at the right.
    if (style == sbrText)
        addWidget(label, 1);
    else
        addPermanentWidget(label);
    if (style != sbrText && !m_clock->isActive())
        m_clock->start();
    refresh();
    return int(m_panels.size());
}

const StatusBar::Panel& StatusBar::panel(int index) const
{
    if (index < 1 || index > m_panels.size())
        throw std::out_of_range("Index out of bounds (status bar panel " + std::to_string(index) + ")");
    return m_panels[index - 1];
}

QString StatusBar::PanelText(int index) const { return panel(index).text; }

void StatusBar::setPanelText(int index, const QString& text)
{
    // This call is made only for its bounds check: a bad index throws before the list is touched.
    panel(index);
    m_panels[index - 1].text = text;
    refresh();
}

int StatusBar::PanelStyle(int index) const { return panel(index).style; }

QString StatusBar::PanelDisplay(int index) const
{
    const Panel& p = panel(index);
    switch (p.style) {
    // Date and time are read at each call, so the stored Text of these panels is kept but never
    // shown.
    case sbrDate: return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    case sbrTime: return QTime::currentTime().toString(QStringLiteral("h:mm AP"));
    default: return p.text;
    }
}

void StatusBar::refresh()
{
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i].label->setText(PanelDisplay(i + 1));
}

} // namespace ui
