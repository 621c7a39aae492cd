#pragma once

#include <cstddef>
#include <span>

namespace brenmoor {

// One entry of a resource table generated at build time by pack_resources.
struct EmbeddedResource {
    const char* path;           // absolute, begins with "/"
    const unsigned char* data;  // Brotli-compressed file
    std::size_t compressedSize;
    std::size_t size;  // size of the file once decompressed
};

// The program's own table (client/resources/), sorted by path.
std::span<const EmbeddedResource> embeddedResources();

}  // namespace brenmoor
