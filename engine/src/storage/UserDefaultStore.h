// The store UserDefault saves through on this platform (see kite/UserDefault.h).
#pragma once

#ifdef __EMSCRIPTEN__
#include "storage/web/BrowserStore.h"
#else
#include "storage/SqliteStore.h"
#endif
