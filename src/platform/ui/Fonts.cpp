/*
 * Settles which family the windows' text is drawn in once the application starts, and checks fonts
 * and text widths against it. installWindowFonts, run at start-up only for an application with a
 * display, stores the chosen family in a function-local static and makes it the application font.
 * windowFamily reads that family back, giving the wanted name before it is set.
 * windowFontShortfall and drawnWidth then compare a font with what the font system actually draws.
 */
#include "Fonts.h"
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cstdio>

namespace ui {

namespace {

// Empty until installWindowFonts assigns it; being function-local, it is constructed on first use.
QString& resolvedFamily()
{
    static QString family;
    return family;
}

} // namespace

QString windowFamily()
{
    const QString& family = resolvedFamily();
    return family.isEmpty() ? QString::fromLatin1(kWindowFamilyName) : family;
}

// The check ignores case: installed {"regular", "Bold"} against the four window faces yields
// {"Italic", "Bold Italic"}.
QStringList missingFaces(const QStringList& installed, const QStringList& wanted)
{
    QStringList missing;
    for (const QString& face : wanted)
        if (!installed.contains(face, Qt::CaseInsensitive))
            missing << face;
    return missing;
}

void installWindowFonts()
{
    const QString wanted = QString::fromLatin1(kWindowFamilyName);
    QString family = wanted;
    if (!QFontDatabase::hasFamily(wanted)) {
        family = QStringLiteral("Arial");
        // QFontInfo reports the family the system really matches for "Arial", which only the
        // message names; "Arial" itself is what gets stored.
        const QString instead = QFontInfo(QFont(family)).family();
        fprintf(stderr,
                "tarquel: the font \"%s\" is not installed (Debian package fonts-liberation2): the windows are drawn "
                "in \"%s\" instead, and some of their texts may be cut off.\n",
                kWindowFamilyName, qPrintable(instead));
    } else if (const QStringList missing = missingFaces(QFontDatabase::styles(wanted)); !missing.isEmpty()) {
        fprintf(stderr,
                "tarquel: the font \"%s\" lacks its face(s) %s (Debian package fonts-liberation2): they are imitated, "
                "and some texts may be cut off.\n",
                kWindowFamilyName, qPrintable(missing.join(QStringLiteral(", "))));
    }
    resolvedFamily() = family;
    QFont font(family);
    font.setPointSizeF(kWindowPoints);
    QApplication::setFont(font);
}

QString windowFontShortfall(const QFont& font)
{
    // Fonts of any other family return empty, with nothing measured.
    if (font.family() != windowFamily())
        return {};
    const QFontInfo drawn(font);
    if (drawn.family() != font.family())
        return QStringLiteral("drawn in \"%1\" instead of \"%2\"").arg(drawn.family(), font.family());
    const QString face = drawn.styleName();
    // The face is checked by name, so a face "Bold Oblique" counts as both bold and italic.
    QStringList imitated;
    if (font.italic() && !face.contains(QLatin1String("Italic"), Qt::CaseInsensitive)
        && !face.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
        imitated << QStringLiteral("italic");
    if (font.weight() >= QFont::Bold && !face.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
        imitated << QStringLiteral("bold");
    if (!imitated.isEmpty())
        return QStringLiteral("its %1 is imitated: \"%2\" has no such face here (it is drawn from \"%3\")")
            .arg(imitated.join(QStringLiteral(" ")), font.family(), face);
    return {};
}

int drawnWidth(const QFontMetrics& fm, const QString& text)
{
    // the laid-out line (fractional advances rounded up, as a label lays it out)
    // and the glyphs' ink, whichever reaches further
    const int line = fm.boundingRect(QRect(), Qt::AlignLeft | Qt::TextSingleLine, text).width();
    const QRect ink = fm.boundingRect(text);
    // Empty ink counts as 0; otherwise its right edge wins when it is further out: a line of 40
    // with ink at x 1, width 41 gives 42.
    return std::max(line, ink.isEmpty() ? 0 : ink.x() + ink.width());
}

} // namespace ui

// Every application with a display, the program's and the tests', draws in the
// same fonts from its start.
static void tarquelWindowFontsAtStart()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        ui::installWindowFonts();
}
// Runs the hook as each QCoreApplication is built; the cast in it skips applications without a
// GUI.
Q_COREAPP_STARTUP_FUNCTION(tarquelWindowFontsAtStart)
