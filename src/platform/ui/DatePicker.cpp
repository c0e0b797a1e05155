#include "DatePicker.h"
#include "platform/db/Recordset.h"

namespace ui {

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setFormat(dtpShortDate);
    m_setting = true;
    setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    m_setting = false;
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_setting)
            Q_EMIT Change();
    });
}

DatePicker::DatePicker(const QString& objectName, QWidget* parent) : DatePicker(parent) { setObjectName(objectName); }

void DatePicker::setValue(const QDateTime& v)
{
    m_setting = true;
    setDateTime(v);
    m_setting = false;
}

bool DatePicker::setValueText(const QString& text)
{
    const QDateTime v = db::parseDateTimeText(text.trimmed());
    if (!v.isValid())
        return false;
    setValue(v);
    return true;
}

void DatePicker::setFormat(int format)
{
    m_format = format;
    switch (format) {
    case dtpTime:
        setCalendarPopup(false);
        setDisplayFormat(QStringLiteral("h:mm:ss AP"));
        break;
    case dtpLongDate:
        setCalendarPopup(true);
        setDisplayFormat(QStringLiteral("dddd, MMMM dd, yyyy"));
        break;
    default:
        setCalendarPopup(true);
        setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        break;
    }
}

} // namespace ui
