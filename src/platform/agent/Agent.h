#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

namespace agent {

class Character;

// The agent control: holds the loaded characters by id and reports a
// double-click on one of them with its id.
class Agent : public QObject {
    Q_OBJECT
public:
    explicit Agent(QObject* parent = nullptr);
    ~Agent() override;

    // Loads the character in `file` under `characterId`; false (with the reason)
    // when the file is missing or is not a character file.
    bool Load(const QString& characterId, const QString& file, QString* error = nullptr);
    void Unload(const QString& characterId);
    // The loaded character with that id, or nullptr.
    Character* Characters(const QString& characterId) const;

Q_SIGNALS:
    void Click(const QString& characterId);
    void DblClick(const QString& characterId);

private:
    QHash<QString, Character*> m_characters;
};

} // namespace agent
