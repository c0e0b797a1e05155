#pragma once
#include <QColor>
#include <QHash>
#include <QSize>
#include <QString>

namespace agent {

// One animation of a character: how many frames it has and how long each stays.
struct AnimationInfo {
    int frames = 1;
    int msPerFrame = 80;
    int durationMs() const { return frames * msPerFrame; }
};

// A character as its file describes it. The file is a small JSON document:
//   { "format": "tarquel-agent/1", "name": "Merlin", "size": [96, 112],
//     "colors": { "body": "#3b8fd6", ... },
//     "animations": { "announce": { "frames": 30, "ms": 70 }, ... } }
struct CharacterLook {
    QString name;
    QSize size{ 96, 112 };
    QColor body{ 0x3b, 0x8f, 0xd6 };
    QColor outline{ 0x1d, 0x4f, 0x80 };
    QColor belly{ 0xd8, 0xec, 0xfb };
    QColor cap{ Qt::white };
    QColor cross{ 0xd0, 0x30, 0x30 };
    QHash<QString, AnimationInfo> animations; // by name, lower case

    // Reads a character file; false (with the reason) when it is missing or not one.
    static bool read(const QString& file, CharacterLook* out, QString* error = nullptr);
};

} // namespace agent
