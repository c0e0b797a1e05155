#pragma once
// A package sought under the package department: the packages are those of the
// package master, whoever made them (the builder or the hospital's price list),
// each at the master's amount. Every grid that takes a package looks it up here,
// so that a package is found, named and priced alike on every road.
#include "platform/components/CodeSearch.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace PackageSearch {

// The master's packages whose code or name begins with `text`: Code,
// Description (the package's name) and Amount, by name.
db::Recordset Listing(db::Connection& conn, const QString& text);

// The package of the code typed; else the pick list of the master's packages
// for the text, and the one picked. Found as a section item is: its code, its
// name, and the package's amount at every price class (a package costs the same
// to everyone). Nothing when the list finds nothing or is closed.
std::optional<components::CodeSearchOtherRevenue> Search(db::Connection& conn, const QString& text);

// The package of that code as Search answers it, without a list.
std::optional<components::CodeSearchOtherRevenue> Find(db::Connection& conn, const QString& code);

} // namespace PackageSearch
