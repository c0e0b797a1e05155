/*
 * Upper-cases a lower-case character code in place and returns it; codes outside 1 to 0xffff pass
 * unchanged.
 */
#include "KeyPress.h"
#include <QChar>

namespace components {

int KeyPress::AllUppers(int& KeyAscii) const
{
    if (KeyAscii > 0 && KeyAscii <= 0xffff) {
        const QChar c(KeyAscii);
        if (c.isLower())
            KeyAscii = c.toUpper().unicode();
    }
    return KeyAscii;
}

} // namespace components
