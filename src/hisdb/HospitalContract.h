#pragma once
#include "platform/db/Contract.h"
#include <memory>

namespace hisdb {

// The database role of the program's log-in on the server, to which the script
// grants the rights on the program's own objects.
inline constexpr const char* kProgramRole = "tarquel_program";

// The hospital's objects as the program may use them (contract/hospital-objects.txt),
// and the program's own as the server's script makes and grants them to its role
// (contract/tarquel-objects.sql), read once.
std::shared_ptr<const db::Contract> hospitalContract();
// The same, with the program's own objects as `script` makes them (a test
// reads the script changed so).
db::Contract hospitalContractWith(const QString& script);

// Checks the program's statements on every embedded connection against it, from
// now on (the test programs do this at start).
void checkAgainstHospitalContract();

} // namespace hisdb
