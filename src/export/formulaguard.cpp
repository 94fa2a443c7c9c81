/*
 * Adds or strips a leading apostrophe, deciding by the cell's first character alone.
 */
#include "export/formulaguard.h"

namespace quenvo {

namespace {

constexpr QChar Guard = u'\'';

bool needsGuard(const QString &cell)
{
    // An empty cell has no first character to guard.
    if (cell.isEmpty())
        return false;
    switch (cell.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case Guard.unicode():
        return true;
    default:
        return false;
    }
}

} // namespace

QString formulaGuarded(const QString &cell)
{
    return needsGuard(cell) ? Guard + cell : cell;
}

QString withoutFormulaGuard(const QString &cell)
{
    // "'=A1" gives "=A1"; a cell without an apostrophe comes back unchanged.
    return cell.startsWith(Guard) ? cell.sliced(1) : cell;
}

} // namespace quenvo
