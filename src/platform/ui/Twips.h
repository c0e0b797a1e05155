#pragma once
#include <QColor>
#include <QRect>
#include <QtGlobal>

namespace ui {

// Layouts are written in twips: 1440 to the inch, 15 to the pixel at 96 dpi.
inline constexpr int TwipsPerPixel = 15;
inline int twipsToPx(int twips) { return twips <= 0 ? 0 : qRound(twips / double(TwipsPerPixel)); }
inline int pxToTwips(int px) { return px * TwipsPerPixel; }
// The short form the windows' layouts use.
inline int px(int twips) { return twipsToPx(twips); }
// A control's place as the layout gives it: left, top, width and height in twips.
inline QRect twipRect(int left, int top, int width, int height)
{
    return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

// Colours as the windows write them: &H00BBGGRR for an explicit colour, or
// &H800000nn for one of the system colours (window background, info text, ...).
QColor vbColor(quint32 value);

inline constexpr quint32 vbWindowBackground = 0x80000005u;
inline constexpr quint32 vbWindowText = 0x80000008u;
inline constexpr quint32 vbButtonFace = 0x8000000Fu;
inline constexpr quint32 vbHighlight = 0x8000000Du;
inline constexpr quint32 vbHighlightText = 0x8000000Eu;
inline constexpr quint32 vbInfoText = 0x80000017u;
inline constexpr quint32 vbInfoBackground = 0x80000018u;

} // namespace ui
