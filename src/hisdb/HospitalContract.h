#pragma once
#include "platform/db/Contract.h"
#include <memory>

namespace hisdb {

// The hospital's objects as the program may use them (contract/hospital-objects.txt),
// read once.
std::shared_ptr<const db::Contract> hospitalContract();

// Checks the program's statements on every embedded connection against it, from
// now on (the test programs do this at start).
void checkAgainstHospitalContract();

} // namespace hisdb
