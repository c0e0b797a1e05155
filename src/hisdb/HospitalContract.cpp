#include "HospitalContract.h"
#include <QFile>
#include <stdexcept>

namespace hisdb {

std::shared_ptr<const db::Contract> hospitalContract()
{
    static const std::shared_ptr<const db::Contract> contract = [] {
        QFile f(QStringLiteral(":/hisdb/contract/hospital-objects.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("The list of the hospital's objects is missing from the program.");
        return std::make_shared<const db::Contract>(db::Contract::parse(QString::fromUtf8(f.readAll())));
    }();
    return contract;
}

void checkAgainstHospitalContract() { db::contract::enable(hospitalContract()); }

} // namespace hisdb
