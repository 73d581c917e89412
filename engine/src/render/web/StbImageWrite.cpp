// The PNG writer for the browser build, which has no compiled copy of stb to link.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
