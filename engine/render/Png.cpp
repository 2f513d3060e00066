/*
 * Writes an RGBA image to a PNG file and reports failure through the return value and an optional
 * message, which is left untouched on success.
 */
#include <cerrno>
#include <cstring>

#include "engine/render/Renderer.hpp"

// Static, so no other user of stb_image_write clashes with ours; its other writers go unused.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool writePng(const Image& image, const std::string& path, std::string* error) {
    // The cast comes first so the product is worked out in size_t, not int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        if (error) *error = "empty image";
        return false;
    }
    // The writer returns only zero on failure, so errno is cleared first to keep an older error
    // from being reported as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = errno ? std::strerror(errno) : "cannot write the file";
        return false;
    }
    return true;
}

} // namespace engine
