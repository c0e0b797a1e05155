#pragma once

namespace components {

// The key-press helper the entry windows hand typed characters to.
class KeyPress {
public:
    // A lower-case letter comes back upper case; every other code unchanged.
    // The code is changed in place and returned.
    int AllUppers(int& KeyAscii) const;
};

} // namespace components
