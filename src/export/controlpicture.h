#pragma once

namespace quenvo {

// How a control character is shown where it would act instead of being seen: as its
// symbol from Unicode's Control Pictures, U+2400 + its code for C0 controls (a zero
// character shows as "␀", a line feed as "␊") and "␡" for DEL. Workbooks show the C0
// controls they cannot carry so; the command line shows every control so (displaytext.h).
constexpr bool hasControlPicture(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

constexpr char16_t controlPicture(char16_t control)
{
    return control == 0x7F ? char16_t(0x2421) : char16_t(0x2400 + control);
}

} // namespace quenvo
