// The one include of the GL ES 2 API for the render area. Entry points are linked from
// libGLESv2 and dispatched to whatever context is current.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
