/*
 * Copies the view into a QString and hands it to withControlsShown().
 */
#include "commissioning/visibletext.h"

#include "devicelist/displaytext.h"

namespace quenvo {

QString visibleText(QStringView text)
{
    return withControlsShown(text.toString());
}

} // namespace quenvo
