#include "DatePicker.h"
#include "MsgBox.h"
#include "platform/db/Recordset.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

// The places of the figures in "MM/dd/yyyy", and where each part begins.
constexpr int kPlaces[] = { 0, 1, 3, 4, 6, 7, 8, 9 };
constexpr int kShortDateLength = 10;

int partStart(int pos) { return pos < 3 ? 0 : pos < 6 ? 3 : 6; }

// The month, day and year figures of "MM/dd/yyyy"; false when one of them is
// no number or the year has fewer than three figures.
bool readParts(const QString& t, int* month, int* day, int* year)
{
    if (t.size() != kShortDateLength || t[2] != u'/' || t[5] != u'/')
        return false;
    bool m = false, d = false, y = false;
    *month = t.mid(0, 2).toInt(&m);
    *day = t.mid(3, 2).toInt(&d);
    *year = t.mid(6, 4).toInt(&y);
    return m && d && y && *year >= 100;
}

QDate readShortDate(const QString& t)
{
    int month = 0, day = 0, year = 0;
    return readParts(t, &month, &day, &year) ? QDate(year, month, day) : QDate();
}

QString shortDateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// `t` with the day brought back to its month's last day where the month (and
// year) have no such day; invalid when the month itself is none.
QDate withDayInMonth(const QString& t)
{
    int month = 0, day = 0, year = 0;
    if (!readParts(t, &month, &day, &year) || month < 1 || month > 12 || day < 1)
        return {};
    const QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, qMin(day, first.daysInMonth())) : QDate();
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setFormat(dtpShortDate);
    // Every year of four figures: a year typed figure by figure passes
    // through years long gone ("1026" on the way from 2026 to 1999).
    setMinimumDate(QDate(100, 1, 1));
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

void DatePicker::focusInEvent(QFocusEvent* e)
{
    m_lastTypedPlace = -1;
    QDateTimeEdit::focusInEvent(e);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    if (m_format == dtpTime)
        return QDateTimeEdit::focusNextPrevChild(next);
    // past the picker's move from one part of the date to the next
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DatePicker::keyPressEvent(QKeyEvent* e)
{
    if (m_format == dtpShortDate && !isReadOnly() && typeIntoShortDate(e)) {
        e->accept();
        return;
    }
    m_lastTypedPlace = -1;
    QDateTimeEdit::keyPressEvent(e);
}

bool DatePicker::typeIntoShortDate(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QLineEdit* edit = lineEdit();
    if (edit->text().size() != kShortDateLength)
        return false;
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    if (e->key() == Qt::Key_Backspace) {
        int back = caret - 1;
        if (back == 2 || back == 5)
            --back;
        edit->setCursorPosition(qMax(0, back));
        m_lastTypedPlace = -1;
        return true;
    }
    if (e->key() == Qt::Key_Delete)
        return true;
    const QString text = e->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if (c == u'/' || c == u'-' || c == u'.')
        return typeSeparator(caret);
    if (c < u'0' || c > u'9')
        return c.isPrint();   // no other character has a place in a date
    // The figure's place: the first at or after the caret; past the year,
    // the month's first again.
    int place = kPlaces[0];
    for (int p : kPlaces)
        if (p >= caret) {
            place = p;
            break;
        }
    if (caret > kPlaces[7])
        place = kPlaces[0];
    typeFigure(place, c);
    return true;
}

bool DatePicker::typeFigure(int place, QChar figure)
{
    QString t = lineEdit()->text();
    const int start = partStart(place);
    // A figure that cannot begin a month (2 to 9) or a day (4 to 9) is the
    // whole part: "3" is March, and the caret goes on to the next part.
    if (start < 6 && place == start && figure > (start == 0 ? u'1' : u'3')) {
        t[place] = u'0';
        t[place + 1] = figure;
        QDate date = readShortDate(t);
        if (!date.isValid() && start == 0)
            date = withDayInMonth(t);
        if (date.isValid()) {
            m_lastTypedPlace = place + 1;
            takeTyped(date, start + 3);
            return true;
        }
        t = lineEdit()->text();
    }
    t[place] = figure;
    QDate date = readShortDate(t);
    // The first figure of the month or day with the second one still there may
    // make none ("0" over "10"): the second becomes the first that does.
    if (!date.isValid() && start < 6 && place == start) {
        for (QChar second : QStringLiteral("0123456789")) {
            QString tried = t;
            tried[place + 1] = second;
            const int value = tried.mid(start, 2).toInt();
            if (value < 1 || value > (start == 0 ? 12 : 31))
                continue;
            if (QDate d = start == 0 ? withDayInMonth(tried) : readShortDate(tried); d.isValid()) {
                date = d;
                break;
            }
        }
    }
    // A month or year typed over a day it does not have: the month's last day.
    if (!date.isValid() && start != 3)
        date = withDayInMonth(t);
    if (date.isValid() && (date < minimumDate() || date > maximumDate()))
        date = QDate();
    if (!date.isValid()) {
        m_lastTypedPlace = -1;
        MsgBox(QStringLiteral("%1 is not a date: \"%2\" cannot be typed there. The date stays %3.")
                   .arg(t, QString(figure), shortDateText(Value().date())),
               vbExclamation + vbOKOnly, QStringLiteral("Input Check"));
        return false;
    }
    int next = kShortDateLength;
    for (int p : kPlaces)
        if (p > place) {
            next = p;
            break;
        }
    m_lastTypedPlace = place;
    takeTyped(date, next);
    return true;
}

bool DatePicker::typeSeparator(int place)
{
    const int start = partStart(place);
    // The "/" the caret has just passed over after a part's last figure.
    if (place == start && m_lastTypedPlace == start - 2) {
        m_lastTypedPlace = -1;
        return true;
    }
    // One figure typed into the month or day, then "/": that figure alone.
    if (start < 6 && m_lastTypedPlace == start && place == start + 1) {
        QString t = lineEdit()->text();
        t[start + 1] = t[start];
        t[start] = u'0';
        QDate date = readShortDate(t);
        if (!date.isValid() && start == 0)
            date = withDayInMonth(t);
        if (!date.isValid()) {
            m_lastTypedPlace = -1;
            MsgBox(QStringLiteral("%1 is not a date. The date stays %2.").arg(t, shortDateText(Value().date())),
                   vbExclamation + vbOKOnly, QStringLiteral("Input Check"));
            return true;
        }
        m_lastTypedPlace = start + 1;
        takeTyped(date, start + 3);
        return true;
    }
    m_lastTypedPlace = -1;
    // Inside the month or day: on to the next part.
    if (start < 6 && place > start)
        lineEdit()->setCursorPosition(start + 3);
    return true;
}

void DatePicker::takeTyped(const QDate& date, int caret)
{
    const QDateTime v(date, Value().time());
    if (v != dateTime())
        setDateTime(v);   // the user's change: Change runs
    lineEdit()->deselect();
    lineEdit()->setCursorPosition(caret);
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
