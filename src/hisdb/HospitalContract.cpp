/*
 * Builds the contract by parsing the hospital's object list from an embedded resource, then
 * reading the program's own objects from a script under the program's role; hospitalContract
 * caches one such contract for the whole run.
 */
#include "HospitalContract.h"
#include <QFile>
#include <stdexcept>

namespace hisdb {

static QString resourceText(const QString& path, const char* missing)
{
    QFile f(path);
    // A missing resource throws with the caller's message.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(missing);
    return QString::fromUtf8(f.readAll());
}

db::Contract hospitalContractWith(const QString& script)
{
    db::Contract c = db::Contract::parse(resourceText(QStringLiteral(":/hisdb/contract/hospital-objects.txt"),
                                                      "The list of the hospital's objects is missing from the program."));
    c.readOwnObjects(script, QString::fromLatin1(kProgramRole));
    return c;
}

std::shared_ptr<const db::Contract> hospitalContract()
{
    // Built once, on the first call; if building throws, the next call tries again.
    static const std::shared_ptr<const db::Contract> contract = std::make_shared<const db::Contract>(
        hospitalContractWith(resourceText(QStringLiteral(":/hisdb/contract/tarquel-objects.sql"),
                                          "The script of the program's own objects is missing from the program.")));
    return contract;
}

void checkAgainstHospitalContract() { db::contract::enable(hospitalContract()); }

} // namespace hisdb
