// hopjig-icons FOLDER: writes the game's icon at each size an icon theme
// looks for, as FOLDER/hopjig-N.png. The icons in data/icons are made with it.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/pixels/icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: hopjig-icons FOLDER\n", stderr);
        return 2;
    }
    for (const int size : hj::kIconSizes) {
        std::vector<std::uint8_t> rgb;
        for (const hj::Pixel pixel : hj::IconImage(size)) {
            rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
            rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
            rgb.push_back(static_cast<std::uint8_t>(pixel));
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(size);
        image.height = static_cast<png_uint_32>(size);
        image.format = PNG_FORMAT_RGB;
        const std::string path = std::string(argv[1]) + "/hopjig-" + std::to_string(size) + ".png";
        if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), size * 3, nullptr)) {
            std::fprintf(stderr, "hopjig-icons: cannot write %s: %s\n", path.c_str(),
                         image.message);
            return 1;
        }
    }
    return 0;
}
