#pragma once
#include <QDateTimeEdit>

namespace ui {

// A date picker with a drop-down calendar, or a time-of-day picker (Format
// dtpTime). Value carries the date and the time of day; Change runs when the
// user changes the value, not when the window sets it.
class DatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    enum FormatValue { dtpLongDate = 0, dtpShortDate = 1, dtpTime = 2 };

    explicit DatePicker(QWidget* parent = nullptr);
    DatePicker(const QString& objectName, QWidget* parent);

    QDateTime Value() const { return dateTime(); }
    void setValue(const QDateTime& v);
    void setValue(const QDate& d) { setValue(QDateTime(d, QTime(0, 0))); }
    // A text such as "03/05/2012" or "03/05/2012 02:07:00 PM"; false (value kept)
    // when the text is not a date.
    bool setValueText(const QString& text);
    int Format() const { return m_format; }
    void setFormat(int format);

Q_SIGNALS:
    void Change();

private:
    int m_format = dtpShortDate;
    bool m_setting = false;
};

} // namespace ui
