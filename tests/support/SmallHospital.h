#pragma once
// A generated hospital with years of the unit's history, small enough to be
// made in a few seconds: the fixture of the tests that read the history.
#include "hisdb/Generator.h"

namespace testsupport {

hisdb::GeneratorOptions smallHospitalWithHistory();

} // namespace testsupport
