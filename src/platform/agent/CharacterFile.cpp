/*
 * Reads a character's JSON file into a CharacterLook. It starts from the struct's defaults and
 * replaces only values that are present and acceptable, so a file needs little more than its
 * format tag. out is written only when the read succeeds; on failure, the reason goes to error
 * when a pointer is passed.
 */
#include "CharacterFile.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace agent {

static void fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool CharacterLook::read(const QString& file, CharacterLook* out, QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("The character file %1 cannot be opened.").arg(file));
        return false;
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
    const QJsonObject o = doc.object();
    // A document that is not an object yields an empty object, so it fails the format test just
    // like unparsable text.
    if (perr.error != QJsonParseError::NoError || o.value(QStringLiteral("format")).toString() != QLatin1String("tarquel-agent/1")) {
        fail(error, QStringLiteral("%1 is not a character file.").arg(file));
        return false;
    }
    CharacterLook look;
    look.name = o.value(QStringLiteral("name")).toString();
    const QJsonArray size = o.value(QStringLiteral("size")).toArray();
    // The size is taken only when it has two entries and both are at least 48; otherwise the
    // default 96×112 stays.
    if (size.size() == 2 && size[0].toInt() >= 48 && size[1].toInt() >= 48)
        look.size = QSize(size[0].toInt(), size[1].toInt());
    const QJsonObject colors = o.value(QStringLiteral("colors")).toObject();
    auto color = [&](const char* key, QColor* c) {
        // An unknown or missing color name gives an invalid QColor, and the default is kept.
        const QColor v(colors.value(QLatin1String(key)).toString());
        if (v.isValid())
            *c = v;
    };
    color("body", &look.body);
    color("outline", &look.outline);
    color("belly", &look.belly);
    color("cap", &look.cap);
    color("cross", &look.cross);
    const QJsonObject anims = o.value(QStringLiteral("animations")).toObject();
    for (auto it = anims.begin(); it != anims.end(); ++it) {
        const QJsonObject a = it.value().toObject();
        AnimationInfo info;
        // Frames are clamped to 1–400 with a default of 1, and ms to 10–2000 with a default of 80;
        // a file's frames of 0 becomes 1. Keys are lower-cased to match the lookup in
        // Character::start.
        info.frames = qBound(1, a.value(QStringLiteral("frames")).toInt(1), 400);
        info.msPerFrame = qBound(10, a.value(QStringLiteral("ms")).toInt(80), 2000);
        look.animations.insert(it.key().toLower(), info);
    }
    *out = look;
    return true;
}

} // namespace agent
