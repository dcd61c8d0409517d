// The web build compiles stb_image itself; the desktop links Debian's libstb instead.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
