#pragma once

namespace quenvo {

// Qt aborts, with advice to reinstall, when its platform plugin cannot start: a display
// that is gone (a stale DISPLAY in a terminal multiplexer), a platform that is not
// installed. Between these two calls, around the application's construction, that ends
// the program instead with one line saying why and exit status 2; what Qt says meanwhile
// is held back, and passed on as it was once the application has started.
void guardPlatformStart();
void endPlatformStartGuard();

} // namespace quenvo
