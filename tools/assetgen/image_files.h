#pragma once
#include <cairo.h>

#include <filesystem>

namespace assetgen {

// Writers for the picture formats the installation uses. Each throws std::runtime_error when the
// file cannot be written.
void WriteBmp24(cairo_surface_t* surface, const std::filesystem::path& path);
// A Windows icon of one 32-bit image with its alpha and a mask that matches it.
void WriteIcon32(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace assetgen
