/*
 * Owns the loaded characters, keyed by the lower-cased id so that every lookup ignores case, and
 * forwards each character's clicks as Click and DblClick. Unloading or destroying the agent
 * deletes the characters.
 */
#include "Agent.h"
#include "Character.h"

namespace agent {

Agent::Agent(QObject* parent) : QObject(parent) {}

Agent::~Agent()
{
    qDeleteAll(m_characters);
}

bool Agent::Load(const QString& characterId, const QString& file, QString* error)
{
    CharacterLook look;
    if (!CharacterLook::read(file, &look, error))
        return false;
    // The file is read before the old character goes, so a failed load leaves any character
    // already under that id in place.
    Unload(characterId);
    auto* c = new Character(characterId, look);
    connect(c, &Character::clicked, this, &Agent::Click);
    connect(c, &Character::doubleClicked, this, &Agent::DblClick);
    m_characters.insert(characterId.toLower(), c);
    return true;
}

void Agent::Unload(const QString& characterId)
{
    delete m_characters.take(characterId.toLower());
}

Character* Agent::Characters(const QString& characterId) const
{
    return m_characters.value(characterId.toLower(), nullptr);
}

} // namespace agent
