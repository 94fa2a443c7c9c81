#pragma once

#include <QUrl>

#include <functional>

class QWidget;

namespace quenvo {

// Opens a display's web page in the desktop's browser. Where none can be opened (no
// browser installed, no desktop session), the address is shown as text to copy, so the
// technician can still paste it somewhere.
class Browser final
{
public:
    static void openPage(QWidget *parent, const QUrl &url);

    // While set, `open` stands in for the desktop and says whether a browser opened.
    static void setTestAnswer(std::function<bool(const QUrl &)> open);
};

// Qt hands a web page to xdg-open, which starts where no browser is installed and then
// fails unseen; so a browser is looked for as xdg-open would: one named in $BROWSER, the
// system's x-www-browser, or the desktop's handler for http. True where xdg-open is not
// what opens pages (Qt then reports a failure itself) and where the question cannot be
// answered in time.
bool desktopHasBrowser();

} // namespace quenvo
