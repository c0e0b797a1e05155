#pragma once
// A piece of a test run in a child process of its own: to stop it dead in the
// middle of its work as a kill would, or to act as another operating-system user.
#include <QString>
#include <functional>
#include <sys/types.h>

namespace testsupport {

// Who the child runs as: a user of one group, with the umask his log-in gives.
struct OtherUser {
    uid_t uid;
    gid_t gid;
    mode_t umask = 027;
};

// Whether a test can act as other users (it runs as root).
bool canActAsOtherUsers();

// Runs `work` in a forked child (as `user` when given) and answers the text it
// answers; `exitStatus` gets the child's exit status (-1 when it was killed by a
// signal). A child that ends itself (_exit) answers what it had answered: nothing.
// The child runs no exit handlers.
QString inChildProcess(const std::function<QString()>& work, const OtherUser* user = nullptr, int* exitStatus = nullptr);

// A save of the database `file` killed before its commit, with a table "spill"
// it was adding: with `written`, after it has begun to write the database (its
// journal synced, so SQLite rolls it back), else before (the journal's header
// still zeroed: nothing to undo).
void killSaveOf(const QString& file, bool written);

} // namespace testsupport
