#pragma once
#include <QDateTimeEdit>

class QKeyEvent;

namespace ui {

// A date picker with a drop-down calendar, or a time-of-day picker (Format
// dtpTime). Value carries the date and the time of day; Change runs when the
// user changes the value, not when the window sets it.
//
// A short date (MM/dd/yyyy) takes its figures wherever the caret stands, as a
// masked date box does: each figure typed replaces the one at the caret (or at
// the start of a selection: Ctrl+A or Home, then "12012026"), passing over the
// "/", and the caret moves on; past the year it starts again at the month. A
// figure that cannot begin a two-figure month (2 to 9) or day (4 to 9) is the
// whole part ("3" is March) and the caret goes on to the next part; "/" (or "-",
// ".") after one figure of the month or day makes it "0" and that figure and
// goes on too ("1/5/2026"). The box always holds a date: a month typed over a
// day its month does not have brings the day back to the month's last (01/31 ->
// 02/28), a first figure of the month or day that makes none with the second one
// still there takes the second that does (10 -> "0" -> 01); a figure that makes
// no date at all (a 13th month, the 31st of April, a day "3_" in February) is
// refused where it is typed, with a message, and the value stays as it was.
// Backspace moves the caret back one figure; Delete does nothing.
//
// Tab and Shift+Tab leave a date box as they leave any other box (a date typed
// after Tab belongs to the next box, not to the day or year of this one); the
// time of day keeps Tab between its hours, minutes and seconds.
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

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The short date's own typing (see the class comment); false for a key it
    // leaves to the picker.
    bool typeIntoShortDate(QKeyEvent* e);
    bool typeFigure(int place, QChar figure);
    bool typeSeparator(int place);
    // Shows `text` as the value (the user's change) and puts the caret at `caret`.
    void takeTyped(const QDate& date, int caret);
    int m_lastTypedPlace = -1;   // the place of the figure typed last, while typing goes on
    int m_format = dtpShortDate;
    bool m_setting = false;
};

} // namespace ui
