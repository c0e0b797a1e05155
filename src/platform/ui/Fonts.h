#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace ui {

// The windows were laid out for Arial's metrics; they are drawn in Liberation
// Sans, which has the same metrics, on every machine (package fonts-liberation2).
inline constexpr const char* kWindowFamilyName = "Liberation Sans";
// The faces the windows use.
inline const QStringList kWindowFaces{ QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                                       QStringLiteral("Bold Italic") };
// The application font's size: the windows' plain text.
inline constexpr double kWindowPoints = 9;

// The family the windows' text is drawn and measured in: Liberation Sans, or
// "Arial" (whatever the system substitutes for it) when Liberation Sans is missing.
QString windowFamily();

// Which of `wanted` faces `installed` lacks, for a family with the faces `installed`.
QStringList missingFaces(const QStringList& installed, const QStringList& wanted = kWindowFaces);

// At start-up, once the display's fonts are known: resolves the windows' family,
// makes it the application font, and says on stderr what is missing when the
// family or one of its faces is not installed.
void installWindowFonts();

// How a font of the windows' family is drawn otherwise than asked: in another
// family, or with its slant or weight imitated for want of the face; empty when
// it is drawn as asked. A font of another family is not looked at.
QString windowFontShortfall(const QFont& font);

// The windows' family at a point size, bold or not.
inline QFont arial(double points, bool bold = false)
{
    QFont f(windowFamily());
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The width a line of text takes when drawn in the metrics' font: its advance,
// or further where a slanted or overhanging last glyph reaches past it.
int drawnWidth(const QFontMetrics& fm, const QString& text);

} // namespace ui
